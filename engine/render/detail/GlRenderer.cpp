#include "engine/render/detail/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OverlaySource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureFactory.h"
#include "engine/render/detail/RenderWorld.h"
#include "engine/render/detail/ResourceIds.h"
#include "engine/render/detail/Shaders.h"

namespace engine::detail {
namespace {

constexpr int kInstanceFloats = 20;  // model matrix + colour
constexpr int kSpriteFloats = 6;     // position, uv, packed colour (as float bits)

struct Plane {
    float a, b, c, d;
};

// Planes of the view volume from a GL-style view-projection (inside: a*x + b*y + c*z + d >= 0).
std::array<Plane, 6> FrustumPlanes(const Matrix4x4& m) {
    auto row = [&](int r) { return std::array<float, 4>{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    std::array<Plane, 6> p{};
    for (int i = 0; i < 3; ++i) {
        const auto& r = i == 0 ? r0 : (i == 1 ? r1 : r2);
        p[i * 2] = {r3[0] + r[0], r3[1] + r[1], r3[2] + r[2], r3[3] + r[3]};
        p[i * 2 + 1] = {r3[0] - r[0], r3[1] - r[1], r3[2] - r[2], r3[3] - r[3]};
    }
    return p;
}

bool BoxVisible(const std::array<Plane, 6>& planes, const Aabb& b) {
    for (const Plane& p : planes) {
        // The box corner furthest along the plane normal.
        float x = p.a >= 0 ? b.max.x : b.min.x, y = p.b >= 0 ? b.max.y : b.min.y, z = p.c >= 0 ? b.max.z : b.min.z;
        if (p.a * x + p.b * y + p.c * z + p.d < 0) return false;
    }
    return true;
}

float DistanceToBox(const Vector3& p, const Aabb& b) {
    Vector3 q{std::clamp(p.x, b.min.x, b.max.x), std::clamp(p.y, b.min.y, b.max.y), std::clamp(p.z, b.min.z, b.max.z)};
    return Vector3::Distance(p, q);
}

float PackColor(uint32_t c) {
    float f;
    std::memcpy(&f, &c, sizeof f);
    return f;
}

void SetVec3(int loc, const Color& c, float scale = 1.0f) {
    if (loc >= 0) glUniform3f(loc, c.r * scale, c.g * scale, c.b * scale);
}

}  // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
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
    for (auto& [v, p] : meshPrograms_) glDeleteProgram(p.id);
    for (Program* p : {&shadowProgram_, &skyProgram_, &spriteProgram_, &overlayProgram_}) glDeleteProgram(p->id);
    unsigned buffers[] = {instanceBuffer_, spriteVbo_, overlayVbo_, overlayIbo_};
    glDeleteBuffers(4, buffers);
    unsigned vaos[] = {emptyVao_, spriteVao_, overlayVao_};
    glDeleteVertexArrays(3, vaos);
    unsigned texs[] = {whiteTexture_, glowTexture_, shadowTex_};
    glDeleteTextures(3, texs);
    unsigned fbos[] = {screenFbo_, sceneFbo_, shadowFbo_};
    glDeleteFramebuffers(3, fbos);
    unsigned rbs[] = {screenColor_, screenDepth_, sceneColor_, sceneDepth_};
    glDeleteRenderbuffers(4, rbs);
}

bool GlRenderer::Compile(Program& p, const std::string& vs, const std::string& fs, std::string& error) {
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
        glDeleteShader(v);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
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
    glUseProgram(p.id);
    if (p.tex >= 0) glUniform1i(p.tex, 0);
    if (p.shadowMap >= 0) glUniform1i(p.shadowMap, 1);
}

GlRenderer::Program* GlRenderer::MeshProgram(unsigned variant) {
    auto it = meshPrograms_.find(variant);
    if (it != meshPrograms_.end()) return it->second.id ? &it->second : nullptr;
    Program p;
    std::string error;
    if (!Compile(p, MeshVertexSource(variant), MeshFragmentSource(variant), error)) {
        Debug::LogError("Render: mesh program variant " + std::to_string(variant) + " failed: " + error);
        p.id = 0;
    }
    auto& stored = meshPrograms_[variant] = p;
    return stored.id ? &stored : nullptr;
}

bool GlRenderer::Init(std::string& error) {
    if (!Compile(shadowProgram_, kShadowVertex, kShadowFragment, error) ||
        !Compile(skyProgram_, kSkyVertex, kSkyFragment, error) ||
        !Compile(spriteProgram_, kSpriteVertex, kSpriteFragment, error) ||
        !Compile(overlayProgram_, kOverlayVertex, kOverlayFragment, error))
        return false;
    // The variants every quality level uses; the others compile on first use.
    for (unsigned v : {0u, unsigned(kTextured), unsigned(kUnlit), unsigned(kUnlit | kTextured)})
        if (!MeshProgram(v)) {
            error = "the basic mesh program does not compile";
            return false;
        }
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &emptyVao_);

    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteVbo_);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    const GLsizei ss = kSpriteFloats * sizeof(float);
    glEnableVertexAttribArray(0);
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
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
    const GLsizei os = sizeof(OverlayVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, os, reinterpret_cast<void*>(offsetof(OverlayVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, os, reinterpret_cast<void*>(offsetof(OverlayVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, os, reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
    glBindVertexArray(0);

    auto makeTexture = [](const Texture& t) {
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return id;
    };
    whiteTexture_ = makeTexture(Texture(2, 2, Color::white()));
    glowTexture_ = makeTexture(*TextureFactory::RadialGlow(32));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return true;
}

// ---------------------------------------------------------------------------
// Resources
// ---------------------------------------------------------------------------
GlRenderer::GpuMesh* GlRenderer::Upload(Mesh& mesh) {
    GpuMesh& g = meshes_[mesh.id()];
    if (g.vao && g.version == mesh.version()) {
        glBindVertexArray(g.vao);
        return &g;
    }
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        const GLsizei stride = 36;
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(24));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(28));
        for (int loc = 4; loc <= 8; ++loc) {
            glEnableVertexAttribArray(loc);
            glVertexAttribDivisor(loc, 1);
        }
    } else {
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    mesh.Validate();
    const size_t n = mesh.vertices.size();
    std::vector<float> data(n * 9);
    for (size_t i = 0; i < n; ++i) {
        float* d = &data[i * 9];
        const Vector3& p = mesh.vertices[i];
        Vector3 nr = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
        Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2{};
        d[0] = p.x, d[1] = p.y, d[2] = p.z, d[3] = nr.x, d[4] = nr.y, d[5] = nr.z;
        d[6] = PackColor(i < mesh.colors.size() ? mesh.colors[i] : 0xFFFFFFFFu);
        d[7] = uv.x, d[8] = uv.y;
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(uint32_t)),
                 mesh.triangles.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<int>(mesh.triangles.size());
    g.version = mesh.version();
    return &g;
}

GlRenderer::GpuTexture* GlRenderer::RenderTarget(const Texture& t) {
    GpuTexture& g = textures_[t.id()];
    if (g.fbo && g.width == t.width() && g.height == t.height()) return &g;
    if (!g.tex) glGenTextures(1, &g.tex);
    glBindTexture(GL_TEXTURE_2D, g.tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (!g.fbo) glGenFramebuffers(1, &g.fbo);
    if (!g.depth) glGenRenderbuffers(1, &g.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width(), t.height());
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.tex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
    g.width = t.width();
    g.height = t.height();
    return &g;
}

unsigned GlRenderer::BindTexture(const Texture* t, int unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    if (!t) {
        glBindTexture(GL_TEXTURE_2D, whiteTexture_);
        return whiteTexture_;
    }
    if (t->isRenderTarget()) {
        GpuTexture* g = RenderTarget(*t);
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, g->tex);
        return g->tex;
    }
    GpuTexture& g = textures_[t->id()];
    const bool mip = t->filter == TextureFilter::Mipmapped;
    if (!g.tex) {
        glGenTextures(1, &g.tex);
        glBindTexture(GL_TEXTURE_2D, g.tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels());
        GLint wrap = t->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        GLint mag = t->filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
        GLint min = mip ? GL_LINEAR_MIPMAP_NEAREST : mag;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        if (mip) glGenerateMipmap(GL_TEXTURE_2D);
        g.width = t->width();
        g.height = t->height();
        g.version = t->version();
        const_cast<Texture*>(t)->ClearDirty();
        return g.tex;
    }
    glBindTexture(GL_TEXTURE_2D, g.tex);
    if (g.version != t->version()) {
        // Only the rows that changed (the glyph atlas grows a few rows at a time).
        int y0 = std::clamp(t->dirtyBegin(), 0, t->height()), y1 = std::clamp(t->dirtyEnd(), 0, t->height());
        if (y1 > y0)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, t->width(), y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE,
                            t->pixels() + static_cast<size_t>(y0) * t->width());
        if (mip) glGenerateMipmap(GL_TEXTURE_2D);
        g.version = t->version();
        const_cast<Texture*>(t)->ClearDirty();
    }
    return g.tex;
}

void GlRenderer::ReleaseDead() {
    for (uint64_t id : TakeReleasedMeshes()) {
        auto it = meshes_.find(id);
        if (it == meshes_.end()) continue;
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        meshes_.erase(it);
    }
    for (uint64_t id : TakeReleasedTextures()) {
        auto it = textures_.find(id);
        if (it == textures_.end()) continue;
        glDeleteTextures(1, &it->second.tex);
        if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
        if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
        textures_.erase(it);
    }
}

void GlRenderer::EnsureFramebuffer(unsigned& fbo, unsigned& color, unsigned& depth, int& w, int& h, int wantW,
                                   int wantH) {
    if (fbo && w == wantW && h == wantH) return;
    if (!fbo) {
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &color);
        glGenRenderbuffers(1, &depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, wantW, wantH);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, wantW, wantH);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::LogError("Render: a " + std::to_string(wantW) + "x" + std::to_string(wantH) +
                        " framebuffer is incomplete");
    w = wantW;
    h = wantH;
}

// ---------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------
void GlRenderer::RenderFrame(int outW, int outH, bool toWindow) {
    stats_ = {};
    ReleaseDead();
    quality_ = &QualitySettings::Current();
    outW = std::clamp(outW, 1, 8192);
    outH = std::clamp(outH, 1, 8192);
    EnsureFramebuffer(screenFbo_, screenColor_, screenDepth_, screenW_, screenH_, outW, outH);
    const bool scaled = quality_->resolutionScale < 0.999f;
    Target sceneTarget{screenFbo_, outW, outH};
    if (scaled) {
        int sw = std::max(1, static_cast<int>(std::lround(outW * quality_->resolutionScale)));
        int sh = std::max(1, static_cast<int>(std::lround(outH * quality_->resolutionScale)));
        EnsureFramebuffer(sceneFbo_, sceneColor_, sceneDepth_, sceneW_, sceneH_, sw, sh);
        sceneTarget = {sceneFbo_, sw, sh};
    }
    std::vector<Camera*> cameras = Camera::allCameras();
    stats_.cameras = static_cast<int>(cameras.size());

    // Shadows follow the main screen camera.
    shadowsThisFrame_ = false;
    Light* sun = Light::Sun();
    if (quality_->shadowMapSize > 0 && quality_->perPixelLighting && sun && sun->shadows)
        if (Camera* focus = Camera::main()) RenderShadowMap(focus);

    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget.fbo);
    glViewport(0, 0, sceneTarget.width, sceneTarget.height);
    if (cameras.empty() || cameras.front()->targetTexture || cameras.front()->clearFlags == CameraClearFlags::Depth ||
        cameras.front()->clearFlags == CameraClearFlags::Nothing) {
        // Nothing clears the screen this frame: start from black rather than last frame's leftovers.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* cam : cameras) {
        if (cam->targetTexture) {
            if (!cam->targetTexture->isRenderTarget()) continue;
            GpuTexture* g = RenderTarget(*cam->targetTexture);
            RenderCamera(cam, {g->fbo, g->width, g->height});
            DrawOverlays(cam, g->width, g->height);
        } else {
            RenderCamera(cam, sceneTarget);
        }
    }
    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, screenFbo_);
        glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, outW, outH, GL_COLOR_BUFFER_BIT,
                          quality_->smoothUpscale ? GL_LINEAR : GL_NEAREST);
    }
    // Interface: canvases on screen cameras, then the screen overlays, at full resolution.
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    glViewport(0, 0, outW, outH);
    for (Camera* cam : cameras)
        if (!cam->targetTexture) DrawOverlays(cam, outW, outH);
    DrawOverlays(nullptr, outW, outH);

    if (toWindow) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, outW, outH, 0, 0, outW, outH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    }
    haveFrame_ = true;
}

