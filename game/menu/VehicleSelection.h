#pragma once
// The garage controller. For now it holds the environment choice that the city
// scenes and the taxi gameplay read; the garage screen itself builds on it.
#include <string>

#include "engine/core/Component.h"

class VehicleSelection : public engine::Component {
public:
    static engine::Ref<VehicleSelection> instance;
    // The environment scene to open: "CityDay" or "CityNight". Starts as the day
    // city, so a restart never loads an empty name.
    static std::string CurrentEnvName;
    static bool nightenv;

    void Awake() override;
    // 0: day city, 1: night city; anything else changes nothing.
    static void SelectEnvironment(int EnvNo);
    void EnvironmentSelect();
};
