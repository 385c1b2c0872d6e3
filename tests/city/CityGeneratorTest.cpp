// The generated city: the same seed gives the same city, and the scene holds
// every object and volume the taxi game looks for, in usable places.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "content/city/CityGenerator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/traffic/Node.h"
#include "game/taxi/SignalScript.h"

using namespace engine;
using content::CityGenerator;
using content::CitySettings;

namespace {

// Calls f on t before its children and takes siblings in their stored order, so any result built
// up through it depends on hierarchy order as well as content.
void Walk(Transform* t, const std::function<void(Transform*)>& f) {
    f(t);
    for (Transform* c : t->children()) Walk(c, f);
}

// Hash of every object's name, tag and position under the root.
uint64_t SceneHash(GameObject* root) {
    uint64_t h = 1469598103934665603ull;
    // Xor followed by multiply makes the result depend on the order of the values, so the same
    // objects in a different order hash differently. Unsigned overflow simply wraps.
    auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    Walk(root->transform(), [&](Transform* t) {
        // The separator keeps name "ab" with tag "c" apart from name "a" with tag "bc". The
        // unsigned cast stops a negative char from being sign-extended, which would make the hash
        // depend on the platform's char type.
        for (char c : t->name() + "|" + t->gameObject()->tag()) mix(static_cast<unsigned char>(c));
        Vector3 p = t->position();
        // Positions count to a hundredth of a unit: 12.344 becomes 1234, so smaller drift can pass
        // unnoticed. Negative values wrap to large unsigned ones, which stay distinct.
        for (float v : {p.x, p.y, p.z}) mix(static_cast<uint64_t>(std::llround(v * 100.0)));
    });
    return h;
}

// Each call has an engine of its own, so the two cities compared never share a scene. The hash is
// taken before that engine goes out of scope. The navigation mesh is switched off because the hash
// reads only names, tags and positions.
uint64_t BuildHash(uint32_t seed) {
    Engine engine;
    GameObject* env = GameObject::Create("Environment");
    CitySettings s;
    s.seed = seed;
    s.navMesh = false;
    CityGenerator().Build(env, s);
    return SceneHash(env);
}

std::vector<GameObject*> Tagged(GameObject* root, const std::string& tag) {
    std::vector<GameObject*> out;
    Walk(root->transform(), [&](Transform* t) {
        if (t->gameObject()->CompareTag(tag)) out.push_back(t->gameObject());
    });
    return out;
}

}  // namespace

TEST(CityGenerator, SameSeedSameCityOtherSeedOtherCity) {
    uint64_t a = BuildHash(CitySettings::kDefaultSeed);
    EXPECT_EQ(a, BuildHash(CitySettings::kDefaultSeed));
    // Even the neighbouring seed must move, rename or retag something, since a change in rotation
    // or scale alone would not alter the hash.
    EXPECT_NE(a, BuildHash(CitySettings::kDefaultSeed + 1));
}

// GoogleTest makes a new fixture object for each test, so every test here gets a freshly built
// city and may change it freely.
class CityContent : public ::testing::Test {
protected:
    // Must stay the first member: members are initialised in declaration order, and env calls
    // GameObject::Create in its initialiser. Destruction runs in reverse, so gen goes while the
    // engine still exists.
    Engine engine;
    GameObject* env = GameObject::Create("Environment");
    CityGenerator gen;
    const content::CityLayout* L = nullptr;
    void SetUp() override {
        CitySettings s;
        s.navMesh = false;
        L = &gen.Build(env, s);
    }
};

TEST_F(CityContent, PublishesLayoutWithTheGameplayCounts) {
    EXPECT_EQ(content::CityLayout::Current(), L);
    EXPECT_GE(L->gasStations.size(), 3u);
    EXPECT_EQ(L->serviceStations.size(), 4u);
    EXPECT_GE(L->spots.size(), 36u);
    EXPECT_LE(L->spots.size(), 44u);
    EXPECT_EQ(L->startPoints.size(), 4u);
    EXPECT_GE(L->pickPoints.size(), 6u);
    EXPECT_GE(L->river.bridges.size(), 2u);
    EXPECT_GE(L->signals.size(), 8u);

    // The grid spans about a kilometre with blocks of 60-100 m between roads.
    for (const auto* lines : {&L->roadX, &L->roadZ}) {
        EXPECT_GT(lines->back() - lines->front(), 900.0f);
        for (size_t i = 1; i < lines->size(); ++i) {
            float block = (*lines)[i] - (*lines)[i - 1] - 2 * CityGenerator::kRoadHalfWidth;
            EXPECT_GE(block, 60.0f);
            EXPECT_LE(block, 100.0f);
        }
    }
}

