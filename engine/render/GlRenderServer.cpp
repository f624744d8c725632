// The render server: owns the OpenGL objects on Mesa's offscreen context and draws frames' draw lists.
// The only code that speaks OpenGL.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/osmesa.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/core/Log.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/Texture2D.hpp"

namespace engine {

namespace {

// Must equal the size of the light arrays in kFragmentShader, because SetLights uploads this many
// entries whatever the real count.
constexpr int kMaxLights = 8;

// Attribute locations 0 to 4 match the order in which MeshFor lays out its vertex data. The world
// position is passed on separately because fog and local lights are worked out per pixel from it.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec2 aUv2;
layout(location = 4) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 _MainTex_ST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * _MainTex_ST.xy + _MainTex_ST.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// One shader serves four programs, chosen by uProgram in the numbering SetMaterial sends. Unlit
// returns early and keeps its alpha; the others write alpha 1, so they cover what is behind them
// although blending is on. A zero normal, which MeshFor writes for a mesh without normals, gives
// full light. Point and spot light falls off as the square of 1 - distance / range: at 5 units of
// 10 it is 0.25. Fog grows linearly: with start 10 and end 30, a pixel 20 away is half fogged.
const char* kFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform int uProgram;          // 0 lit, 1 unlit, 2 strobe, 3 lamp
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform int uEmission;
uniform vec4 _EmissionColor;
uniform sampler2D _EmissionMap;
uniform sampler2D _AnimTex;
uniform vec4 _AnimTime;
uniform float _glowTexMultiply;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPos[8];      // xyz position, w type (0 directional, 1 point, 2 spot)
uniform vec4 uLightDir[8];      // xyz direction the light shines, w cos of half the cone
uniform vec4 uLightColor[8];    // rgb colour times intensity, w range
uniform vec4 uFog;              // x start, y end, z on
uniform vec3 uFogColor;
uniform vec3 uCameraPos;
out vec4 fragColor;

vec3 fogged(vec3 rgb) {
    if (uFog.z < 0.5) return rgb;
    float f = clamp((distance(vWorld, uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    return mix(rgb, uFogColor, f);
}

vec3 lighting(vec3 n) {
    if (dot(n, n) < 1e-6) return vec3(1.0);
    n = normalize(n);
    vec3 sum = uAmbient;
    for (int i = 0; i < uLightCount; ++i) {
        vec3 l;
        float atten = 1.0;
        if (uLightPos[i].w < 0.5) {
            l = -normalize(uLightDir[i].xyz);
        } else {
            vec3 d = uLightPos[i].xyz - vWorld;
            float dist = length(d);
            l = d / max(dist, 1e-4);
            float r = max(uLightColor[i].w, 1e-4);
            atten = clamp(1.0 - dist / r, 0.0, 1.0);
            atten *= atten;
            if (uLightPos[i].w > 1.5) {
                float c = dot(-l, normalize(uLightDir[i].xyz));
                atten *= smoothstep(uLightDir[i].w, mix(uLightDir[i].w, 1.0, 0.2), c);
            }
        }
        sum += uLightColor[i].rgb * max(dot(n, l), 0.0) * atten;
    }
    return sum;
}

void main() {
    vec4 base = texture(_MainTex, vUv) * _Color * vColor;
    if (uProgram == 1) {
        fragColor = vec4(fogged(base.rgb), base.a);
        return;
    }
    vec3 rgb = base.rgb * lighting(vNormal);
    if (uEmission != 0) rgb += _EmissionColor.rgb * texture(_EmissionMap, vUv).rgb;
    if (uProgram == 3) rgb += texture(_EmissionMap, vUv).rgb * _Color.rgb * _glowTexMultiply;
    if (uProgram == 2) {
        vec4 anim = texture(_AnimTex, vec2(vUv.x, fract(_AnimTime.x)));
        rgb += anim.rgb * anim.a;
    }
    fragColor = vec4(fogged(rgb), 1.0);
}
)";

// The GL copy of one mesh, filed under the mesh's slot. It is current only while id and version
// both match the mesh; a mismatch in either makes MeshFor upload again.
struct GpuMesh {
    RenderResourceId id;
    std::uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::vector<std::pair<GLsizei, GLsizei>> subMeshes;  // first index, count
};

struct GpuTexture {
    RenderResourceId id;
    std::uint64_t version = 0;
    GLuint name = 0;
};

// Renders each DrawFrame into its own framebuffer object and copies the result into the caller's
// pixels. Meshes and textures are uploaded on first use, cached by resource slot, and deleted at
// the start of a later Draw once their resource is no longer valid. A failed set-up leaves
// program_ at 0, which makes Draw return without touching the target.
class GlRenderServer final : public RenderBackend {
public:
    GlRenderServer();
    ~GlRenderServer() override;
    void Draw(const DrawFrame& frame, std::vector<Color32>& target) override;

private:
    bool Ready() const { return program_ != 0; }
    void SizeTarget(int width, int height);
    void DropDeadResources();
    const GpuMesh& MeshFor(const Mesh& mesh);
    GLuint TextureFor(const Texture* texture);
    void Upload(GpuTexture& gpu, const Texture2D& texture);
    void Upload(GpuTexture& gpu, RenderTexture& texture);
    void SetLights(const DrawFrame& frame);
    void SetMaterial(const Material& material, const MaterialPropertyBlock* block);
    GLuint Compile(GLenum kind, const char* source);
    /// Uniform locations, looked up once per name.
    GLint U(const char* name);

    OSMesaContext context_ = nullptr;
    // OSMesa needs a buffer to make a context current; one pixel is enough because the drawing
    // goes to fbo_. It must live as long as the context is bound to it, hence a member.
    unsigned char pixel_[4] = {0, 0, 0, 0};
    GLuint program_ = 0;
    GLuint fbo_ = 0, colour_ = 0, depth_ = 0, white_ = 0;
    int width_ = 0, height_ = 0;
    std::unordered_map<std::uint32_t, GpuMesh> meshes_;
    std::unordered_map<std::uint32_t, GpuTexture> textures_;
    std::unordered_map<const char*, GLint> uniforms_;
};

GLint GlRenderServer::U(const char* name) {
    // Every caller passes a string literal, so its address identifies the name.
    auto [it, added] = uniforms_.try_emplace(name, -1);
    // A name the linked program does not use yields -1, which is cached as well; OpenGL silently
    // ignores writes to location -1. Cached locations stay valid because program_ is set once, in
    // the constructor.
    if (added) it->second = glGetUniformLocation(program_, name);
    return it->second;
}

GlRenderServer::GlRenderServer() {
    // Tries OpenGL 4.5 first and falls back to 3.3, the lowest version that accepts the shaders'
    // #version 330.
    for (int minor : {5, 3}) {
        const int major = minor == 5 ? 4 : 3;
        const int attribs[] = {OSMESA_FORMAT, OSMESA_RGBA, OSMESA_DEPTH_BITS, 24, OSMESA_PROFILE,
                               OSMESA_CORE_PROFILE, OSMESA_CONTEXT_MAJOR_VERSION, major,
                               OSMESA_CONTEXT_MINOR_VERSION, minor, 0};
        context_ = OSMesaCreateContextAttribs(attribs, nullptr);
        if (context_) break;
    }
    if (!context_ || !OSMesaMakeCurrent(context_, pixel_, GL_UNSIGNED_BYTE, 1, 1)) {
        Log::Error("Render server: no offscreen OpenGL context; frames stay blank");
        return;
    }
    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader), fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vs == 0 || fs == 0) return;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetProgramInfoLog(program, sizeof info, nullptr, info);
        Log::Error(std::string("Render server: shader program does not link: ") + info);
        glDeleteProgram(program);
        return;
    }
    program_ = program;
    // White stands in for a missing texture, since multiplying by it changes nothing. The filter
    // has to be set: GL's default minifying filter expects mipmaps, and a texture with one level
    // would then be incomplete.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlRenderServer::~GlRenderServer() {
    if (!context_) return;
    // Deleting GL objects needs their context to be current. Names still at 0 after a failed
    // set-up are ignored by the glDelete calls.
    OSMesaMakeCurrent(context_, pixel_, GL_UNSIGNED_BYTE, 1, 1);
    for (auto& [slot, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    for (auto& [slot, t] : textures_) glDeleteTextures(1, &t.name);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &colour_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteFramebuffers(1, &fbo_);
    if (program_) glDeleteProgram(program_);
    // Unbinding first lets Mesa free the framebuffer it made for our one-pixel buffer.
    OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
    OSMesaDestroyContext(context_);
}

GLuint GlRenderServer::Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        Log::Error(std::string("Render server: shader does not compile: ") + info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

void GlRenderServer::SizeTarget(int width, int height) {
    if (fbo_ && width == width_ && height == height_) return;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenTextures(1, &colour_);
        glGenRenderbuffers(1, &depth_);
    }
    width_ = width;
    height_ = height;
    glBindTexture(GL_TEXTURE_2D, colour_);
    // A null pointer reserves storage with undefined contents, so Draw has to clear or fill
    // colour_ before it draws.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

// Frees the GL copies of resources that are gone. Draw calls it before any MeshFor or TextureFor,
// so no map entry is erased while a frame holds a reference to it.
void GlRenderServer::DropDeadResources() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (RenderResource::IsValid(it->second.id)) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ebo);
        it = meshes_.erase(it);
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (RenderResource::IsValid(it->second.id)) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.name);
        it = textures_.erase(it);
    }
}

