// Customers on a flat walkable square beside a small stand-in taxi (a body,
// one door point set, a door with its animator): waiting, dismissal, boarding,
// getting out, and the request panel.
#include <cmath>
#include <string>

#include "GameFixture.h"
#include "content/templates/CharacterTemplates.h"
#include "engine/anim/AnimationService.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavigationService.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/traffic/CharacterAIControl.h"
#include "engine/traffic/DestroyGameObject.h"
#include "engine/traffic/ThirdPersonCharacter.h"
#include "engine/traffic/TrafficManager.h"
#include "engine/ui/Text.h"
#include "game/menu/TimerScript.h"
#include "game/taxi/CarPoints.h"
#include "game/taxi/ClientPanel.h"
#include "game/taxi/ClientRequirement.h"
#include "game/taxi/CustomerData.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/IKScriptSingleHand.h"
#include "game/taxi/PlayerTriggerHandler.h"
#include "game/taxi/SpawnHandler.h"

namespace {

using namespace engine;
using content::CharacterTemplates;

// Returns null when nothing with that name is found, so the tests can assert that a child is gone.
// A caller that dereferences the result must know the child exists.
GameObject* Child(GameObject* root, const char* name) {
    Transform* t = root->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}

// The parts of a taxi a customer deals with, laid out as the real taxis lay them out.
struct StandInTaxi {
    // The tests' handle on the tree. These are plain pointers into objects under root and the
    // struct deletes nothing.
    GameObject* root = nullptr;
    Rigidbody* body = nullptr;
    GameObject* navPlane = nullptr;
    GameObject* stand = nullptr;  // the door position, tagged "doorPos"
    Transform* seat = nullptr;
    Transform* exit = nullptr;
    Animator* door = nullptr;
};

// Builds the whole tree under one root, so the local offsets below follow the given position and
// yaw. With the taxi at the origin and yaw 0 they are also world positions: the exit lies at (2.5,
// 0, -0.3). The door position comes back inactive and the body kinematic, which is the state
// SendToDoor and the boarding test start from.
StandInTaxi MakeTaxi(const Vector3& at, float yaw) {
    StandInTaxi t;
    t.root = GameObject::Create("Taxi");
    t.root->SetTag("Player");
    t.root->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
    auto* shape = t.root->AddComponent<BoxCollider>();
    // Centre 0.8 and height 1.4 put the shape between 0.1 and 1.5 above the root, so it does not
    // touch ground whose top is at 0.
    shape->SetCenter({0, 0.8f, 0});
    shape->SetSize({1.8f, 1.4f, 4.2f});
    t.body = t.root->AddComponent<Rigidbody>();
    t.body->SetIsKinematic(true);  // frozen, as at a pick-up
    t.navPlane = GameObject::Create("navPlane", t.root);
    // Only for its walkable surface: with no stop gauge in this scene it picks nobody up.
    t.root->AddComponent<PlayerTriggerHandler>()->navPlane = t.navPlane;

    GameObject* set = GameObject::Create("CarPointsRight", t.root);
    t.stand = GameObject::Create("DoorPosition", set);
    t.stand->SetTag("doorPos");
    // With the box below centred here, the volume spans 1.2 to 2.2 sideways and 0 to 1.8 in
    // height. The taxi's shape ends at 0.9 sideways, which leaves a gap of 0.3 between the two.
    t.stand->transform()->SetLocalPosition({1.7f, 0.9f, -0.3f});
    auto* box = t.stand->AddComponent<BoxCollider>();
    box->SetSize({1.0f, 1.8f, 1.2f});
    // A trigger reports the customer entering it without blocking the way.
    box->SetIsTrigger(true);
    auto* standBody = t.stand->AddComponent<Rigidbody>();
    // Kinematic and free of gravity, so the physics does not pull the door position away from its
    // place beside the taxi.
    standBody->SetIsKinematic(true);
    standBody->SetUseGravity(false);
    // Off until SendToDoor switches it on. Reaching it switches it off again, and the tests use
    // that to tell whether a customer arrived.
    t.stand->SetActive(false);

    GameObject* seat = GameObject::Create("SittingPosition", set);
    seat->transform()->SetLocalPosition({0.4f, 0.5f, -0.3f});
    t.seat = seat->transform();
    GameObject* exit = GameObject::Create("ExitPosition", set);
    exit->transform()->SetLocalPosition({2.5f, 0.0f, -0.3f});
    exit->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    t.exit = exit->transform();
    GameObject* door = GameObject::Create("Door", set);
    door->transform()->SetLocalPosition({0.93f, 0.8f, 0.2f});
    t.door = door->AddComponent<Animator>();
    // The controller carries the "open" and "close" flags that the tests read to follow the door.
    AnimatorControllers::Door(*t.door, AnimatorControllers::DoorSide::Right);

    auto* points = set->AddComponent<CarPoints>();
    points->DoorPosition = t.stand->transform();
    points->SittingPosition = t.seat;
    points->ExitPosition = t.exit;
    points->Door = door;
    return t;
}

// A flat walkable square, centred on the origin.
NavBuildInput WalkableSquare(float size) {
    NavBuildInput in;
    // Half the side, so a size of 80 gives corners at -40 and 40, all at height 0.
    const float h = 0.5f * size;
    in.vertices = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
    // Two triangles sharing the diagonal from corner 0 to corner 2. Both are wound so that the
    // cross product of their first two edges points up. Swapping two indices would turn that face
    // downwards.
    in.indices = {0, 2, 1, 0, 3, 2};
    // One area per triangle, so this list must grow along with the index list.
    in.areas = {NavMesh::kWalkableArea, NavMesh::kWalkableArea};
    return in;
}

// The nav mesh is built once and shared by the whole suite, while services, ground and controller
// are created again in SetUp. A test must therefore leave the mesh as it found it.
class Customers : public GameFixture {
protected:
    bool RegistersGameScenes() const override { return false; }

