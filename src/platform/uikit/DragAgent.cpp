/*
 * Runs one drag at a time with a single reusable Loader, which is attached to the current
 * Context's root when a drag starts and detached when it stops. The Loader is not touchable, so
 * the icon under the finger does not take the touch itself.
 */
#include "platform/uikit/DragAgent.h"

#include "platform/uikit/Context.h"
#include "platform/uikit/Loader.h"
#include "platform/uikit/Root.h"

namespace uikit {

DragAgent::DragAgent() : agent_(std::make_shared<Loader>()) {
    agent_->SetName("dragAgent");
    agent_->SetTouchable(false);
}

DragAgent::~DragAgent() = default;

void DragAgent::StartDrag(Object* source, const std::string& icon, std::any data, int fingerId) {
    Context* context = Context::Current();
    if (!context) return;
    if (dragging_) StopDrag();
    source_ = source ? source->weak_from_this() : std::weak_ptr<Object>();
    data_ = std::move(data);
    finger_ = fingerId;
    agent_->SetUrl(icon);
    // The icon is loaded before sizing because its pixel size is the fallback when there is no
    // source. Sizing in turn comes before MoveTo, which needs the size to centre: a 100 by 60 icon
    // at (300, 200) lands at (250, 170).
    if (source) {
        const Rect b = source->BoundsInRoot();
        agent_->SetSize(b.w, b.h);
    } else if (const auto* image = agent_->image()) {
        agent_->SetSize(static_cast<float>(image->width), static_cast<float>(image->height));
    }
    dragging_ = true;
    context->root().Attach(*agent_);
    MoveTo(context->dispatcher().FingerPosition(fingerId));
}

// The data is dropped here, while the source stays readable until the next drag.
void DragAgent::StopDrag() {
    if (!dragging_) return;
    dragging_ = false;
    finger_ = -1;
    if (Context* context = Context::Current()) context->root().Detach(*agent_);
    data_.reset();
}

void DragAgent::MoveTo(engine::Vec2 p) {
    agent_->SetPosition(p.x - agent_->width() / 2, p.y - agent_->height() / 2);
}

}  // namespace uikit
