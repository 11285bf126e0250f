/*
 * Turns a frame's passes and batches into OpenGL calls. DrawFrame draws straight to the window or,
 * when frames are kept, redraws the changed box of an offscreen copy and blits that; DrawOffscreen
 * draws into a temporary, larger target. Both end in DrawPasses, which uploads the geometry once
 * and asks ProgramFor and TextureFor for GPU objects, made at first use. Those objects hang on
 * shaders and textures that can outlive the backend, so they carry its alive flag, which decides
 * whether their GL names may be deleted. The context must be current throughout, and Init must
 * succeed before any drawing.
 */
#include "engine/render/GlBackend.h"

#include "engine/render/GlApi.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// The standard fragment stage: `texel` is the colour a texel gives, before the vertex and
// material colours tint it.
std::string StandardFragment(const std::string& texel) {
    // The expression is pasted into GLSL source as it is. There is no #version line because
    // Compile puts its own header in front.
    return R"(
in vec4 vColor;
in vec2 vUV0;
in vec2 vUV1;
uniform sampler2D uMainTex;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = )" + texel + R"( * vColor * uColor;
}
)";
}

// Kept behind a texture's untyped gpuHandle. The size is that of the storage on the GPU, so
// TextureFor can tell when the image has outgrown it.
struct GlTexture {
    GLuint id = 0;
    int width = 0, height = 0;
    std::weak_ptr<bool> owner;  // the backend (and so the context) that made it
};

// Writes image rows [first, last) into the bound texture, bottom to top as GL's texture origin is
// the bottom-left corner, a band of rows at a time: a large picture needs no second whole copy.
void UploadRows(const Image& image, int first, int last, GLenum format) {
    // The division below needs a row of at least one byte; TextureFor calls this for images with
    // pixels.
    const size_t rowBytes = image.rowBytes();
    // Rows of 4096 bytes go 64 at a time. A row longer than 256 KiB would give 0, so the band is
    // raised to 1 to keep the loop moving.
    const int band = std::max(1, static_cast<int>(256 * 1024 / rowBytes));
    std::vector<uint8_t> rows(rowBytes * static_cast<size_t>(std::min(band, last - first)));
    for (int top = first; top < last; top += band) {
        const int bottom = std::min(last, top + band);
        // The band's last row goes first in the buffer. With height 10 and rows 2 to 4, row 4
        // lands at buffer row 0 and the band is written at y = 10 - 5 = 5, so image row 4 becomes
        // GL row 5.
        for (int r = top; r < bottom; ++r) std::memcpy(&rows[rowBytes * static_cast<size_t>(bottom - 1 - r)], image.At(0, r), rowBytes);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, image.height - bottom, image.width, bottom - top, format, GL_UNSIGNED_BYTE,
                        rows.data());
    }
}

// Reads from whichever framebuffer is bound for reading and answers an image with its top row
// first, or an empty image when the rectangle has no area.
Image ReadRectangle(int x, int y, int w, int h) {
    Image image;
    if (w <= 0 || h <= 0) return image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // GL reads bottom to top: turn the rows over in place.
    for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.At(0, top), image.At(0, top) + image.rowBytes(), image.At(0, bottom));
    return image;
}

// The backend whose vertex array, buffers and fixed switches are set on the context (0: none).
uint64_t fixedStateOf = 0;

}  // namespace

