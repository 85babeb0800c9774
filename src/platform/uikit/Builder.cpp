/*
 * Turns package descriptions into live objects. Build makes a component, copies its item's
 * settings, builds the children and then adds controllers and transitions, which look those
 * children up by path; the two setup hooks run last. BuildElement makes one placed element and
 * calls Build again for nested components and list entries, so the recursion follows the
 * description tree and ends only because no component contains itself. Objects keep plain pointers
 * to the items they came from, so the descriptions must stay in place while the objects use them.
 */
#include "platform/uikit/Builder.h"

#include "platform/engine/Log.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/Factory.h"
#include "platform/uikit/Graph.h"
#include "platform/uikit/Group.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/List.h"
#include "platform/uikit/Loader.h"
#include "platform/uikit/Package.h"
#include "platform/uikit/RichTextField.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/TextInput.h"
#include "platform/uikit/Transition.h"

namespace uikit {

namespace {

const char* ExtensionName(Extension e) {
    switch (e) {
        case Extension::Button: return "Button";
        case Extension::Label: return "Label";
        case Extension::Slider: return "Slider";
        case Extension::ProgressBar: return "ProgressBar";
        case Extension::None: break;
    }
    return "component";
}

// Casts rather than exact types, so a subclass passes; a Button also passes as a Label, since it
// derives from it. Extension::None accepts every component class.
bool Fits(const Component& c, Extension e) {
    switch (e) {
        case Extension::Button: return dynamic_cast<const Button*>(&c) != nullptr;
        case Extension::Label: return dynamic_cast<const Label*>(&c) != nullptr;
        case Extension::Slider: return dynamic_cast<const Slider*>(&c) != nullptr;
        case Extension::ProgressBar: return dynamic_cast<const ProgressBar*>(&c) != nullptr;
        case Extension::None: return true;
    }
    return true;
}

}  // namespace

std::shared_ptr<Component> Builder::Make(const ComponentItem& item) const {
    if (const Factory::Creator* creator = factory_.Find(item)) {
        std::shared_ptr<Component> made = (*creator)();
        // A creator that returns null ends in the same log line and null result as one of the
        // wrong class; there is no fall back to the built-in class.
        if (made && Fits(*made, item.extension)) return made;
        engine::Log::Error("UI: the class registered for " + item.package->UrlOf(item) + " (" +
                           item.name + ") is not a " + ExtensionName(item.extension));
        return nullptr;
    }
    switch (item.extension) {
        case Extension::Button: return std::make_shared<Button>();
        case Extension::Label: return std::make_shared<Label>();
        case Extension::Slider: return std::make_shared<Slider>();
        case Extension::ProgressBar: return std::make_shared<ProgressBar>();
        case Extension::None: break;
    }
    return std::make_shared<Component>();
}

// Null only when Make gives null; a child that cannot be built is left out and the rest still
// comes up.
std::shared_ptr<Component> Builder::Build(const ComponentItem& item) const {
    std::shared_ptr<Component> c = Make(item);
    if (!c) return nullptr;
    c->packageItem_ = &item;
    c->SetName(item.name);
    c->SetSize(item.size);
    c->SetPivot(item.pivot.x, item.pivot.y, item.anchor);
    c->opaque = item.opaque;
    c->clip = item.clip;
    // The class made decides here, not the item's extension, so a Button registered for an item
    // with no extension is given the button settings too.
    if (auto* button = dynamic_cast<Button*>(c.get())) {
        button->mode = item.button.mode;
        button->downScale = item.button.downScale;
        button->sound = item.button.sound;
    }
    if (auto* bar = dynamic_cast<ProgressBar*>(c.get())) {
        bar->titleType = item.bar.titleType;
        bar->SetMin(item.bar.min);
        bar->SetMax(item.bar.max);
        bar->SetValue(item.bar.value);
        if (auto* slider = dynamic_cast<Slider*>(bar)) slider->wholeNumbers = item.bar.wholeNumbers;
    }
    for (const ElementDesc& desc : item.children)
        if (std::shared_ptr<Object> child = BuildElement(desc)) c->AddChild(std::move(child));
    // Children must be in place by now: the gears and transition items find their targets by path,
    // and a target not found is skipped.
    AddControllers(*c, item);
    AddTransitions(*c, item);
    // Needs the controllers: Button looks up its "button" controller here. Both hooks run before
    // BuildElement applies the placed element's own name, title, position and the like, so
    // ConstructComponent does not see those yet.
    c->SetupFromChildren();
    c->ConstructComponent();
    return c;
}

std::shared_ptr<Object> Builder::BuildImage(const ImageItem& image) {
    auto o = std::make_shared<Image>();
    o->item = &image;
    o->SetName(image.name);
    o->SetSize(static_cast<float>(image.width), static_cast<float>(image.height));
    return o;
}

void Builder::AddControllers(Component& c, const ComponentItem& item) {
    for (const ControllerDesc& desc : item.controllers) {
        Controller& controller = c.AddController(desc.name, desc.pages);
        for (const DisplayGearDesc& g : desc.show)
            if (Object* target = c.GetChildByPath(g.path))
                controller.AddDisplayGear(target->shared_from_this(), g.shownOn);
        for (const PropertyGearDesc& g : desc.props)
            if (Object* target = c.GetChildByPath(g.path))
                controller.AddPropertyGear(target->shared_from_this(), g.property, g.values);
        // Set directly and applied once, after the gears are attached, so they all take their
        // values for the starting page.
        controller.selected_ = desc.selected;
        controller.Apply();
    }
}

void Builder::AddTransitions(Component& c, const ComponentItem& item) {
    for (const TransitionDesc& desc : item.transitions) {
        auto t = std::make_unique<Transition>(c, desc.name);
        t->autoPlay = desc.autoPlay;
        t->repeat = desc.repeat;
        t->decoration = desc.decoration;
        for (const TransitionItemDesc& d : desc.items) {
            Object* target = d.target.empty() ? &c : c.GetChildByPath(d.target);
            if (!target) continue;
            // The item gets a weak reference, so a transition does not keep its target alive; a
            // strong one to the component itself would be an ownership cycle.
            t->AddItem({target->weak_from_this(), d.property, d.time, d.duration, d.from, d.to, d.ease});
        }
        c.AddTransition(std::move(t));
    }
}

// An element without a size keeps the one it was built with, which for a component is its item's
// size.
void Builder::ApplyCommon(Object& o, const ElementDesc& desc, bool applySize) {
    o.SetName(desc.name);
    if (desc.size && applySize) o.SetSize(*desc.size);
    o.SetPivot(desc.pivot.x, desc.pivot.y, desc.anchor);
    o.SetPosition(desc.xy);
    o.SetScale(desc.scale.x, desc.scale.y);
    o.SetRotation(desc.rotation);
    o.SetAlpha(desc.alpha);
    o.SetVisible(desc.visible);
    o.SetTouchable(desc.touchable);
    // On a Button this reaches its override, which picks the state page again, so the controllers
    // must exist already.
    o.SetGrayed(desc.grayed);
}

// Only values the element gives are set; the rest stay as the item has them. A bar of 0 to 100
// placed with just a max of 50 runs from 0 to 50.
void Builder::ApplyOverrides(Component& c, const ElementDesc& desc) {
    if (auto* label = dynamic_cast<Label*>(&c)) {
        if (desc.title) label->SetTitle(*desc.title);
        if (desc.icon) label->SetIcon(*desc.icon);
    }
    if (auto* button = dynamic_cast<Button*>(&c); button && desc.selected)
        button->SetSelected(*desc.selected);
    if (auto* bar = dynamic_cast<ProgressBar*>(&c)) {
        if (desc.min) bar->SetMin(*desc.min);
        if (desc.max) bar->SetMax(*desc.max);
        if (desc.value) bar->SetValue(*desc.value);
    }
    for (const auto& [controller, page] : desc.pages)
        if (Controller* ctl = c.GetController(controller)) ctl->SetSelectedPage(page);
}

// Makes the object for one description, then sets what all kinds share through ApplyCommon. Null
// only when a nested component cannot be built; callers then skip the element.
std::shared_ptr<Object> Builder::BuildElement(const ElementDesc& desc) const {
    std::shared_ptr<Object> o;
    switch (desc.kind) {
        case ElementKind::Graph: {
            auto g = std::make_shared<Graph>();
            g->shape = desc.shape;
            g->fillColor = desc.fillColor;
            g->lineColor = desc.lineColor;
            g->lineSize = desc.lineSize;
            g->radius = desc.radius;
            o = g;
            break;
        }
        case ElementKind::Image: {
            auto i = std::make_shared<Image>();
            i->item = desc.image;
            i->tint = desc.color;
            i->flip = desc.flip;
            o = i;
            break;
        }
        case ElementKind::Loader: {
            auto l = std::make_shared<Loader>();
            l->fill = desc.fillMode;
            l->align = desc.align;
            l->valign = desc.valign;
            l->tint = desc.color;
            l->SetUrl(desc.url);
            o = l;
            break;
        }
        case ElementKind::Text:
        case ElementKind::RichText:
        case ElementKind::Input: {
            std::shared_ptr<TextField> t;
            if (desc.kind == ElementKind::Input) {
                auto input = std::make_shared<TextInput>();
                input->maxLength = desc.maxLength;
                input->SetPrompt(desc.prompt, desc.promptColor);
                t = input;
            } else if (desc.kind == ElementKind::RichText) {
                t = std::make_shared<RichTextField>();
            } else {
                t = std::make_shared<TextField>();
                t->SetTemplateVars(desc.templateVars);
            }
            // The style and box first, so that the text is laid out in its box.
            t->SetStyle(desc.style);
            // ApplyCommon sets the same size again, except for a text with AutoSize::Width, where
            // the size the text itself arrives at must stand.
            if (desc.size) t->SetSize(*desc.size);
            t->SetText(desc.text);
            o = t;
            break;
        }
        case ElementKind::Group: {
            auto g = std::make_shared<Group>();
            for (const ElementDesc& child : desc.children)
                if (std::shared_ptr<Object> made = BuildElement(child)) g->AddChild(std::move(made));
            g->FitToChildren();
            o = g;
            break;
        }
        case ElementKind::List: {
            auto l = std::make_shared<List>();
            const ListDesc& d = desc.list;
            l->layout = d.layout;
            l->columns = d.columns;
            l->lineGap = d.lineGap;
            l->columnGap = d.columnGap;
            l->padding = d.padding;
            l->align = d.align;
            l->valign = d.valign;
            l->scroll = d.scroll;
            l->clip = d.clip;
            l->defaultItem = d.item->package->UrlOf(*d.item);
            if (desc.size) l->SetSize(*desc.size);
            for (const ListEntryDesc& entry : d.entries) {
                std::shared_ptr<Component> item = Build(*entry.item);
                // A failed entry leaves no gap: when the second of three fails, the third becomes
                // child 1, so indices can differ from the description's.
                if (!item) continue;
                if (!entry.name.empty()) item->SetName(entry.name);
                if (auto* label = dynamic_cast<Label*>(item.get())) {
                    if (entry.title) label->SetTitle(*entry.title);
                    if (entry.icon) label->SetIcon(*entry.icon);
                }
                l->AddChild(std::move(item));
            }
            o = l;
            break;
        }
        case ElementKind::Component: {
            std::shared_ptr<Component> c = Build(*desc.component);
            if (!c) return nullptr;
            ApplyOverrides(*c, desc);
            o = c;
            break;
        }
    }
    // The content decides the size of a group and of a text that follows its text.
    const bool sizedByContent =
        desc.kind == ElementKind::Group ||
        ((desc.kind == ElementKind::Text || desc.kind == ElementKind::RichText ||
          desc.kind == ElementKind::Input) &&
         desc.style.autoSize == AutoSize::Width);
    // Passing false keeps a measured size: a group fitted to 120 by 40 stays so even if its
    // description gives 200 by 200. A text with another autoSize takes the described size.
    ApplyCommon(*o, desc, !sizedByContent);
    return o;
}

}  // namespace uikit
