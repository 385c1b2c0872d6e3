/*
 * Turns the JSON text of a course into a Course, or into a single message saying which field was
 * refused. Load finds the embedded text by its path and hands it to Parse, which checks the size,
 * parses the JSON and calls ReadCourse. From there a Reader wraps each JSON object, and a failed
 * check throws a FieldError that unwinds through the nested readers to Parse, so a half-read
 * Course never gets out. A Reader records the keys it fetched and Done refuses the others, so Done
 * has to come after the last read. Limits on single fields sit beside the reads, while rules that
 * tie fields together run near the end of ReadCourse.
 */
#include "content/levels/CourseLoader.h"

#include <cmath>
#include <set>
#include <stdexcept>

#include "content/levels/CourseFiles.h"
#include "engine/io/JsonValue.h"

namespace content {

namespace {

using engine::Vector3;
using json = engine::JsonValue;

// A field that fails a check: thrown inside the reader, caught once at Parse.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads one JSON object, remembering its path for messages and refusing keys it was not asked for.
class Reader {
public:
    // Keeps only a reference to the JSON object, so the parsed document must outlive the reader.
    // The object check comes first because the later calls look keys up by name.
    Reader(const json& j, std::string path) : j_(j), path_(std::move(path)) {
        if (!j_.isObject()) Fail(path_, "expected an object");
    }
    ~Reader() = default;

    // Call once all fields were read: any other key is an error.
    void Done() const {
        // Compares the object's keys with those Get recorded. A field that is added to the format
        // but not read here makes files that use it fail.
        for (const auto& [key, value] : j_.members())
            if (!seen_.count(key)) Fail(Path(key), "unknown key");
    }

    // Does not mark the key as seen. An optional field that is found still has to be fetched
    // through Get, or Done reports it as unknown.
    bool Has(const std::string& key) const { return j_.Find(key) != nullptr; }
    // The one place that marks a key as seen, so the typed readers below go through it. The
    // reference points into the parsed document and is not a copy.
    const json& Get(const std::string& key) {
        seen_.insert(key);
        const json* v = j_.Find(key);
        if (!v) Fail(Path(key), "missing");
        return *v;
    }
    // In the reader for "pieces[4]" the key "width" becomes "pieces[4].width". The top-level
    // reader has an empty path, so its keys appear without a leading dot.
    std::string Path(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }

    float Number(const std::string& key, float lo, float hi) {
        return CheckNumber(Get(key), Path(key), lo, hi);
    }
    // The fallback is returned without a range check, so a default must itself be a value the rest
    // of the code accepts.
    float Number(const std::string& key, float lo, float hi, float fallback) {
        return Has(key) ? Number(key, lo, hi) : fallback;
    }
    int Integer(const std::string& key, int lo, int hi) {
        const json& v = Get(key);
        if (!v.isInteger()) Fail(Path(key), "expected an integer");
        // The range test runs on the wide integer, before the cast to int, so a huge number is
        // refused and cannot wrap round into the allowed range.
        const long long n = v.integer();
        if (n < lo || n > hi)
            Fail(Path(key), "out of range " + std::to_string(lo) + ".." + std::to_string(hi));
        return static_cast<int>(n);
    }
    bool Bool(const std::string& key, bool fallback) {
        if (!Has(key)) return fallback;
        const json& v = Get(key);
        if (!v.isBool()) Fail(Path(key), "expected true or false");
        return v.boolean();
    }
    std::string String(const std::string& key, size_t maxLength) {
        const json& v = Get(key);
        if (!v.isString()) Fail(Path(key), "expected a string");
        std::string s = v.string();
        if (s.size() > maxLength) Fail(Path(key), "longer than " + std::to_string(maxLength) + " characters");
        return s;
    }
    // The limit works both ways: each component must lie between -limit and +limit. Fields that
    // need positive values, such as sizes and scales, test that separately afterwards.
    Vector3 Vec(const std::string& key, float limit) { return CheckVec(Get(key), Path(key), limit); }
    Vector3 Vec(const std::string& key, float limit, Vector3 fallback) {
        return Has(key) ? Vec(key, limit) : fallback;
    }
    // Checks the type and the entry count before ForEach touches the first entry.
    const json& List(const std::string& key) {
        const json& v = Get(key);
        if (!v.isArray()) Fail(Path(key), "expected a list");
        if (v.size() > CourseLoader::kMaxItems)
            Fail(Path(key), "more than " + std::to_string(CourseLoader::kMaxItems) + " entries");
        return v;
    }

