// The parking levels' passenger on the real parking course with the real level
// cars and passenger models: the model and seat numbers over runs, the parking
// bar, boarding and seating, the drop-off, and the driver's seating.
#include <string>
#include <vector>

#include "content/templates/CharacterTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "game/levels/CharacterSittingScript.h"
#include "game/levels/IKScript.h"
#include "game/levels/IKScriptPassenger.h"
#include "game/levels/PassengerSitScript.h"
#include "tests/levels/VehicleManagerFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class PassengerTest : public VehicleManagerFixture {
protected:
    // Parking level 1 as the game opens it, with `vehicle`, past the intro's count-down
    // (which shows the controls at its end); its course has the pick-up spot.
    void OpenParking(int vehicle) {
        OpenLevel(1, vehicle, 1);
        ASSERT_NE(Body(), nullptr);  // the course's start put the car in play
        ASSERT_TRUE(PassengerSitScript::instance);
        Run(5.0);
    }
    static PassengerSitScript& Spot() { return *PassengerSitScript::instance; }

    static engine::Image* Bar() { return GameManagerScript::instance->ParkingBar.get(); }
    static GameObject* Gauge() { return Bar()->transform()->parent()->gameObject(); }
    void DriveInto(const PassengerSitScript& spot) {
        Car()->transform()->SetPositionAndRotation(spot.transform()->position() + Vector3{0, 0.3f, 0},
                                                   spot.transform()->rotation());
        Body()->SetVelocity({});
    }
    // Back to the course's start, well away from the spot.
    void DriveOut() {
        Car()->transform()->SetPositionAndRotation({0, 0.3f, 0}, engine::Quaternion::identity());
        Body()->SetVelocity({});
    }
    // Runs until the passenger is seated (the spot switches itself off), at most `seconds`.
    bool RunUntilSeated(PassengerSitScript& spot, double seconds) {
        return RunUntil([&] { return !spot.enabled(); }, seconds);
    }
};

TEST_F(PassengerTest, PassengerNumberAdvancesOverRunsAndWrapsOutOfRangeValues) {
    // A fresh profile: the first five parking runs take models and seats 1, 2, 3, 4 and 0.
    std::vector<int> numbers;
    for (int i = 0; i < 6; ++i) {
        OpenLevel(1, 0, 1);
        PassengerSitScript& spot = Spot();
        numbers.push_back(spot.randomNum);
        EXPECT_EQ(ProfileKeys::PassengerNum.Get(), spot.randomNum);
        ASSERT_TRUE(spot.tempPassenger);
        EXPECT_EQ(spot.tempPassenger->name(),
                  content::CharacterTemplates::Passengers()[spot.randomNum]->name);
    }
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 0, 1}));

    const struct {
        int stored, next;
    } cases[] = {{0, 1}, {3, 4}, {4, 0}, {5, 0}, {-1, 0}, {-2147483647, 0}, {2147483647, 0}};
    for (const auto& c : cases) {
        ProfileKeys::PassengerNum.Set(c.stored);
        OpenLevel(1, 0, 1);
        EXPECT_EQ(Spot().randomNum, c.next) << c.stored;
        EXPECT_EQ(ProfileKeys::PassengerNum.Get(), c.next) << c.stored;
    }
}

TEST_F(PassengerTest, ParkingBarFillsWhileParkedAndDrainsAfterLeaving) {
    OpenParking(8);
    PassengerSitScript* spot = &Spot();
    ASSERT_NE(Bar(), nullptr);
    Bar()->SetFillAmount(0.0f);
    DriveInto(*spot);
    Run(1.0);
    EXPECT_NEAR(Bar()->fillAmount(), 0.7f, 0.05f);
    DriveOut();
    Run(0.5);
    EXPECT_NEAR(Bar()->fillAmount(), 0.35f, 0.05f);
    DriveInto(*spot);
    Run(0.5);
    EXPECT_NEAR(Bar()->fillAmount(), 0.7f, 0.05f);
}

