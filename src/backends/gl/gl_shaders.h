// Part of the GL RenderDevice (gl_renderer.h); no platform service of its own.
//
// GLSL ES 1.00 programs of the renderer (valid for GLES 2, WebGL 1 and, with a small prefix,
// desktop GL 2.1) and the built-in effect materials:
//   "default"    texel * vertex tint
//   "text_sdf"   glyphs from a signed-distance atlas; the vertices' p0 = half the edge width
//                in distance units (the text layout sets it from the on-screen scale), p1
//                grows the glyph (bold, outlines)
//   "page_fold"  a page folding over from its right edge: _Flip 1 = flat, 0 = folded in half,
//                -1 = gone. The fold runs along v; uv is taken as 0..1 across the picture
//   "gray"       desaturated texel * tint (disabled buttons)
#pragma once
#include <GLES2/gl2.h>

#include <string>
#include <vector>

#include "platform/log_sink.h"
#include "platform/render_device.h"

namespace vindrel::gl {

enum Attribute : GLuint { ATTR_POS = 0, ATTR_UV = 1, ATTR_COLOR = 2, ATTR_PARAMS = 3 };

struct Program {
    GLuint id = 0;
    GLint scale = -1, offset = -1, texture = -1;
    struct Param {
        std::string name;
        GLint location;
        float defaultValue;
        float value;  // as last set on the program (it keeps its uniforms between draws)
        bool set = false;
    };
    std::vector<Param> params;
};

// The materials every renderer starts with.
std::vector<MaterialDesc> BuiltinMaterials();

// Compiles and links a material; on failure logs the GL info log and returns an empty program.
Program BuildProgram(const MaterialDesc& material, bool desktopGlsl, LogSink* sink);
void DestroyProgram(Program& program);

}  // namespace vindrel::gl