// A program and the uniform values it holds. A program keeps its uniforms between draws and
// frames, so a value equal to the one it holds is not sent again: each send is a trip through the
// driver (in the browser, through JavaScript and WebGL's checks).
struct GlBackend::Program {
    // One uniform's location with the last value given to it, so equal values cost a comparison
    // instead of a driver call.
    template <typename T>
    struct Uniform {
        // -1 is also what GL answers for a name the linked program does not use; Changes then says
        // false and nothing is sent.
        GLint location = -1;
        // Without this flag, a first value equal to the default-built one would look as if the
        // program already had it.
        bool sent = false;
        T value{};
        // True when the program does not hold `v` yet; remembers it as held.
        bool Changes(const T& v) {
            // The value is recorded before it is sent, so a caller that gets true must follow with
            // the glUniform call while this program is in use.
            if (location < 0 || (sent && value == v)) return false;
            sent = true;
            value = v;
            return true;
        }
    };
    GLuint id = 0;
    Uniform<glm::mat4> viewProjection;
    Uniform<GLint> mainTex;
    Uniform<glm::vec4> color, mainTexST;
    Uniform<float> time;
    // Material vectors by uniform name. Map nodes do not move, so a reference from Extra stays
    // good while further names are added.
    std::map<std::string, Uniform<glm::vec4>, std::less<>> extra;
    // Doubles as the identity of the backend that compiled the program: ProgramFor compares the
    // pointers. As the program shares ownership, the address cannot be reused by a later backend
    // meanwhile.
    std::shared_ptr<bool> alive;
    // An id of 0 marks a program that failed to compile. The id is tested first, so a Program
    // without a flag can still be destroyed.
    ~Program() {
        if (id && *alive) glDeleteProgram(id);
    }
    // Looks a name up in GL once and remembers the answer, including -1 for a name the shader
    // lacks.
    Uniform<glm::vec4>& Extra(const std::string& name) {
        auto it = extra.find(name);
        if (it == extra.end()) {
            it = extra.emplace(name, Uniform<glm::vec4>{}).first;
            it->second.location = glGetUniformLocation(id, name.c_str());
        }
        return it->second;
    }
};

GlBackend::GlBackend(bool gles, bool keepFrame) : gles_(gles), keepFrame_(keepFrame), alive_(std::make_shared<bool>(true)) {
    // Counts from 1, so that 0 in fixedStateOf can mean no backend. A serial is not reused, unlike
    // an address, so a new backend cannot be mistaken for a destroyed one.
    static uint64_t made = 0;
    serial_ = ++made;
}

// Answers null when Init fails; the unique_ptr then destroys the half-made backend.
std::unique_ptr<GlBackend> GlBackend::Create(bool gles, bool keepFrame) {
    std::unique_ptr<GlBackend> backend(new GlBackend(gles, keepFrame));
    if (!backend->Init()) return nullptr;
    return backend;
}

GlBackend::~GlBackend() {
    *alive_ = false;
    standard_.reset();
    standardCoverage_.reset();
    // These are GL calls, so the context has to outlive the backend and be current here.
    if (kept_.framebuffer) glDeleteFramebuffers(1, &kept_.framebuffer);
    if (kept_.colour) glDeleteRenderbuffers(1, &kept_.colour);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Compiles the standard programs up front, so a driver that refuses them fails the start instead
// of leaving a blank screen later.
bool GlBackend::Init() {
    const int version = GlVersion();
    if (version < 30) {
        LogError("Renderer: OpenGL " + std::to_string(version / 10) + "." + std::to_string(version % 10) +
                 " is too old (3.3 core or ES 3.0 needed)");
        return false;
    }
    standard_ = Compile("Standard", StandardVertexSource(), StandardFragment("texture(uMainTex, vUV0)"));
    // A texture of coverage only (the glyph atlas) draws white at the sampled coverage.
    standardCoverage_ = Compile("StandardCoverage", StandardVertexSource(),
                                StandardFragment("vec4(1.0, 1.0, 1.0, texture(uMainTex, vUV0).r)"));
    if (!standard_ || !standardCoverage_) return false;
    // Binding another vertex array undoes what an earlier backend set, so its claim must go or it
    // would skip setting its state again.
    fixedStateOf = 0;  // binds its own below
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // Bound before the rest because the vertex array records the index buffer binding and the
    // attribute layout made while it is bound.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    // glVertexAttribPointer also captures the buffer bound to GL_ARRAY_BUFFER at that moment, so
    // vbo_ has to be bound already. The offset travels as a pointer, as GL expects.
    const auto attribute = [](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
    };
    // The indices must match the names bound in Compile, and the sizes count the floats of each
    // Vertex field.
    attribute(0, 3, offsetof(Vertex, position));
    attribute(1, 4, offsetof(Vertex, color));
    attribute(2, 2, offsetof(Vertex, uv0));
    attribute(3, 2, offsetof(Vertex, uv1));
    return true;
}

// Builds a program from sources without a #version line. On failure it logs the stage or the link
// and answers null, leaving no shader objects behind.
std::shared_ptr<GlBackend::Program> GlBackend::Compile(const std::string& name, const std::string& vertex,
                                                       const std::string& fragment) {
    // #version has to come first in the source. ES has no default float precision in fragment
    // shaders, so one is given there.
    const std::string header = gles_ ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    const auto stage = [&](GLenum type, const std::string& source) -> GLuint {
        const std::string full = header + source;
        const char* text = full.c_str();
        GLuint s = glCreateShader(type);
        glShaderSource(s, 1, &text, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetShaderInfoLog(s, sizeof log, nullptr, log);
            LogError("Shader " + name + ": " + (type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " stage: " + log);
            glDeleteShader(s);
            return 0;
        }
        return s;
    };
    GLuint vs = stage(GL_VERTEX_SHADER, vertex);
    // Skipped after a failed vertex stage, so below just the vertex shader can be left to delete.
    GLuint fs = vs ? stage(GL_FRAGMENT_SHADER, fragment) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return nullptr;
    }
    auto program = std::make_shared<Program>();
    // Set before the id, because the destructor reads the flag as soon as the id is not 0.
    program->alive = alive_;
    program->id = glCreateProgram();
    glAttachShader(program->id, vs);
    glAttachShader(program->id, fs);
    // Attribute locations take effect at the next link, so these calls must precede glLinkProgram.
    // They let one vertex array serve both standard and custom shaders.
    glBindAttribLocation(program->id, 0, "aPosition");
    glBindAttribLocation(program->id, 1, "aColor");
    glBindAttribLocation(program->id, 2, "aUV0");
    glBindAttribLocation(program->id, 3, "aUV1");
    glLinkProgram(program->id);
    // An attached shader is merely marked for deletion; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program->id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program->id, sizeof log, nullptr, log);
        LogError("Shader " + name + ": link: " + log);
        return nullptr;
    }
    program->viewProjection.location = glGetUniformLocation(program->id, "uViewProjection");
    program->mainTex.location = glGetUniformLocation(program->id, "uMainTex");
    program->color.location = glGetUniformLocation(program->id, "uColor");
    program->mainTexST.location = glGetUniformLocation(program->id, "uMainTexST");
    program->time.location = glGetUniformLocation(program->id, "uTime");
    return program;
}

