/*
 * Loads the image list in three passes over one vector of entries. ReadEntry parses each JSON
 * element and reads its PNG bytes, CheckAll has the pictures checked in parallel, and Check then
 * compares each result with its entry, back on the calling thread. Workers do not report faults
 * themselves: they leave `checked` empty and a reason in `why`, which Check turns into the
 * exception. The package's images and `pictures` grow together.
 */
#include "platform/uikit/ImageListReader.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/uikit/ParallelFor.h"

namespace uikit {

void ImageListReader::Read(std::vector<engine::CheckedPng>& pictures) {
    const std::string file = "images.json";
    if (!files_.Exists(file)) return;
    const nlohmann::json root = files_.ReadJson(file);
    if (!root.is_array()) throw PackageError(files_.Where("must be a list of images"));
    std::vector<Entry> entries;
    entries.reserve(root.size());
    for (size_t i = 0; i < root.size(); ++i) entries.push_back(ReadEntry(root[i], i));
    CheckAll(entries);
    for (Entry& e : entries) {
        Check(e);
        files_.package().images.push_back(std::move(e.image));
        // Check has thrown by now if `checked` were empty, so the dereference holds. Both appends
        // must stay paired, as a picture is matched to its image by position.
        pictures.push_back(std::move(*e.checked));
    }
}

ImageListReader::Entry ImageListReader::ReadEntry(const nlohmann::json& value, size_t index) {
    Entry r;
    r.where = files_.Where("images[" + std::to_string(index) + "]");
    JsonFields f(value, r.where);
    ImageItem& image = r.image;
    image.package = &files_.package();
    image.name = f.String("name");
    image.id = f.String("id");
    image.file = f.String("file");
    files_.ClaimItemName(f, image.name, image.id);
    r.width = f.OptNumber("width");
    r.height = f.OptNumber("height");
    if (const nlohmann::json* s9 = f.Raw("scale9")) {
        if (!s9->is_array() || s9->size() != 4)
            f.Fail("\"scale9\" must be [left, top, right, bottom]");
        std::array<int, 4> insets{};
        for (size_t k = 0; k < 4; ++k) {
            const nlohmann::json& v = (*s9)[k];
            // The type is tested before the value is taken. The upper limit also keeps the sum of
            // two insets, added as int in Check, far from overflow.
            if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 100000)
                f.Fail("\"scale9\" must hold whole numbers of pixels, 0 or more");
            insets[k] = static_cast<int>(v.get<int64_t>());
        }
        image.scale9 = insets;
    }
    if (const auto scale = f.OptNumber("scale")) {
        if (*scale != std::floor(*scale) || *scale < 1 || *scale > 16)
            f.Fail("\"scale\" must be a whole number from 1 to 16");
        if (image.scale9 && *scale != 1) f.Fail("\"scale\" and \"scale9\" do not go together");
        r.scale = static_cast<int>(*scale);
    }
    // Has to follow the last field read, since a field not yet asked for counts as a misspelling.
    f.CheckAllRead();
    r.png = "images/" + image.file;
    auto bytes = files_.LoadBytes(r.png);
    if (!bytes) f.Fail("cannot read " + r.png);
    r.bytes = std::move(*bytes);
    return r;
}

void ImageListReader::CheckAll(std::vector<Entry>& entries) {
    // Largest first (in pixels, as the list gives them, else in bytes), so that no worker
    // starts a big picture last.
    const auto size = [&entries](size_t i) {
        // The size only decides the order of work, so mixing pixels and bytes does no harm. A 480
        // x 160 entry counts as 76800.
        const Entry& e = entries[i];
        return e.width && e.height ? static_cast<double>(*e.width) * *e.height : static_cast<double>(e.bytes.size());
    };
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&size](size_t a, size_t b) { return size(a) > size(b); });
    ParallelFor(order.size(), [&entries, &order](size_t k) {
        // `order` holds each index once, so every worker writes to an entry of its own and no lock
        // is needed. The sort is over before any bytes are moved out.
        Entry& r = entries[order[k]];
        r.checked = engine::Image::CheckPng(std::move(r.bytes), {}, &r.why);
    });
}

void ImageListReader::Check(Entry& r) {
    const auto fail = [&r](const std::string& what) { throw PackageError(r.where + ": " + what); };
    if (!r.checked) fail(r.png + " does not decode: " + r.why);
    ImageItem& image = r.image;
    image.width = r.checked->width;
    image.height = r.checked->height;
    const std::string actual = std::to_string(image.width) + " x " + std::to_string(image.height);
    // These checks come before the scaling below because the listed size and the insets are in the
    // PNG's own pixels: a 240 x 80 picture with scale 2 is listed as 240 x 80 and ends as 480 x
    // 160 units.
    if ((r.width && static_cast<int>(*r.width) != image.width) ||
        (r.height && static_cast<int>(*r.height) != image.height))
        fail(r.png + " is " + actual + ", not as \"width\" and \"height\" say");
    if (image.scale9 && ((*image.scale9)[0] + (*image.scale9)[2] > image.width ||
                         (*image.scale9)[1] + (*image.scale9)[3] > image.height))
        fail("\"scale9\" does not fit the " + actual + " image");
    // Drawn at its scale: a picture of half the size stretched to the whole.
    image.width *= r.scale;
    image.height *= r.scale;
}

}  // namespace uikit
