#pragma once
// The level catalogue of the level scene: holds the stunt and parking course
// templates (index = level - 1, filled by the scene builder) and, before the
// first frame, creates the course of the stored "LevelMode" and "CurrentLevel".
// A stored level of 0 (or below) picks no template: it is reported as the
// Warning error event of its mode; a level above the template count creates
// nothing and reports nothing.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

class LevelsHandler : public engine::Component {
public:
    std::vector<engine::TemplateRef> Levels;        // stunt courses
    std::vector<engine::TemplateRef> ParkingLevel;  // parking courses
    int currentlevel = -1;                          // the index used

    static constexpr const char* kStuntError = "Exception At LevelHandler Of Stunt Mode Mode ";
    static constexpr const char* kParkingError = "Exception At LevelHandler Of Parking Mode Mode ";

    void Start() override;

    // The course created by Start, or null.
    engine::GameObject* course() const { return course_.get(); }

private:
    engine::GameObject* Create(const std::vector<engine::TemplateRef>& templates, const char* errorPrefix);

    engine::Ref<engine::GameObject> course_;
};