// Picks the program for a batch, compiling a custom shader at its first use. Null tells DrawPasses
// to skip the batch. Without a shader the texture's channel count decides: 1 means coverage,
// anything else colour.
GlBackend::Program* GlBackend::ProgramFor(const Material& material, const Texture& texture) {
    if (!material.shader) return texture.image().channels == 1 ? standardCoverage_.get() : standard_.get();
    Shader& shader = *material.shader;
    // Compiled by this backend, or (tests open several contexts one after another) compile again.
    if (!shader.gpuHandle || static_cast<Program*>(shader.gpuHandle.get())->alive != alive_) {
        // A shader that does not compile is logged once and draws nothing from then on.
        std::shared_ptr<Program> program = Compile(shader.name,
                                                   shader.vertexSource.empty() ? StandardVertexSource() : shader.vertexSource,
                                                   shader.fragmentSource);
        if (!program) {
            // An empty program with id 0 takes the place of the failed one. It carries this
            // backend's flag, so the test above does not compile again every frame, while another
            // backend will try afresh.
            program = std::make_shared<Program>();
            program->alive = alive_;
        }
        shader.gpuHandle = program;
    }
    auto* program = static_cast<Program*>(shader.gpuHandle.get());
    return program->id ? program : nullptr;
}

// Makes the GPU copy match the image and leaves the texture bound to the active unit, which
// DrawPasses relies on. When the pixels cannot be restored, the name is still returned and bound,
// without an upload.
unsigned GlBackend::TextureFor(const Texture& constTexture) {
    // The GPU copy is bookkeeping of the texture, not part of what it shows.
    auto& texture = const_cast<Texture&>(constTexture);
    const Image& image = texture.image();
    auto* gl = static_cast<GlTexture*>(texture.gpuHandle.get());
    // A changed size needs new storage. An owner whose flag is gone locks to null, which differs
    // from alive_ too, so a copy from a former backend is replaced.
    const bool stale = gl && (gl->width != image.width || gl->height != image.height || gl->owner.lock() != alive_);
    if (!gl || stale) {
        // The deleter holds a weak flag rather than this, because the texture may be destroyed
        // after the backend.
        std::weak_ptr<bool> alive = alive_;
        texture.gpuHandle = std::shared_ptr<void>(new GlTexture, [alive](void* p) {
            auto* t = static_cast<GlTexture*>(p);
            // Both tests matter: the flag may be gone, or still held by a surviving program but
            // already false.
            if (auto a = alive.lock(); a && *a && t->id) glDeleteTextures(1, &t->id);
            delete t;
        });
        gl = static_cast<GlTexture*>(texture.gpuHandle.get());
        glGenTextures(1, &gl->id);
        gl->width = image.width;
        gl->height = image.height;
        gl->owner = alive_;
        // 0 means nothing is uploaded yet, which rules out a partial upload into storage that does
        // not exist.
        texture.gpuRevision = 0;
    }
    glBindTexture(GL_TEXTURE_2D, gl->id);
    // Pixels let go after an upload to an earlier context come back from their file.
    if (texture.gpuRevision != texture.revision() && !texture.RestorePixels()) return gl->id;
    if (texture.gpuRevision != texture.revision() && !image.empty()) {
        // Rows are tightly packed. A 5 pixel wide RGB row is 15 bytes, and GL's default alignment
        // of 4 would step 16 and skew the picture.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const GLenum format = image.channels == 1 ? GL_RED : image.channels == 3 ? GL_RGB : GL_RGBA;
        const GLint internal = image.channels == 1 ? GL_R8 : image.channels == 3 ? GL_RGB8 : GL_RGBA8;
        // If the GPU has an earlier revision and rows 40 to 47 of 512 changed, those 8 rows are
        // sent. An empty or full dirty range takes the whole upload.
        const bool partial = texture.gpuRevision != 0 && texture.dirtyFirstRow() < texture.dirtyLastRow() &&
                             !(texture.dirtyFirstRow() == 0 && texture.dirtyLastRow() == image.height);
        if (partial) {
            UploadRows(image, texture.dirtyFirstRow(), texture.dirtyLastRow(), format);
        } else {
            // Allocates the storage without data, since glTexSubImage2D can write only into
            // storage that exists.
            glTexImage2D(GL_TEXTURE_2D, 0, internal, image.width, image.height, 0, format, GL_UNSIGNED_BYTE, nullptr);
            UploadRows(image, 0, image.height, format);
        }
        const bool point = texture.filterMode == FilterMode::Point;
        const GLint wrap = texture.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        // Comes after the rows are written, as the smaller levels are computed from the full-size
        // one. Point filtering reads no smaller levels.
        if (texture.mipmaps && !point) glGenerateMipmap(GL_TEXTURE_2D);
        // GL's default minifying filter expects mipmaps, so a texture without them would be
        // incomplete if this were left unset.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        point ? GL_NEAREST : texture.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        texture.MarkUploaded();
        texture.ReleasePixels();  // the GPU has them
    }
    return gl->id;
}

