// The timeline player: a director playing the three published track types on
// real interface widgets, on game and on unscaled time, and giving back what
// the tracks changed when it stops.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/sdk/Timeline.h"
#include "engine/sdk/TimelineDirector.h"
#include "engine/sdk/TimelineScreenFadeTrack.h"
#include "engine/sdk/TimelineTextSwitchTrack.h"
#include "engine/sdk/TimelineTimeDilationTrack.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

using namespace engine;

// Builds a fresh engine with one image and one label for each test. Their colours, text and font
// size differ from what the clips apply, so a test can tell a restored widget from one still under
// a track's control.
class TimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<Engine>();
        GameObject* canvas = UiFactory::CreateCanvas("CutScene")->gameObject();
        fade = UiFactory::Panel(canvas, UiRect::Fill(), Color(0.2f, 0.4f, 0.6f, 0.0f), "Fade");
        caption = UiFactory::Label(canvas, "caption", UiRect::Center({800, 100}), 36, Color(0, 0, 1, 1));
        timeline = std::make_shared<Timeline>();
    }
    void TearDown() override {
        // The time scale is global and the dilation and pause tests change it, so it is set back
        // here for whatever runs next.
        Time::SetTimeScale(1);
        game.reset();
    }
    // A director on an inactive object, so it starts when the test says.
    TimelineDirector* Director(TimelineDirector::UpdateMode mode = TimelineDirector::UpdateMode::GameTime) {
        GameObject* go = GameObject::Create("Director");
        // Activating the object starts playback, so the timeline and update mode must be set while
        // it is inactive. Tests call SetActive(true) once their tracks are ready.
        go->SetActive(false);
        auto* d = go->AddComponent<TimelineDirector>();
        d->playableAsset = timeline;
        d->timeUpdateMode = mode;
        return d;
    }
    // Runs frames of 1/100 s until the timeline time reaches `t` (the director moves in Update).
    void RunTo(TimelineDirector* d, double t) {
        while (d->state() == TimelineDirector::State::Playing && d->time() < t - 1e-9) game->Frame(0.01);
    }

    std::unique_ptr<Engine> game;
    Image* fade = nullptr;
    Text* caption = nullptr;
    std::shared_ptr<Timeline> timeline;
};

TEST_F(TimelineTest, AScreenFadeEasesToItsColourAndBackThenRestores) {
    auto& track = timeline->AddTrack<TimelineScreenFadeTrack>();
    track.binding = fade;
    TimelineScreenFadeTrack::Clip clip;
    clip.start = 1;
    clip.duration = 2;
    clip.easeIn = clip.easeOut = 0.5;
    track.clips.push_back(clip);
    EXPECT_EQ(track.clips[0].color, Color::black()) << "a fade is to black unless a colour is chosen";
    TimelineDirector* d = Director();
    d->gameObject()->SetActive(true);
    // No fixed duration is set, so the length is the end of the last clip: start 1 plus duration
    // 2.
    EXPECT_DOUBLE_EQ(d->duration(), 3.0);
    struct Step {
        double time;
        float alpha;
    };
    // The clip covers 1 s to 3 s with half-second eases. 1.25 s is half-way through the ease in
    // and 2.75 s half-way through the ease out, so both give alpha 0.5.
    for (const Step& s : {Step{0.5, 0.0f}, Step{1.25, 0.5f}, Step{2.0, 1.0f}, Step{2.75, 0.5f}}) {
        RunTo(d, s.time);
        SCOPED_TRACE(s.time);
        // One frame of 0.01 s moves a linear half-second ease by 0.02, so the tolerance covers
        // landing a frame late.
        EXPECT_NEAR(fade->color.a, s.alpha, 0.03f);
        // Holds at 0.5 s too, before the clip begins, although the image's own red is 0.2: during
        // playback the track does not mix in the image's colour.
        EXPECT_NEAR(fade->color.r, 0.0f, 1e-6f);
    }
    int stops = 0;
    d->stopped = [&] { ++stops; };
    // The target lies past the end. RunTo returns when the director leaves the Playing state at
    // about 3 s.
    RunTo(d, 10);
    EXPECT_EQ(d->state(), TimelineDirector::State::Stopped);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(fade->color, Color(0.2f, 0.4f, 0.6f, 0.0f)) << "the image's own colour is back";
}

TEST_F(TimelineTest, ATextSwitchShowsTheHeaviestClipAndGivesTheTextBack) {
    auto& track = timeline->AddTrack<TimelineTextSwitchTrack>();
    track.binding = caption;
    TimelineTextSwitchTrack::Clip hello;
    hello.duration = 2;
    hello.text = "Level Complete";
    // The copy takes over the duration of 2, so this clip runs from 2.5 s to 4.5 s, with its ease
    // in ending at 3.5 s.
    TimelineTextSwitchTrack::Clip next = hello;
    next.start = 2.5;
    next.easeIn = 1;
    next.text = "Well parked";
    track.clips = {hello, next};
    EXPECT_EQ(hello.color, Color::white());
    EXPECT_EQ(hello.fontSize, 14);
    TimelineDirector* d = Director();
    d->gameObject()->SetActive(true);
    struct Step {
        double time;
        const char* text;
        int fontSize;
    };
    // Between the clips the widget is itself; half-way into an ease the clip wins the text.
    const Step steps[] = {{1.0, "Level Complete", 14},
                          {2.2, "caption", 36},
                          {2.75, "caption", 31},
                          {3.0, "Well parked", 25},
                          {4.0, "Well parked", 14}};
    for (const Step& s : steps) {
        RunTo(d, s.time);
        SCOPED_TRACE(s.time);
        EXPECT_EQ(caption->text(), s.text);
        EXPECT_NEAR(caption->fontSize, s.fontSize, 1);
    }
    EXPECT_EQ(caption->color, Color::white());
    // Stops at 4 s, inside the second clip, so text, size and colour all have to be given back in
    // the middle of a clip.
    d->Stop();
    EXPECT_EQ(caption->text(), "caption");
    EXPECT_EQ(caption->fontSize, 36);
    EXPECT_EQ(caption->color, Color(0, 0, 1, 1));
}