    // release() hands ownership to the static raw pointer, so TearDownTestSuite has to delete it.
    static void SetUpTestSuite() { mesh = NavMeshBuilder::Build(WalkableSquare(80)).release(); }
    static void TearDownTestSuite() {
        delete mesh;
        mesh = nullptr;
    }

    void SetUp() override {
        // The base comes first because the lines below already use game to add services.
        GameFixture::SetUp();
        // A fatal failure here ends SetUp and keeps the test body from running without a mesh.
        ASSERT_NE(mesh, nullptr);
        // The mesh is made current before the navigation service and the customers' agents come
        // into being.
        NavMesh::SetCurrent(mesh);
        game->AddService(std::make_unique<PhysicsWorld>());
        game->AddService(std::make_unique<NavigationService>(16));
        game->AddService(std::make_unique<AnimationService>());
        game->AddService(std::make_unique<AudioService>(AudioConfig{}));
        GameObject* ground = GameObject::Create("Ground");
        // The box is 1 high and centred at -0.5, so its top is at 0, level with the nav mesh. Its
        // 80 by 80 extent matches the mesh as well, so walkable surface and physical ground end at
        // the same edges.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({80, 1, 80});
        GameObject* controller = GameObject::Create("GamePlay");
        timer = controller->AddComponent<TimerScript>();
        controller->AddComponent<GamePlayScript>();
    }
    void TearDown() override {
        // The base tears down first, while the mesh is still current. The mesh itself stays
        // allocated for the next test.
        GameFixture::TearDown();
        NavMesh::SetCurrent(nullptr);
    }

    // A customer from the real templates, through its first frame (waiting, waving).
    GameObject* Customer(int index, const Vector3& at, const Quaternion& rotation = Quaternion::identity()) {
        GameObject* c = Instantiate(CharacterTemplates::Customers().at(index), at, rotation);
        // This frame completes the customer's start-up. A test that needs a customer before its
        // first frame has to instantiate the template itself.
        Frames(1);
        return c;
    }

    // What the taxi's handler does at a pick-up, as far as the customer is concerned.
    static void SendToDoor(GameObject* customer, const StandInTaxi& taxi) {
        // Fills in by hand the references a boarding customer works from: the door position to
        // walk to, the door for the hand, the seat and the exit. The taxi must come from MakeTaxi,
        // or have these parts set, since none of them is checked for null.
        auto* data = customer->GetComponent<CustomerData>();
        data->CheckPoint->SetActive(false);
        // The door position has to be active for the customer to reach it, and it is inactive when
        // MakeTaxi returns.
        taxi.stand->SetActive(true);
        data->target = taxi.stand->transform();
        data->SetIkpoint(taxi.door->transform());
        data->SitingPos = taxi.seat;
        data->ExitPosition = taxi.exit;
        // Starts the walk. The flag drops back to false on arrival, which is how the tests detect
        // the moment the door position is reached.
        data->move = true;
        data->SeePlayer = false;
    }