// Sets where the game's area sits in the drawable, from the bottom-left. A 540x960 area centred in
// a 1600x960 drawable has areaX 530 and areaY 0.
void GlBackend::SetTarget(int drawableWidth, int drawableHeight, int areaX, int areaY) {
    drawableWidth_ = drawableWidth;
    drawableHeight_ = drawableHeight;
    areaX_ = areaX;
    areaY_ = areaY;
}

// Draws into the framebuffer bound by the caller. areaClearedTo is the colour already laid down
// there, sparing a matching first clear; with a clip, the caller must have the scissor enabled and
// set to it.
void GlBackend::DrawPasses(const FrameData& frame, int offsetX, int offsetY, int scale, const Color* areaClearedTo,
                           const PixelBox* clip) {
    // State no draw changes stays from the frame before, unless another backend was made or drew
    // since; the game draws through nothing else.
    if (fixedStateOf != serial_) {
        glBindVertexArray(vao_);  // holds the index buffer's binding
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glActiveTexture(GL_TEXTURE0);
        fixedStateOf = serial_;
    }
    // The whole frame's geometry goes up once and the batches draw ranges of it. Replacing the
    // store lets the driver avoid waiting for draws that still read the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.vertices->size() * sizeof(Vertex)), frame.vertices->data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.indices.size() * sizeof(uint32_t)),
                 frame.indices.data(), GL_STREAM_DRAW);
    // What this call has set on the context so far; anything may have changed it before.
    const Program* usedProgram = nullptr;
    enum class Blend { Unset, Alpha, Additive } blendSet = Blend::Unset;
    const Texture* boundTexture = nullptr;
    glm::ivec4 viewportSet(-1);

    for (const RenderPass& pass : frame.passes) {
        // Truncated to whole pixels before scaling, so a larger capture keeps the frame's layout:
        // x = 10.6 at scale 2 gives 20, not 21.
        const GLint x = offsetX + static_cast<GLint>(pass.viewport.x) * scale;
        const GLint y = offsetY + static_cast<GLint>(pass.viewport.y) * scale;
        const GLsizei w = static_cast<GLsizei>(pass.viewport.z) * scale;
        const GLsizei h = static_cast<GLsizei>(pass.viewport.w) * scale;
        if (const glm::ivec4 viewport(x, y, w, h); viewport != viewportSet) {
            glViewport(x, y, w, h);
            viewportSet = viewport;
        }
        // The first pass's area holds nothing yet but the colour it was cleared to.
        const bool clearedAlready = &pass == &frame.passes.front() && areaClearedTo && pass.clearColor == *areaClearedTo;
        if (pass.clear && !clearedAlready) {
            // glClear ignores the viewport, so the scissor has to confine it to this pass, and to
            // the clip if there is one.
            PixelBox area{x, y, x + w, y + h};
            if (clip) area = area.Within(*clip);
            glEnable(GL_SCISSOR_TEST);
            // GL rejects negative scissor sizes; boxes that do not meet become an empty area and
            // clear nothing.
            glScissor(area.x0, area.y0, std::max(0, area.x1 - area.x0), std::max(0, area.y1 - area.y0));
            glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, pass.clearColor.a);
            glClear(GL_COLOR_BUFFER_BIT);
            // Puts the clip back, so this pass's batches cannot paint outside the box being
            // redrawn.
            if (clip) glScissor(clip->x0, clip->y0, clip->x1 - clip->x0, clip->y1 - clip->y0);
            else glDisable(GL_SCISSOR_TEST);
        }
        for (const DrawBatch& batch : pass.batches) {
            Program* program = ProgramFor(*batch.material, *batch.texture);
            if (!program) continue;
            const Material& m = *batch.material;
            if (program != usedProgram) {
                glUseProgram(program->id);
                usedProgram = program;
            }
            // glUniform calls act on the program in use, so these sends must follow glUseProgram.
            if (program->viewProjection.Changes(pass.viewProjection))
                glUniformMatrix4fv(program->viewProjection.location, 1, GL_FALSE, &pass.viewProjection[0][0]);
            // Texture unit 0, the one made active with the fixed state, so a program needs this
            // once.
            if (program->mainTex.Changes(0)) glUniform1i(program->mainTex.location, 0);
            if (program->color.Changes(m.color)) glUniform4fv(program->color.location, 1, &m.color[0]);
            if (const glm::vec4 st(m.mainTextureScale, m.mainTextureOffset); program->mainTexST.Changes(st))
                glUniform4fv(program->mainTexST.location, 1, &st[0]);
            if (program->time.Changes(static_cast<float>(Time::time))) glUniform1f(program->time.location, program->time.value);
            for (const auto& [name, value] : m.vectors())
                if (auto& uniform = program->Extra(name); uniform.Changes(value)) glUniform4fv(uniform.location, 1, &value[0]);
            if (const Blend blend = m.additive ? Blend::Additive : Blend::Alpha; blend != blendSet) {
                // Adds light and leaves the target's alpha alone: 0.5 at alpha 0.4 over 0.3 gives
                // 0.2 + 0.3 = 0.5. The normal blend gives 0.2 + 0.3 * 0.6 = 0.38 and builds up
                // alpha as coverage.
                if (m.additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                blendSet = blend;
            }
            // TextureFor binds it; one bound for the batch before cannot have changed since.
            if (batch.texture != boundTexture) {
                TextureFor(*batch.texture);
                boundTexture = batch.texture;
            }
            // The start is a byte offset into the bound index buffer: index 300 is byte 1200.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<uintptr_t>(batch.firstIndex) * sizeof(uint32_t)));
        }
    }
}

