#include "GameFixture.h"
#include "content/city/CityLayout.h"
#include "engine/core/GameObject.h"
#include "engine/vehicle/VehicleController.h"
#include "game/taxi/SpawnHandler.h"

using engine::Prefs;

using Spawner = GameFixture;

TEST_F(Spawner, TheChosenTaxiStartsAtACityStartPointWithItsStoredTank) {
    struct Case {
        int stored;
        int expectTemplate;  // index whose taxi should be in play
    };
    for (Case c : {Case{3, 3}, Case{42, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.stored);
        TearDown();
        SetUp();
        Prefs::SetInt("CurrentVehicle", c.stored);
        Prefs::SetInt("First23", 1);  // a returning player: the stored tank is used as it is
        Prefs::SetFloat(std::to_string(c.stored) + "FuelValue", 0.4f);
        game->scenes().LoadSceneNow("CityDay");
        Frames(10);
        engine::GameObject* taxi = SpawnHandler::Selected_Taxi.get();
        ASSERT_NE(taxi, nullptr);
        EXPECT_TRUE(taxi->activeSelf());
        EXPECT_TRUE(taxi->CompareTag("Player"));
        ASSERT_TRUE(SpawnHandler::_carcontroller);
        EXPECT_TRUE(SpawnHandler::_carcontroller->enabled());
        EXPECT_EQ(SpawnHandler::instance->Taxi_number, c.stored) << "the stored value is kept";
        if (c.stored == c.expectTemplate) {
            EXPECT_FLOAT_EQ(SpawnHandler::_carcontroller->fuelTank, 0.4f) << "the tank is loaded after the taxi exists";
        } else {
            EXPECT_TRUE(engine::Debug::Contains("has no taxi; using vehicle 0"));
        }
        const content::CityLayout* city = content::CityLayout::Current();
        ASSERT_NE(city, nullptr);
        float nearest = 1e9f;
        for (const auto& p : city->startPoints)
            nearest = std::min(nearest, engine::Vector3::Distance(p.position, taxi->transform()->position()));
        EXPECT_LT(nearest, 3.0f) << "placed at one of the city's start points";
    }
}
