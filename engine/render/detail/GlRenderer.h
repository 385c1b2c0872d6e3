#pragma once
// The GLES 3 side of the renderer: programs, GPU copies of meshes and
// textures, framebuffers, and the frame itself (shadow map, every camera's
// opaque / sky / transparent / particle passes, interface overlays, the final
// blit). Owned by RenderService; lives while its GL context is current.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/render/OverlayGeometry.h"

namespace engine {
class Camera;
class Mesh;
class Material;
class MeshRenderer;
class Texture;
struct QualityLevel;
}  // namespace engine

namespace engine::detail {

class NearestUpscaler;

// The parts of a frame the pass timers tell apart (RenderService adds the present).
enum class FramePass { Shadow, Targets, Scene, Upscale, Interface, Copy, Count };
constexpr int kFramePasses = static_cast<int>(FramePass::Count);

struct FrameStats {
    int drawCalls = 0;
    uint64_t triangles = 0;
    int instances = 0;  // mesh instances drawn (all passes but shadows)
    int visibleRenderers = 0;
    int culledRenderers = 0;
    int cameras = 0;
    std::array<double, kFramePasses> passMs{};      // filled only while pass timing is on
    std::array<double, kFramePasses> passWaitMs{};  // the part of passMs spent waiting for the rasteriser
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool Init(std::string& error);
    // Reads whether the current context's window framebuffer (0) has a depth
    // buffer, so full-resolution frames can be drawn straight into it.
    void DetectWindowDepth();
    // Draws a whole frame of outW x outH into the window's framebuffer (0), or
    // without `toWindow` into the offscreen screen target that ReadPixels reads.
    void RenderFrame(int outW, int outH, bool toWindow);
    // The last frame drawn offscreen, RGBA8, top row first.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h);
    const FrameStats& stats() const { return stats_; }
    // A CPU rasteriser (llvmpipe and the like): it only starts on a batch of work
    // once it is flushed, and draws it on its own threads.
    bool softwareRasteriser() const { return software_; }
    // Waits for the rasteriser after each pass to time it (slower frames; for profiling).
    void SetPassTiming(bool on) { timePasses_ = on; }

private:
    struct Program {
        unsigned id = 0;
        int viewProj = -1, camPos = -1, lightDir = -1, lightColor = -1, ambSky = -1, ambGround = -1,
            emission = -1, fog = -1, fogColor = -1, shadowMatrix = -1, shadowMap = -1, shadowTexel = -1,
            tex = -1, invViewProj = -1, top = -1, horizon = -1, screen = -1;
    };
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        uint64_t version = 0;
        int indexCount = 0;
    };
    struct GpuTexture {
        unsigned tex = 0, fbo = 0, depth = 0;
        uint64_t version = 0;
        int width = 0, height = 0;
        bool drawn = false;  // a render target some camera has drawn into at this size
    };
    struct Target {
        unsigned fbo = 0;
        int width = 0, height = 0;
    };
    struct Item {
        MeshRenderer* renderer;
        Mesh* mesh;
        const Material* material;
        unsigned variant;
        uint64_t batchKey;
        float distance;
    };
    struct View {
        Matrix4x4 viewProj;
        Vector3 position;
        Vector3 right, up;
        float fogStart = 1e9f, fogScale = 0;
        bool shadows = false;
    };

    bool Compile(Program& p, const std::string& vs, const std::string& fs, std::string& error);
    Program* MeshProgram(unsigned variant);
    void LocateUniforms(Program& p);
    GpuMesh* Upload(Mesh& mesh);
    unsigned BindTexture(const Texture* t, int unit);
    // A sampler reading t's texels unfiltered (its mip levels kept), 0 for targets and Nearest textures.
    unsigned BlockySampler(const Texture* t);
    GpuTexture* RenderTarget(const Texture& t);
    void ReleaseDead();
    void EnsureFramebuffer(unsigned& fbo, unsigned& color, unsigned& depth, int& w, int& h, int wantW,
                           int wantH);
    // The reduced-resolution scene target: a colour texture (the upscale samples it) and depth.
    void EnsureSceneTarget(int wantW, int wantH);
    // Stretches the scene target over the bound output of outW x outH.
    void Upscale(int outW, int outH, bool smooth);
    // The full-size target a software rasteriser's frame ends in when the scene is
    // stretched on the CPU: a colour texture in the window's byte order, no depth.
    void EnsurePresentTarget(int wantW, int wantH);
    // Reads the scene target back, stretches it on the CPU into the present target
    // and, for a window, copies that into the window.
    void UpscaleOnCpu(int outW, int outH, bool toWindow);

