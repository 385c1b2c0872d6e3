/*
 * Draws the renderer's passes through OpenGL ES, from sorted item lists, CPU-built sprite geometry
 * and overlay vertex lists. Mesh items are sorted so that those able to share a draw become
 * neighbours; their matrices go into one instance buffer, and each run of equal items becomes one
 * instanced draw. The lit and shadow passes refill the same instance array and buffer, so one must
 * issue its draws before the other starts. Passes communicate through GL state: some leave
 * culling, blending or depth testing changed, so their order and the caller's setup matter.
 */
#include "engine/render/detail/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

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
#include "engine/render/detail/GlRendererCommon.h"
#include "engine/render/detail/RenderWorld.h"

// The GlRenderer's draw passes: instanced meshes, shadow casters, the sky, sprites
// (particles and lines) and the interface overlays.
namespace engine::detail {
namespace {

// This is the stride of an instance record: five groups of four floats, 80 bytes, read as
// attribute locations 4 to 8. Changing it means changing both attribute loops and the locations
// that Upload enables.
constexpr int kInstanceFloats = 20;  // model matrix + colour

// A negative location means the linked program has no such active uniform, so the call is skipped.
// Alpha is not sent.
void SetVec3(int loc, const Color& c, float scale = 1.0f) {
    if (loc >= 0) glUniform3f(loc, c.r * scale, c.g * scale, c.b * scale);
}

}  // namespace

// Uniform values belong to the program object, so DrawItems calls this after each switch of
// variant. The program is left current for the draws that follow.
void GlRenderer::SetPassUniforms(Program& p, const View& view) {
    glUseProgram(p.id);
    if (p.viewProj >= 0) glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, view.viewProj.m.data());
    if (p.camPos >= 0) glUniform3f(p.camPos, view.position.x, view.position.y, view.position.z);
    Light* sun = Light::Sun();
    // The light's forward is negated to give the direction towards it. With no sun, up keeps the
    // vector at unit length while the colour sent below is black.
    Vector3 toLight = sun ? -sun->transform()->forward() : Vector3::up();
    if (p.lightDir >= 0) glUniform3f(p.lightDir, toLight.x, toLight.y, toLight.z);
    SetVec3(p.lightColor, sun ? sun->color : Color::black(), sun ? sun->intensity : 0.0f);
    SetVec3(p.ambSky, RenderSettings::ambientSkyColor, RenderSettings::ambientIntensity);
    SetVec3(p.ambGround, RenderSettings::ambientGroundColor, RenderSettings::ambientIntensity);
    SetVec3(p.fogColor, RenderSettings::fogColor);
    if (p.fog >= 0) glUniform2f(p.fog, view.fogStart, view.fogScale);
    if (p.shadowMatrix >= 0) glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, shadowMatrix_.m.data());
    // The step is three quarters of a shadow texel in texture coordinates: a map 1024 wide gives
    // 0.75 / 1024, about 0.00073. The size test also avoids dividing by zero before a map exists.
    if (p.shadowTexel >= 0 && shadowSize_ > 0)
        glUniform2f(p.shadowTexel, 0.75f / shadowSize_, 0.75f / shadowSize_);
}