// Answers whether a kept frame of this size can be used. made is true when its storage is new and
// its pixels undefined, so the caller must redraw it whole.
bool GlBackend::KeptFrameOfSize(int width, int height, bool& made) {
    made = false;
    if (kept_.framebuffer && kept_.width == width && kept_.height == height) return true;
    if (!kept_.framebuffer) {
        glGenFramebuffers(1, &kept_.framebuffer);
        glGenRenderbuffers(1, &kept_.colour);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, kept_.colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, kept_.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, kept_.colour);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Back to the window's framebuffer, also on failure, because DrawFrame then draws directly to
    // what is bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        LogError("Renderer: the kept frame is not usable; every frame is drawn whole");
        // Stays off for this backend, so the error is logged once and later frames go straight to
        // the window.
        keepFrame_ = false;
        return false;
    }
    kept_.width = width;
    kept_.height = height;
    made = true;
    return true;
}

void GlBackend::DrawFrame(const FrameData& frame) {
    lastWidth_ = frame.screenWidth;
    lastHeight_ = frame.screenHeight;
    // Without an earlier SetTarget, the frame is taken to fill the drawable.
    if (drawableWidth_ == 0) SetTarget(frame.screenWidth, frame.screenHeight, 0, 0);
    // A clear covers the whole drawable whatever the viewport (only the scissor limits it).
    const Color bars(frame.barColor.r, frame.barColor.g, frame.barColor.b, 1);  // the letterbox bars
    const auto clearToBars = [&bars] {
        glClearColor(bars.r, bars.g, bars.b, bars.a);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    bool made = false;
    const bool sized = frame.screenWidth > 0 && frame.screenHeight > 0;  // no frame to keep of nothing
    // KeptFrameOfSize comes last, so no buffer is made when frames are not kept or the size is
    // empty.
    if (!keepFrame_ || !sized || !KeptFrameOfSize(frame.screenWidth, frame.screenHeight, made)) {
        clearToBars();
        DrawPasses(frame, areaX_, areaY_, 1, &bars);
        return;
    }
    const PixelBox whole{0, 0, frame.screenWidth, frame.screenHeight};
    const PixelBox redraw = made || !frame.changed ? whole : frame.changed->Within(whole);
    // With nothing changed the drawing is skipped, but the blit below still runs: the window's
    // back buffer is not guaranteed to survive a swap.
    if (!redraw.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, kept_.framebuffer);
        glEnable(GL_SCISSOR_TEST);
        glScissor(redraw.x0, redraw.y0, redraw.x1 - redraw.x0, redraw.y1 - redraw.y0);
        clearToBars();
        // The kept frame holds the game's area without bars, hence no offset.
        DrawPasses(frame, 0, 0, 1, &bars, &redraw);
        // The scissor would also limit the bar clear and the blit below.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    if (areaX_ > 0 || areaY_ > 0 || frame.screenWidth < drawableWidth_ || frame.screenHeight < drawableHeight_) {
        clearToBars();
    }
    // Binds for reading alone, so the window remains the draw target. Both rectangles have the
    // same size, making this a one-to-one copy.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, kept_.framebuffer);
    glBlitFramebuffer(0, 0, frame.screenWidth, frame.screenHeight, areaX_, areaY_, areaX_ + frame.screenWidth,
                      areaY_ + frame.screenHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

// Reads the last frame's area of the window, without the bars. It has to run before the swap,
// after which the back buffer's contents are undefined.
Image GlBackend::ReadPixels() { return ReadRectangle(areaX_, areaY_, lastWidth_, lastHeight_); }

// Draws the frame superSize times larger and returns it at that size: 540x960 at 2 gives
// 1080x1920. Failures are logged and give an empty image.
Image GlBackend::DrawOffscreen(const FrameData& frame, int superSize) {
    const int w = frame.screenWidth * superSize, h = frame.screenHeight * superSize;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (w <= 0 || h <= 0 || w > maxSize || h > maxSize) {
        LogError("CaptureScreenshot: " + std::to_string(w) + "x" + std::to_string(h) + " is larger than the GPU allows");
        return {};
    }
    GLuint fbo = 0, colour = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    Image image;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        DrawPasses(frame, 0, 0, superSize, &Colors::black);
        // Has to happen while the temporary framebuffer is still bound, as that is what gets read.
        image = ReadRectangle(0, 0, w, h);
    } else {
        LogError("CaptureScreenshot: the offscreen target is not usable");
    }
    // DrawFrame's direct path draws to whatever is bound, so the window's framebuffer is restored
    // before this one is deleted.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &colour);
    glDeleteFramebuffers(1, &fbo);
    return image;
}

}  // namespace engine
