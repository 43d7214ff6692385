/*
 * Keeps a scroll view filled by cloning templates at the ends of the content and destroying clones
 * far outside the view. Init takes the templates and fills one view's length, then Update does one
 * step per frame. The base class holds this loop and asks its subclasses for axis, size and
 * position; the grid works in whole rows and counts list indices. Changes at the start also shift
 * the content, and dragOffset records the shift so that OnDrag can restart a running drag.
 */
#include "game/book/infinite_scroll.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

namespace vindrel {

// ---------------------------------------------------------------- InfiniteScroll

void InfiniteScroll::Awake() {
    if (initOnCreate) Init();
}

std::vector<GameObject*> InfiniteScroll::ActiveChildren() const {
    std::vector<GameObject*> out;
    GameObject* c = content.get();
    if (!c) return out;
    for (size_t i = 0; i < c->childCount(); ++i) {
        GameObject* child = c->GetChild(i);
        if (child->activeSelf() && !child->destroyPending()) out.push_back(child);
    }
    return out;
}

std::vector<GameObject*> InfiniteScroll::CurrentItems() const {
    if (!init) return {};  // the children are the templates until Init takes them
    return ActiveChildren();
}

void InfiniteScroll::Init() {
    if (init) {
        LogWarning("InfiniteScroll: Init has already run on " + gameObject().name());
        return;
    }
    if (!content) {
        LogError("InfiniteScroll: " + gameObject().name() + " has no content; it stays empty");
        return;
    }
    init = true;
    std::vector<Ref<GameObject>> stack;
    for (GameObject* child : ActiveChildren()) {
        stack.emplace_back(child);
        child->SetActive(false);
    }
    // Child order is reversed: children A, B, C give templates C, B, A. They remain under the
    // content but inactive, so ActiveChildren skips them.
    itemTemplates.assign(stack.rbegin(), stack.rend());
    if (itemTemplates.empty())
        LogWarning("InfiniteScroll: " + gameObject().name() + " has no item templates under its content");
    const float height = GetDimension(t().sizeDelta());
    float sum = 0;
    // A view of 500 with items of 120 gets five, since four reach only 480. With no templates the
    // plain scrolls measure the null item as zero, so the loop ends in the error below.
    while (sum < height) {
        const float size = GetSize(NewItemAtEnd());
        // A zero size would fill forever; what was made so far stays.
        if (!(size > 0)) {
            LogError("InfiniteScroll: " + gameObject().name() +
                     " has items of no size; the view stays unfilled");
            stalled_ = true;
            return;
        }
        sum += size;
    }
}

void InfiniteScroll::Update() {
    if (!init || stalled_ || !content) return;
    const float s = float(OneOrMinusOne());
    const float H = GetDimension(t().sizeDelta());
    const float C = GetDimension(contentRect().sizeDelta());
    const float P = GetDimension(contentRect().localPosition().xy());
    // Vertical example with H 600 and P 150: for C 700 the right side is 550, so an item is
    // appended; for C 900 it is 750, and as 150 is under 300 one is added at the start.
    // Horizontally s turns the sign of P.
    if (H > C - P * s && CanAddAtEnd())
        NewItemAtEnd();
    else if (P * s < H * 0.5f && CanAddAtStart())
        NewItemAtStart();
    else
        RemoveItems();
}

void InfiniteScroll::ExtendContentBounds(Vec2& min, Vec2& max) const {
    if (!init) return;
    const Vec2 along = GetVector(GetDimension(transform().sizeDelta()));
    const Vec2 extra{std::fabs(along.x), std::fabs(along.y)};
    min -= extra;
    max += extra;
}

GameObject& InfiniteScroll::InstantiateNextItem(int itemType) {
    const GameObject& original = *itemTemplates[size_t(itemType)];
    GameObject& item = world().Instantiate(original, content.get());
    item.SetName(original.name());
    item.SetActive(true);
    return item;
}

void InfiniteScroll::ShiftForStartItem(Vec2 vector) {
    ShiftContent(vector);
    dragOffset += vector;
}

GameObject* InfiniteScroll::NewItemAtStart() {
    if (itemTemplates.empty()) return nullptr;
    // itemTypeStart is the template of the first item, itemTypeEnd that of the next one to append,
    // so the index steps back before cloning here and steps on afterwards in NewItemAtEnd. With
    // three templates, template 2 comes before template 0.
    Subtract(itemTypeStart);
    GameObject& item = InstantiateNextItem(itemTypeStart);
    item.SetAsFirstSibling();
    ShiftForStartItem(GetVector(GetSize(&item)));
    return &item;
}

GameObject* InfiniteScroll::NewItemAtEnd() {
    if (itemTemplates.empty()) return nullptr;
    GameObject& item = InstantiateNextItem(itemTypeEnd);
    Add(itemTypeEnd);
    return &item;
}

void InfiniteScroll::RemoveItems() {
    const float H = GetDimension(t().sizeDelta());
    for (GameObject* item : ActiveChildren()) {
        const float size = GetSize(item);
        // GetPos grows as an item moves out past the start. With H 600 and size 100, items from
        // -700 to 600 stay. Removal at the end needs no shift.
        if (GetPos(*item) > H) {
            world().Destroy(*item);
            ShiftForStartItem(GetVector(-size));
            Add(itemTypeStart);
        } else if (GetPos(*item) < -(H + size)) {
            world().Destroy(*item);
            Subtract(itemTypeEnd);
        }
    }
}

void InfiniteScroll::Add(int& i) {
    if (++i >= templateCount()) i = 0;
}

void InfiniteScroll::Subtract(int& i) {
    if (--i < 0) i = templateCount() - 1;
}

void InfiniteScroll::OnBeginDrag(PointerEventData& data) {
    dragOffset = {};
    ScrollRect::OnBeginDrag(data);
}

void InfiniteScroll::OnDrag(PointerEventData& data) {
    // A non-zero offset means the content was shifted for items at its start since the drag last
    // began, so the drag must begin again from the shifted place.
    if (!(dragOffset == Vec2{})) {
        ScrollRect::OnEndDrag(data);
        // Begun again from where the pointer was at the previous event, so this event's
        // movement still scrolls the content from its shifted place.
        PointerEventData from = data;
        from.position = data.position - data.delta;
        OnBeginDrag(from);
        dragOffset = {};
    }
    ScrollRect::OnDrag(data);
}

// ---------------------------------------------------------------- plain variants

namespace {
template <class Group>
float SpacingOf(const GameObject* content) {
    const Group* group = content ? content->GetComponent<Group>() : nullptr;
    return group ? group->spacing : 0.f;
}
// An item without a LayoutElement, or with a negative minimum, measures zero; if the spacing is
// zero too, Init stops filling.
float MinSizeOf(const GameObject& item, int axis) {
    const LayoutElement* e = item.GetComponent<LayoutElement>();
    if (!e) return 0;
    return std::fmax(0.f, axis == 0 ? e->minWidth : e->minHeight);
}
}  // namespace

float InfiniteVerticalScroll::GetSize(GameObject* item) {
    if (!item) return 0;
    return MinSizeOf(*item, 1) + SpacingOf<VerticalLayoutGroup>(content.get());
}

float InfiniteVerticalScroll::GetPos(GameObject& item) {
    return item.transform().localPosition().y + contentRect().localPosition().y;
}

float InfiniteHorizontalScroll::GetSize(GameObject* item) {
    if (!item) return 0;
    return MinSizeOf(*item, 0) + SpacingOf<HorizontalLayoutGroup>(content.get());
}

float InfiniteHorizontalScroll::GetPos(GameObject& item) {
    // Negated so that the value grows as the item leaves to the left, as RemoveItems expects: item
    // x 0 in content at -700 gives 700.
    return -item.transform().localPosition().x - contentRect().localPosition().x;
}

// ---------------------------------------------------------------- grid

GridLayoutGroup* InfiniteVerticalGridScroll::Grid() const {
    if (!grid && content) grid = Ref<GridLayoutGroup>(content->GetComponent<GridLayoutGroup>());
    return grid.get();
}

void InfiniteVerticalGridScroll::ExtendContentBounds(Vec2& min, Vec2& max) const {
    const GridLayoutGroup* g = Grid();
    if (!init || horizontalCount <= 0 || !g) return;
    // Rounds up, so a short last row counts. With 3 columns, start 6, end 15 and MaxCount 20, 3
    // rows are made, 2 lie above and 5 - 3 = 2 below.
    auto rows = [this](int items) { return (std::max(items, 0) + horizontalCount - 1) / horizontalCount; };
    const int made = rows(endViewIndex - startViewIndex);
    const int above = rows(startViewIndex);
    const int below = std::max(rows(MaxCount - startViewIndex) - made, 0);
    const float row = g->cellSize.y + g->spacing.y;
    max.y += float(above) * row;
    min.y -= float(below) * row;
}

// Needs no item, so Init counts a row even when NewItemAtEnd made none, and its loop ends on a
// list shorter than the view.
float InfiniteVerticalGridScroll::GetSize(GameObject*) {
    const GridLayoutGroup* g = Grid();
    if (!g) return 0;
    return g->cellSize.y + g->spacing.y;
}

float InfiniteVerticalGridScroll::GetPos(GameObject& item) {
    return item.transform().localPosition().y + contentRect().localPosition().y;
}

void InfiniteVerticalGridScroll::EnsureHorizontalCount() {
    if (horizontalCount != 0) return;
    const GridLayoutGroup* g = Grid();
    if (!g) {
        LogError("InfiniteVerticalGridScroll: the content of " + gameObject().name() + " has no grid layout");
        return;
    }
    const float column = g->cellSize.x + g->spacing.x;
    if (column > 0) horizontalCount = int(std::floor(g->transform().rect().width / column));
}

// Moves the end index too, so it fits appending only; RemoveItems calls the base version and
// adjusts startViewIndex itself.
void InfiniteVerticalGridScroll::Add(int& i) {
    InfiniteScroll::Add(i);
    ++endViewIndex;
}

void InfiniteVerticalGridScroll::Subtract(int& i) {
    InfiniteScroll::Subtract(i);
    --startViewIndex;
}

bool InfiniteVerticalGridScroll::CanAddAtStart() const {
    return startViewIndex > 0 && !itemTemplates.empty();
}

bool InfiniteVerticalGridScroll::CanAddAtEnd() const {
    return endViewIndex <= MaxCount - 1 && !itemTemplates.empty();
}

GameObject* InfiniteVerticalGridScroll::NewItemAtEnd() {
    EnsureHorizontalCount();
    if (itemTemplates.empty()) return nullptr;
    GameObject* last = nullptr;
    // endViewIndex is one past the last item made and is reported before Add moves it. With 3
    // columns, MaxCount 20 and an end of 18, only 18 and 19 are made.
    for (int n = 0; n < horizontalCount && endViewIndex <= MaxCount - 1; ++n) {
        GameObject& item = InstantiateNextItem(itemTypeEnd);
        OnCreatedNewItem.OnNext({endViewIndex, &item});
        Add(itemTypeEnd);
        last = &item;
    }
    return last;
}

GameObject* InfiniteVerticalGridScroll::NewItemAtStart() {
    EnsureHorizontalCount();
    if (itemTemplates.empty()) return nullptr;
    GameObject* first = nullptr;
    // Indices fall while each clone becomes the first child, so the row reads in order: from start
    // 6 come 5, 4, 3. The content then shifts once for the whole row.
    for (int n = 0; n < horizontalCount && startViewIndex > 0; ++n) {
        Subtract(itemTypeStart);
        GameObject& item = InstantiateNextItem(itemTypeStart);
        item.SetAsFirstSibling();
        OnCreatedNewItem.OnNext({startViewIndex, &item});
        first = &item;
    }
    if (first) ShiftForStartItem({0, GetSize(first)});
    return first;
}

void InfiniteVerticalGridScroll::RemoveItems() {
    EnsureHorizontalCount();
    if (horizontalCount <= 0) return;
    const float H = GetDimension(t().sizeDelta());
    const float row = GetSize(nullptr);
    int k = 0;
    for (GameObject* item : ActiveChildren()) {
        if (GetPos(*item) > H) {
            world().Destroy(*item);
            // k counts kept and removed items alike, so with 3 columns the shift waits for k = 2,
            // 5 and so on. Shifting earlier would lower GetPos for the rest of the row and could
            // leave part of it behind.
            if (k % horizontalCount == horizontalCount - 1) ShiftForStartItem({0, -row});
            InfiniteScroll::Add(itemTypeStart);
            ++startViewIndex;
        } else if (GetPos(*item) < -(H + row)) {
            world().Destroy(*item);
            InfiniteScroll::Subtract(itemTypeEnd);
            --endViewIndex;
        }
        ++k;
    }
}

}  // namespace vindrel