TEST_F(CityContent, TaggedVolumesAndNamedObjectsAreThere) {
    struct Case {
        const char* tag;
        size_t atLeast;
    };
    for (const Case& c : std::vector<Case>{{"GasStation", 3},
                                           {"ServiceStation", 4},
                                           {"FinalPositionPath", 36},
                                           {"coin", 24},
                                           {"water", 1},
                                           {"Hurdles", 2},
                                           {"Fail", 1},
                                           {"Traffic", 8}}) {
        SCOPED_TRACE(c.tag);
        auto found = Tagged(env, c.tag);
        EXPECT_GE(found.size(), c.atLeast);
        for (GameObject* go : found) {
            auto* box = go->GetComponent<Collider>();
            // Has to be an ASSERT, because the next line dereferences the pointer. Asking for the
            // base Collider leaves the shape open; only being a trigger matters.
            ASSERT_NE(box, nullptr) << go->name();
            EXPECT_TRUE(box->isTrigger()) << go->name();
        }
    }
    // GameObject::Find skips inactive objects, so this also requires the four markers to be active
    // once the city is built.
    for (int n = 1; n <= 4; ++n)
        EXPECT_NE(GameObject::Find("ServiceStationMarker" + std::to_string(n)), nullptr) << n;

    for (const auto& spot : L->spots) {
        SCOPED_TRACE(spot.name);
        ASSERT_TRUE(spot.object);
        Transform* fp = spot.object->transform()->Find("FinalPosition");
        ASSERT_NE(fp, nullptr);
        // Asserted because GetChild(1) below throws when the index is out of range.
        ASSERT_EQ(fp->childCount(), 2);
        // The second child is where the ride ends: on the destination spot's lane, 25 m along
        // from its bay, out of reach of the customer who waits there.
        const auto& dest = L->spots[spot.destination];
        const Vector3 end = fp->GetChild(1)->position();
        EXPECT_NEAR(Vector3::Distance(end, dest.lanePoint), 25.0f, 0.01f);
        // Roads run along X or Z, so a point moved along its lane keeps one coordinate. From a
        // lane point at x 100, z 40, an end at x 125, z 40 passes, while a diagonal shift fails
        // both halves.
        EXPECT_TRUE(std::fabs(end.x - dest.lanePoint.x) < 0.01f ||
                    std::fabs(end.z - dest.lanePoint.z) < 0.01f)
            << "along the lane";
        EXPECT_TRUE(L->OnRoad(end.x, end.z));
        EXPECT_GT(Vector3::Distance(end, dest.position), 12.0f) << "beyond a waiting customer's 10 m call";
        // Straight-line distance, so the driven route is at least this long. It also rules out a
        // spot that is its own destination, where the distance would be zero.
        EXPECT_GT(Vector3::Distance(spot.lanePoint, dest.lanePoint), 300.0f);
    }

    // Looked up through the parent's transform because the object starts inactive, and
    // GameObject::Find would not return it.
    Transform* rainT = env->transform()->Find("Rain");
    ASSERT_NE(rainT, nullptr);
    GameObject* rain = rainT->gameObject();
    EXPECT_FALSE(rain->activeSelf());
    EXPECT_NE(rain->GetComponent<ParticleSystem>(), nullptr);

    // Everything the taxi drives to lies inside the play area, which the taxi must not leave.
    for (const auto& p : L->startPoints) EXPECT_TRUE(L->playArea.Contains(p.position.x, p.position.z, -20));
    for (const auto& s : L->spots)
        EXPECT_TRUE(L->playArea.Contains(s.lanePoint.x, s.lanePoint.z, -20)) << s.name;
}

TEST_F(CityContent, StartPointsAndLaneNodesSitOnLanesFacingAlongThem) {
    for (const auto& p : L->startPoints) {
        EXPECT_TRUE(L->OnRoad(p.position.x, p.position.z));
        EXPECT_EQ(L->BuildingAt(p.position.x, p.position.z), -1);
        ASSERT_TRUE(p.object);
        Vector3 f = p.object->transform()->forward();
        EXPECT_GT(std::fabs(f.x) + std::fabs(f.z), 0.99f);
        // Forward must lie along one axis. At 45 degrees both parts are about 0.71, so the sum
        // above passes at 1.41 but this check fails.
        EXPECT_TRUE(std::fabs(f.x) > 0.99f || std::fabs(f.z) > 0.99f);
    }
    // Without this, a city with no lanes would pass, as the loop below would have nothing to
    // check.
    ASSERT_FALSE(L->laneChains.empty());
    for (const auto& chain : L->laneChains) {
        ASSERT_GE(chain.nodes.size(), 2u);
        // nodes and points are parallel lists: index k means the same lane node in both.
        for (size_t k = 0; k < chain.nodes.size(); ++k) {
            Node* n = chain.nodes[k].get();
            ASSERT_NE(n, nullptr);
            EXPECT_TRUE(L->OnRoad(chain.points[k].x, chain.points[k].z)) << n->parentPath << " node " << k;
            ASSERT_TRUE(n->nextNode);
            if (k + 1 < chain.nodes.size()) {
                EXPECT_EQ(n->nextNode.get(), chain.nodes[k + 1]->transform());
                // Nodes advance the way the node faces.
                Vector3 step = chain.points[k + 1] - chain.points[k];
                // A positive dot product means the next node lies less than 90 degrees from the
                // facing direction. A step of 10 straight ahead gives 10, and one straight back
                // gives -10.
                EXPECT_GT(Vector3::Dot(step, n->directionLookAt), 0.0f);
            }
        }
        // The chain's end turns into the opposite lane rather than stopping.
        EXPECT_NE(chain.nodes.back()->nextNode->gameObject()->GetComponent<Node>(), nullptr);
    }
    for (const auto& s : L->signals) {
        ASSERT_TRUE(s.script);
        // One approach, one stop node: the script raises and clears the stop flag on the nodes in
        // this list, so the node has to sit on this signal's own stop line.
        ASSERT_EQ(s.script->wayControls.size(), 1u);
        ASSERT_TRUE(s.script->wayControls[0]);
        EXPECT_LT(Vector3::Distance(s.script->wayControls[0]->transform()->position(), s.stopLine), 0.01f);
        EXPECT_TRUE(s.script->Red && s.script->Yellow && s.script->Green && s.script->SignalTrigger);
        EXPECT_EQ(s.script->SignalTrigger->tag(), "Traffic");
    }
}
