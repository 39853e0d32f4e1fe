#pragma once
// GLSL sources: lit meshes, and quads (shadows, puffs, text, images) in the
// world and on the screen.
namespace Engine::Shaders {

// Attribute locations shared with Renderer.cpp.
inline constexpr unsigned kMeshPosition = 0, kMeshNormal = 1, kMeshModel = 2, kMeshNormalMatrix = 6, kMeshColor = 9;

// Diffuse sun plus an ambient light that is a little brighter on faces
// turned up, so that the sides of shapes stay readable in shade. Every face
// is flat (its corners share its normal), so a face's light is one colour,
// worked out once per corner rather than for each of its pixels.
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormal;
layout(location = 9) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
flat out vec4 vColor;
void main() {
    gl_Position = uViewProjection * (iModel * vec4(aPosition, 1.0));
    vec3 n = normalize(iNormal * aNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    float sky = 0.8 + 0.2 * n.y;
    vColor = vec4(iColor.rgb * (uAmbient * sky + uLightColor * diffuse), iColor.a);
}
)";

inline constexpr const char* kMeshFragment = R"(#version 330 core
flat in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

// Quads of the world and of the overlay share one program; only the matrix
// differs (the camera's, or pixels to clip space).
inline constexpr const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aShape;
layout(location = 4) in float aRadialFill;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
flat out int vShape;
flat out float vInner;
flat out float vRadialFill;
void main() {
    gl_Position = uMatrix * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = aColor;
    vShape = int(aShape.x + 0.5);
    vInner = aShape.y;
    vRadialFill = aRadialFill;
}
)";

// Shapes: 0 rectangle, 1 disc, 2 ring, 3 glyph, 4 soft disc. A radial fill
// hides what lies beyond its part of a turn, clockwise from the top. The
// software renderers run every branch for every pixel, so each kind of quad
// has a program of its own that does only its work: kGlyphQuads samples the
// font, kRadialQuads cuts a radial fill, the plain program shapes the rest.
inline constexpr const char* kGlyphQuads = "#define GLYPHS\n";
inline constexpr const char* kRadialQuads = "#define RADIAL_FILL\n";
inline constexpr const char* kQuadFragment = R"(#version 330 core
uniform sampler2D uFont;
in vec2 vUv;
in vec4 vColor;
flat in int vShape;
flat in float vInner;
flat in float vRadialFill;
out vec4 oColor;
const float kTurn = 6.28318530718;
void main() {
#ifdef GLYPHS
    float alpha = texture(uFont, vUv).r;
#else
    float alpha = 1.0;
    vec2 p = vUv * 2.0 - 1.0;
    float d = length(p);
    if (vShape == 1 || vShape == 2) {
        float edge = max(fwidth(d), 1e-4);
        alpha = 1.0 - smoothstep(1.0 - edge, 1.0, d);
        if (vShape == 2) alpha *= smoothstep(vInner - edge, vInner, d);
    } else if (vShape == 4) {
        alpha = 1.0 - smoothstep(0.35, 1.0, d);
    }
#ifdef RADIAL_FILL
    float turns = fract(0.25 - atan(p.y, p.x) / kTurn); // 0 at the top, growing clockwise
    if (turns > vRadialFill) discard;
#endif
#endif
    alpha *= vColor.a;
    if (alpha < 0.004) discard;
    oColor = vec4(vColor.rgb, alpha);
}
)";

} // namespace Engine::Shaders