// Sorts the caller's vector in place, uploads all instances once, then walks the runs. Only the
// blend function is chosen here; whether blending is enabled and depth is written comes from the
// state set beforehand.
void GlRenderer::DrawItems(std::vector<Item>& items, const View& view, bool transparent) {
    if (items.empty()) return;
    if (transparent) {
        // Blending depends on order, so distance runs far to near within a queue. The stable sort
        // keeps equal items in submission order, and batching then merges only neighbours that
        // happen to match.
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.material->renderQueue != b.material->renderQueue)
                return a.material->renderQueue < b.material->renderQueue;
            return a.distance > b.distance;
        });
    } else {
        // The costliest switch is the first key: a new variant reloads the pass uniforms, a new
        // batch key only the material state. Equal items must end up adjacent, because the loop
        // below compares neighbours only.
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.variant != b.variant) return a.variant < b.variant;
            if (a.batchKey != b.batchKey) return a.batchKey < b.batchKey;
            if (a.mesh->id() != b.mesh->id()) return a.mesh->id() < b.mesh->id();
            return a.distance < b.distance;  // front to back inside a group
        });
    }
    // Records are written in sorted order, so item i starts at float i * 20 and a run can be drawn
    // by offset without another upload.
    instanceData_.resize(items.size() * kInstanceFloats);
    for (size_t i = 0; i < items.size(); ++i) {
        float* d = &instanceData_[i * kInstanceFloats];
        std::memcpy(d, items[i].renderer->worldMatrix().m.data(), 16 * sizeof(float));
        const Color& c = items[i].material->color;
        d[16] = c.r, d[17] = c.g, d[18] = c.b, d[19] = c.a;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Respecifying the whole store lets the driver hand out fresh memory while earlier draws still
    // read the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
                 instanceData_.data(), GL_STREAM_DRAW);
    // Opaque surfaces at a level without smooth textures sample their texels unfiltered.
    const bool blocky = !transparent && !quality_->smoothTextures;
    // A sampler object stays on its texture unit across program and texture changes and overrides
    // the texture's own parameters, so its presence is tracked until it is removed.
    bool samplerBound = false;
    if (shadowsThisFrame_) {
        // The shadow map can stay on unit 1 for the whole pass because the material textures below
        // use unit 0.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
    }
    Program* program = nullptr;
    unsigned currentVariant = ~0u;
    uint64_t currentKey = 0;
    // No key value is reserved for "none", so a separate flag says whether currentKey holds
    // anything.
    bool haveKey = false;
    size_t i = 0;
    while (i < items.size()) {
        // j ends one past the run. For meshes A, A, B with equal variant and key, the draws cover
        // [0, 2) and [2, 3), the second starting 160 bytes into the buffer.
        size_t j = i + 1;
        while (j < items.size() && items[j].variant == items[i].variant &&
               items[j].batchKey == items[i].batchKey && items[j].mesh == items[i].mesh)
            ++j;
        const Item& first = items[i];
        if (first.variant != currentVariant) {
            // If no program is returned, the runs of this variant are skipped. The variant is
            // still recorded, so the lookup is not repeated for each of them.
            program = MeshProgram(first.variant);
            if (program) SetPassUniforms(*program, view);
            currentVariant = first.variant;
            // Emission is a uniform of the program, so a new program needs it again even if the
            // batch key has not changed.
            haveKey = false;
        }
        if (program) {
            // The first item's material stands for the whole run; only the matrix and colour vary
            // per instance. The batch key therefore has to differ wherever emission, texture,
            // culling or shading differ.
            const Material& m = *first.material;
            if (!haveKey || currentKey != first.batchKey) {
                SetVec3(program->emission, m.emission);
                BindTexture(m.mainTexture.get(), 0);
                const unsigned sampler = blocky ? BlockySampler(m.mainTexture.get()) : 0u;
                // Binding 0 gives control back to the texture's own filtering, which is needed
                // only when the previous material left a sampler behind.
                if (sampler || samplerBound) glBindSampler(0, sampler);
                samplerBound = sampler != 0;
                if (m.doubleSided)
                    glDisable(GL_CULL_FACE);
                else
                    glEnable(GL_CULL_FACE);
                if (transparent) {
                    // Additive shading adds the source scaled by its alpha. Otherwise alpha gets
                    // its own factors so that coverage accumulates: 0.5 over 0.5 gives 0.5 + 0.5 *
                    // 0.5 = 0.75, where the colour factors would give 0.5.
                    if (m.shading == Shading::Additive)
                        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                    else
                        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                            GL_ONE_MINUS_SRC_ALPHA);
                }
                currentKey = first.batchKey;
                haveKey = true;
            }
            GpuMesh* g = Upload(*first.mesh);
            // Upload may leave the mesh's vertex buffer bound, and each attribute pointer captures
            // whichever array buffer is bound when it is set.
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
            const GLsizei stride = kInstanceFloats * sizeof(float);
            // The draw call has no base instance, so the run's start goes into the pointers: for i
            // = 3 and location 5 the offset is (60 + 4) * 4 = 256 bytes. The pointers are stored
            // in the mesh's vertex array and must be set again for each run.
            for (int loc = 4; loc <= 8; ++loc)
                glVertexAttribPointer(
                    loc, 4, GL_FLOAT, GL_FALSE, stride,
                    reinterpret_cast<void*>((i * kInstanceFloats + (loc - 4) * 4) * sizeof(float)));
            const GLsizei count = static_cast<GLsizei>(j - i);
            glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, count);
            ++stats_.drawCalls;
            stats_.instances += count;
            stats_.triangles += static_cast<uint64_t>(g->indexCount / 3) * static_cast<uint64_t>(count);
            NoteTrianglesQueued(static_cast<uint64_t>(g->indexCount / 3) * static_cast<uint64_t>(count));
        }
        i = j;
    }
    // A sampler left on unit 0 would override the filtering of textures that later passes bind
    // there.
    if (samplerBound) glBindSampler(0, 0);
    glBindVertexArray(0);
}