// Returns the cached copy or rebuilds it whole; there is no partial update. The reference stays
// good while other meshes are added, because unordered_map does not move its elements on a rehash.
const GpuMesh& GlRenderServer::MeshFor(const Mesh& mesh) {
    GpuMesh& gpu = meshes_[mesh.id().slot];
    if (gpu.vao != 0 && gpu.id == mesh.id() && gpu.version == mesh.version()) return gpu;
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
    }
    gpu.id = mesh.id();
    gpu.version = mesh.version();
    const std::size_t n = static_cast<std::size_t>(mesh.vertexCount());
    // An optional attribute counts only if it has one entry per vertex; otherwise every vertex
    // gets the default. The zero normal makes the shader skip lighting, and white leaves the
    // material's colour as it is.
    auto has = [n](std::size_t size) { return size == n; };
    std::vector<float> data;
    data.reserve(n * 14);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 p = mesh.vertices()[i];
        const Vector3 nr = has(mesh.normals().size()) ? mesh.normals()[i] : Vector3::zero();
        const Vector2 uv = has(mesh.uv().size()) ? mesh.uv()[i] : Vector2::zero();
        const Vector2 uv2 = has(mesh.uv2().size()) ? mesh.uv2()[i] : Vector2::zero();
        const Color c = has(mesh.colors().size()) ? mesh.colors()[i] : Color::white();
        data.insert(data.end(), {p.x, p.y, p.z, nr.x, nr.y, nr.z, uv.x, uv.y, uv2.x, uv2.y, c.r, c.g, c.b, c.a});
    }
    std::vector<GLuint> indices;
    gpu.subMeshes.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.GetTriangles(s);
        // All submeshes share one index buffer. Lists of 6 and 3 indices are recorded as (0, 6)
        // and (6, 3), so the start must be taken before the list's own indices are appended.
        gpu.subMeshes.emplace_back(static_cast<GLsizei>(indices.size()), static_cast<GLsizei>(tris.size()));
        for (int i : tris) indices.push_back(static_cast<GLuint>(i));
    }
    // The vertex array is bound first because it records the index buffer and attribute pointers
    // set while it is bound; Draw later binds nothing else to use the mesh.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
    // These sizes must follow the order of the floats written above and add up to the stride of
    // 14; the offsets come out as 0, 3, 6, 8 and 10 floats.
    const GLint sizes[5] = {3, 3, 2, 2, 4};
    std::size_t offset = 0;
    for (GLuint a = 0; a < 5; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, 14 * sizeof(float),
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[a]);
    }
    return gpu;
}

