#pragma once
// Graphics quality levels 0 (fastest) to 5 (best). Each level fixes the scene
// resolution scale, the draw distance, lighting per vertex or per pixel, and the
// shadow map (from level 3). The interface is always drawn at full resolution.
// The table is tuned for a software rasteriser on two cores, where every
// full-screen pass costs about 5 ms at 1280x720: levels 0-2 draw the scene at
// reduced size and scale it up without filtering (bilinear costs that pass
// about 60 % more and looks much the same at 0.8) and read the textures of
// opaque surfaces texel by texel (bilinear reads cost the roads and facades
// about a sixth of the scene pass; the crisp markings suit the flat look),
// levels 0-1 skip the sky gradient. Level 3 lights per vertex, as the flat-shaded meshes look the same
// either way, and only the shadow map is read per pixel, from a 512 map (about
// 12 cm a texel over its 60 m): a quarter of the 1024 map's fill.
#include <string>

namespace engine {

struct QualityLevel {
    const char* name;
    float resolutionScale;  // of the output size, for the 3-D scene
    float drawDistance;     // metres; the far plane and the end of the fog
    bool perPixelLighting;  // else per vertex; a shadow map is read per pixel either way
    int shadowMapSize;      // 0 = no shadows
    float shadowDistance;   // metres around the camera that the shadow map covers
    bool softShadows;       // four taps instead of one
    float particleDensity;  // fraction of particles emitted
    bool smoothUpscale;     // bilinear (or blocky) scaling of a reduced-resolution scene
    bool skyGradient;       // the sky gradient pass (else the sky is the horizon colour)
    float detailScale;      // of each renderer's own cull distance (MeshRenderer::cullDistance)
    bool smoothTextures;    // opaque surfaces sample their textures bilinearly (else texel by texel)
};

class QualitySettings {
public:
    static constexpr int kLevels = 6;
    static int GetQualityLevel();
    // Out-of-range levels are clamped with a log line (the stored value is outside input).
    static void SetQualityLevel(int level);
    static const QualityLevel& Current();
    static const QualityLevel& Level(int level);
    static std::string Name(int level);
};

}  // namespace engine
