#include "engine/render/RenderService.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Window.h"
#include "engine/render/detail/EglHeadless.h"
#include "engine/render/detail/GlRenderer.h"
#include "engine/render/detail/PngWriter.h"
#include "engine/render/detail/ResourceIds.h"

namespace engine {
namespace {

RenderService* g_current = nullptr;

}  // namespace

const char* RenderPassName(RenderPass pass) {
    switch (pass) {
        case RenderPass::Shadow:
            return "shadow";
        case RenderPass::Targets:
            return "targets";
        case RenderPass::Scene:
            return "scene";
        case RenderPass::Upscale:
            return "upscale";
        case RenderPass::Interface:
            return "interface";
        case RenderPass::Copy:
            return "copy";
        case RenderPass::Present:
            return "present";
        case RenderPass::Count:
            break;
    }
    return "?";
}

RenderService::RenderService(RenderOptions o) : pumpEvents_(o.pumpWindowEvents) {
    g_current = this;
    if (o.quality >= 0) QualitySettings::SetQualityLevel(o.quality);
    width_ = std::clamp(o.width, 16, 8192);
    height_ = std::clamp(o.height, 16, 8192);
    Screen::SetSize(width_, height_);
    std::string error;
    if (o.backend == RenderBackend::Window) {
        if (StartWindow(o, error)) {
            backend_ = RenderBackend::Window;
            return;
        }
        failure_ = "window: " + error;
        Debug::LogError("Render: no window (" + error + "); drawing offscreen instead");
    }
    if (o.backend == RenderBackend::Window || o.backend == RenderBackend::Headless) {
        error.clear();
        if (StartHeadless(error)) {
            backend_ = RenderBackend::Headless;
            return;
        }
        failure_ += (failure_.empty() ? "" : "; ") + std::string("headless: ") + error;
        Debug::LogError("Render: no offscreen GL context (" + error + "); running without rendering");
    }
    backend_ = RenderBackend::Null;
}

void RenderService::SetPassTiming(bool on) {
    timePasses_ = on;
    if (gl_) gl_->SetPassTiming(on);
}

RenderService::~RenderService() {
    gl_.reset();  // needs the context
    egl_.reset();
    window_.reset();
    if (g_current == this) g_current = nullptr;
}

RenderService* RenderService::Current() { return g_current; }

bool RenderService::StartWindow(const RenderOptions& o, std::string& error) {
    // SDL picks the platform's own GL loader: on X11 that is GLX, which falls back
    // to EGL by itself when it cannot make a GLES context. Forcing EGL there costs
    // the software rasteriser about 6 ms a frame at 1280x720, as EGL hands each
    // frame to the X server in plain image requests where GLX uses shared memory.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w = nullptr;
    SDL_GLContext ctx = nullptr;
    // Full-resolution frames draw straight into the window when it has a depth
    // buffer; a display without one still gets a window (and one copy a frame).
    for (int depthBits : {24, 0}) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
        w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_,
                             flags);
        if (!w) {
            error = SDL_GetError();
            continue;
        }
        ctx = SDL_GL_CreateContext(w);
        if (ctx) break;
        error = SDL_GetError();
        SDL_DestroyWindow(w);
        w = nullptr;
    }
    if (!ctx) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    window_.reset(new Window(w, ctx, o.fullscreen));
    window_->SetVsync(o.vsync);
    gl_ = std::make_unique<detail::GlRenderer>();
    if (!gl_->Init(error)) {
        gl_.reset();
        window_.reset();
        return false;
    }
    gl_->DetectWindowDepth();
    width_ = window_->width();
    height_ = window_->height();
    Debug::Log(std::string("Render: window ") + std::to_string(width_) + "x" + std::to_string(height_) +
               " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

bool RenderService::StartHeadless(std::string& error) {
    egl_ = detail::EglHeadless::Create(error);
    if (!egl_) return false;
    gl_ = std::make_unique<detail::GlRenderer>();
    if (!gl_->Init(error)) {
        gl_.reset();
        egl_.reset();
        return false;
    }
    Debug::Log(std::string("Render: offscreen ") + std::to_string(width_) + "x" + std::to_string(height_) +
               " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

void RenderService::PollInput() {
    if (window_ && pumpEvents_) window_->PumpEvents();
}

void RenderService::Resize(int w, int h) {
    if (w <= 0 || h <= 0) return;
    width_ = std::clamp(w, 16, 8192);
    height_ = std::clamp(h, 16, 8192);
    if (window_) window_->NotifyResized(width_, height_);
    Screen::SetSize(width_, height_);
}

void RenderService::Render() {
    if (quit_) return;
    if (frames_ == 0)
        if (const char* every = std::getenv("TAXI_RENDER_PASSES"); every && std::atoi(every) > 0) {
            passLogEvery_ = std::atoi(every);
            SetPassTiming(true);
        }
    const auto start = std::chrono::steady_clock::now();
    if (!gl_) {
        // Nothing draws, but destroyed meshes must not pile up in the release lists.
        detail::TakeReleasedMeshes();
        detail::TakeReleasedTextures();
        stats_ = {};
        ++frames_;
        return;
    }
    if (window_) {
        window_->RefreshSize();
        width_ = window_->width();
        height_ = window_->height();
    }
    Screen::SetSize(width_, height_);
    // A software rasteriser's threads still draw the end of a frame (its interface)
    // when the last draw is queued. Waiting for them at once would leave a core
    // idle while the next frame's game work runs on this thread alone; so the
    // frame is handed to the threads now, and presented (headless: waited for)
    // when the next one starts drawing. Reading the frame back waits for it too.
    const bool deferPresent = gl_->softwareRasteriser() && !timePasses_;
    double presentMs = 0;
    auto present = [&] {
        const auto presentStart = std::chrono::steady_clock::now();
        if (window_)
            window_->Swap();
        else
            glFinish();
        presentPending_ = false;
        presentMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - presentStart)
                        .count();
    };
    if (presentPending_) present();
    gl_->RenderFrame(width_, height_, window_ != nullptr);
    if (deferPresent) {
        glFlush();
        presentPending_ = true;
    } else {
        present();  // headless, the frame is complete (and its time measured) when Render returns
    }
    const detail::FrameStats& s = gl_->stats();
    for (int i = 0; i < detail::kFramePasses; ++i) {
        stats_.passMs[static_cast<size_t>(i)] = s.passMs[i];
        stats_.passWaitMs[static_cast<size_t>(i)] = s.passWaitMs[i];
    }
    stats_.passMs[static_cast<size_t>(RenderPass::Present)] = timePasses_ ? presentMs : 0.0;
    static_assert(detail::kFramePasses + 1 == kRenderPasses, "the present is the service's own pass");
    stats_.drawCalls = s.drawCalls;
    stats_.triangles = s.triangles;
    stats_.instances = s.instances;
    stats_.visibleRenderers = s.visibleRenderers;
    stats_.culledRenderers = s.culledRenderers;
    stats_.cameras = s.cameras;
    stats_.cpuMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ++frames_;
    if (passLogEvery_ > 0) LogPassTimes();
}

void RenderService::LogPassTimes() {
    for (int i = 0; i < kRenderPasses; ++i) {
        passLogSum_[static_cast<size_t>(i)] += stats_.passMs[i];
        passLogWaitSum_[static_cast<size_t>(i)] += stats_.passWaitMs[i];
    }
    if (++passLogFrames_ < passLogEvery_) return;
    std::string line = "Render: ms per frame (of which waiting for the rasteriser) over " +
                       std::to_string(passLogFrames_) + " frames:";
    double total = 0;
    for (int i = 0; i < kRenderPasses; ++i) {
        const double ms = passLogSum_[static_cast<size_t>(i)] / passLogFrames_;
        const double wait = passLogWaitSum_[static_cast<size_t>(i)] / passLogFrames_;
        total += ms;
        char part[64];
        std::snprintf(part, sizeof part, " %s %.2f (%.2f)", RenderPassName(static_cast<RenderPass>(i)), ms,
                      wait);
        line += part;
    }
    char tail[96];
    std::snprintf(tail, sizeof tail, "; total %.2f; last frame %d draws, %llu triangles", total,
                  stats_.drawCalls, static_cast<unsigned long long>(stats_.triangles));
    Debug::Log(line + tail);
    passLogSum_ = {};
    passLogWaitSum_ = {};
    passLogFrames_ = 0;
}

void RenderService::Quit() { quit_ = true; }

bool RenderService::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
    if (!gl_ || frames_ == 0) return false;
    // A window's frame is gone once presented: the same frame is drawn again offscreen.
    if (window_) gl_->RenderFrame(width_, height_, false);
    return gl_->ReadPixels(rgba, w, h);
}

bool RenderService::SaveScreenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) {
        Debug::LogError("Render: no frame to save as '" + path + "' (the null renderer draws nothing)");
        return false;
    }
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the screen is opaque
    std::string error;
    if (!detail::WritePng(path, rgba, w, h, error)) {
        Debug::LogError("Render: screenshot '" + path + "': " + error);
        return false;
    }
    Debug::Log("Render: screenshot saved to '" + path + "'");
    return true;
}

}  // namespace engine
