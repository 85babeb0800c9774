// A column, row or grid of item components that the player scrolls by dragging (with
// inertia, springing back at the ends), cut at its edges.
//
// Code fills a list in one of two ways:
//  - virtual: SetVirtual(), an itemRenderer and SetNumItems(n). Only the items in view exist
//    (all of one size, the size of the list's item); scrolling hands them new indices and the
//    renderer fills them again.
//  - plain: SetNumItems(n) with an itemRenderer makes n items (from the pool) and fills each;
//    or AddItemFromPool / AddChild and RemoveChildrenToPool by hand.
#pragma once

#include <array>
#include <climits>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/uikit/Component.h"
#include "platform/uikit/PackageItems.h"

namespace uikit {

class List : public Component {
public:
    List();

    ListLayout layout = ListLayout::Column;
    int columns = 0;  // grid: items per row; 0: as many as fit
    float lineGap = 0, columnGap = 0;
    std::array<float, 4> padding{};  // top, right, bottom, left
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    ScrollDirection scroll = ScrollDirection::Vertical;
    // The address of the item component new items are made of.
    std::string defaultItem;

    // Called with an item's index and its object to fill it.
    std::function<void(int index, Object* item)> itemRenderer;
    void SetVirtual();
    bool isVirtual() const { return virtual_; }
    int numItems() const;
    void SetNumItems(int count);
    // Fills every item in view again.
    void RefreshVirtualList();

    // An item from the pool of `url` (default: the list's item), added at the end.
    Object* AddItemFromPool(const std::string& url = {});
    void RemoveChildToPool(Object* item);
    void RemoveChildrenToPool();

    // The object showing item `index`; null when it is not in view (virtual) or none.
    Object* ItemObject(int index);
    // The item index an object of the list shows; -1 for none.
    int ItemIndexOf(const Object* item) const;

    Vec2 scrollPosition() const { return scroll_; }
    void SetScrollPosition(Vec2 position);
    // The size the items take, padding included.
    Vec2 contentSize();
    // Scrolls as little as needed for item `index` to be in view.
    void ScrollToView(int index, bool animated = false);
    // Makes the list just long enough (along its scroll direction) for `itemCount` items.
    void ResizeToFit(int itemCount = INT_MAX, float minSize = 0);

    // A click on an item: the context's initiator is the item.
    EventListener onClickItem;

    Object* HitTest(Vec2 local) override;
    void Draw(Painter& painter) override;
    void HandleTouchBegin(EventContext& context) override;
    void HandleTouchMove(EventContext& context) override;
    void HandleTouchEnd(EventContext& context) override;
    void HandleClick(EventContext& context) override;
    bool Tick(float dt) override;

protected:
    Object* ChildForPath(std::string_view step) const override;
    void OnSizeChanged() override { dirty_ = true; }

private:
    void EnsureLayout();
    Vec2 ContentSize();  // without laying out first
    void LayoutPlain();
    void LayoutVirtual();
    Vec2 ItemSize();
    int ColumnsFor(float itemWidth) const;
    Vec2 VirtualItemPosition(int index, Vec2 itemSize, int cols) const;
    Vec2 MaxScroll();
    Vec2 ClampScroll(Vec2 s);
    float Along(Vec2 v) const { return scroll == ScrollDirection::Horizontal ? v.x : v.y; }
    Vec2 AlongVec(float a) const {
        return scroll == ScrollDirection::Horizontal ? Vec2{a, 0} : Vec2{0, a};
    }
    std::shared_ptr<Object> TakeFromPool(const std::string& url);
    void ApplyScroll(Vec2 s);

    bool virtual_ = false;
    int numItems_ = 0;
    bool dirty_ = true;
    bool laying_ = false;
    int laidOutChildren_ = -1;
    std::vector<int> itemOfChild_;  // virtual: the item index each child shows
    std::map<std::string, std::vector<std::shared_ptr<Object>>> pool_;
    Vec2 itemSize_{-1, -1};
    Vec2 scroll_;
    // Dragging and inertia.
    int finger_ = -1;
    bool scrolling_ = false;
    bool ticking_ = false;
    Vec2 touchStart_;
    Vec2 scrollStart_;
    float lastAlong_ = 0;
    double lastTime_ = 0;
    float velocity_ = 0;  // units per second along the scroll direction
};

}  // namespace uikit
