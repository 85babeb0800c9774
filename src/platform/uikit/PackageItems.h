// What a loaded package holds: its images and its components as read from the files, checked
// and with every reference resolved. Objects are built from these descriptions (Builder).
#pragma once

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Ease.h"
#include "platform/engine/Math.h"
#include "platform/uikit/Atlas.h"
#include "platform/uikit/Gear.h"
#include "platform/uikit/TextStyle.h"
#include "platform/uikit/Transition.h"

namespace uikit {

using engine::Color;
using engine::Vec2;

// Declared ahead because items point back to their package, and lists and elements point at
// component items defined further down.
class Package;
struct ComponentItem;

enum class ElementKind { Graph, Image, Loader, Text, RichText, Input, Group, List, Component };
enum class GraphShape { Rect, RoundRect };
enum class FillMode { None, Scale, ScaleMatchWidth, ScaleMatchHeight, ScaleFree, ScaleNoBorder };
enum class Flip { None, Horizontal, Vertical, Both };
enum class Extension { None, Button, Label, Slider, ProgressBar };
enum class ButtonMode { Common, Check, Radio };
enum class ListLayout { Column, Row, Grid };
enum class ScrollDirection { None, Vertical, Horizontal };
enum class TitleType { Percent, Value, ValueAndMax, Max };

struct ImageItem {
    std::string name, id, file;
    int width = 0, height = 0;  // in package units: the picture's pixels times its "scale"
    // Insets in pixels. The loader refuses them together with a scale other than 1, so they are
    // valid in package units too.
    std::optional<std::array<int, 4>> scale9;  // left, top, right, bottom
    // The loader leaves this at -1 and hands the decoded pixels over separately, in the order of
    // Package::images.
    int atlasImage = -1;  // the picture in the context's atlas
    const Package* package = nullptr;
};

struct ListEntryDesc {
    std::string name;
    std::optional<std::string> title, icon;
    // The loader fills in the list's item itself when an entry names none.
    const ComponentItem* item = nullptr;  // null: the list's item
};

struct ListDesc {
    const ComponentItem* item = nullptr;
    ListLayout layout = ListLayout::Column;
    int columns = 0;
    float lineGap = 0, columnGap = 0;
    std::array<float, 4> padding{};  // top, right, bottom, left
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    ScrollDirection scroll = ScrollDirection::Vertical;
    bool clip = true;
    std::vector<ListEntryDesc> entries;
};

struct ElementDesc {
    // The properties a controller page or a transition may set on it.
    bool IsText() const;
    bool HasTextProperty() const;  // texts, and buttons and labels (their title)
    bool HasIconProperty() const;  // loaders, and buttons and labels (their icon)
    bool HasColorProperty() const;

    ElementKind kind = ElementKind::Graph;
    std::string name;
    Vec2 xy;
    // The loader fills a missing size for images, loaders, lists and components. It stays empty
    // for graphs, groups and texts that size their own width.
    std::optional<Vec2> size;
    Vec2 pivot;
    bool anchor = false;
    Vec2 scale{1, 1};
    float rotation = 0;
    float alpha = 1;
    bool visible = true, touchable = true, grayed = false;

    // graph
    GraphShape shape = GraphShape::Rect;
    Color fillColor{1, 1, 1, 1};
    Color lineColor{0, 0, 0, 0};
    float lineSize = 0, radius = 0;
    // image, loader
    const ImageItem* image = nullptr;
    // A full address built from package and item names, or empty for no picture.
    std::string url;
    FillMode fillMode = FillMode::Scale;
    HAlign align = HAlign::Center;
    VAlign valign = VAlign::Middle;
    Color color{1, 1, 1, 1};
    Flip flip = Flip::None;
    // text, richtext, input
    std::string text;
    TextStyle style;
    bool templateVars = false;
    int maxLength = 0;
    std::string prompt;
    Color promptColor{0.6f, 0.6f, 0.6f, 1};
    // group
    std::vector<ElementDesc> children;
    // list
    ListDesc list;
    // component
    const ComponentItem* component = nullptr;
    std::optional<std::string> title, icon;
    std::optional<bool> selected;
    std::optional<float> value, min, max;
    std::vector<std::pair<std::string, std::string>> pages;  // controller -> page
};

struct DisplayGearDesc {
    std::string path;
    // One flag per page of the controller, in page order; a page that was not listed is false.
    std::vector<bool> shownOn;
};

struct PropertyGearDesc {
    std::string path;
    GearProperty property;
    // An empty slot means that page says nothing about the property, which differs from a slot
    // holding zero or an empty text.
    std::vector<std::optional<GearValue>> values;  // per page
};

struct ControllerDesc {
    std::string name;
    std::vector<std::string> pages;
    int selected = 0;
    std::vector<DisplayGearDesc> show;
    std::vector<PropertyGearDesc> props;
};

// One animated property of one element, starting `time` into the transition.
struct TransitionItemDesc {
    std::string target;  // empty: the component itself
    TransitionProperty property = TransitionProperty::XY;
    float time = 0, duration = 0;
    std::optional<Color> from;
    // Carries any property's value, not just colours: a pair sits in the first two channels, a
    // number in the first, and visibility is 1 or 0 in the first.
    Color to;
    engine::Ease ease = engine::Ease::OutQuad;
};

struct TransitionDesc {
    std::string name;
    bool autoPlay = false;
    int repeat = 0;
    bool decoration = false;
    std::vector<TransitionItemDesc> items;
};

struct ButtonOptions {
    ButtonMode mode = ButtonMode::Common;
    float downScale = 1;
    std::string sound = "default";  // "default", "none" or a sound name
};

// These defaults hold when the component file has no options block. With a block, max must be
// above min, and a missing value becomes min: a min of 10 alone gives value 10.
struct BarOptions {
    float min = 0, max = 100, value = 0;
    bool wholeNumbers = false;
    TitleType titleType = TitleType::Percent;
};

struct ComponentItem {
    const ControllerDesc* FindController(std::string_view controllerName) const;

    std::string name, id, file;
    Vec2 size;
    Extension extension = Extension::None;
    ButtonOptions button;
    BarOptions bar;
    bool opaque = true, clip = false;
    Vec2 pivot;
    bool anchor = false;
    std::vector<ElementDesc> children;
    std::vector<ControllerDesc> controllers;
    std::vector<TransitionDesc> transitions;
    const Package* package = nullptr;
};

// An element by name (group members count as the component's own) or by a path through
// groups ("GroupDaily/Tips"); null when there is none.
const ElementDesc* FindElement(const std::vector<ElementDesc>& children, std::string_view path);

}  // namespace uikit