void GlRenderer::Collect(const Matrix4x4& viewProj, const Vector3& eye, float maxDistance, uint32_t mask,
                         bool shadowPass, std::vector<Item>& opaque, std::vector<Item>* transparent) {
    opaque.clear();
    if (transparent) transparent->clear();
    const auto planes = FrustumPlanes(viewProj);
    const bool perPixel = quality_->perPixelLighting;
    for (MeshRenderer* r : RenderWorld::Get().renderers) {
        if (!((mask >> r->gameObject()->layer()) & 1u)) continue;
        Mesh* mesh = r->mesh();
        const Material* mat = r->sharedMaterial.get();
        if (!mesh || mesh->triangles.empty() || !mat) continue;
        if (shadowPass && (!r->castShadows || !mat->castShadows || mat->transparent())) continue;
        Aabb b = r->worldBounds();
        float dist = DistanceToBox(eye, b);
        if ((!shadowPass && dist > maxDistance) || !BoxVisible(planes, b)) {
            if (!shadowPass) ++stats_.culledRenderers;
            continue;
        }
        unsigned v = 0;
        if (mat->mainTexture) v |= kTextured;
        if (mat->shading == Shading::Unlit || mat->shading == Shading::Additive) {
            v |= kUnlit;
        } else if (perPixel) {
            v |= kPerPixel;
            if (shadowsThisFrame_ && r->receiveShadows && !mat->transparent())
                v |= kShadows | (quality_->softShadows ? kSoftShadows : 0u);
        }
        Item item{r, mesh, mat, v, mat->BatchKey(), Vector3::Distance(eye, b.center())};
        if (mat->transparent() && transparent)
            transparent->push_back(item);
        else if (!mat->transparent())
            opaque.push_back(item);
        if (!shadowPass) ++stats_.visibleRenderers;
    }
}

