/*
 * Forwards a button's click to the rewarded-ads controller or to analytics, keeping no state.
 */
#include "game/menu/VideoButton.h"

#include "game/ads/RewardedAdsController.h"
#include "game/analytics/Data_Vey.h"

void VideoButton::ShowRewardedAd(int no) { RewardedAdsController::Request(no); }

void VideoButton::SendButtonNameEvent(const std::string& Buttonname) { Data_Vey::SendButtonName(Buttonname); }
