/*
 * Gives each UI test a fresh engine and canvas, with helpers that create widgets in canvas units
 * and report where they landed in pixels, ready to pass to the pointer calls.
 */
#pragma once
// An engine with an EventSystem and one overlay canvas on a 1280x720 screen; no renderer.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen size is static and outlives the engine, so it is set again here after tests
        // that resize it.
        engine::Screen::SetSize(1280, 720);
        engine_ = std::make_unique<engine::Engine>();
        events_ = engine_->AddService(std::make_unique<engine::EventSystem>());
        canvas_ = engine::UiFactory::CreateCanvas("HUD");
    }
    void TearDown() override { engine_.reset(); }

    engine::GameObject* root() { return canvas_->gameObject(); }
    // The component's object must have a RectTransform. The point is a snapshot: take it again
    // after a resize or a move.
    static engine::Vector2 CenterOf(const engine::Component* c) {
        return c->GetComponent<engine::RectTransform>()->screenRect().center();
    }
    engine::Button* MakeButton(const std::string& name, engine::Vector2 centre,
                               engine::Vector2 size = {300, 160}, engine::GameObject* parent = nullptr) {
        return engine::UiFactory::MakeButton(parent ? parent : root(), name, name,
                                             engine::UiRect::Center(size, centre));
    }
    void Frame() { engine_->Frame(1.0 / 60); }

    std::unique_ptr<engine::Engine> engine_;
    // Not owned, and not to be used once TearDown has reset engine_.
    engine::EventSystem* events_ = nullptr;
    engine::Canvas* canvas_ = nullptr;
};
