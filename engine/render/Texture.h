#pragma once
// An RGBA8 image made in code (road markings, windows, signs, the interface
// atlas) or a render target a camera draws into (the minimap). Shared through
// std::shared_ptr; the GPU copy follows the CPU pixels after MarkDirty.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

enum class TextureFilter { Nearest, Linear, Mipmapped };
enum class TextureWrap { Clamp, Repeat };

class Texture {
public:
    // A CPU image of width x height (clamped to [1, 4096]), filled with `fill`.
    Texture(int width, int height, Color fill = Color::clear(), std::string name = "Texture");
    // A render target; it has no CPU pixels.
    static std::shared_ptr<Texture> CreateRenderTarget(int width, int height,
                                                       std::string name = "RenderTarget");
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::string name;
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;

    int width() const { return width_; }
    int height() const { return height_; }
    bool isRenderTarget() const { return renderTarget_; }

    // Rows run bottom to top (GL order); pixels are RGBA8 in memory order.
    uint32_t* pixels() { return pixels_.data(); }
    const uint32_t* pixels() const { return pixels_.data(); }
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    void Fill(Color c);
    void FillRect(int x, int y, int w, int h, Color c);
    // Rows [y0, y1) changed and must be uploaded again.
    void MarkDirty(int y0, int y1);
    void MarkDirty() { MarkDirty(0, height_); }

    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    int dirtyBegin() const { return dirtyBegin_; }
    int dirtyEnd() const { return dirtyEnd_; }
    void ClearDirty() { dirtyBegin_ = height_, dirtyEnd_ = 0; }

private:
    Texture(int width, int height, bool renderTarget, std::string name);
    int width_, height_;
    bool renderTarget_ = false;
    std::vector<uint32_t> pixels_;
    uint64_t id_;
    uint64_t version_ = 1;
    int dirtyBegin_ = 0, dirtyEnd_ = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