    static inline NavMesh* mesh = nullptr;
    TimerScript* timer = nullptr;
};

// Three customers wait on the list. One is taken out as the picked one, and CustomerPicked must
// turn the two left on it into pedestrians while the first keeps its waiting state.
TEST_F(Customers, PickingOneTurnsTheOthersIntoWalkingPedestrians) {
    StandInTaxi taxi = MakeTaxi({0, 0, 0}, 0);
    // This is static, so the test points it at its own taxi instead of relying on whatever was set
    // before.
    SpawnHandler::Selected_Taxi = taxi.root;
    GamePlayScript* controller = GamePlayScript::_instance.get();
    ASSERT_NE(controller, nullptr);
    GameObject* waiting[3] = {Customer(0, {4, 0, 2}), Customer(1, {-6, 0, 8}), Customer(2, {10, 0, -9})};
    for (GameObject* c : waiting) controller->customersList.push_back(c);
    // Started by hand so that the later checks mean something: silence on a dismissed customer
    // shows that its call was stopped, and sound on the picked one shows that it was left alone.
    for (GameObject* c : waiting) c->GetComponentInChildren<AudioSource>()->Play();

    // The handler takes the picked customer off the list before dismissing the rest.
    std::erase_if(controller->customersList, [&](const Ref<GameObject>& c) { return c.get() == waiting[0]; });
    controller->CustomerPicked();
    EXPECT_TRUE(controller->customersList.empty());
    // Gives the dismissal a frame to take effect before the tags, children and components are
    // checked.
    Frames(1);

    // Starting points of the two dismissed customers. Index 0 belongs to waiting[1], hence from[i
    // - 1] in the loop further down.
    const Vector3 from[2] = {waiting[1]->transform()->position(), waiting[2]->transform()->position()};
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE("dismissed customer " + std::to_string(i));
        GameObject* c = waiting[i];
        EXPECT_EQ(c->tag(), "People");
        EXPECT_EQ(Child(c, "CheckPoint"), nullptr) << "no pick-up volume is left to stop in";
        EXPECT_EQ(c->GetComponent<CustomerData>(), nullptr);
        EXPECT_EQ(c->GetComponent<ClientRequirement>(), nullptr);
        // Fatal on a missing child, because the next line dereferences it.
        ASSERT_NE(Child(c, "CheckingBox"), nullptr);
        EXPECT_TRUE(Child(c, "CheckingBox")->activeSelf());
        EXPECT_FALSE(Child(c, "TaxiCall")->GetComponent<AudioSource>()->isPlaying());
        auto* agent = c->GetComponent<NavMeshAgent>();
        EXPECT_TRUE(agent->enabled());
        // The mask has one bit per area, so equality means the walkable area and no other.
        EXPECT_EQ(agent->areaMask, 1 << NavMesh::kWalkableArea);
        EXPECT_TRUE(c->GetComponent<CharacterAIControl>()->enabled());
        EXPECT_TRUE(c->GetComponent<ThirdPersonCharacter>()->enabled());
        EXPECT_TRUE(c->GetComponent<DestroyGameObject>()->enabled());
        // Compared as an angle with a small tolerance, since a rotation held in floats need not
        // match identity bit for bit.
        EXPECT_TRUE(Quaternion::Angle(Child(c, "Character")->transform()->localRotation(),
                                      Quaternion::identity()) < 0.01f);
    }
    // The picked customer is untouched.
    EXPECT_NE(waiting[0]->GetComponent<CustomerData>(), nullptr);
    EXPECT_NE(Child(waiting[0], "CheckPoint"), nullptr);
    EXPECT_TRUE(waiting[0]->GetComponentInChildren<AudioSource>()->isPlaying());

    // Eight seconds leave room for a pedestrian to choose a goal and cover more than one unit.
    Run(8.0);
    for (int i = 1; i < 3; ++i) {
        EXPECT_GT(Vector3::Distance(waiting[i]->transform()->position(), from[i - 1]), 1.0f)
            << "customer " << i << " walks off";
    }
}