void GlRenderer::SetPassUniforms(Program& p, const View& view) {
    glUseProgram(p.id);
    if (p.viewProj >= 0) glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, view.viewProj.m.data());
    if (p.camPos >= 0) glUniform3f(p.camPos, view.position.x, view.position.y, view.position.z);
    Light* sun = Light::Sun();
    Vector3 toLight = sun ? -sun->transform()->forward() : Vector3::up();
    if (p.lightDir >= 0) glUniform3f(p.lightDir, toLight.x, toLight.y, toLight.z);
    SetVec3(p.lightColor, sun ? sun->color : Color::black(), sun ? sun->intensity : 0.0f);
    SetVec3(p.ambSky, RenderSettings::ambientSkyColor, RenderSettings::ambientIntensity);
    SetVec3(p.ambGround, RenderSettings::ambientGroundColor, RenderSettings::ambientIntensity);
    SetVec3(p.fogColor, RenderSettings::fogColor);
    if (p.fog >= 0) glUniform2f(p.fog, view.fogStart, view.fogScale);
    if (p.shadowMatrix >= 0) glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, shadowMatrix_.m.data());
    if (p.shadowTexel >= 0 && shadowSize_ > 0) glUniform2f(p.shadowTexel, 0.75f / shadowSize_, 0.75f / shadowSize_);
}

