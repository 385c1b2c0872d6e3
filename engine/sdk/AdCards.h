#pragma once
// How the ad network looks on screen: its banners (a plain test banner in the
// game's palette with the unit's name, at the banner's pixel size and place)
// and the full-screen test card of the shown ad (format, unit, a close
// button, and for rewarded formats the countdown and the reward line). Built
// from interface widgets on two overlay canvases above every other canvas,
// on an object that survives scene loads; created the first time something
// shows. The AdNetwork service owns it and updates it at the start of each
// frame, paused or not. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

class AdCore;
class AdHub;
class Canvas;
class Text;
class Image;
class Button;

class AdCards {
public:
    // Sort orders: the banners over every game canvas, the card over the banners.
    static constexpr int kBannerSortingOrder = 30000;
    static constexpr int kCardSortingOrder = 30001;
    static constexpr const char* kCloseButtonName = "AdCloseButton";

    AdCards() = default;
    ~AdCards();
    AdCards(const AdCards&) = delete;
    AdCards& operator=(const AdCards&) = delete;

    // Brings the widgets in line with what `hub` shows now.
    void Update(const std::shared_ptr<AdHub>& hub);
    // Destroys the widgets (the network stops).
    void Clear();

private:
    struct BannerWidget {
        Ref<GameObject> object;
        Ref<Text> title, unit;
        std::shared_ptr<std::weak_ptr<AdCore>> ad;  // what a tap on the widget goes to
    };
    void EnsureRoot();
    void UpdateBanners(const std::shared_ptr<AdHub>& hub);
    void UpdateCard(const std::shared_ptr<AdHub>& hub);
    void BuildCard(const std::shared_ptr<AdHub>& hub);

    Ref<GameObject> root_;
    Ref<Canvas> bannerCanvas_, cardCanvas_;
    std::vector<BannerWidget> banners_;
    Ref<GameObject> card_;
    Ref<Text> cardTitle_, cardUnit_, cardCountdown_, cardReward_, cardHint_;
    Ref<Image> cardProgress_;
    Ref<Button> closeButton_;
    Ref<Text> closeLabel_;
    std::weak_ptr<AdCore> cardAd_;  // the ad the card was built for
};

}  // namespace engine
