/*
 * Holds the GLSL text of five programs, each a vertex and fragment pair whose out and in variables
 * must agree by name and type: instanced solid bodies, a sky, projected decals, camera-facing
 * lines and particles. Every fragment stage carries the same fog helper, spliced in by string
 * literal concatenation just after the version line, because GLSL wants #version first. Attribute
 * locations are fixed in the text, so instance buffers must be laid out to match. The include
 * matters for linking: a namespace-scope const has internal linkage unless an extern declaration
 * comes first.
 */
#include "platform/render/shaders.h"

namespace Engine::RenderDetail::Shaders {

// Fog shared by every program: linear, exponential or exponential squared, by distance.
#define BRANNOCK_FOG_GLSL                                                                  \
    "uniform vec4 uFog;       // x on, y density, z mode (0 linear, 1 exp, 2 exp2)\n"      \
    "uniform vec2 uFogRange;  // linear start, end\n"                                      \
    "uniform vec3 uFogColor;\n"                                                            \
    "float FogVisibility(float d) {\n"                                                     \
    "    if (uFog.x < 0.5) return 1.0;\n"                                                  \
    "    if (uFog.z < 0.5) return clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);\n" \
    "    if (uFog.z < 1.5) return clamp(exp(-uFog.y * d), 0.0, 1.0);\n"                    \
    "    float k = uFog.y * d;\n"                                                          \
    "    return clamp(exp(-k * k), 0.0, 1.0);\n"                                           \
    "}\n"

// The outline pass pushes the mesh out along its normals: with uPixelWorld 0.001 at distance 50
// the width is 0.055, even if iParams.y asks for 0.03. The UV is chosen in object space by the
// normal's dominant axis and multiplied by the lengths of the model's axes, so stretching a body
// repeats its pattern more often instead of stretching it.
const char* const kSolidVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec3 iN0;
layout(location = 7) in vec3 iN1;
layout(location = 8) in vec3 iN2;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iOutline;
layout(location = 11) in vec4 iParams;
layout(location = 12) in vec4 iTex;
layout(location = 13) in vec4 iEmission;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform float uOutlinePass;
uniform float uPixelWorld;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
flat out vec4 vParams;
flat out vec4 vEmission;
void main() {
    vec4 wp = iModel * vec4(aPos, 1.0);
    vec3 n = normalize(mat3(iN0, iN1, iN2) * aNormal);
    if (uOutlinePass > 0.5) {
        float dist = length(wp.xyz - uCameraPos);
        // Never thinner than about a pixel, so far bodies keep their outline.
        float w = max(iParams.y, uPixelWorld * dist * 1.1);
        wp.xyz += n * w;
        vColor = iOutline;
    } else {
        vColor = iColor;
    }
    vec3 size = vec3(length(iModel[0].xyz), length(iModel[1].xyz), length(iModel[2].xyz));
    vec3 lp = aPos * size;
    vec3 an = abs(aNormal);
    vec2 uv = an.y >= max(an.x, an.z) ? lp.xz : (an.x >= an.z ? lp.zy : lp.xy);
    vUV = uv * iTex.zw + iTex.xy;
    vWorldPos = wp.xyz;
    vNormal = n;
    vParams = iParams;
    vEmission = iEmission;
    gl_Position = uViewProj * wp;
}
)";

// vEmission.a is the pattern strength, not light: 0 leaves the colour flat, 0.5 halves the dark
// cells, 1 takes them to black. The averages that patterns fade to follow from their line widths,
// so change both together: the grid is light over 0.92 x 0.92, about 0.85, and the bricks over
// 0.92 x 0.84, about 0.77. uLightDir points away from the light, hence the minus sign. Emission is
// added before fog, so fog hides it too.
const char* const kSolidFragment = "#version 330 core\n" BRANNOCK_FOG_GLSL R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
flat in vec4 vParams;
flat in vec4 vEmission;
uniform vec3 uCameraPos;
uniform float uOutlinePass;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uSkyTop;
uniform vec3 uSkyGround;
out vec4 fragColor;

