/*
 * Makes low-poly people in two steps. Make turns a style into a set of meshes, one near and one
 * far version for each body part the rig describes, and Apply builds a skeleton of the same
 * proportions under a model and hangs those meshes on its bones. Make is the costly step and its
 * result can be shared; Apply runs once per person. The near and far lists are matched by index,
 * so they must be filled together.
 */
#include "content/templates/PersonLooks.h"

#include <algorithm>
#include <string>

#include "engine/anim/HumanoidRig.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using engine::Color;
using engine::HumanBone;
using engine::MeshBuilder;
using engine::Vector3;

namespace {

// The skirt bares only the lower legs: the thighs keep the legs colour, which is also the skirt's.
// A bone not listed falls through to the shirt colour.
Color PartColor(HumanBone b, const PersonStyle& s) {
    switch (b) {
        case HumanBone::Head:
        case HumanBone::Neck:
        case HumanBone::LeftHand:
        case HumanBone::RightHand:
            return s.skin;
        case HumanBone::Spine:
        case HumanBone::Chest:
        case HumanBone::LeftUpperArm:
        case HumanBone::RightUpperArm:
            return s.shirt;
        case HumanBone::LeftLowerArm:
        case HumanBone::RightLowerArm:
            return s.shortSleeves ? s.skin : s.shirt;
        case HumanBone::Hips:
        case HumanBone::LeftUpperLeg:
        case HumanBone::RightUpperLeg:
            return s.legs;
        case HumanBone::LeftLowerLeg:
        case HumanBone::RightLowerLeg:
            return s.skirt ? s.skin : s.legs;
        case HumanBone::LeftFoot:
        case HumanBone::RightFoot:
            return s.shoes;
    }
    return s.shirt;
}

// The part as seen from afar: square limbs and plain boxes, the hair and the skirt
// kept, the face left out (a few pixels at most past the far-look distance).
engine::MeshPtr FarPart(const engine::RigVisualHint& h, const PersonStyle& style) {
    MeshBuilder mb;
    mb.SetColor(PartColor(h.bone, style));
    // The radius is half the wider side, so a limb 0.12 by 0.10 gets 0.06. Four sides here,
    // against ten in the near mesh.
    if (h.shape == engine::RigVisualHint::Shape::Capsule)
        mb.Capsule(h.centre, 0.5f * std::max(h.size.x, h.size.z), h.size.y, 4);
    else
        mb.Box(h.centre, h.size);
    const Vector3 c = h.centre, s = h.size;
    if (h.bone == HumanBone::Head) {
        // Offsets and sizes are fractions of the head, the same ones Make uses, so the outline
        // does not jump when the meshes switch. The hair is 8% wider than the head so that it
        // covers the sides.
        mb.SetColor(style.hair)
            .Box(c + Vector3{0, 0.32f * s.y, -0.06f * s.z}, {s.x * 1.08f, s.y * 0.4f, s.z * 1.05f});
        if (style.longHair)
            mb.Box(c + Vector3{0, -0.25f * s.y, -0.42f * s.z}, {s.x * 1.05f, s.y * 1.1f, s.z * 0.25f});
    } else if (h.bone == HumanBone::Hips && style.skirt) {
        // Reaches from 0.34 below the centre of the hips to 0.02 above it.
        mb.SetColor(style.legs).Box(c + Vector3{0, -0.16f, 0}, {s.x * 1.15f, 0.36f, s.z * 1.2f});
    }
    return mb.Build(std::string(engine::HumanBoneName(h.bone)) + "FarLook");
}

}  // namespace

