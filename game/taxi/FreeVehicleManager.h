#pragma once
// The rickshaw offer of the taxi gameplay: after some deliveries the gameplay
// shows this panel, which offers the first rickshaw of its list the player does
// not own yet for one rewarded video. Accepting unlocks it, selects it and puts
// it on the road in place of the taxi; closing (or nothing left to offer) goes
// on to the ride's complete screen. Built with the gameplay HUD on the offer's
// root; it picks the offer each time the panel shows.
#include <vector>

#include "engine/core/Component.h"

class FreeVehicleManager : public engine::Component {
public:
    static engine::Ref<FreeVehicleManager> Instance;

    std::vector<engine::Ref<engine::GameObject>> AllRickshwa;  // the offer's picture, one per vehicle
    std::vector<int> RickshwaNumber;                           // the vehicle index of each offer
    bool ActiveRickshwa = false;                               // an offer is showing
    int ActiveRickshwaNumber = 0;                              // list position of the offer showing

    static constexpr int kOfferVideo = 11;  // the rewarded-video purpose code

    void Awake() override;
    void OnEnable() override;

    void ShowVideo();
    void UnlockOnVideo();  // the offer's video has completed (purpose 11)
    void Close();

private:
    void HidePanelAndComplete();
};