// A hash without sin(): sin() of the large arguments a stage-wide ground gives loses its low
// bits on some drivers and draws rings.
float Hash(vec2 p) {
    vec3 p3 = fract(vec3(p.xyx) * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
}
float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);
}
// How far a pattern of `frequency` repeats per unit has blurred into its average: 0 while a
// repeat spans several pixels, 1 once it spans about one. `footprint` is the UV change per pixel.
float Blur(float footprint, float frequency) { return smoothstep(0.3, 0.9, footprint * frequency); }
// 1 where the pattern is light, lower where it is dark. Far away each pattern fades to its own
// average brightness, so distant ground reads as a tint instead of shimmering stripes.
float Pattern(int kind, vec2 uv, float footprint) {
    float b = Blur(footprint, 1.0);
    if (kind == 1) return mix(mod(floor(uv.x) + floor(uv.y), 2.0) < 0.5 ? 1.0 : 0.0, 0.5, b);
    if (kind == 2) {
        float coarse = mix(Noise(uv * 1.7), 0.5, Blur(footprint, 1.7));
        float fine = mix(Noise(uv * 6.3), 0.5, Blur(footprint, 6.3));
        return coarse * 0.6 + fine * 0.4;
    }
    if (kind == 3) return mix(smoothstep(0.35, 0.5, abs(fract(uv.x) - 0.5)) < 0.5 ? 1.0 : 0.0, 0.85, b);
    if (kind == 4) {
        vec2 g = abs(fract(uv) - 0.5);
        return mix(max(g.x, g.y) > 0.46 ? 0.0 : 1.0, 0.85, b);
    }
    if (kind == 5) {
        vec2 bu = uv * vec2(1.0, 2.0);
        bu.x += mod(floor(bu.y), 2.0) * 0.5;
        vec2 g = abs(fract(bu) - 0.5);
        return mix((g.x > 0.46 || g.y > 0.42) ? 0.0 : 1.0, 0.77, Blur(footprint, 2.0));
    }
    return 1.0;
}

void main() {
    float dist = length(vWorldPos - uCameraPos);
    float vis = FogVisibility(dist);
    if (uOutlinePass > 0.5) {
        fragColor = vec4(mix(uFogColor, vColor.rgb, vis), 1.0);
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 albedo = vColor.rgb;
    int kind = int(vParams.w + 0.5);
    vec2 uvStep = fwidth(vUV);  // taken outside any branch, where derivatives are defined
    float footprint = max(uvStep.x, uvStep.y);
    if (kind != 0) albedo *= mix(1.0, Pattern(kind, vUV, footprint) * 0.5 + 0.5, vEmission.a * 2.0);
    int mode = int(vParams.z + 0.5);
    vec3 L = -uLightDir;
    float ndl = dot(n, L);
    vec3 hemi = mix(uSkyGround, uSkyTop, n.y * 0.5 + 0.5);
    vec3 ambient = uAmbient * 0.55 + hemi * 0.2;
    vec3 lit;
    if (mode == 0) {
        // Two soft bands and a thin rim, the toon look.
        float band = smoothstep(-0.02, 0.06, ndl) * 0.7 + smoothstep(0.45, 0.55, ndl) * 0.3;
        vec3 V = normalize(uCameraPos - vWorldPos);
        float rim = pow(1.0 - max(dot(n, V), 0.0), 3.0) * 0.12;
        lit = albedo * (ambient + uLightColor * band * 0.62) + vec3(rim) * band;
    } else if (mode == 1) {
        float wrap = clamp((ndl + 0.25) / 1.25, 0.0, 1.0);
        lit = albedo * (ambient + uLightColor * wrap * 0.6);
    } else {
        lit = albedo;
    }
    lit = mix(lit, albedo * 1.25, vParams.x);
    lit += vEmission.rgb;
    fragColor = vec4(mix(uFogColor, lit, vis), vColor.a);
}
)";

