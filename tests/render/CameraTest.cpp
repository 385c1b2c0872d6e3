/*
 * Checks that a camera's conversions between world and screen undo each other, in perspective and
 * orthographic views, and that screen coordinates grow to the right and upwards from the
 * bottom-left, with a negative depth behind the camera.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

using namespace engine;

TEST(Camera, ScreenPointsAndRaysRoundTrip) {
    Screen::SetSize(1280, 720);
    Engine engine;
    Camera* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->transform()->SetPosition({3, 5, -10});
    cam->transform()->LookAt(Vector3{0, 0, 0});
    const Vector3 points[] = {{0, 0, 0}, {4, 1, 2}, {-6, 0.5f, 8}, {1, 9, -3}, {0, 0, 60}};
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        cam->orthographicSize = 12;
        for (const Vector3& p : points) {
            Vector3 s = cam->WorldToScreenPoint(p);
            EXPECT_GT(s.z, 0) << "in front";
            Ray ray = cam->ScreenPointToRay({s.x, s.y});
            // The ray through the pixel passes through the point.
            Vector3 toP = p - ray.origin;
            // Taking away the part of toP that runs along the ray leaves its perpendicular
            // distance from the ray, which holds only for a unit direction. The tolerance grows
            // with distance: 50 m from the ray's origin it is 0.002 * 51, about 0.1 m.
            Vector3 off = toP - ray.direction * Vector3::Dot(toP, ray.direction);
            EXPECT_LT(off.magnitude(), 2e-3f * (1 + toP.magnitude())) << p.ToString() << " ortho " << ortho;
            EXPECT_LT(Vector3::Distance(cam->ScreenToWorldPoint(s), p), 1e-2f)
                << p.ToString() << " ortho " << ortho;
        }
    }
    // The loop ends in orthographic mode, so perspective is restored for the checks below.
    cam->orthographic = false;
    // Pixel origin bottom-left: above and right of the view centre means larger y and x.
    const Vector3 ahead = cam->transform()->position() + cam->transform()->forward() * 10;
    const Vector3 c = cam->WorldToScreenPoint(ahead);
    EXPECT_NEAR(c.x, 640, 0.5f);
    EXPECT_NEAR(c.y, 360, 0.5f);
    EXPECT_GT(cam->WorldToScreenPoint(ahead + cam->transform()->up()).y, c.y);
    EXPECT_GT(cam->WorldToScreenPoint(ahead + cam->transform()->right()).x, c.x);
    EXPECT_LT(cam->WorldToScreenPoint(cam->transform()->position() - cam->transform()->forward()).z, 0)
        << "behind";
}
