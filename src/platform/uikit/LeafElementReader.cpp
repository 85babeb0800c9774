/*
 * Fills the kind-specific part of an element description from its JSON fields, supplying a default
 * for each optional one. Read dispatches on `e.kind`, which must be set beforehand, as must
 * `e.size`: images and loaders fill in a missing size, and texts may reject one. Image references
 * are resolved through ItemRefs, so a bad one fails here and not when the element is drawn.
 */
#include "platform/uikit/LeafElementReader.h"

namespace uikit {

void LeafElementReader::Read(JsonFields& f, ElementDesc& e) const {
    switch (e.kind) {
        case ElementKind::Graph:
            ReadGraph(f, e);
            break;
        case ElementKind::Image:
            ReadImage(f, e);
            break;
        case ElementKind::Loader:
            ReadLoader(f, e);
            break;
        case ElementKind::Text:
        case ElementKind::RichText:
        case ElementKind::Input:
            ReadText(f, e);
            break;
        // Other kinds add nothing here, and their fields stay unread for whoever handles them.
        default:
            break;
    }
}

void LeafElementReader::ReadGraph(JsonFields& f, ElementDesc& e) {
    e.shape = f.Enum<GraphShape>("shape",
                                 {{"rect", GraphShape::Rect}, {"roundrect", GraphShape::RoundRect}},
                                 GraphShape::Rect);
    e.fillColor = f.Color("fill", {1, 1, 1, 1});
    e.lineColor = f.Color("line", {0, 0, 0, 0});
    e.lineSize = f.Number("lineSize", 0);
    e.radius = f.Number("radius", 0);
    if (e.lineSize < 0 || e.radius < 0) f.Fail("\"lineSize\" and \"radius\" must not be negative");
}

void LeafElementReader::ReadImage(JsonFields& f, ElementDesc& e) const {
    e.image = refs_.Image(f, f.String("src"));
    e.color = f.Color("color", {1, 1, 1, 1});
    e.flip = f.Enum<Flip>("flip",
                          {{"none", Flip::None},
                           {"horizontal", Flip::Horizontal},
                           {"vertical", Flip::Vertical},
                           {"both", Flip::Both}},
                          Flip::None);
    // Without a size of its own the element takes the image's size in units, that is, after the
    // image's scale was applied. `e.image` is not null here, since a failed lookup throws.
    if (!e.size)
        e.size = Vec2{static_cast<float>(e.image->width), static_cast<float>(e.image->height)};
}

void LeafElementReader::ReadLoader(JsonFields& f, ElementDesc& e) const {
    // Unlike an image's "src", the address may be missing: an empty one passes through, and the
    // loader starts without a picture.
    e.url = refs_.ImageAddress(f, f.String("url", ""));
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

// The caller passes the defaults because they differ: a loader centres its content, a text starts
// at the top left.
void LeafElementReader::ReadAlign(JsonFields& f, HAlign& align, VAlign& valign, HAlign h,
                                  VAlign v) {
    align = f.Enum<HAlign>(
        "align", {{"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}}, h);
    valign = f.Enum<VAlign>(
        "valign", {{"top", VAlign::Top}, {"middle", VAlign::Middle}, {"bottom", VAlign::Bottom}},
        v);
}

void LeafElementReader::ReadText(JsonFields& f, ElementDesc& e) {
    TextStyle& s = e.style;
    e.text = f.String("text", "");
    s.fontSize = f.Number("fontSize", 32);
    // Written as a negated range so that a NaN, for which every comparison is false, is refused
    // too.
    if (!(s.fontSize >= 1 && s.fontSize <= 500)) f.Fail("\"fontSize\" must be 1 to 500");
    s.color = f.Color("color", {0, 0, 0, 1});
    ReadAlign(f, s.align, s.valign, HAlign::Left, VAlign::Top);
    s.autoSize = f.Enum<AutoSize>("autoSize",
                                  {{"none", AutoSize::None},
                                   {"width", AutoSize::Width},
                                   {"height", AutoSize::Height},
                                   {"shrink", AutoSize::Shrink}},
                                  AutoSize::Width);
    // An input is one line unless told otherwise; the other texts may wrap by default.
    s.singleLine = f.Bool("singleLine", e.kind == ElementKind::Input);
    s.lineSpacing = f.Number("lineSpacing", 4);
    s.letterSpacing = f.Number("letterSpacing", 0);
    s.stroke = f.Number("stroke", 0);
    s.strokeColor = f.Color("strokeColor", {0, 0, 0, 1});
    s.shadow = f.OptPair("shadow");
    s.shadowColor = f.Color("shadowColor", {0, 0, 0, 0.5f});
    // Asked for only on a plain text, so on a rich text or an input "template" remains unread and
    // JsonFields::CheckAllRead reports it. The input fields below work the same way on other
    // kinds.
    if (e.kind == ElementKind::Text) e.templateVars = f.Bool("template", false);
    if (e.kind == ElementKind::Input) {
        e.maxLength = f.Int("maxLength", 0);
        e.prompt = f.String("prompt", "");
        e.promptColor = f.Color("promptColor", {0.6f, 0.6f, 0.6f, 1});
    }
    // Only the "width" mode can do without a box; the other modes need one to wrap, shrink or
    // align in. As "width" is the default, a text with neither field is accepted.
    if (!e.size && s.autoSize != AutoSize::Width)
        f.Fail("a text whose \"autoSize\" is not \"width\" needs a \"size\"");
}

}  // namespace uikit
