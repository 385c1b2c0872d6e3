#pragma once
// GLSL ES 3.00 sources of the renderer's programs. The mesh program is one
// source compiled in variants selected by #defines (see MeshVariant), so each
// quality level pays only for what it uses and no shader branches or loops.
#include <string>

namespace engine::detail {

enum MeshVariant : unsigned {
    kTextured = 1u << 0,
    kUnlit = 1u << 1,
    kPerPixel = 1u << 2,
    kShadows = 1u << 3,
    kSoftShadows = 1u << 4,
    kBlended = 1u << 5,  // drawn with blending: its alpha is its coverage
};

std::string MeshVertexSource(unsigned variant);
std::string MeshFragmentSource(unsigned variant);
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSpriteVertex;  // particles and lines in world space
extern const char* const kSpriteFragment;
extern const char* const kUpscaleVertex;  // a reduced-resolution scene stretched over the output
extern const char* const kUpscaleFragment;
extern const char* const kOverlayVertex;  // the interface, in pixels
extern const char* const kOverlayFragment;
extern const char* const kOverlaySolidFragment;  // the interface's untextured triangles

}  // namespace engine::detail
