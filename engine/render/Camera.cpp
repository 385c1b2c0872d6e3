/*
 * Maps points between world, viewport and pixel space and picks the main camera. PixelRect gives
 * the drawn area, whose proportions feed the projection; projection and view matrix together take
 * world to viewport, and their inverse builds the picking rays. Matrices are rebuilt on each call,
 * so a changed field or transform counts at once. Enabled cameras register in a RenderWorld list,
 * which the static lookups read.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/detail/RenderWorld.h"

namespace engine {
namespace {

// Full 4-component product (the core matrix type divides for us only in MultiplyPoint).
std::array<float, 4> Mul4(const Matrix4x4& m, const Vector3& p, float w) {
    std::array<float, 4> r{};
    for (int row = 0; row < 4; ++row)
        r[row] = m.at(row, 0) * p.x + m.at(row, 1) * p.y + m.at(row, 2) * p.z + m.at(row, 3) * w;
    return r;
}

}  // namespace

Camera* Camera::main() {
    std::vector<Camera*> cams = allCameras();
    // A tagged camera wins whatever its depth and even with a target texture; only the fallback
    // below skips cameras that draw to textures.
    for (Camera* c : cams)
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    for (Camera* c : cams)
        if (!c->targetTexture) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cams = detail::RenderWorld::Get().cameras;
    // This sorts a copy, so the shared list keeps its order, and the stable sort leaves cameras of
    // equal depth in that order.
    std::stable_sort(cams.begin(), cams.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cams;
}

void Camera::PixelRect(float& x, float& y, float& w, float& h) const {
    float tw = static_cast<float>(targetTexture ? targetTexture->width() : Screen::width());
    float th = static_cast<float>(targetTexture ? targetTexture->height() : Screen::height());
    float rx = std::clamp(rect.x, 0.0f, 1.0f), ry = std::clamp(rect.y, 0.0f, 1.0f);
    // The size is limited to what remains right of and above the corner: x 0.5 with width 1 on a
    // 1920 pixel target gives x = 960, w = 960. The one pixel minimum below keeps aspect() and
    // ScreenPointToRay from dividing by zero.
    float rw = std::clamp(rect.width, 0.0f, 1.0f - rx), rh = std::clamp(rect.height, 0.0f, 1.0f - ry);
    x = rx * tw;
    y = ry * th;
    w = std::max(1.0f, rw * tw);
    h = std::max(1.0f, rh * th);
}

int Camera::pixelWidth() const {
    float x, y, w, h;
    PixelRect(x, y, w, h);
    return static_cast<int>(std::lround(w));
}

int Camera::pixelHeight() const {
    float x, y, w, h;
    PixelRect(x, y, w, h);
    return static_cast<int>(std::lround(h));
}

float Camera::aspect() const {
    float x, y, w, h;
    PixelRect(x, y, w, h);
    return w / h;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Unit scale is passed in, so scaling the camera's object does not distort the view.
    return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    // Near stays positive and far stays beyond it, since equal planes would make the depth range
    // zero and the matrix impossible to invert.
    float n = std::max(nearClipPlane, 1e-3f);
    float f = std::max(farClipPlane, n + 1e-2f);
    if (orthographic) {
        float h = std::max(orthographicSize, 1e-3f), w = h * aspect();
        return Matrix4x4::Orthographic(-w, w, -h, h, n, f);
    }
    return Matrix4x4::Perspective(std::clamp(fieldOfView, 1.0f, 179.0f), aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    auto clip = Mul4(projectionMatrix(), view, 1.0f);
    // A point in the camera's own plane has w near 0; the substitute keeps the result finite.
    float w = std::fabs(clip[3]) > 1e-6f ? clip[3] : 1e-6f;
    return {clip[0] / w * 0.5f + 0.5f, clip[1] / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    float x, y, w, h;
    PixelRect(x, y, w, h);
    Vector3 v = WorldToViewportPoint(world);
    return {x + v.x * w, y + v.y * h, v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    Ray ray = ScreenPointToRay({screen.x, screen.y});
    // The ray starts on the near plane; walk to the requested distance along the view axis.
    Vector3 fwd = transform()->forward();
    Vector3 camPos = transform()->position();
    float along = Vector3::Dot(ray.direction, fwd);
    if (orthographic || std::fabs(along) < 1e-6f) return ray.origin + fwd * (screen.z - nearClipPlane);
    // Dividing by the part of the direction along the view axis makes screen.z a depth, not a
    // length along the ray: at 60 degrees off axis, a unit direction has along = 0.5, so depth 10
    // walks 20 metres.
    return camPos + ray.direction * (screen.z / along);
}

Ray Camera::ViewportPointToRay(const Vector2& vp) const {
    Matrix4x4 inv = (projectionMatrix() * worldToCameraMatrix()).inverse();
    // Viewport 0..1 becomes -1..1, so the centre (0.5, 0.5) lands on (0, 0); z is -1 on the near
    // plane and 1 on the far plane.
    Vector3 ndc{vp.x * 2 - 1, vp.y * 2 - 1, -1};
    auto nearH = Mul4(inv, ndc, 1.0f);
    auto farH = Mul4(inv, {ndc.x, ndc.y, 1}, 1.0f);
    Vector3 nearP{nearH[0] / nearH[3], nearH[1] / nearH[3], nearH[2] / nearH[3]};
    Vector3 farP{farH[0] / farH[3], farH[1] / farH[3], farH[2] / farH[3]};
    return Ray(nearP, farP - nearP);
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    float x, y, w, h;
    PixelRect(x, y, w, h);
    return ViewportPointToRay({(screen.x - x) / w, (screen.y - y) / h});
}

void Camera::OnEnable() { detail::RenderWorld::Add(detail::RenderWorld::Get().cameras, this); }
void Camera::OnDisable() { detail::RenderWorld::Remove(detail::RenderWorld::Get().cameras, this); }

}  // namespace engine