void GlRenderer::DrawItems(std::vector<Item>& items, const View& view, bool transparent) {
    if (items.empty()) return;
    if (transparent) {
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
            return a.distance > b.distance;
        });
    } else {
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.variant != b.variant) return a.variant < b.variant;
            if (a.batchKey != b.batchKey) return a.batchKey < b.batchKey;
            if (a.mesh->id() != b.mesh->id()) return a.mesh->id() < b.mesh->id();
            return a.distance < b.distance;  // front to back inside a group
        });
    }
    instanceData_.resize(items.size() * kInstanceFloats);
    for (size_t i = 0; i < items.size(); ++i) {
        float* d = &instanceData_[i * kInstanceFloats];
        std::memcpy(d, items[i].renderer->worldMatrix().m.data(), 16 * sizeof(float));
        const Color& c = items[i].material->color;
        d[16] = c.r, d[17] = c.g, d[18] = c.b, d[19] = c.a;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)), instanceData_.data(),
                 GL_STREAM_DRAW);
    if (shadowsThisFrame_) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
    }
    Program* program = nullptr;
    unsigned currentVariant = ~0u;
    uint64_t currentKey = 0;
    bool haveKey = false;
    size_t i = 0;
    while (i < items.size()) {
        size_t j = i + 1;
        while (j < items.size() && items[j].variant == items[i].variant && items[j].batchKey == items[i].batchKey &&
               items[j].mesh == items[i].mesh)
            ++j;
        const Item& first = items[i];
        if (first.variant != currentVariant) {
            program = MeshProgram(first.variant);
            if (program) SetPassUniforms(*program, view);
            currentVariant = first.variant;
            haveKey = false;
        }
        if (program) {
            const Material& m = *first.material;
            if (!haveKey || currentKey != first.batchKey) {
                SetVec3(program->emission, m.emission);
                BindTexture(m.mainTexture.get(), 0);
                if (m.doubleSided)
                    glDisable(GL_CULL_FACE);
                else
                    glEnable(GL_CULL_FACE);
                if (transparent) {
                    if (m.shading == Shading::Additive)
                        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                    else
                        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                }
                currentKey = first.batchKey;
                haveKey = true;
            }
            GpuMesh* g = Upload(*first.mesh);
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
            const GLsizei stride = kInstanceFloats * sizeof(float);
            for (int loc = 4; loc <= 8; ++loc)
                glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<void*>((i * kInstanceFloats + (loc - 4) * 4) * sizeof(float)));
            const GLsizei count = static_cast<GLsizei>(j - i);
            glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, count);
            ++stats_.drawCalls;
            stats_.instances += count;
            stats_.triangles += static_cast<uint64_t>(g->indexCount / 3) * static_cast<uint64_t>(count);
        }
        i = j;
    }
    glBindVertexArray(0);
}

