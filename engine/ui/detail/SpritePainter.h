#pragma once
// Paints anti-aliased shapes from signed distances (negative inside) into a
// cell of a texture: how every icon, panel and gauge of the interface is drawn
// in code. Shapes are given in unit coordinates (-1..1 across the cell, y up).
#include <functional>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine::detail {

using Sdf = std::function<float(Vector2)>;

struct SpriteLayer {
    Sdf shape;
    Color color;
    bool erase = false;  // cuts the shape out of the layers below
    float softness = 1;  // edge width in pixels (larger for blurred shadows)
};

void PaintLayers(Texture& t, int x, int y, int w, int h, const std::vector<SpriteLayer>& layers);

// Shapes (unit coordinates).
float SdCircle(Vector2 p, Vector2 c, float r);
float SdBox(Vector2 p, Vector2 c, Vector2 half);
float SdRoundBox(Vector2 p, Vector2 c, Vector2 half, float r);
float SdSegment(Vector2 p, Vector2 a, Vector2 b, float r);
float SdRing(Vector2 p, Vector2 c, float r, float thickness);
float SdPolygon(Vector2 p, const std::vector<Vector2>& v);
Vector2 Rotate(Vector2 p, float degrees);

}  // namespace engine::detail
