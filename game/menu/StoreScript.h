#pragma once
// The coin store: a row of video offers, each paying `reward[i]` coins once
// `numberOfvideo[i]` videos have been watched for it, counted per offer in the
// profile ("GetWatchVideo" + offer), so a half-watched offer keeps its count
// across launches. Built with the store page, published in `instance`; the
// rewarded-video dispatch calls `WatchStatus` through it when a video for
// purpose code 6 has been watched to the end.
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

class StoreScript : public engine::Component {
public:
    static constexpr int kPurposeCode = 6;  // rewarded-video purpose: one video toward an offer
    static engine::Ref<StoreScript> instance;

    std::vector<int> numberOfvideo;                       // videos each offer needs
    std::vector<int> reward;                              // coins each offer grants
    std::vector<engine::Ref<engine::Text>> rewardText;    // one per offer: its reward
    std::vector<engine::Ref<engine::Text>> progressText;  // one per offer: "watched/needed"; optional
    engine::Ref<engine::Text> money;                      // balance shown when the store starts; optional
    engine::Ref<engine::Text> cashtext;                   // balance shown after a watched video
    int CurrentVideoNo = 0;                               // the offer of the last video request
    std::function<void()> refreshHeader;                  // the menu header re-reads the balance; optional

    void Start() override;
    void OnEnable() override;

    // Requests a video for offer `no`.
    void ShowRewardedAd(int no);
    // One more watched video toward offer `CurrentVideoNo`; pays it at (or past)
    // its count and starts it again from 0. An offer outside the tables does nothing.
    void WatchStatus();

    // Videos watched toward offer `no` as stored (a negative stored count reads 0).
    static int WatchedFor(int no);

private:
    bool HasOffer(int no) const;
    void ShowProgress();
    void ShowBalance(engine::Text* label);
};
