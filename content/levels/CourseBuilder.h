#pragma once
// Turns a course into scene objects: the course root (with its LevelProperties
// start set-up and LevelScript content), the driven surfaces with their looks
// and colliders, the catalogue props (dressed through the prop catalogue),
// the tagged trigger volumes (fall planes "Finish", checkpoints "point",
// coins "coin", nitro canisters "Nitor", boost pads "AutoNitro", slow-motion
// gates, the final spot "FinishPoint" with its marker, and in parking courses
// the passenger pick-up spot and the drop point "dropPoint"). Used by the
// course templates the LevelsHandler creates, and by tools and tests.
#include <vector>

#include "content/levels/Course.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

namespace engine {
class Scene;
}

namespace content {

struct BuiltCourse {
    engine::GameObject* root = nullptr;            // null: no such course
    CoursePose start;                              // where the level car starts
    engine::Ref<engine::Transform> startPosition;  // the start as a transform (LevelProperties.StartPosition)
    engine::Ref<engine::GameObject> finishPoint;   // the final spot's trigger ("FinishPoint")
    engine::Ref<engine::Transform> endPoint;       // EndPointPosition (parking; the finish in stunt)
    engine::Ref<engine::GameObject> pickup;        // the passenger's pick-up spot (parking only)
    engine::Ref<engine::GameObject> dropPoint;     // the drop trigger "dropPoint" (parking only)
};

// Builds `course` under `parent` (or at the root of the scene being built).
BuiltCourse BuildCourseObjects(const Course& course, engine::Transform* parent = nullptr);
// Builds `course` into an existing root object (a template's root): the root
// gets the course's LevelProperties and LevelScript.
BuiltCourse FillCourse(const Course& course, engine::GameObject* root);

// Builds the embedded course `level` (1-based) of `mode` into `scene`. A level
// without a course, or one that does not load, builds nothing (root null) and
// logs why.
BuiltCourse BuildCourse(engine::Scene& scene, CourseMode mode, int level);

// One template per embedded course of a mode, index = level - 1: what the
// level scene hands its LevelsHandler. The root is the course object.
const std::vector<engine::TemplateRef>& CourseTemplates(CourseMode mode);

}  // namespace content
