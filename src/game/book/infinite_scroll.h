// Recycling scroll views: item widgets exist only near the visible area. As the content moves,
// items that come into reach at either end are cloned from the item templates and items far
// out of sight are destroyed; an item added or removed at the start moves the content by its
// size, so the items on screen stay where they are.
//
// Set-up: the item templates are the content's children when Init runs (the last child is
// template 0); the content has a layout group and a ContentSizeFitter so its size follows its
// items; the view's size is its sizeDelta (fixed anchors) and its pivot is its centre.
//
// Each frame exactly one step runs (D = the scroll axis, s = OneOrMinusOne, H = D(view size),
// C = D(content size), P = D(content local position)): append at the end while H > C - P*s,
// else add at the start while P*s < H/2, else remove the items far out of sight. At an end of
// the grid's list, where nothing can be added, the removal runs instead: a view resting at
// its list's start (or end) still lets go of the items far beyond the other edge.
//
// InfiniteVerticalScroll and InfiniteHorizontalScroll scroll without end, their templates
// repeating in a cycle. InfiniteVerticalGridScroll numbers its items 0..MaxCount-1, adds and
// removes whole rows, stops at both ends and reports each item it creates.
#pragma once
#include <vector>

#include "engine/reactive.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"

namespace vindrel {

class InfiniteScroll : public ScrollRect {
  public:
    bool initOnCreate = false;

    // Takes the templates and fills the view; runs once (a second call is logged and ignored).
    void Init();
    // The content's active children in child order, those about to be destroyed left out;
    // none before Init (the children are the templates then).
    std::vector<GameObject*> CurrentItems() const;
    bool initialized() const { return init; }

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

  protected:
    void Awake() override;
    void Update() override;
    // Endless: one view's size more at both ends, so the movement limits never hold a drag
    // back before the items there are made.
    void ExtendContentBounds(Vec2& min, Vec2& max) const override;

    RectTransform& t() { return transform(); }
    RectTransform& contentRect() { return content->transform(); }

    virtual float GetSize(GameObject* item) = 0;
    virtual float GetDimension(Vec2 vector) const = 0;
    virtual Vec2 GetVector(float value) const = 0;
    virtual float GetPos(GameObject& item) = 0;
    virtual int OneOrMinusOne() const = 0;
    virtual void RemoveItems();
    virtual GameObject* NewItemAtStart();
    virtual GameObject* NewItemAtEnd();
    virtual GameObject& InstantiateNextItem(int itemType);
    virtual void Subtract(int& i);
    virtual void Add(int& i);
    // Whether NewItemAtStart / NewItemAtEnd could make an item now.
    virtual bool CanAddAtStart() const { return !itemTemplates.empty(); }
    virtual bool CanAddAtEnd() const { return !itemTemplates.empty(); }

    // Moves the content along the scroll axis for an item added (+) or removed (-) at the start.
    void ShiftForStartItem(Vec2 vector);
    // The content's active children now (the walk of RemoveItems keeps its own copy).
    std::vector<GameObject*> ActiveChildren() const;
    int templateCount() const { return int(itemTemplates.size()); }

    std::vector<Ref<GameObject>> itemTemplates;
    int itemTypeStart = 0;
    int itemTypeEnd = 0;
    bool init = false;
    Vec2 dragOffset{};

  private:
    bool stalled_ = false;  // items of no size: filling would never end
};

class InfiniteVerticalScroll : public InfiniteScroll {
  protected:
    // The item's LayoutElement minimum height plus the content's vertical spacing.
    float GetSize(GameObject* item) override;
    float GetDimension(Vec2 v) const override { return v.y; }
    Vec2 GetVector(float value) const override { return {0, value}; }
    float GetPos(GameObject& item) override;
    int OneOrMinusOne() const override { return 1; }
};

class InfiniteHorizontalScroll : public InfiniteScroll {
  protected:
    // The item's LayoutElement minimum width plus the content's horizontal spacing.
    float GetSize(GameObject* item) override;
    float GetDimension(Vec2 v) const override { return v.x; }
    Vec2 GetVector(float value) const override { return {-value, 0}; }
    float GetPos(GameObject& item) override;
    int OneOrMinusOne() const override { return -1; }
};

class InfiniteVerticalGridScroll : public InfiniteScroll {
  public:
    struct NewItem {
        int index;
        GameObject* item;
    };

    int MaxCount = 100;  // items 0..MaxCount-1; may change at any time
    // Told of every item the grid creates, with its index (again each time an index comes back).
    EventStream<NewItem> OnCreatedNewItem;

    int StartViewIndex() const { return startViewIndex; }
    int EndViewIndex() const { return endViewIndex; }
    int HorizontalCount() const { return horizontalCount; }

  protected:
    // The rows of the list not made yet, above and below: the movement limits are the list's
    // ends (assumes content and view at one scale).
    void ExtendContentBounds(Vec2& min, Vec2& max) const override;
    // The row height: cell height plus vertical spacing (the item is not looked at).
    float GetSize(GameObject* item) override;
    float GetDimension(Vec2 v) const override { return v.y; }
    Vec2 GetVector(float value) const override { return {0, value}; }
    float GetPos(GameObject& item) override;
    int OneOrMinusOne() const override { return 1; }
    void RemoveItems() override;
    GameObject* NewItemAtStart() override;
    GameObject* NewItemAtEnd() override;
    void Subtract(int& i) override;
    void Add(int& i) override;
    bool CanAddAtStart() const override;
    bool CanAddAtEnd() const override;

  private:
    GridLayoutGroup* Grid() const;
    // Columns that fit the grid's width; computed while still unknown (0).
    void EnsureHorizontalCount();

    int startViewIndex = 0;
    int endViewIndex = 0;
    mutable Ref<GridLayoutGroup> grid;
    int horizontalCount = 0;
};

}  // namespace vindrel
