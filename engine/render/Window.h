#pragma once
// The game window (SDL2) with its GLES 3 context, made by RenderService in
// windowed mode. The input module owns the SDL event pump: it forwards window
// events here (HandleEvent with the raw SDL_Event, or the Notify* calls from its
// own window-event callback). Size changes are also picked up every frame from
// the drawable size, so a missed event only delays a resize by a frame.
#include <functional>
#include <string>

namespace engine {

class Window {
public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drawable size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    void SetTitle(const std::string& title);
    void SetVsync(bool on);

    // A raw SDL_Event (as void*, so this header needs no SDL): resize, close, focus.
    void HandleEvent(const void* sdlEvent);
    void NotifyResized(int width, int height);
    void NotifyCloseRequested();
    // Called when the user closes the window; the default asks the application to quit.
    void SetCloseHandler(std::function<void()> handler) { onClose_ = std::move(handler); }
    // Also reads the size from SDL; called by the renderer at the start of a frame.
    void RefreshSize();
    // Pumps SDL events itself (only when no input module does it).
    void PumpEvents();

private:
    friend class RenderService;
    Window(void* sdlWindow, void* glContext, bool fullscreen);
    void Swap();

    void* window_;   // SDL_Window*
    void* context_;  // SDL_GLContext
    int width_ = 0, height_ = 0;
    bool fullscreen_ = false;
    std::function<void()> onClose_;
};

}  // namespace engine
