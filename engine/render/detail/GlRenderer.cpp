/*
 * Sets up and tears down the GL objects that the renderer keeps for its whole life. Init compiles
 * the fixed programs and the basic mesh variants, records the sprite and overlay vertex layouts,
 * uploads two small textures and checks what the driver offers. Compile is the shared path for
 * programs, and on success it hands over to LocateUniforms. Other mesh variants are built on
 * demand by MeshProgram and cached. Init and the destructor both need the GL context to be current
 * on the calling thread.
 */
#include "engine/render/detail/GlRenderer.h"

#include <GLES3/gl3.h>

#include "engine/core/Debug.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureFactory.h"
#include "engine/render/detail/GlRendererCommon.h"
#include "engine/render/detail/NearestUpscaler.h"
#include "engine/render/detail/Shaders.h"

// The GlRenderer's lifetime and programs: shader compilation, uniform lookup, the
// mesh program variants and the buffers and textures made once at Init.
namespace engine::detail {

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    // GL ignores the name 0 in these delete calls, so objects that were never created need no
    // check, even after Init stopped halfway.
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_) {
        glDeleteTextures(1, &t.tex);
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    }
    // Variants that failed to compile are stored with id 0 and are ignored here too.
    for (auto& [v, p] : meshPrograms_) glDeleteProgram(p.id);
    for (Program* p : {&shadowProgram_, &skyProgram_, &spriteProgram_, &overlayProgram_, &upscaleProgram_,
                       &overlaySolidProgram_})
        glDeleteProgram(p->id);
    unsigned buffers[] = {instanceBuffer_, spriteVbo_, overlayVbo_, overlayIbo_};
    // The counts are written by hand and must change together with the arrays above them.
    glDeleteBuffers(4, buffers);
    unsigned vaos[] = {emptyVao_, spriteVao_, overlayVao_};
    glDeleteVertexArrays(3, vaos);
    unsigned texs[] = {whiteTexture_, glowTexture_, shadowTex_, sceneColor_, presentColor_};
    glDeleteTextures(5, texs);
    glDeleteSamplers(4, blockySamplers_);
    unsigned fbos[] = {screenFbo_, sceneFbo_, shadowFbo_, presentFbo_};
    glDeleteFramebuffers(4, fbos);
    unsigned rbs[] = {screenColor_, screenDepth_, sceneDepth_};
    glDeleteRenderbuffers(3, rbs);
}

// Compiles both stages, links them and looks up the uniforms. On failure it returns false with the
// driver's log in error, cut to fit the 2048-byte buffer.
bool GlRenderer::Compile(Program& p, const std::string& vs, const std::string& fs, std::string& error) {
    // Returns the shader name, or 0 after storing the log. GL never uses 0 for a real shader, so
    // it can stand for failure.
    auto stage = [&](GLenum type, const std::string& src) -> GLuint {
        GLuint s = glCreateShader(type);
        const char* text = src.c_str();
        glShaderSource(s, 1, &text, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetShaderInfoLog(s, sizeof log, nullptr, log);
            error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
            glDeleteShader(s);
            return 0;
        }
        return s;
    };
    GLuint v = stage(GL_VERTEX_SHADER, vs);
    if (!v) return false;
    GLuint f = stage(GL_FRAGMENT_SHADER, fs);
    if (!f) {
        // The vertex stage already compiled and belongs to no program yet, so it has to be freed
        // here.
        glDeleteShader(v);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    // Attached shaders are only flagged for deletion; GL frees them together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        return false;
    }
    LocateUniforms(p);
    return true;
}

// One list serves all programs. A uniform that a program lacks gets location -1, which glUniform
// calls silently ignore.
void GlRenderer::LocateUniforms(Program& p) {
    auto u = [&](const char* n) { return glGetUniformLocation(p.id, n); };
    p.viewProj = u("uViewProj");
    p.camPos = u("uCamPos");
    p.lightDir = u("uLightDir");
    p.lightColor = u("uLightColor");
    p.ambSky = u("uAmbSky");
    p.ambGround = u("uAmbGround");
    p.emission = u("uEmission");
    p.fog = u("uFog");
    p.fogColor = u("uFogColor");
    p.shadowMatrix = u("uShadowMatrix");
    p.shadowMap = u("uShadowMap");
    p.shadowTexel = u("uShadowTexel");
    p.tex = u("uTex");
    p.invViewProj = u("uInvViewProj");
    p.top = u("uTop");
    p.horizon = u("uHorizon");
    p.screen = u("uScreen");
    // glUniform1i writes to the program in use, so it has to be bound first. It stays bound on
    // return.
    glUseProgram(p.id);
    // Sampler units are stored in the program, so setting them once is enough: colour textures go
    // to unit 0 and the shadow map to unit 1.
    if (p.tex >= 0) glUniform1i(p.tex, 0);
    if (p.shadowMap >= 0) glUniform1i(p.shadowMap, 1);
}