TEST_F(PassengerTest, FullBarBoardsThePassengerWhoSitsHoldingOnAndTheCarDrivesAgain) {
    // A car with its rear door and a rickshaw without one: the same waits, the
    // rickshaw's three seats taken by seat number modulo three.
    const struct {
        int vehicle;
        bool door;
    } cases[] = {{8, true}, {3, false}};
    ForEachFresh(cases, [&](const auto& c) {
        ProfileKeys::PassengerNum.Set(3);  // this spot's passenger takes seat number 4
        OpenParking(c.vehicle);
        auto* seating = Car()->GetComponent<CharacterSittingScript>();
        ASSERT_EQ(seating->rightDoor != nullptr, c.door);
        PassengerSitScript* spot = &Spot();
        ASSERT_EQ(spot->randomNum, 4);
        engine::Transform* seat = seating->passengerPosition[4 % seating->passengerPosition.size()].get();

        DriveInto(*spot);
        ASSERT_TRUE(RunUntil([&] { return Bar()->fillAmount() > 0.5f; }, 2.0));
        EXPECT_TRUE(Gauge()->activeInHierarchy());  // the gauge shows
        ASSERT_TRUE(RunUntil([&] { return !Gauge()->activeSelf(); }, 3.0));
        // Boarding: the car is snapped onto the spot and held; the controls go away.
        EXPECT_TRUE(Body()->isKinematic());
        EXPECT_NEAR(Vector3::Distance(Car()->transform()->position(), spot->transform()->position()), 0,
                    1e-3f);
        EXPECT_NEAR(Vector3::Distance(Car()->transform()->forward(), spot->transform()->forward()), 0, 1e-3f);
        EXPECT_FALSE(GameManagerScript::instance->Controls->activeSelf());
        EXPECT_EQ(VehicleManagerScript::lastpointPosition.get(), spot->transform());
        EXPECT_EQ(seating->Passenger.get(), spot->tempPassenger.get());

        // 1.9 + 0.4 + 1 + 1 s of boarding, door or not, then the slide to the seat.
        Run(4.2);
        EXPECT_FALSE(spot->isSit);
        Run(0.2);
        EXPECT_TRUE(spot->isSit);
        ASSERT_TRUE(RunUntilSeated(*spot, 30.0));
        EXPECT_EQ(spot->Passenger->transform()->parent(), Car()->transform());
        EXPECT_NEAR(Vector3::Distance(spot->Passenger->transform()->position(), seat->position()), 0, 1e-3f);
        EXPECT_FALSE(Body()->isKinematic());
        EXPECT_FALSE(spot->passengerPickBox->activeSelf());

        // 3.5 s later it holds on and the player drives again.
        Run(3.4);
        EXPECT_FALSE(GameManagerScript::instance->Controls->activeSelf());
        Run(0.2);
        EXPECT_TRUE(GameManagerScript::instance->Controls->activeSelf());
        ASSERT_TRUE(spot->_ikScriptPassenger);
        EXPECT_TRUE(spot->_ikScriptPassenger->enabled());
        EXPECT_TRUE(spot->_ikScriptPassenger->rightPoint);
    });
}

TEST_F(PassengerTest, DropPointAfterSeatingCompletesTheLevelAndBeforeIsNoDropOff) {
    OpenParking(8);
    auto* seating = Car()->GetComponent<CharacterSittingScript>();
    // A drop point and end point on the lot away from the final bay, which would end the level itself.
    GameObject* end = GameObject::Create("ParkingEnd");
    end->transform()->SetPositionAndRotation({-8, 0.3f, 6}, engine::Quaternion::Euler(0, 180, 0));
    seating->ParkingEndPoint = end->transform();
    auto dropPoint = [&] {
        GameObject* drop = GameObject::Create("DropPoint");
        drop->SetTag("dropPoint");
        drop->transform()->SetPosition(Car()->transform()->position());
        auto* box = drop->AddComponent<engine::BoxCollider>();
        box->SetSize({6, 4, 8});
        box->SetIsTrigger(true);
        return drop;
    };

    GameObject* early = dropPoint();
    Run(1.0);
    EXPECT_TRUE(early->activeSelf());
    EXPECT_FALSE(GameManagerScript::GameComplete);
    engine::Destroy(early);

    PassengerSitScript* spot = &Spot();
    DriveInto(*spot);
    ASSERT_TRUE(RunUntilSeated(*spot, 40.0));
    Run(4.0);
    DriveOut();
    GameObject* drop = dropPoint();
    Run(1.4);
    EXPECT_FALSE(drop->activeSelf());
    EXPECT_FALSE(GameManagerScript::instance->Controls->activeSelf());
    EXPECT_NEAR(Vector3::Distance(Car()->transform()->position(), end->transform()->position()), 0, 1e-3f);
    EXPECT_TRUE(Body()->isKinematic());
    EXPECT_FALSE(GameManagerScript::GameComplete);
    Run(4.0);  // the door, the passenger out, and 3.2 s later the level completes
    EXPECT_TRUE(GameManagerScript::GameComplete);
    EXPECT_TRUE(seating->endpointMove);
    // The passenger walks off toward the end point until the level hides the car with the complete panel.
    auto left = [&] {
        return Vector3::Distance(seating->Passenger->transform()->position(), seating->EndPoint->position());
    };
    const float before = left();
    Run(2.0);
    EXPECT_NEAR(left(), before - 1.0f, 0.05f);
    Run(3.0);
    EXPECT_FALSE(Car()->activeInHierarchy());
}

TEST_F(PassengerTest, DriverSlidesOntoTheSeatAndTakesTheWheelOnce) {
    OpenLevel(0, 8);
    auto* seating = Car()->GetComponent<CharacterSittingScript>();
    auto* pose = seating->Driver->GetComponentInChildren<IKScript>(true);
    ASSERT_TRUE(RunUntil(
        [&] { return seating->Driver->transform()->position() == seating->driverPosition->position(); },
        10.0));
    EXPECT_FALSE(pose->enabled());
    EXPECT_TRUE(seating->IsInvoking(&CharacterSittingScript::activeIk));
    Run(3.6);
    EXPECT_TRUE(pose->enabled());
    // Seated from then on, with no more calls piling up.
    Run(2.0);
    EXPECT_FALSE(seating->IsInvoking(&CharacterSittingScript::activeIk));
}

}  // namespace
