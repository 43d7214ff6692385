// Shader programs of the GL RenderDevice; no platform service of its own.
#include "backends/gl/gl_shaders.h"

#include <fmt/format.h>

#include "backends/gl/gl_log.h"

namespace vindrel::gl {

namespace {

// Builds the renderer's GL programs by joining a version prefix, the shared varyings and sampler,
// one float uniform per material parameter and the material's own main(). Each material is linked
// with the one vertex shader below, so its fragment source can use v_uv, v_color, v_params and
// u_texture without declaring them. BuildProgram returns the program with its uniform locations
// already looked up, or an empty Program when compiling or linking fails; DestroyProgram releases
// it. Both need a current context.
const char* VERTEX_BODY = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
attribute vec2 a_params;
uniform vec2 u_scale;
uniform vec2 u_offset;
varying vec2 v_uv;
varying vec4 v_color;
varying vec2 v_params;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_params = a_params;
    gl_Position = vec4(a_pos * u_scale + u_offset, 0.0, 1.0);
}
)";

const char* DEFAULT_FRAGMENT = R"(
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

// Only the atlas alpha is sampled; the colour comes from the vertex. With p0 = 0.1 and p1 = 0 the
// coverage is 0 at d = 0.4, 0.5 at d = 0.5 and 1 at d = 0.6; p1 = 0.1 moves that ramp down to
// 0.3..0.5. p0 must be above 0, since smoothstep is undefined when its edges meet.
const char* TEXT_SDF_FRAGMENT = R"(
void main() {
    float d = texture2D(u_texture, v_uv).a;
    float edge = 0.5 - v_params.y;
    float a = smoothstep(edge - v_params.x, edge + v_params.x, d);
    gl_FragColor = vec4(v_color.rgb, v_color.a * a);
}
)";

// The part right of the fold line p is lifted off; mirrored about p it covers [2p - 1, p]
// with the page's back (paper with the print faintly showing through), shaded towards the
// crease, and casts a short shadow on the flat part.
const char* PAGE_FOLD_FRAGMENT = R"(
void main() {
    float p = (_Flip + 1.0) * 0.5;
    float u = v_uv.x;
    if (u > p) discard;
    float lifted = max(1.0 - p, 0.0001);
    if (u >= 2.0 * p - 1.0 && p < 1.0) {
        vec4 back = texture2D(u_texture, vec2(2.0 * p - u, v_uv.y));
        vec3 paper = mix(vec3(0.96, 0.95, 0.91), back.rgb, 0.15);
        float shade = 0.80 + 0.20 * clamp((p - u) / lifted, 0.0, 1.0);
        gl_FragColor = vec4(paper * shade, max(back.a, 0.9)) * v_color;
        return;
    }
    vec4 front = texture2D(u_texture, v_uv);
    float toFold = (2.0 * p - 1.0) - u;
    float shadow = 1.0 - 0.35 * (1.0 - smoothstep(0.0, 0.06, toFold)) * step(p, 0.9999);
    gl_FragColor = vec4(front.rgb * shadow, front.a) * v_color;
}
)";

// The weights add up to 1, so white stays white. The tint is applied after the desaturation and
// can still colour the result.
const char* GRAY_FRAGMENT = R"(
void main() {
    vec4 c = texture2D(u_texture, v_uv);
    float y = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(vec3(y), c.a) * v_color;
}
)";

// Must come first in the source, because #version may only follow blanks and comments. The desktop
// branch defines the precision words away; the ES fragment branch sets a float precision, as GLSL
// ES has no default one there.
std::string Prefix(bool desktopGlsl, bool fragment) {
    if (desktopGlsl) return "#version 120\n#define lowp\n#define mediump\n#define highp\n";
    return fragment ? "#version 100\nprecision mediump float;\n" : "#version 100\n";
}

// Returns 0 after logging a failure, with the shader object already deleted; otherwise the caller
// owns the shader. The material name only labels the message.
GLuint Compile(GLenum type, const std::string& source, const std::string& name, LogSink* sink) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Report(sink, LogLevel::Error,
               fmt::format("renderer: material \"{}\" {} shader does not compile: {}", name,
                           type == GL_VERTEX_SHADER ? "vertex" : "fragment", log));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// _Flip starts at 1, which gives p = 1 in the shader: nothing is discarded, the back is not drawn
// and the shadow term is 0, so the page lies flat.
std::vector<MaterialDesc> BuiltinMaterials() {
    return {
        {"default", DEFAULT_FRAGMENT, {}},
        {"text_sdf", TEXT_SDF_FRAGMENT, {}},
        {"page_fold", PAGE_FOLD_FRAGMENT, {{"_Flip", 1.0f}}},
        {"gray", GRAY_FRAGMENT, {}},
    };
}

Program BuildProgram(const MaterialDesc& material, bool desktopGlsl, LogSink* sink) {
    Program program;
    std::string fragment = Prefix(desktopGlsl, true) +
                           "varying vec2 v_uv;\nvarying vec4 v_color;\nvarying vec2 v_params;\n"
                           "uniform sampler2D u_texture;\n";
    // The parameter name goes into the GLSL text as it is, so it must be a valid identifier, and
    // the material source must not declare it again.
    for (const MaterialParam& p : material.params) fragment += "uniform float " + p.name + ";\n";
    fragment += material.fragmentSource;
    GLuint vs = Compile(GL_VERTEX_SHADER, Prefix(desktopGlsl, false) + VERTEX_BODY, material.name, sink);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, material.name, sink);
    // Both stages are compiled before this test, so one build reports the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return program;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    // Attribute bindings take effect only at link time, so they must precede glLinkProgram. Fixed
    // slots let the same vertex layout serve each program.
    glBindAttribLocation(id, ATTR_POS, "a_pos");
    glBindAttribLocation(id, ATTR_UV, "a_uv");
    glBindAttribLocation(id, ATTR_COLOR, "a_color");
    glBindAttribLocation(id, ATTR_PARAMS, "a_params");
    glLinkProgram(id);
    // An attached shader is only flagged here and goes away with the program, so neither exit
    // below has to delete it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        Report(sink, LogLevel::Error,
               fmt::format("renderer: material \"{}\" does not link: {}", material.name, log));
        glDeleteProgram(id);
        return program;
    }
    program.id = id;
    program.scale = glGetUniformLocation(id, "u_scale");
    program.offset = glGetUniformLocation(id, "u_offset");
    program.texture = glGetUniformLocation(id, "u_texture");
    // A parameter the shader does not use gets location -1, which glUniform ignores. The default
    // is only recorded here, not sent to GL, and `set` stays false.
    for (const MaterialParam& p : material.params)
        program.params.push_back({p.name, glGetUniformLocation(id, p.name.c_str()), p.value, p.value});
    return program;
}

void DestroyProgram(Program& program) {
    if (program.id) glDeleteProgram(program.id);
    program = Program{};
}

}  // namespace vindrel::gl
