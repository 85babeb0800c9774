// What a finger drags around when an object's drag start hands over to it: an icon that
// follows the finger until it lifts, carrying some data. Where the finger lifts, the object
// under it gets onDrop with that data.
#pragma once

#include <any>
#include <memory>
#include <string>

#include "platform/engine/Math.h"

namespace uikit {

class Context;
class Loader;
class Object;

class DragAgent {
public:
    explicit DragAgent(Context& context);
    ~DragAgent();

    // Shows `icon` (an image address) at the source's size under finger `fingerId`.
    void StartDrag(Object* source, const std::string& icon, std::any data, int fingerId);
    void StopDrag();
    bool dragging() const { return dragging_; }
    int fingerId() const { return finger_; }
    const std::any& data() const { return data_; }
    std::shared_ptr<Object> source() const { return source_.lock(); }
    Loader& agent() const { return *agent_; }
    // Centres the icon on the finger (root units).
    void MoveTo(engine::Vec2 rootPoint);

private:
    Context& context_;
    std::shared_ptr<Loader> agent_;
    std::weak_ptr<Object> source_;
    std::any data_;
    int finger_ = -1;
    bool dragging_ = false;
};

}  // namespace uikit
