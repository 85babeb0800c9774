/*
 * Turns a package directory into a checked Package whose references are pointers or full
 * addresses. package.json comes first and creates the component items as stubs; the image list
 * then adds image items and their decoded pixels; the component files fill the stubs and may refer
 * to either. Controller pages chosen for component elements are checked last, when the controllers
 * are known. The Reader shares the package, its name sets and the current file name between these
 * steps, and a fault at any of them is thrown as an exception that Load turns into null and a
 * message.
 */
#include "platform/uikit/PackageLoader.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <set>

#include "platform/uikit/JsonFields.h"
#include "platform/uikit/ParallelFor.h"
#include "platform/uikit/Url.h"

namespace uikit {

namespace {

using nlohmann::json;

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Both length limits are inclusive. The ranges are spelled out, so accented letters and other
// bytes outside ASCII are refused whatever the locale.
bool IsIdText(const std::string& s, size_t minLength, size_t maxLength) {
    return s.size() >= minLength && s.size() <= maxLength &&
           std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

// "line 3, column 7" of a byte offset, for parse errors.
std::string LineAndColumn(const std::string& text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < text.size() && i + 1 < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

bool IsText(const ElementDesc& e) {
    return e.kind == ElementKind::Text || e.kind == ElementKind::RichText ||
           e.kind == ElementKind::Input;
}

// For a component element the answer depends on the extension of the item it points at, so that
// item's head must have been read before this is asked.
bool HasTextProperty(const ElementDesc& e) {
    if (IsText(e)) return true;
    return e.kind == ElementKind::Component && e.component &&
           (e.component->extension == Extension::Button ||
            e.component->extension == Extension::Label);
}

bool HasIconProperty(const ElementDesc& e) {
    if (e.kind == ElementKind::Loader) return true;
    return e.kind == ElementKind::Component && e.component &&
           (e.component->extension == Extension::Button ||
            e.component->extension == Extension::Label);
}

// Goes by kind alone: a component element is refused even when its item is a button or label,
// unlike for text and icon.
bool HasColorProperty(const ElementDesc& e) {
    switch (e.kind) {
        case ElementKind::Text:
        case ElementKind::RichText:
        case ElementKind::Input:
        case ElementKind::Image:
        case ElementKind::Loader:
        case ElementKind::Graph:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The state of one load: the package being filled and where its files are.
struct PackageLoader::Reader {
    Reader(const engine::Resources& r, const std::vector<std::unique_ptr<Package>>& l, Package& p,
           std::vector<engine::RgbaPixels>& px)
        : resources(r), loaded(l), package(p), pixels(px) {}

    // The reader borrows these four from Load, which keeps them alive for as long as it runs.
    const engine::Resources& resources;
    const std::vector<std::unique_ptr<Package>>& loaded;
    Package& package;
    std::vector<engine::RgbaPixels>& pixels;
    std::string file;  // the file being read, for messages

    // Builds the prefix of an error message, such as `<package path>/package.json: components[2]`.
    // It uses `file`, so that must already name the file being read.
    std::string Where(const std::string& inside = {}) const {
        return package.path + "/" + file + (inside.empty() ? "" : ": " + inside);
    }

    json ReadJson(const std::string& relFile) {
        // Set before the file is opened, so that a missing or malformed file is named in its own
        // error.
        file = relFile;
        const auto text = resources.LoadText(package.path + "/" + relFile);
        if (!text) throw PackageError(Where() + ": cannot read the file");
        try {
            return json::parse(*text);
        } catch (const json::parse_error& e) {
            throw PackageError(Where() + ": not valid JSON at " + LineAndColumn(*text, e.byte));
        }
    }

    // --- package.json ---------------------------------------------------------------------

    void ReadPackageFile() {
        const json root = ReadJson("package.json");
        // Raw hands out a plain pointer, and the code after a Fail goes on to use such pointers,
        // so these readers rely on Fail not returning.
        JsonFields f(root, Where());
        package.name = f.String("name");
        package.id = f.String("id");
        // A slash separates package and item in an address by name, so neither name may contain
        // one.
        if (package.name.empty() || package.name.find('/') != std::string::npos)
            f.Fail("\"name\" must be a name without \"/\"");
        // Package::UrlOf joins the package id and the item id with nothing between them; the fixed
        // length is what shows where the first one ends.
        if (!IsIdText(package.id, Url::kPackageIdLength, Url::kPackageIdLength))
            f.Fail("\"id\" must be exactly 8 letters or digits");
        // Sharing either the name or the id is enough for a clash, because addresses can use both
        // forms.
        for (const auto& p : loaded)
            if (p->name == package.name || p->id == package.id)
                f.Fail("a package named " + Quoted(p->name) + " with id " + Quoted(p->id) +
                       " is loaded already");
        const json* list = f.Raw("components");
        if (!list || !list->is_array()) f.Fail("\"components\" must be a list");
        for (size_t i = 0; i < list->size(); ++i) {
            JsonFields c((*list)[i], Where("components[" + std::to_string(i) + "]"));
            // Just a stub with its identity. Its size, extension and contents are read later by
            // ReadComponents, when the other items can already be found.
            ComponentItem item;
            item.name = c.String("name");
            item.id = c.String("id");
            // Without a "file", an item named "shop" is read from components/shop.json.
            item.file = c.String("file", "components/" + item.name + ".json");
            // The package sits on the heap and is handed out by unique_ptr, so its address stays
            // good after the load.
            item.package = &package;
            CheckItemName(c, item.name, item.id);
            c.CheckAllRead();
            package.components.push_back(std::move(item));
        }
        f.CheckAllRead();
    }

    // Shared by components and images, so an image cannot take a component's name or id either.
    std::set<std::string> names, ids;
    void CheckItemName(const JsonFields& f, const std::string& name, const std::string& id) {
        if (name.empty() || name.find('/') != std::string::npos)
            f.Fail("\"name\" must be a name without \"/\"");
        if (!IsIdText(id, 1, 16)) f.Fail("\"id\" must be 1 to 16 letters or digits");
        // Lookups take one text as a name or an id, so a name may not equal another item's id. An
        // item's own name and id may be equal, since both tests run before either is inserted.
        if (names.count(name) || ids.count(name)) f.Fail("the name " + Quoted(name) + " is taken");
        if (ids.count(id) || names.count(id)) f.Fail("the id " + Quoted(id) + " is taken");
        names.insert(name);
        ids.insert(id);
    }

    // --- images ---------------------------------------------------------------------------

    void ReadImages() {
        // The list may sit beside package.json or inside images/; the first place wins when both
        // exist.
        std::string at = "images.json";
        if (!resources.Exists(package.path + "/" + at)) at = "images/images.json";
        if (!resources.Exists(package.path + "/" + at)) return;  // a package without images
        const json root = ReadJson(at);
        const std::string imagesFile = at;
        // A list of entries, {"images": [...]}, or an object of name -> entry.
        std::vector<std::pair<std::string, const json*>> entries;
        // The entries are pointers into `root`, which has to stay alive and unchanged until the
        // reading loop below is done with them.
        if (root.is_array()) {
            for (const json& e : root) entries.push_back({{}, &e});
        } else if (root.is_object() && root.contains("images") && root["images"].is_array()) {
            // This form needs "images" to be a list. If it is an object instead, the next branch
            // takes over and reads it as one image whose name is "images".
            for (const json& e : root["images"]) entries.push_back({{}, &e});
            // Beside the list, keys that start with an underscore pass and others stop the load,
            // so a misspelt field does not go unnoticed.
            for (const auto& [key, v] : root.items())
                if (key != "images" && (key.empty() || key[0] != '_'))
                    throw PackageError(Where("unknown field " + Quoted(key)));
        } else if (root.is_object()) {
            // Here each key supplies the image's name, and keys that start with an underscore are
            // skipped.
            for (const auto& [key, v] : root.items())
                if (key.empty() || key[0] != '_') entries.push_back({key, &v});
        } else {
            throw PackageError(Where("must be a list of images"));
        }
        // The entries first, then every picture decoded on worker threads, then the checks
        // in file order, so that the first fault named is always the same one.
        struct Entry {
            ImageItem image;
            // The size the file claims, kept just to be compared with the real picture.
            std::optional<float> width, height;
            int scale = 1;
            // `where` is stored per entry because the checks after decoding no longer have the
            // entry's JSON fields at hand.
            std::string where, png;
            std::vector<uint8_t> bytes;
            std::optional<engine::RgbaPixels> decoded;
            // The decoder's reason for a failure, written by the worker and reported later on the
            // calling thread.
            std::string why;
        };
        // Sized once up front, so the references taken in this loop and by the workers stay valid.
        std::vector<Entry> read(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            file = imagesFile;
            const auto& [key, value] = entries[i];
            Entry& r = read[i];
            r.where = Where(key.empty() ? "images[" + std::to_string(i) + "]" : "image " + Quoted(key));
            JsonFields f(*value, r.where);
            ImageItem& image = r.image;
            image.package = &package;
            // In the form keyed by name the key is the default, and a "name" inside the entry
            // overrides it.
            image.name = key.empty() ? f.String("name") : f.String("name", key);
            image.id = f.String("id");
            image.file = f.String("file");
            CheckItemName(f, image.name, image.id);
            r.width = f.OptNumber("width");
            r.height = f.OptNumber("height");
            if (const json* s9 = f.Raw("scale9")) {
                if (!s9->is_array() || s9->size() != 4)
                    f.Fail("\"scale9\" must be [left, top, right, bottom]");
                std::array<int, 4> insets{};
                for (size_t k = 0; k < 4; ++k) {
                    // The type is tested before the value is converted. The upper bound also keeps
                    // the sum of two insets, at most 200000, far within an int.
                    if (!(*s9)[k].is_number_integer() || (*s9)[k].get<int64_t>() < 0 ||
                        (*s9)[k].get<int64_t>() > 100000)
                        f.Fail("\"scale9\" must hold whole numbers of pixels, 0 or more");
                    insets[k] = static_cast<int>((*s9)[k].get<int64_t>());
                }
                image.scale9 = insets;
            }
            if (const auto scale = f.OptNumber("scale")) {
                // The number arrives as a float, so a fraction such as 1.5 has to be refused by
                // hand before the cast would drop it.
                if (*scale != std::floor(*scale) || *scale < 1 || *scale > 16)
                    f.Fail("\"scale\" must be a whole number from 1 to 16");
                // A scale of 1 changes nothing and is allowed beside the insets; any other would
                // leave them measured in different units from the final width and height.
                if (image.scale9 && *scale != 1) f.Fail("\"scale\" and \"scale9\" do not go together");
                r.scale = static_cast<int>(*scale);
            }
            f.CheckAllRead();
            r.png = "images/" + image.file;
            // Files are read here, one after another on the calling thread, and the workers get
            // just the decoding.
            auto bytes = resources.LoadBytes(package.path + "/" + r.png);
            if (!bytes) f.Fail("cannot read " + r.png);
            r.bytes = std::move(*bytes);
        }
        // Largest first, so that no worker starts a big picture last.
        std::vector<size_t> order(read.size());
        // Sorting indices instead of the entries keeps `read` in file order, which the checks and
        // the final image order depend on.
        std::iota(order.begin(), order.end(), size_t{0});
        std::sort(order.begin(), order.end(),
                  [&read](size_t a, size_t b) { return read[a].bytes.size() > read[b].bytes.size(); });
        // Each call works on a different entry, because `order` holds each index once, so the
        // workers need no lock between them.
        ParallelFor(order.size(), [&read, &order](size_t k) {
            Entry& r = read[order[k]];
            // A bad picture leaves `decoded` empty and is not reported here: the worker that meets
            // a fault first may differ from run to run.
            r.decoded = engine::Image::DecodePngRgba(r.bytes, {}, &r.why);
            // Frees the compressed file at once, so that it does not stay in memory beside its
            // pixels until the last picture is done.
            r.bytes = {};
        });
        for (Entry& r : read) {
            const auto fail = [&r](const std::string& what) { throw PackageError(r.where + ": " + what); };
            if (!r.decoded) fail(r.png + " does not decode: " + r.why);
            ImageItem& image = r.image;
            image.width = r.decoded->width;
            image.height = r.decoded->height;
            // Taken before the scale is applied, so messages give the size of the picture in the
            // file.
            const std::string actual =
                std::to_string(image.width) + " x " + std::to_string(image.height);
            // Claimed sizes are compared with the unscaled picture. A 64 x 64 file with "scale" 2
            // must claim 64, and still ends up 128 package units wide.
            if ((r.width && static_cast<int>(*r.width) != image.width) ||
                (r.height && static_cast<int>(*r.height) != image.height))
                fail(r.png + " is " + actual + ", not as \"width\" and \"height\" say");
            // Left plus right may equal the whole width, and top plus bottom the whole height,
            // leaving no middle part; anything more is refused.
            if (image.scale9 && ((*image.scale9)[0] + (*image.scale9)[2] > image.width ||
                                 (*image.scale9)[1] + (*image.scale9)[3] > image.height))
                fail("\"scale9\" does not fit the " + actual + " image");
            // Drawn at its scale: a picture of half the size stretched to the whole.
            image.width *= r.scale;
            image.height *= r.scale;
            package.images.push_back(std::move(image));
            // Pushed together with the image, so pixels[k] belongs to package.images[k]. Skipping
            // one of the two for some picture would shift the pairing for those after it.
            pixels.push_back(std::move(*r.decoded));
        }
    }

    // --- references -----------------------------------------------------------------------

    const Package* PackageFor(const Url& url) const {
        // The package being loaded is not in `loaded` yet, so it is tested first; this lets its
        // files use full addresses for their own items.
        if (url.byId ? url.package == package.id : url.package == package.name) return &package;
        for (const auto& p : loaded)
            if (url.byId ? url.package == p->id : url.package == p->name) return p.get();
        return nullptr;
    }

    // A name of this package or an address.
    const ComponentItem* Component(const JsonFields& f, const std::string& ref) {
        // A reference that parses as an address can reach any loaded package. Other text is looked
        // up in this package alone, so an item elsewhere needs its full address.
        if (const auto url = Url::Parse(ref)) {
            const Package* p = PackageFor(*url);
            if (!p) f.Fail("no package for " + Quoted(ref));
            const ComponentItem* c = p->FindComponent(url->item);
            // A separate message for an item that exists as the other kind, instead of calling it
            // unknown.
            if (!c && p->FindImage(url->item)) f.Fail(Quoted(ref) + " is an image, not a component");
            if (!c) f.Fail("unknown item " + Quoted(ref));
            return c;
        }
        const ComponentItem* c = package.FindComponent(ref);
        if (!c && package.FindImage(ref)) f.Fail(Quoted(ref) + " is an image, not a component");
        if (!c) f.Fail("unknown item " + Quoted(ref));
        return c;
    }

    // Follows the same rule as Component, with the two kinds swapped: a bare name belongs to this
    // package, and a component found in place of an image gets its own message.
    const ImageItem* Image(const JsonFields& f, const std::string& ref) {
        const Package* p = &package;
        std::string_view key = ref;
        if (const auto url = Url::Parse(ref)) {
            p = PackageFor(*url);
            if (!p) f.Fail("no package for " + Quoted(ref));
            key = url->item;
        }
        const ImageItem* image = p->FindImage(key);
        if (!image && p->FindComponent(key)) f.Fail(Quoted(ref) + " is a component, not an image");
        if (!image) f.Fail("unknown image " + Quoted(ref));
        return image;
    }

    // An image reference turned into a full address ("" stays empty).
    std::string ImageAddress(const JsonFields& f, const std::string& ref) {
        // Empty means no picture here, not a missing item, so it skips the lookup.
        if (ref.empty()) return ref;
        const ImageItem* image = Image(f, ref);
        // Built from the names found by the lookup, so references by bare name, by id and by
        // address to one image all give the same text.
        return "ui://" + image->package->name + "/" + image->name;
    }

    // --- components -----------------------------------------------------------------------

    void ReadComponents() {
        // Two passes: every element names items by reference, and extensions of items must be
        // known before elements that use them are checked.
        std::vector<json> roots;
        for (ComponentItem& item : package.components) {
            // The parsed files are kept for the second pass, which saves reading them twice. The
            // vector may move its contents as it grows, so a reference into it lasts only until
            // the next push_back.
            roots.push_back(ReadJson(item.file));
            JsonFields f(roots.back(), Where());
            ReadComponentHead(f, item);
        }
        size_t i = 0;
        for (ComponentItem& item : package.components) {
            // The first pass left `file` on the last component; without this, errors found below
            // would name the wrong file.
            file = item.file;
            JsonFields f(roots[i++], Where());
            ReadComponentHead(f, item);  // marks the head fields read again
            ReadComponentBody(f, item);
            f.CheckAllRead();
        }
        // Has to wait for the last body, since a component may refer to one that is read after it.
        CheckNoCycles();
    }

    void ReadComponentHead(JsonFields& f, ComponentItem& item) {
        // Read in the first pass because an element without a size takes the size of its item,
        // which may come later in the list.
        item.size = f.Pair("size", {100, 100});
        if (item.size.x < 0 || item.size.y < 0) f.Fail("\"size\" must not be negative");
        item.extension = f.Enum<Extension>("extension",
                                           {{"Button", Extension::Button},
                                            {"Label", Extension::Label},
                                            {"Slider", Extension::Slider},
                                            {"ProgressBar", Extension::ProgressBar}},
                                           Extension::None);
    }

    // The order matters: controllers and transitions look elements up by name, so the children
    // have to be read and their names checked before them.
    void ReadComponentBody(JsonFields& f, ComponentItem& item) {
        item.opaque = f.Bool("opaque", true);
        item.clip = f.Bool("clip", false);
        item.pivot = f.Pair("pivot", {0, 0});
        item.anchor = f.Bool("anchor", false);
        ReadExtensionOptions(f, item);
        if (const json* children = f.Raw("children")) {
            if (!children->is_array()) f.Fail("\"children\" must be a list");
            ReadElements(*children, "", item.children);
        }
        // Run before the lookups below, which return the first match and would settle on one of
        // two equal names in silence.
        CheckNames(item.children, "");
        if (const json* list = f.Raw("controllers")) {
            if (!list->is_array()) f.Fail("\"controllers\" must be a list");
            for (size_t i = 0; i < list->size(); ++i)
                item.controllers.push_back(ReadController(
                    (*list)[i], "controllers[" + std::to_string(i) + "]", item.children));
            // Controllers are found by name when pages are chosen for an element, so a second one
            // of the same name could not be reached.
            std::set<std::string> seen;
            for (const ControllerDesc& c : item.controllers)
                if (!seen.insert(c.name).second)
                    f.Fail("two controllers are named " + Quoted(c.name));
        }
        // The restriction applies to a controller named "button" in a Button or Label. It limits
        // which pages may occur but does not require all three, and other controllers may name
        // their pages freely.
        if (item.extension == Extension::Button || item.extension == Extension::Label)
            if (const ControllerDesc* button = FindController(item, "button"))
                for (const std::string& page : button->pages)
                    if (page != "up" && page != "down" && page != "disabled")
                        f.Fail("the \"button\" controller's pages are up, down and disabled, not " +
                               Quoted(page));
        if (const json* list = f.Raw("transitions")) {
            if (!list->is_array()) f.Fail("\"transitions\" must be a list");
            for (size_t i = 0; i < list->size(); ++i)
                item.transitions.push_back(ReadTransition(
                    (*list)[i], "transitions[" + std::to_string(i) + "]", item.children));
        }
    }

    static const ControllerDesc* FindController(const ComponentItem& item, const std::string& name) {
        for (const ControllerDesc& c : item.controllers)
            if (c.name == name) return &c;
        return nullptr;
    }

    // Options for a different extension are an error and are not ignored. Without any block the
    // defaults in ButtonOptions and BarOptions stay.
    void ReadExtensionOptions(JsonFields& f, ComponentItem& item) {
        const bool isButton = item.extension == Extension::Button;
        const bool isBar =
            item.extension == Extension::Slider || item.extension == Extension::ProgressBar;
        if (const json* options = f.Raw("button")) {
            if (!isButton) f.Fail("\"button\" options need \"extension\": \"Button\"");
            JsonFields b(*options, f.where() + ": button");
            item.button.mode = b.Enum<ButtonMode>(
                "mode",
                {{"common", ButtonMode::Common}, {"check", ButtonMode::Check},
                 {"radio", ButtonMode::Radio}},
                ButtonMode::Common);
            item.button.downScale = b.Number("downScale", 1);
            item.button.sound = b.String("sound", "default");
            b.CheckAllRead();
        }
        // Sliders and progress bars fill the same BarOptions under different keys. With "progress"
        // in a Slider item, isBar holds but the extension test gives true != false, so the load
        // fails.
        for (const char* key : {"slider", "progress"}) {
            const json* options = f.Raw(key);
            if (!options) continue;
            const bool slider = std::string(key) == "slider";
            if (!isBar || (item.extension == Extension::Slider) != slider)
                f.Fail(Quoted(key) + " options need \"extension\": " +
                       (slider ? "\"Slider\"" : "\"ProgressBar\""));
            JsonFields b(*options, f.where() + ": " + key);
            item.bar.min = b.Number("min", 0);
            item.bar.max = b.Number("max", 100);
            // Read after min because it falls back to it.
            item.bar.value = b.Number("value", item.bar.min);
            item.bar.wholeNumbers = b.Bool("wholeNumbers", false);
            item.bar.titleType = b.Enum<TitleType>("titleType",
                                                   {{"percent", TitleType::Percent},
                                                    {"value", TitleType::Value},
                                                    {"valueAndMax", TitleType::ValueAndMax},
                                                    {"max", TitleType::Max}},
                                                   TitleType::Percent);
            // Tested with the defaults filled in: a min of 150 without a max is compared with 100
            // and fails. Equal bounds fail too, as they would leave a range of length zero.
            if (!(item.bar.max > item.bar.min)) b.Fail("\"max\" must be above \"min\"");
            b.CheckAllRead();
        }
    }

    void ReadElements(const json& list, const std::string& where, std::vector<ElementDesc>& out) {
        for (size_t i = 0; i < list.size(); ++i) {
            // The path grows with nesting, so an element in a group is reported like `children[0]
            // "top" children[1] "icon"`.
            std::string at = where + "children[" + std::to_string(i) + "]";
            // Peeks at the name before ReadElement has checked anything, hence the type tests: a
            // malformed element must still get a message with its index.
            if (list[i].is_object() && list[i].contains("name") && list[i]["name"].is_string())
                at += " " + Quoted(list[i]["name"].get<std::string>());
            out.push_back(ReadElement(list[i], at));
        }
    }

    // Names are unique among the children of one component, group members included.
    void CheckNames(const std::vector<ElementDesc>& children, const std::string& where) {
        // One set serves the whole walk, so an element in a group clashes with one outside it.
        // Unnamed elements may repeat, and the contents of a component element are not entered
        // because they belong to another item.
        std::set<std::string> seen;
        std::function<void(const std::vector<ElementDesc>&)> walk =
            [&](const std::vector<ElementDesc>& list) {
                for (const ElementDesc& e : list) {
                    if (!e.name.empty() && !seen.insert(e.name).second)
                        throw PackageError(Where(where + "two elements are named " + Quoted(e.name)));
                    if (e.kind == ElementKind::Group) walk(e.children);
                }
            };
        walk(children);
    }

    // Reads the fields that every kind has, then hands over to the reader of the kind, and last
    // checks for fields nobody read.
    ElementDesc ReadElement(const json& value, const std::string& at) {
        JsonFields f(value, Where(at));
        // The Enum call below has a default, which would quietly turn an element without a kind
        // into a graph.
        if (!f.Has("kind")) f.Fail("\"kind\" is missing");
        ElementDesc e;
        e.kind = f.Enum<ElementKind>("kind",
                                     {{"graph", ElementKind::Graph},
                                      {"image", ElementKind::Image},
                                      {"loader", ElementKind::Loader},
                                      {"text", ElementKind::Text},
                                      {"richtext", ElementKind::RichText},
                                      {"input", ElementKind::Input},
                                      {"group", ElementKind::Group},
                                      {"list", ElementKind::List},
                                      {"component", ElementKind::Component}},
                                     ElementKind::Graph);
        e.name = f.String("name", "");
        e.xy = f.Pair("xy", {0, 0});
        e.size = f.OptPair("size");
        if (e.size && (e.size->x < 0 || e.size->y < 0)) f.Fail("\"size\" must not be negative");
        e.pivot = f.Pair("pivot", {0, 0});
        e.anchor = f.Bool("anchor", false);
        e.scale = f.Pair("scale", {1, 1});
        e.rotation = f.Number("rotation", 0);
        e.alpha = f.Number("alpha", 1);
        e.visible = f.Bool("visible", true);
        e.touchable = f.Bool("touchable", true);
        e.grayed = f.Bool("grayed", false);
        switch (e.kind) {
            case ElementKind::Graph: ReadGraph(f, e); break;
            case ElementKind::Image: ReadImage(f, e); break;
            case ElementKind::Loader: ReadLoader(f, e); break;
            case ElementKind::Text:
            case ElementKind::RichText:
            case ElementKind::Input: ReadText(f, e); break;
            case ElementKind::Group: {
                const json* children = f.Raw("children");
                // The list is required but may be empty.
                if (!children || !children->is_array()) f.Fail("a group needs a \"children\" list");
                // Recursion: members are read like top-level elements and stay nested in the
                // group's own description.
                ReadElements(*children, at + " ", e.children);
                break;
            }
            case ElementKind::List: ReadList(f, e); break;
            case ElementKind::Component: ReadInstance(f, e); break;
        }
        // Comes after the switch so that the fields of the element's kind count as read. A
        // "fontSize" on a graph was read by nobody and is caught here.
        f.CheckAllRead();
        return e;
    }

    void ReadGraph(JsonFields& f, ElementDesc& e) {
        e.shape = f.Enum<GraphShape>(
            "shape", {{"rect", GraphShape::Rect}, {"roundrect", GraphShape::RoundRect}},
            GraphShape::Rect);
        // The defaults give a filled white shape with a fully transparent line.
        e.fillColor = f.Color("fill", {1, 1, 1, 1});
        e.lineColor = f.Color("line", {0, 0, 0, 0});
        e.lineSize = f.Number("lineSize", 0);
        e.radius = f.Number("radius", 0);
        if (e.lineSize < 0 || e.radius < 0) f.Fail("\"lineSize\" and \"radius\" must not be negative");
    }

    void ReadImage(JsonFields& f, ElementDesc& e) {
        e.image = Image(f, f.String("src"));
        e.color = f.Color("color", {1, 1, 1, 1});
        e.flip = f.Enum<Flip>("flip",
                              {{"none", Flip::None}, {"horizontal", Flip::Horizontal},
                               {"vertical", Flip::Vertical}, {"both", Flip::Both}},
                              Flip::None);
        // Uses the image's size with its scale already applied: a 64 x 64 picture with "scale" 2
        // gives an element of 128 x 128. ReadImages therefore has to run before the components are
        // read.
        if (!e.size) e.size = Vec2{static_cast<float>(e.image->width), static_cast<float>(e.image->height)};
    }

    void ReadLoader(JsonFields& f, ElementDesc& e) {
        // Unlike an image's "src", the address is optional: a loader can start empty. It is kept
        // as text, not as a pointer.
        e.url = ImageAddress(f, f.String("url", ""));
        e.fillMode = f.Enum<FillMode>("fill",
                                      {{"none", FillMode::None},
                                       {"scale", FillMode::Scale},
                                       {"scaleMatchWidth", FillMode::ScaleMatchWidth},
                                       {"scaleMatchHeight", FillMode::ScaleMatchHeight},
                                       {"scaleFree", FillMode::ScaleFree},
                                       {"scaleNoBorder", FillMode::ScaleNoBorder}},
                                      FillMode::Scale);
        ReadAlign(f, e.align, e.valign, HAlign::Center, VAlign::Middle);
        e.color = f.Color("color", {1, 1, 1, 1});
        if (!e.size) e.size = Vec2{100, 100};
    }

    // The caller passes the defaults: loaders start centred in both directions, texts and lists at
    // the top left.
    static void ReadAlign(JsonFields& f, HAlign& align, VAlign& valign, HAlign h, VAlign v) {
        align = f.Enum<HAlign>(
            "align", {{"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}},
            h);
        valign = f.Enum<VAlign>(
            "valign", {{"top", VAlign::Top}, {"middle", VAlign::Middle}, {"bottom", VAlign::Bottom}},
            v);
    }

    void ReadText(JsonFields& f, ElementDesc& e) {
        TextStyle& s = e.style;
        e.text = f.String("text", "");
        s.fontSize = f.Number("fontSize", 32);
        // Written as a negated range so that a value that compares with nothing, such as NaN,
        // fails as well.
        if (!(s.fontSize >= 1 && s.fontSize <= 500)) f.Fail("\"fontSize\" must be 1 to 500");
        s.color = f.Color("color", {0, 0, 0, 1});
        ReadAlign(f, s.align, s.valign, HAlign::Left, VAlign::Top);
        s.autoSize = f.Enum<AutoSize>("autoSize",
                                      {{"none", AutoSize::None},
                                       {"width", AutoSize::Width},
                                       {"height", AutoSize::Height},
                                       {"shrink", AutoSize::Shrink}},
                                      AutoSize::Width);
        // Inputs start out as one line, the other text kinds with wrapping allowed; the file can
        // override both.
        s.singleLine = f.Bool("singleLine", e.kind == ElementKind::Input);
        s.lineSpacing = f.Number("lineSpacing", 4);
        s.letterSpacing = f.Number("letterSpacing", 0);
        s.stroke = f.Number("stroke", 0);
        s.strokeColor = f.Color("strokeColor", {0, 0, 0, 1});
        s.shadow = f.OptPair("shadow");
        s.shadowColor = f.Color("shadowColor", {0, 0, 0, 0.5f});
        // Read for plain texts alone, so "template" on a rich text or an input stays unread and is
        // reported as a stray field. The input fields below work the same way.
        if (e.kind == ElementKind::Text) e.templateVars = f.Bool("template", false);
        if (e.kind == ElementKind::Input) {
            e.maxLength = f.Int("maxLength", 0);
            e.prompt = f.String("prompt", "");
            e.promptColor = f.Color("promptColor", {0.6f, 0.6f, 0.6f, 1});
        }
        // A text that sizes its width can do without a box. The other modes need one to wrap,
        // shrink or align in, and since "width" is the default, a text with neither field passes.
        if (!e.size && s.autoSize != AutoSize::Width)
            f.Fail("a text whose \"autoSize\" is not \"width\" needs a \"size\"");
    }

    void ReadList(JsonFields& f, ElementDesc& e) {
        ListDesc& l = e.list;
        // Required even when each entry names its own "src", because it is also what entries
        // without one fall back to.
        l.item = Component(f, f.String("item"));
        l.layout = f.Enum<ListLayout>(
            "layout",
            {{"column", ListLayout::Column}, {"row", ListLayout::Row}, {"grid", ListLayout::Grid}},
            ListLayout::Column);
        l.columns = f.Int("columns", 0);
        if (l.columns < 0) f.Fail("\"columns\" must not be negative");
        l.lineGap = f.Number("lineGap", 0);
        l.columnGap = f.Number("columnGap", 0);
        if (const json* padding = f.Raw("padding")) {
            if (!padding->is_array() || padding->size() != 4)
                f.Fail("\"padding\" must be [top, right, bottom, left]");
            // Kept in the order of the file: top, right, bottom, left.
            for (size_t k = 0; k < 4; ++k) l.padding[k] = f.ParseNumber((*padding)[k], "\"padding\"");
        }
        ReadAlign(f, l.align, l.valign, HAlign::Left, VAlign::Top);
        // The default follows the layout, so the layout must be read first: a row scrolls
        // sideways, a column or grid up and down.
        l.scroll = f.Enum<ScrollDirection>(
            "scroll",
            {{"none", ScrollDirection::None},
             {"vertical", ScrollDirection::Vertical},
             {"horizontal", ScrollDirection::Horizontal}},
            l.layout == ListLayout::Row ? ScrollDirection::Horizontal : ScrollDirection::Vertical);
        l.clip = f.Bool("clip", true);
        if (const json* items = f.Raw("items")) {
            if (!items->is_array()) f.Fail("\"items\" must be a list");
            for (size_t i = 0; i < items->size(); ++i) {
                JsonFields entry((*items)[i], f.where() + ": items[" + std::to_string(i) + "]");
                ListEntryDesc d;
                d.name = entry.String("name", "");
                // After this line the item is set in either case, which CheckNoCycles depends on
                // when it follows the pointer without a test.
                d.item = entry.Has("src") ? Component(entry, entry.String("src")) : l.item;
                d.title = entry.OptString("title");
                // An empty icon is kept as an empty text, which stays distinct from no icon given.
                if (const auto icon = entry.OptString("icon")) d.icon = ImageAddress(entry, *icon);
                entry.CheckAllRead();
                l.entries.push_back(std::move(d));
            }
        }
        if (!e.size) e.size = Vec2{200, 200};
    }

    void ReadInstance(JsonFields& f, ElementDesc& e) {
        e.component = Component(f, f.String("src"));
        // Its size and extension are known even if its file comes later, thanks to the first pass
        // in ReadComponents. Its controllers may not be, so nothing here looks at them.
        const ComponentItem& item = *e.component;
        const bool labelLike =
            item.extension == Extension::Button || item.extension == Extension::Label;
        const bool bar =
            item.extension == Extension::Slider || item.extension == Extension::ProgressBar;
        e.title = f.OptString("title");
        if (const auto icon = f.OptString("icon")) e.icon = ImageAddress(f, *icon);
        // The optional fields are tested for being present, not for their value: an empty title or
        // a "value" of 0 on the wrong kind of item fails too.
        if ((e.title || e.icon) && !labelLike)
            f.Fail("\"title\" and \"icon\" need a Button or Label item, not " + Quoted(item.name));
        e.selected = f.OptBool("selected");
        if (e.selected && item.extension != Extension::Button)
            f.Fail("\"selected\" needs a Button item, not " + Quoted(item.name));
        e.value = f.OptNumber("value");
        e.min = f.OptNumber("min");
        e.max = f.OptNumber("max");
        if ((e.value || e.min || e.max) && !bar)
            f.Fail("\"value\", \"min\" and \"max\" need a Slider or ProgressBar item, not " +
                   Quoted(item.name));
        if (const json* pages = f.Raw("pages")) {
            if (!pages->is_object()) f.Fail("\"pages\" must be an object: controller -> page");
            // The item's controllers may not be read yet: they are checked once all are.
            for (const auto& [controller, page] : pages->items())
                e.pages.push_back({controller, f.ParseString(page, "\"pages\"")});
            // Keeps a copy of the pages, since `e` is a local of ReadElement and is moved into its
            // list afterwards. The pointer to the item stays good because components live in a
            // deque.
            pendingPages.push_back({f.where(), e.pages, &item});
        }
        // An explicit size wins over the item's own.
        if (!e.size) e.size = item.size;
    }

    struct PendingPages {
        // The finished message prefix, because `file` names another component by the time the
        // check runs.
        std::string where;
        std::vector<std::pair<std::string, std::string>> pages;
        const ComponentItem* item;
    };
    std::vector<PendingPages> pendingPages;

    // Must run after ReadComponents: an element in the first component may pick a page of a
    // controller in the last one. Items from packages loaded earlier go through the same test.
    void CheckPendingPages() {
        for (const PendingPages& p : pendingPages)
            for (const auto& [controller, page] : p.pages) {
                const ControllerDesc* c = FindController(*p.item, controller);
                if (!c)
                    throw PackageError(p.where + ": " + Quoted(p.item->name) +
                                       " has no controller " + Quoted(controller));
                // Pages are compared by name here; a number is not taken as an index, unlike in
                // PageOf.
                if (std::find(c->pages.begin(), c->pages.end(), page) == c->pages.end())
                    throw PackageError(p.where + ": controller " + Quoted(controller) +
                                       " has no page " + Quoted(page));
            }
    }

    // --- element paths, controllers, transitions --------------------------------------------

    // An element by name or by a path through groups.
    static const ElementDesc* Find(const std::vector<ElementDesc>& children, std::string_view path) {
        // Walks one step per slash. For "top/icon" the first step finds "top" and moves `at` to
        // its children, and the second finds "icon" among them. An empty path gives null.
        const std::vector<ElementDesc>* at = &children;
        const ElementDesc* found = nullptr;
        while (!path.empty()) {
            const size_t slash = path.find('/');
            const std::string_view step = path.substr(0, slash);
            // Set to null when the previous step was not a group, so a path cannot lead into a
            // list or a component.
            if (!at) return nullptr;
            found = FindByName(*at, step);
            if (!found) return nullptr;
            at = found->kind == ElementKind::Group ? &found->children : nullptr;
            // A trailing slash leaves an empty rest and ends the walk, so "top/" finds the same
            // element as "top".
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        }
        return found;
    }

    // Tries the direct members first and then searches the groups depth first, so a bare "icon" is
    // found inside a group without its path. Names are unique within a component, so the order
    // does not change which element a name finds.
    static const ElementDesc* FindByName(const std::vector<ElementDesc>& list, std::string_view name) {
        for (const ElementDesc& e : list)
            if (e.name == name) return &e;
        for (const ElementDesc& e : list)
            if (e.kind == ElementKind::Group)
                if (const ElementDesc* found = FindByName(e.children, name)) return found;
        return nullptr;
    }

    // Accepts a page as an index from 0 or as a name; the text "2" is a name and the number 2 an
    // index.
    int PageOf(const JsonFields& f, const ControllerDesc& c, const json& v) {
        if (v.is_number_integer()) {
            // Held in 64 bits until the range is checked, so that a huge number cannot wrap into a
            // valid index when it becomes an int.
            const auto i = v.get<int64_t>();
            if (i < 0 || i >= static_cast<int64_t>(c.pages.size()))
                f.Fail("page " + std::to_string(i) + " is not a page of " + Quoted(c.name));
            return static_cast<int>(i);
        }
        const std::string name = f.ParseString(v, "a page");
        const auto it = std::find(c.pages.begin(), c.pages.end(), name);
        if (it == c.pages.end()) f.Fail("unknown page " + Quoted(name) + " of " + Quoted(c.name));
        return static_cast<int>(it - c.pages.begin());
    }

    ControllerDesc ReadController(const json& value, const std::string& at,
                                  const std::vector<ElementDesc>& children) {
        JsonFields f(value, Where(at));
        ControllerDesc c;
        c.name = f.String("name");
        // Pages come first because "selected", "show" and "props" are turned into indices into
        // this list.
        const json* pages = f.Raw("pages");
        if (!pages || !pages->is_array() || pages->empty()) f.Fail("\"pages\" must be a list of names");
        for (const json& p : *pages) {
            c.pages.push_back(f.ParseString(p, "a page name"));
            // The new page is already in the list and counts once, so two means a repeat.
            if (std::count(c.pages.begin(), c.pages.end(), c.pages.back()) > 1)
                f.Fail("two pages are named " + Quoted(c.pages.back()));
        }
        // Without it the first page is selected, which exists because an empty list was refused
        // above.
        if (const json* selected = f.Raw("selected")) c.selected = PageOf(f, c, *selected);
        if (const json* show = f.Raw("show")) {
            if (!show->is_object()) f.Fail("\"show\" must be an object: element -> pages");
            for (const auto& [path, list] : show->items()) {
                if (!Find(children, path)) f.Fail("show: unknown element " + Quoted(path));
                if (!list.is_array()) f.Fail("show: " + Quoted(path) + " must list pages");
                // Starts hidden on all pages, and the listed ones are switched on. With pages up,
                // down and disabled, ["down"] gives false, true, false; an empty list hides the
                // element on all three.
                DisplayGearDesc g{path, std::vector<bool>(c.pages.size(), false)};
                for (const json& p : list) g.shownOn[static_cast<size_t>(PageOf(f, c, p))] = true;
                c.show.push_back(std::move(g));
            }
        }
        // The file groups values by page and then element; ReadPageValues turns this around into
        // one gear per element and property with a slot for each page.
        if (const json* props = f.Raw("props")) {
            if (!props->is_object()) f.Fail("\"props\" must be an object: page -> element -> values");
            for (const auto& [pageName, elements] : props->items()) {
                // Object keys are text, and wrapping one as a JSON string makes PageOf treat it as
                // a name even when it looks like a number.
                const int page = PageOf(f, c, json(pageName));
                if (!elements.is_object())
                    f.Fail("props: page " + Quoted(pageName) + " must be an object of elements");
                for (const auto& [path, values] : elements.items())
                    ReadPageValues(f, c, page, path, values, children);
            }
        }
        f.CheckAllRead();
        return c;
    }

    void ReadPageValues(const JsonFields& f, ControllerDesc& c, int page, const std::string& path,
                        const json& values, const std::vector<ElementDesc>& children) {
        const ElementDesc* target = Find(children, path);
        if (!target) f.Fail("props: unknown element " + Quoted(path));
        // The page name and the path go into the prefix, so a bad value can be traced without a
        // list index.
        JsonFields v(values, f.where() + ": props " + Quoted(c.pages[static_cast<size_t>(page)]) +
                                 " " + Quoted(path));
        // Finds the gear for this path and property, or makes one with empty slots, and fills the
        // slot of this page. With pages a and b, an alpha of 0.5 given under b alone leaves slot a
        // empty and puts 0.5 in slot b.
        const auto add = [&](GearProperty property, GearValue value) {
            auto it = std::find_if(c.props.begin(), c.props.end(), [&](const PropertyGearDesc& g) {
                return g.path == path && g.property == property;
            });
            if (it == c.props.end()) {
                c.props.push_back({path, property, std::vector<std::optional<GearValue>>(c.pages.size())});
                // push_back may move the vector and invalidate `it`, so it is taken again from the
                // end.
                it = c.props.end() - 1;
            }
            it->values[static_cast<size_t>(page)] = std::move(value);
        };
        // A GearValue has four places in order: pair, number, text and colour. Each call fills the
        // one its property uses and leaves the others empty or zero.
        if (const auto xy = v.OptPair("xy")) add(GearProperty::XY, {*xy, 0, {}, {}});
        if (const auto size = v.OptPair("size")) add(GearProperty::Size, {*size, 0, {}, {}});
        if (const auto alpha = v.OptNumber("alpha")) add(GearProperty::Alpha, {{}, *alpha, {}, {}});
        if (const auto text = v.OptString("text")) {
            // Position, size and alpha exist on all elements. Text, icon and the colours do not,
            // and a value the target could not show is refused here.
            if (!HasTextProperty(*target)) v.Fail("\"text\" needs a text, button or label");
            add(GearProperty::Text, {{}, 0, *text, {}});
        }
        if (const auto icon = v.OptString("icon")) {
            if (!HasIconProperty(*target)) v.Fail("\"icon\" needs a loader, button or label");
            // Turned into a full address like the icons of elements, so a page switch does not
            // depend on the package the name came from.
            add(GearProperty::Icon, {{}, 0, ImageAddress(v, *icon), {}});
        }
        if (const auto color = v.OptColor("color")) {
            if (!HasColorProperty(*target)) v.Fail("\"color\" needs a text, image, loader or graph");
            add(GearProperty::Color, {{}, 0, {}, *color});
        }
        if (const auto stroke = v.OptColor("strokeColor")) {
            if (!IsText(*target)) v.Fail("\"strokeColor\" needs a text");
            add(GearProperty::StrokeColor, {{}, 0, {}, *stroke});
        }
        v.CheckAllRead();
    }

    TransitionDesc ReadTransition(const json& value, const std::string& at,
                                  const std::vector<ElementDesc>& children) {
        JsonFields f(value, Where(at));
        TransitionDesc t;
        t.name = f.String("name");
        t.autoPlay = f.Bool("autoPlay", false);
        t.repeat = f.Int("repeat", 0);
        // -1 is the one negative value that passes.
        if (t.repeat < -1) f.Fail("\"repeat\" must be -1 or more");
        const json* items = f.Raw("items");
        if (!items || !items->is_array()) f.Fail("\"items\" must be a list");
        for (size_t i = 0; i < items->size(); ++i) {
            JsonFields it((*items)[i], f.where() + ": items[" + std::to_string(i) + "]");
            TransitionItemDesc d;
            d.target = it.String("target", "");
            // An empty target leaves this null on purpose: the item then animates the component
            // itself, and the checks on the element are skipped.
            const ElementDesc* target = d.target.empty() ? nullptr : Find(children, d.target);
            if (!d.target.empty() && !target) it.Fail("unknown element " + Quoted(d.target));
            d.property = it.Enum<TransitionProperty>("prop",
                                                     {{"xy", TransitionProperty::XY},
                                                      {"scale", TransitionProperty::Scale},
                                                      {"alpha", TransitionProperty::Alpha},
                                                      {"rotation", TransitionProperty::Rotation},
                                                      {"color", TransitionProperty::Color},
                                                      {"visible", TransitionProperty::Visible}},
                                                     TransitionProperty::XY);
            // As with "kind", the default of the Enum call would otherwise hide a missing field
            // and animate the position.
            if (!it.Has("prop")) it.Fail("\"prop\" is missing");
            if (d.property == TransitionProperty::Color && target && !HasColorProperty(*target))
                it.Fail("\"color\" needs a text, image, loader or graph");
            d.time = it.Number("time", 0);
            d.duration = it.Number("duration", 0);
            if (d.time < 0 || d.duration < 0) it.Fail("\"time\" and \"duration\" must not be negative");
            d.ease = it.Ease("ease", engine::Ease::OutQuad);
            const json* to = it.Raw("to");
            if (!to) it.Fail("\"to\" is missing");
            // The property must be known first, because it decides whether the value is read as a
            // pair, a number, a colour or a boolean.
            d.to = Value(it, d.property, *to, "\"to\"");
            // Left empty when the file gives no start, so that this can be told apart from a start
            // of zero.
            if (const json* from = it.Raw("from")) d.from = Value(it, d.property, *from, "\"from\"");
            it.CheckAllRead();
            t.items.push_back(std::move(d));
        }
        f.CheckAllRead();
        return t;
    }

    // Packs a value of any property into four floats, so one item type covers them all: "xy" [10,
    // 20] becomes {10, 20, 0, 0}, and "visible" true becomes {1, 0, 0, 0}. The reader must unpack
    // it by the same property.
    static Color Value(const JsonFields& f, TransitionProperty p, const json& v, const std::string& what) {
        switch (p) {
            case TransitionProperty::XY:
            case TransitionProperty::Scale: {
                const Vec2 pair = f.ParsePair(v, what);
                return {pair.x, pair.y, 0, 0};
            }
            case TransitionProperty::Alpha:
            case TransitionProperty::Rotation:
                return {f.ParseNumber(v, what), 0, 0, 0};
            case TransitionProperty::Color:
                return f.ParseColor(v, what);
            case TransitionProperty::Visible:
                if (!v.is_boolean()) f.Fail(what + " must be true or false");
                return {v.get<bool>() ? 1.0f : 0.0f, 0, 0, 0};
        }
        // Reached for no listed property; it gives the function a result on the path after the
        // switch.
        return {};
    }

    // --- cycles ---------------------------------------------------------------------------

    void CheckNoCycles() {
        std::map<const ComponentItem*, int> state;  // 1: being visited, 2: done
        // Declared before it is given a body because walk and visit call each other; both capture
        // by reference, so walk sees the body assigned below.
        std::function<void(const ComponentItem&, std::vector<std::string>&)> visit;
        const std::function<void(const std::vector<ElementDesc>&, std::vector<std::string>&)> walk =
            [&](const std::vector<ElementDesc>& list, std::vector<std::string>& trail) {
                for (const ElementDesc& e : list) {
                    if (e.kind == ElementKind::Component) visit(*e.component, trail);
                    if (e.kind == ElementKind::List) {
                        // The list's own item counts even when there are no entries, as it is what
                        // the list is made to show.
                        visit(*e.list.item, trail);
                        for (const ListEntryDesc& d : e.list.entries) visit(*d.item, trail);
                    }
                    if (e.kind == ElementKind::Group) walk(e.children, trail);
                }
            };
        visit = [&](const ComponentItem& item, std::vector<std::string>& trail) {
            // Items of other packages are skipped: those were loaded before this one and could not
            // refer to it. Finished items are skipped too, so a component used in many places is
            // searched once.
            if (item.package != &package || state[&item] == 2) return;
            // Pushed before the test below, so the chain in the message ends with the repeated
            // name, as in "a -> b -> a".
            trail.push_back(item.name);
            if (state[&item] == 1) {
                std::string chain;
                for (const std::string& n : trail) chain += (chain.empty() ? "" : " -> ") + n;
                throw PackageError(package.path + "/" + item.file + ": " + Quoted(item.name) +
                                   " contains itself (" + chain + ")");
            }
            // Marked before the children are walked; meeting the item again while it is 1 means
            // the path has come back to it.
            state[&item] = 1;
            walk(item.children, trail);
            state[&item] = 2;
            // Removes the name on the way back, so the trail holds just the path from the start to
            // the current item.
            trail.pop_back();
        };
        for (const ComponentItem& item : package.components) {
            std::vector<std::string> trail;
            visit(item, trail);
        }
    }
};

// The vector holds unique_ptrs and cannot be copied, so the loader refers to the caller's own. The
// caller has to keep it alive, and packages added to it later are seen by the next Load.
PackageLoader::PackageLoader(const engine::Resources& resources,
                             const std::vector<std::unique_ptr<Package>>& loaded)
    : resources_(resources), loaded_(loaded) {}

// Loads the package at `path`, or returns null and writes the reason to `error`, which may be
// null. A failed load hands out nothing half-filled, because the package is released on the way
// out.
std::unique_ptr<Package> PackageLoader::Load(const std::string& path, std::string* error) {
    auto package = std::make_unique<Package>();
    package->path = path;
    // Drops the pictures of an earlier load, so that the positions in pixels_ match those in the
    // new package's images.
    pixels_.clear();
    Reader reader(resources_, loaded_, *package, pixels_);
    try {
        // The steps depend on each other in this order: the stubs are needed to find components,
        // the images to resolve references and sizes, and the controllers to check the pending
        // pages.
        reader.ReadPackageFile();
        reader.ReadImages();
        reader.ReadComponents();
        reader.CheckPendingPages();
    } catch (const PackageError& e) {
        if (error) *error = e.what();
        // The pictures may have been decoded before the fault was found, and must not be left for
        // a package that does not exist.
        pixels_.clear();
        return nullptr;
    } catch (const std::exception& e) {  // a JSON value of an unexpected shape
        // These exceptions carry no place of their own, so the message names the file that was
        // being read when they were thrown.
        if (error) *error = reader.Where(std::string("cannot read it: ") + e.what());
        pixels_.clear();
        return nullptr;
    }
    return package;
}

}  // namespace uikit
