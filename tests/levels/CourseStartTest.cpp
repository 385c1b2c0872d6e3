/*
 * Opens the level scene for one stunt and one parking level and compares what was placed in it
 * with the course data loaded separately. The path checked runs from LevelsHandler, which holds
 * the created course, through the LevelProperties and LevelScript on that course to the car, the
 * end marker and the seating script that use their points. The controls are checked on both sides
 * of the count-down, so the order of the time steps matters.
 */
#include <string>
#include <vector>

#include "StuntLevelFixture.h"
#include "content/levels/CourseLoader.h"
#include "engine/core/Find.h"
#include "game/levels/CharacterSittingScript.h"
#include "game/levels/LevelProperties.h"
#include "game/levels/LevelScript.h"
#include "game/levels/LevelsHandler.h"
#include "game/vehicle/VehicleManagerScript.h"

using engine::GameObject;
using engine::Vector3;

class CourseStart : public StuntLevelFixture {};

// In the real level scene: the created course puts the level car (and the main
// camera) at its start, in play, the end marker on its end point and the
// passenger's drop-off there; the controls wait for the count-down's end.
TEST_F(CourseStart, TheCoursePlacesTheCarTheEndMarkerAndTheDropOff) {
    struct Case {
        int mode, level;
    };
    // The plain int is cast to CourseMode below, so 0 and 1 must stay the values of stunt and
    // parking.
    ForEachFresh(std::vector<Case>{{0, 6}, {1, 9}}, [&](const Case& c) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
        std::string error;
        auto course = content::CourseLoader::Load(static_cast<content::CourseMode>(c.mode), c.level, &error);
        ASSERT_TRUE(course) << error;
        GameManagerScript& g = Open(c.mode, c.level);
        Frames(2);
        auto* handler = engine::FindObjectOfType<LevelsHandler>();
        ASSERT_TRUE(handler && handler->course());
        // The handler counts levels from 0: level 6 is stored as 5.
        EXPECT_EQ(handler->currentlevel, c.level - 1);
        auto* props = handler->course()->GetComponent<LevelProperties>();
        auto* script = handler->course()->GetComponent<LevelScript>();
        ASSERT_TRUE(props && script);

        GameObject* car = VehicleManagerScript::SelectedCar.get();
        ASSERT_NE(car, nullptr);
        EXPECT_TRUE(car->activeInHierarchy()) << "in play in both modes";
        const Vector3 start = course->start.position;
        // Both heights are set to 0, so only the distance on the ground is held to 0.5 and the
        // height of the car's origin plays no part.
        EXPECT_LT(
            Vector3::Distance(Vector3{car->transform()->position().x, 0, car->transform()->position().z},
                              Vector3{start.x, 0, start.z}),
            0.5f);
        // This compares pointers: the manager must hold the very object of the course, not one at
        // an equal position.
        EXPECT_EQ(VehicleManagerScript::lastpointPosition.get(), props->StartPosition.get());
        EXPECT_FALSE(Shown(g.Controls)) << "the count-down is still running";

        ASSERT_TRUE(g.EndPoint);
        EXPECT_TRUE(Shown(g.EndPoint));
        EXPECT_LT(
            Vector3::Distance(g.EndPoint->transform()->position(), script->EndPointPosition->position()),
            1e-3f);
        auto* seating = car->GetComponent<CharacterSittingScript>();
        ASSERT_NE(seating, nullptr);
        EXPECT_EQ(seating->ParkingEndPoint.get(), script->EndPointPosition.get());

        Run(kIntroSeconds);
        EXPECT_TRUE(Shown(g.Controls));
    });
}
