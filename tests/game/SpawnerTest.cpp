/*
 * Checks where a ride begins: which taxi is put into play, where it stands, and what lies on the
 * road ahead of it. Two tests write the profile, load the day city and look at the taxi and
 * customer that result. The third builds cities from several seeds without loading the scene and
 * measures each start point's first ride. The helpers at the top do that measuring on the ground
 * plane, ignoring height, so that kerbs and slopes do not change a distance.
 */
#include "GameFixture.h"
#include "content/city/CityGenerator.h"
#include "content/city/CityLayout.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/vehicle/VehicleController.h"
#include "game/taxi/FinalPoint.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/SpawnHandler.h"

using engine::Prefs;
using engine::Vector3;

using Spawner = GameFixture;

namespace {

// The start point the taxi stands on, or null.
const content::CityStart* StartUnder(const content::CityLayout& city, const Vector3& taxi) {
    // The first start within 3 m wins. The result points into the layout's own list, so it is
    // valid only as long as that list is.
    for (const auto& p : city.startPoints)
        if (Vector3::Distance(p.position, taxi) < 3.0f) return &p;
    return nullptr;
}

// Metres along the lane of `start` to `p`, and how far `p` lies off that lane.
std::pair<float, float> AlongLane(const content::CityStart& start, const Vector3& p) {
    // The dot product with a unit direction gives signed metres, negative behind the start. What
    // remains after taking that part away is the sideways distance. For a start at the origin
    // facing +z, the point (2, 5, 80) gives 80 along and 2 off.
    const Vector3 ahead = start.rotation * Vector3::forward();
    const Vector3 d = Vector3{p.x, 0, p.z} - Vector3{start.position.x, 0, start.position.z};
    const float along = Vector3::Dot(d, ahead);
    return {along, (d - ahead * along).magnitude()};
}

// The direction of travel of the lane chain that runs through `p`, or zero off every lane.
Vector3 LaneDirectionAt(const content::CityLayout& city, const Vector3& p) {
    const Vector3 q{p.x, 0, p.z};
    for (const content::CityLaneChain& chain : city.laneChains)
        for (size_t i = 0; i + 1 < chain.points.size(); ++i) {
            const Vector3 a{chain.points[i].x, 0, chain.points[i].z},
                b{chain.points[i + 1].x, 0, chain.points[i + 1].z};
            const float len = Vector3::Distance(a, b);
            // Almost coincident points have no usable direction, and the division below would blow
            // up.
            if (len < 0.1f) continue;
            const Vector3 dir = (b - a) * (1.0f / len);
            // Metres from a to the foot of the perpendicular from q. Half a metre of slack at both
            // ends keeps a point at a joint from falling between two segments, so a 10 m segment
            // accepts -0.5 to 10.5. Where chains cross, the first one in the list is returned.
            const float t = Vector3::Dot(q - a, dir);
            if (t >= -0.5f && t <= len + 0.5f && (q - a - dir * t).magnitude() < 0.5f) return dir;
        }
    return {};
}

}  // namespace
TEST_F(Spawner, TheChosenTaxiStartsAtACityStartPointWithItsStoredTank) {
    struct Case {
        int stored;
        int expectTemplate;  // index whose taxi should be in play
    };
    // Index 3 has a taxi and is used as it is; 42 and -1 have none and fall back to vehicle 0.
    const Case cases[] = {Case{3, 3}, Case{42, 0}, Case{-1, 0}};
    ForEachFresh(cases, [&](Case c) {
        SCOPED_TRACE(c.stored);
        Prefs::SetInt("CurrentVehicle", c.stored);
        Prefs::SetInt("Vehicle" + std::to_string(c.stored), 1);  // owned
        Prefs::SetInt("First23", 1);  // a returning player: the stored tank is used as it is
        // The key carries the stored number, so for 42 this fills "42FuelValue". Vehicle 0 must
        // then show its own full tank of 1.0, not this 0.4.
        Prefs::SetFloat(std::to_string(c.stored) + "FuelValue", 0.4f);
        // The profile has to be complete before this call, as the scene picks the taxi and its
        // tank from it.
        game->scenes().LoadSceneNow("CityDay");
        Frames(10);
        engine::GameObject* taxi = SpawnHandler::Selected_Taxi.get();
        ASSERT_NE(taxi, nullptr);
        EXPECT_TRUE(taxi->activeSelf());
        EXPECT_TRUE(taxi->CompareTag("Player"));
        ASSERT_TRUE(SpawnHandler::_carcontroller);
        EXPECT_TRUE(SpawnHandler::_carcontroller->enabled());
        EXPECT_EQ(SpawnHandler::instance->Taxi_number, c.expectTemplate) << "the index in force";
        EXPECT_EQ(Prefs::GetInt("CurrentVehicle"), c.stored) << "the stored value is kept";
        if (c.stored == c.expectTemplate) {
            EXPECT_FLOAT_EQ(SpawnHandler::_carcontroller->fuelTank, 0.4f)
                << "the tank is loaded after the taxi exists";
        } else {
            EXPECT_TRUE(engine::Debug::Contains("has no taxi; using vehicle 0"));
            EXPECT_FLOAT_EQ(SpawnHandler::_carcontroller->fuelTank, 1.0f) << "vehicle 0's own tank";
        }
        const content::CityLayout* city = content::CityLayout::Current();
        ASSERT_NE(city, nullptr);
        // Takes the distance to the closest start, so the test does not depend on which one was
        // chosen.
        float nearest = 1e9f;
        for (const auto& p : city->startPoints)
            nearest = std::min(nearest, Vector3::Distance(p.position, taxi->transform()->position()));
        EXPECT_LT(nearest, 3.0f) << "placed at one of the city's start points";
    });
}

