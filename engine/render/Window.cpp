/*
 * Wraps an SDL window and its GL context and keeps the cached size in step with the drawable. Size
 * events lead to RefreshSize, which asks SDL for the pixels and passes them to NotifyResized,
 * where the cache and Screen are updated together. Close events end in the close handler, or in
 * Application::Quit if none is set. Events arrive through HandleEvent, either from an outside pump
 * or from PumpEvents.
 */
#include "engine/render/Window.h"

#include <SDL2/SDL.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace engine {

Window::Window(void* sdlWindow, void* glContext, bool fullscreen)
    : window_(sdlWindow), context_(glContext), fullscreen_(fullscreen) {
    RefreshSize();
}

Window::~Window() {
    // The context goes before the window it was made for, and the video subsystem last.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) !=
        0) {
        // On failure the flag keeps its old value, so the next toggle tries the same switch again.
        Debug::LogWarning(std::string("Render: fullscreen switch failed: ") + SDL_GetError());
        return;
    }
    fullscreen_ = on;
    RefreshSize();
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(static_cast<SDL_Window*>(window_), title.c_str());
}

void Window::SetVsync(bool on) {
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0)
        Debug::LogWarning("Render: the driver refused to change vsync");
}

void Window::RefreshSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    // An empty drawable keeps the last good size, so width and height do not drop to zero.
    if (w > 0 && h > 0) NotifyResized(w, h);
}

void Window::NotifyResized(int w, int h) {
    if (w <= 0 || h <= 0) return;
    width_ = w;
    height_ = h;
    Screen::SetSize(w, h);
}

void Window::NotifyCloseRequested() {
    if (onClose_)
        onClose_();
    else
        Application::Quit();
}

void Window::HandleEvent(const void* sdlEvent) {
    if (!sdlEvent) return;
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    if (e.type == SDL_QUIT) NotifyCloseRequested();
    if (e.type != SDL_WINDOWEVENT) return;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            // The size is read again rather than taken from the event, whose numbers are in window
            // units and can differ from pixels on high-DPI screens.
            RefreshSize();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            NotifyCloseRequested();
            break;
        default:
            break;
    }
}

void Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        HandleEvent(&e);
        // F11 is handled only in this loop; a pump that calls HandleEvent directly has to offer
        // its own toggle.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
    }
}

void Window::Swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

}  // namespace engine
