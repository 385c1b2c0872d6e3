/*
 * Keeps GPU copies of meshes and textures in maps keyed by resource id, creating them on first use
 * and refreshing them when the owner's version or size changes. Upload and BindTexture serve the
 * draw passes and return with the object bound, while ReleaseDead deletes copies whose ids have
 * been reported as released. The framebuffer methods generate their GL names once and reallocate
 * storage only when the wanted size changes. Everything here needs the GL context to be current
 * and changes its bindings.
 */
#include "engine/render/detail/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/GlRendererCommon.h"
#include "engine/render/detail/ResourceIds.h"

// The GlRenderer's GPU copies of meshes and textures, render-target textures, the
// release of copies whose owners are gone, and framebuffer sizing.
namespace engine::detail {

// Returns the mesh's entry with its vertex array bound, uploading again only if the version has
// moved on. The pointer refers into meshes_, so it must not be kept past a ReleaseDead that erases
// the entry.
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
        // The vertex array records the index buffer and attribute layout, so later uploads only
        // need to bind it. The array buffer binding is not recorded, which is why the other branch
        // binds it again.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        // A vertex is nine floats: position at byte 0, normal at 12, colour as four bytes at 24
        // and texture coordinates at 28, ending at 36. The packing loop below must keep this
        // order.
        const GLsizei stride = 36;
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(24));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(28));
        // The per-instance attributes are enabled here but have no pointers yet. The draw passes
        // set them before each draw, because the offset depends on the run.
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
        // Attribute arrays may be shorter than the vertex list. Missing entries become an up
        // normal, zero texture coordinates and opaque white.
        Vector3 nr = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
        Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2{};
        d[0] = p.x, d[1] = p.y, d[2] = p.z, d[3] = nr.x, d[4] = nr.y, d[5] = nr.z;
        d[6] = PackColor(i < mesh.colors.size() ? mesh.colors[i] : 0xFFFFFFFFu);
        d[7] = uv.x, d[8] = uv.y;
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // Goes into this mesh's index buffer through the vertex array bound in either branch above.
    // The 32-bit indices match the GL_UNSIGNED_INT used by the draws.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(uint32_t)),
                 mesh.triangles.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<int>(mesh.triangles.size());
    g.version = mesh.version();
    return &g;
}

// Returns the existing target while the size matches, without changing any binding. A new size
// keeps the GL names but replaces the storage, so the old picture is lost, and the framebuffer
// binding is left on this target.
GlRenderer::GpuTexture* GlRenderer::RenderTarget(const Texture& t) {
    GpuTexture& g = textures_[t.id()];
    if (g.fbo && g.width == t.width() && g.height == t.height()) return &g;
    if (!g.tex) glGenTextures(1, &g.tex);
    g.drawn = false;  // new storage: nothing drawn into it yet
    glBindTexture(GL_TEXTURE_2D, g.tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists, so the minifying filter must not ask for mipmaps, as the GL default
    // does.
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

// Makes the texture current on the unit, creating or refreshing its copy first if needed, and
// returns its GL name. The unit stays active, and a null texture gives plain white so that
// untextured materials need no separate path.
unsigned GlRenderer::BindTexture(const Texture* t, int unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    if (!t) {
        glBindTexture(GL_TEXTURE_2D, whiteTexture_);
        return whiteTexture_;
    }
    if (t->isRenderTarget()) {
        GpuTexture* g = RenderTarget(*t);
        glActiveTexture(GL_TEXTURE0 + unit);
        // RenderTarget binds nothing when its storage is already right, so the texture is bound
        // here in either case.
        glBindTexture(GL_TEXTURE_2D, g->tex);
        return g->tex;
    }
    GpuTexture& g = textures_[t->id()];
    const bool mip = t->filter == TextureFilter::Mipmapped;
    if (!g.tex) {
        glGenTextures(1, &g.tex);
        glBindTexture(GL_TEXTURE_2D, g.tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t->pixels());
        GLint wrap = t->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        GLint mag = t->filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
        // Mipmapped textures blend texels within the nearest level, not between levels. Filter and
        // wrap are applied only when the copy is created, so changing them on the texture later
        // does not reach these parameters.
        GLint min = mip ? GL_LINEAR_MIPMAP_NEAREST : mag;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        if (mip) glGenerateMipmap(GL_TEXTURE_2D);
        g.width = t->width();
        g.height = t->height();
        g.version = t->version();
        // The whole image has just been sent, so the dirty rows are reset and the next version
        // uploads only what changes after this point.
        const_cast<Texture*>(t)->ClearDirty();
        return g.tex;
    }
    glBindTexture(GL_TEXTURE_2D, g.tex);
    if (g.version != t->version()) {
        // Only the rows that changed (the glyph atlas grows a few rows at a time).
        int y0 = std::clamp(t->dirtyBegin(), 0, t->height()), y1 = std::clamp(t->dirtyEnd(), 0, t->height());
        // With rows 10 to 14 dirty in a texture 256 wide, four rows are sent, starting 2560 pixels
        // into the image. An empty range sends nothing, yet the version is still recorded below.
        if (y1 > y0)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, t->width(), y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE,
                            t->pixels() + static_cast<size_t>(y0) * t->width());
        // The smaller levels are derived from level 0 and would keep the old picture without this.
        if (mip) glGenerateMipmap(GL_TEXTURE_2D);
        g.version = t->version();
        const_cast<Texture*>(t)->ClearDirty();
    }
    return g.tex;
}

// Takes the ids of released resources and deletes their GL objects along with the map entries. An
// id that was never drawn has no entry and is skipped.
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
        // Only render targets own a framebuffer and a depth buffer; ordinary textures leave both
        // at 0.
        if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
        if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
        textures_.erase(it);
    }
}

