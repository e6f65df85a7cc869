#pragma once

#include <string_view>

namespace tako {

// The full-screen post passes the GL renderer knows, by material shader name. Fragment bodies in the style of
// GlShaderSources (no #version line; GLSL 3.30 core and GLSL ES 3.00), after the Prelude, drawn with
// GlShaderSources::BlitVertex (vUv over the image). Every pass may read these, set by the renderer on each blit:
//   sampler2D _MainTex          the source image
//   vec4 _MainTex_TexelSize     (1 / width, 1 / height, width, height) of the source
//   vec4 _Time                  (t / 20, t, 2 t, 3 t), t in game seconds
// Other uniforms take the material's value of the same name (0 when it has none).
struct GlPassShaders {
    // Put before every pass body: vUv, the built-ins above, fragColor and ReferenceRows (1080).
    static const char* const Prelude;
    // "Tako/CRTPixel": alternate rows darkened, a bright band at _ScanPoint (rows of a 1080-row screen from the
    // bottom), red and blue split by _AberrationOffset pixels (of a 1080-row screen), rows swayed sideways by
    // _Distort pixels, black outside the display window _ScreenDisplayLeft/Right/Bottom/Top (0..1).
    static const char* const CrtFragment;
    // "Tako/Underwater": the image displaced by drifting value noise (_NoiseScale: the displacement as a share of
    // the screen height, _NoiseFrequency: noise cells per screen height, _NoiseSpeed: cells per second), red and
    // blue sampled _PixelOffset pixels (of a 1080-row screen) apart, and tinted toward _WaterColor.rgb by
    // _WaterColor.a at a pixel offset of 10 or more (less as the offset fades).
    static const char* const UnderwaterFragment;

    // The fragment body for a material shader name; null for names no pass is written for.
    static const char* FragmentFor(std::string_view shader);
};

}  // namespace tako