// The result carries its proportions along, because Apply must build a skeleton of the same size
// for the parts to meet at the joints.
PersonMeshesPtr PersonLooks::Make(const PersonStyle& style) {
    auto out = std::make_shared<PersonMeshes>();
    out->proportions = engine::HumanoidProportions::ForHeight(style.height);
    const auto& p = out->proportions;
    for (const engine::RigVisualHint& h : engine::HumanoidRig::VisualHints(p)) {
        // One far part and one near part per hint, with nothing skipped, keeps both lists in step.
        out->farParts.push_back(FarPart(h, style));
        MeshBuilder mb;
        mb.SetColor(PartColor(h.bone, style));
        // Boxes get a bevel of a quarter of their shortest side, so opposite bevels never meet:
        // 0.025 on a part 0.1 thick.
        if (h.shape == engine::RigVisualHint::Shape::Capsule)
            mb.Capsule(h.centre, 0.5f * std::max(h.size.x, h.size.z), h.size.y, 10);
        else
            mb.BevelledBox(h.centre, h.size, 0.25f * std::min({h.size.x, h.size.y, h.size.z}));
        // Details go into the same builder as the part, so they move with its bone and need no
        // object of their own.
        switch (h.bone) {
            case HumanBone::Head: {
                // Hair cap (longer at the back for long hair), eyes and a nose so the facing reads.
                const Vector3 c = h.centre, s = h.size;
                mb.SetColor(style.hair)
                    .BevelledBox(c + Vector3{0, 0.32f * s.y, -0.06f * s.z},
                                 {s.x * 1.08f, s.y * 0.4f, s.z * 1.05f}, 0.02f);
                if (style.longHair)
                    mb.SetColor(style.hair)
                        .BevelledBox(c + Vector3{0, -0.25f * s.y, -0.42f * s.z},
                                     {s.x * 1.05f, s.y * 1.1f, s.z * 0.25f}, 0.02f);
                mb.SetColor(Color::Hex(0x1E1F22));
                for (float x : {-0.22f, 0.22f})
                    mb.Box(c + Vector3{x * s.x, 0.05f * s.y, 0.5f * s.z}, {0.025f, 0.03f, 0.02f});
                // Slightly darker than the skin, or the nose would blend into the face.
                mb.SetColor(style.skin * 0.92f)
                    .Box(c + Vector3{0, -0.08f * s.y, 0.52f * s.z}, {0.03f, 0.05f, 0.03f});
                break;
            }
            case HumanBone::Hips:
                if (style.skirt)
                    mb.SetColor(style.legs)
                        .BevelledBox(h.centre + Vector3{0, -0.16f, 0},
                                     {h.size.x * 1.15f, 0.36f, h.size.z * 1.2f}, 0.03f);
                break;
            case HumanBone::Chest:
                // Collar in the skin colour at the neck line.
                mb.SetColor(style.skin)
                    .Box(h.centre + Vector3{0, 0.5f * h.size.y - 0.01f, 0.2f * h.size.z},
                         {0.12f, 0.02f, 0.06f});
                break;
            default:
                break;
        }
        out->parts.emplace_back(h.bone, mb.Build(std::string(engine::HumanBoneName(h.bone)) + "Look"));
    }
    return out;
}

// The meshes are shared, not copied, so calling this for many models adds objects and renderers
// but no geometry. The returned rig lets the caller reach the bones.
engine::Rig PersonLooks::Apply(engine::GameObject& model, const PersonMeshes& meshes) {
    engine::Rig rig = engine::HumanoidRig::Build(&model, meshes.proportions);
    // One white material for all people, since the colours were set in the meshes. Changing it
    // would change everyone.
    static const engine::MaterialPtr skin = std::make_shared<engine::Material>("Person", Color::white());
    for (size_t i = 0; i < meshes.parts.size(); ++i) {
        const auto& [bone, mesh] = meshes.parts[i];
        engine::Transform* t = rig.GetBone(bone);
        // A part whose bone is absent from the rig is left out; indexing by i keeps the far meshes
        // aligned regardless.
        if (!t) continue;
        engine::GameObject* look = engine::GameObject::Create("Look", t->gameObject());
        look->SetLayer(model.layer());
        look->AddComponent<engine::MeshFilter>()->mesh = mesh;
        auto* r = look->AddComponent<engine::MeshRenderer>();
        r->SetMaterial(skin);
        // Guards against a set with fewer far parts, whose remaining renderers simply get no far
        // mesh here.
        if (i < meshes.farParts.size()) r->lodMesh = meshes.farParts[i];
        r->lodDistance = kFarLookDistance;
        r->cullDistance = kCullDistance;
    }
    return rig;
}

}  // namespace content