// The customer is already on its way to the door when the ride is declined, so the decline has to
// cancel a walk in progress and not just a wait.
TEST_F(Customers, ADeclinedCustomerWalksOffInsteadOfBoarding) {
    StandInTaxi taxi = MakeTaxi({0, 0, 0}, 0);
    SpawnHandler::Selected_Taxi = taxi.root;
    GameObject* c = Customer(6, {7, 0, 4});
    auto* data = c->GetComponent<CustomerData>();
    SendToDoor(c, taxi);
    // MovePlayerToPath takes no argument, so the customer it concerns is set here beforehand.
    GamePlayScript::_currentCustomer = c;
    // About a sixth of a second at 60 frames per second. The door position is roughly 6.8 units
    // away on the ground, so the customer is still well short of it.
    Frames(10);
    GamePlayScript::_instance->MovePlayerToPath();
    Frames(1);

    EXPECT_EQ(c->tag(), "People");
    EXPECT_EQ(Child(c, "CheckPoint"), nullptr);
    EXPECT_TRUE(Child(c, "CheckingBox")->activeSelf());
    EXPECT_FALSE(data->SeePlayer);
    EXPECT_TRUE(c->GetComponent<CharacterAIControl>()->enabled());
    EXPECT_TRUE(c->GetComponent<ThirdPersonCharacter>()->enabled());
    EXPECT_EQ(c->GetComponent<NavMeshAgent>()->areaMask, 1 << NavMesh::kWalkableArea);
    EXPECT_TRUE(c->GetComponent<Collider>()->enabled());
    EXPECT_TRUE(c->GetComponent<Rigidbody>()->isKinematic())
        << "carried by its agent, as the city's pedestrians are";
    const Vector3 from = c->transform()->position();
    Run(8.0);
    // Arrival would have switched the door position off, as the boarding test shows, so finding it
    // active means it was not reached.
    EXPECT_TRUE(taxi.stand->activeSelf()) << "it never went on to the door";
    // Neither the turn towards the door nor the slide onto the seat has begun, and the missing
    // parent below confirms the customer was not attached to the seat.
    EXPECT_FALSE(data->rotate || data->moveToSit);
    EXPECT_EQ(c->transform()->parent(), nullptr);
    EXPECT_GT(Vector3::Distance(c->transform()->position(), from), 1.0f) << "walks off";
}

// Starts the customer inside the door position so that the walk plays no part. What remains to be
// measured is the time between arrival and the door opening, which depends on how far the customer
// still has to turn.
TEST_F(Customers, AlreadyLinedUpOpensTheDoorInTheFrameItReachesTheDoor) {
    struct Case {
        float offDegrees;  // customer's turn away from the door position's rotation
        bool sameFrame;
    };
    // The taxi has yaw 30, so the customers face 30.3, 29.6 and 120 degrees. The first two are
    // close enough to count as lined up on either side, while the third needs a real turn.
    const Case cases[] = {Case{0.3f, true}, Case{-0.4f, true}, Case{90.0f, false}};
    ForEachFresh(cases, [&](Case k) {
        SCOPED_TRACE(k.offDegrees);
        StandInTaxi taxi = MakeTaxi({0, 0, 0}, 30);
        SpawnHandler::Selected_Taxi = taxi.root;
        const Vector3 standAt = taxi.stand->transform()->position();
        // Standing in the door position already: it is reached at the first physics step.
        GameObject* c = Customer(0, {standAt.x, 0, standAt.z}, Quaternion::Euler(0, 30 + k.offDegrees, 0));
        auto* data = c->GetComponent<CustomerData>();
        SendToDoor(c, taxi);
        // Keeps the agent from turning the customer, which would disturb the starting offset under
        // test.
        c->GetComponent<NavMeshAgent>()->updateRotation = false;

        // -1 means not seen yet. The loop ends as soon as the door opens, or after 120 frames,
        // which is two seconds at 60 per second.
        int reachedAt = -1, openedAt = -1;
        for (int frame = 0; frame < 120 && openedAt < 0; ++frame) {
            Frames(1);
            // Checked before the door so that both events can be recorded in the same pass, giving
            // equal frame numbers when they coincide.
            if (reachedAt < 0 && !data->move) reachedAt = frame;
            if (taxi.door->GetBool("open")) openedAt = frame;
        }
        ASSERT_GE(reachedAt, 0) << "the door position was reached";
        ASSERT_GE(openedAt, 0) << "the door opened";
        EXPECT_FALSE(taxi.stand->activeSelf());
        if (k.sameFrame) {
            EXPECT_EQ(openedAt, reachedAt);
        } else {
            // 90 / 200 = 0.45 s, which is 27 frames at 60 per second. Asking for more than 20
            // leaves some slack and still rules out an immediate opening.
            EXPECT_GT(openedAt, reachedAt + 20)
                << "turning 90 degrees at 200 degrees per second takes about 0.45 s";
        }
        EXPECT_FALSE(data->rotate);
        EXPECT_EQ(Child(c, "Character")->GetComponent<Animator>()->currentStateName(), "OpenDoor");
        EXPECT_TRUE(Child(c, "Character")->GetComponent<IKScriptSingleHand>()->ikActive);
    });
}

