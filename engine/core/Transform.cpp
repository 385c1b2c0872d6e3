/*
 * Keeps the local pose as the source of truth and derives the world pose from it on demand.
 * Setters for world values convert to local ones first; a write that changes something marks the
 * subtree dirty, and the next world read recomputes through UpdateWorld, pulling in the parents as
 * needed. Parent and child links are plain pointers kept in step by SetParent and
 * DetachFromParent.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

Transform::~Transform() = default;

const std::string& Transform::name() const { return gameObject_->name(); }

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw IndexOutOfRangeException("Transform child out of bounds: index " + std::to_string(index) +
                                       " of " + std::to_string(childCount()) + " under '" + name() + "'");
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(const std::string& childName) const {
    for (Transform* c : children_)
        if (c->name() == childName) return c;
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A root reports 0.
int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

// A transform counts as a child of itself, which is also how SetParent refuses to parent a
// transform to itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// Changes only the links and keeps the order of the remaining siblings. Marking the cached world
// pose dirty is left to the caller.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // Read before the links change; afterwards these would be computed against the new parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(wp);
            localRotation_ = Quaternion::Inverse(parent_->rotation()) * wr;
            Vector3 ps = parent_->lossyScale();
            // Divided per axis: a world scale of 6 under a parent scale of 2 gives a local 3. An
            // axis where the parent's scale is 0 cannot be divided and takes the world value.
            localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z};
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Needed in both modes, since keeping the local pose under a new parent moves the object in
    // the world.
    MarkDirty();
    gameObject_->OnParentChanged();
}

// A dirty transform's subtree is dirty too (a world pose is only ever computed
// after its parent's), and its stamp has moved on since anyone last read it
// (reading the stamp computes the pose); so the walk stops at children that are
// already dirty.
void Transform::MarkDirty() {
    worldDirty_ = true;
    ++changeStamp_;
    for (Transform* c : children_)
        if (!c->worldDirty_) c->MarkDirty();
}

namespace {
// Exactly the same value: such a write changes nothing, so the subtree is not marked.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
// Compares components, not orientations: q and -q turn alike but count as different here, which
// merely costs a needless update.
bool Same(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
// Unit length as far as float rounding goes: what clips, products of unit
// rotations and the engine's own constructions give. Such a rotation is kept
// as it is; only others pay for the square root and the divisions.
Quaternion Unit(const Quaternion& q) {
    // This is the squared length. A quaternion of length 1.0001 gives about 1.0002 and is
    // normalized.
    const float d = Quaternion::Dot(q, q);
    return d > 1.0f - 1e-6f && d < 1.0f + 1e-6f ? q : q.normalized();
}
}  // namespace

// Brings the cached world pose up to date. Asking the parent for its matrix makes it update first,
// so the recursion climbs until it meets a clean ancestor or the root.
void Transform::UpdateWorld() const {
    if (!worldDirty_) return;
    if (parent_) {
        const Matrix4x4& pm = parent_->localToWorldMatrix();
        worldPosition_ = pm.MultiplyPoint3x4(localPosition_);
        // Renormalized so that rounding errors do not build up along a deep chain.
        worldRotation_ = Unit(parent_->rotation() * localRotation_);
        worldMatrix_ = pm * Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldMatrix_ = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    }
    worldDirty_ = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
    if (Same(p, localPosition_)) return;
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    if (Same(q, localRotation_)) return;
    const Quaternion n = Unit(q);
    // An unnormalized copy of the current rotation ends here: (0, 0, 0, 2) on an identity rotation
    // becomes (0, 0, 0, 1) and marks nothing.
    if (Same(n, localRotation_)) return;
    localRotation_ = n;
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    if (Same(s, localScale_)) return;
    localScale_ = s;
    MarkDirty();
}

Vector3 Transform::position() const {
    UpdateWorld();
    return worldPosition_;
}
Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}
// The reference is to the cache, so its contents change when the pose is next recomputed.
const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return worldMatrix_;
}
// Multiplies local scales up the chain and ignores rotations, so under a rotated, unevenly scaled
// parent it does not describe the exact shape. It is not cached; each call walks to the root.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

Vector3 Transform::LocalPositionFor(const Vector3& p) const {
    return parent_ ? parent_->InverseTransformPoint(p) : p;
}
// World rotation is parent times local, so the parent's inverse goes on the left.
Quaternion Transform::LocalRotationFor(const Quaternion& q) const {
    return Unit(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPosition(const Vector3& p) { SetLocalPosition(LocalPositionFor(p)); }
// Writes the field directly because LocalRotationFor has already brought the value to unit length.
void Transform::SetRotation(const Quaternion& q) {
    const Quaternion local = LocalRotationFor(q);
    if (Same(local, localRotation_)) return;
    localRotation_ = local;
    MarkDirty();
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    // Both from the parent as it is now, then one walk down the subtree.
    const Vector3 lp = LocalPositionFor(p);
    const Quaternion lq = LocalRotationFor(q);
    if (Same(lp, localPosition_) && Same(lq, localRotation_)) return;
    localPosition_ = lp;
    localRotation_ = lq;
    MarkDirty();
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return localToWorldMatrix().inverse().MultiplyPoint3x4(p);
}

// In Self space delta is turned by the rotation but not scaled, so (0, 0, 1) moves one world unit
// forward even under a parent scaled by 2.
void Transform::Translate(const Vector3& delta, Space space) {
    if (space == Space::Self)
        SetPosition(position() + TransformDirection(delta));
    else
        SetPosition(position() + delta);
}

// Multiplying on the right turns about the object's own axes; multiplying the world rotation on
// the left turns about the world's.
void Transform::Rotate(const Vector3& e, Space space) {
    Quaternion q = Quaternion::Euler(e);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
    else
        SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

}  // namespace engine