void GlRenderer::DrawShadowCasters(std::vector<Item>& items) {
    if (items.empty()) return;
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.mesh->id() < b.mesh->id(); });
    instanceData_.resize(items.size() * kInstanceFloats);
    for (size_t i = 0; i < items.size(); ++i)
        std::memcpy(&instanceData_[i * kInstanceFloats], items[i].renderer->worldMatrix().m.data(), 16 * sizeof(float));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)), instanceData_.data(),
                 GL_STREAM_DRAW);
    size_t i = 0;
    while (i < items.size()) {
        size_t j = i + 1;
        while (j < items.size() && items[j].mesh == items[i].mesh) ++j;
        GpuMesh* g = Upload(*items[i].mesh);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        const GLsizei stride = kInstanceFloats * sizeof(float);
        for (int loc = 4; loc <= 8; ++loc)
            glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>((i * kInstanceFloats + (loc - 4) * 4) * sizeof(float)));
        glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
        ++stats_.drawCalls;
        i = j;
    }
    glBindVertexArray(0);
}

void GlRenderer::RenderShadowMap(Camera* focus) {
    const int size = quality_->shadowMapSize;
    if (shadowSize_ != size) {
        if (!shadowTex_) glGenTextures(1, &shadowTex_);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        shadowSize_ = size;
    }
    Light* sun = Light::Sun();
    const float radius = quality_->shadowDistance * 0.5f;
    const Transform* ct = focus->transform();
    Vector3 flatForward = Vector3::ProjectOnPlane(ct->forward(), Vector3::up()).normalized();
    Vector3 center = ct->position() + flatForward * radius * 0.8f;
    Quaternion lightRot = sun->transform()->rotation();
    Matrix4x4 lightView = Matrix4x4::TRS(Vector3::zero(), lightRot, Vector3::one()).inverse();
    // Snap the centre to whole shadow texels so edges do not crawl as the camera moves.
    Vector3 lc = lightView.MultiplyPoint3x4(center);
    float texel = 2.0f * radius / static_cast<float>(size);
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    const float depthRange = 400.0f;
    Matrix4x4 proj = Matrix4x4::Orthographic(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius,
                                             lc.z - depthRange * 0.5f, lc.z + depthRange * 0.5f);
    Matrix4x4 lightViewProj = proj * lightView;
    Matrix4x4 bias;
    bias.m = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f - 0.0015f, 1};
    shadowMatrix_ = bias * lightViewProj;

    Collect(lightViewProj, center, 1e9f, focus->cullingMask, true, opaque_, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);  // thin walls and single-sided props still cast
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(shadowProgram_.id);
    glUniformMatrix4fv(shadowProgram_.viewProj, 1, GL_FALSE, lightViewProj.m.data());
    DrawShadowCasters(opaque_);
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadowsThisFrame_ = true;
}

