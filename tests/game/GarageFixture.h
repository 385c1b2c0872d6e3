#pragma once
// The garage page as the menu builds it (real prices, video counts, showroom and
// widgets) on a canvas of its own, with the profile, the event-log bridge and the
// interface's event system, so tests tap its buttons by name. The page starts
// hidden; Open() shows it as the menu does.
#include <string>

#include "GameFixture.h"
#include "content/game/MenuPages.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/analytics/firebasecall.h"
#include "game/data/DatabaseManager.h"
#include "game/menu/VehicleSelection.h"

class GarageFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        modePageOpened = videoStoreOpened = headerRefreshed = 0;
        events = game->AddService(std::make_unique<engine::EventSystem>());
        engine::GameObject::Create("Profile")->AddComponent<DatabaseManager>();
        engine::GameObject::Create("bridge")->AddComponent<firebasecall>();
        content::MenuPageHooks hooks;
        hooks.openModePage = [this] { ++modePageOpened; };
        hooks.openVideoStore = [this] { ++videoStoreOpened; };
        hooks.refreshHeader = [this] { ++headerRefreshed; };
        engine::GameObject* canvas = engine::UiFactory::CreateCanvas("MenuCanvas")->gameObject();
        page = content::BuildGaragePage(canvas, hooks);
    }

    // Shows the page with the profile's current vehicle `shown`.
    VehicleSelection* Open(int shown = 0) {
        DatabaseManager::instance->currentVehicle = shown;
        page->SetActive(true);
        Frames(1);
        return VehicleSelection::instance.get();
    }

    bool Click(const std::string& button) { return events->ClickByName(button); }
    static bool Shown(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go && go->activeInHierarchy();
    }
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text() : "<none>"; }

    engine::EventSystem* events = nullptr;
    engine::GameObject* page = nullptr;
    int modePageOpened = 0, videoStoreOpened = 0, headerRefreshed = 0;
};
