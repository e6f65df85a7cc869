/*
 * Holds the GLSL text of the full-screen post passes and picks a body by material shader name. A
 * body does not compile alone: it uses vUv, fragColor, the _MainTex uniforms and ReferenceRows,
 * which Prelude declares ahead of it. A new pass needs its text here and a line in FragmentFor.
 */
#include "platform/gl/GlPassShaders.h"

namespace tako {

const char* const GlPassShaders::Prelude = R"(
in vec2 vUv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform vec4 _Time;
out vec4 fragColor;

// Lengths in pixels are given for a screen of this many rows, whatever its size.
const float ReferenceRows = 1080.0;
)";

// One reference pixel across is 1/1920 on a 1920 x 1080 source and also on a 3840 x 2160 one,
// where it covers two real pixels. The band is a bell curve that falls to about 0.37 of its peak
// 36 rows from _ScanPoint. Row darkening goes by gl_FragCoord, so it follows the real rows of the
// target.
const char* const GlPassShaders::CrtFragment = R"(
uniform float _ScanPoint;
uniform float _Distort;
uniform float _AberrationOffset;
uniform float _ScreenDisplayBottom;
uniform float _ScreenDisplayTop;
uniform float _ScreenDisplayLeft;
uniform float _ScreenDisplayRight;

const float DarkRow = 0.72;
const float ScanBandRows = 36.0;
const float ScanBandGain = 0.14;

void main() {
    if (vUv.x < _ScreenDisplayLeft || vUv.x > _ScreenDisplayRight || vUv.y < _ScreenDisplayBottom ||
        vUv.y > _ScreenDisplayTop) {
        fragColor = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }
    // One pixel of a 1080-row screen, across and up, in texture units.
    vec2 reference = vec2(_MainTex_TexelSize.w / (ReferenceRows * _MainTex_TexelSize.z), 1.0 / ReferenceRows);
    float row = vUv.y * ReferenceRows;
    float band = (row - _ScanPoint) / ScanBandRows;
    float nearScan = exp(-band * band);
    float sway = _Distort * (sin(row * 0.031 + _Time.y * 2.3) + 3.0 * nearScan);
    vec2 uv = vUv + vec2(sway * reference.x, 0.0);
    vec2 split = vec2(_AberrationOffset * reference.x, 0.0);
    vec3 c = vec3(texture(_MainTex, uv + split).r, texture(_MainTex, uv).g, texture(_MainTex, uv - split).b);
    c *= mod(floor(gl_FragCoord.y), 2.0) < 1.0 ? 1.0 : DarkRow;
    c += ScanBandGain * nearScan;
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// Horizontal displacement is divided by the aspect (1.78 at 1920 x 1080) so that it is as long on
// screen as the vertical. The two noise samples lie apart and drift along different axes, so x and
// y do not move together. A _PixelOffset of 5 gives half the tint.
const char* const GlPassShaders::UnderwaterFragment = R"(
uniform float _NoiseScale;
uniform float _NoiseFrequency;
uniform float _NoiseSpeed;
uniform float _PixelOffset;
uniform vec4 _WaterColor;

const float FullTintOffset = 10.0;

float Hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}

// Smooth value noise in [0, 1].
float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x),
               u.y);
}

void main() {
    float aspect = _MainTex_TexelSize.z * _MainTex_TexelSize.y;
    vec2 p = vec2(vUv.x * aspect, vUv.y) * _NoiseFrequency;
    float t = _Time.y * _NoiseSpeed;
    vec2 n = vec2(Noise(p + vec2(t, 0.0)), Noise(p + vec2(17.0, 3.0 - t))) * 2.0 - 1.0;
    vec2 uv = vUv + n * _NoiseScale * vec2(1.0 / aspect, 1.0);
    vec2 split = vec2(_PixelOffset / (ReferenceRows * aspect), 0.0);
    vec3 c = vec3(texture(_MainTex, uv + split).r, texture(_MainTex, uv).g, texture(_MainTex, uv - split).b);
    float tint = clamp(_PixelOffset / FullTintOffset, 0.0, 1.0) * _WaterColor.a;
    fragColor = vec4(mix(c, c * _WaterColor.rgb, tint), 1.0);
}
)";

// Names match exactly, case included. A null result ends in the tinted copy that
// GlRenderBackend::Blit draws.
const char* GlPassShaders::FragmentFor(std::string_view shader) {
    if (shader == "Tako/CRTPixel") return CrtFragment;
    if (shader == "Tako/Underwater") return UnderwaterFragment;
    return nullptr;
}

}  // namespace tako