void GlRenderer::RenderCamera(Camera* cam, const Target& target) {
    const ViewportRect& r = cam->rect;
    float rx = std::clamp(r.x, 0.0f, 1.0f), ry = std::clamp(r.y, 0.0f, 1.0f);
    float rw = std::clamp(r.width, 0.0f, 1.0f - rx), rh = std::clamp(r.height, 0.0f, 1.0f - ry);
    int vx = static_cast<int>(std::lround(rx * target.width)), vy = static_cast<int>(std::lround(ry * target.height));
    int vw = std::max(1, static_cast<int>(std::lround(rw * target.width)));
    int vh = std::max(1, static_cast<int>(std::lround(rh * target.height)));
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(vx, vy, vw, vh);
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (cam->clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: {
            Color c = cam->clearFlags == CameraClearFlags::Skybox ? RenderSettings::skyHorizonColor : cam->backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }

    // The quality level bounds how far a perspective camera sees; fog hides the edge.
    float farPlane = cam->farClipPlane;
    View view;
    if (!cam->orthographic) {
        farPlane = std::min(farPlane, quality_->drawDistance);
        if (RenderSettings::fog) {
            view.fogStart = farPlane * std::clamp(RenderSettings::fogStartFraction, 0.0f, 0.99f);
            view.fogScale = 1.0f / std::max(1e-3f, farPlane - view.fogStart);
        }
    }
    const float savedFar = cam->farClipPlane;
    cam->farClipPlane = farPlane;
    Matrix4x4 proj = cam->projectionMatrix();
    cam->farClipPlane = savedFar;
    Matrix4x4 viewMatrix = cam->worldToCameraMatrix();
    view.viewProj = proj * viewMatrix;
    view.position = cam->transform()->position();
    view.right = cam->transform()->right();
    view.up = cam->transform()->up();

    Collect(view.viewProj, view.position, farPlane, cam->cullingMask, false, opaque_, &transparent_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the builder's convention (MeshBuilder.h)
    DrawItems(opaque_, view, false);
    if (cam->clearFlags == CameraClearFlags::Skybox && quality_->skyGradient) DrawSky(view.viewProj);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    DrawItems(transparent_, view, true);
    DrawSprites(view);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::DrawSky(const Matrix4x4& viewProj) {
    glUseProgram(skyProgram_.id);
    glUniformMatrix4fv(skyProgram_.invViewProj, 1, GL_FALSE, viewProj.inverse().m.data());
    SetVec3(skyProgram_.top, RenderSettings::skyTopColor);
    SetVec3(skyProgram_.horizon, RenderSettings::skyHorizonColor);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
}

void GlRenderer::DrawSprites(const View& view) {
    RenderWorld& world = RenderWorld::Get();
    if (world.lines.empty() && world.particles.empty()) return;
    glDisable(GL_CULL_FACE);
    glUseProgram(spriteProgram_.id);
    glUniformMatrix4fv(spriteProgram_.viewProj, 1, GL_FALSE, view.viewProj.m.data());
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    auto push = [this](const Vector3& p, float u, float v, uint32_t c) {
        spriteData_.insert(spriteData_.end(), {p.x, p.y, p.z, u, v, PackColor(c)});
    };
    auto quad = [&](const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, uint32_t ca, uint32_t cb,
                    float v0 = 0, float v1 = 1) {
        // a-b along the start edge, d-c along the end edge (two triangles, no index buffer).
        push(a, 0, v0, ca), push(b, 1, v0, ca), push(c, 1, v1, cb);
        push(a, 0, v0, ca), push(c, 1, v1, cb), push(d, 0, v1, cb);
    };
    auto flush = [&](const Texture* texture, bool glowDefault, bool additive) {
        if (spriteData_.empty()) return;
        if (texture)
            BindTexture(texture, 0);
        else {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, glowDefault ? glowTexture_ : whiteTexture_);
        }
        if (additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(spriteProgram_.id);
        glBindVertexArray(spriteVao_);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteData_.size() * sizeof(float)), spriteData_.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(spriteData_.size() / kSpriteFloats));
        ++stats_.drawCalls;
        spriteData_.clear();
    };

    for (LineRenderer* line : world.lines) {
        const auto& pts = line->positions();
        if (pts.size() < 2) continue;
        std::vector<Vector3> world3(pts.size());
        const Matrix4x4& m = line->transform()->localToWorldMatrix();
        for (size_t i = 0; i < pts.size(); ++i) world3[i] = line->useWorldSpace ? pts[i] : m.MultiplyPoint3x4(pts[i]);
        if (line->loop) world3.push_back(world3.front());
        float total = 0;
        std::vector<float> along(world3.size(), 0);
        for (size_t i = 1; i < world3.size(); ++i) along[i] = total += Vector3::Distance(world3[i - 1], world3[i]);
        auto side = [&](size_t i) {
            Vector3 dir = i + 1 < world3.size() ? world3[i + 1] - world3[i] : world3[i] - world3[i - 1];
            if (i > 0 && i + 1 < world3.size()) dir = world3[i + 1] - world3[i - 1];
            Vector3 s = line->alignment == LineAlignment::Flat ? Vector3{dir.z, 0, -dir.x}
                                                               : Vector3::Cross(dir, view.position - world3[i]);
            return s.normalized();
        };
        Vector3 prevSide = side(0);
        for (size_t i = 0; i + 1 < world3.size(); ++i) {
            Vector3 nextSide = side(i + 1);
            float t0 = total > 0 ? along[i] / total : 0, t1 = total > 0 ? along[i + 1] / total : 1;
            float w0 = Mathf::Lerp(line->startWidth, line->endWidth, t0) * 0.5f;
            float w1 = Mathf::Lerp(line->startWidth, line->endWidth, t1) * 0.5f;
            uint32_t c0 = Color::Lerp(line->startColor, line->endColor, t0).ToRGBA8();
            uint32_t c1 = Color::Lerp(line->startColor, line->endColor, t1).ToRGBA8();
            // Tiled lines repeat their texture every tileLength metres, shifted by textureOffset.
            const bool tiled = line->textureMode == LineTextureMode::Tile && line->tileLength > 1e-3f;
            const float v0 = tiled ? along[i] / line->tileLength - line->textureOffset : 0.0f;
            const float v1 = tiled ? along[i + 1] / line->tileLength - line->textureOffset : 1.0f;
            quad(world3[i] - prevSide * w0, world3[i] + prevSide * w0, world3[i + 1] + nextSide * w1,
                 world3[i + 1] - nextSide * w1, c0, c1, v0, v1);
            prevSide = nextSide;
        }
        const Material* mat = line->material.get();
        flush(mat ? mat->mainTexture.get() : nullptr, false, mat && mat->shading == Shading::Additive);
    }

    for (ParticleSystem* ps : world.particles) {
        const auto& s = ps->settings;
        for (const auto& p : ps->particles()) {
            float t = p.age / p.lifetime;
            float size = Mathf::Lerp(s.sizeStart, s.sizeEnd, t) * 0.5f;
            uint32_t c = (Color::Lerp(s.colorStart, s.colorEnd, t) * p.color).ToRGBA8();
            if (s.streak) {
                Vector3 vel = p.velocity;
                float speed = vel.magnitude();
                Vector3 axis = speed > 1e-3f ? vel / speed : view.up;
                float half = std::max(size, speed * s.streakScale * 0.5f);
                Vector3 sideV = Vector3::Cross(axis, view.position - p.position).normalized() * size;
                quad(p.position - axis * half - sideV, p.position - axis * half + sideV, p.position + axis * half + sideV,
                     p.position + axis * half - sideV, c, c);
            } else {
                Vector3 r = view.right * size, u = view.up * size;
                quad(p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u, c, c);
            }
        }
        const Material* mat = ps->material.get();
        flush(mat ? mat->mainTexture.get() : nullptr, !s.streak, s.additive);
    }
    glBindVertexArray(0);
}

void GlRenderer::DrawOverlays(Camera* camera, int w, int h) {
    std::vector<OverlaySource*> sources;
    for (OverlaySource* s : RenderWorld::Get().overlays)
        if (s->overlayCamera() == camera) sources.push_back(s);
    if (sources.empty()) return;
    std::stable_sort(sources.begin(), sources.end(),
                     [](const OverlaySource* a, const OverlaySource* b) { return a->overlaySortOrder() < b->overlaySortOrder(); });
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, w, h);
    glUseProgram(overlayProgram_.id);
    glUniform2f(overlayProgram_.screen, static_cast<float>(w), static_cast<float>(h));
    for (OverlaySource* s : sources) {
        overlay_.Clear();
        s->BuildOverlay(overlay_, w, h);
        if (overlay_.empty()) continue;
        glUseProgram(overlayProgram_.id);
        glBindVertexArray(overlayVao_);
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlay_.vertices().size() * sizeof(OverlayVertex)),
                     overlay_.vertices().data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlay_.indices().size() * sizeof(uint32_t)),
                     overlay_.indices().data(), GL_STREAM_DRAW);
        for (const auto& d : overlay_.draws()) {
            if (d.indexCount == 0) continue;
            BindTexture(d.texture, 0);
            glUseProgram(overlayProgram_.id);
            glBindVertexArray(overlayVao_);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(d.firstIndex) * sizeof(uint32_t)));
            ++stats_.drawCalls;
        }
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
    if (!haveFrame_ || !screenFbo_) return false;
    w = screenW_;
    h = screenH_;
    std::vector<uint8_t> raw(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo_);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) std::memcpy(&rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(h - 1 - y) * row], row);
    return true;
}

}  // namespace engine::detail