// Follows one boarding frame by frame, because several states exist just in passing: the moment of
// arrival, the open door and the hand held on it during the slide. The final checks look at what
// is left once the component has disabled itself.
TEST_F(Customers, BoardsByWalkingToTheDoorOpeningItAndSlidingOntoTheSeat) {
    StandInTaxi taxi = MakeTaxi({0, 0, 0}, 0);
    SpawnHandler::Selected_Taxi = taxi.root;
    // The body that boarding releases. It starts kinematic, so the check after the loop shows a
    // real change.
    SpawnHandler::_rigidbody = taxi.body;
    GameObject* c = Customer(3, {6, 0, 3});
    auto* data = c->GetComponent<CustomerData>();
    auto* hand = Child(c, "Character")->GetComponent<IKScriptSingleHand>();
    SendToDoor(c, taxi);

    bool sawOpen = false, sawClose = false;
    double reachedAt = -1;
    // The component disables itself once the customer is seated, and that ends the loop. The frame
    // count caps the wait at 20 seconds.
    for (int frame = 0; frame < 60 * 20 && data->enabled(); ++frame) {
        Frames(1);
        // Entered once, in the first frame after the walk ended, because reachedAt is set straight
        // away.
        if (reachedAt < 0 && !data->move) {
            reachedAt = Time::time();
            // The distance includes height. The door position sits 0.9 above the ground, so a
            // customer standing at height 0 may be about 1.2 away horizontally.
            EXPECT_LT(Vector3::Distance(c->transform()->position(), taxi.stand->transform()->position()),
                      1.5f);
            // From here the customer is moved by script. With collider, gravity and agent off and
            // the body kinematic, neither physics nor navigation competes with the slide into the
            // car.
            EXPECT_FALSE(c->GetComponent<Collider>()->enabled());
            EXPECT_TRUE(c->GetComponent<Rigidbody>()->isKinematic());
            EXPECT_FALSE(c->GetComponent<Rigidbody>()->useGravity());
            EXPECT_FALSE(c->GetComponent<NavMeshAgent>()->enabled());
            EXPECT_FALSE(taxi.stand->activeSelf());
            EXPECT_EQ(data->Door.get(), taxi.door->gameObject());
        }
        // The flags are gathered over the frames, since the door may have closed again by the time
        // the loop ends.
        sawOpen = sawOpen || taxi.door->GetBool("open");
        sawClose = sawClose || taxi.door->GetBool("close");
        if (data->moveToSit) {
            EXPECT_TRUE(hand->ikActive) << "the hand stays on the door while sliding in";
        }
    }
    ASSERT_GT(reachedAt, 0.0) << "walked to the door position";
    EXPECT_TRUE(sawOpen);
    ASSERT_FALSE(data->enabled()) << "seated within 20 s";
    EXPECT_EQ(c->transform()->parent(), taxi.seat) << "attached to the seat";
    // Zero offset from the parent means the customer sits exactly on the seat point.
    EXPECT_LT(c->transform()->localPosition().magnitude(), 1e-4f);
    EXPECT_FALSE(data->moveToSit);
    EXPECT_FALSE(taxi.body->isKinematic()) << "the taxi is released";
    EXPECT_FALSE(taxi.navPlane->activeSelf());
    EXPECT_FALSE(timer->stop) << "the ride timer runs";
    EXPECT_GE(timer->timeVal, 235.0f);
    EXPECT_LT(timer->timeVal, 500.0f);

    // The door routine goes on after the component is disabled: it shuts the door and lets go.
    Run(4.0);
    EXPECT_TRUE(sawClose || taxi.door->GetBool("close"));
    EXPECT_FALSE(taxi.door->GetBool("close"));
    EXPECT_FALSE(taxi.door->GetBool("open"));
    EXPECT_FALSE(hand->ikActive);
    EXPECT_EQ(c->transform()->parent(), taxi.seat);
}

