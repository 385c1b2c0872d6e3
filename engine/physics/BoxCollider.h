#pragma once
// A box collider: `size` edge lengths centred at `center`, both in the
// object's space (scaled by the object's scale).
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    const Vector3& size() const { return size_; }
    // Negative edges are taken as their magnitude; non-finite values are refused with a log line.
    void SetSize(const Vector3& s);

    detail::ShapeDesc Describe() const override;

private:
    Vector3 center_;
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
