/*
 * Walks a course's driving line in steps of at most a metre and tests it, and the things placed
 * around it, against surface heights worked out from the course data. SurfaceHeights gives the
 * heights at a ground-plan point, HeightNear picks the one that fits a given height, and Check
 * turns misfits into messages and carries on, so one run can report several. Within the walk, the
 * flight length and the last surface touched pass from one line segment to the next. CheckAll
 * loads the courses by mode and level and gathers their messages after comparing the counts.
 */
#include "content/levels/CourseValidator.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "content/levels/CourseLoader.h"
#include "content/levels/CoursePropCatalogue.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "game/levels/LevelCounts.h"

namespace content {

namespace {

using engine::Quaternion;
using engine::Vector3;

// Multiply by it for radians; divide by it to turn an atan2 result into degrees.
constexpr float kDeg = engine::Mathf::Deg2Rad;
constexpr float kAbove = 0.8f, kBelow = 1.5f;  // metres a line point may sit above / below a surface
constexpr float kMaxJump = 32.0f;              // metres of flight after a ramp's lip
constexpr float kStep = 1.0f;                  // metres between samples of the line

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

// Heights of the surface's top at the ground-plan point p (none, one, or a spiral's several).
void SurfaceHeights(const CourseSurface& s, const Vector3& p, std::vector<float>& out) {
    // Kinds other than Loop are one tilted rectangle, running from start along its length and
    // centred across its width.
    if (s.kind != SurfaceKind::Loop) {
        const Quaternion rot = Quaternion::Euler(-s.angle, s.heading, -s.bank);
        const Vector3 n = rot * Vector3::up();
        // Steeper than about 78 degrees, or upside down, gives no height; this also keeps the
        // division by n.y below away from zero.
        if (n.y < 0.2f) return;
        // The plane equation through start solved for y. With n = (0, 0.866, -0.5), a point 2 m
        // further along z lies 1 / 0.866 = 1.15 m higher than start.
        const float y = s.start.y - (n.x * (p.x - s.start.x) + n.z * (p.z - s.start.z)) / n.y;
        const Vector3 local = Quaternion::Inverse(rot) * (Vector3{p.x, y, p.z} - s.start);
        // The limits are taken in the tilted frame, so length is measured along the slope: 10 m at
        // 30 degrees covers just 8.66 m of ground plan.
        if (std::fabs(local.x) <= s.width / 2 && local.z >= 0 && local.z <= s.length) out.push_back(y);
        return;
    }
    // For a Loop, start is the centre of the ring, and its y is the height at startAngle.
    const Vector3 d = Flat(p - s.start);
    const float r = d.magnitude();
    if (std::fabs(r - s.radius) > s.width / 2) return;
    const float a = std::atan2(d.x, d.z) / kDeg;
    // Banking tilts the ring across its width about the centre radius: 2 m outside it at 10
    // degrees adds 0.35 m, and 2 m inside takes off as much.
    const float lean = (r - s.radius) * std::tan(s.bank * kDeg);
    // atan2 knows one turn only, so whole turns are added to find each pass of a spiral. With
    // startAngle 0, sweep 720 and rise 8, a point at 90 degrees gives t = 0.125 and 0.625, so
    // heights 1 m and 5 m above start. Dividing by the signed sweep makes negative sweeps work
    // too.
    for (int k = -3; k <= 3; ++k) {
        const float t = (a - s.startAngle + 360.0f * k) / s.sweep;
        if (t >= -0.001f && t <= 1.001f) out.push_back(s.start.y + s.rise * t + lean);
    }
}

// The surface height nearest p.y within the window, and the surface it belongs to.
std::optional<float> HeightNear(const Course& c, const Vector3& p, float above, float below,
                                int* which = nullptr) {
    std::optional<float> best;
    std::vector<float> hs;
    for (size_t i = 0; i < c.surfaces.size(); ++i) {
        hs.clear();
        SurfaceHeights(c.surfaces[i], p, hs);
        // The window is lopsided: for p.y = 5 with above 0.8 and below 1.5, heights from 4.2 to
        // 6.5 qualify. On a tie the earlier surface stays, and without a match *which is left
        // untouched, so callers must preset it.
        for (float h : hs)
            if (p.y - h <= above && h - p.y <= below &&
                (!best || std::fabs(h - p.y) < std::fabs(*best - p.y))) {
                best = h;
                if (which) *which = static_cast<int>(i);
            }
    }
    return best;
}

// Top points of a surface, every few metres, for the fall-plane check.
std::vector<Vector3> SurfaceSamples(const CourseSurface& s) {
    std::vector<Vector3> pts;
    if (s.kind != SurfaceKind::Loop) {
        const Quaternion rot = Quaternion::Euler(-s.angle, s.heading, -s.bank);
        // At least 1 m apart, about 20 steps on long pieces: 40 m gives rows every 2 m. The extra
        // centimetre keeps the far edge in despite rounding.
        for (float z = 0; z <= s.length + 0.01f; z += std::max(1.0f, s.length / 20))
            for (float x : {-s.width / 2, 0.0f, s.width / 2}) pts.push_back(s.start + rot * Vector3{x, 0, z});
        return pts;
    }
    // One row per 10 degrees but never fewer than 8 steps, so a 45 degree bend is still sampled
    // closely.
    const int n = std::max(8, static_cast<int>(std::fabs(s.sweep) / 10));
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / n, a = (s.startAngle + s.sweep * t) * kDeg;
        const Vector3 out{std::sin(a), 0, std::cos(a)};
        for (float off : {-s.width / 2, 0.0f, s.width / 2})
            pts.push_back(s.start + out * (s.radius + off) + Vector3{0, s.rise * t, 0});
    }
    return pts;
}

// Ground plan only: height is the caller's business. A positive margin enlarges the volume, the
// opposite of InsideSpot.
bool InsideVolume(const CourseVolume& v, const Vector3& p, float margin) {
    const Vector3 local = Quaternion::Inverse(Quaternion::Euler(0, v.heading, 0)) * (p - v.position);
    return std::fabs(local.x) <= v.size.x / 2 + margin && std::fabs(local.z) <= v.size.z / 2 + margin;
}

// Here the margin shrinks the spot: 3 m wide with a margin of 1 leaves 0.5 m either side of its
// centre. Height is ignored.
bool InsideSpot(const CourseSpot& s, const Vector3& p, float margin) {
    const Vector3 local =
        Quaternion::Inverse(Quaternion::Euler(0, s.pose.heading, 0)) * Flat(p - s.pose.position);
    return std::fabs(local.x) <= s.width / 2 - margin && std::fabs(local.z) <= s.length / 2 - margin;
}

float DistanceToLine(const Course& c, const Vector3& p) {
    float best = 1e30f;
    for (size_t i = 0; i + 1 < c.line.size(); ++i) {
        const Vector3 a = c.line[i].position, ab = c.line[i + 1].position - a;
        const float len2 = Vector3::Dot(ab, ab);
        // Clamping keeps the nearest point on the segment, and a repeated line point, of zero
        // length, counts as a single point instead of dividing by zero.
        const float t = len2 > 0 ? std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, Vector3::Distance(p, a + ab * t));
    }
    return best;
}