// Boarding must not depend on the customer having lived through a frame. The template is
// instantiated directly because the Customer helper would run one.
TEST_F(Customers, PickedUpBeforeItsFirstFrameStillWalksToTheDoor) {
    StandInTaxi taxi = MakeTaxi({0, 0, 0}, 0);
    SpawnHandler::Selected_Taxi = taxi.root;
    // Created and picked up within one physics step, before its first frame.
    GameObject* c =
        Instantiate(CharacterTemplates::Customers().at(4), Vector3{5, 0, 2}, Quaternion::identity());
    auto* data = c->GetComponent<CustomerData>();
    SendToDoor(c, taxi);
    for (int frame = 0; frame < 60 * 10 && !data->moveToSit; ++frame) Frames(1);
    EXPECT_TRUE(data->moveToSit) << "reached the door and opened it";
    // SendToDoor cleared this before the first frame, so the customer's own start-up must not have
    // set it again.
    EXPECT_FALSE(data->SeePlayer);
}

TEST_F(Customers, GettingOutSlidesToTheExitPointAndWalksOffAsAPedestrian) {
    struct Case {
        float testspeed;
        float effectiveSpeed;  // units per second of the slide
    };
    // Positive speeds are used as given, while zero and negative ones fall back to 1. Without that
    // fallback, 0 would not move the customer and -3 would not bring it to the exit.
    const Case cases[] = {Case{1.0f, 1.0f}, Case{4.0f, 4.0f}, Case{0.0f, 1.0f}, Case{-3.0f, 1.0f}};
    ForEachFresh(cases, [&](Case k) {
        SCOPED_TRACE(k.testspeed);
        StandInTaxi taxi = MakeTaxi({0, 0, 0}, 0);
        SpawnHandler::Selected_Taxi = taxi.root;
        SpawnHandler::_rigidbody = taxi.body;
        GameObject* c = Customer(5, {0, 0, 0});
        auto* data = c->GetComponent<CustomerData>();
        // Seated, as boarding leaves a customer.
        data->SeePlayer = false;
        data->ExitPosition = taxi.exit;
        data->Door = taxi.door->gameObject();
        data->testspeed = k.testspeed;
        // Agent and collider are off, as they are after boarding, so the check further down that
        // they come back on is a real one.
        c->GetComponent<NavMeshAgent>()->SetEnabled(false);
        c->GetComponent<Collider>()->SetEnabled(false);
        // false keeps the local values instead of the world position, and the next line then
        // zeroes the offset to put the customer on the seat.
        c->transform()->SetParent(taxi.seat, false);
        c->transform()->SetLocalPosition(Vector3::zero());
        // Disabled as after boarding. The wait loop below depends on this flag, so the get-out
        // steps have to enable the component again first.
        data->SetEnabled(false);
        GamePlayScript::_currentCustomer = c;
        Frames(1);

        // What the taxi's get-out routine does.
        data->SetEnabled(true);
        data->moveToExitPoint = true;
        data->GetoutFromCar();
        // Seat and exit differ by 2.1 sideways and 0.5 in height, so the slide is about 2.16 units
        // long. That takes about 2.16 s at speed 1 and 0.54 s at speed 4.
        const float slide = Vector3::Distance(taxi.seat->position(), taxi.exit->position());
        const double start = Time::time();
        while (data->enabled() && Time::time() - start < 10.0) Frames(1);
        ASSERT_FALSE(data->enabled()) << "the slide arrived";
        // The tolerance of 0.1 s is six frames at 60 per second, enough for the rounding to whole
        // frames but far less than the gap between the two speeds.
        EXPECT_NEAR(Time::time() - start, slide / k.effectiveSpeed, 0.1);
        EXPECT_TRUE(taxi.door->GetBool("open")) << "the door is still open while the customer steps out";

        EXPECT_EQ(c->transform()->parent(), nullptr) << "detached from the taxi";
        EXPECT_LT(Vector3::Distance(c->transform()->position(), taxi.exit->position()), 1e-3f);
        EXPECT_TRUE(c->GetComponent<Collider>()->enabled());
        EXPECT_FALSE(c->GetComponent<Rigidbody>()->isKinematic());
        EXPECT_TRUE(c->GetComponent<Rigidbody>()->useGravity());
        EXPECT_FALSE(taxi.body->isKinematic());
        // Removing the ride's component and switching the pedestrian parts on is checked after two
        // more frames, not at the instant of arrival.
        Frames(2);
        EXPECT_EQ(c->GetComponent<ClientRequirement>(), nullptr);
        EXPECT_EQ(c->tag(), "People");
        EXPECT_TRUE(c->GetComponent<NavMeshAgent>()->enabled());
        EXPECT_EQ(c->GetComponent<NavMeshAgent>()->areaMask, 1 << NavMesh::kWalkableArea);
        EXPECT_TRUE(c->GetComponent<CharacterAIControl>()->enabled());
        EXPECT_TRUE(c->GetComponent<ThirdPersonCharacter>()->enabled());
        const Vector3 out = c->transform()->position();
        Run(8.0);
        EXPECT_GT(Vector3::Distance(c->transform()->position(), out), 1.0f) << "walks off";
        // No spawner in this scene: the route-line step fails, is reported, and the rest still ran.
        bool reported = false;
        // rfind with position 0 can match just at the start, so this tests for a prefix and
        // ignores what follows. The spelling has to match the logged text exactly.
        for (const auto& e : Analytics::Events())
            reported =
                reported || (e.kind == "error" && e.severity == static_cast<int>(ErrorSeverity::Error) &&
                             e.message.rfind("Excaption at ResetTarget ", 0) == 0);
        EXPECT_TRUE(reported);
    });
}