TEST_F(TimelineTest, ATimeDilationSetsTheScaleOnUnscaledTimeAndRestoresIt) {
    // This track has no binding, because it acts on the global time scale.
    auto& track = timeline->AddTrack<TimelineTimeDilationTrack>();
    TimelineTimeDilationTrack::Clip slow;
    slow.start = 1;
    slow.timeScale = 0.25f;
    TimelineTimeDilationTrack::Clip plain;
    plain.start = 2;
    track.clips = {slow, plain};
    EXPECT_FLOAT_EQ(plain.timeScale, 1.0f);
    // Keeps the last step, at 3.5 s, inside the timeline.
    timeline->fixedDuration = 4;
    // On game time the track would slow its own director: at scale 0.25, one second of timeline
    // would take four real seconds.
    TimelineDirector* d = Director(TimelineDirector::UpdateMode::UnscaledGameTime);
    d->gameObject()->SetActive(true);
    const struct {
        double time;
        float scale;
    } steps[] = {{0.5, 1.0f}, {1.5, 0.25f}, {2.5, 1.0f}, {3.5, 1.0f}};
    for (const auto& s : steps) {
        RunTo(d, s.time);
        SCOPED_TRACE(s.time);
        EXPECT_FLOAT_EQ(Time::timeScale(), s.scale);
    }
    // Disabling the director ends playback and gives the scale of its start back.
    d->gameObject()->SetActive(false);
    // A scale other than 1 shows that the director gives back the value found when this playback
    // started, not a fixed default. The second run must also begin again from 0, or RunTo would
    // return at once and miss the slow clip.
    Time::SetTimeScale(0.5f);
    d->gameObject()->SetActive(true);
    RunTo(d, 1.5);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    d->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(TimelineTest, GameTimeStopsWithThePauseAndUnscaledTimeDoesNot) {
    // There are no tracks, so the fixed duration alone gives the timeline a length. Both directors
    // share it, yet each keeps its own time.
    timeline->fixedDuration = 5;
    TimelineDirector* onGame = Director(TimelineDirector::UpdateMode::GameTime);
    TimelineDirector* onReal = Director(TimelineDirector::UpdateMode::UnscaledGameTime);
    onGame->gameObject()->SetActive(true);
    onReal->gameObject()->SetActive(true);
    Time::SetTimeScale(0);
    // Frame takes unscaled seconds: 100 frames are one real second. At scale 0 the game-time
    // director does not move; at 0.5, in the second loop, it gains 0.5 s while the other gains a
    // full second.
    for (int i = 0; i < 100; ++i) game->Frame(0.01);
    EXPECT_DOUBLE_EQ(onGame->time(), 0.0);
    EXPECT_NEAR(onReal->time(), 1.0, 0.02);
    Time::SetTimeScale(0.5f);
    for (int i = 0; i < 100; ++i) game->Frame(0.01);
    EXPECT_NEAR(onGame->time(), 0.5, 0.02);
    EXPECT_NEAR(onReal->time(), 2.0, 0.02);
}

TEST_F(TimelineTest, AtTheEndATimelineStopsHoldsOrLoops) {
    auto& track = timeline->AddTrack<TimelineScreenFadeTrack>();
    track.binding = fade;
    TimelineScreenFadeTrack::Clip clip;
    // The clip ends at 2 s, which is also the timeline's length, and it has no easing, so alpha is
    // 1 throughout it.
    clip.start = 0.5;
    clip.duration = 1.5;
    track.clips.push_back(clip);
    struct Case {
        TimelineDirector::WrapMode wrap;
        TimelineDirector::State state;
        double time;
        float alpha;
    };
    // After 2.6 s, None has stopped, with its time back at 0 and the image restored. Hold stays at
    // 2 s, still Playing, and keeps showing the clip that ends there. Loop has wrapped to 0.6 s,
    // just inside the clip.
    const Case cases[] = {
        {TimelineDirector::WrapMode::None, TimelineDirector::State::Stopped, 0.0, 0.0f},
        {TimelineDirector::WrapMode::Hold, TimelineDirector::State::Playing, 2.0, 1.0f},
        {TimelineDirector::WrapMode::Loop, TimelineDirector::State::Playing, 0.6, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wrap));
        TimelineDirector* d = Director();
        d->extrapolationMode = c.wrap;
        d->gameObject()->SetActive(true);
        for (int i = 0; i < 260; ++i) game->Frame(0.01);  // 2.6 s on a 2 s timeline
        EXPECT_EQ(d->state(), c.state);
        EXPECT_NEAR(d->time(), c.time, 0.02);
        EXPECT_NEAR(fade->color.a, c.alpha, 1e-6f);
        // Hold and Loop do not stop by themselves, so disabling ends them and brings the colour
        // back. It also keeps this director from writing to the shared image during the next case.
        d->gameObject()->SetActive(false);
        EXPECT_EQ(fade->color, Color(0.2f, 0.4f, 0.6f, 0.0f));
    }
}
