/*
 * Turns a textual reference into a pointer to an item owned by its package. PackageOf chooses the
 * package and the key to look up, then Component or Image searches there. When the key belongs to
 * the other kind of item, the message says so instead of calling it unknown. The lookups never
 * return null, because Fail throws.
 */
#include "platform/uikit/ItemRefs.h"

namespace uikit {

const Package& ItemRefs::PackageOf(const JsonFields& f, const std::string& ref,
                                   std::string_view* item) const {
    *item = ref;
    const auto url = Url::Parse(ref);
    if (!url) return package_;
    *item = url->item;
    const auto named = [&url](const Package& p) {
        return url->byId ? url->package == p.id : url->package == p.name;
    };
    // The package being read is tried first, so it wins over a loaded one with the same id or
    // name.
    if (named(package_)) return package_;
    for (const auto& p : loaded_)
        if (named(*p)) return *p;
    f.Fail("no package for " + Quoted(ref));
}

const ComponentItem* ItemRefs::Component(const JsonFields& f, const std::string& ref) const {
    std::string_view key;
    const Package& p = PackageOf(f, ref, &key);
    const ComponentItem* c = p.FindComponent(key);
    if (!c && p.FindImage(key)) f.Fail(Quoted(ref) + " is an image, not a component");
    if (!c) f.Fail("unknown item " + Quoted(ref));
    return c;
}

const ImageItem* ItemRefs::Image(const JsonFields& f, const std::string& ref) const {
    std::string_view key;
    const Package& p = PackageOf(f, ref, &key);
    const ImageItem* image = p.FindImage(key);
    if (!image && p.FindComponent(key)) f.Fail(Quoted(ref) + " is a component, not an image");
    if (!image) f.Fail("unknown image " + Quoted(ref));
    return image;
}

std::string ItemRefs::ImageAddress(const JsonFields& f, const std::string& ref) const {
    if (ref.empty()) return ref;
    const ImageItem* image = Image(f, ref);
    // An address given by id comes out in the name form, with the package that really holds the
    // image.
    return "ui://" + image->package->name + "/" + image->name;
}

}  // namespace uikit
