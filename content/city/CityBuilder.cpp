#include "content/city/CityBuilder.h"

#include "engine/physics/MeshCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/TextureFactory.h"

// The city builder's order of parts, and the final merge of the gathered geometry
// into region meshes, the ground collider and the countryside.
namespace content::city_builder {
namespace {

// Facade tile of 4x4 windows, one per 3 m floor: mostly wall (tinted by the
// vertex colour) with a tall pane and a light sill, so walls read as colour.
TexturePtr Facade(bool night) {
    auto t = std::make_shared<Texture>(64, 64, Color::white(), night ? "FacadeNight" : "FacadeDay");
    t->wrap = TextureWrap::Repeat;
    t->filter = TextureFilter::Mipmapped;
    const Color glass = night ? Color::Hex(0x1A2234) : Color::Hex(0x7FA3C4);
    for (int wy = 0; wy < 4; ++wy)
        for (int wx = 0; wx < 4; ++wx) {
            t->FillRect(wx * 16 + 3, wy * 16 + 4, 10, 1, Color::Hex(0xF4F4F4));
            t->FillRect(wx * 16 + 4, wy * 16 + 5, 8, 7, glass);
            t->FillRect(wx * 16 + 4, wy * 16 + 11, 8, 1, night ? glass : Color::Hex(0xA9C4DC));
        }
    t->MarkDirty();
    return t;
}

// Lit windows overlaid on the night facades: 8x8 panes per tile, a third of them lit.
TexturePtr NightWindows() {
    auto t = std::make_shared<Texture>(128, 128, Color::black(), "WindowsLit");
    t->wrap = TextureWrap::Repeat;
    t->filter = TextureFilter::Mipmapped;
    Rng r{77};
    for (int wy = 0; wy < 8; ++wy)
        for (int wx = 0; wx < 8; ++wx)
            if (r.Chance(0.33f)) t->FillRect(wx * 16 + 4, wy * 16 + 5, 8, 7, Color::Hex(0xFFD27A));
    t->MarkDirty();
    return t;
}

}  // namespace

void CityBuilder::Flush() {
    TexturePtr tex[kMatCount];
    tex[kRoadMat] = TextureFactory::RoadMarkings();
    tex[kZebra] = TextureFactory::ZebraCrossing();
    tex[kFacade] = Facade(settings_.night);
    tex[kWindowsLit] = settings_.night ? NightWindows() : nullptr;
    tex[kPool] = TextureFactory::RadialGlow();
    MaterialPtr mats[kMatCount];
    const char* names[kMatCount] = {"CityLit", "Road", "Zebra",     "Facade",    "WindowsLit",
                                    "Water",   "Glow", "LightPool", "CityDetail"};
    const Shading shading[kMatCount] = {Shading::Lit,   Shading::Lit,      Shading::Lit,
                                        Shading::Lit,   Shading::Additive, Shading::Lit,
                                        Shading::Unlit, Shading::Additive, Shading::Lit};
    for (int k = 0; k < kMatCount; ++k) {
        mats[k] = std::make_shared<Material>(names[k], Color::white(), shading[k]);
        mats[k]->mainTexture = tex[k];
        if (shading[k] == Shading::Additive || k == kWater) mats[k]->castShadows = false;
    }
    for (auto& [key, mb] : chunks_) {
        if (mb->vertexCount() == 0) continue;
        GameObject* go = GameObject::Create(
            std::string(names[key.second]) + "Region" + std::to_string(key.first), staticRoot_);
        go->AddComponent<MeshFilter>()->mesh = mb->Build(go->name());
        go->SetLayer(layers::kStaticCity);
        auto* r = go->AddComponent<MeshRenderer>();
        r->sharedMaterial = mats[key.second];
        r->castShadows = key.second == kLit || key.second == kFacade || key.second == kDetail;
        if (key.second == kDetail) r->cullDistance = kDetailDistance;
    }
    chunks_.clear();
    // Whatever small pieces remain are merged per region as well.
    StaticBatch::Combine(staticRoot_, kRegion);
    for (Transform* child : staticRoot_->transform()->children())
        if (child->gameObject()->name() == "StaticBatch") child->gameObject()->SetLayer(layers::kStaticCity);
    GameObject* ground = GameObject::Create("GroundCollider", staticRoot_);
    ground->SetLayer(layers::kRoad);
    ground->AddComponent<MeshCollider>()->SetMesh(
        TriangleMesh::Create(std::move(colVerts_), std::move(colIdx_), "CityGround"));
    // Grass beyond the city edge, drawn only, in tiles so the fog grades across it,
    // and in 240 m pieces so the camera culls what is out of view or past its far plane.
    for (float x0 = -1200; x0 < 1200; x0 += 240)
        for (float z0 = -1200; z0 < 1200; z0 += 240) {
            MeshBuilder country;
            country.SetColor(Color::Hex(0x62A844));
            for (float x = x0; x < x0 + 240; x += 40)
                for (float z = z0; z < z0 + 240; z += 40)
                    if (x < -kOuter - 1 || x + 40 > kOuter + 1 || z < -kOuter - 1 || z + 40 > kOuter + 1)
                        country.Plane({x + 20, -0.02f, z + 20}, 40, 40);
            if (country.vertexCount() == 0) continue;
            GameObject* far = GameObject::Create("Countryside", staticRoot_);
            far->SetLayer(layers::kStaticCity);
            far->AddComponent<MeshFilter>()->mesh = country.Build("Countryside");
            far->AddComponent<MeshRenderer>()->sharedMaterial = mats[kLit];
        }
}

void CityBuilder::Run() {
    L_.seed = settings_.seed;
    staticRoot_ = GameObject::Create("StaticGeometry", env_);
    buildingsRoot_ = GameObject::Create("Buildings", env_);
    signalsRoot_ = GameObject::Create("Signals", env_);
    L_.signalsRoot = signalsRoot_;
    gameplayRoot_ = GameObject::Create("CityGameplay", env_);
    Light* sun = GameObject::Create("Sun", env_)->AddComponent<Light>();
    RenderSettings::ApplyLook(settings_.night ? RenderLook::Night() : RenderLook::Day(), sun);

    PlanGrid();
    // Station lots are chosen before the blocks are filled so buildings leave room.
    Stations();
    Roads();
    Blocks();
    StreetFurniture();
    Signals();
    Lanes();
    PickAndStart();  // the start points first: each wants a first-ride spot ahead of it
    Spots();
    Coins();
    Hurdles();
    Volumes();
    Flush();
}

}  // namespace content::city_builder
