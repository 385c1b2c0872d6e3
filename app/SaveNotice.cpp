/*
 * Polls the preference store each frame and turns its state into a banner that is switched on and
 * off. Create builds the canvas and an inactive banner, and puts the component on the canvas root,
 * so hiding the banner leaves the component's own object active. Update keeps two pieces of state,
 * whether an outage is under way and when its banner expires, and derives the visibility from
 * both.
 */
#include "app/SaveNotice.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "engine/io/PrefsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiPalette.h"

SaveNotice* SaveNotice::Create() {
    // Above the HUD and menus, so the notice is seen whatever screen is up.
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas("SaveNoticeCanvas", 900);
    engine::GameObject* root = canvas->gameObject();
    engine::SurviveSceneLoads(root);
    engine::Image* pill =
        engine::UiFactory::Panel(root, engine::UiRect::At(engine::UiAnchor::Top, {0, -150}, {1100, 76}),
                                 engine::UiPalette::accentRed, "SaveNoticeBanner");
    pill->raycastTarget = false;  // a notice, not a control: taps go through
    engine::Text* label = engine::UiFactory::Label(pill->gameObject(), kText, engine::UiRect::Fill(10),
                                                   engine::UiFontSizes::label, engine::UiPalette::white,
                                                   engine::TextAnchor::MiddleCenter, true);
    label->raycastTarget = false;
    pill->gameObject()->SetActive(false);
    auto* notice = root->AddComponent<SaveNotice>();
    notice->banner_ = pill->gameObject();
    return notice;
}

void SaveNotice::Update() {
    engine::PrefsStore* store = engine::Prefs::store();
    // With no store there is nothing to report, so that counts as not failing.
    const bool failing = store && !store->SavesProgress();
    const double now = engine::Time::realtimeSinceStartup();
    // Only the change into failure sets the deadline and logs. A failure first seen at 5 s hides
    // the banner at 15 s, and outage_ stays true after that, so the same outage neither shows nor
    // logs again.
    if (failing && !outage_) {
        outage_ = true;
        hideAt_ = now + kShowSeconds;
        engine::Debug::LogWarning(std::string("Notice shown: ") + kText + " (" + store->SaveProblem() + ")");
    } else if (!failing && outage_) {
        outage_ = false;
        hideAt_ = now;
    }
    engine::SetActiveIfAlive(banner_, outage_ && now < hideAt_);
}

// The reference is tested first, so a missing banner reads as not showing.
bool SaveNotice::showing() const { return banner_ && banner_->activeSelf(); }