TEST_F(Spawner, EveryStartPointLeadsANewcomerToACustomerAheadWithADestination300To500MetresOn) {
    // The game's city, and two others to show the rule does not hang on one layout.
    for (uint32_t seed : {content::CitySettings::kDefaultSeed, 7u, 99u}) {
        engine::GameObject* env = engine::GameObject::Create("Environment");
        content::CitySettings settings;
        settings.seed = seed;
        settings.navMesh = false;
        content::CityGenerator generator;
        const content::CityLayout& city = generator.Build(env, settings);
        ASSERT_FALSE(city.startPoints.empty());
        for (const content::CityStart& start : city.startPoints) {
            SCOPED_TRACE(std::to_string(seed) + " " + (start.object ? start.object->name() : "start"));
            // ASSERT, not EXPECT, because the index is used to read the list just below.
            ASSERT_GE(start.firstRideSpot, 0);
            ASSERT_LT(static_cast<size_t>(start.firstRideSpot), city.spots.size());
            const content::CitySpot& spot = city.spots[static_cast<size_t>(start.firstRideSpot)];
            const auto [ahead, off] = AlongLane(start, spot.lanePoint);
            EXPECT_GE(ahead, 60.0f) << "room to get going and stop";
            EXPECT_LE(ahead, 150.0f) << "close enough to see the customer wave";
            EXPECT_LT(off, 0.5f) << "on the start's own lane";

            auto* point = spot.object ? spot.object->GetComponent<FinalPoint>() : nullptr;
            ASSERT_TRUE(point && point->FinalPosition);
            const Vector3 bay = point->FinalPosition->position();
            // Straight-line distance on the ground, not the length of the drive, which is checked
            // separately below.
            const float ride =
                Vector3::Distance(Vector3{spot.lanePoint.x, 0, spot.lanePoint.z}, Vector3{bay.x, 0, bay.z});
            EXPECT_GE(ride, 300.0f);
            EXPECT_LE(ride, 500.0f);

            // A short drive along the lanes: straight on, or one turn at a crossing ahead onto a
            // cross road whose lane runs on to the bay (no loop round a block to reach it).
            const auto [bayAhead, bayOff] = AlongLane(start, bay);
            const Vector3 ahead3 = start.rotation * Vector3::forward();
            ASSERT_GE(spot.destination, 0);
            const Vector3 bayLane =
                LaneDirectionAt(city, city.spots[static_cast<size_t>(spot.destination)].lanePoint);
            EXPECT_GT(bayAhead, ahead) << "the bay lies beyond the spot";
            // Half a metre or more off the start's lane means that the bay is on another road. A
            // dot product under 0.1 puts that road within about 6 degrees of a right angle.
            if (bayOff >= 0.5f) {
                ASSERT_GT(bayLane.magnitude(), 0.5f) << "the destination kerb is on a lane";
                EXPECT_LT(std::fabs(Vector3::Dot(bayLane, ahead3)), 0.1f) << "on a cross road";
                // The bay's distance along the start's lane also gives the place where the two
                // roads meet. With the spot 100 m ahead and the bay 300 m ahead and 250 m to the
                // side, the drive is 300 - 100 + 250 = 450 m, though the straight distance is only
                // about 320 m.
                const Vector3 crossing = start.position + ahead3 * bayAhead;
                // Signed along the cross road's direction of travel: a negative value means that
                // its traffic runs away from the bay, so the taxi would have to circle a block.
                const float leg =
                    Vector3::Dot(Vector3{bay.x, 0, bay.z} - Vector3{crossing.x, 0, crossing.z}, bayLane);
                EXPECT_GT(leg, 0.0f) << "its lane leads from the crossing to the bay";
                EXPECT_LE(bayAhead - ahead + leg, 500.0f) << "metres driven from the spot";
            }

            // Nothing on the lane ends the ride early: no road works and no station from the
            // start to the spot, and on to the bay when the destination is on the same road.
            const float clearTo = bayOff < 0.5f ? bayAhead : ahead;
            // Walks the lane metre by metre, and the first blocked metre ends the test.
            for (float a = 0; a <= clearTo; a += 1.0f) {
                const Vector3 p = start.position + start.rotation * Vector3::forward() * a;
                for (const content::CityRect& works : city.hurdles)
                    ASSERT_FALSE(works.Contains(p.x, p.z, 1.0f)) << a;
            }
            // A station's forecourt volume (24 m along its lane) would open its dialog.
            std::vector<content::CityStation> stations = city.gasStations;
            stations.insert(stations.end(), city.serviceStations.begin(), city.serviceStations.end());
            for (const auto& station : stations) {
                const auto [at, side] = AlongLane(start, station.lanePoint);
                // Stations further to the side belong to another road or lane and do not matter
                // here.
                if (side < 2.5f) {
                    // The volume reaches 12 m either way from its middle, and 2 m are added as
                    // slack. With 100 m to keep clear, a station at 110 fails and one at 115
                    // passes.
                    EXPECT_TRUE(at < -14.0f || at > clearTo + 14.0f) << station.name << " at " << at;
                }
            }
        }
    }
}

