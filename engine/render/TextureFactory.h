#pragma once
// Textures the city is dressed with, generated in code at start-up: road
// markings, building window bands (day and night), signs, and the soft round
// glow used by street-lamp pools, headlight cones and particles.
#include <cstdint>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

enum class SignKind { Parking, Taxi, Stop, Fuel, Service, ArrowLeft, ArrowRight };

class TextureFactory {
public:
    // One 10 m lane segment of road (#3A3D42) with a dashed white centre line
    // and solid yellow edge lines; repeats along v.
    static TexturePtr RoadMarkings();
    // A zebra crossing patch.
    static TexturePtr ZebraCrossing();
    // A facade tile of 4x4 windows; at night about `litFraction` of them glow (#FFD27A).
    // Vertex colour tints the wall; the window panes stay their own colour.
    static TexturePtr Windows(bool night, float litFraction = 0.33f, uint32_t seed = 1);
    static TexturePtr Sign(SignKind kind);
    // White with a radial alpha falloff: decals and particle sprites.
    static TexturePtr RadialGlow(int size = 64);
    // A light cone for headlights on the road (bright at the narrow end, v = 0).
    static TexturePtr Cone(int size = 64);
    static TexturePtr White();
    // A guide strip for tiled lines (u across, v along, repeating along v): a
    // `body` band with darker `edge` borders and one chevron of `mark` per
    // tile, pointing toward growing v, i.e. from a line's start to its end.
    // A soft beam across u (opaque white on the centre line, clear at the rims),
    // even along v: light columns drawn as camera-facing lines.
    static TexturePtr Beam(int size = 64);
    static TexturePtr Chevrons(const Color& body, const Color& edge, const Color& mark, int size = 64);
};

}  // namespace engine
