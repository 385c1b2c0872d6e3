/*
 * Builds a GLES context on Mesa's surfaceless platform in a fixed order: display, API, config,
 * context, then making it current. Each failing step writes its reason to the error string and
 * returns null. The finished object owns the context but leaves the display initialised when it is
 * destroyed.
 */
#include "engine/render/detail/EglHeadless.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace engine::detail {

std::unique_ptr<EglHeadless> EglHeadless::Create(std::string& error) {
    // An extension function, so its address is looked up at run time and may be missing.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error = "EGL has no eglGetPlatformDisplayEXT";
        return nullptr;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error = "the EGL surfaceless platform is not available";
        return nullptr;
    }
    // The bound API decides which kind of context eglCreateContext makes, so this has to come
    // first.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = "EGL cannot bind the OpenGL ES API";
        eglTerminate(display);
        return nullptr;
    }
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(display, configAttribs, &config, 1, &count);
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    // Finding no matching config is not treated as a failure: the context is then requested
    // without one.
    EGLContext context =
        eglCreateContext(display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        error = "EGL could not create a GLES 3.0 context";
        eglTerminate(display);
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique.
    auto out = std::unique_ptr<EglHeadless>(new EglHeadless());
    out->display_ = display;
    out->context_ = context;
    // On failure the destructor of out releases the context.
    if (!out->MakeCurrent()) {
        error = "EGL could not make the surfaceless context current";
        return nullptr;
    }
    return out;
}

EglHeadless::~EglHeadless() {
    if (!display_) return;
    // EGL delays destroying a context that is still current, so it is unbound first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    // The display stays initialised: the next Create gets the same display back,
    // and terminating it would unload the GL driver only to load it again, leaving
    // what the driver itself still holds unreachable.
}

bool EglHeadless::MakeCurrent() {
    // A context is current only for the calling thread. With no surface attached, drawing has to
    // go to framebuffer objects.
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context_)) ==
           EGL_TRUE;
}

}  // namespace engine::detail
