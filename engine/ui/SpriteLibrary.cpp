/*
 * Paints named interface sprites from signed distance functions into a shared atlas the first time
 * each is asked for, then hands out the same Sprite object again. A recipe table maps a name to a
 * cell size, a slice border and a function that builds the layers. Get looks in the cache, then in
 * the table, reserves atlas space, paints the layers and stores the result. Layers are listed
 * bottom to top, so their order in a recipe is part of the picture. Nothing here removes a cached
 * sprite, so its atlas cell stays taken for the whole run.
 */
#include "engine/ui/SpriteLibrary.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/Debug.h"
#include "engine/ui/detail/SpritePainter.h"
#include "engine/ui/detail/UiAtlas.h"

namespace engine {
namespace {

using detail::Rotate;
using detail::SdBox;
using detail::SdCircle;
using detail::SdPolygon;
using detail::SdRing;
using detail::SdRoundBox;
using detail::SdSegment;
using detail::SpriteLayer;
using L = std::vector<SpriteLayer>;

constexpr Color W = Color::white();
// The dark tone has the same value as the default colour Text gives its labels, so drawn details
// and lettering match; change them together.
constexpr Color kInk = Color::Hex(0x2B2F36);
constexpr Color kGold = Color::Hex(0xFFC21A);
constexpr Color kGoldDark = Color::Hex(0xD99A00);

// Shapes are signed distances, negative inside. Min of two distances joins the shapes, Max keeps
// only their overlap, and Max with a negated distance cuts one shape out of the other.
float Max(float a, float b) { return std::max(a, b); }
float Min(float a, float b) { return std::min(a, b); }

// Ten corners, 36 degrees apart, alternate between the outer and inner radius, which gives five
// points. The first is at 90 degrees, so a tip points straight up: i = 0 gives (0, outer), i = 1
// lies at 126 degrees on the inner radius.
std::vector<Vector2> StarPoints(float outer, float inner) {
    std::vector<Vector2> v;
    for (int i = 0; i < 10; ++i) {
        float a = (90.0f + i * 36.0f) * Mathf::Deg2Rad, r = i % 2 ? inner : outer;
        v.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return v;
}

// Arrow pointing right; other directions rotate the sample point.
float ArrowRight(Vector2 p) {
    // Static, so the corner list is built once and not for each sampled point. The other
    // directions reuse it by turning the sample: for ArrowUp the point (0, 0.75) is looked up as
    // (0.75, 0), which is the tip.
    static const std::vector<Vector2> arrow = {{-0.7f, 0.2f},   {0.05f, 0.2f},  {0.05f, 0.55f}, {0.75f, 0.0f},
                                               {0.05f, -0.55f}, {0.05f, -0.2f}, {-0.7f, -0.2f}};
    return SdPolygon(p, arrow);
}

// Shared by SoundOn and SoundOff, so the speaker stays identical when a button swaps between the
// two icons.
float Speaker(Vector2 p) {
    static const std::vector<Vector2> body = {{-0.75f, -0.25f}, {-0.75f, 0.25f}, {-0.4f, 0.25f},
                                              {0.05f, 0.65f},   {0.05f, -0.65f}, {-0.4f, -0.25f}};
    return SdPolygon(p, body);
}

// Keeps the part of a ring where p.x >= minX by intersecting it with a half-plane. minX is in the
// same shifted coordinates as p, so a caller that moves the centre moves the cut too.
float Arc(Vector2 p, float r, float thickness, float minX) {
    return Max(SdRing(p, {0, 0}, r, thickness), minX - p.x);
}

L Face(int mood) {
    Color face = mood == 3 ? Color::Hex(0xF27B3B) : kGold;
    L l = {{[](Vector2 p) {
                return SdCircle(p, {0, 0}, 0.95f);
            },
            Color::Hex(0x9A6A00)},
           {[](Vector2 p) {
                return SdCircle(p, {0, 0}, 0.88f);
            },
            face}};
    auto add = [&](detail::Sdf s, Color c) { l.push_back({std::move(s), c}); };
    switch (mood) {
        case 0:  // happy: dot eyes, wide smile
            add(
                [](Vector2 p) {
                    return Min(SdCircle(p, {-0.3f, 0.25f}, 0.1f), SdCircle(p, {0.3f, 0.25f}, 0.1f));
                },
                kInk);
            // The smile is the ring below y = -0.05, as p.y + 0.05 is negative only there.
            add([](Vector2 p) { return Max(SdRing(p, {0, 0.05f}, 0.5f, 0.1f), p.y + 0.05f); }, kInk);
            break;
        case 1:  // scared: big white eyes, small round mouth
            add(
                [](Vector2 p) {
                    return Min(SdCircle(p, {-0.3f, 0.22f}, 0.19f), SdCircle(p, {0.3f, 0.22f}, 0.19f));
                },
                W);
            // The pupils come after the white eyes and share their centres; added earlier they
            // would be covered.
            add(
                [](Vector2 p) {
                    return Min(SdCircle(p, {-0.3f, 0.22f}, 0.08f), SdCircle(p, {0.3f, 0.22f}, 0.08f));
                },
                kInk);
            add([](Vector2 p) { return SdRing(p, {0, -0.38f}, 0.14f, 0.09f); }, kInk);
            break;
        case 2:  // sad: dot eyes, frown, a tear
            add(
                [](Vector2 p) {
                    return Min(SdCircle(p, {-0.3f, 0.22f}, 0.09f), SdCircle(p, {0.3f, 0.22f}, 0.09f));
                },
                kInk);
            // The frown is the top of a ring centred low at y = -0.65: -0.45 - p.y is negative
            // only above y = -0.45, which leaves an arch.
            add([](Vector2 p) { return Max(SdRing(p, {0, -0.65f}, 0.4f, 0.09f), -0.45f - p.y); }, kInk);
            add([](Vector2 p) { return SdCircle(p, {0.38f, -0.02f}, 0.07f); }, Color::Hex(0x3B8FD1));
            break;
        default:  // angry: slanted brows, flat mouth
            add(
                [](Vector2 p) {
                    return Min(SdSegment(p, {-0.5f, 0.45f}, {-0.15f, 0.3f}, 0.06f),
                               SdSegment(p, {0.5f, 0.45f}, {0.15f, 0.3f}, 0.06f));
                },
                kInk);
            add(
                [](Vector2 p) {
                    return Min(SdCircle(p, {-0.3f, 0.15f}, 0.08f), SdCircle(p, {0.3f, 0.15f}, 0.08f));
                },
                kInk);
            add([](Vector2 p) { return SdSegment(p, {-0.3f, -0.42f}, {0.3f, -0.42f}, 0.07f); }, kInk);
            break;
    }
    return l;
}

// The layers are held as a function, so building the table creates no shape lists; a sprite's
// layers exist only while it is being painted.
struct Recipe {
    int w, h;
    float border;  // sliced border in pixels (0 = not sliced)
    std::function<L()> layers;
};

// The table is allocated once and never deleted, so it stays usable while other static objects are
// destroyed at exit. Being a std::map, it also keeps the names sorted, which sets the order Names
// returns.
const std::map<std::string, Recipe>& Recipes() {
    // Kept by hand as a table, one entry a line.
    // clang-format off
    static const auto* recipes = new std::map<std::string, Recipe>{
        // Panels: 96 px cell, 24 px corner radius, sliced at 28 px.
        {"RoundedPanel", {96, 96, 28, [] {
             // The box reaches 1 on each side, half the 96 px cell, so a radius of 0.5 is 0.5 * 48
             // = 24 px. The 28 px border therefore holds the whole curve, and only straight edges
             // are stretched.
             return L{{[](Vector2 p) { return SdRoundBox(p, {0, 0}, {1, 1}, 0.5f); }, W}};
         }}},
        {"RoundedButton", {96, 96, 28, [] {
             // The white face runs from y = -0.82 to 1, so the grey box shows only as a lip along
             // the bottom, 0.18 * 48 or about 9 px high. Being grey, the lip stays darker than the
             // face under whatever tint the Image applies.
             return L{{[](Vector2 p) { return SdRoundBox(p, {0, 0}, {1, 1}, 0.5f); }, Color::Hex(0xC8C8C8)},
                      {[](Vector2 p) { return SdRoundBox(p, {0, 0.09f}, {1, 0.91f}, 0.48f); }, W}};
         }}},
        {"Shadow", {96, 96, 40, [] {
             // The box stops at 0.6, which leaves 0.4 * 48 = 19.2 px of the cell on each side for
             // the edge to fade out before the cell ends.
             return L{{[](Vector2 p) { return SdRoundBox(p, {0, 0}, {0.6f, 0.6f}, 0.3f); }, Color::black().WithAlpha(0.45f),
                       false, 24}};
         }}},
        {"Circle", {96, 96, 0, [] { return L{{[](Vector2 p) { return SdCircle(p, {0, 0}, 0.97f); }, W}}; }}},
        {"Ring", {128, 128, 0, [] { return L{{[](Vector2 p) { return SdRing(p, {0, 0}, 0.86f, 0.22f); }, W}}; }}},
        {"Coin", {96, 96, 0, [] {
             // The inner parts sit 0.04 above the centre, so the dark rim is 0.14 wide at the
             // bottom and 0.06 at the top, which makes the coin look thick.
             return L{{[](Vector2 p) { return SdCircle(p, {0, 0}, 0.96f); }, kGoldDark},
                      {[](Vector2 p) { return SdCircle(p, {0, 0.04f}, 0.86f); }, kGold},
                      {[](Vector2 p) { return SdRing(p, {0, 0.04f}, 0.62f, 0.09f); }, kGoldDark},
                      {[](Vector2 p) { return SdPolygon(p - Vector2{0, 0.04f}, StarPoints(0.38f, 0.16f)); }, kGoldDark}};
         }}},
        {"Star", {96, 96, 0, [] { return L{{[](Vector2 p) { return SdPolygon(p, StarPoints(0.95f, 0.42f)); }, W}}; }}},
        {"Fuel", {96, 96, 0, [] {
             // The gauge window has the same white as the body, so its colour alone could not show
             // it; the flag after the colour is what sets such a layer apart. Wrench, Home,
             // Camera, Lock and Video use it the same way.
             return L{{[](Vector2 p) { return SdRoundBox(p, {-0.2f, -0.05f}, {0.45f, 0.8f}, 0.12f); }, W},
                      {[](Vector2 p) { return SdRoundBox(p, {-0.2f, 0.35f}, {0.28f, 0.2f}, 0.05f); }, W, true},
                      {[](Vector2 p) { return Min(SdSegment(p, {0.25f, 0.45f}, {0.6f, 0.2f}, 0.07f),
                                                  SdSegment(p, {0.6f, 0.2f}, {0.6f, -0.5f}, 0.07f)); }, W}};
         }}},
        {"Wrench", {96, 96, 0, [] {
             return L{{[](Vector2 p) { return Min(SdSegment(p, {-0.6f, -0.6f}, {0.3f, 0.3f}, 0.15f),
                                                  SdCircle(p, {0.42f, 0.42f}, 0.38f)); }, W},
                      {[](Vector2 p) { return SdBox(Rotate(p - Vector2{0.62f, 0.62f}, -45), {0, 0}, {0.15f, 0.35f}); }, W,
                       true}};
         }}},
        {"Pause", {96, 96, 0, [] {
             return L{{[](Vector2 p) { return Min(SdRoundBox(p, {-0.35f, 0}, {0.18f, 0.7f}, 0.08f),
                                                  SdRoundBox(p, {0.35f, 0}, {0.18f, 0.7f}, 0.08f)); }, W}};
         }}},
        {"Play", {96, 96, 0, [] {
             // Subtracting 0.05 from the distance moves the outline outwards by that amount, about
             // 2.4 px, and rounds the three corners.
             return L{{[](Vector2 p) { return SdPolygon(p, {{-0.45f, -0.75f}, {-0.45f, 0.75f}, {0.8f, 0}}) - 0.05f; }, W}};
         }}},
        {"Home", {96, 96, 0, [] {
             // The walls reach up to y = 0.15 and the roof starts at 0.1, so they overlap and no
             // seam shows. The door ends at -0.85, level with the bottom of the walls.
             return L{{[](Vector2 p) { return Min(SdPolygon(p, {{-0.85f, 0.1f}, {0, 0.85f}, {0.85f, 0.1f}}),
                                                  SdBox(p, {0, -0.35f}, {0.58f, 0.5f})); }, W},
                      {[](Vector2 p) { return SdBox(p, {0, -0.5f}, {0.18f, 0.35f}); }, W, true}};
         }}},
        {"Restart", {96, 96, 0, [] {
             // The negated Max is positive only where x < 0 and y > -0.1, so the ring loses its
             // upper left part. The arrowhead in the next layer sits at the open upper end,
             // centred on the ring's radius of 0.62 and pointing left.
             return L{{[](Vector2 p) { return Max(SdRing(p, {0, 0}, 0.62f, 0.2f), -Max(p.x, -p.y - 0.1f) ); }, W},
                      {[](Vector2 p) { return SdPolygon(p, {{-0.3f, 0.62f}, {0.15f, 1.0f}, {0.15f, 0.24f}}); }, W}};
         }}},
        {"SoundOn", {96, 96, 0, [] {
             return L{{[](Vector2 p) { return Speaker(p); }, W},
                      {[](Vector2 p) { return Min(Arc(p - Vector2{0.05f, 0}, 0.38f, 0.12f, 0.2f),
                                                  Arc(p - Vector2{0.05f, 0}, 0.68f, 0.12f, 0.3f)); }, W}};
         }}},
        {"SoundOff", {96, 96, 0, [] {
             return L{{[](Vector2 p) { return Speaker(p); }, W},
                      {[](Vector2 p) { return Min(SdSegment(p, {0.3f, -0.3f}, {0.8f, 0.3f}, 0.08f),
                                                  SdSegment(p, {0.3f, 0.3f}, {0.8f, -0.3f}, 0.08f)); }, W}};
         }}},
        {"Music", {96, 96, 0, [] {
             // The slanted beam runs from x = -0.32 to 0.72, the outer edges of the two stems, so
             // the corners end flush. Moving a stem means moving the beam's corners with it.
             return L{{[](Vector2 p) { return Min(Min(SdCircle(p, {-0.45f, -0.55f}, 0.25f), SdCircle(p, {0.45f, -0.4f}, 0.25f)),
                                                  Min(Min(SdBox(p, {-0.25f, 0.05f}, {0.07f, 0.6f}), SdBox(p, {0.65f, 0.2f}, {0.07f, 0.6f})),
                                                      SdPolygon(p, {{-0.32f, 0.55f}, {0.72f, 0.75f}, {0.72f, 0.95f}, {-0.32f, 0.75f}}))); }, W}};
         }}},
        {"Camera", {96, 96, 0, [] {
             // The order matters: the flagged circle of radius 0.36 comes before the white one of
             // 0.2, which leaves a band 0.16 wide around the lens.
             return L{{[](Vector2 p) { return Min(SdRoundBox(p, {0, -0.1f}, {0.85f, 0.55f}, 0.15f),
                                                  SdRoundBox(p, {-0.2f, 0.5f}, {0.3f, 0.15f}, 0.05f)); }, W},
                      {[](Vector2 p) { return SdCircle(p, {0, -0.1f}, 0.36f); }, W, true},
                      {[](Vector2 p) { return SdCircle(p, {0, -0.1f}, 0.2f); }, W}};
         }}},
        {"ArrowRight", {96, 96, 0, [] { return L{{[](Vector2 p) { return ArrowRight(p); }, W}}; }}},
        {"ArrowLeft", {96, 96, 0, [] { return L{{[](Vector2 p) { return ArrowRight({-p.x, p.y}); }, W}}; }}},
        {"ArrowUp", {96, 96, 0, [] { return L{{[](Vector2 p) { return ArrowRight({p.y, -p.x}); }, W}}; }}},
        {"ArrowDown", {96, 96, 0, [] { return L{{[](Vector2 p) { return ArrowRight({-p.y, p.x}); }, W}}; }}},
        {"Lock", {96, 96, 0, [] {
             // The shackle is cut at y = 0.2, exactly where the body's top edge lies (-0.35 +
             // 0.55), so the two meet.
             return L{{[](Vector2 p) { return Max(SdRing(p, {0, 0.25f}, 0.42f, 0.16f), 0.2f - p.y); }, W},
                      {[](Vector2 p) { return SdRoundBox(p, {0, -0.35f}, {0.65f, 0.55f}, 0.12f); }, W},
                      {[](Vector2 p) { return Min(SdCircle(p, {0, -0.25f}, 0.13f), SdBox(p, {0, -0.45f}, {0.06f, 0.2f})); }, W,
                       true}};
         }}},
        {"Video", {96, 96, 0, [] {
             return L{{[](Vector2 p) { return SdRoundBox(p, {-0.2f, 0}, {0.6f, 0.5f}, 0.14f); }, W},
                      {[](Vector2 p) { return SdPolygon(p, {{0.35f, 0}, {0.9f, 0.42f}, {0.9f, -0.42f}}); }, W},
                      {[](Vector2 p) { return SdPolygon(p, {{-0.4f, -0.25f}, {-0.4f, 0.25f}, {0.05f, 0}}); }, W, true}};
         }}},
        {"Check", {96, 96, 0, [] {
             return L{{[](Vector2 p) { return Min(SdSegment(p, {-0.6f, 0}, {-0.15f, -0.45f}, 0.13f),
                                                  SdSegment(p, {-0.15f, -0.45f}, {0.65f, 0.5f}, 0.13f)); }, W}};
         }}},
        {"Close", {96, 96, 0, [] {
             return L{{[](Vector2 p) { return Min(SdSegment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.13f),
                                                  SdSegment(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.13f)); }, W}};
         }}},
        {"GaugeFace", {192, 192, 0, [] {
             L l = {{[](Vector2 p) { return SdCircle(p, {0, 0}, 0.98f); }, kInk},
                    {[](Vector2 p) { return SdCircle(p, {0, 0}, 0.9f); }, Color::Hex(0xF4F4F4)},
                    // The last fifth of the 240-degree sweep (from -120 to +120 about up) is the red zone.
                    {[](Vector2 p) {
                         // With x passed first, the angle is 0 straight up and grows clockwise,
                         // the same convention as the tick marks below.
                         float a = std::atan2(p.x, p.y) * Mathf::Rad2Deg;
                         // A fifth of 240 degrees is 48, so the zone runs from 72 to 120. The
                         // factor 0.01 brings degrees near the scale of the ring's distances,
                         // where one degree at radius 0.74 is about 0.013. An angle of 100 gives
                         // -0.2, inside; 60 gives 0.12, outside.
                         return Max(SdRing(p, {0, 0}, 0.74f, 0.1f), Max(72.0f - a, a - 120.0f) * 0.01f);
                     }, Color::Hex(0xE5413B)}};
             // Nine ticks, 30 degrees apart, cover the sweep from -120 to +120; i = 4 points
             // straight up. Each lambda copies d, because it runs after the loop variable is gone.
             for (int i = 0; i <= 8; ++i) {
                 float a = (-120.0f + i * 30.0f) * Mathf::Deg2Rad;
                 Vector2 d{std::sin(a), std::cos(a)};
                 l.push_back({[d](Vector2 p) { return SdSegment(p, d * 0.62f, d * 0.84f, 0.025f); }, kInk});
             }
             l.push_back({[](Vector2 p) { return SdCircle(p, {0, 0}, 0.09f); }, kInk});
             return l;
         }}},
        {"Needle", {32, 128, 0, [] {
             // Drawn pointing up, which is the middle of the gauge's sweep, so a needle without
             // rotation shows half scale.
             return L{{[](Vector2 p) { return SdPolygon(p, {{-0.12f, -0.5f}, {0, 0.98f}, {0.12f, -0.5f}}); }, W}};
         }}},
        {"SteeringWheel", {192, 192, 0, [] {
             return L{{[](Vector2 p) { return SdRing(p, {0, 0}, 0.82f, 0.2f); }, kInk},
                      {[](Vector2 p) { return Min(Min(SdSegment(p, {-0.8f, 0.05f}, {0.8f, 0.05f}, 0.08f),
                                                      SdSegment(p, {0, 0}, {0, -0.8f}, 0.09f)),
                                                  SdCircle(p, {0, 0}, 0.26f)); }, kInk},
                      {[](Vector2 p) { return SdCircle(p, {0, 0}, 0.16f); }, kGold},
                      {[](Vector2 p) { return SdBox(p, {0, 0.8f}, {0.06f, 0.1f}); }, kGold}};
         }}},
        {"FaceHappy", {128, 128, 0, [] { return Face(0); }}},
        {"FaceScared", {128, 128, 0, [] { return Face(1); }}},
        {"FaceSad", {128, 128, 0, [] { return Face(2); }}},
        {"FaceAngry", {128, 128, 0, [] { return Face(3); }}},
    };
    // clang-format on
    return *recipes;
}

// Holds a strong reference to each painted sprite, so a name keeps giving the same object even
// after the widgets using it are gone.
std::map<std::string, std::shared_ptr<Sprite>>& Made() {
    static auto* made = new std::map<std::string, std::shared_ptr<Sprite>>();
    return *made;
}

}  // namespace

std::shared_ptr<Sprite> SpriteLibrary::Get(const std::string& name) {
    auto& made = Made();
    if (auto it = made.find(name); it != made.end()) return it->second;
    auto r = Recipes().find(name);
    if (r == Recipes().end()) {
        // Remembers names already reported, so code that asks for a wrong name every frame logs it
        // once.
        static auto* unknown = new std::set<std::string>();
        if (unknown->insert(name).second) Debug::LogWarning("UI: no sprite named '" + name + "'");
        return nullptr;
    }
    detail::UiAtlas& atlas = detail::UiAtlas::Get();
    int x = 0, y = 0;
    // When the atlas has no room the result is null and nothing is cached, so a later call tries
    // again. Callers must accept a null sprite even for a known name.
    if (!atlas.Allocate(r->second.w, r->second.h, x, y)) return nullptr;
    detail::PaintLayers(*atlas.texture(), x, y, r->second.w, r->second.h, r->second.layers());
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->texture = atlas.texture();
    s->x = static_cast<float>(x);
    s->y = static_cast<float>(y);
    s->width = static_cast<float>(r->second.w);
    s->height = static_cast<float>(r->second.h);
    s->borderLeft = s->borderRight = s->borderTop = s->borderBottom = r->second.border;
    // Stored only after painting and filling in the fields, so the cache never holds a half-made
    // sprite.
    made[name] = s;
    return s;
}

// Lists what can be drawn, whether or not it has been painted yet; calling it uses no atlas space.
std::vector<std::string> SpriteLibrary::Names() {
    std::vector<std::string> names;
    for (const auto& [n, r] : Recipes()) names.push_back(n);
    return names;
}

// An index outside 0..3 is logged on each call and becomes 0, which also keeps the array access in
// range.
std::shared_ptr<Sprite> SpriteLibrary::Face(int mood) {
    static const char* const kFaces[] = {"FaceHappy", "FaceScared", "FaceSad", "FaceAngry"};
    if (mood < 0 || mood > 3) {
        Debug::LogWarning("UI: mood face " + std::to_string(mood) + " is outside 0..3; showing happy");
        mood = 0;
    }
    return Get(kFaces[mood]);
}

}  // namespace engine
