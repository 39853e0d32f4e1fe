#pragma once
// GLSL sources of the three passes: lit meshes, world quads (shadows, puffs,
// world text) and the screen overlay (images and labels).
namespace Engine::Shaders {

// Attribute locations shared with Renderer.cpp.
inline constexpr unsigned kMeshPosition = 0, kMeshNormal = 1, kMeshModel = 2, kMeshNormalMatrix = 6,
                          kMeshColor = 9;

inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormal;
layout(location = 9) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
void main() {
    gl_Position = uViewProjection * (iModel * vec4(aPosition, 1.0));
    vNormal = iNormal * aNormal;
    vColor = iColor;
}
)";

// Diffuse sun plus an ambient light that is a little brighter on faces
// turned up, so that the sides of shapes stay readable in shade.
inline constexpr const char* kMeshFragment = R"(#version 330 core
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
in vec3 vNormal;
in vec4 vColor;
out vec4 oColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    float sky = 0.8 + 0.2 * n.y;
    oColor = vec4(vColor.rgb * (uAmbient * sky + uLightColor * diffuse), vColor.a);
}
)";

inline constexpr const char* kWorldVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShape;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
flat out int vShape;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = aColor;
    vShape = int(aShape + 0.5);
}
)";

// Shapes: 0 glyph of the font atlas, 1 soft disc.
inline constexpr const char* kWorldFragment = R"(#version 330 core
uniform sampler2D uFont;
in vec2 vUv;
in vec4 vColor;
flat in int vShape;
out vec4 oColor;
void main() {
    float alpha;
    if (vShape == 0) {
        alpha = texture(uFont, vUv).r;
    } else {
        float d = length(vUv * 2.0 - 1.0);
        alpha = 1.0 - smoothstep(0.35, 1.0, d);
    }
    alpha *= vColor.a;
    if (alpha < 0.004) discard;
    oColor = vec4(vColor.rgb, alpha);
}
)";

inline constexpr const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aShape;
layout(location = 4) in vec4 aRadial;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
flat out int vShape;
flat out float vInner;
flat out vec4 vRadial;
void main() {
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
    vShape = int(aShape.x + 0.5);
    vInner = aShape.y;
    vRadial = aRadial;
}
)";

// Shapes: 0 rectangle, 1 disc, 2 ring, 3 glyph. A radial fill hides what lies
// beyond `amount` turns from the start angle in the fill's direction.
inline constexpr const char* kOverlayFragment = R"(#version 330 core
uniform sampler2D uFont;
in vec2 vUv;
in vec4 vColor;
flat in int vShape;
flat in float vInner;
flat in vec4 vRadial;
out vec4 oColor;
const float kTurn = 6.28318530718;
void main() {
    float alpha = 1.0;
    if (vShape == 3) {
        alpha = texture(uFont, vUv).r;
    } else {
        vec2 p = vUv * 2.0 - 1.0;
        if (vShape == 1 || vShape == 2) {
            float d = length(p);
            float edge = max(fwidth(d), 1e-4);
            alpha = 1.0 - smoothstep(1.0 - edge, 1.0, d);
            if (vShape == 2) alpha *= smoothstep(vInner - edge, vInner, d);
        }
        if (vRadial.x < 1.0) {
            float turns = fract((atan(p.y, p.x) / kTurn - vRadial.y) * vRadial.z);
            if (turns > vRadial.x) discard;
        }
    }
    alpha *= vColor.a;
    if (alpha < 0.004) discard;
    oColor = vec4(vColor.rgb, alpha);
}
)";

} // namespace Engine::Shaders
