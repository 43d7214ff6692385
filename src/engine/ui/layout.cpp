/*
 * Merges the sizes that an object's components ask for and runs its layout controllers. A frame's
 * LateUpdate lays out one object, while a forced rebuild walks a subtree; both go through
 * ApplyControllers, axis 0 before axis 1.
 */
#include "engine/ui/layout.h"

#include <algorithm>

#include "engine/game_object.h"

namespace vindrel {

LayoutSizes LayoutElement::GetLayoutSizes(int axis) const {
    if (axis == 0) return {minWidth, preferredWidth, flexibleWidth};
    return {minHeight, preferredHeight, flexibleHeight};
}

namespace {

// Keeps the winning offer for one size: a higher priority replaces the value even with a smaller
// one, and equal priorities keep the larger. After 64 at priority 0, an offer of 40 at priority 1
// leaves 40. Negative offers do not raise the priority.
struct Pick {
    float value = 0;
    int priority = -1000000;
    bool set = false;
    void Offer(float v, int p) {
        if (v < 0 || p < priority) return;
        if (p > priority || !set || v > value) value = v;
        priority = p;
        set = true;
    }
};

void ApplyControllers(GameObject& object, int axis) {
    // Self controllers (fitters) first: a group arranges children in its settled size.
    for (int pass = 0; pass < 2; ++pass)
        for (LayoutController* c : object.GetComponents<LayoutController>())
            if (c->isActiveAndEnabled() && c->selfController() == (pass == 0)) c->SetLayoutAxis(axis);
}

// Parents go first, since a group may set the size in which a child arranges its own children.
void ApplySubtree(GameObject& object, int axis) {
    if (!object.activeInHierarchy()) return;
    ApplyControllers(object, axis);
    for (size_t i = 0; i < object.childCount(); ++i) ApplySubtree(*object.GetChild(i), axis);
}

}  // namespace

LayoutSizes LayoutUtility::GetSizes(const GameObject& object, int axis) {
    Pick min, preferred, flexible;
    for (size_t i = 0; i < object.componentCount(); ++i) {
        Component* c = object.GetComponentAt(i);
        auto* e = dynamic_cast<ILayoutElement*>(c);
        if (!e || !c->isActiveAndEnabled()) continue;
        const LayoutSizes s = e->GetLayoutSizes(axis);
        const int p = e->layoutPriority();
        min.Offer(s.min, p);
        preferred.Offer(s.preferred, p);
        flexible.Offer(s.flexible, p);
    }
    return {min.value, std::max(min.value, preferred.value), flexible.value};
}

void LayoutUtility::SetSizeWithCurrentAnchors(RectTransform& t, int axis, float size) {
    const GameObject* parent = t.gameObject().parent();
    const float parentSize = parent ? AxisOf(parent->transform().size(), axis) : 0;
    Vec2 delta = t.sizeDelta();
    // sizeDelta is the size beyond the anchored span: with anchors 0 and 1 in a parent 300 wide, a
    // size of 200 needs -100.
    const float want = size - parentSize * (AxisOf(t.anchorMax(), axis) - AxisOf(t.anchorMin(), axis));
    if (AxisOf(delta, axis) == want) return;
    AxisOf(delta, axis) = want;
    t.SetSizeDelta(delta);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(GameObject& root) {
    // Widths settle first because heights can depend on them, as in a grid that derives its rows
    // from its width.
    ApplySubtree(root, 0);
    ApplySubtree(root, 1);
}

void LayoutRebuilder::LayoutObject(GameObject& object) {
    ApplyControllers(object, 0);
    ApplyControllers(object, 1);
}

void LayoutController::LateUpdate() {
    // The first live controller of the object lays out all of them, in their proper order.
    for (LayoutController* c : gameObject().GetComponents<LayoutController>())
        if (c->isActiveAndEnabled()) {
            if (c == this) LayoutRebuilder::LayoutObject(gameObject());
            return;
        }
}

}  // namespace vindrel
