/*
 * Derives an object's size, local position and world placement from its anchors, pivot, offsets,
 * rotation and scale. Nothing derived is cached: world queries walk up through the parents, so a
 * change to a parent shows in the next read. Setters store through Assign and call Changed only
 * when a value differs. The world-space setters first convert into the parent's space and then go
 * through the local ones.
 */
#include "engine/rect_transform.h"

#include "engine/game_object.h"
#include "engine/world.h"

namespace vindrel {

void RectTransform::Changed() {
    owner_->MarkChanged();
}

namespace {
// Stores `value` and reports whether that changed anything: setters that keep the value must
// not ask for a redraw.
template <class T>
bool Assign(T& field, T value) {
    if (field == value) return false;
    field = value;
    return true;
}
// Every assignment is made (they are arguments) before any is tested.
template <class... B>
bool Any(B... changed) {
    return (changed || ...);
}
}  // namespace

void RectTransform::SetAnchorMin(Vec2 v) {
    if (Assign(anchorMin_, v)) Changed();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    if (Assign(anchorMax_, v)) Changed();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (Any(Assign(anchorMin_, min), Assign(anchorMax_, max))) Changed();
}
void RectTransform::SetPivot(Vec2 v) {
    if (Assign(pivot_, v)) Changed();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    if (Assign(anchoredPosition_, v)) Changed();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    if (Assign(sizeDelta_, v)) Changed();
}
void RectTransform::SetLocalRotation(float degrees) {
    if (Assign(localRotation_, degrees)) Changed();
}
void RectTransform::SetLocalScale(Vec3 s) {
    if (Assign(localScale_, s)) Changed();
}
void RectTransform::SetSize(Vec2 size) {
    // Subtracts the share the anchors already give, so that size() returns the request: with a
    // parent 800 wide and anchors 0 to 1, asking for 300 stores -500. Equal anchors give no share,
    // and the size is stored as it is.
    SetSizeDelta(size - ParentRect().size() * (anchorMax_ - anchorMin_));
}

void RectTransform::StretchToParent() {
    if (Any(Assign(anchorMin_, Vec2{0, 0}), Assign(anchorMax_, Vec2{1, 1}), Assign(pivot_, Vec2{0.5f, 0.5f}),
            Assign(anchoredPosition_, Vec2{}), Assign(sizeDelta_, Vec2{})))
        Changed();
}

Rect RectTransform::ParentRect() const {
    const GameObject* parent = owner_->parent();
    // For a root, the empty rectangle leaves sizeDelta as the whole size and anchoredPosition as
    // the local position.
    return parent ? parent->transform().rect() : Rect{};
}

Vec2 RectTransform::size() const {
    return ParentRect().size() * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::rect() const {
    Vec2 s = size();
    // The pivot is the origin of local space: a width of 100 with pivot 0.25 runs from -25 to 75.
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec2 RectTransform::AnchorReference() const {
    Rect parent = ParentRect();
    // With anchors 0 to 1 and pivot 0.25, a parent spanning -100 to 100 gives -100 + 200 * 0.25 =
    // -50.
    Vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parent.min() + parent.size() * anchor;
}

Vec3 RectTransform::localPosition() const {
    Vec2 p = AnchorReference() + anchoredPosition_;
    return {p.x, p.y, localZ_};
}

void RectTransform::SetLocalPosition(Vec3 p) {
    // Undoes the sum in localPosition(). The anchor reference depends on neither field assigned
    // here, so the order in which the arguments are evaluated does not matter.
    if (Any(Assign(anchoredPosition_, p.xy() - AnchorReference()), Assign(localZ_, p.z))) Changed();
}

Affine2D RectTransform::LocalMatrix() const {
    return Affine2D::Trs(localPosition().xy(), localRotation_, {localScale_.x, localScale_.y});
}

Affine2D RectTransform::localToWorldMatrix() const {
    const GameObject* parent = owner_->parent();
    // The local matrix applies first, then the parent's, up to the root.
    return parent ? parent->transform().localToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec3 RectTransform::position() const {
    const GameObject* parent = owner_->parent();
    Vec3 local = localPosition();
    if (!parent) return local;
    Vec2 p = parent->transform().localToWorldMatrix().Apply(local.xy());
    // Depth simply adds up along the parents; their scale and rotation leave it alone.
    return {p.x, p.y, parent->transform().position().z + local.z};
}

void RectTransform::SetPosition(Vec3 p) {
    const GameObject* parent = owner_->parent();
    if (!parent) {
        SetLocalPosition(p);
        return;
    }
    Vec2 local = parent->transform().worldToLocalMatrix().Apply(p.xy());
    SetLocalPosition({local.x, local.y, p.z - parent->transform().position().z});
}

float RectTransform::rotation() const {
    const GameObject* parent = owner_->parent();
    return (parent ? parent->transform().rotation() : 0.f) + localRotation_;
}

void RectTransform::SetRotation(float degrees) {
    const GameObject* parent = owner_->parent();
    SetLocalRotation(degrees - (parent ? parent->transform().rotation() : 0.f));
}

Vec3 RectTransform::lossyScale() const {
    const GameObject* parent = owner_->parent();
    Vec3 p = parent ? parent->transform().lossyScale() : Vec3::One();
    // Multiplies axis by axis up to the root; rotation plays no part.
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

Vec3 RectTransform::TransformPoint(Vec3 local) const {
    Vec2 p = localToWorldMatrix().Apply(local.xy());
    return {p.x, p.y, position().z + local.z};
}

Vec3 RectTransform::InverseTransformPoint(Vec3 world) const {
    Vec2 p = worldToLocalMatrix().Apply(world.xy());
    return {p.x, p.y, world.z - position().z};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    Affine2D m = localToWorldMatrix();
    auto corner = [&](float x, float y) { return Vec3(m.Apply({x, y})); };
    return {corner(r.x, r.y), corner(r.x, r.y + r.height), corner(r.x + r.width, r.y + r.height),
            corner(r.x + r.width, r.y)};
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const {
    // Testing in local space keeps the rectangle axis-aligned however the object is turned; points
    // on the edges count as inside.
    return rect().Contains(worldToLocalMatrix().Apply(world));
}

}  // namespace vindrel
