/*
 * Turns two fixed wardrobe tables into template lists, one for customers and one for passengers.
 * The work is split in two: the person's meshes are made when a list is first asked for, while the
 * lambda stored in the template runs on a root object and attaches those shared meshes along with
 * the components. A table row number is the only key, so a customer's look, request, sex and style
 * must stay on the same index. Inside the customer lambda the child objects are made before
 * CustomerData, which is then given pointers to them.
 */
#include "content/templates/CharacterTemplates.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/traffic/CharacterAIControl.h"
#include "engine/traffic/DestroyGameObject.h"
#include "engine/traffic/ThirdPersonCharacter.h"
#include "game/levels/IKScriptPassenger.h"
#include "game/taxi/ClientRequirement.h"
#include "game/taxi/CustomerData.h"
#include "game/taxi/IKScriptSingleHand.h"
#include "game/taxi/RagdollScript.h"

namespace content {

using engine::Color;
using engine::GameObject;

namespace {

// One row of a table. Colours are 0xRRGGBB numbers until StyleOf turns them into Color values. The
// name must point to text that lives as long as the templates, since the customer lambda copies
// the struct and so only the pointer; string literals meet that.
struct Wardrobe {
    const char* name;
    bool female;
    float height;
    uint32_t skin, hair, shirt, legs, shoes;
    bool skirt, longHair, shortSleeves;
};

// Skin tones from light to deep; bright shirts so customers read at a distance.
const Wardrobe kCustomers[] = {
    {"Aarav", false, 1.76f, 0xC68A5E, 0x1A1412, 0xE5413B, 0x2E3A4F, 0x2B2420, false, false, true},
    {"Priya", true, 1.64f, 0xB97A52, 0x161010, 0xF2A93B, 0x7A2F6B, 0x5A2E2A, true, true, true},
    {"Tom", false, 1.82f, 0xF1C7A5, 0x8A5A2B, 0x3B8FD1, 0x4A4A52, 0x2B2420, false, false, false},
    {"Mei", true, 1.60f, 0xEBC39C, 0x0F0D0C, 0x35C46A, 0x2B2F36, 0xE8E6E0, false, true, true},
    {"Kwame", false, 1.79f, 0x6B4430, 0x0F0D0C, 0xFFC21A, 0x3A3D42, 0x1E1F22, false, false, true},
    {"Sofia", true, 1.68f, 0xD9A27A, 0x5A3418, 0xD9B8C4, 0x3B6FB6, 0x2B2420, true, true, false},
    {"Ravi", false, 1.72f, 0x9C6644, 0x1A1412, 0xE8E6E0, 0x6E5A3A, 0x2B2420, false, false, false},
    {"Amara", true, 1.70f, 0x4E3224, 0x0F0D0C, 0xE07B28, 0xE8D3B9, 0x1E1F22, true, false, true},
    {"Lukas", false, 1.85f, 0xF3D2B8, 0xD9B45A, 0x2F5FA8, 0x8A6F5A, 0x1E1F22, false, false, true},
    {"Fatima", true, 1.63f, 0xC48C66, 0x2A1E16, 0x7A2F6B, 0x2E3A4F, 0x2B2420, false, true, false},
    {"Diego", false, 1.74f, 0xB07850, 0x2A1E16, 0x3E8A4F, 0x1E2A50, 0xC9CDD3, false, false, true},
    {"Hana", true, 1.58f, 0xF0C8A8, 0x3A2418, 0xC9D6E3, 0xE5413B, 0xE8E6E0, true, true, true},
};
// Taken from the table itself, so a new row raises it and the static_assert below then refuses to
// compile until kRequests has a matching row.
constexpr int kCustomerCount = sizeof(kCustomers) / sizeof(kCustomers[0]);

// What each customer is and asks of the ride, in wardrobe order: a mix of
// customers who mind speeding, red lights, both, or neither.
struct Request {
    const char* kind;
    bool overspeed;
    bool redlight;
};
// Paired with kCustomers by position: row 0 makes Aarav an office worker who minds speeding but
// not red lights. The assert below compares only the number of rows, so reordering one table means
// reordering the other by hand.
const Request kRequests[] = {
    {"Office worker", true, false}, {"Student", false, false},    {"Doctor", true, true},
    {"Tourist", false, true},       {"Shopkeeper", false, false}, {"Teacher", true, false},
    {"Engineer", false, true},      {"Nurse", true, true},        {"Musician", false, false},
    {"Lawyer", true, false},        {"Chef", false, true},        {"Photographer", true, true},
};
static_assert(sizeof(kRequests) / sizeof(kRequests[0]) == kCustomerCount, "one request per customer");

// Unlike the customers' names, these are used whole as template names, which is why they carry
// their own prefix.
const Wardrobe kPassengers[] = {
    {"PassengerOm", false, 1.74f, 0xA8704A, 0x1A1412, 0xEAD9A0, 0x3A3D42, 0x2B2420, false, false, true},
    {"PassengerLena", true, 1.66f, 0xF1C7A5, 0xB5652B, 0x35C46A, 0x2E3A4F, 0x2B2420, true, true, true},
    {"PassengerJoe", false, 1.80f, 0x5A3828, 0x0F0D0C, 0xE5413B, 0x6E7378, 0x1E1F22, false, false, false},
    {"PassengerAiko", true, 1.60f, 0xEBC39C, 0x0F0D0C, 0xBFC7D5, 0x7A2F6B, 0xE8E6E0, false, true, true},
    {"PassengerSam", false, 1.77f, 0xD9A27A, 0x5A3418, 0x2F5FA8, 0x8A6F5A, 0x2B2420, false, false, true},
};

// Starts from PersonStyle's defaults, so a field added to Wardrobe has no effect until it is
// copied here.
PersonStyle StyleOf(const Wardrobe& w) {
    PersonStyle s;
    s.female = w.female;
    s.height = w.height;
    s.skin = Color::Hex(w.skin);
    s.hair = Color::Hex(w.hair);
    s.shirt = Color::Hex(w.shirt);
    s.legs = Color::Hex(w.legs);
    s.shoes = Color::Hex(w.shoes);
    s.skirt = w.skirt;
    s.longHair = w.longHair;
    s.shortSleeves = w.shortSleeves;
    return s;
}

// The rig goes on a child so that the animator and hand scripts sit with the bones, while a
// customer's body, agent and rules sit on the root.
GameObject* Model(GameObject& root, const PersonMeshes& meshes) {
    GameObject* model = GameObject::Create("Character", &root);
    PersonLooks::Apply(*model, meshes);
    return model;
}

// The mark a customer leaves on the pavement once it gives up on the taxi.
engine::MeshPtr CheckingBoxMesh() {
    // Built on the first call and then shared, so another customer brings no new disc mesh.
    static const engine::MeshPtr mesh =
        engine::MeshBuilder::MakeCylinder(0.45f, 0.03f, 16, Color::Hex(0xBFC7D5));
    return mesh;
}

// The meshes are made outside the lambda, so all instances of one template share them, and the
// captured shared pointer keeps them alive as long as the template can run. The table row and
// request are captured by copy.
engine::TemplateRef Customer(const Wardrobe& w, const Request& r) {
    PersonMeshesPtr meshes = PersonLooks::Make(StyleOf(w));
    const float height = w.height;
    return engine::MakeTemplate(std::string("Customer") + w.name, [meshes, height, w, r](GameObject& root) {
        GameObject* model = Model(root, *meshes);
        engine::AnimatorControllers::Customer(*model->AddComponent<engine::Animator>());
        model->AddComponent<IKScriptSingleHand>();  // the hand that opens the taxi door

        auto* body = root.AddComponent<engine::Rigidbody>();
        body->SetMass(70.0f);
        // Kinematic, so gravity and collisions do not move the customer while it waits.
        body->SetIsKinematic(true);
        // Released at the kerb after the ride, the body must stay upright while the agent walks it.
        body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        auto* shape = root.AddComponent<engine::CapsuleCollider>();
        // Half the height as centre stands the capsule on the root's origin: a 1.76 m customer
        // gets its centre at 0.88, so the capsule runs from the ground to the top of the head.
        shape->SetCenter({0, 0.5f * height, 0});
        shape->SetRadius(0.3f);
        shape->SetHeight(height);

        // Standing on its spot until the game sends it somewhere.
        auto* agent = root.AddComponent<engine::NavMeshAgent>();
        agent->speed = 1.4f;
        agent->acceleration = 4.0f;
        agent->radius = 0.35f;
        agent->height = height;
        agent->stoppingDistance = 0.3f;
        // The mask has one bit per area, and setting only the walkable one keeps the agent's paths
        // off the other areas.
        agent->areaMask = 1 << engine::NavMesh::kWalkableArea;

        // The hail volume: a taxi entering it is noticed by this customer.
        GameObject* check = GameObject::Create("CheckPoint", &root);
        // The tag goes on the trigger's own object, so meeting the zone can be told apart from
        // meeting the solid capsule on the root.
        check->SetTag("Customer");
        auto* zone = check->AddComponent<engine::SphereCollider>();
        zone->SetRadius(CharacterTemplates::kCallRadius);
        // As a trigger it reports the taxi without blocking it; a solid sphere of this radius
        // would stop cars well short of the kerb.
        zone->SetIsTrigger(true);

        GameObject* call = GameObject::Create("TaxiCall", &root);
        call->transform()->SetLocalPosition({0, 1.6f, 0});
        // One call when the customer appears; looping calls from every spot would drown the city.
        auto* callSound = call->AddComponent<engine::AudioSource>();
        // The voice follows the same flag as the ragdoll's type further down, so the two agree.
        callSound->clip = engine::ClipLibrary::Get(w.female ? "CallTaxiFemale" : "CallTaxiMan");
        callSound->volume = 0.6f;
        callSound->playOnAwake = true;

        GameObject* mark = GameObject::Create("CheckingBox", &root);
        // Raised 2 cm so that the disc does not share a plane with the pavement, where the two
        // surfaces would flicker.
        mark->transform()->SetLocalPosition({0, 0.02f, 0});
        mark->AddComponent<engine::MeshFilter>()->mesh = CheckingBoxMesh();
        mark->AddComponent<engine::MeshRenderer>()->SetMaterial(
            std::make_shared<engine::Material>("CheckingBox", Color::white()));
        mark->SetActive(false);

        // The collider the taxi's door position is met with is the body's capsule:
        // a trigger reports overlaps to both sides, so the solid capsule hears it.
        auto* data = root.AddComponent<CustomerData>();
        data->Character = model;
        data->TaxiCall = callSound;
        data->CheckPoint = check;
        data->CheckingBox = mark;
        data->testspeed = 1.0f;

        auto* rules = root.AddComponent<ClientRequirement>();
        rules->clientName = w.name;
        rules->clientType = r.kind;
        rules->overspeed = r.overspeed;
        rules->redlightPanelty = r.redlight;

        root.AddComponent<RagdollScript>()->_customerType =
            w.female ? CustomerType::female : CustomerType::male;

        // The walking AI for after the ride, off until the game dismisses the customer.
        root.AddComponent<engine::CharacterAIControl>()->SetEnabled(false);
        root.AddComponent<engine::ThirdPersonCharacter>()->SetEnabled(false);
        // The human flag is set now, while the component is off, so whoever enables it later has
        // nothing more to configure.
        auto* culler = root.AddComponent<engine::DestroyGameObject>();
        culler->human = true;
        culler->SetEnabled(false);
    });
}

// Only the rigged model, its animator, hand scripts and voice: no body, collider or agent is
// added, so a passenger neither collides nor finds its own way by what is set up here.
engine::TemplateRef Passenger(const Wardrobe& w) {
    PersonMeshesPtr meshes = PersonLooks::Make(StyleOf(w));
    const bool female = w.female;
    return engine::MakeTemplate(w.name, [meshes, female](GameObject& root) {
        GameObject* model = Model(root, *meshes);
        engine::AnimatorControllers::Passenger(*model->AddComponent<engine::Animator>());
        // The reach for the car's grab point, then the seated hold: both off until boarding.
        model->AddComponent<IKScriptSingleHand>()->SetEnabled(false);
        model->AddComponent<IKScriptPassenger>()->SetEnabled(false);
        auto* thanks = model->AddComponent<engine::AudioSource>();  // said on getting out
        thanks->clip = engine::ClipLibrary::Get(female ? "FemaleThanku" : "MaleThanku");
        // Silent on creation, unlike the customer's call, so it has to be played explicitly.
        thanks->playOnAwake = false;
    });
}

}  // namespace

// The list is filled on the first call, and the language guarantees this happens once even if
// threads race for it. The returned reference stays valid until the program ends, and position i
// holds the customer from table row i.
const std::vector<engine::TemplateRef>& CharacterTemplates::Customers() {
    static const std::vector<engine::TemplateRef> all = [] {
        std::vector<engine::TemplateRef> v;
        for (int i = 0; i < kCustomerCount; ++i) v.push_back(Customer(kCustomers[i], kRequests[i]));
        return v;
    }();
    return all;
}

const std::vector<engine::TemplateRef>& CharacterTemplates::Passengers() {
    static const std::vector<engine::TemplateRef> all = [] {
        std::vector<engine::TemplateRef> v;
        for (const Wardrobe& w : kPassengers) v.push_back(Passenger(w));
        return v;
    }();
    return all;
}

// An index outside the table gives false, so a caller cannot tell a bad index from a man.
bool CharacterTemplates::IsFemale(int index) {
    return index >= 0 && index < kCustomerCount && kCustomers[index].female;
}

// An index outside the table gives a default PersonStyle rather than failing, so an error shows up
// only as a person in default clothes.
PersonStyle CharacterTemplates::CustomerStyle(int index) {
    if (index < 0 || index >= kCustomerCount) return {};
    return StyleOf(kCustomers[index]);
}

int CharacterTemplates::CustomerCount() { return kCustomerCount; }

}  // namespace content
