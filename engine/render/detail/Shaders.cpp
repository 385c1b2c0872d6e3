/*
 * Holds the GLSL text of the renderer's programs and assembles the mesh variants by putting a
 * block of defines before a shared body. Attribute and uniform names and locations here are the
 * contract with the code that binds buffers and sets values. The sky and upscale vertex shaders
 * read no attributes: vertex ids 0, 1 and 2 yield (0,0), (2,0) and (0,2), which scale to a
 * triangle larger than the screen, so they need a draw of three vertices.
 */
#include "engine/render/detail/Shaders.h"

namespace engine::detail {
namespace {

// GLSL ES wants the version directive on the very first line, and the defines must come before the
// body that tests them. For v = 9 (kTextured | kShadows) the result is the version line, TEXTURED
// and SHADOWS.
std::string Header(unsigned v) {
    std::string s = "#version 300 es\n";
    if (v & kTextured) s += "#define TEXTURED\n";
    if (v & kUnlit) s += "#define UNLIT\n";
    if (v & kPerPixel) s += "#define PERPIXEL\n";
    if (v & kShadows) s += "#define SHADOWS\n";
    if (v & kSoftShadows) s += "#define SOFT\n";
    if (v & kBlended) s += "#define BLENDED\n";
    return s;
}

// iM0 to iM3 are the columns of the per-instance model matrix. Normals are divided by the squared
// scales before the matrix is applied: with scale (2,1,1), normal (1,1,0) becomes (0.25,1,0), then
// (0.5,1,0), still perpendicular to the stretched surface, whose tangent (1,-1,0) became (2,-1,0).
// The 1e-8 floor avoids dividing by zero on a flattened axis. For fog, uFog = (10, 0.05) at
// distance 20 gives a share of 0.5. The outputs depend on the defines and must stay matched with
// the inputs of kMeshFragmentBody.
const char* const kMeshVertexBody = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform vec3 uEmission;
uniform vec2 uFog;  // start distance, 1 / (end - start); 0 disables
uniform mat4 uShadowMatrix;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef PERPIXEL
out vec3 vNormal;
out float vFog;
#else
// Lit per vertex, the fog is folded in per vertex as well: an untextured mesh only
// passes its colour on, others the fog's share to add after the per-pixel factors
// (an opaque surface in its colour's alpha, which blending does not read).
uniform vec3 uFogColor;
#if defined(TEXTURED) || defined(SHADOWS)
#ifdef BLENDED
#define FOG_ADD
out vec3 vFogAdd;
#else
#define FOG_ALPHA
#endif
#endif
#endif
#ifdef SHADOWS
out vec3 vShadow;
#ifndef PERPIXEL
out vec3 vDirect;  // the sunlight lit per vertex, scaled per pixel by the shadow map
#endif
#endif
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 wp = m * vec4(aPos, 1.0);
    // Inverse-transpose for rotation times scale: divide by the squared axis scales.
    vec3 s2 = max(vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz)), vec3(1e-8));
    vec3 n = normalize(mat3(m) * (aNormal / s2));
    vec4 base = aColor * iColor;
    float fog = clamp((distance(wp.xyz, uCamPos) - uFog.x) * uFog.y, 0.0, 1.0);
#ifdef TEXTURED
    vUv = aUv;
#endif
#if defined(UNLIT)
    vColor = vec4(base.rgb + uEmission, base.a);
#elif defined(PERPIXEL)
    vNormal = n;
    vColor = base;
#else
    float ndl = max(dot(n, uLightDir), 0.0);
    vec3 amb = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
#ifdef SHADOWS
    vColor = vec4(base.rgb * amb + uEmission, base.a);
    vDirect = base.rgb * uLightColor * ndl;
#else
    vColor = vec4(base.rgb * (amb + uLightColor * ndl) + uEmission, base.a);
#endif
#endif
#ifdef SHADOWS
    vShadow = (uShadowMatrix * wp).xyz;
#endif
#ifdef PERPIXEL
    vFog = fog;
#elif defined(FOG_ADD) || defined(FOG_ALPHA)
    // mix(c * f, fog colour, t) = c * (1 - t) * f + fog colour * t for any per-pixel factor f.
    vColor.rgb *= 1.0 - fog;
#ifdef SHADOWS
    vDirect *= 1.0 - fog;
#endif
#ifdef FOG_ADD
    vFogAdd = uFogColor * fog;
#else
    vColor.a = fog;
#endif
#else
    vColor.rgb = mix(vColor.rgb, uFogColor, fog);
#endif
    gl_Position = uViewProj * wp;
}
)";