// Needs no vertex data: vertices 0, 1 and 2 become (-1,-1), (3,-1) and (-1,3), one triangle that
// covers the whole screen. Depth lands exactly on the far plane, so a strict less-than test
// against a depth cleared to 1 would reject it.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel onto the far plane to get a view direction, whose y picks the gradient. The
// sky has no distance of its own, so haze is the fog at a fixed 120 units: if linear fog ends by
// then, haze is 1 and the horizon turns fully to fog colour, while from |t| 0.45 up only 35% is
// mixed in.
const char* const kSkyFragment = "#version 330 core\n" BRANNOCK_FOG_GLSL R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float t = dir.y;
    vec3 sky = t >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(clamp(t, 0.0, 1.0), 0.55))
                        : mix(uSkyHorizon, uSkyGround, pow(clamp(-t, 0.0, 1.0), 0.35));
    float sun = max(dot(dir, -uLightDir), 0.0);
    sky += uLightColor * (pow(sun, 400.0) * 0.8 + pow(sun, 12.0) * 0.12);
    if (uFog.x > 0.5) {
        // Thick fog swallows the horizon first.
        float haze = 1.0 - FogVisibility(120.0);
        float band = 1.0 - smoothstep(0.0, 0.45, abs(t));
        sky = mix(sky, uFogColor, clamp(haze * (0.35 + 0.65 * band), 0.0, 1.0));
    }
    fragColor = vec4(sky, 1.0);
}
)";

// The volume only decides which pixels run the fragment stage, so it must enclose the whole local
// box tested there or the decal is cut off. The matrix is the same for the whole instance and is
// passed flat; each mat4 takes four attribute locations, which is why iColor sits at 10.
const char* const kDecalVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in mat4 iVolume;
layout(location = 6) in mat4 iWorldToLocal;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iShape;
uniform mat4 uViewProj;
flat out mat4 vWorldToLocal;
flat out vec4 vColor;
flat out vec4 vShape;
void main() {
    vWorldToLocal = iWorldToLocal;
    vColor = iColor;
    vShape = iShape;
    gl_Position = uViewProj * (iVolume * vec4(aPos, 1.0));
}
)";

// Rebuilds the world position of the surface behind the pixel from the depth texture, then tests
// it in the projector's space: vShape.x is the half size, y and z the near and far limits, w the
// blend kind. Depth 1 means nothing was drawn there. With limits 0 and 4 the decal starts fading
// at local z 3 and is gone at 4. The third row of vWorldToLocal is the projector's axis in world
// space, and abs() accepts a normal of either sign.
const char* const kDecalFragment = "#version 330 core\n" BRANNOCK_FOG_GLSL R"(
flat in mat4 vWorldToLocal;
flat in vec4 vColor;
flat in vec4 vShape;
uniform sampler2D uDepth;
uniform vec2 uViewport;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec4 fragColor;
void main() {
    vec2 uv = gl_FragCoord.xy / uViewport;
    float depth = texture(uDepth, uv).r;
    if (depth >= 1.0) discard;
    vec4 wp = uInvViewProj * vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    wp /= wp.w;
    vec3 lp = (vWorldToLocal * wp).xyz;
    float size = vShape.x;
    if (abs(lp.x) > size || abs(lp.y) > size || lp.z < vShape.y || lp.z > vShape.z) discard;
    // Only surfaces that face the projector catch it (floors for a shadow looking down).
    vec3 n = normalize(cross(dFdx(wp.xyz), dFdy(wp.xyz)));
    vec3 fwd = vec3(vWorldToLocal[0][2], vWorldToLocal[1][2], vWorldToLocal[2][2]);
    float facing = smoothstep(0.45, 0.75, abs(dot(n, fwd)));
    float r = length(lp.xy) / size;
    float a = (1.0 - smoothstep(0.35, 1.0, r)) * facing;
    a *= 1.0 - smoothstep(0.75, 1.0, (lp.z - vShape.y) / (vShape.z - vShape.y));
    a *= vColor.a * FogVisibility(length(wp.xyz - uCameraPos));
    if (vShape.w < 0.5) {
        fragColor = vec4(vColor.rgb * a, a);   // darken towards the shadow colour
    } else {
        fragColor = vec4(vColor.rgb * a, 0.0); // add light
    }
}
)";