void GlRenderServer::Upload(GpuTexture& gpu, const Texture2D& texture) {
    glBindTexture(GL_TEXTURE_2D, gpu.name);
    for (int mip = 0; mip < texture.mipmapCount(); ++mip) {
        glTexImage2D(GL_TEXTURE_2D, mip, GL_RGBA8, texture.mipWidth(mip), texture.mipHeight(mip), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture.mipData(mip).data());
    }
    // Without this limit GL would expect levels all the way down to 1x1, and a shorter chain would
    // be incomplete under the mipmap filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, texture.mipmapCount() - 1);
    const bool point = texture.filterMode == FilterMode::Point;
    const bool mips = texture.mipmapCount() > 1;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    point ? GL_NEAREST : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
}

void GlRenderServer::Upload(GpuTexture& gpu, RenderTexture& texture) {
    glBindTexture(GL_TEXTURE_2D, gpu.name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.storage().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

// An upload binds the texture to whichever unit is active, so the caller selects the unit first.
// The Upload overloads leave it bound, which the wrap settings at the end depend on. Anything that
// is not a RenderTexture is cast to Texture2D unchecked, so a new texture type needs its own
// branch here.
GLuint GlRenderServer::TextureFor(const Texture* texture) {
    if (!texture) return white_;
    GpuTexture& gpu = textures_[texture->id().slot];
    // A render texture's pixels change with every camera drawn into it; send them each time.
    auto* rt = dynamic_cast<const RenderTexture*>(texture);
    if (gpu.name != 0 && gpu.id == texture->id() && gpu.version == texture->version() && !rt) return gpu.name;
    if (gpu.name == 0) glGenTextures(1, &gpu.name);
    gpu.id = texture->id();
    gpu.version = texture->version();
    if (rt) Upload(gpu, *const_cast<RenderTexture*>(rt));
    else Upload(gpu, static_cast<const Texture2D&>(*texture));
    const GLint wrap = texture->wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return gpu.name;
}

// Sends the first eight lights in frame order and drops the rest. The program must already be in
// use, as glUniform calls write to the current program.
void GlRenderServer::SetLights(const DrawFrame& frame) {
    const int count = std::min(static_cast<int>(frame.lights.size()), kMaxLights);
    float pos[kMaxLights * 4] = {}, dir[kMaxLights * 4] = {}, col[kMaxLights * 4] = {};
    for (int i = 0; i < count; ++i) {
        const DrawLight& l = frame.lights[static_cast<std::size_t>(i)];
        const float type = l.type == LightType::Directional ? 0.0f : (l.type == LightType::Point ? 1.0f : 2.0f);
        // spotAngle is the full cone in degrees: 60 gives the cosine of 30, about 0.866, and the
        // shader fades the light in from there up to about 0.893.
        const float cosHalf = std::cos(l.spotAngle * 0.5f * 3.14159265f / 180.0f);
        const float values[3][4] = {{l.position.x, l.position.y, l.position.z, type},
                                    {l.direction.x, l.direction.y, l.direction.z, cosHalf},
                                    {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, l.range}};
        std::copy(values[0], values[0] + 4, pos + i * 4);
        std::copy(values[1], values[1] + 4, dir + i * 4);
        std::copy(values[2], values[2] + 4, col + i * 4);
    }
    glUniform1i(U("uLightCount"), count);
    glUniform4fv(U("uLightPos"), kMaxLights, pos);
    glUniform4fv(U("uLightDir"), kMaxLights, dir);
    glUniform4fv(U("uLightColor"), kMaxLights, col);
    glUniform3f(U("uAmbient"), frame.ambient.r, frame.ambient.g, frame.ambient.b);
    glUniform4f(U("uFog"), frame.fogStart, frame.fogEnd, frame.fog ? 1.0f : 0.0f, 0.0f);
    glUniform3f(U("uFogColor"), frame.fogColor.r, frame.fogColor.g, frame.fogColor.b);
    glUniform3f(U("uCameraPos"), frame.cameraPosition.x, frame.cameraPosition.y, frame.cameraPosition.z);
}

// Each property is looked up on its own: the block's value wins where it has one and the
// material's is used otherwise, so a block may override just a colour. Uniforms keep their values
// between items, so each one is sent every time.
void GlRenderServer::SetMaterial(const Material& material, const MaterialPropertyBlock* block) {
    auto color = [&](const char* name) {
        const Color* c = block ? block->FindColor(name) : nullptr;
        return c ? *c : material.GetColor(name);
    };
    auto vector = [&](const char* name) {
        const Vector4* v = block ? block->FindVector(name) : nullptr;
        return v ? *v : material.GetVector(name);
    };
    auto texture = [&](const char* name) {
        const std::shared_ptr<Texture>* t = block ? block->FindTexture(name) : nullptr;
        return TextureFor(t ? t->get() : material.GetTexture(name).get());
    };
    const ShaderProgram program = material.shader()->program();
    // The numbers must match the uProgram cases in the fragment shader; any program not named here
    // is drawn as 3.
    const int programIndex = program == ShaderProgram::Lit      ? 0
                             : program == ShaderProgram::Unlit  ? 1
                             : program == ShaderProgram::Strobe ? 2
                                                                : 3;
    glUniform1i(U("uProgram"), programIndex);
    const float* glow = block ? block->FindFloat("_glowTexMultiply") : nullptr;
    glUniform1f(U("_glowTexMultiply"), glow ? *glow : material.GetFloat("_glowTexMultiply"));
    const Color c = color("_Color");
    glUniform4f(U("_Color"), c.r, c.g, c.b, c.a);
    const Color e = color("_EmissionColor");
    glUniform4f(U("_EmissionColor"), e.r, e.g, e.b, e.a);
    glUniform1i(U("uEmission"), material.IsKeywordEnabled("_EMISSION") ? 1 : 0);
    const Vector4 t = vector("_AnimTime");
    glUniform4f(U("_AnimTime"), t.x, t.y, t.z, t.w);
    glUniform4f(U("_MainTex_ST"), 1, 1, 0, 0);
    const char* samplers[3] = {"_MainTex", "_EmissionMap", "_AnimTex"};
    for (int unit = 0; unit < 3; ++unit) {
        // The unit is selected before texture() runs, because an upload inside it binds to the
        // active unit. Rebinding all three units also replaces whatever an earlier upload or
        // SizeTarget left bound.
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, texture(samplers[unit]));
        glUniform1i(U(samplers[unit]), unit);
    }
}

void GlRenderServer::Draw(const DrawFrame& frame, std::vector<Color32>& target) {
    const std::size_t size = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
    // The size check matters because glTexSubImage2D reads target and glReadPixels writes it, and
    // neither knows its length.
    if (!Ready() || frame.width < 1 || frame.height < 1 || target.size() != size) return;
    OSMesaMakeCurrent(context_, pixel_, GL_UNSIGNED_BYTE, 1, 1);
    DropDeadResources();
    SizeTarget(frame.width, frame.height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, frame.width, frame.height);
    if (frame.clearColor) {
        glClearColor(frame.background.r, frame.background.g, frame.background.b, frame.background.a);
        glClear(GL_COLOR_BUFFER_BIT);
    } else {
        // Without a colour clear the frame starts from the caller's pixels, so a camera can draw
        // over an earlier picture. They must be uploaded because colour_ is shared and may still
        // hold another target's image.
        glBindTexture(GL_TEXTURE_2D, colour_);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, target.data());
    }
    // Depth is cleared in both cases and never carried between frames, so a later camera draws
    // over an earlier one's picture whatever the distances were.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    SetLights(frame);
    const Matrix4x4 viewProj = frame.projection * frame.view;
    glUniformMatrix4fv(U("uViewProj"), 1, GL_FALSE, viewProj.m.data());
    for (const DrawItem& item : frame.items) {
        const GpuMesh& gpu = MeshFor(*item.mesh);
        if (item.subMesh < 0 || static_cast<std::size_t>(item.subMesh) >= gpu.subMeshes.size()) continue;
        const auto [first, count] = gpu.subMeshes[static_cast<std::size_t>(item.subMesh)];
        if (count == 0) continue;
        SetMaterial(*item.material, item.block);
        glUniformMatrix4fv(U("uModel"), 1, GL_FALSE, item.model.m.data());
        // Normals need the inverse transpose to stay at right angles to the surface under uneven
        // scale: a scale of 2 in x halves a normal's x. The nine values are written column by
        // column, as GL expects, and the fragment shader restores the length.
        const Matrix4x4 n = item.model.inverse().transpose();
        const float normal[9] = {n(0, 0), n(1, 0), n(2, 0), n(0, 1), n(1, 1), n(2, 1), n(0, 2), n(1, 2), n(2, 2)};
        glUniformMatrix3fv(U("uNormalMatrix"), 1, GL_FALSE, normal);
        glBindVertexArray(gpu.vao);
        // The last argument is a byte offset into the bound index buffer: a first index of 6
        // becomes 24.
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(first) * sizeof(GLuint)));
    }
    // Rows arrive bottom first, as GL counts them. Four-byte pixels always meet GL's default row
    // alignment of 4, so there is no padding between rows.
    glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, target.data());
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace

// Hands back a server even when its set-up failed; Draw on it then leaves the target as it was.
std::unique_ptr<RenderBackend> MakeGlRenderServer() { return std::make_unique<GlRenderServer>(); }

}  // namespace engine