TEST_F(Spawner, OnlyANewFreeModeProfileFindsItsFirstCustomerWaitingAheadOfTheStart) {
    struct Case {
        int mode, delivered;
        bool waiting;
    };
    // The customer waits only when both conditions hold: mode 0 and nothing delivered yet. The
    // other two rows break one condition each.
    const Case cases[] = {Case{0, 0, true}, Case{0, 1, false}, Case{1, 0, false}};
    ForEachFresh(cases, [&](Case c) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.delivered));
        Prefs::SetInt("Mode", c.mode);
        Prefs::SetInt("CustomerDrop", c.delivered);
        game->scenes().LoadSceneNow("CityDay");
        Frames(10);
        engine::GameObject* taxi = SpawnHandler::Selected_Taxi.get();
        const content::CityLayout* city = content::CityLayout::Current();
        ASSERT_TRUE(taxi && city);
        // The start is chosen by the scene, so it is worked out from where the taxi stands.
        const content::CityStart* start = StartUnder(*city, taxi->transform()->position());
        ASSERT_NE(start, nullptr);
        ASSERT_GE(start->firstRideSpot, 0);
        const content::CitySpot& spot = city->spots[static_cast<size_t>(start->firstRideSpot)];
        auto* point = spot.object->GetComponent<FinalPoint>();
        EXPECT_EQ(static_cast<bool>(point->CurrentCustomer), c.waiting);
        // Leaves only this case; the checks below need a customer to look at.
        if (!c.waiting) return;
        engine::GameObject* who = point->CurrentCustomer.get();
        EXPECT_LT(Vector3::Distance(who->transform()->position(), spot.position), 0.5f)
            << "waits at the spot";
        EXPECT_LT(Vector3::Distance(who->transform()->position(), taxi->transform()->position()), 150.0f);
        const auto& waiting = GamePlayScript::_instance->customersList;
        // Compares addresses, so it must be this very customer and not just one like it.
        EXPECT_NE(
            std::find_if(waiting.begin(), waiting.end(), [who](const auto& r) { return r.get() == who; }),
            waiting.end())
            << "a customer like any other: picking another one up dismisses it";
    });
}