std::string Num(float f) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", f);
    return b;
}

std::string Where(const Vector3& p) { return "(" + Num(p.x) + ", " + Num(p.y) + ", " + Num(p.z) + ")"; }

}  // namespace

// The line must hold at least one point, since its front and back are read without a test.
std::vector<std::string> CourseValidator::Check(const Course& c) {
    std::vector<std::string> out;
    auto problem = [&](const std::string& field, const std::string& what) {
        out.push_back(c.file + ": " + field + ": " + what);
    };

    if (!HeightNear(c, c.start.position, 0.3f, 0.3f))
        problem("start", "not on a surface at " + Where(c.start.position));

    // Spots take the level car with room around it.
    auto spotSize = [&](const CourseSpot& s, const std::string& field) {
        // With the present constants a spot needs at least 2.7 m by 5.4 m.
        if (s.width < kCarWidth + kSpotMarginWidth)
            problem(field + ".width", "narrower than the car and its margin");
        if (s.length < kCarLength + kSpotMarginLength)
            problem(field + ".length", "shorter than the car and its margin");
        if (!HeightNear(c, s.pose.position, 0.3f, 0.3f)) problem(field, "not on a surface");
    };
    spotSize(c.finish, "finish");
    if (c.pickup) spotSize(*c.pickup, "pickup");

    // The line: from the start, on surfaces or in flight off a ramp, to the final spot.
    if (Vector3::Distance(c.line.front().position, c.start.position) > 2.0f)
        problem("line[0]", "does not begin at the start");
    if (!InsideSpot(c.finish, c.line.back().position, 1.0f))
        problem("line", "does not end inside the final spot");
    if (c.pickup) {
        bool stops = false;
        for (const CourseLinePoint& p : c.line)
            if (p.action == LineAction::StopForPassenger && InsideSpot(*c.pickup, p.position, 0.8f))
                stops = true;
        if (!stops) problem("line", "never stops in the pick-up spot");
    }
    if (c.endPoint && !InsideSpot(c.finish, c.endPoint->position, 0.5f))
        problem("dropPoint", "not inside the final spot");

    // Both outlive a segment, so a jump that spans several line points is measured as one flight.
    // A lastSurface of -1 means nothing has been touched yet, and being airborne then counts as
    // leaving without a ramp.
    float flight = 0;
    int lastSurface = -1;
    for (size_t i = 0; i + 1 < c.line.size(); ++i) {
        const Vector3 a = c.line[i].position, b = c.line[i + 1].position;
        const float len = Vector3::Distance(a, b);
        // Rounding up keeps samples within kStep: 10.4 m gives 11 samples 0.95 m apart. The
        // minimum of 1 covers two equal points.
        const int n = std::max(1, static_cast<int>(std::ceil(len / kStep)));
        for (int k = 0; k < n; ++k) {
            // k stops before n because b is the first sample of the next segment; including it
            // would report it twice.
            const Vector3 p = Vector3::LerpUnclamped(a, b, static_cast<float>(k) / n);
            const std::string field = "line[" + std::to_string(i) + "]";
            int which = -1;
            std::optional<float> h = HeightNear(c, p, kAbove, kBelow, &which);
            if (h) {
                // Two surfaces meeting at different heights under the line are a step the car hits.
                std::vector<float> all;
                for (const CourseSurface& s : c.surfaces) SurfaceHeights(s, p, all);
                for (float other : all)
                    if (std::fabs(other - *h) > 0.12f && std::fabs(other - *h) < 1.2f)
                        problem(field, "overlapping surfaces at " + Where(p) + " differ by " +
                                           Num(std::fabs(other - *h)) + " m");
                flight = 0;
                lastSurface = which;
            } else {
                // Flight is measured along the drawn line, so an arched jump counts for more than
                // the straight gap.
                flight += len / n;
                const bool offRamp = lastSurface >= 0 && c.surfaces[lastSurface].kind == SurfaceKind::Ramp;
                if (!offRamp) {
                    problem(field, "leaves the surfaces at " + Where(p) + " without a ramp");
                    // Ends this segment only; the next one starts with the same flight and
                    // lastSurface.
                    break;
                }
                if (flight > kMaxJump) {
                    problem(field, "a jump longer than " + Num(kMaxJump) + " m at " + Where(p));
                    break;
                }
            }
            // Solid props on the way, with half the car's width to spare.
            for (size_t j = 0; j < c.props.size(); ++j) {
                const CourseProp& prop = c.props[j];
                if (!prop.hurdle) continue;
                const Vector3 size = CoursePropCatalogue::Size(prop.name);
                const Vector3 local =
                    Quaternion::Inverse(Quaternion::Euler(0, prop.heading, 0)) * Flat(p - prop.position);
                // Tested in the prop's own frame: one 2 m wide at scale 1 blocks within 1 + 0.95 =
                // 1.95 m of its centre. The line clears it by passing 0.5 m over its top, or 1.5 m
                // under its base.
                if (std::fabs(local.x) < size.x * prop.scale.x / 2 + kCarWidth / 2 &&
                    std::fabs(local.z) < size.z * prop.scale.z / 2 + kCarWidth / 2 &&
                    p.y - prop.position.y < size.y * prop.scale.y + 0.5f && prop.position.y - p.y < 1.5f)
                    problem("pieces (prop " + std::to_string(j) + " " + prop.name + ")",
                            "stands on the line at " + Where(p));
            }
        }
        // One misplaced piece can give a message at each sample, so the walk stops after the
        // segment that passes 20. The checks below still run.
        if (out.size() > 20) break;
    }

    // Every pick-up lies where the line passes.
    auto reach = [&](const Vector3& p, const std::string& field) {
        // The distance is taken in space, so height counts as well as ground plan.
        if (DistanceToLine(c, p) > kReach) problem(field, "out of the line's reach at " + Where(p));
    };
    for (size_t i = 0; i < c.coins.size(); ++i) reach(c.coins[i], "coins[" + std::to_string(i) + "]");
    for (size_t i = 0; i < c.checkpoints.size(); ++i)
        reach(c.checkpoints[i].position, "checkpoints[" + std::to_string(i) + "]");
    // Canisters are measured from 1 m above their position, so one 5 m straight below the line is
    // just within the 4 m reach.
    for (size_t i = 0; i < c.nitros.size(); ++i)
        reach(c.nitros[i].position + Vector3{0, 1, 0}, "nitro[" + std::to_string(i) + "]");
    for (size_t i = 0; i < c.boostPads.size(); ++i)
        reach(c.boostPads[i].position, "boostPads[" + std::to_string(i) + "]");
    for (size_t i = 0; i < c.slowMotion.size(); ++i)
        reach(c.slowMotion[i].position, "slowMotion[" + std::to_string(i) + "]");

    // Fall planes under every raised piece.
    for (size_t i = 0; i < c.surfaces.size(); ++i)
        for (const Vector3& p : SurfaceSamples(c.surfaces[i])) {
            // Pieces no higher than half a metre need no plane.
            if (p.y <= 0.5f) continue;
            bool caught = false;
            // position is the volume's centre, so half its height gives the top, which must lie
            // more than 1 m below the sample: a volume centred at 1 and 2 m tall serves samples
            // above 3 m.
            for (const CourseVolume& v : c.fallPlanes)
                if (v.position.y + v.size.y / 2 < p.y - 1.0f && InsideVolume(v, p, -0.01f)) caught = true;
            if (!caught) {
                problem("pieces[" + std::to_string(i) + "]", "no fall plane under " + Where(p));
                // One message per piece is enough.
                break;
            }
        }
    return out;
}

std::vector<std::string> CourseValidator::CheckAll() {
    std::vector<std::string> out;
    for (CourseMode mode : {CourseMode::Stunt, CourseMode::Parking}) {
        const int want = mode == CourseMode::Stunt ? LevelCounts::kStunt : LevelCounts::kParking;
        const int have = CourseLoader::Count(mode);
        // A wrong count is reported, but the courses that exist are still checked.
        if (have != want)
            out.push_back(std::string(ModeName(mode)) + ": " + std::to_string(have) +
                          " courses, the level lists show " + std::to_string(want));
        for (int level = 1; level <= have; ++level) {
            std::string error;
            std::optional<Course> c = CourseLoader::Load(mode, level, &error);
            if (!c) {
                // A course that fails to load adds the loader's message in place of its checks.
                out.push_back(error);
                continue;
            }
            for (std::string& p : Check(*c)) out.push_back(std::move(p));
        }
    }
    return out;
}

}  // namespace content