// Returns the cached program for a variant and compiles it on the first request. Callers must
// handle null, which means the variant does not compile.
GlRenderer::Program* GlRenderer::MeshProgram(unsigned variant) {
    auto it = meshPrograms_.find(variant);
    if (it != meshPrograms_.end()) return it->second.id ? &it->second : nullptr;
    Program p;
    std::string error;
    if (!Compile(p, MeshVertexSource(variant), MeshFragmentSource(variant), error)) {
        Debug::LogError("Render: mesh program variant " + std::to_string(variant) + " failed: " + error);
        // The failure is cached as id 0, so later requests return null at once instead of
        // compiling and logging again.
        p.id = 0;
    }
    auto& stored = meshPrograms_[variant] = p;
    // Points at the copy in the map, since the local p ends with this call.
    return stored.id ? &stored : nullptr;
}

bool GlRenderer::Init(std::string& error) {
    // The chain stops at the first failure, so error holds the log of that program. Both overlay
    // programs use the same vertex shader, so one vertex layout fits both.
    if (!Compile(shadowProgram_, kShadowVertex, kShadowFragment, error) ||
        !Compile(skyProgram_, kSkyVertex, kSkyFragment, error) ||
        !Compile(spriteProgram_, kSpriteVertex, kSpriteFragment, error) ||
        !Compile(overlayProgram_, kOverlayVertex, kOverlayFragment, error) ||
        !Compile(overlaySolidProgram_, kOverlayVertex, kOverlaySolidFragment, error) ||
        !Compile(upscaleProgram_, kUpscaleVertex, kUpscaleFragment, error))
        return false;
    // The variants every quality level uses; the others compile on first use.
    for (unsigned v : {0u, unsigned(kTextured), unsigned(kUnlit), unsigned(kUnlit | kTextured)})
        if (!MeshProgram(v)) {
            // MeshProgram has already logged the driver's message; the caller gets only this
            // summary.
            error = "the basic mesh program does not compile";
            return false;
        }
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &emptyVao_);

    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteVbo_);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    // Each sprite vertex holds three floats at byte 0, two floats at byte 12 and four colour bytes
    // at byte 20, so it ends at byte 24, the size of six floats. A change to the layout must
    // update the offsets, kSpriteFloats and the sprite shader together.
    const GLsizei ss = kSpriteFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    // The call records the buffer bound to GL_ARRAY_BUFFER at this moment, which is why the buffer
    // is bound before the pointers are set.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ss, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ss, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, ss, reinterpret_cast<void*>(20));

    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayVbo_);
    glGenBuffers(1, &overlayIbo_);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    // The index buffer binding is part of the vertex array, so it must be made while overlayVao_
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
    const GLsizei os = sizeof(OverlayVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, os, reinterpret_cast<void*>(offsetof(OverlayVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, os, reinterpret_cast<void*>(offsetof(OverlayVertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised bytes reach the shader as 0 to 1, so 255 becomes 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, os,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
    // Unbinding keeps later index buffer bindings from changing the overlay's vertex array.
    glBindVertexArray(0);

    auto makeTexture = [](const Texture& t) {
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        // GL copies the pixels during this call, so the source texture may be destroyed right
        // after it.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t.pixels());
        // The default minification filter expects mipmaps. With only level 0 uploaded, the texture
        // would count as incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return id;
    };
    whiteTexture_ = makeTexture(Texture(2, 2, Color::white()));
    glowTexture_ = makeTexture(*TextureFactory::RadialGlow(32));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString can return null, and a std::string must not be built from a null pointer.
    const std::string name = renderer ? renderer : "";
    // Software rasterisers are recognised by their names inside the renderer string; an unknown
    // name counts as hardware.
    software_ = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                name.find("SwiftShader") != std::string::npos;
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Support is found by searching the driver's list of extension names; a null list counts as no
    // support.
    bgraTextures_ =
        extensions && std::string(extensions).find("GL_EXT_texture_format_BGRA8888") != std::string::npos;
    // Rows of four-byte pixels are multiples of 4 bytes, for example 12 for a width of 3, so this
    // alignment adds no padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return true;
}

}  // namespace engine::detail
