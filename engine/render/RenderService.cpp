#include "engine/render/RenderService.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>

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

RenderService::~RenderService() {
    gl_.reset();  // needs the context
    egl_.reset();
    window_.reset();
    if (g_current == this) g_current = nullptr;
}

RenderService* RenderService::Current() { return g_current; }

bool RenderService::StartWindow(const RenderOptions& o, std::string& error) {
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the scene draws into our own framebuffers
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_,
                                     height_, flags);
    if (!w) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        error = SDL_GetError();
        SDL_DestroyWindow(w);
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
    gl_->RenderFrame(width_, height_, window_ != nullptr);
    if (window_)
        window_->Swap();
    else
        glFinish();  // headless: the frame is complete (and its time measured) when Render returns
    const detail::FrameStats& s = gl_->stats();
    stats_.drawCalls = s.drawCalls;
    stats_.triangles = s.triangles;
    stats_.instances = s.instances;
    stats_.visibleRenderers = s.visibleRenderers;
    stats_.culledRenderers = s.culledRenderers;
    stats_.cameras = s.cameras;
    stats_.cpuMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ++frames_;
}

void RenderService::Quit() { quit_ = true; }

bool RenderService::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
    return gl_ && gl_->ReadPixels(rgba, w, h);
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