    void RenderShadowMap(Camera* focus);
    void RenderCamera(Camera* cam, const Target& target);
    void Collect(const Matrix4x4& viewProj, const Vector3& eye, float maxDistance, uint32_t mask,
                 bool shadowPass, bool cullDetails, std::vector<Item>& opaque,
                 std::vector<Item>* transparent);
    void DrawItems(std::vector<Item>& items, const View& view, bool transparent);
    // On a software rasteriser, hands the work queued so far to its threads every
    // kFlushTriangles, so they draw while this thread prepares the rest.
    static constexpr uint64_t kFlushTriangles = 15000;
    void NoteTrianglesQueued(uint64_t triangles);
    void DrawShadowCasters(std::vector<Item>& items);
    // The gradient over the pixels nothing covered, inside the camera's viewport (x, y, w, h).
    void DrawSky(const Matrix4x4& viewProj, const int viewport[4]);
    void DrawSprites(const View& view, uint32_t mask);
    void DrawOverlays(Camera* camera, int w, int h);
    void SetPassUniforms(Program& p, const View& view);
    // Ends the pass running since the last call: with timing on, waits for it and books its time.
    void EndPass(FramePass pass);

    std::unordered_map<unsigned, Program> meshPrograms_;
    Program shadowProgram_, skyProgram_, spriteProgram_, overlayProgram_, upscaleProgram_;
    Program overlaySolidProgram_;  // the interface's plain-colour draws
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    unsigned instanceBuffer_ = 0;
    unsigned emptyVao_ = 0;
    unsigned spriteVao_ = 0, spriteVbo_ = 0;
    unsigned overlayVao_ = 0, overlayVbo_ = 0, overlayIbo_ = 0;
    unsigned whiteTexture_ = 0, glowTexture_ = 0;
    unsigned blockySamplers_[4] = {};  // unfiltered reads: [mipmapped * 2 + repeat]

    unsigned screenFbo_ = 0, screenColor_ = 0, screenDepth_ = 0;
    int screenW_ = 0, screenH_ = 0;
    unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;  // sceneColor_ is a texture
    int sceneW_ = 0, sceneH_ = 0;
    unsigned shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    bool shadowsThisFrame_ = false;
    Matrix4x4 shadowMatrix_;
    unsigned presentFbo_ = 0, presentColor_ = 0;  // presentColor_ is a texture
    int presentW_ = 0, presentH_ = 0;
    bool bgraTextures_ = false;  // textures may be stored in the window's BGRA byte order
    std::unique_ptr<NearestUpscaler> upscaler_;
    std::vector<uint32_t> sceneCopy_, stretched_;
    unsigned frameFbo_ = 0;  // headless: the target holding the finished frame, for screenshots
    int frameW_ = 0, frameH_ = 0;
    bool haveFrame_ = false;       // frameFbo_ holds a finished frame
    bool windowHasDepth_ = false;  // framebuffer 0 has a depth buffer

    std::vector<float> instanceData_;
    std::vector<float> spriteData_;
    std::vector<Item> opaque_, transparent_;
    OverlayGeometry overlay_;
    FrameStats stats_;
    const QualityLevel* quality_ = nullptr;
    uint64_t frameIndex_ = 0;  // frames drawn, for cameras that draw every Nth frame
    bool timePasses_ = false;
    bool software_ = false;
    uint64_t trianglesSinceFlush_ = 0;
    double passStart_ = 0;  // steady clock, ms
};

}  // namespace engine::detail
