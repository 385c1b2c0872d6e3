#pragma once
// A polyline drawn as a ribbon: the route line on the road, markers, trails.
// Widths are metres, interpolated from start to end along the line; colours too.
// View-aligned ribbons face the camera; Flat ones lie in the ground plane
// (their normal is world up), which is what a route painted on the road wants.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"

namespace engine {

enum class LineAlignment { View, Flat };
// Stretch maps the texture once onto each segment; Tile repeats it along the
// line every tileLength metres, so marks keep their size however long the line.
enum class LineTextureMode { Stretch, Tile };

class LineRenderer : public Component {
public:
    float startWidth = 0.5f, endWidth = 0.5f;
    Color startColor = Color::white(), endColor = Color::white();
    bool useWorldSpace = true;  // otherwise positions are in the object's local space
    bool loop = false;
    LineAlignment alignment = LineAlignment::View;
    MaterialPtr material;  // optional texture and blending (default: alpha-blended, unlit)
    LineTextureMode textureMode = LineTextureMode::Stretch;
    float tileLength = 1.0f;     // metres of line per texture repeat (Tile)
    float textureOffset = 0.0f;  // repeats the texture is shifted along the line (Tile); raise it to scroll

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with copies of the last point (or the origin); negative counts read as 0.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (with a log line), as content paths change size at run time.
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& points);
    const std::vector<Vector3>& positions() const { return positions_; }
    void SetWidth(float w) { startWidth = endWidth = w; }
    void SetColor(const Color& c) { startColor = endColor = c; }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Vector3> positions_;
};

}  // namespace engine
