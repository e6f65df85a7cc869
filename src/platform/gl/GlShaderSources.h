#pragma once

namespace tako {

// GLSL bodies (no #version line; GlProgram adds it) valid as GLSL 3.30 core and GLSL ES 3.00.
// Vertex attributes: 0 position, 1 normal, 2 colour, 3 uv.
struct GlShaderSources {
    // Meshes: flat shading from the screen-space derivatives of the world position, turned toward the viewer
    // (so far faces seen from inside a room are lit like near ones), a soft rim and an optional texture.
    static const char* const LitVertex;
    static const char* const LitFragment;
    // Sprites, particles, lines, UI, masks and glyphs: colour times vertex colour times texture, with an alpha
    // cutoff, a round soft point for untextured particles and single-channel glyph textures.
    static const char* const FlatVertex;
    static const char* const FlatFragment;
    // Full-screen copy with a tint, from gl_VertexID (no buffers).
    static const char* const MaskFragment;
    static const char* const BlitVertex;
    static const char* const BlitFragment;
};

}  // namespace tako
