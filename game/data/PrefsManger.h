#pragma once
// The first-request-panel flag of the taxi gameplay.
class PrefsManger {
public:
    static int GetFirstTimeAd();
    static void SetFirstTimeAd(int value);
};
