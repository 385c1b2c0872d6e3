/*
 * Passes one int straight to its profile key and caches nothing.
 */
#include "game/data/PrefsManger.h"

#include "game/data/ProfileKeys.h"

int PrefsManger::GetFirstTimeAd() { return ProfileKeys::FirstTimeAd.Get(); }
void PrefsManger::SetFirstTimeAd(int value) { ProfileKeys::FirstTimeAd.Set(value); }
