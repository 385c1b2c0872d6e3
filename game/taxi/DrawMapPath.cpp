/*
 * Keeps a route line drawn from this object to Target along the road area of the navigation mesh.
 * Start finds or creates the line renderer, Update counts frames and calls Recompute at intervals,
 * and both Recompute and SetDestinationAtFirst hand their corners to Draw. The last route that had
 * corners is kept in aa, to be shown while the object is off the road.
 */
#include "game/taxi/DrawMapPath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/TextureFactory.h"
#include "game/taxi/GamePlayScript.h"

engine::Ref<DrawMapPath> DrawMapPath::_instance;

// Turns an area name into a one-bit mask, so index 3 gives 8. Zero means the area is unknown, and
// callers must then draw nothing; the caller's flag limits the warning to one.
int DrawMapPath::AreaMask(std::string_view areaName, bool& warned) {
    const int index = engine::NavMesh::GetAreaFromName(areaName);
    if (index >= 0 && index < engine::NavMesh::kMaxAreas) return 1 << index;
    if (!warned)
        engine::Debug::LogWarning("Route: no navigation area \"" + std::string(areaName) +
                                  "\"; no route is drawn");
    warned = true;
    return 0;
}

void DrawMapPath::Awake() {
    _instance = this;
    isTaxi = false;
}

void DrawMapPath::Start() {
    // A line that is already set is kept, and so is a renderer found on the controller's line
    // object; a ribbon is added only when neither exists.
    if (line) return;
    GamePlayScript* controller = GamePlayScript::_instance.get();
    engine::GameObject* lineObject = controller ? controller->line.get() : nullptr;
    if (!lineObject) return;
    line = lineObject->GetComponent<engine::LineRenderer>();
    if (!line) AddRibbon(*lineObject);
}

void DrawMapPath::AddRibbon(engine::GameObject& lineObject) {
    // One textured strip: a single draw however long the route.
    static const engine::MaterialPtr material = [] {
        auto m = std::make_shared<engine::Material>("RouteRibbon", engine::Color::white(),
                                                    engine::Shading::Transparent);
        m->mainTexture = engine::TextureFactory::Chevrons(engine::Color::Hex(0x35C46A, 0.92f),
                                                          engine::Color::Hex(0x1E7F43, 0.95f),
                                                          engine::Color::Hex(0xF2FFF6, 0.95f));
        m->castShadows = false;
        return m;
    }();
    auto* renderer = lineObject.AddComponent<engine::LineRenderer>();
    renderer->alignment = engine::LineAlignment::Flat;
    renderer->SetWidth(kLineWidth);
    renderer->material = material;
    renderer->textureMode = engine::LineTextureMode::Tile;
    renderer->tileLength = kChevronLength;
    line = renderer;
    // Lets Update scroll the texture; a renderer that was not added here keeps its own offset.
    ownsRibbon_ = true;
}

void DrawMapPath::Update() {
    // The offset wraps at one tile, so 1.25 becomes 0.25 and the value stays small however long
    // the ride.
    if (ownsRibbon_)
        if (engine::LineRenderer* renderer = line.get())
            renderer->textureOffset =
                std::fmod(renderer->textureOffset + kChevronSpeed * engine::Time::deltaTime(), 1.0f);
    counter += 1;
    // With a waitTime of 10 the route is recomputed when counter reaches 11. Frames without a
    // target count too, so a target set after a long pause gets its route on the next Update.
    if (!Target || counter <= waitTime) return;
    counter = 0;
    Recompute();
}

void DrawMapPath::Recompute() {
    RoadArea = AreaMask(roadAreaName, warnedArea_);
    if (RoadArea == 0) {
        // Clears the line but leaves aa alone.
        Draw({}, 0);
        return;
    }
    const engine::NavMesh* mesh = engine::NavMesh::Current();
    const engine::Vector3 from = transform()->position();
    if (mesh && mesh->SamplePosition(from, kSampleRadius, RoadArea, hit)) {
        mesh->CalculatePath(from, Target->position(), RoadArea, path);
        Draw(path.corners, static_cast<int>(path.corners.size()));
        // A path without corners blanks the line for now, yet must not overwrite the route kept
        // for driving off the road.
        if (!path.corners.empty()) {
            aa = path.corners;
            totalPositions = static_cast<int>(aa.size());
        }
    } else {
        // Off the road (or no mesh yet): keep showing the last good route.
        Draw(aa, totalPositions);
    }
}

void DrawMapPath::ResetTarget() {
    // Start and end now coincide, so the next Recompute on the road replaces the old route with
    // one that leads nowhere.
    Target = transform();
    isTaxi = true;
}

// Draws at once from the given start instead of waiting for the counter. Neither aa nor the
// counter changes, so the next Recompute replaces this line.
void DrawMapPath::SetDestinationAtFirst(const engine::Transform* startTrans) {
    if (!startTrans || !Target) return;
    RoadArea = AreaMask(roadAreaName, warnedArea_);
    const engine::NavMesh* mesh = engine::NavMesh::Current();
    if (RoadArea == 0 || !mesh) {
        Draw({}, 0);
        return;
    }
    mesh->CalculatePath(startTrans->position(), Target->position(), RoadArea, path);
    Draw(path.corners, static_cast<int>(path.corners.size()));
}

void DrawMapPath::Draw(const std::vector<engine::Vector3>& points, int count) {
    engine::LineRenderer* renderer = line.get();
    if (!renderer) {
        if (!warnedNoLine_)
            engine::Debug::LogWarning("Route: " + gameObject()->name() + " has no route line");
        warnedNoLine_ = true;
        return;
    }
    // Callers pass the count apart from the points; one beyond the vector's size would make the
    // copy below read past its end.
    count = std::clamp(count, 0, static_cast<int>(points.size()));
    // Raised off the road: the ribbon stays over kerbs and camber instead of sinking into them.
    std::vector<engine::Vector3> raised(points.begin(), points.begin() + count);
    for (engine::Vector3& p : raised) p.y += kLift;
    renderer->SetPositions(raised);
}
