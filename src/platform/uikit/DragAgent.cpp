/*
 * Drives a single Loader, made once and reused, that is attached to the root only while a drag
 * runs. StartDrag ends a running drag, stores the new one's state, then attaches, sizes and places
 * the icon; StopDrag detaches it and drops the data.
 */
#include "platform/uikit/DragAgent.h"

#include "platform/uikit/Context.h"
#include "platform/uikit/Loader.h"
#include "platform/uikit/Root.h"

namespace uikit {

DragAgent::DragAgent(Context& context) : context_(context), agent_(std::make_shared<Loader>()) {
    agent_->SetName("dragAgent");
    // Keeps the icon from being hit in place of the object beneath it.
    agent_->SetTouchable(false);
}

DragAgent::~DragAgent() = default;

void DragAgent::StartDrag(Object* source, const std::string& icon, std::any data, int fingerId) {
    if (dragging_) StopDrag();
    source_ = source ? source->weak_from_this() : std::weak_ptr<Object>();
    data_ = std::move(data);
    finger_ = fingerId;
    dragging_ = true;
    // On the root first: the icon is looked up in the root's context.
    context_.root().Attach(*agent_);
    agent_->SetUrl(icon);
    if (source) {
        const Rect b = source->BoundsInRoot();
        agent_->SetSize(b.w, b.h);
    } else if (const auto* image = agent_->image()) {
        agent_->SetSize(static_cast<float>(image->width), static_cast<float>(image->height));
    }
    // Comes after sizing, because MoveTo centres by the current size: a 100 by 60 icon at (500,
    // 300) goes to (450, 270).
    MoveTo(context_.dispatcher().FingerPosition(fingerId));
}

void DragAgent::StopDrag() {
    if (!dragging_) return;
    dragging_ = false;
    finger_ = -1;
    context_.root().Detach(*agent_);
    // data() is empty from here on, so a caller that still needs it must take it before stopping.
    data_.reset();
}

void DragAgent::MoveTo(engine::Vec2 p) {
    agent_->SetPosition(p.x - agent_->width() / 2, p.y - agent_->height() / 2);
}

}  // namespace uikit
