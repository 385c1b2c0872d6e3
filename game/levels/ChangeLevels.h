#pragma once
// The level designer's obstacle conversion, run on an imported course: every
// child whose imported name matches a row of the conversion table gets that
// row's mesh (on its mesh filter, and as its mesh collider's shared mesh when
// it has one), its new name, its material and the tag "hurdle". Rows are
// tested in order; a renamed child no longer matches a later row. Content
// supplies the meshes and materials; `SetLevel()` runs the conversion when
// `isSetLevel` is set and clears it.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

class ChangeLevels : public engine::Component {
public:
    struct Row {
        std::string imported;  // the imported name
        bool containsToo;      // also any name containing it
        std::string mesh;      // key into `meshes`
        std::string newName;
        std::string material;  // key into `materials`
    };
    // The conversion table, in the order its rows are tested.
    static const std::vector<Row>& Table();

    bool isSetLevel = false;
    std::map<std::string, engine::MeshPtr> meshes;  // by mesh name ("SimpleCone", "walls", ...)
    std::map<std::string, std::shared_ptr<const engine::TriangleMesh>> colliderMeshes;
    std::map<std::string, engine::MaterialPtr> materials;  // "Props", "ContinerGree"

    // Converts the children when `isSetLevel` is set; returns how many were converted.
    int SetLevel();
};