const char* const kMeshFragmentBody = R"(
precision highp float;
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
#ifdef PERPIXEL
in vec3 vNormal;
in float vFog;
uniform vec3 uFogColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform vec3 uEmission;
#endif
#ifdef SHADOWS
in vec3 vShadow;
#ifndef PERPIXEL
in vec3 vDirect;
#endif
uniform highp sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
#endif
#if !defined(PERPIXEL) && (defined(TEXTURED) || defined(SHADOWS))
#ifdef BLENDED
in vec3 vFogAdd;
#else
#define FOG_ALPHA
uniform vec3 uFogColor;
#endif
#endif
out vec4 fragColor;
void main() {
    vec4 c = vColor;
#ifdef FOG_ALPHA
    c.a = 1.0;
#endif
#if defined(SHADOWS) && !defined(PERPIXEL)
    c.rgb += vDirect * texture(uShadowMap, vShadow);
#endif
#ifdef TEXTURED
    c *= texture(uTex, vUv);
#endif
#ifdef PERPIXEL
    vec3 n = normalize(vNormal);
    float ndl = max(dot(n, uLightDir), 0.0);
#ifdef SHADOWS
#ifdef SOFT
    float lit = 0.25 * (texture(uShadowMap, vShadow + vec3(-uShadowTexel.x, -uShadowTexel.y, 0.0)) +
                        texture(uShadowMap, vShadow + vec3(uShadowTexel.x, -uShadowTexel.y, 0.0)) +
                        texture(uShadowMap, vShadow + vec3(-uShadowTexel.x, uShadowTexel.y, 0.0)) +
                        texture(uShadowMap, vShadow + vec3(uShadowTexel.x, uShadowTexel.y, 0.0)));
#else
    float lit = texture(uShadowMap, vShadow);
#endif
    ndl *= lit;
#endif
    vec3 amb = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
    c.rgb = c.rgb * (amb + uLightColor * ndl) + uEmission;
    c.rgb = mix(c.rgb, uFogColor, vFog);
#elif defined(FOG_ALPHA)
    c.rgb += uFogColor * vColor.a;
#elif defined(TEXTURED) || defined(SHADOWS)
    c.rgb += vFogAdd;
#endif
    fragColor = c;
}
)";

}  // namespace

// Both stages of a program need the same variant value, since the defines decide which varyings
// each one declares and a mismatch can fail to link.
std::string MeshVertexSource(unsigned variant) { return Header(variant) + kMeshVertexBody; }
std::string MeshFragmentSource(unsigned variant) { return Header(variant) + kMeshFragmentBody; }

// Position and matrix columns use the same locations as in the mesh program, so one vertex layout
// can feed both. The vertex position must be computed from the same instance matrix, or shadows
// would drift from their meshes.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0)); }
)";

// The empty main is enough: the pass needs only depth, which the rasteriser supplies without a
// colour output.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// A full-screen triangle at the far plane; drawn after the opaque pass so it
// only fills pixels nothing else covered.
const char* const kSkyVertex = R"(#version 300 es
uniform mat4 uInvViewProj;
out float vUp;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vUp = normalize(b.xyz / b.w - a.xyz / a.w).y;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// vUp is the vertical part of the view direction. At or below 0 the pixel is pure uHorizon, from
// 0.45 upwards pure uTop, and at 0.225 an even blend of the two.
const char* const kSkyFragment = R"(#version 300 es
precision mediump float;
in float vUp;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uHorizon, uTop, smoothstep(0.0, 0.45, vUp)), 1.0); }
)";

// Vertices arrive already in world space, so there is no model matrix and one draw can mix many
// sprites.
const char* const kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The tint multiplies alpha as well as colour, so an opaque white texel leaves the vertex colour
// as it is.
const char* const kSpriteFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUv); }
)";

// One triangle over the whole output; its texture is the scene target.
const char* const kUpscaleVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Alpha is forced to 1 because the scene target may hold other values, such as the texel alpha
// left by textured meshes.
const char* const kUpscaleFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uTex, vUv).rgb, 1.0); }
)";

// Maps pixels to clip space with the origin at the bottom left: on a 1920 wide screen x = 0 gives
// -1, 960 gives 0 and 1920 gives 1. uScreen must be non-zero on both axes.
const char* const kOverlayVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// With an opaque white texel this gives the same result as kOverlaySolidFragment, which skips the
// fetch.
const char* const kOverlayFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUv); }
)";

// Plain-colour interface triangles: no texture fetch, the larger part of the interface's pixels.
const char* const kOverlaySolidFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace engine::detail
