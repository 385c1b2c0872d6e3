/*
 * Runs the ad network as an engine service that owns the hub and the card drawing. The constructor
 * publishes the hub, and the static entry points reach it through that publication rather than
 * through g_network. PollInput drives it all: one hub frame, then the card's keys, then the cards.
 */
#include "engine/sdk/AdNetwork.h"

#include <atomic>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/sdk/AdBannerLayout.h"
#include "engine/sdk/AdCards.h"
#include "engine/sdk/AdHub.h"

namespace engine {
namespace {
std::atomic<AdNetwork*> g_network{nullptr};
}  // namespace

AdNetwork::AdNetwork(Engine& engine, Options options)
    : engine_(engine),
      hub_(std::make_shared<AdHub>(engine, std::move(options.units), options.window)),
      cards_(std::make_unique<AdCards>()) {
    if (g_network.load()) Debug::LogWarning("AdNetwork: a second network replaces the running one");
    g_network = this;
    AdHub::Publish(hub_);
}

AdNetwork::~AdNetwork() {
    // Unpublishing comes before Stop, so static calls no longer look up this hub while its thread
    // is being joined.
    AdHub::Unpublish(hub_.get());
    AdNetwork* self = this;
    // Clears the pointer only if it still names this network. After a second network has replaced
    // it, the exchange fails and the newer one stays current.
    g_network.compare_exchange_strong(self, nullptr);
    hub_->Stop();
    cards_.reset();
}

AdNetwork* AdNetwork::Current() { return g_network.load(); }

void AdNetwork::Initialize(std::function<void(const AdInitStatus&)> onComplete) {
    if (const auto hub = AdHub::Current())
        hub->Initialize(std::move(onComplete));
    else
        Debug::LogWarning("AdNetwork: Initialize without a running ad network");
}

void AdNetwork::SetAppPauseWhileShowing(bool pause) {
    if (const auto hub = AdHub::Current()) hub->SetPauseWhileShowing(pause);
}

// Without a published hub the action goes to the current engine instead; with no engine either, it
// is dropped without running.
void AdNetwork::RunOnMainThread(std::function<void()> action) {
    if (!action) return;
    if (const auto hub = AdHub::Current()) return hub->Post(std::move(action));
    if (Engine* e = Engine::TryCurrent()) e->Post(std::move(action));
}

bool AdNetwork::initialized() const { return hub_->initialized(); }
bool AdNetwork::fullScreenShowing() const { return hub_->presented().has_value(); }
std::string AdNetwork::fullScreenUnit() const {
    return hub_->presented() ? hub_->presented()->ad->unitId : "";
}
double AdNetwork::fullScreenElapsed() const { return hub_->presented() ? hub_->presented()->elapsed : 0.0; }
bool AdNetwork::CloseFullScreen() { return hub_->CloseFullScreen(); }
void AdNetwork::SetUnitSettings(AdUnitSettings units) { hub_->SetUnitSettings(std::move(units)); }

// Places are worked out from the current screen size on each call, so they follow a resize.
std::vector<AdNetwork::BannerFrame> AdNetwork::visibleBanners() const {
    std::vector<BannerFrame> out;
    for (const auto& b : hub_->VisibleBanners()) {
        const auto r = AdBannerLayout::Place(b->position, b->size, Screen::width(), Screen::height());
        out.push_back(BannerFrame{b->unitId, r.x, r.y, r.width, r.height});
    }
    return out;
}

void AdNetwork::PollInput() {
    // Frame runs before the key test, so a key counts only against an ad still showing after this
    // frame's closes, and its own close waits for the next frame.
    hub_->Frame(engine_.frameSeconds());
    // The card's keys: Escape, Return and keypad Enter, and the controller's
    // A and B (which arrive as Space and Left Ctrl).
    if (hub_->presented()) {
        for (const char* key : {"Escape", "Return", "Keypad Enter", "Space", "Left Ctrl"})
            if (Input::GetKeyDown(key)) {
                hub_->CloseFullScreenNextFrame();
                break;
            }
    }
    cards_->Update(hub_);
}

void AdNetwork::Quit() {
    hub_->Stop();
    cards_->Clear();
}

}  // namespace engine
