// A list is laid out lazily: a change (items added or removed, the count, a virtual list's
// scroll) only marks it, and the layout runs once when the list is next drawn, hit tested or
// asked for an item or its size, in one of its two ways (plain: every item placed at its own
// size; virtual: only the items in view exist, and a scroll hands them new indices). Scrolling
// follows the finger along the list's one direction, gives way at the ends (rubber band) and,
// once the finger lifts, coasts on the toolkit's ticker with an exponential slowdown and
// springs back past an end. The file is long because the list is one widget with all of that;
// each part is short.
//
// Sections: items and the pool; sizes and scrolling; layout; touches and coasting.

#include "platform/uikit/List.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/uikit/Context.h"
#include "platform/uikit/Package.h"
#include "platform/uikit/Painter.h"

namespace uikit {

namespace {

constexpr float kDeceleration = 3.0f;  // inertia: the speed falls by e every 1/3 s
constexpr float kSpring = 14.0f;       // past an end: the gap closes by e every 1/14 s
constexpr float kRubber = 0.4f;        // past an end while dragging: the content moves less

// Each mode step adds half the spare room: 100 units to spare give 0, 50 or 100. Content larger
// than its room gets 0, so it begins at the near edge and a scroll can reach all of it.
float AlignOffset(float room, int mode) {
    return room <= 0 ? 0 : room * 0.5f * static_cast<float>(mode);
}
int Mode(HAlign a) {
    return a == HAlign::Left ? 0 : a == HAlign::Center ? 1 : 2;
}
int Mode(VAlign a) {
    return a == VAlign::Top ? 0 : a == VAlign::Middle ? 1 : 2;
}

// The address serves as the key of the pool. It is empty for an object that is no component or has
// no package item, and such an object is released instead of pooled.
std::string UrlOf(const Object& o) {
    const auto* c = dynamic_cast<const Component*>(&o);
    const ComponentItem* item = c ? c->packageItem() : nullptr;
    return item ? item->package->UrlOf(*item) : std::string();
}

}  // namespace

// --- items and the pool ---

List::List() {
    clip = true;
}

// Items already present go to the pool, where the virtual layout can take them up again. A second
// call returns at once, so indices in use are not lost.
void List::SetVirtual() {
    if (virtual_) return;
    virtual_ = true;
    RemoveChildrenToPool();
    itemOfChild_.clear();
    dirty_ = true;
}

int List::numItems() const {
    return virtual_ ? numItems_ : numChildren();
}

// A plain list really holds `count` children: extra ones leave from the end, missing ones are
// added, and all are rendered again. A virtual list stores the number and lets the layout make
// what is in view. A negative count becomes 0.
void List::SetNumItems(int count) {
    count = std::max(0, count);
    if (virtual_) {
        numItems_ = count;
        // Every shown item is filled again: the data behind the indices may have changed.
        std::fill(itemOfChild_.begin(), itemOfChild_.end(), -1);
        // A shorter list may end before the old scroll position. The virtual content size is
        // computed from the count alone, so the clamp is right even before the layout runs.
        ApplyScroll(ClampScroll(scroll_));
        dirty_ = true;
        EnsureLayout();
        return;
    }
    while (numChildren() > count) RemoveChildToPool(GetChildAt(numChildren() - 1));
    // Stops when no item can be made, as the count would never be reached and the loop never end.
    while (numChildren() < count)
        if (!AddItemFromPool()) break;
    if (itemRenderer)
        for (int i = 0; i < numChildren(); ++i) itemRenderer(i, GetChildAt(i));
    dirty_ = true;
    EnsureLayout();
}

void List::RefreshVirtualList() {
    if (!virtual_) {
        if (itemRenderer)
            for (int i = 0; i < numChildren(); ++i) itemRenderer(i, GetChildAt(i));
        return;
    }
    // An index of -1 marks a child as unassigned, so the layout hands out every visible index
    // again and calls itemRenderer for each.
    std::fill(itemOfChild_.begin(), itemOfChild_.end(), -1);
    dirty_ = true;
    EnsureLayout();
}

// Takes the item pooled last under this address, or makes a new one. Without a pooled item or a
// context the result is null, which callers have to check.
std::shared_ptr<Object> List::TakeFromPool(const std::string& url) {
    const std::string key = url.empty() ? defaultItem : url;
    auto& pool = pool_[key];
    if (!pool.empty()) {
        std::shared_ptr<Object> item = std::move(pool.back());
        pool.pop_back();
        return item;
    }
    Context* ui = context();
    return ui ? ui->CreateObject(key) : nullptr;
}

Object* List::AddItemFromPool(const std::string& url) {
    std::shared_ptr<Object> item = TakeFromPool(url);
    if (!item) return nullptr;
    Object* raw = item.get();
    AddChild(std::move(item));
    dirty_ = true;
    return raw;
}

void List::RemoveChildToPool(Object* item) {
    const int index = GetChildIndex(item);
    if (index < 0) return;
    std::shared_ptr<Object> removed = RemoveChildAt(index);
    // itemOfChild_ runs parallel to the children, so the entry must go with its child, or later
    // children would be read with a neighbour's index. The size test covers children that have no
    // entry yet.
    if (virtual_ && static_cast<size_t>(index) < itemOfChild_.size())
        itemOfChild_.erase(itemOfChild_.begin() + index);
    if (const std::string url = UrlOf(*removed); !url.empty()) pool_[url].push_back(std::move(removed));
    dirty_ = true;
}

void List::RemoveChildrenToPool() {
    while (numChildren() > 0) RemoveChildToPool(GetChildAt(numChildren() - 1));
}

// In a virtual list `index` counts the data, not the children, and the result is null while that
// item is out of view.
Object* List::ItemObject(int index) {
    EnsureLayout();
    if (!virtual_) return GetChildAt(index);
    for (size_t i = 0; i < itemOfChild_.size(); ++i)
        if (itemOfChild_[i] == index) return GetChildAt(static_cast<int>(i));
    return nullptr;
}

int List::ItemIndexOf(const Object* item) const {
    const int child = GetChildIndex(item);
    if (child < 0) return -1;
    return virtual_ ? itemOfChild_[static_cast<size_t>(child)] : child;
}

Object* List::ChildForPath(std::string_view step) const {
    int index = -1;
    const auto [end, error] = std::from_chars(step.data(), step.data() + step.size(), index);
    // The whole step must be a number: "3" asks for item 3, while "3a" and "-1" go on to the base
    // class lookup. The const is cast away because ItemObject may run a pending layout.
    if (error == std::errc() && end == step.data() + step.size() && index >= 0)
        return const_cast<List*>(this)->ItemObject(index);
    return Component::ChildForPath(step);
}

// --- sizes and scrolling ---

Vec2 List::ItemSize() {
    // A negative width means not measured yet. Setting 0 x 0 before the probe makes a failed
    // attempt count as measured, so it is not repeated on every call.
    if (itemSize_.x >= 0) return itemSize_;
    // The size of the list's item: one is made once (and kept in the pool).
    itemSize_ = {0, 0};
    if (std::shared_ptr<Object> probe = TakeFromPool({})) {
        itemSize_ = probe->size();
        if (const std::string url = UrlOf(*probe); !url.empty()) pool_[url].push_back(std::move(probe));
    }
    return itemSize_;
}

int List::ColumnsFor(float itemWidth) const {
    if (layout == ListLayout::Column) return 1;
    // Callers handle a row separately, so this value never enters their sums, where adding to it
    // would overflow.
    if (layout == ListLayout::Row) return INT_MAX;
    if (columns > 0) return columns;
    // n items need n widths and n - 1 gaps, so one gap is added to the room before dividing. With
    // 480 inside the padding, a gap of 10 and items 110 wide, 490 / 120 gives 4 columns, which
    // fill 470.
    const float room = width() - padding[1] - padding[3] + columnGap;
    return std::max(1, static_cast<int>(std::floor(room / std::max(1.0f, itemWidth + columnGap))));
}

// Padding is stored as top, right, bottom, left. In a grid of 3 columns, item 7 lands in column 1
// of row 2, counted from 0.
Vec2 List::VirtualItemPosition(int index, Vec2 item, int cols) const {
    const int col = layout == ListLayout::Row ? index : index % cols;
    const int row = layout == ListLayout::Row ? 0 : index / cols;
    return {padding[3] + static_cast<float>(col) * (item.x + columnGap),
            padding[0] + static_cast<float>(row) * (item.y + lineGap)};
}

Vec2 List::contentSize() {
    EnsureLayout();
    return ContentSize();
}

// Runs no layout, so the layout itself can call it. A plain list is measured from where its
// children were last placed; a virtual one from its count and its single item size.
Vec2 List::ContentSize() {
    if (!virtual_) {
        float right = 0, bottom = 0;
        for (const auto& child : children()) {
            right = std::max(right, child->x() + child->width());
            bottom = std::max(bottom, child->y() + child->height());
        }
        return {right + padding[1], bottom + padding[2]};
    }
    const Vec2 item = ItemSize();
    const int cols = ColumnsFor(item.x);
    const int n = numItems_;
    const int usedCols = layout == ListLayout::Row ? n : std::min(n, cols);
    // Rounds up to whole rows: 7 items in 3 columns give (7 + 2) / 3 = 3.
    const int rows = layout == ListLayout::Row ? (n > 0 ? 1 : 0) : (n + cols - 1) / cols;
    const auto span = [](int count, float size, float gap) {
        return count > 0 ? static_cast<float>(count) * size + static_cast<float>(count - 1) * gap
                         : 0.0f;
    };
    return {padding[3] + span(usedCols, item.x, columnGap) + padding[1],
            padding[0] + span(rows, item.y, lineGap) + padding[2]};
}

Vec2 List::MaxScroll() {
    const Vec2 content = ContentSize();
    return {std::max(0.0f, content.x - width()), std::max(0.0f, content.y - height())};
}

Vec2 List::ClampScroll(Vec2 s) {
    const Vec2 max = MaxScroll();
    return {std::clamp(s.x, 0.0f, max.x), std::clamp(s.y, 0.0f, max.y)};
}

// Does not clamp, because a drag and the spring-back need positions past an end; other callers
// clamp first. A plain list only shifts its offset, while a virtual one may need other items and
// is marked for layout.
void List::ApplyScroll(Vec2 s) {
    if (s == scroll_) return;
    scroll_ = s;
    contentOffset_ = {-s.x, -s.y};
    if (virtual_) dirty_ = true;
}

void List::SetScrollPosition(Vec2 position) {
    ApplyScroll(ClampScroll(position));
    EnsureLayout();
}

// --- layout ---

void List::EnsureLayout() {
    // The child count catches children added or removed without setting the flag. `laying_` stops
    // a renderer that asks the list for an item or its size from starting a second layout inside
    // the first.
    if (laying_ || (!dirty_ && laidOutChildren_ == numChildren())) return;
    laying_ = true;
    dirty_ = false;
    if (virtual_)
        LayoutVirtual();
    else
        LayoutPlain();
    laidOutChildren_ = numChildren();
    laying_ = false;
}

void List::LayoutPlain() {
    // Items in order, each at its own size: down a column, along a row, or in rows that wrap.
    const float innerW = width() - padding[1] - padding[3];
    const float innerH = height() - padding[0] - padding[2];
    const int cols = layout == ListLayout::Grid && columns > 0 ? columns : INT_MAX;
    float x = 0, y = 0, rowH = 0;
    int inRow = 0;
    float extentX = 0, extentY = 0;
    for (const auto& child : children()) {
        if (layout == ListLayout::Column) {
            child->SetPosition(padding[3] + AlignOffset(innerW - child->width(), Mode(align)),
                               padding[0] + y);
            y += child->height() + lineGap;
            extentY = y - lineGap;
            continue;
        }
        // With 300 units inside and items 140 wide at a gap of 10, the second ends at 290 and the
        // third would end at 440, so it wraps. Requiring an item in the row keeps one that is too
        // wide from leaving an empty row before it.
        const bool wraps = layout == ListLayout::Grid &&
                           inRow > 0 && (inRow >= cols || x + child->width() > innerW);
        if (wraps) {
            x = 0;
            y += rowH + lineGap;
            rowH = 0;
            inRow = 0;
        }
        child->SetPosition(padding[3] + x, padding[0] + y);
        x += child->width() + columnGap;
        rowH = std::max(rowH, child->height());
        // The gap after the last item is taken off again, as it would push centred or
        // right-aligned content off its place.
        extentX = std::max(extentX, x - columnGap);
        extentY = y + rowH;
        ++inRow;
    }
    // Rows and grids sit in the list as a block.
    if (layout != ListLayout::Column) {
        const float dx = AlignOffset(innerW - extentX, Mode(align));
        const float dy = AlignOffset(innerH - extentY, Mode(valign));
        if (dx != 0 || dy != 0)
            for (const auto& child : children()) child->SetPosition(child->x() + dx, child->y() + dy);
    } else if (const float dy = AlignOffset(innerH - extentY, Mode(valign)); dy != 0) {
        for (const auto& child : children()) child->SetPosition(child->x(), child->y() + dy);
    }
}

// Works out the range of indices in view, keeps the children that already show one of them, and
// gives the rest of the range to free or new children. An item that stays in view keeps its child
// and is not rendered again. If the list does not scroll, or the step is 0, the range is all
// items.
void List::LayoutVirtual() {
    const Vec2 item = ItemSize();
    const int cols = ColumnsFor(item.x);
    // The items in view (and one more line, so that a scroll step never shows a gap).
    int first = 0, last = numItems_;
    const float step = Along(item) + (layout == ListLayout::Row ? columnGap : lineGap);
    if (scroll != ScrollDirection::None && step > 0) {
        const float pad = layout == ListLayout::Row ? padding[3] : padding[0];
        const float view = scroll == ScrollDirection::Horizontal ? width() : height();
        const int firstLine = std::max(0, static_cast<int>(std::floor((Along(scroll_) - pad) / step)));
        const int lines = static_cast<int>(std::ceil(view / step)) + 1;
        const int perLine = layout == ListLayout::Row ? 1 : cols;
        first = std::min(numItems_, firstLine * perLine);
        last = std::min(numItems_, (firstLine + lines) * perLine);
    }
    // Children whose item left the view are reused for items that entered it.
    std::vector<int>& shown = itemOfChild_;
    // `shown` is itemOfChild_ itself, not a copy, so RemoveChildToPool below shortens it too. That
    // is why the unused children are removed from the last to the first.
    shown.resize(static_cast<size_t>(numChildren()), -1);
    for (int& index : shown)
        if (index < first || index >= last) index = -1;
    for (int index = first; index < last; ++index) {
        if (std::find(shown.begin(), shown.end(), index) != shown.end()) continue;
        auto free = std::find(shown.begin(), shown.end(), -1);
        if (free == shown.end()) {
            std::shared_ptr<Object> made = TakeFromPool({});
            if (!made) break;
            AddChild(std::move(made));
            shown.push_back(-1);
            // push_back may move the vector's storage, so the old iterator cannot be used.
            free = shown.end() - 1;
        }
        *free = index;
        Object* child = GetChildAt(static_cast<int>(free - shown.begin()));
        if (itemRenderer) itemRenderer(index, child);
    }
    // Unused children go back to the pool.
    for (int i = numChildren() - 1; i >= 0; --i)
        if (shown[static_cast<size_t>(i)] < 0) RemoveChildToPool(GetChildAt(i));
    const Vec2 content = ContentSize();
    const float dx = AlignOffset(width() - content.x, Mode(align));
    const float dy = AlignOffset(height() - content.y, Mode(valign));
    for (int i = 0; i < numChildren(); ++i) {
        const Vec2 p = VirtualItemPosition(shown[static_cast<size_t>(i)], item, cols);
        GetChildAt(i)->SetPosition(p.x + dx, p.y + dy);
    }
    // RemoveChildToPool sets the flag during this pass; left set, it would cause another layout at
    // the next query.
    dirty_ = false;
}

// Scrolls no further than needed, and not at all if the item is already in full view. An index
// without an item is ignored.
void List::ScrollToView(int index, bool animated) {
    Object* item = nullptr;
    Vec2 pos, size;
    if (virtual_) {
        if (index < 0 || index >= numItems_) return;
        size = ItemSize();
        pos = VirtualItemPosition(index, size, ColumnsFor(size.x));
    } else {
        item = GetChildAt(index);
        if (!item) return;
        EnsureLayout();
        pos = item->position();
        size = item->size();
    }
    Vec2 target = scroll_;
    if (scroll == ScrollDirection::Vertical) {
        if (pos.y < target.y) target.y = pos.y;
        // Comes second, so for an item taller than the view the bottom edge wins.
        if (pos.y + size.y > target.y + height()) target.y = pos.y + size.y - height();
    } else if (scroll == ScrollDirection::Horizontal) {
        if (pos.x < target.x) target.x = pos.x;
        if (pos.x + size.x > target.x + width()) target.x = pos.x + size.x - width();
    }
    target = ClampScroll(target);
    Context* ui = context();
    if (!animated || !ui) {
        SetScrollPosition(target);
        return;
    }
    const Vec2 from = scroll_;
    // The tween holds the list only weakly: if the list is gone before the 0.3 seconds are over,
    // the remaining steps do nothing. This needs the list to be owned by a shared_ptr.
    ui->tweens()
        .To([weak = weak_from_this(), from, target](float t) {
            if (const auto self = std::static_pointer_cast<List>(weak.lock()))
                self->SetScrollPosition({from.x + (target.x - from.x) * t, from.y + (target.y - from.y) * t});
        },
            0.0f, 1.0f, 0.3f)
        .SetEase(engine::Ease::OutCubic);
}

void List::ResizeToFit(int itemCount, float minSize) {
    const int saved = virtual_ ? numItems_ : 0;
    Vec2 content;
    if (virtual_) {
        // The count is lowered only while ContentSize measures the first `itemCount` items, then
        // restored, so the list still holds and scrolls through all of them.
        numItems_ = std::min(numItems_, itemCount);
        content = ContentSize();
        numItems_ = saved;
    } else {
        EnsureLayout();
        float right = 0, bottom = 0;
        for (int i = 0; i < std::min(itemCount, numChildren()); ++i) {
            const Object* child = GetChildAt(i);
            right = std::max(right, child->x() + child->width());
            bottom = std::max(bottom, child->y() + child->height());
        }
        content = {right + padding[1], bottom + padding[2]};
    }
    if (scroll == ScrollDirection::Horizontal || layout == ListLayout::Row)
        SetSize(std::max(minSize, content.x), height());
    else
        SetSize(width(), std::max(minSize, content.y));
    // A larger box leaves less to scroll, so the old position may now lie past the end.
    ApplyScroll(ClampScroll(scroll_));
    dirty_ = true;
    EnsureLayout();
}

// --- touches and coasting ---

Object* List::HitTest(Vec2 local) {
    EnsureLayout();
    return Component::HitTest(local);
}

void List::Draw(Painter& painter) {
    EnsureLayout();
    Component::Draw(painter);
}

void List::HandleTouchBegin(EventContext& context) {
    // One finger at a time drives the list: a second one is ignored until the first lifts.
    if (scroll == ScrollDirection::None || finger_ >= 0) return;
    // Qualified because the parameter hides the method of the same name.
    Context* ui = Object::context();
    finger_ = context.fingerId;
    scrolling_ = false;
    touchStart_ = RootToLocal(context.position);
    scrollStart_ = scroll_;
    lastAlong_ = Along(touchStart_);
    lastTime_ = ui ? ui->time() : 0;
    velocity_ = 0;
    context.CaptureTouch();
}

void List::HandleTouchMove(EventContext& context) {
    if (context.fingerId != finger_) return;
    Context* ui = Object::context();
    // The finger in the list's own box (the scroll moves only the items).
    const Vec2 finger = RootToLocal(context.position);
    const float moved = Along(touchStart_) - Along(finger);
    if (!scrolling_) {
        const float sensitivity = ui ? ui->settings().scrollSensitivity : 30;
        // Smaller movements leave the touch a possible click. Once the threshold is passed the
        // click is cancelled, so a drag does not also select an item.
        if (std::fabs(moved) < sensitivity) return;
        scrolling_ = true;
        if (ui) ui->CancelClick(context.fingerId);
    }
    // Past an end the content follows the finger only partly.
    const float max = Along(MaxScroll());
    // Measured from the start of the touch, so rounding does not add up over many moves. With a
    // maximum of 500, a target of 600 becomes 540, and one of -50 becomes -20.
    float target = Along(scrollStart_) + moved;
    if (target < 0) target *= kRubber;
    if (target > max) target = max + (target - max) * kRubber;
    const double now = ui ? ui->time() : 0;
    const float dt = static_cast<float>(now - lastTime_);
    const float along = Along(finger);
    // Two moves may carry the same time, and dividing by 0 would spoil the speed.
    if (dt > 0) {
        const float v = -(along - lastAlong_) / dt;
        // Blends in the newest sample to smooth out jitter: from rest, two samples of 900 units
        // per second give 630 and then 819.
        velocity_ = velocity_ * 0.3f + v * 0.7f;
    }
    lastAlong_ = along;
    lastTime_ = now;
    const Vec2 other = scroll == ScrollDirection::Horizontal ? Vec2{0, scroll_.y} : Vec2{scroll_.x, 0};
    const Vec2 s = AlongVec(target);
    ApplyScroll({s.x + other.x, s.y + other.y});
}

void List::HandleTouchEnd(EventContext& context) {
    if (context.fingerId != finger_) return;
    finger_ = -1;
    if (!scrolling_) return;
    scrolling_ = false;
    // The list may still be on the ticker if a new touch came and went between two ticks, and it
    // must not be added twice.
    if (Context* ui = Object::context(); ui && !ticking_) {
        ticking_ = true;
        ui->AddTicker(*this);
    }
}

// Returns whether it wants more ticks. `ticking_` is cleared on each path that returns false, so
// that the next release can register the list again.
bool List::Tick(float dt) {
    if (finger_ >= 0) {  // a new touch holds the list
        ticking_ = false;
        velocity_ = 0;
        return false;
    }
    const float max = Along(MaxScroll());
    float at = Along(scroll_);
    if (at < 0 || at > max) {
        const float edge = at < 0 ? 0 : max;
        // Using the elapsed time makes the motion independent of the frame rate: at 1/60 s a gap
        // of 50 shrinks to about 39.6. The curve never quite reaches the edge, hence the snap
        // below half a unit.
        at = edge + (at - edge) * std::exp(-kSpring * dt);
        velocity_ = 0;
        if (std::fabs(at - edge) < 0.5f) at = edge;
    } else {
        at += velocity_ * dt;
        // At 900 units per second a tick of 1/60 s moves 15 units and leaves a speed of about 856.
        velocity_ *= std::exp(-kDeceleration * dt);
        if (at < 0 || at > max) velocity_ *= 0.3f;  // running into an end
    }
    const Vec2 other = scroll == ScrollDirection::Horizontal ? Vec2{0, scroll_.y} : Vec2{scroll_.x, 0};
    const Vec2 s = AlongVec(at);
    ApplyScroll({s.x + other.x, s.y + other.y});
    // Low speed alone is not enough: past an end the speed is 0 while the spring still has to
    // bring the content back.
    const bool settled = std::fabs(velocity_) < 5 && at >= 0 && at <= max;
    if (settled) {
        ticking_ = false;
        velocity_ = 0;
    }
    return !settled;
}

void List::HandleClick(EventContext& context) {
    // The click may have started deep inside an item, so this climbs to the list's direct child. A
    // click on the list's empty area climbs past the root to null and reports nothing.
    Object* item = context.initiator;
    while (item && item->parent() != this) item = item->parent();
    if (!item) return;
    EventContext clicked;
    clicked.sender = this;
    clicked.initiator = item;
    clicked.fingerId = context.fingerId;
    clicked.position = context.position;
    onClickItem.Call(clicked);
}

}  // namespace uikit
