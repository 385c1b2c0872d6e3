/*
 * Checks a set of body lengths and scales the default set to a wanted height.
 */
#include "engine/anim/HumanoidProportions.h"

#include <cmath>
#include <initializer_list>

namespace engine {

bool HumanoidProportions::Valid() const {
    for (float v : {ankleHeight, footLength, lowerLeg, upperLeg, hipSpacing, pelvis, spine, chest, upperChest,
                    shoulderDrop, shoulderSpacing, neck, head, upperArm, lowerArm, hand})
        if (!std::isfinite(v) || v <= 0.0f || v > 10.0f) return false;
    return true;
}

HumanoidProportions HumanoidProportions::ForHeight(float metres) {
    HumanoidProportions p;
    if (!std::isfinite(metres) || metres < 0.3f || metres > 3.0f) return p;
    // Taken before the loop changes the lengths height() adds up. For 2.1 m, k is 2.1 / 1.75 =
    // 1.2, so lowerLeg becomes 0.528.
    float k = metres / p.height();
    for (float* v : {&p.ankleHeight, &p.footLength, &p.lowerLeg, &p.upperLeg, &p.hipSpacing, &p.pelvis,
                     &p.spine, &p.chest, &p.upperChest, &p.shoulderDrop, &p.shoulderSpacing, &p.neck, &p.head,
                     &p.upperArm, &p.lowerArm, &p.hand})
        *v *= k;
    return p;
}

}  // namespace engine