// Works on names and sizes held by the caller, updating them through the references. Both
// attachments are renderbuffers, which can be drawn to, blitted or read but not sampled by a
// shader.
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
    // Failure is only logged. The size is stored regardless, so the next call with the same size
    // returns early and does not log again.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::LogError("Render: a " + std::to_string(wantW) + "x" + std::to_string(wantH) +
                        " framebuffer is incomplete");
    w = wantW;
    h = wantH;
}

}  // namespace engine::detail

namespace engine::detail {

// Differs from EnsureFramebuffer in that its colour attachment is a texture, because Upscale
// samples it.
void GlRenderer::EnsureSceneTarget(int wantW, int wantH) {
    if (sceneFbo_ && sceneW_ == wantW && sceneH_ == wantH) return;
    if (!sceneFbo_) {
        glGenFramebuffers(1, &sceneFbo_);
        glGenTextures(1, &sceneColor_);
        glGenRenderbuffers(1, &sceneDepth_);
    }
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, wantW, wantH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, wantW, wantH);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::LogError("Render: a " + std::to_string(wantW) + "x" + std::to_string(wantH) +
                        " scene target is incomplete");
    sceneW_ = wantW;
    sceneH_ = wantH;
}

// Holds colour only, with no depth attachment, so depth testing has no effect while this target is
// bound.
void GlRenderer::EnsurePresentTarget(int wantW, int wantH) {
    if (presentFbo_ && presentW_ == wantW && presentH_ == wantH) return;
    if (!presentFbo_) {
        glGenFramebuffers(1, &presentFbo_);
        glGenTextures(1, &presentColor_);
    }
    glBindTexture(GL_TEXTURE_2D, presentColor_);
    // BGRA textures come from an OpenGL ES extension in which the internal format and the pixel
    // format are the same value. Without it, the target uses ordinary RGBA storage.
    if (bgraTextures_)
        glTexImage2D(GL_TEXTURE_2D, 0, kGlBgra, wantW, wantH, 0, kGlBgra, GL_UNSIGNED_BYTE, nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, wantW, wantH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, presentFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, presentColor_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::LogError("Render: a " + std::to_string(wantW) + "x" + std::to_string(wantH) +
                        " present target is incomplete");
    presentW_ = wantW;
    presentH_ = wantH;
}

}  // namespace engine::detail