// Returns 0 where there is nothing to override: no texture, a render target, or a texture that is
// already nearest. The other cases share four lazily made samplers; mipmapped and clamped, for
// example, uses slot 2 + 0 = 2.
unsigned GlRenderer::BlockySampler(const Texture* t) {
    if (!t || t->isRenderTarget() || t->filter == TextureFilter::Nearest) return 0;
    const bool mip = t->filter == TextureFilter::Mipmapped, repeat = t->wrap == TextureWrap::Repeat;
    unsigned& s = blockySamplers_[(mip ? 2 : 0) + (repeat ? 1 : 0)];
    if (!s) {
        glGenSamplers(1, &s);
        // A mipmapped texture still picks a level by distance, but takes single texels from it.
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, mip ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // A sampler replaces the wrap modes as well as the filters, so the texture's wrap has to
        // be carried over.
        const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
    }
    return s;
}

// The count carries over between calls until it reaches the limit, so many small draws trigger a
// flush just as one large draw does. glFlush submits the queued work without waiting for it to
// finish.
void GlRenderer::NoteTrianglesQueued(uint64_t triangles) {
    if (!software_) return;  // a GPU driver batches by itself; a tiler would only lose by a mid-pass flush
    trianglesSinceFlush_ += triangles;
    if (trianglesSinceFlush_ < kFlushTriangles) return;
    glFlush();
    trianglesSinceFlush_ = 0;
}

// Only geometry matters here, so items are grouped by mesh alone. The program, framebuffer,
// viewport and culling must be set before the call, as none of them is touched.
void GlRenderer::DrawShadowCasters(std::vector<Item>& items) {
    if (items.empty()) return;
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.mesh->id() < b.mesh->id(); });
    // The record keeps the lit pass's stride, but its four colour floats are not written and may
    // hold old values. A shader used in this pass cannot rely on location 8.
    instanceData_.resize(items.size() * kInstanceFloats);
    for (size_t i = 0; i < items.size(); ++i)
        std::memcpy(&instanceData_[i * kInstanceFloats], items[i].renderer->worldMatrix().m.data(),
                    16 * sizeof(float));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
                 instanceData_.data(), GL_STREAM_DRAW);
    size_t i = 0;
    while (i < items.size()) {
        size_t j = i + 1;
        while (j < items.size() && items[j].mesh == items[i].mesh) ++j;
        GpuMesh* g = Upload(*items[i].mesh);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        const GLsizei stride = kInstanceFloats * sizeof(float);
        for (int loc = 4; loc <= 8; ++loc)
            glVertexAttribPointer(
                loc, 4, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<void*>((i * kInstanceFloats + (loc - 4) * 4) * sizeof(float)));
        glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(j - i));
        ++stats_.drawCalls;
        i = j;
    }
    glBindVertexArray(0);
}

