#include "platform/gl/GlShaderSources.h"

namespace tako {

// Flat shading: the face normal from the triangle's corners in world space, turned toward the viewer, lit by
// the light and a rim at grazing angles; all of it once per vertex, the same for the whole triangle.
const char* const GlShaderSources::LitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aCornerB;
layout(location = 4) in vec3 aCornerC;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uToViewer;
uniform vec3 uToLight;
uniform float uRim;
out vec4 vColor;
out vec2 vUv;
flat out vec2 vLight;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 b = (uModel * vec4(aCornerB, 1.0)).xyz;
    vec3 c = (uModel * vec4(aCornerC, 1.0)).xyz;
    vec3 n = normalize(cross(b - world.xyz, c - world.xyz));
    if (dot(n, uToViewer) < 0.0) n = -n;
    float diffuse = 0.62 + 0.38 * max(dot(n, uToLight), 0.0);
    float facing = clamp(dot(n, uToViewer), 0.0, 1.0);
    vLight = vec2(diffuse, uRim * pow(1.0 - facing, 3.0));
    vColor = aColor;
    vUv = aUv;
    gl_Position = uProjection * uView * world;
}
)";

const char* const GlShaderSources::LitFragment = R"(
in vec4 vColor;
in vec2 vUv;
flat in vec2 vLight;
uniform vec4 uColor;
uniform int uUseTexture;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor;
    if (uUseTexture != 0) base *= texture(uTexture, vUv);
    vec3 lit = base.rgb * vLight.x + vec3(vLight.y);
    fragColor = vec4(min(lit, vec3(1.0)), base.a);
}
)";

const char* const GlShaderSources::FlatVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uProjection * uView * uModel * vec4(aPosition, 1.0);
}
)";

// uMode: 0 colour (times texture when uUseTexture), 1 round soft point (uv 0..1 across the quad),
// 2 glyph (alpha from the texture's red channel).
const char* const GlShaderSources::FlatFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
uniform int uUseTexture;
uniform int uMode;
uniform float uAlphaCutoff;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = uColor * vColor;
    if (uMode == 2) {
        c.a *= texture(uTexture, vUv).r;
    } else {
        if (uUseTexture != 0) c *= texture(uTexture, vUv);
        if (uMode == 1 && uUseTexture == 0) {
            float r = length(vUv * 2.0 - 1.0);
            c.a *= clamp((1.0 - r) * 3.0, 0.0, 1.0);
        }
    }
    if (c.a <= uAlphaCutoff) discard;
    fragColor = c;
}
)";

// World masks: an untextured flat colour, no discard (so the rasteriser can take its early tests).
const char* const GlShaderSources::MaskFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = uColor * vColor;
}
)";

const char* const GlShaderSources::BlitVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const GlShaderSources::BlitFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * uColor;
}
)";

}  // namespace tako
