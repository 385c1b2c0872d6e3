#pragma once
// The renderer as an engine service. The app (or a test) creates it with the
// options below and adds it to the engine; Engine::Frame calls Render() once a
// frame, which draws every enabled camera and interface canvas. Backends:
//   Window   - an SDL2 window with a GLES 3 context (see Window.h for events);
//   Headless - EGL surfaceless (Mesa), drawing into an offscreen framebuffer;
//   Null     - no GL at all, for logic-only runs (screenshots fail).
// A backend that cannot start falls back to the next one with an error line;
// backend() tells what runs.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineService.h"

namespace engine {

class Window;
namespace detail {
class GlRenderer;
class EglHeadless;
}  // namespace detail

enum class RenderBackend { Window, Headless, Null };

struct RenderOptions {
    RenderBackend backend = RenderBackend::Headless;
    int width = 1280, height = 720;  // pixels of the window or the offscreen target
    bool vsync = true;
    int quality = -1;  // 0..5; -1 keeps QualitySettings' level
    bool fullscreen = false;
    std::string title = "Taxi";
    // Pump SDL events in PollInput; only for runs without the input module.
    bool pumpWindowEvents = false;
};

// The parts of a frame the pass timers tell apart: the shadow map, cameras that
// draw into textures (the minimap), the screen cameras, the upscale of a
// reduced-resolution scene, the interface, the copy to the window and the present.
enum class RenderPass { Shadow, Targets, Scene, Upscale, Interface, Copy, Present, Count };
constexpr int kRenderPasses = static_cast<int>(RenderPass::Count);
const char* RenderPassName(RenderPass pass);

struct RenderStats {
    int drawCalls = 0;
    uint64_t triangles = 0;
    int instances = 0;
    int visibleRenderers = 0;
    int culledRenderers = 0;
    int cameras = 0;
    double cpuMs = 0;  // wall time of the last Render(), including waiting for the GPU headless
    std::array<double, kRenderPasses> passMs{};      // ms of each pass; zero unless pass timing is on
    std::array<double, kRenderPasses> passWaitMs{};  // the part of it spent waiting for the rasteriser
};

class RenderService : public EngineService {
public:
    explicit RenderService(RenderOptions options = {});
    ~RenderService() override;
    RenderService(const RenderService&) = delete;
    RenderService& operator=(const RenderService&) = delete;

    // The live service (the last one created), or null.
    static RenderService* Current();

    RenderBackend backend() const { return backend_; }
    // Why the requested backend did not start (empty when it did).
    const std::string& failure() const { return failure_; }

    void PollInput() override;
    void Render() override;
    void Quit() override;

    // PNG of the last rendered frame; false (with a log line) without one.
    bool SaveScreenshot(const std::string& path);
    // The last frame as RGBA8, top row first.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

    Window* window() { return window_.get(); }
    // New size of the offscreen target (headless) or the window's reported size.
    void Resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    const RenderStats& stats() const { return stats_; }
    // Pass timing waits for the rasteriser at the end of every pass, so each
    // pass's time is its own; frames get slower and lose their overlap with the
    // next frame's work. For profiling. TAXI_RENDER_PASSES=N in the environment
    // turns it on at start and logs the mean of each pass every N frames.
    void SetPassTiming(bool on);
    bool passTiming() const { return timePasses_; }
    uint64_t framesRendered() const { return frames_; }

private:
    bool StartWindow(const RenderOptions& o, std::string& error);
    bool StartHeadless(std::string& error);
    void LogPassTimes();

    RenderBackend backend_ = RenderBackend::Null;
    std::string failure_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<detail::EglHeadless> egl_;
    std::unique_ptr<detail::GlRenderer> gl_;
    bool pumpEvents_ = false;
    int width_ = 1280, height_ = 720;
    RenderStats stats_;
    uint64_t frames_ = 0;
    bool quit_ = false;
    bool timePasses_ = false;
    bool presentPending_ = false;  // a drawn frame waits for the next Render to be presented
    int passLogEvery_ = 0;         // frames between pass-time log lines (0: none)
    int passLogFrames_ = 0;
    std::array<double, kRenderPasses> passLogSum_{}, passLogWaitSum_{};
};

}  // namespace engine