// Runs the three exits through the same final checks, so that a new way out of the ride can be
// added as another case in the switch.
TEST_F(Customers, EveryWayOutOfTheRideJoinsTheCrowdAndIsCulledWithIt) {
    // Dismissed while waiting, declined at the door, delivered: each walks off as
    // one of the city's pedestrians, counted once, and goes away once the taxi is
    // far off, leaving the crowd's count where it was.
    enum class Way { Dismissed, Declined, Delivered };
    const Way ways[] = {Way::Dismissed, Way::Declined, Way::Delivered};
    ForEachFresh(ways, [&](Way way) {
        SCOPED_TRACE(static_cast<int>(way));
        StandInTaxi taxi = MakeTaxi({0, 0, 0}, 0);
        SpawnHandler::Selected_Taxi = taxi.root;
        SpawnHandler::_rigidbody = taxi.body;
        auto* crowd = GameObject::Create("Traffic")->AddComponent<TrafficManager>();
        crowd->maxVehicles = 0;  // it spawns nobody of its own here
        crowd->maxHumans = 0;
        crowd->SetPlayer(taxi.root);
        GamePlayScript* controller = GamePlayScript::_instance.get();
        // Held as a Ref and not a raw pointer because the customer is destroyed in this test. The
        // Ref then tests false, which is what the last checks rely on.
        Ref<GameObject> c = Customer(way == Way::Declined ? 6 : 2, {6, 0, 4});
        // A raw pointer, used just inside the switch, before the customer can lose the component.
        auto* data = c->GetComponent<CustomerData>();
        switch (way) {
            case Way::Dismissed:
                // The sole entry on the list, so CustomerPicked dismisses exactly this customer.
                controller->customersList.push_back(c);
                controller->CustomerPicked();
                break;
            case Way::Declined:
                SendToDoor(c.get(), taxi);
                GamePlayScript::_currentCustomer = c;
                Frames(10);
                controller->MovePlayerToPath();
                break;
            case Way::Delivered:
                // Seated, then the taxi's get-out routine.
                data->SeePlayer = false;
                data->ExitPosition = taxi.exit;
                data->Door = taxi.door->gameObject();
                c->GetComponent<NavMeshAgent>()->SetEnabled(false);
                c->GetComponent<Collider>()->SetEnabled(false);
                c->transform()->SetParent(taxi.seat, false);
                c->transform()->SetLocalPosition(Vector3::zero());
                data->SetEnabled(false);
                GamePlayScript::_currentCustomer = c;
                Frames(1);
                data->SetEnabled(true);
                data->moveToExitPoint = true;
                data->GetoutFromCar();
                break;
        }
        Run(6.0);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->tag(), "People");
        EXPECT_TRUE(c->activeSelf()) << "near the taxi it walks on";
        EXPECT_TRUE(c->GetComponent<DestroyGameObject>()->enabled());
        // The limit of 0 set above does not keep a former customer out of the count. A value of 2
        // would mean it had been registered twice.
        EXPECT_EQ(crowd->currentHumans, 1);
        // Fatal on a wrong size, since front() on an empty list is undefined.
        ASSERT_EQ(crowd->spawnedHumans().size(), 1u);
        EXPECT_EQ(crowd->spawnedHumans().front(), c);

        // The walkable square ends at 40, so a customer on it is at least 360 units from the taxi
        // now.
        taxi.root->transform()->SetPosition({400, 0, 0});
        // Distance is checked periodically, so the wait covers one full period and half a second
        // more.
        Run(DestroyGameObject::kCheckPeriod + 0.5);
        EXPECT_FALSE(c) << "culled and removed once the taxi is far off";
        EXPECT_EQ(crowd->currentHumans, 0);
    });
}

