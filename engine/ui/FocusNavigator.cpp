/*
 * Moves a focus between buttons and sliders and draws a ring around the focused one. The state is
 * focus_ and ringShown_, and Navigate, Submit and BuildOverlay read it through focused(), which
 * tests reachability again on each call, so a widget hidden or covered since the last key drops
 * out without being told. Navigate then places the ring, steps a slider or moves to the best
 * neighbour. Keys arrive through the feed that AfterLateUpdate runs.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiPalette.h"

namespace engine {
namespace {

FocusNavigator* g_current = nullptr;

// A widget's screen-space bounds (pixels, origin bottom-left).
struct Box {
    Vector2 min, max;
    Vector2 centre() const { return (min + max) * 0.5f; }
};

bool BoxOf(const Selectable* s, Box& out) {
    const RectTransform* rt = s->GetComponent<RectTransform>();
    if (!rt) return false;
    RectTransform::Frame f = rt->ComputeFrame();
    // All four corners are transformed and enclosed, because under a rotation min and max alone
    // would not bound the widget.
    const Vector2 corners[4] = {f.toScreen.Apply(f.min), f.toScreen.Apply({f.max.x, f.min.y}),
                                f.toScreen.Apply(f.max), f.toScreen.Apply({f.min.x, f.max.y})};
    out.min = out.max = corners[0];
    for (const Vector2& c : corners) {
        out.min = {std::min(out.min.x, c.x), std::min(out.min.y, c.y)};
        out.max = {std::max(out.max.x, c.x), std::max(out.max.y, c.y)};
    }
    return true;
}

// Buttons and sliders only: the widgets a player acts on.
bool Navigable(const Selectable* s) {
    return dynamic_cast<const Button*>(s) || dynamic_cast<const Slider*>(s);
}

Vector2 DirectionOf(FocusMove m) {
    switch (m) {
        case FocusMove::Up:
            return {0, 1};
        case FocusMove::Down:
            return {0, -1};
        case FocusMove::Left:
            return {-1, 0};
        case FocusMove::Right:
            return {1, 0};
    }
    return {};
}

void AddBar(OverlayGeometry& out, Vector2 min, Vector2 max, uint32_t color) {
    const Vector2 p[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    const Vector2 uv[4] = {};
    out.AddQuad(p, uv, color);
}

// A frame of `width` pixels just outside `inner`.
void AddFrame(OverlayGeometry& out, Vector2 inner0, Vector2 inner1, float width, uint32_t color) {
    const Vector2 o0 = inner0 - Vector2{width, width}, o1 = inner1 + Vector2{width, width};
    // The bottom and top bars take the full outer width and the side bars only the inner height,
    // so the corners are filled once.
    AddBar(out, o0, {o1.x, inner0.y}, color);
    AddBar(out, {o0.x, inner1.y}, o1, color);
    AddBar(out, {o0.x, inner0.y}, {inner0.x, inner1.y}, color);
    AddBar(out, {inner1.x, inner0.y}, {o1.x, inner1.y}, color);
}

}  // namespace

FocusNavigator::FocusNavigator() {
    g_current = this;
    RegisterOverlay();
}

FocusNavigator::~FocusNavigator() {
    UnregisterOverlay();
    if (g_current == this) g_current = nullptr;
}

FocusNavigator* FocusNavigator::current() { return g_current; }

bool FocusNavigator::Reachable(Selectable* s) const {
    if (!s || !Navigable(s) || !s->IsInteractable() || !s->gameObject()->activeInHierarchy()) return false;
    Box b;
    if (!BoxOf(s, b)) return false;
    const Vector2 c = b.centre();
    // A widget partly off screen still counts as long as its centre is on it.
    if (c.x < 0 || c.y < 0 || c.x > Screen::width() || c.y > Screen::height()) return false;
    EventSystem* es = EventSystem::current();
    // The tap must come back to this very object, so a dialog over the centre, or a child there
    // with its own press handler, makes the widget unreachable. Without an EventSystem nothing is
    // reachable.
    return es && es->PressTargetAt(c) == s->gameObject();
}

// Only reports: focus_ and ringShown_ stay as they are, so the ring comes back if the widget
// becomes reachable again before the focus moves.
GameObject* FocusNavigator::focused() const {
    if (!ringShown_ || !focus_ || !active()) return nullptr;
    for (const auto& comp : focus_->components())
        if (auto* s = dynamic_cast<Selectable*>(comp.get()); s && Reachable(s)) return focus_.get();
    return nullptr;
}

Selectable* FocusNavigator::StartWidget() const {
    if (EventSystem* es = EventSystem::current())
        if (GameObject* last = es->currentSelectedGameObject())
            if (auto* s = last->GetComponent<Selectable>(); s && Reachable(s)) return s;
    const Vector2 centre{Screen::width() * 0.5f, Screen::height() * 0.5f};
    Selectable* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Selectable* s : FindObjectsOfType<Selectable>()) {
        Box b;
        if (!Reachable(s) || !BoxOf(s, b)) continue;
        const float d = (b.centre() - centre).magnitude();
        if (d < bestDistance) best = s, bestDistance = d;
    }
    return best;
}

// The nearest reachable widget whose centre lies that way. A widget sharing the
// row (or column) with the current one wins over one beside it; among equals
// the distance along the move plus twice the distance across it decides.
Selectable* FocusNavigator::Neighbour(Selectable* from, FocusMove move) const {
    Box a;
    if (!BoxOf(from, a)) return nullptr;
    const Vector2 dir = DirectionOf(move);
    const bool horizontal = dir.x != 0;
    Selectable* best = nullptr;
    bool bestInLine = false;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : FindObjectsOfType<Selectable>()) {
        // The second test skips another Selectable on the same object, which would leave the focus
        // where it is.
        if (s == from || s->gameObject() == from->gameObject()) continue;
        Box b;
        if (!Reachable(s) || !BoxOf(s, b)) continue;
        const Vector2 d = b.centre() - a.centre();
        const float along = d.x * dir.x + d.y * dir.y;
        // Drops widgets behind the current one or level with it, with one pixel of tolerance.
        if (along <= 1.0f) continue;
        const float across = std::fabs(horizontal ? d.y : d.x);
        // The spans must really overlap; edges that only touch do not count as the same row or
        // column.
        const bool inLine =
            horizontal ? (b.min.y < a.max.y && b.max.y > a.min.y) : (b.min.x < a.max.x && b.max.x > a.min.x);
        // Moving right, a centre 200 across and 10 up scores 200 + 2 * 10 = 220, and one 50 across
        // and 100 up scores 50 + 2 * 100 = 250, so the first wins.
        const float score = along + 2.0f * across;
        if ((inLine && !bestInLine) || (inLine == bestInLine && score < bestScore))
            best = s, bestInLine = inLine, bestScore = score;
    }
    return best;
}

// A tenth of the range per key (at least one whole step).
bool FocusNavigator::StepSlider(Selectable* s, FocusMove move) {
    auto* slider = dynamic_cast<Slider*>(s);
    if (!slider) return false;
    const bool alongAxis = slider->vertical ? (move == FocusMove::Up || move == FocusMove::Down)
                                            : (move == FocusMove::Left || move == FocusMove::Right);
    // A key across the axis is refused here, which lets Navigate move the focus off the slider.
    if (!alongAxis) return false;
    float step = std::fabs(slider->maxValue - slider->minValue) / 10.0f;
    // A whole-number range of 0 to 3 gives 0.3, which rounds to 0 and is raised to 1; without that
    // the key would do nothing.
    if (slider->wholeNumbers) step = std::max(1.0f, std::round(step));
    const bool up = move == FocusMove::Right || move == FocusMove::Up;
    // With minValue 10 and maxValue 0 this is -1, so right and up still go toward maxValue.
    const float towardMax = slider->maxValue >= slider->minValue ? 1.0f : -1.0f;
    slider->SetValue(slider->value() + (up ? step : -step) * towardMax);
    return true;
}

bool FocusNavigator::Navigate(FocusMove move) {
    if (!active() || !Engine::TryCurrent()) return false;
    GameObject* now = focused();
    // The first key only places the ring; it neither moves nor steps a slider.
    if (!now) {
        Selectable* start = StartWidget();
        if (!start) return false;
        focus_ = start->gameObject();
        ringShown_ = true;
        return true;
    }
    Selectable* from = now->GetComponent<Selectable>();
    if (StepSlider(from, move)) return true;
    Selectable* next = Neighbour(from, move);
    // No wrap-around: at the edge the focus stays and the caller learns the key was not used.
    if (!next) return false;
    focus_ = next->gameObject();
    return true;
}

// Going through focused() keeps a covered button, or one behind a closed gate, from being pressed.
bool FocusNavigator::Submit() {
    GameObject* now = focused();
    if (!now) return false;
    auto* button = now->GetComponent<Button>();
    return button && button->Press();
}

void FocusNavigator::AfterLateUpdate() {
    if (feed_) feed_(*this);
}

// ringShown_ may stay true; with no focus, focused() returns null and the next key picks a start
// widget afresh.
void FocusNavigator::SceneChanged() { focus_ = nullptr; }

// No canvas sortingOrder can be higher.
int FocusNavigator::overlaySortOrder() const { return INT_MAX; }

// Two frames around the widget: taxi yellow outside an ink line, so one of them
// stands out on every panel (yellow on dark, ink on yellow and light).
void FocusNavigator::BuildOverlay(OverlayGeometry& out, int, int pixelHeight) {
    GameObject* now = Engine::TryCurrent() ? focused() : nullptr;
    if (!now) return;
    Box b;
    if (!BoxOf(now->GetComponent<Selectable>(), b)) return;
    // One unit is a pixel at 1080 lines and never less: at 2160 lines the gap and ink are 6 pixels
    // each and the yellow 12.
    const float px = std::max(1.0f, pixelHeight / 1080.0f);
    const Vector2 gap{3 * px, 3 * px};
    const float inkWidth = 3 * px;
    out.SetTexture(nullptr);
    AddFrame(out, b.min - gap, b.max + gap, inkWidth, UiPalette::ink.ToRGBA8());
    // Starts where the ink frame ends, so the two touch without overlapping.
    AddFrame(out, b.min - gap - Vector2{inkWidth, inkWidth}, b.max + gap + Vector2{inkWidth, inkWidth},
             6 * px, UiPalette::taxiYellow.ToRGBA8());
}

}  // namespace engine