// Relies on the scissor test being enabled, since the rectangle computed here is what limits the
// fill. Culling stays disabled afterwards.
void GlRenderer::DrawSky(const Matrix4x4& viewProj, const int viewport[4]) {
    const Matrix4x4 inv = viewProj.inverse();
    // The gradient's up value is interpolated linearly over the screen from the full-screen
    // triangle's corners (as the vertex shader computes them); where it is not above zero
    // the sky is the horizon colour the camera cleared to, so only the part of the view
    // above the horizon line is drawn (a full-screen pass costs a software rasteriser
    // a few milliseconds even where the depth test rejects it).
    const float corner[3][2] = {{-1, -1}, {3, -1}, {-1, 3}};
    float up[3];
    // For each corner, the ray from the near plane (z = -1) to the far plane (z = 1) is taken back
    // to world space. The y of its unit direction is positive above the horizon.
    for (int k = 0; k < 3; ++k) {
        Vector3 a = inv.MultiplyPoint({corner[k][0], corner[k][1], -1});
        Vector3 b = inv.MultiplyPoint({corner[k][0], corner[k][1], 1});
        up[k] = (b - a).normalized().y;
    }
    auto upAt = [&](float x, float y) {
        // The triangle spans four units along each axis, hence the quarter: at (3, -1) the x term
        // is 4 * 0.25 = 1 and the result is exactly up[1].
        return up[0] + (up[1] - up[0]) * (x + 1) * 0.25f + (up[2] - up[0]) * (y + 1) * 0.25f;
    };
    // The view square clipped to up > 0: its corners above, plus where its edges cross zero.
    const float square[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // The bounds start inverted and outside the view square, so the first included point sets them
    // all, and they stay inverted if no point is included.
    float x0 = 2, y0 = 2, x1 = -2, y1 = -2;
    auto include = [&](float x, float y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    };
    for (int k = 0; k < 4; ++k) {
        const float* p = square[k];
        const float* q = square[(k + 1) % 4];
        const float up0 = upAt(p[0], p[1]), up1 = upAt(q[0], q[1]);
        if (up0 > 0) include(p[0], p[1]);
        if ((up0 > 0) != (up1 > 0)) {
            // Exactly one end is above zero, so the divisor cannot be zero. With 0.3 at one end
            // and -0.1 at the other, t is 0.3 / 0.4 = 0.75.
            const float t = up0 / (up0 - up1);
            include(p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t);
        }
    }
    if (x1 < x0 || y1 < y0) return;  // looking down: no sky above the horizon in view
    const int vx = viewport[0], vy = viewport[1], vw = viewport[2], vh = viewport[3];
    // Edges are rounded outwards, widened by a pixel against rounding error and clamped to the
    // viewport. With vx = 0 and vw = 800, x0 = -0.5 maps to 200 and becomes 199.
    const int sx0 = std::max(vx, static_cast<int>(std::floor(vx + (x0 + 1) * 0.5f * vw)) - 1);
    const int sy0 = std::max(vy, static_cast<int>(std::floor(vy + (y0 + 1) * 0.5f * vh)) - 1);
    const int sx1 = std::min(vx + vw, static_cast<int>(std::ceil(vx + (x1 + 1) * 0.5f * vw)) + 1);
    const int sy1 = std::min(vy + vh, static_cast<int>(std::ceil(vy + (y1 + 1) * 0.5f * vh)) + 1);
    if (sx1 <= sx0 || sy1 <= sy0) return;
    glScissor(sx0, sy0, sx1 - sx0, sy1 - sy0);
    glUseProgram(skyProgram_.id);
    glUniformMatrix4fv(skyProgram_.invViewProj, 1, GL_FALSE, inv.m.data());
    SetVec3(skyProgram_.top, RenderSettings::skyTopColor);
    SetVec3(skyProgram_.horizon, RenderSettings::skyHorizonColor);
    // The sky must not write depth, or it could alter what later depth-tested draws are compared
    // with.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    // Later draws in this view would otherwise be cut to the sky's rectangle.
    glScissor(vx, vy, vw, vh);
    ++stats_.drawCalls;
}

// Copies the scene colour texture over whichever framebuffer is bound, so the caller binds the
// output first. Depth testing is turned back on at the end, while scissor, blending and culling
// stay off.
void GlRenderer::Upscale(int outW, int outH, bool smooth) {
    glViewport(0, 0, outW, outH);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(upscaleProgram_.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    // EnsureSceneTarget sets only the wrap modes. The default minifying filter expects mipmaps,
    // which this texture lacks, so a filter has to be set before sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

// Builds each line or particle system as world-space triangles in spriteData_, then draws and
// empties it before the next one. Blending must already be enabled; only its function is set here.
void GlRenderer::DrawSprites(const View& view, uint32_t mask) {
    RenderWorld& world = RenderWorld::Get();
    // Lines and particles are culled by layer like meshes (the minimap shows the route, not the rain).
    auto inMask = [mask](const Component* c) { return ((mask >> c->gameObject()->layer()) & 1u) != 0; };
    if (world.lines.empty() && world.particles.empty()) return;
    glDisable(GL_CULL_FACE);
    glUseProgram(spriteProgram_.id);
    glUniformMatrix4fv(spriteProgram_.viewProj, 1, GL_FALSE, view.viewProj.m.data());
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    auto push = [this](const Vector3& p, float u, float v, uint32_t c) {
        // Six floats make a vertex, the colour packed into one of them, and kSpriteFloats has to
        // agree or the vertex count in flush is wrong.
        spriteData_.insert(spriteData_.end(), {p.x, p.y, p.z, u, v, PackColor(c)});
    };
    auto quad = [&](const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, uint32_t ca,
                    uint32_t cb, float v0 = 0, float v1 = 1) {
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
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteData_.size() * sizeof(float)),
                     spriteData_.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(spriteData_.size() / kSpriteFloats));
        ++stats_.drawCalls;
        // Clearing separates one batch from the next while keeping the vector's capacity.
        spriteData_.clear();
    };

    for (LineRenderer* line : world.lines) {
        const auto& pts = line->positions();
        if (pts.size() < 2 || !inMask(line)) continue;
        std::vector<Vector3> world3(pts.size());
        const Matrix4x4& m = line->transform()->localToWorldMatrix();
        for (size_t i = 0; i < pts.size(); ++i)
            world3[i] = line->useWorldSpace ? pts[i] : m.MultiplyPoint3x4(pts[i]);
        // Repeating the first point closes the loop with an ordinary segment: four points become
        // five, giving four quads.
        if (line->loop) world3.push_back(world3.front());
        float total = 0;
        // Width and colour follow distance travelled, not point index. Points at 0, 1 and 4 metres
        // get the fractions 0, 0.25 and 1.
        std::vector<float> along(world3.size(), 0);
        for (size_t i = 1; i < world3.size(); ++i)
            along[i] = total += Vector3::Distance(world3[i - 1], world3[i]);
        auto side = [&](size_t i) {
            Vector3 dir = i + 1 < world3.size() ? world3[i + 1] - world3[i] : world3[i] - world3[i - 1];
            // Inner points use the chord between their neighbours, so the two quads meeting there
            // share one edge and leave no gap at the bend.
            if (i > 0 && i + 1 < world3.size()) dir = world3[i + 1] - world3[i - 1];
            // Flat lines get a perpendicular in the horizontal plane; others are turned so that
            // the ribbon faces the camera.
            Vector3 s = line->alignment == LineAlignment::Flat
                            ? Vector3{dir.z, 0, -dir.x}
                            : Vector3::Cross(dir, view.position - world3[i]);
            return s.normalized();
        };
        Vector3 prevSide = side(0);
        for (size_t i = 0; i + 1 < world3.size(); ++i) {
            Vector3 nextSide = side(i + 1);
            // If all points coincide the length is zero, and fixed fractions avoid the division.
            float t0 = total > 0 ? along[i] / total : 0, t1 = total > 0 ? along[i + 1] / total : 1;
            float w0 = Mathf::Lerp(line->startWidth, line->endWidth, t0) * 0.5f;
            float w1 = Mathf::Lerp(line->startWidth, line->endWidth, t1) * 0.5f;
            uint32_t c0 = Color::Lerp(line->startColor, line->endColor, t0).ToRGBA8();
            uint32_t c1 = Color::Lerp(line->startColor, line->endColor, t1).ToRGBA8();
            // Tiled lines repeat their texture every tileLength metres, shifted by textureOffset.
            const bool tiled = line->textureMode == LineTextureMode::Tile && line->tileLength > 1e-3f;
            // With tileLength 2 and offset 0.5, the point at 3 metres gets v = 1.5 - 0.5 = 1.
            // Without tiling, the texture spans 0 to 1 on each segment, not once over the whole
            // line.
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
        if (!inMask(ps)) continue;
        const auto& s = ps->settings;
        for (const auto& p : ps->particles()) {
            float t = p.age / p.lifetime;
            // The halved size serves as a half extent, because the corners are placed on both
            // sides of the particle's position.
            float size = Mathf::Lerp(s.sizeStart, s.sizeEnd, t) * 0.5f;
            uint32_t c = (Color::Lerp(s.colorStart, s.colorEnd, t) * p.color).ToRGBA8();
            if (s.streak) {
                Vector3 vel = p.velocity;
                float speed = vel.magnitude();
                // A particle that hardly moves has no usable direction, so the view's up replaces
                // a division by almost zero.
                Vector3 axis = speed > 1e-3f ? vel / speed : view.up;
                // Streaks grow with speed but never get shorter than they are wide: size 0.1 and
                // scale 0.05 give a half length of 0.25 at speed 10, and 0.1 at speed 1.
                float half = std::max(size, speed * s.streakScale * 0.5f);
                Vector3 sideV = Vector3::Cross(axis, view.position - p.position).normalized() * size;
                quad(p.position - axis * half - sideV, p.position - axis * half + sideV,
                     p.position + axis * half + sideV, p.position + axis * half - sideV, c, c);
            } else {
                Vector3 r = view.right * size, u = view.up * size;
                quad(p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u, c, c);
            }
        }
        const Material* mat = ps->material.get();
        // Without a texture, round-facing particles fall back to the glow texture and streaks to
        // white. Blending follows the particle settings here, not the material's shading as for
        // lines.
        flush(mat ? mat->mainTexture.get() : nullptr, !s.streak, s.additive);
    }
    glBindVertexArray(0);
}

// Draws the sources whose camera equals the given one into the bound framebuffer. Higher sort
// orders land on top, and the stable sort keeps equal ones in their registered order.
void GlRenderer::DrawOverlays(Camera* camera, int w, int h) {
    std::vector<OverlaySource*> sources;
    for (OverlaySource* s : RenderWorld::Get().overlays)
        if (s->overlayCamera() == camera) sources.push_back(s);
    if (sources.empty()) return;
    std::stable_sort(sources.begin(), sources.end(), [](const OverlaySource* a, const OverlaySource* b) {
        return a->overlaySortOrder() < b->overlaySortOrder();
    });
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, w, h);
    // The screen size has to be set on both programs, since the draws below switch between them.
    for (Program* p : {&overlayProgram_, &overlaySolidProgram_}) {
        glUseProgram(p->id);
        glUniform2f(p->screen, static_cast<float>(w), static_cast<float>(h));
    }
    for (OverlaySource* s : sources) {
        // One overlay list serves all sources in turn, so each source's draws must be issued
        // before the next one clears it.
        overlay_.Clear();
        s->BuildOverlay(overlay_, w, h);
        if (overlay_.empty()) continue;
        // The element buffer binding belongs to the vertex array, so this must be bound before the
        // indices are uploaded.
        glBindVertexArray(overlayVao_);
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(overlay_.vertices().size() * sizeof(OverlayVertex)),
                     overlay_.vertices().data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(overlay_.indices().size() * sizeof(uint32_t)),
                     overlay_.indices().data(), GL_STREAM_DRAW);
        for (const auto& d : overlay_.draws()) {
            if (d.indexCount == 0) continue;
            // Binding may first set up a texture's storage, so the program and VAO are set after it.
            if (d.texture) BindTexture(d.texture, 0);
            glUseProgram(d.texture ? overlayProgram_.id : overlaySolidProgram_.id);
            glBindVertexArray(overlayVao_);
            // The offset is in bytes: a draw starting at index 6 begins at byte 24.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(d.firstIndex) * sizeof(uint32_t)));
            ++stats_.drawCalls;
        }
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace engine::detail