const char* const kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iP0;
layout(location = 3) in vec4 iP1;
layout(location = 4) in vec4 iC0;
layout(location = 5) in vec4 iC1;
layout(location = 6) in float iAdditive;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
out vec4 vColor;
out float vSide;
out vec3 vWorldPos;
flat out float vAdditive;
void main() {
    vAdditive = iAdditive;
    float t = aPos.y + 0.5;
    vec3 p = mix(iP0.xyz, iP1.xyz, t);
    float w = mix(iP0.w, iP1.w, t);
    vec3 d = iP1.xyz - iP0.xyz;
    vec3 toCam = uCameraPos - p;
    vec3 side = cross(d, toCam);
    side = length(side) > 1e-6 ? normalize(side) : vec3(1.0, 0.0, 0.0);
    p += side * aPos.x * w;
    vColor = mix(iC0, iC1, t);
    vSide = aPos.x * 2.0;
    vWorldPos = p;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Whitens the middle of the ribbon by up to 45% and fades its outer part, from 0.55 of the half
// width to the edge. The output expects blending with factors one and one minus source alpha.
const char* const kLineFragment = "#version 330 core\n" BRANNOCK_FOG_GLSL R"(
in vec4 vColor;
in float vSide;
in vec3 vWorldPos;
flat in float vAdditive;
uniform vec3 uCameraPos;
out vec4 fragColor;
void main() {
    float edge = 1.0 - smoothstep(0.55, 1.0, abs(vSide));
    float core = 1.0 - smoothstep(0.0, 0.35, abs(vSide));
    vec3 c = mix(vColor.rgb, vec3(1.0), core * 0.45);
    float vis = FogVisibility(length(vWorldPos - uCameraPos));
    float a = vColor.a * edge;
    // Premultiplied: alpha 0 adds the colour, alpha a covers what is behind.
    fragColor = vec4(mix(uFogColor, c, vis) * a, vAdditive > 0.5 ? 0.0 : a);
}
)";

// Rotates the quad in its own plane first and only then lays it along the camera's axes, so it
// stays parallel to the screen at any angle. iPos.w is the full side length: 2 puts an unrotated
// corner 1 right and 1 up.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iPos;
layout(location = 3) in vec4 iColor;
layout(location = 4) in vec2 iRotAdd;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec4 vColor;
out vec2 vLocal;
out vec3 vWorldPos;
flat out float vAdditive;
void main() {
    vAdditive = iRotAdd.y;
    float c = cos(iRotAdd.x);
    float s = sin(iRotAdd.x);
    vec2 q = vec2(c * aPos.x - s * aPos.y, s * aPos.x + c * aPos.y) * iPos.w;
    vec3 p = iPos.xyz + uCamRight * q.x + uCamUp * q.y;
    vColor = iColor;
    vLocal = aPos.xy * 2.0;
    vWorldPos = p;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Cuts the quad to a soft disc. In fog an additive particle dims, since adding fog colour would
// brighten the scene, while a covering one shifts to the fog colour and keeps its alpha: at
// visibility 0.25 and alpha 0.8 the first adds 0.2 of its colour.
const char* const kParticleFragment = "#version 330 core\n" BRANNOCK_FOG_GLSL R"(
in vec4 vColor;
in vec2 vLocal;
in vec3 vWorldPos;
flat in float vAdditive;
uniform vec3 uCameraPos;
out vec4 fragColor;
void main() {
    float r = length(vLocal);
    if (r > 1.0) discard;
    float a = vColor.a * (1.0 - smoothstep(0.35, 1.0, r));
    float vis = FogVisibility(length(vWorldPos - uCameraPos));
    if (vAdditive > 0.5) {
        fragColor = vec4(vColor.rgb * a * vis, 0.0);
    } else {
        fragColor = vec4(mix(uFogColor, vColor.rgb, vis) * a, a);
    }
}
)";

#undef BRANNOCK_FOG_GLSL

}  // namespace Engine::RenderDetail::Shaders
