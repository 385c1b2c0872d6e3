#pragma once
// A menu button that asks for a rewarded video with a fixed purpose code (the
// coin store's 1000- and 500-coin videos): the code is the click's argument,
// the reward is granted by the rewarded-video dispatch for that code. The
// page builder puts one on each such button and joins its click to it.
#include <string>

#include "engine/core/Component.h"

class VideoButton : public engine::Component {
public:
    // Stores purpose code `no` and requests a rewarded video.
    void ShowRewardedAd(int no);
    // Reports the button's name through the analytics button-name sender.
    void SendButtonNameEvent(const std::string& Buttonname);
};
