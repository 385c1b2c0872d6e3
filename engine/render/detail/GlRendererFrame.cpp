/*
 * Draws one complete frame with OpenGL ES 3 and can read a headless one back to memory.
 * RenderFrame picks the framebuffers first, then runs the shadow map, the cameras, the stretch or
 * copy to the output and finally the interface, with EndPass closing each stage. The shadow pass
 * and each camera gather their meshes through Collect, which refills the shared item lists, so a
 * list is valid until the next Collect. The shadow pass must come before the cameras, because it
 * sets the matrix and the flag that make their materials pick shadowed variants. GL state carries
 * over between steps, so each step relies on what the previous one restored.
 */
#include "engine/render/detail/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/GlRendererCommon.h"
#include "engine/render/detail/NearestUpscaler.h"
#include "engine/render/detail/RenderWorld.h"
#include "engine/render/detail/Shaders.h"

// The GlRenderer's frame: its order (shadow map, each camera, overlays, the blit),
// the culling and sorting of what a camera sees, and the readback of the result.
namespace engine::detail {
namespace {

// A half-space whose normal (a, b, c) points into the view volume. The normal is not unit length,
// so the plane equation gives a usable sign but not a distance.
struct Plane {
    float a, b, c, d;
};

// Planes of the view volume from a GL-style view-projection (inside: a*x + b*y + c*z + d >= 0).
std::array<Plane, 6> FrustumPlanes(const Matrix4x4& m) {
    // Clip coordinate r of a point is the dot product of matrix row r with (x, y, z, 1), so the
    // planes can be read straight off the rows.
    auto row = [&](int r) { return std::array<float, 4>{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    std::array<Plane, 6> p{};
    for (int i = 0; i < 3; ++i) {
        const auto& r = i == 0 ? r0 : (i == 1 ? r1 : r2);
        // A point is inside when -w <= x <= w, and likewise for y and z. The lower bound
        // rearranges to (row3 + row) . p >= 0 and the upper one to (row3 - row) . p >= 0, giving
        // the order left, right, bottom, top, near, far.
        p[i * 2] = {r3[0] + r[0], r3[1] + r[1], r3[2] + r[2], r3[3] + r[3]};
        p[i * 2 + 1] = {r3[0] - r[0], r3[1] - r[1], r3[2] - r[2], r3[3] - r[3]};
    }
    return p;
}

// A conservative test: a box that straddles planes near a corner of the volume may pass although
// it lies outside, but a box that reaches inside is not rejected.
bool BoxVisible(const std::array<Plane, 6>& planes, const Aabb& b) {
    for (const Plane& p : planes) {
        // The box corner furthest along the plane normal.
        float x = p.a >= 0 ? b.max.x : b.min.x, y = p.b >= 0 ? b.max.y : b.min.y,
              z = p.c >= 0 ? b.max.z : b.min.z;
        // If even the corner furthest along the inward normal is behind the plane, the other seven
        // are too.
        if (p.a * x + p.b * y + p.c * z + p.d < 0) return false;
    }
    return true;
}

// Clamping the point to the box gives the box's nearest point, so the result is 0 inside it. For p
// = (5, 0, 0) and a box from -1 to 1 on each axis, q is (1, 0, 0) and the distance 4.
float DistanceToBox(const Vector3& p, const Aabb& b) {
    Vector3 q{std::clamp(p.x, b.min.x, b.max.x), std::clamp(p.y, b.min.y, b.max.y),
              std::clamp(p.z, b.min.z, b.max.z)};
    return Vector3::Distance(p, q);
}

// The steady clock never jumps back, but its origin is arbitrary: use differences between two
// readings.
double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// Passes are timed back to back: the end of one is the start of the next, so work between two
// calls is booked to the later call's pass. Times add up, since several cameras can book the same
// pass in a frame.
void GlRenderer::EndPass(FramePass pass) {
    if (!timePasses_) return;
    const double submitted = NowMs();
    // Blocks until the queued GL work is done. With a pass start of 10 ms, submission at 12 and
    // completion at 15, passMs gains 5 and passWaitMs 3.
    glFinish();
    const double now = NowMs();
    stats_.passMs[static_cast<size_t>(pass)] += now - passStart_;
    stats_.passWaitMs[static_cast<size_t>(pass)] += now - submitted;
    passStart_ = now;
}

void GlRenderer::DetectWindowDepth() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                          &bits);
    // A failed query leaves bits at 0 and raises an error, which glGetError also clears. A false
    // result sends full-resolution window frames through the screen target and a copy.
    windowHasDepth_ = glGetError() == GL_NO_ERROR && bits >= 16;
}

void GlRenderer::RenderFrame(int outW, int outH, bool toWindow) {
    stats_ = {};
    if (timePasses_) {
        // Drains work left from before this frame, so that it is not booked to the shadow pass.
        glFinish();
        passStart_ = NowMs();
    }
    ReleaseDead();
    // Collect, RenderShadowMap and RenderCamera dereference quality_, so it is set before any of
    // them runs.
    quality_ = &QualitySettings::Current();
    // A minimised window can report a size of 0; the clamp keeps the targets at least 1 x 1.
    outW = std::clamp(outW, 1, 8192);
    outH = std::clamp(outH, 1, 8192);
    // The frame ends in the window's framebuffer, or headless in the offscreen screen
    // target (which screenshots read). Each full-screen copy costs a software
    // rasteriser about as much as a pass of the scene, so there is at most one: the
    // upscale of a reduced-resolution scene straight into the output, or, when the
    // window has no depth buffer, the copy of a full-resolution scene.
    const bool scaled = quality_->resolutionScale < 0.999f;
    // A software rasteriser stretches a reduced-resolution scene faster as memory
    // moves on the CPU than by shading every output pixel: the frame then ends in
    // the present target, and a window gets it by a same-size copy.
    const bool cpuStretch = scaled && software_ && !quality_->smoothUpscale;
    unsigned output = 0;
    if (cpuStretch) {
        // Sizes the present target now, because UpscaleOnCpu later writes into it without resizing
        // it.
        EnsurePresentTarget(outW, outH);
        output = toWindow ? 0u : presentFbo_;
        frameFbo_ = presentFbo_;
    } else {
        if (!toWindow || (!scaled && !windowHasDepth_))
            EnsureFramebuffer(screenFbo_, screenColor_, screenDepth_, screenW_, screenH_, outW, outH);
        output = toWindow ? 0u : screenFbo_;
        frameFbo_ = screenFbo_;
    }
    frameW_ = outW;
    frameH_ = outH;
    Target sceneTarget{output, outW, outH};
    if (scaled) {
        // At a resolutionScale of 0.75, a 1280 x 720 output gives a 960 x 540 scene. The minimum
        // of 1 covers tiny outputs.
        int sw = std::max(1, static_cast<int>(std::lround(outW * quality_->resolutionScale)));
        int sh = std::max(1, static_cast<int>(std::lround(outH * quality_->resolutionScale)));
        EnsureSceneTarget(sw, sh);
        sceneTarget = {sceneFbo_, sw, sh};
    } else if (toWindow && !windowHasDepth_) {
        sceneTarget = {screenFbo_, outW, outH};
    }
    std::vector<Camera*> cameras = Camera::allCameras();
    stats_.cameras = static_cast<int>(cameras.size());

    // Shadows follow the main screen camera.
    shadowsThisFrame_ = false;
    Light* sun = Light::Sun();
    // Without a sun that casts shadows or a main camera, shadowsThisFrame_ stays false and Collect
    // asks for no shadowed variants.
    if (quality_->shadowMapSize > 0 && sun && sun->shadows)
        if (Camera* focus = Camera::main()) RenderShadowMap(focus);
    // Called even when no map was drawn, so the setup above does not leak into the first camera's
    // time.
    EndPass(FramePass::Shadow);

    // The shadow pass leaves its own framebuffer and viewport bound, so the scene's are set again
    // here.
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget.fbo);
    glViewport(0, 0, sceneTarget.width, sceneTarget.height);
    if (cameras.empty() || cameras.front()->targetTexture ||
        cameras.front()->clearFlags == CameraClearFlags::Depth ||
        cameras.front()->clearFlags == CameraClearFlags::Nothing) {
        // Nothing clears the screen this frame: start from black rather than last frame's leftovers.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        // glClear obeys the depth mask and the scissor box, so both are opened before clearing.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    ++frameIndex_;
    for (Camera* cam : cameras) {
        if (cam->targetTexture) {
            if (!cam->targetTexture->isRenderTarget()) continue;
            // With an interval of 3, the camera draws on frames 3, 6, 9 and so on. In between it
            // is skipped only if its texture was already drawn at the current size, so a new or
            // resized target is filled at once.
            if (cam->renderInterval > 1 && frameIndex_ % static_cast<uint64_t>(cam->renderInterval) != 0)
                if (auto it = textures_.find(cam->targetTexture->id());
                    it != textures_.end() && it->second.drawn &&
                    it->second.width == cam->targetTexture->width() &&
                    it->second.height == cam->targetTexture->height())
                    continue;  // its picture from an earlier frame stands
            GpuTexture* g = RenderTarget(*cam->targetTexture);
            g->drawn = true;
            RenderCamera(cam, {g->fbo, g->width, g->height});
            // A texture camera gets its overlays right away, on the framebuffer RenderCamera left
            // bound. Screen cameras wait until after the upscale, which keeps their interface
            // sharp.
            DrawOverlays(cam, g->width, g->height);
            EndPass(FramePass::Targets);
        } else {
            RenderCamera(cam, sceneTarget);
            EndPass(FramePass::Scene);
        }
    }
    if (cpuStretch) {
        UpscaleOnCpu(outW, outH, toWindow);
        EndPass(FramePass::Upscale);
    } else if (scaled) {
        glBindFramebuffer(GL_FRAMEBUFFER, output);
        Upscale(outW, outH, quality_->smoothUpscale);
        EndPass(FramePass::Upscale);
    } else if (sceneTarget.fbo != output) {
        // Reached only for a full-resolution scene going to a window without depth; in the other
        // unscaled cases the scene was drawn straight into the output.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, output);
        glBlitFramebuffer(0, 0, outW, outH, 0, 0, outW, outH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        EndPass(FramePass::Copy);
    }
    // Interface: canvases on screen cameras, then the screen overlays, at full resolution.
    glBindFramebuffer(GL_FRAMEBUFFER, output);
    // The cameras left their own viewports behind, possibly at the reduced scene size.
    glViewport(0, 0, outW, outH);
    for (Camera* cam : cameras)
        if (!cam->targetTexture) DrawOverlays(cam, outW, outH);
    // The null camera stands for the screen overlays, drawn last so that they cover the cameras'
    // canvases.
    DrawOverlays(nullptr, outW, outH);
    EndPass(FramePass::Interface);
    // A window frame cannot be read back: ReadPixels refuses until the next headless frame.
    haveFrame_ = !toWindow;
}

void GlRenderer::UpscaleOnCpu(int outW, int outH, bool toWindow) {
    if (!upscaler_) upscaler_ = std::make_unique<NearestUpscaler>();
    // One 32-bit value per pixel. The vectors are members so that their memory is reused from
    // frame to frame.
    sceneCopy_.resize(static_cast<size_t>(sceneW_) * static_cast<size_t>(sceneH_));
    stretched_.resize(static_cast<size_t>(outW) * static_cast<size_t>(outH));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    // Waits for the scene to finish drawing, since the pixels must be in memory before the stretch
    // can start.
    glReadPixels(0, 0, sceneW_, sceneH_, GL_RGBA, GL_UNSIGNED_BYTE, sceneCopy_.data());
    // A window keeps its top row first where a texture keeps its bottom row first:
    // the stretched picture is stored upside down and copied with a flip, which the
    // rasteriser then does as a plain copy instead of a draw over every pixel.
    upscaler_->Run(sceneCopy_.data(), sceneW_, sceneH_, stretched_.data(), outW, outH, bgraTextures_,
                   toWindow);
    glBindTexture(GL_TEXTURE_2D, presentColor_);
    // Replaces the texels without reallocating, so the texture must already measure outW x outH.
    // The format has to match the byte order Run was told to write.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, outW, outH, bgraTextures_ ? kGlBgra : GL_RGBA, GL_UNSIGNED_BYTE,
                    stretched_.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // Headless, the present target itself is the output, and the interface is drawn on top of it.
    if (!toWindow) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, presentFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The destination's y runs from outH down to 0, so source row 0 lands in the top row and
    // undoes the upside-down storage.
    glBlitFramebuffer(0, 0, outW, outH, 0, outH, outW, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Filters the world's renderers by layer, content, distance and view volume, then picks a mesh and
// shader variant for each survivor. The shadow pass ignores distance and leaves the renderer
// counts alone.
void GlRenderer::Collect(const Matrix4x4& viewProj, const Vector3& eye, float maxDistance, uint32_t mask,
                         bool shadowPass, bool cullDetails, std::vector<Item>& opaque,
                         std::vector<Item>* transparent) {
    opaque.clear();
    if (transparent) transparent->clear();
    const auto planes = FrustumPlanes(viewProj);
    const bool perPixel = quality_->perPixelLighting;
    for (MeshRenderer* r : RenderWorld::Get().renderers) {
        // Bit n of the mask admits layer n, so layers must lie in 0 to 31 for the shift to be
        // defined.
        if (!((mask >> r->gameObject()->layer()) & 1u)) continue;
        Mesh* mesh = r->mesh();
        const Material* mat = r->sharedMaterial.get();
        if (!mesh || mesh->triangles.empty() || !mat) continue;
        if (shadowPass && (!r->castShadows || !mat->castShadows || mat->transparent())) continue;
        Aabb b = r->worldBounds();
        // Measured to the nearest point of the box rather than its centre, so a large object is
        // not dropped while the eye stands next to its edge.
        float dist = DistanceToBox(eye, b);
        // Cull distances are for perspective views; a map (orthographic) shows every detail.
        const float limit = r->cullDistance > 0 && cullDetails
                                ? std::min(maxDistance, r->cullDistance * quality_->detailScale)
                                : maxDistance;
        // A cullDistance of 50 with a detailScale of 0.5 drops the object beyond 25. In the shadow
        // pass the light's box alone decides, as distance from its centre means nothing there.
        if ((!shadowPass && dist > limit) || !BoxVisible(planes, b)) {
            if (!shadowPass) ++stats_.culledRenderers;
            continue;
        }
        // An lodDistance of 40 at a detailScale of 1.5 switches meshes beyond 60. Shadow and
        // orthographic passes clear cullDetails and keep the full mesh, as does an empty lodMesh.
        if (r->lodMesh && cullDetails && !r->lodMesh->triangles.empty() &&
            dist > r->lodDistance * quality_->detailScale)
            mesh = r->lodMesh.get();
        unsigned v = 0;
        if (mat->mainTexture) v |= kTextured;
        if (mat->transparent()) v |= kBlended;
        // These shadings take no light, so they skip the lighting and shadow bits and need fewer
        // program variants.
        if (mat->shading == Shading::Unlit || mat->shading == Shading::Additive) {
            v |= kUnlit;
        } else {
            if (perPixel) v |= kPerPixel;
            // Lit per vertex, the shadow map still darkens the sunlight per pixel.
            if (shadowsThisFrame_ && r->receiveShadows && !mat->transparent())
                v |= kShadows | (perPixel && quality_->softShadows ? kSoftShadows : 0u);
        }
        // The stored distance runs to the box's centre, unlike dist above, which is 0 for any box
        // around the eye.
        Item item{r, mesh, mat, v, mat->BatchKey(), Vector3::Distance(eye, b.center())};
        if (mat->transparent() && transparent)
            transparent->push_back(item);
        else if (!mat->transparent())
            opaque.push_back(item);
        if (!shadowPass) ++stats_.visibleRenderers;
    }
}

// The caller must have checked that there is a sun and that the map size is above 0. The pass
// borrows opaque_ as its caster list; the first camera refills it.
void GlRenderer::RenderShadowMap(Camera* focus) {
    const int size = quality_->shadowMapSize;
    // Storage is rebuilt only when the quality level's size changes; the texture and framebuffer
    // names are kept.
    if (shadowSize_ != size) {
        if (!shadowTex_) glGenTextures(1, &shadowTex_);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Makes a shadow sampler return the result of comparing a reference depth with the stored
        // one: lit where the reference is nearer or equal.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
        GLenum none = GL_NONE;
        // The framebuffer has depth and no colour. Draw and read buffers belong to the framebuffer
        // object, so setting them once is enough.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        shadowSize_ = size;
    }
    Light* sun = Light::Sun();
    const float radius = quality_->shadowDistance * 0.5f;
    const Transform* ct = focus->transform();
    // Flattening the view direction keeps the map over the ground ahead when the camera pitches. A
    // shadowDistance of 60 gives a radius of 30 and a centre 24 in front of the camera.
    Vector3 flatForward = Vector3::ProjectOnPlane(ct->forward(), Vector3::up()).normalized();
    Vector3 center = ct->position() + flatForward * radius * 0.8f;
    Quaternion lightRot = sun->transform()->rotation();
    // Rotation only, with no translation, so the texel grid used for snapping stays fixed in the
    // world.
    Matrix4x4 lightView = Matrix4x4::TRS(Vector3::zero(), lightRot, Vector3::one()).inverse();
    // Snap the centre to whole shadow texels so edges do not crawl as the camera moves.
    Vector3 lc = lightView.MultiplyPoint3x4(center);
    // With a radius of 30 and a 1024 map, a texel is about 0.0586 units; an lc.x of 10.03 is
    // 171.18 texels and snaps to 171, about 10.02.
    float texel = 2.0f * radius / static_cast<float>(size);
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    // Casters are caught up to 200 units either side of the centre along the light.
    const float depthRange = 400.0f;
    Matrix4x4 proj = Matrix4x4::Orthographic(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius,
                                             lc.z - depthRange * 0.5f, lc.z + depthRange * 0.5f);
    Matrix4x4 lightViewProj = proj * lightView;
    Matrix4x4 bias;
    // Column-major: scales clip space from -1..1 to the 0..1 of texture lookups. Depth also loses
    // 0.0015, which is 0.6 units of the 400-unit range, so a lit surface does not shadow itself.
    bias.m = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f - 0.0015f, 1};
    shadowMatrix_ = bias * lightViewProj;

    // The focus camera's mask applies, so layers it does not see cast no shadows.
    Collect(lightViewProj, center, 1e9f, focus->cullingMask, true, false, opaque_, nullptr);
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
    // Pushes stored depths away from the light, more on steep slopes, against self-shadowing. It
    // is switched off after the pass, or it would shift the scene's depths too.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(shadowProgram_.id);
    glUniformMatrix4fv(shadowProgram_.viewProj, 1, GL_FALSE, lightViewProj.m.data());
    DrawShadowCasters(opaque_);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Set last, so the caster Collect above still saw false and the cameras' calls see true.
    shadowsThisFrame_ = true;
}

// Draws one camera into its part of the target. On return the target is still bound, with depth
// writes on and blending and scissor off, as the clears and copies that follow expect.
void GlRenderer::RenderCamera(Camera* cam, const Target& target) {
    const ViewportRect& r = cam->rect;
    float rx = std::clamp(r.x, 0.0f, 1.0f), ry = std::clamp(r.y, 0.0f, 1.0f);
    // The size is cut to what is left of the target: x = 0.5 with width 0.8 becomes width 0.5.
    float rw = std::clamp(r.width, 0.0f, 1.0f - rx), rh = std::clamp(r.height, 0.0f, 1.0f - ry);
    int vx = static_cast<int>(std::lround(rx * target.width)),
        vy = static_cast<int>(std::lround(ry * target.height));
    int vw = std::max(1, static_cast<int>(std::lround(rw * target.width)));
    int vh = std::max(1, static_cast<int>(std::lround(rh * target.height)));
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport, so the scissor box is what keeps this camera's clear off its
    // neighbours.
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (cam->clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: {
            // The horizon colour stands in for the sky when the quality level turns the gradient
            // off.
            Color c = cam->clearFlags == CameraClearFlags::Skybox ? RenderSettings::skyHorizonColor
                                                                  : cam->backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            // Keeps the colours of earlier cameras, so this one draws on top of them.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    // The quality level bounds how far a perspective camera sees; fog hides the edge.
    float farPlane = cam->farClipPlane;
    View view;
    if (!cam->orthographic) {
        farPlane = std::min(farPlane, quality_->drawDistance);
        if (RenderSettings::fog) {
            // With a far plane of 300 and a fraction of 0.6, fog starts at 180 and the scale is
            // 1/120, so (distance - start) * scale reaches 1 at 300. The clamp to 0.99 keeps the
            // start short of the far plane.
            view.fogStart = farPlane * std::clamp(RenderSettings::fogStartFraction, 0.0f, 0.99f);
            view.fogScale = 1.0f / std::max(1e-3f, farPlane - view.fogStart);
        }
    }
    const float savedFar = cam->farClipPlane;
    // Lent to the camera just while projectionMatrix() runs, then put back, so the game's own
    // setting is unchanged.
    cam->farClipPlane = farPlane;
    Matrix4x4 proj = cam->projectionMatrix();
    cam->farClipPlane = savedFar;
    Matrix4x4 viewMatrix = cam->worldToCameraMatrix();
    view.viewProj = proj * viewMatrix;
    view.position = cam->transform()->position();
    view.right = cam->transform()->right();
    view.up = cam->transform()->up();

    Collect(view.viewProj, view.position, farPlane, cam->cullingMask, false, !cam->orthographic, opaque_,
            &transparent_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the builder's convention (MeshBuilder.h)
    // Opaque surfaces go first: their depth tells the sky which pixels are still open and hides
    // blended items behind them.
    DrawItems(opaque_, view, false);
    if (cam->clearFlags == CameraClearFlags::Skybox && quality_->skyGradient) {
        const int viewport[4] = {vx, vy, vw, vh};
        DrawSky(view.viewProj, viewport);
    }
    glEnable(GL_BLEND);
    // Blended surfaces are still tested against depth but do not write it, so they cannot cut out
    // others drawn after them.
    glDepthMask(GL_FALSE);
    DrawItems(transparent_, view, true);
    DrawSprites(view, cam->cullingMask);
    // Must be on again before the next camera, whose depth clear would otherwise do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

// Returns false and leaves the outputs untouched unless the last frame was headless.
bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
    if (!haveFrame_ || !frameFbo_) return false;
    w = frameW_;
    h = frameH_;
    // Four bytes per pixel keep each row a multiple of 4, matching GL's default pack alignment, so
    // the rows have no padding.
    std::vector<uint8_t> raw(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(w) * 4;
    // GL returns the bottom row first. For h = 3, output row 0 comes from raw row 2 and row 2 from
    // raw row 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(h - 1 - y) * row], row);
    return true;
}

}  // namespace engine::detail
