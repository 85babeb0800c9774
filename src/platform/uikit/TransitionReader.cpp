/*
 * Turns one JSON transition entry into a TransitionDesc, checking it on the way so that mistakes
 * are reported with their place in the file. Read takes the transition's own fields and hands each
 * entry of "items" to ReadItem, which resolves the property first and then lets Value parse "to"
 * and "from" in the shape that property needs.
 */
#include "platform/uikit/TransitionReader.h"

namespace uikit {

using nlohmann::json;

TransitionDesc TransitionReader::Read(const json& value, const std::string& at,
                                      const std::vector<ElementDesc>& children) const {
    JsonFields f(value, files_.Where(at));
    TransitionDesc t;
    t.name = f.String("name");
    t.autoPlay = f.Bool("autoPlay", false);
    t.repeat = f.Int("repeat", 0);
    // -1 stands for endless and 0 for a single play, so only lower numbers are refused.
    if (t.repeat < -1) f.Fail("\"repeat\" must be -1 or more");
    t.decoration = f.Bool("decoration", false);
    const json* items = f.Raw("items");
    // The loop below dereferences `items`, so it relies on Fail not returning.
    if (!items || !items->is_array()) f.Fail("\"items\" must be a list");
    for (size_t i = 0; i < items->size(); ++i) {
        // The index extends the place used in errors: a mistake in the third item is reported
        // under "items[2]".
        JsonFields it((*items)[i], f.where() + ": items[" + std::to_string(i) + "]");
        t.items.push_back(ReadItem(it, children));
    }
    f.CheckAllRead();
    return t;
}

TransitionItemDesc TransitionReader::ReadItem(JsonFields& it,
                                              const std::vector<ElementDesc>& children) {
    TransitionItemDesc d;
    d.target = it.String("target", "");
    // An empty name skips the lookup and leaves the pointer null, so the checks that need an
    // element description are passed over.
    const ElementDesc* target = d.target.empty() ? nullptr : FindElement(children, d.target);
    if (!d.target.empty() && !target) it.Fail("unknown element " + Quoted(d.target));
    d.property = it.Enum<TransitionProperty>("prop",
                                             {{"xy", TransitionProperty::XY},
                                              {"scale", TransitionProperty::Scale},
                                              {"alpha", TransitionProperty::Alpha},
                                              {"rotation", TransitionProperty::Rotation},
                                              {"color", TransitionProperty::Color},
                                              {"visible", TransitionProperty::Visible}},
                                             TransitionProperty::XY);
    // The XY fallback above would otherwise hide a missing "prop".
    if (!it.Has("prop")) it.Fail("\"prop\" is missing");
    if (d.property == TransitionProperty::Color && target && !target->HasColorProperty())
        it.Fail("\"color\" needs a text, image, loader or graph");
    d.time = it.Number("time", 0);
    d.duration = it.Number("duration", 0);
    if (d.time < 0 || d.duration < 0) it.Fail("\"time\" and \"duration\" must not be negative");
    d.ease = it.Ease("ease", engine::Ease::OutQuad);
    const json* to = it.Raw("to");
    if (!to) it.Fail("\"to\" is missing");
    d.to = Value(it, d.property, *to, "\"to\"");
    // Without "from" the optional stays empty, which makes the tween start at the element's
    // current value.
    if (const json* from = it.Raw("from")) d.from = Value(it, d.property, *from, "\"from\"");
    it.CheckAllRead();
    return d;
}

// Fills the slots that Transition.cpp reads back: the pair 10, 20 for "xy" becomes {10, 20, 0, 0},
// and true for "visible" becomes 1, above the 0.5 that Write compares with.
Color TransitionReader::Value(const JsonFields& f, TransitionProperty p, const json& v,
                              const std::string& what) {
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
    return {};
}

}  // namespace uikit