    // Marked noreturn so that a function may end in a failure without a return value, as
    // ReadAction does. It is static so that checks on list entries can use it with a path alone.
    [[noreturn]] static void Fail(const std::string& path, const std::string& what) {
        throw FieldError(path + ": " + what);
    }
    static float CheckNumber(const json& v, const std::string& path, float lo, float hi) {
        if (!v.isNumber()) Fail(path, "expected a number");
        const double d = v.number();
        // NaN compares false with both bounds and would slip through them, hence the finite test.
        // Both ends of the range are allowed. The comparison is done in double, so the cast to
        // float below only sees values already within the float bounds.
        if (!std::isfinite(d) || d < lo || d > hi) Fail(path, "out of range " + Show(lo) + ".." + Show(hi));
        return static_cast<float>(d);
    }
    static Vector3 CheckVec(const json& v, const std::string& path, float limit) {
        // The size test guards the three index accesses below.
        if (!v.isArray() || v.size() != 3) Fail(path, "expected [x, y, z]");
        return {CheckNumber(v.items()[0], path + "[0]", -limit, limit),
                CheckNumber(v.items()[1], path + "[1]", -limit, limit),
                CheckNumber(v.items()[2], path + "[2]", -limit, limit)};
    }

private:
    // Shortens a limit for messages. std::to_string gives six decimals, so 0.5 goes from
    // "0.500000" to "0.5", and 360 goes from "360.000000" to "360." and then "360". The dot stops
    // the loop before it can eat the zero of 360.
    static std::string Show(float f) {
        std::string s = std::to_string(f);
        while (s.size() > 1 && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

    const json& j_;
    std::string path_;
    std::set<std::string> seen_;
};

constexpr float kCoord = CourseLoader::kMaxCoordinate;

// Names a list entry in messages, counting from 0: At("line", 3) gives "line[3]".
std::string At(const std::string& list, size_t i) { return list + "[" + std::to_string(i) + "]"; }

// Reads the two pose fields through the caller's reader and leaves Done to the caller, so an
// object such as a spot can hold more fields beside its pose.
CoursePose ReadPose(Reader& r) {
    CoursePose p;
    p.position = r.Vec("at", kCoord);
    p.heading = r.Number("heading", -360, 360, 0);
    return p;
}

// For objects that are nothing but a pose: any key besides "at" and "heading" is refused.
CoursePose ReadPoseObject(const json& j, const std::string& path) {
    Reader r(j, path);
    CoursePose p = ReadPose(r);
    r.Done();
    return p;
}

CourseSpot ReadSpot(const json& j, const std::string& path) {
    Reader r(j, path);
    CourseSpot s;
    s.pose = ReadPose(r);
    s.width = r.Number("width", 1, 20);
    s.length = r.Number("length", 1, 30);
    r.Done();
    return s;
}

CourseVolume ReadVolume(const json& j, const std::string& path) {
    Reader r(j, path);
    CourseVolume v;
    v.position = r.Vec("at", kCoord);
    v.heading = r.Number("heading", -360, 360, 0);
    // Twice the coordinate limit, so one volume, such as a fall plane, can span the whole range
    // from -2000 to 2000.
    v.size = r.Vec("size", 2 * kCoord);
    // Vec accepts zero and negative components, so the edges need this extra test.
    if (v.size.x <= 0 || v.size.y <= 0 || v.size.z <= 0)
        Reader::Fail(r.Path("size"), "every edge must be positive");
    r.Done();
    return v;
}

// The leading spaces in " RoadBump" and " Walls" belong to the names. The set has to match the
// keys of Shapes() in CoursePropCatalogue.cpp character for character, so a new prop goes into
// both.
const std::set<std::string>& PropNames() {
    static const std::set<std::string> names = {
        "SimpleCone",     "BarrierCement", "WoodenCrate",   "WoodenCrate1", "Dhool",
        "ContinerYellow", "ContinerGreen", "LongColorCone", "RoundCone",    "ConeLong",
        " RoadBump",      " Walls",        "Baloon"};
    return names;
}

// Reads "kind" first, since it decides which fields are asked for. A field of another kind, such
// as "radius" on a road, is never fetched and so fails at Done.
void ReadPiece(const json& j, const std::string& path, Course& c) {
    Reader r(j, path);
    const std::string kind = r.String("kind", 16);
    if (kind == "prop") {
        CourseProp p;
        p.name = r.String("name", 32);
        if (!PropNames().count(p.name))
            Reader::Fail(r.Path("name"), "no catalogue prop named \"" + p.name + "\"");
        p.position = r.Vec("at", kCoord);
        p.heading = r.Number("heading", -360, 360, 0);
        p.scale = r.Vec("scale", 50, {1, 1, 1});
        if (p.scale.x <= 0 || p.scale.y <= 0 || p.scale.z <= 0)
            Reader::Fail(r.Path("scale"), "must be positive");
        // Road bumps are driven over and balloons are dressing; everything else stops the level when touched.
        p.hurdle = r.Bool("hurdle", p.name != " RoadBump" && p.name != "Baloon");
        c.props.push_back(p);
    } else if (kind == "road" || kind == "ramp" || kind == "bridge" || kind == "lot") {
        CourseSurface s;
        // The last branch can only be a lot, because the enclosing condition admits just these
        // four kinds. A new kind must be added in both places.
        s.kind = kind == "road"     ? SurfaceKind::Road
                 : kind == "ramp"   ? SurfaceKind::Ramp
                 : kind == "bridge" ? SurfaceKind::Bridge
                                    : SurfaceKind::Lot;
        s.start = r.Vec("at", kCoord);
        s.heading = r.Number("heading", -360, 360, 0);
        s.length = r.Number("length", 0.5f, 500);
        s.width = r.Number("width", 1, s.kind == SurfaceKind::Lot ? 400 : 60);
        s.angle = r.Number("angle", -45, 45, 0);
        s.bank = r.Number("bank", -45, 45, 0);
        s.thickness = r.Number("thickness", 0.1f, 20, 0.5f);
        c.surfaces.push_back(s);
    } else if (kind == "loop") {
        CourseSurface s;
        s.kind = SurfaceKind::Loop;
        // For a loop, start holds the centre and not the point where the surface begins.
        s.start = r.Vec("centre", kCoord);
        s.radius = r.Number("radius", 4, 200);
        s.startAngle = r.Number("startAngle", -360, 360);
        s.sweep = r.Number("sweep", -720, 720);
        // The sign of sweep gives the turning direction, so the test is on its size: -90 passes
        // and 5 does not.
        if (std::fabs(s.sweep) < 10) Reader::Fail(r.Path("sweep"), "a loop turns at least 10 degrees");
        s.rise = r.Number("rise", -100, 100, 0);
        s.width = r.Number("width", 1, 30);
        // Keeps the radius minus half the width above zero. With radius 4 a width of 8 is refused
        // and 7.5 passes.
        if (s.width >= 2 * s.radius) Reader::Fail(r.Path("width"), "wider than the loop's diameter");
        s.bank = r.Number("bank", -45, 45, 0);
        s.thickness = r.Number("thickness", 0.1f, 5, 0.5f);
        c.surfaces.push_back(s);
    } else {
        Reader::Fail(r.Path("kind"), "expected road, ramp, bridge, lot, loop or prop, not \"" + kind + "\"");
    }
    r.Done();
}

// A point without an action is a plain driving point, so only the special points need the key.
LineAction ReadAction(Reader& r) {
    if (!r.Has("action")) return LineAction::Drive;
    const std::string a = r.String("action", 16);
    if (a == "drive") return LineAction::Drive;
    if (a == "nitro") return LineAction::Nitro;
    if (a == "pickup") return LineAction::StopForPassenger;
    if (a == "park") return LineAction::Park;
    Reader::Fail(r.Path("action"), "expected drive, nitro, pickup or park, not \"" + a + "\"");
}

template <class F>
void ForEach(Reader& r, const std::string& key, F&& f) {
    // A missing list is an error here. Callers with an optional list test Has first, while
    // "pieces" and "line" are passed straight in and must be present, though an empty "pieces"
    // list is accepted.
    if (!r.Has(key)) {
        r.Get(key);  // reports the missing list
        return;
    }
    const json& list = r.List(key);
    for (size_t i = 0; i < list.size(); ++i) f(list.items()[i], At(key, i));
}

// Reads the whole course, then checks the rules between fields, then calls Done. An unknown
// top-level key is therefore reported only when all else is in order.
Course ReadCourse(const json& root) {
    Reader r(root, "");
    Course c;
    const std::string mode = r.String("mode", 16);
    if (mode == "stunt")
        c.mode = CourseMode::Stunt;
    else if (mode == "parking")
        c.mode = CourseMode::Parking;
    else
        Reader::Fail("mode", "expected stunt or parking, not \"" + mode + "\"");
    c.level = r.Integer("level", 1, CourseLoader::kMaxLevel);
    c.title = r.Has("title") ? r.String("title", 64) : std::string();
    {
        // Nested objects get a reader of their own. Fetching "start" marks it as seen in the outer
        // reader, and the inner Done checks the keys inside it.
        Reader s(r.Get("start"), "start");
        c.start = ReadPose(s);
        s.Done();
    }
    ForEach(r, "pieces", [&](const json& j, const std::string& p) { ReadPiece(j, p, c); });
    if (r.Has("fallPlanes"))
        ForEach(r, "fallPlanes",
                [&](const json& j, const std::string& p) { c.fallPlanes.push_back(ReadVolume(j, p)); });
    if (r.Has("checkpoints"))
        ForEach(r, "checkpoints",
                [&](const json& j, const std::string& p) { c.checkpoints.push_back(ReadVolume(j, p)); });
    if (r.Has("coins"))
        ForEach(r, "coins", [&](const json& j, const std::string& p) {
            c.coins.push_back(Reader::CheckVec(j, p, kCoord));
        });
    // The three lists have the same entry type, so one loop reads them and only the target vector
    // differs.
    for (const char* key : {"nitro", "boostPads", "slowMotion"}) {
        if (!r.Has(key)) continue;
        auto& out = std::string(key) == "nitro"       ? c.nitros
                    : std::string(key) == "boostPads" ? c.boostPads
                                                      : c.slowMotion;
        ForEach(r, key, [&](const json& j, const std::string& p) { out.push_back(ReadPoseObject(j, p)); });
    }
    c.finish = ReadSpot(r.Get("finish"), "finish");
    if (r.Has("pickup")) c.pickup = ReadSpot(r.Get("pickup"), "pickup");
    if (r.Has("dropPoint")) c.endPoint = ReadPoseObject(r.Get("dropPoint"), "dropPoint");
    ForEach(r, "line", [&](const json& j, const std::string& p) {
        Reader lr(j, p);
        CourseLinePoint lp;
        lp.position = lr.Vec("at", kCoord);
        lp.speed = lr.Number("speed", 0, 60);
        lp.action = ReadAction(lr);
        lr.Done();
        c.line.push_back(lp);
    });
    // Must stay ahead of the next check, because back() on an empty vector is undefined.
    if (c.line.size() < 2) Reader::Fail("line", "needs at least two points");
    if (c.line.back().action != LineAction::Park)
        Reader::Fail(At("line", c.line.size() - 1) + ".action", "the last point must be park");
    // Names the field that is absent: with a pickup but no drop point it reports "dropPoint", and
    // with neither it reports "pickup".
    if (c.mode == CourseMode::Parking && (!c.pickup || !c.endPoint))
        Reader::Fail(c.pickup ? "dropPoint" : "pickup", "missing (parking courses carry a passenger)");
    if (c.mode == CourseMode::Stunt && (c.pickup || c.endPoint))
        Reader::Fail(c.pickup ? "pickup" : "dropPoint", "only parking courses carry a passenger");
    r.Done();
    return c;
}

}  // namespace

const char* ModeName(CourseMode mode) { return mode == CourseMode::Stunt ? "stunt" : "parking"; }

std::optional<Course> CourseLoader::Parse(std::string_view text, const std::string& file,
                                          std::string* error) {
    // Callers may pass a null error pointer when they only need to know whether parsing worked.
    auto fail = [&](const std::string& what) -> std::optional<Course> {
        if (error) *error = file + ": " + what;
        return std::nullopt;
    };
    if (text.size() > kMaxFileBytes) return fail("larger than " + std::to_string(kMaxFileBytes) + " bytes");
    std::string why;
    const std::optional<json> root = json::Parse(text, &why);
    if (!root) return fail(why);
    try {
        Course c = ReadCourse(*root);
        c.file = file;
        return c;
    } catch (const FieldError& e) {
        // Only FieldError becomes a message. Other exceptions, such as a failed allocation, pass
        // on to the caller.
        return fail(e.what());
    }
}

namespace {
// Must give the same form as the embedded paths: stunt level 1 becomes "stunt/01.json", padded to
// two digits.
std::string FileName(CourseMode mode, int level) {
    char name[32];
    std::snprintf(name, sizeof name, "%s/%02d.json", ModeName(mode), level);
    return name;
}
}  // namespace

std::optional<Course> CourseLoader::Load(CourseMode mode, int level, std::string* error) {
    const std::string path = FileName(mode, level);
    for (const CourseFile& f : EmbeddedCourseFiles()) {
        if (f.path != path) continue;
        std::optional<Course> c = Parse(f.text, path, error);
        // The file states its own mode and level. One copied to a new path without updating them
        // is refused, so a course cannot load as the wrong level.
        if (c && (c->mode != mode || c->level != level)) {
            if (error)
                *error = path + ": mode and level say " + ModeName(c->mode) + " " + std::to_string(c->level);
            return std::nullopt;
        }
        return c;
    }
    if (error) *error = path + ": no such course";
    return std::nullopt;
}

// Counts paths without parsing them, so a file that fails to load still counts. The result equals
// the highest level only while the files are numbered from 1 without gaps.
int CourseLoader::Count(CourseMode mode) {
    const std::string prefix = std::string(ModeName(mode)) + "/";
    int n = 0;
    for (const CourseFile& f : EmbeddedCourseFiles())
        if (f.path.substr(0, prefix.size()) == prefix) ++n;
    return n;
}

}  // namespace content