TEST_F(Customers, RequestPanelShowsAtMostOneRuleNoticeSpeedingFirst) {
    GameObject* panel = GameObject::Create("ClientPanel");
    // Inactive while the fields are filled in, because the panel reads the current customer's data
    // when it is activated.
    panel->SetActive(false);
    auto* view = panel->AddComponent<ClientPanel>();
    view->clientName = GameObject::Create("Name", panel)->AddComponent<Text>();
    view->clientType = GameObject::Create("Kind", panel)->AddComponent<Text>();
    view->Overspeed = GameObject::Create("Overspeed", panel);
    view->redlight = GameObject::Create("Redlight", panel);

    struct Case {
        const char* name;
        bool overspeed, redlight;
        // The expected notices. Speeding wins when both rules apply, as for Tom, and Mei directly
        // after him shows that a notice is cleared again when neither does.
        bool showsSpeeding, showsRedLight;
    };
    // In this order: each panel follows the previous customer's.
    const Case cases[] = {
        {"Aarav", true, false, true, false}, {"Priya", false, true, false, true},
        {"Tom", true, true, true, false},    {"Mei", false, false, false, false},
        {"Ravi", false, true, false, true},  {"Hana", false, false, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameObject* who = GameObject::Create(k.name);
        auto* rules = who->AddComponent<ClientRequirement>();
        rules->clientName = k.name;
        rules->clientType = "Kind of " + std::string(k.name);
        rules->overspeed = k.overspeed;
        rules->redlightPanelty = k.redlight;
        // The panel takes the customer from this static, so it has to be set before the panel is
        // activated.
        GamePlayScript::clientRequirement = rules;
        // No frame runs before the checks, so the panel must fill itself during activation.
        panel->SetActive(true);
        EXPECT_EQ(view->Overspeed->activeSelf(), k.showsSpeeding);
        EXPECT_EQ(view->redlight->activeSelf(), k.showsRedLight);
        EXPECT_EQ(view->clientName->text(), k.name);
        EXPECT_EQ(view->clientType->text(), "Kind of " + std::string(k.name));
        // Hidden again so that the next customer's SetActive(true) is a real activation and
        // refreshes the panel.
        panel->SetActive(false);
    }

    // Shown with no ride under way, the panel keeps what it showed.
    GamePlayScript::clientRequirement = nullptr;
    // Hana left this notice off. Switching it on by hand lets the check tell an untouched panel
    // from one that was refreshed to show no notice.
    view->Overspeed->SetActive(true);
    panel->SetActive(true);
    EXPECT_TRUE(view->Overspeed->activeSelf());
    EXPECT_EQ(view->clientName->text(), "Hana");
}

TEST_F(Customers, RequirementsTellWhetherTheirCustomerCanBoard) {
    // Drops earlier log lines so that the searches below see just what this test causes.
    Debug::ClearCaptured();
    GameObject* real = Customer(1, {3, 0, 3});
    EXPECT_EQ(ClientRequirement::_clientName, real->GetComponent<ClientRequirement>()->clientName);
    EXPECT_EQ(ClientRequirement::_clientType, real->GetComponent<ClientRequirement>()->clientType);
    EXPECT_TRUE(Debug::Contains("Has Customer "));

    GameObject* stray = GameObject::Create("Stray");
    // Inactive until the name is set, since activation is what publishes it to the static fields.
    stray->SetActive(false);
    // This object has the requirement but no CustomerData, unlike a customer made from the
    // templates, and so it should log the error.
    auto* rules = stray->AddComponent<ClientRequirement>();
    rules->clientName = "Nobody";
    stray->SetActive(true);
    EXPECT_EQ(ClientRequirement::_clientName, "Nobody");
    bool error = false;
    // Level and text must match on the same line, so the same words logged at a lower level would
    // not count.
    for (const LogLine& line : Debug::Captured())
        error = error || (line.level == LogLevel::Error && line.text == "Ni Ha Customer");
    EXPECT_TRUE(error);
}

}  // namespace
