#pragma once
// Distance culler of traffic and pedestrians: every 2 s (the first check before
// the first frame) hides `myRoot` once it is farther than `clearDistance` from
// the traffic manager's player, and when its object goes away lowers the
// manager's live count of its kind so the manager spawns a replacement.
#include "engine/core/Component.h"

namespace engine {

class GameObject;

class DestroyGameObject : public Component {
public:
    float clearDistance = 150.0f;  // metres
    Ref<GameObject> myRoot;        // hidden when far; its own object when unset
    bool isStaticMan = false;      // never culled
    bool human = false;            // counts against the manager's pedestrians
    bool vehicle = false;          // counts against the manager's vehicles
    bool isAuto = false;           // skips the distance test
    Ref<GameObject> myBody;
    Ref<GameObject> PoliceChase;

    static constexpr float kCheckPeriod = 2.0f;  // seconds

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void CheckDistance();

private:
    bool live_ = false;  // started and enabled: its going away counts
};

}  // namespace engine
