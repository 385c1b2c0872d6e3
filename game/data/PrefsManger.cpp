#include "game/data/PrefsManger.h"

#include "engine/io/Prefs.h"

int PrefsManger::GetFirstTimeAd() { return engine::Prefs::GetInt("FirstTimeAd"); }
void PrefsManger::SetFirstTimeAd(int value) { engine::Prefs::SetInt("FirstTimeAd", value); }
