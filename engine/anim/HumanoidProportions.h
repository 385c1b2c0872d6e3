#pragma once
// Segment lengths of a person, in metres, for HumanoidRig::Build. The defaults
// add up to a 1.75 m adult standing on the ground (crown at 1.75 m); ForHeight
// scales them to another height. Plain data: content code makes one per
// character template.
namespace engine {

struct HumanoidProportions {
    // Legs, from the ground up.
    float ankleHeight = 0.08f;  // ankle joint above the sole
    float footLength = 0.25f;   // heel to toe
    float lowerLeg = 0.44f;     // knee to ankle
    float upperLeg = 0.44f;     // hip joint to knee
    float hipSpacing = 0.18f;   // between the two hip joints
    float pelvis = 0.06f;       // hips origin above the hip joints
    // Trunk, hips origin up to the crown.
    float spine = 0.10f;            // hips to the spine joint (waist)
    float chest = 0.14f;            // spine joint to the chest joint
    float upperChest = 0.22f;       // chest joint to the base of the neck
    float shoulderDrop = 0.04f;     // shoulder joints below the base of the neck
    float shoulderSpacing = 0.38f;  // between the two shoulder joints
    float neck = 0.07f;             // base of the neck to the base of the skull
    float head = 0.20f;             // base of the skull to the crown
    // Arms, from the shoulder down.
    float upperArm = 0.29f;  // shoulder to elbow
    float lowerArm = 0.26f;  // elbow to wrist
    float hand = 0.17f;      // wrist to fingertips

    // Standing height, sole to crown.
    float height() const {
        return ankleHeight + lowerLeg + upperLeg + pelvis + spine + chest + upperChest + neck + head;
    }
    // Height of the hips origin above the sole when standing.
    float hipsHeight() const { return ankleHeight + lowerLeg + upperLeg + pelvis; }
    // Every length is finite and positive (the builder falls back to the defaults otherwise).
    bool Valid() const;
    // The default person scaled to `metres` tall; out-of-range heights (outside
    // 0.3-3 m, or not a number) give the default 1.75 m person.
    static HumanoidProportions ForHeight(float metres);
};

}  // namespace engine
