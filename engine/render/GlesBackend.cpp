#include "engine/render/GlesBackend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/content/Assets.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

namespace engine {

namespace {

constexpr int kMaxLights = 8;  // matches lit.frag
// The shadow map's texture unit, apart from every material texture.
constexpr GLint kShadowUnit = 7;
// Beyond this half-size (metres) the shadow box stops growing: a huge floor
// should not thin the resolution where the action is.
constexpr float kMaxShadowRadius = 30.0f;

// The type is kept so that ApplyMaterial can skip a property whose uniform was declared with
// another type.
struct UniformInfo {
  GLint location = -1;
  GLenum type = 0;
  GLint size = 0;
};

// Uniform look-ups by a literal name, every draw: compared as views, so that
// a name too long for the short-string buffer is never copied to the heap.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct Program {
  GLuint id = 0;
  std::unordered_map<std::string, UniformInfo, NameHash, std::equal_to<>> uniforms;
  /// Sampler uniforms in declaration order; unit i goes to the i-th.
  std::vector<std::string> samplers;
  /// The frame whose camera and lights it last received.
  uint64_t frameUniforms = 0;
  /// Which of the frame's occluders it holds now (bit i: occluder i); ~0
  /// before the first draw of a frame.
  uint32_t occluderMask = ~0u;

  const UniformInfo* Find(std::string_view name) const {
    auto it = uniforms.find(name);
    return it != uniforms.end() ? &it->second : nullptr;
  }
  GLint Location(std::string_view name) const {
    const UniformInfo* u = Find(name);
    return u ? u->location : -1;
  }
};

struct MeshBuffers {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
};

/// What a shadow map was drawn from, caster by caster.
struct ShadowCaster {
  GLuint vao = 0;
  GLsizei count = 0;
  glm::mat4 model{1.0f};
  bool operator==(const ShadowCaster&) const = default;
};

// Create() describes this struct to GL as three consecutive vec2 attributes, so the order and the
// tight packing must stay as they are. `local` runs 0..1 across the whole rectangle even when `uv`
// covers only part of a texture.
struct UiVertex {
  glm::vec2 position;
  glm::vec2 uv;
  glm::vec2 local;
};

// Keywords are pasted into shader source as macro names; this keeps out spaces, newlines and
// punctuation that would turn one into other source text.
bool IsPlainName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

bool HasExtension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    // Compares the whole name, so an extension whose name merely begins with the wanted one does
    // not count.
    if (ext && std::strcmp(ext, name) == 0) return true;
  }
  return false;
}

uint64_t Fnv1a(std::string_view bytes, uint64_t h = 14695981039346656037ull) {
  for (const char c : bytes) {
    h ^= static_cast<uint8_t>(c);
    h *= 1099511628211ull;
  }
  return h;
}

/// The head of a kept program file; the driver's binary follows.
struct KeptHeader {
  char magic[8] = {};
  uint64_t driverHash = 0;
  uint64_t checksum = 0;
  uint32_t length = 0;
  GLenum format = 0;
};
constexpr char kKeptMagic[8] = {'R', 'G', 'P', 'R', 'O', 'G', '0', '1'};

// Handles written into shared assets (Texture, MeshData) carry the backend's
// serial, so a second backend in the same process never trusts a stale one.
uint32_t gNextSerial = 1;
// The UI's one typeface, DejaVu Sans, read from content like any file: the
// source tree's copy (licence beside it), in the installed package a link to
// the system's copy.
constexpr const char* kFont = "fonts/DejaVuSans.ttf";
// A handle holds the backend's serial in the upper 12 bits and the slot number plus one in the
// lower 20. The first texture of the backend with serial 3 gets (3 << 20) | 1 = 3145729, and 0
// means not uploaded yet.
constexpr uint32_t kIndexBits = 20;

}  // namespace

struct GlesBackend::State {
  Assets content{""};
  uint32_t serial = 0;
  uint64_t frame = 0;
  std::map<std::string, Program, std::less<>> programs;  // by shader path and keywords
  // Scratch lists of a frame, kept with their memory so that drawing the same
  // scene again allocates nothing.
  std::string programKey;
  std::vector<const MeshDraw*> transparent;
  std::vector<UiVertex> uiVertices;
  std::vector<const UiDrawItem*> uiOrdered;
  std::vector<GlyphQuad> glyphs;
  std::set<std::string> warned;
  std::vector<MeshBuffers> meshes;
  std::vector<GLuint> textures;
  std::set<RenderTexture*> renderTextures;
  GLenum renderTargetFormat = GL_RGBA32F;
  bool floatLinear = false;
  GLuint white = 0;
  GLuint clampSampler = 0;
  GLuint effectVao = 0, effectVbo = 0;
  GLuint uiVao = 0, uiVbo = 0;
  GLuint blitVao = 0;
  std::unique_ptr<FontAtlas> font;
  GLuint fontTexture = 0;
  std::unique_ptr<Material> blitMaterial;
  GLuint shadowTexture = 0, shadowFramebuffer = 0;
  int shadowMapSize = GlesBackend::kDefaultShadowMapSize;
  // The casters and the sun's box the shadow map holds now.
  std::vector<ShadowCaster> shadowCasters;
  glm::mat4 shadowViewProjection{1.0f};
  bool shadowValid = false;

  // Where built programs are kept between starts (empty: nowhere), and what
  // a kept one must have been built by.
  std::filesystem::path programFolder;
  GLint binaryFormats = 0;
  std::string driver;

  /// A kept program's file: named by a hash of the driver and both final
  /// sources, so an edited shader or another driver never finds a stale one.
  std::string ProgramFileName(const std::string& vertSource, const std::string& fragSource) const {
    uint64_t h = Fnv1a(driver);
    h = Fnv1a(vertSource, h ^ 0x76u);
    h = Fnv1a(fragSource, h ^ 0x66u);
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(h));
    return name;
  }

  /// The program in a kept file, or 0 when there is none or it cannot be
  /// used (damaged, cut short, refused by the driver): then it is compiled.
  GLuint LoadKept(const std::filesystem::path& file) {
    if (!FileSystem::CanRead(file)) return 0;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!FileSystem::ReadBytes(file, bytes, error)) {
      WarnOnce("shader programs: " + error + "; compiling instead");
      return 0;
    }
    KeptHeader header;
    const char* problem = nullptr;
    if (bytes.size() < sizeof header) {
      problem = "cut short";
    } else {
      std::memcpy(&header, bytes.data(), sizeof header);
      const std::string_view payload(reinterpret_cast<const char*>(bytes.data()) + sizeof header,
                                     bytes.size() - sizeof header);
      if (std::memcmp(header.magic, kKeptMagic, sizeof header.magic) != 0) {
        problem = "not a kept program";
      } else if (header.driverHash != Fnv1a(driver)) {
        problem = "from another driver";
      } else if (header.length != payload.size()) {
        problem = "cut short";
      } else if (header.checksum != Fnv1a(payload)) {
        problem = "damaged";
      }
    }
    GLuint id = 0;
    if (!problem) {
      id = glCreateProgram();
      glProgramParameteri(id, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
      glProgramBinary(id, header.format, bytes.data() + sizeof header, static_cast<GLsizei>(header.length));
      GLint ok = 0;
      glGetProgramiv(id, GL_LINK_STATUS, &ok);
      if (!ok) {
        glDeleteProgram(id);
        id = 0;
        problem = "refused by the driver";
      }
    }
    // A refused binary (say, after a driver update) leaves a GL error behind.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (problem) WarnOnce("shader programs: " + file.filename().string() + " " + problem + "; compiling instead");
    return id;
  }

  /// Keeps `id`'s binary in `file` for the next start; a failure only costs
  /// that start the compile.
  void Keep(GLuint id, const std::filesystem::path& file) {
    GLint length = 0;
    glGetProgramiv(id, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<uint8_t> bytes(sizeof(KeptHeader) + static_cast<size_t>(length));
    KeptHeader header;
    GLsizei written = 0;
    glGetProgramBinary(id, length, &written, &header.format, bytes.data() + sizeof header);
    if (glGetError() != GL_NO_ERROR || written <= 0) return;
    bytes.resize(sizeof header + static_cast<size_t>(written));
    std::memcpy(header.magic, kKeptMagic, sizeof header.magic);
    header.driverHash = Fnv1a(driver);
    header.length = static_cast<uint32_t>(written);
    header.checksum = Fnv1a(std::string_view(reinterpret_cast<const char*>(bytes.data()) + sizeof header,
                                             static_cast<size_t>(written)));
    std::memcpy(bytes.data(), &header, sizeof header);
    std::string error;
    if (!FileSystem::WriteReplacing(file, bytes.data(), bytes.size(), error)) {
      WarnOnce("shader programs: not kept: " + error);
    }
  }

  // The full text is the key, so the same problem with two different shader paths is logged twice,
  // while one repeated every frame is logged once.
  void WarnOnce(const std::string& line) {
    if (warned.insert(line).second) Log::Warning(line);
  }

  std::string ReadSource(const std::string& path, std::string& error) const {
    std::string text;
    if (!content.ReadText(path, text, error)) return {};
    return text;
  }

  static std::string WithDefines(const std::string& source, const std::vector<std::string>& keywords) {
    std::string defines;
    for (const std::string& k : keywords) {
      // The keyword FOG turns "#version 300 es", newline, body into "#version 300 es", "#define
      // FOG 1", body. A keyword that is not a plain name is left out, though it still counts in
      // GetProgram's cache key.
      if (IsPlainName(k)) defines += "#define " + k + " 1\n";
    }
    // #version must stay the first line.
    const size_t lineEnd = source.find('\n');
    if (source.rfind("#version", 0) == 0 && lineEnd != std::string::npos) {
      return source.substr(0, lineEnd + 1) + defines + source.substr(lineEnd + 1);
    }
    return "#version 300 es\n" + defines + source;
  }

  // On failure returns 0 with the driver's log in `error`, the shader object already deleted. A
  // nonzero result belongs to the caller.
  static GLuint Compile(GLenum stage, const std::string& source, const std::string& file, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      std::array<char, 2048> log{};
      glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
      error = file + ": does not compile: " + log.data();
      glDeleteShader(shader);
      return 0;
    }
    return shader;
  }

  /// Links `vertSource` and `fragSource` into a new program; 0 with `error`
  /// set when either does not compile or they do not link.
  GLuint Build(const std::string& shader, const std::string& vertSource, const std::string& fragSource,
               std::string& error) const {
    GLuint id = 0;
    GLuint vert = Compile(GL_VERTEX_SHADER, vertSource, shader + ".vert", error);
    GLuint frag = vert ? Compile(GL_FRAGMENT_SHADER, fragSource, shader + ".frag", error) : 0;
    if (vert && frag) {
      id = glCreateProgram();
      // Asked before linking, so that the driver keeps what it can hand back.
      if (!programFolder.empty()) glProgramParameteri(id, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
      glAttachShader(id, vert);
      glAttachShader(id, frag);
      glLinkProgram(id);
      GLint ok = 0;
      glGetProgramiv(id, GL_LINK_STATUS, &ok);
      if (!ok) {
        std::array<char, 2048> log{};
        glGetProgramInfoLog(id, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = shader + ": does not link: " + log.data();
        glDeleteProgram(id);
        id = 0;
      }
    }
    if (vert) glDeleteShader(vert);
    if (frag) glDeleteShader(frag);
    return id;
  }

  /// The program for a shader path and keyword set; null (with a warning,
  /// once) if it does not build. Built on first use; with a program folder,
  /// a binary kept there by an earlier start is loaded instead of compiling,
  /// and what is compiled is kept for the next.
  Program* GetProgram(const std::string& shader, const std::vector<std::string>& keywords, std::string* errorOut = nullptr) {
    std::string& key = programKey;
    key.assign(shader);
    for (const std::string& k : keywords) {
      key += '|';
      key += k;
    }
    auto it = programs.find(key);
    if (it != programs.end()) return it->second.id ? &it->second : nullptr;
    Program& program = programs[key];
    std::string error;
    std::string vertSource = ReadSource(shader + ".vert", error);
    std::string fragSource = vertSource.empty() ? std::string() : ReadSource(shader + ".frag", error);
    if (!vertSource.empty() && !fragSource.empty()) {
      vertSource = WithDefines(vertSource, keywords);
      fragSource = WithDefines(fragSource, keywords);
      std::filesystem::path kept;
      if (!programFolder.empty() && binaryFormats > 0) {
        kept = programFolder / ProgramFileName(vertSource, fragSource);
        program.id = LoadKept(kept);
      }
      if (!program.id) {
        program.id = Build(shader, vertSource, fragSource, error);
        if (program.id && !kept.empty()) Keep(program.id, kept);
      }
    }
    if (!program.id) {
      if (errorOut) *errorOut = error;
      WarnOnce("shader " + error);
      return nullptr;
    }
    GLint count = 0;
    glGetProgramiv(program.id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
      std::array<char, 256> name{};
      GLint size = 0;
      GLenum type = 0;
      glGetActiveUniform(program.id, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), nullptr, &size, &type,
                         name.data());
      std::string uniformName(name.data());
      const GLint location = glGetUniformLocation(program.id, uniformName.c_str());
      if (const size_t bracket = uniformName.find('['); bracket != std::string::npos) uniformName.resize(bracket);
      program.uniforms[uniformName] = {location, type, size};
      if (type == GL_SAMPLER_2D) program.samplers.push_back(uniformName);
    }
    return &program;
  }

  // Leaves the new texture bound on the active unit. `rgba` must hold width * height * 4 bytes.
  GLuint CreateTexture(int width, int height, const uint8_t* rgba, bool repeat) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return id;
  }

  GLuint TextureOf(const Texture& texture) {
    const uint32_t handle = texture.gpuHandle;
    // The serial in the upper bits must be ours, otherwise the slot number belongs to another
    // backend and the texture is uploaded afresh. Stored slots count from 1, hence the final - 1.
    if (handle && (handle >> kIndexBits) == serial) return textures[(handle & ((1u << kIndexBits) - 1)) - 1];
    if (texture.width <= 0 || texture.height <= 0 ||
        texture.pixels.size() < static_cast<size_t>(texture.width) * texture.height * 4) {
      // No usable size or too few bytes (a 4 x 4 texture needs 64) draws as white. No handle is
      // stored, so the texture is uploaded once its pixels have arrived.
      return white;
    }
    // Content textures repeat so that a scrolled main texture offset wraps around.
    textures.push_back(CreateTexture(texture.width, texture.height, texture.pixels.data(), true));
    // Taken after push_back, so the size is already the slot number counted from 1.
    texture.gpuHandle = (serial << kIndexBits) | static_cast<uint32_t>(textures.size());
    return textures.back();
  }

  // The reference points into a vector that the next new mesh may reallocate, so use it before
  // calling this again. Geometry is uploaded once: changing the mesh's arrays afterwards has no
  // effect while its handle stands.
  const MeshBuffers& MeshOf(const MeshData& mesh) {
    const uint32_t handle = mesh.gpuHandle;
    if (handle && (handle >> kIndexBits) == serial) return meshes[(handle & ((1u << kIndexBits) - 1)) - 1];
    MeshBuffers b;
    std::vector<float> interleaved;
    interleaved.reserve(mesh.positions.size() * 8);
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
      // Arrays shorter than `positions` are filled in: the normal points up and the texture
      // coordinate is (0, 0).
      const glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
      const glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
      interleaved.insert(interleaved.end(),
                         {mesh.positions[i].x, mesh.positions[i].y, mesh.positions[i].z, n.x, n.y, n.z, uv.x, uv.y});
    }
    glGenVertexArrays(1, &b.vao);
    glBindVertexArray(b.vao);
    glGenBuffers(1, &b.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &b.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // Eight floats, 32 bytes a vertex: position at byte 0, normal at 12, texture coordinate at 24.
    // Attribute numbers 0, 1 and 2 have to match the mesh shaders.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // The vertex array remembers its index buffer, so it is unbound before other code can bind a
    // different one into it.
    glBindVertexArray(0);
    b.count = static_cast<GLsizei>(mesh.indices.size());
    meshes.push_back(b);
    mesh.gpuHandle = (serial << kIndexBits) | static_cast<uint32_t>(meshes.size());
    return meshes.back();
  }

  /// Creates the texture and framebuffer of a render texture on first use.
  bool EnsureTarget(RenderTexture& target) {
    // The handle alone is not enough: it may have been made by another backend, while the set
    // lists only targets created here.
    if (target.gpuFramebuffer && renderTextures.count(&target)) return true;
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // A texture that asked for half floats gets them; one that asked for
    // full floats gets them where the GPU can render into them.
    const GLenum wanted =
        target.RequestedFormat() == RenderTexture::Format::RGBA16F ? GL_RGBA16F : renderTargetFormat;
    const bool full = wanted == GL_RGBA32F;
    // One level without mipmaps, so the filter chosen below must not be a mipmap filter or the
    // texture would be incomplete.
    glTexStorage2D(GL_TEXTURE_2D, 1, wanted, target.Width(), target.Height());
    // 32-bit float textures filter only with OES_texture_float_linear.
    const GLint filter = (!full || floatLinear) ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      glDeleteFramebuffers(1, &framebuffer);
      glDeleteTextures(1, &texture);
      if (full) {
        // Lowers the format for all later targets too. The retry then asks for half floats, so
        // `full` is false and it cannot recurse a second time.
        renderTargetFormat = GL_RGBA16F;
        Log::Warning("render textures: RGBA32F colour targets are not available here; using RGBA16F (half floats)");
        return EnsureTarget(target);
      }
      WarnOnce("render textures: no float colour target is available; render textures stay empty");
      return false;
    }
    target.gpuTexture = texture;
    target.gpuFramebuffer = framebuffer;
    target.format_ = full ? RenderTexture::Format::RGBA32F : RenderTexture::Format::RGBA16F;
    // Registration is what lets ReleaseRenderTexture and the destructor find and delete these
    // objects.
    renderTextures.insert(&target);
    // A new target starts transparent black, not with whatever memory held.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
  }

  // A render texture wins when a slot holds both kinds, and white stands in when there is nothing
  // usable.
  GLuint TextureFor(const Material::TextureSlot& slot) {
    if (slot.renderTexture) {
      return EnsureTarget(*slot.renderTexture) ? slot.renderTexture->gpuTexture : white;
    }
    if (slot.texture) return TextureOf(*slot.texture);
    return white;
  }

  /// Binds `material`'s properties to the uniforms `program` declares; names
  /// the program does not have, or of another type, are skipped.
  void ApplyMaterial(const Program& program, const Material& material, glm::vec4 tint,
                     const std::map<std::string, GLuint>& overrides = {}) {
    bool mainTextured = false;
    for (size_t unit = 0; unit < program.samplers.size(); ++unit) {
      const std::string& name = program.samplers[unit];
      GLuint id = white;
      if (auto o = overrides.find(name); o != overrides.end()) {
        id = o->second;
      } else if (auto t = material.Textures().find(name); t != material.Textures().end()) {
        id = TextureFor(t->second);
      }
      if (id != white && name == "_MainTex") mainTextured = true;
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
      glBindTexture(GL_TEXTURE_2D, id);
      glUniform1i(program.Location(name), static_cast<GLint>(unit));
    }
    glActiveTexture(GL_TEXTURE0);
    // Untextured, the main texture is white: a look-up that changes nothing.
    if (const GLint location = program.Location("u_mainTexCount"); location >= 0) {
      glUniform1i(location, mainTextured ? 1 : 0);
    }
    const auto setVec4 = [&](std::string_view name, glm::vec4 v) {
      const UniformInfo* u = program.Find(name);
      if (u && u->type == GL_FLOAT_VEC4) glUniform4fv(u->location, 1, &v.x);
    };
    for (const auto& [name, value] : material.Colors()) {
      if (name != "_Color") setVec4(name, value);
    }
    for (const auto& [name, value] : material.Vectors()) setVec4(name, value);
    for (const auto& [name, value] : material.Floats()) {
      const UniformInfo* u = program.Find(name);
      if (u && u->type == GL_FLOAT) glUniform1f(u->location, value);
    }
    setVec4("_Color", material.GetColor("_Color") * tint);
    const glm::vec2 scale = material.mainTextureScale, offset = material.MainTextureOffset();
    setVec4("_MainTex_ST", glm::vec4(scale, offset));
  }
};

namespace {

static_assert(RenderFrame::kMaxOccluders <= 32, "occluder masks are 32 bits");

/// Hands `program` only the contact-shadow spheres that can darken some
/// point of `draw`'s world box (a sphere reaches four radii), with the box
/// of their reach for the shader's first test. Most of a room's
/// tiles get none, and their pixels skip the contact shadow altogether.
void SetOccluders(Program& program, const RenderFrame& frame, const MeshDraw& draw) {
  const GLint countLocation = program.Location("u_occluderCount");
  if (countLocation < 0) return;
  const int self = static_cast<int>(&draw - frame.meshes.data());
  std::array<glm::vec4, RenderFrame::kMaxOccluders> chosen;
  uint32_t mask = 0;
  int count = 0;
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (int i = 0; i < frame.occluderCount; ++i) {
    // A convex mesh's surface faces away from its own centre: its own
    // sphere leaves it alone anyway.
    if (frame.occluderMesh[static_cast<size_t>(i)] == self) continue;
    const glm::vec4& o = frame.occluders[static_cast<size_t>(i)];
    const glm::vec3 centre(o);
    const float reach = 4.0f * o.w;
    const glm::vec3 outside = glm::max(glm::max(draw.boundsMin - centre, centre - draw.boundsMax), glm::vec3(0.0f));
    if (glm::dot(outside, outside) > reach * reach) continue;
    chosen[static_cast<size_t>(count++)] = o;
    mask |= 1u << i;
    lo = glm::min(lo, centre - glm::vec3(reach));
    hi = glm::max(hi, centre + glm::vec3(reach));
  }
  if (mask == program.occluderMask) return;
  program.occluderMask = mask;
  glUniform1i(countLocation, count);
  if (count == 0) return;
  glUniform4fv(program.Location("u_occluders"), count, &chosen[0].x);
  glUniform3fv(program.Location("u_occluderMin"), 1, &lo.x);
  glUniform3fv(program.Location("u_occluderMax"), 1, &hi.x);
}

}  // namespace

GlesBackend::GlesBackend() : state_(std::make_unique<State>()) {}

// GL ignores the name 0 in its delete calls, so a backend that Create() abandoned halfway is
// cleaned up by the same code.
GlesBackend::~GlesBackend() {
  State& s = *state_;
  for (auto& [key, program] : s.programs) {
    if (program.id) glDeleteProgram(program.id);
  }
  for (const MeshBuffers& b : s.meshes) {
    glDeleteVertexArrays(1, &b.vao);
    glDeleteBuffers(1, &b.vbo);
    glDeleteBuffers(1, &b.ibo);
  }
  if (!s.textures.empty()) glDeleteTextures(static_cast<GLsizei>(s.textures.size()), s.textures.data());
  for (RenderTexture* t : s.renderTextures) {
    glDeleteFramebuffers(1, &t->gpuFramebuffer);
    glDeleteTextures(1, &t->gpuTexture);
    // Zeroed because the RenderTexture can outlive this backend and would otherwise keep names
    // that no longer exist.
    t->gpuFramebuffer = 0;
    t->gpuTexture = 0;
  }
  glDeleteTextures(1, &s.white);
  glDeleteTextures(1, &s.shadowTexture);
  glDeleteFramebuffers(1, &s.shadowFramebuffer);
  glDeleteTextures(1, &s.fontTexture);
  glDeleteSamplers(1, &s.clampSampler);
  for (GLuint vao : {s.effectVao, s.uiVao, s.blitVao}) glDeleteVertexArrays(1, &vao);
  for (GLuint vbo : {s.effectVbo, s.uiVbo}) glDeleteBuffers(1, &vbo);
}

int GlesBackend::ShadowMapSize() const { return state_->shadowMapSize; }

void GlesBackend::KeepProgramsIn(const std::filesystem::path& folder) { state_->programFolder = folder; }

std::unique_ptr<GlesBackend> GlesBackend::Create(const std::filesystem::path& contentRoot, std::string& error,
                                                 int shadowMapSize) {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) {
    error = "no OpenGL ES context is current";
    return nullptr;
  }
  int major = 0;
  if (std::sscanf(version, "OpenGL ES %d", &major) != 1 || major < 3) {
    error = std::string("OpenGL ES 3.0 is needed, the context is ") + version;
    return nullptr;
  }
  std::unique_ptr<GlesBackend> backend(new GlesBackend());
  State& s = *backend->state_;
  s.content = Assets(contentRoot);
  s.serial = gNextSerial++ & ((1u << (32 - kIndexBits)) - 1);
  if (s.serial == 0) s.serial = gNextSerial++;
  // Nothing is compiled yet: each program is built when first drawn with, so
  // the first frame pays only for what it shows. Missing built-in shaders
  // are still found here, before any frame.
  for (const char* shader : {"shaders/lit", "shaders/color", "shaders/ui", "shaders/blit", "shaders/depth"}) {
    for (const char* stage : {".vert", ".frag"}) {
      if (s.ReadSource(std::string(shader) + stage, error).empty()) {
        if (error.empty()) error = std::string(shader) + stage + ": empty";
        return nullptr;
      }
    }
  }
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  s.driver = std::string(renderer ? renderer : "?") + "\n" + version;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &s.binaryFormats);
  const uint8_t white[4] = {255, 255, 255, 255};
  s.white = s.CreateTexture(1, 1, white, true);
  glGenSamplers(1, &s.clampSampler);
  glSamplerParameteri(s.clampSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(s.clampSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(s.clampSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(s.clampSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glGenVertexArrays(1, &s.effectVao);
  glBindVertexArray(s.effectVao);
  glGenBuffers(1, &s.effectVbo);
  glBindBuffer(GL_ARRAY_BUFFER, s.effectVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex),
                        reinterpret_cast<void*>(offsetof(ColoredVertex, color)));
  glGenVertexArrays(1, &s.uiVao);
  glBindVertexArray(s.uiVao);
  glGenBuffers(1, &s.uiVbo);
  glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
  for (GLuint i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(i * sizeof(glm::vec2)));
  }
  glGenVertexArrays(1, &s.blitVao);
  glBindVertexArray(0);

  s.renderTargetFormat = HasExtension("GL_EXT_color_buffer_float") ? GL_RGBA32F : GL_RGBA16F;
  if (s.renderTargetFormat != GL_RGBA32F) {
    Log::Warning("render textures: RGBA32F colour targets are not available here; using RGBA16F (half floats)");
  }
  s.floatLinear = HasExtension("GL_OES_texture_float_linear");
  // The sun's depth, compared in hardware (sampler2DShadow) for soft edges.
  glGenTextures(1, &s.shadowTexture);
  glBindTexture(GL_TEXTURE_2D, s.shadowTexture);
  GLint largest = 2048;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  s.shadowMapSize = std::clamp(shadowMapSize, 256, std::max(256, static_cast<int>(largest)));
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, s.shadowMapSize, s.shadowMapSize);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &s.shadowFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, s.shadowTexture, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Warning("shadows: no depth framebuffer here; drawing without shadows");
    glDeleteFramebuffers(1, &s.shadowFramebuffer);
    s.shadowFramebuffer = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  s.blitMaterial = std::make_unique<Material>("shaders/blit");

  std::string fontError;
  if (!(s.font = FontAtlas::Load(s.content, kFont, fontError))) {
    Log::Warning("fonts: " + fontError + "; text is not drawn");
  } else {
    glGenTextures(1, &s.fontTexture);
    glBindTexture(GL_TEXTURE_2D, s.fontTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, s.font->Width(), s.font->Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 s.font->Pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
  return backend;
}

bool GlesBackend::DrawShadowMap(const RenderFrame& frame, glm::mat4& shadowMatrix) {
  State& s = *state_;
  if (!s.shadowFramebuffer || frame.lights.empty() || !frame.lights[0].castsShadows) return false;
  Program* depth = s.GetProgram("shaders/depth", {});
  if (!depth) return false;
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  bool any = false;
  for (const MeshDraw& draw : frame.meshes) {
    if (!draw.mesh || !draw.material || draw.material->transparent) continue;
    lo = glm::min(lo, draw.boundsMin);
    hi = glm::max(hi, draw.boundsMax);
    any = true;
  }
  if (!any) return false;
  // An orthographic box around the casters' bounding sphere, seen along the sun.
  const glm::vec3 centre = 0.5f * (lo + hi);
  const float radius = std::clamp(0.5f * glm::length(hi - lo), 0.5f, kMaxShadowRadius);
  const glm::vec3 direction = glm::normalize(frame.lights[0].direction);
  const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 lightView = glm::lookAt(centre - direction * (2.0f * radius), centre, up);
  const glm::mat4 lightProjection = glm::ortho(-radius, radius, -radius, radius, 0.01f, 4.0f * radius);
  const glm::mat4 lightViewProjection = lightProjection * lightView;
  // Clip space -1..1 to texture space 0..1.
  const glm::mat4 toTexture = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
  shadowMatrix = toTexture * lightViewProjection;

  // A resting scene casts the same shadow frame after frame: when the sun's
  // box and every caster (its buffers and its place) are what the map was
  // last drawn from, the map still holds them.
  std::vector<ShadowCaster>& casters = s.shadowCasters;
  bool same = s.shadowValid && s.shadowViewProjection == lightViewProjection;
  size_t count = 0;
  for (const MeshDraw& draw : frame.meshes) {
    if (!draw.mesh || !draw.material || draw.material->transparent) continue;
    const MeshBuffers& buffers = s.MeshOf(*draw.mesh);
    const ShadowCaster caster{buffers.vao, buffers.count, draw.model};
    if (count < casters.size()) {
      same = same && casters[count] == caster;
      casters[count] = caster;
    } else {
      same = false;
      casters.push_back(caster);
    }
    ++count;
  }
  same = same && count == casters.size();
  casters.resize(count);
  s.shadowViewProjection = lightViewProjection;
  s.shadowValid = true;
  if (same) return true;

  glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFramebuffer);
  glViewport(0, 0, s.shadowMapSize, s.shadowMapSize);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  // Both faces cast, so a plane or an open shape still throws a shadow.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(depth->id);
  glUniformMatrix4fv(depth->Location("u_lightViewProjection"), 1, GL_FALSE, &lightViewProjection[0][0]);
  for (const ShadowCaster& caster : casters) {
    glUniformMatrix4fv(depth->Location("u_model"), 1, GL_FALSE, &caster.model[0][0]);
    glBindVertexArray(caster.vao);
    glDrawElements(GL_TRIANGLES, caster.count, GL_UNSIGNED_INT, nullptr);
  }
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
  return true;
}

// Relies on the GL_LEQUAL that DrawScene sets: with a strict less, a backdrop at the cleared depth
// would fail the test everywhere. A sky alpha of zero or less keeps the flat clear.
void GlesBackend::DrawBackdrop(const RenderFrame& frame) {
  State& s = *state_;
  if (frame.skyColor.w <= 0.0f) return;
  // Missing shader: the flat clear stays, with one warning.
  Program* program = s.GetProgram("shaders/sky", {});
  if (!program) return;
  // Depth tested (LEQUAL) against the cleared far plane, never written.
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glUseProgram(program->id);
  glUniform4fv(program->Location("u_bottomColor"), 1, &frame.clearColor.x);
  glUniform4fv(program->Location("u_topColor"), 1, &frame.skyColor.x);
  glBindVertexArray(s.blitVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  // Depth writes and culling go back on; blending stays off, and the see-through pass turns it on
  // itself.
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

void GlesBackend::DrawScene(const RenderFrame& frame) {
  State& s = *state_;
  ++s.frame;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, frame.viewportSize.x, frame.viewportSize.y);
  glDepthMask(GL_TRUE);
  glClearColor(frame.clearColor.x, frame.clearColor.y, frame.clearColor.z, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The view flips z (our cameras look along +Z), which mirrors the winding.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  const glm::mat4 viewProjection = frame.projection * frame.view;
  glm::mat4 shadowMatrix(1.0f);
  const bool shadows = DrawShadowMap(frame, shadowMatrix);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, frame.viewportSize.x, frame.viewportSize.y);
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, s.shadowTexture);
  glActiveTexture(GL_TEXTURE0);
  std::array<glm::vec4, kMaxLights> lightVector{};
  std::array<glm::vec4, kMaxLights> lightColor{};
  const int lightCount = std::min(static_cast<int>(frame.lights.size()), kMaxLights);
  // Suns first, then lamps (the Renderer already orders them so), each kind
  // lit by its own loop in the shader; suns normalized here, not per pixel.
  int sunCount = 0;
  for (int i = 0; i < lightCount; ++i) {
    if (frame.lights[static_cast<size_t>(i)].directional) ++sunCount;
  }
  for (int i = 0, sun = 0, lamp = sunCount; i < lightCount; ++i) {
    const LightData& l = frame.lights[static_cast<size_t>(i)];
    const size_t slot = static_cast<size_t>(l.directional ? sun++ : lamp++);
    lightVector[slot] = l.directional ? glm::vec4(glm::normalize(l.direction), 0.0f) : glm::vec4(l.position, 1.0f);
    lightColor[slot] = glm::vec4(l.color, l.range);
  }

  const auto drawMesh = [&](const MeshDraw& draw) {
    const Material& material = *draw.material;
    Program* program = s.GetProgram(material.Shader(), material.Keywords());
    if (!program) program = s.GetProgram(Material::kDefaultShader, {});
    if (!program) return;
    glUseProgram(program->id);
    if (program->frameUniforms != s.frame) {
      program->frameUniforms = s.frame;
      glUniformMatrix4fv(program->Location("u_viewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
      glUniform3fv(program->Location("u_cameraPosition"), 1, &frame.cameraPosition.x);
      glUniform3fv(program->Location("u_ambient"), 1, &frame.ambient.x);
      glUniform1i(program->Location("u_lightCount"), lightCount);
      glUniform1i(program->Location("u_sunCount"), sunCount);
      glUniform4fv(program->Location("u_lightVector"), kMaxLights, &lightVector[0].x);
      glUniform4fv(program->Location("u_lightColor"), kMaxLights, &lightColor[0].x);
      glUniformMatrix4fv(program->Location("u_shadowMatrix"), 1, GL_FALSE, &shadowMatrix[0][0]);
      // Shadows take two thirds of the sun: soft, coloured by the ambient, never black.
      glUniform1f(program->Location("u_shadowStrength"), shadows ? 0.65f : 0.0f);
      glUniform2f(program->Location("u_shadowTexel"), 1.0f / s.shadowMapSize, 1.0f / s.shadowMapSize);
      glUniform1i(program->Location("u_shadowMap"), kShadowUnit);
      program->occluderMask = ~0u;
    }
    SetOccluders(*program, frame, draw);
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(draw.model)));
    glUniformMatrix4fv(program->Location("u_model"), 1, GL_FALSE, &draw.model[0][0]);
    glUniformMatrix3fv(program->Location("u_normalMatrix"), 1, GL_FALSE, &normalMatrix[0][0]);
    s.ApplyMaterial(*program, material, draw.tint);
    const MeshBuffers& buffers = s.MeshOf(*draw.mesh);
    glBindVertexArray(buffers.vao);
    glDrawElements(GL_TRIANGLES, buffers.count, GL_UNSIGNED_INT, nullptr);
  };

  std::vector<const MeshDraw*>& transparent = s.transparent;
  transparent.clear();
  for (const MeshDraw& draw : frame.meshes) {
    if (!draw.mesh || !draw.material) continue;
    // A see-through colour (a fading prop) blends even without the flag.
    if (draw.material->transparent || draw.tint.w * draw.material->GetColor("_Color").w < 1.0f) {
      transparent.push_back(&draw);
    } else {
      drawMesh(draw);
    }
  }
  // After the opaque meshes, at the far plane: only the pixels they left
  // empty are shaded (early depth test), before anything see-through.
  DrawBackdrop(frame);
  if (!transparent.empty()) {
    // Back to front by the object's origin: enough for a few props. Equal
    // distances keep the frame's order (the draws lie in one array, so their
    // addresses are that order) without stable_sort's buffer.
    std::sort(transparent.begin(), transparent.end(), [&](const MeshDraw* a, const MeshDraw* b) {
      const glm::vec3 pa(a->model[3]), pb(b->model[3]);
      const float da = glm::dot(pa - frame.cameraPosition, pa - frame.cameraPosition);
      const float db = glm::dot(pb - frame.cameraPosition, pb - frame.cameraPosition);
      return da != db ? da > db : a < b;
    });
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (const MeshDraw* draw : transparent) drawMesh(*draw);
  }

  if (!frame.effectTriangles.empty()) {
    if (Program* program = s.GetProgram("shaders/color", {})) {
      glUseProgram(program->id);
      glUniformMatrix4fv(program->Location("u_viewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
      glEnable(GL_BLEND);
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
      glBindVertexArray(s.effectVao);
      glBindBuffer(GL_ARRAY_BUFFER, s.effectVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.effectTriangles.size() * sizeof(ColoredVertex)),
                   frame.effectTriangles.data(), GL_STREAM_DRAW);
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(frame.effectTriangles.size()));
    }
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

namespace {

// Corners of [min, max] turned by `degrees` (clockwise on a y-down screen)
// about the rectangle's centre `pivot`.
glm::vec2 Turn(glm::vec2 p, glm::vec2 pivot, float degrees) {
  // Unrotated corners are returned exactly, without rounding from sine and cosine.
  if (degrees == 0.0f) return p;
  const float a = glm::radians(degrees);
  const float c = std::cos(a), sn = std::sin(a);
  const glm::vec2 d = p - pivot;
  // At 90 degrees an offset of (1, 0) becomes (0, 1), from right to down, which is clockwise on a
  // y-down screen.
  return pivot + glm::vec2(d.x * c - d.y * sn, d.x * sn + d.y * c);
}

// Appends two triangles, a-b-c and a-c-d, with the corners running from the top left. Only
// positions are turned; the texture and local coordinates stay with their corners, so the picture
// rotates with the rectangle.
void PushUiQuad(std::vector<UiVertex>& out, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                glm::vec2 localMin, glm::vec2 localMax, glm::vec2 pivot, float degrees) {
  const UiVertex a{Turn(min, pivot, degrees), uvMin, localMin};
  const UiVertex b{Turn({max.x, min.y}, pivot, degrees), {uvMax.x, uvMin.y}, {localMax.x, localMin.y}};
  const UiVertex c{Turn(max, pivot, degrees), uvMax, localMax};
  const UiVertex d{Turn({min.x, max.y}, pivot, degrees), {uvMin.x, uvMax.y}, {localMin.x, localMax.y}};
  out.insert(out.end(), {a, b, c, a, c, d});
}

// Pixels of a w x h area (origin top left, y down) to clip space.
glm::mat4 PixelsToClip(glm::vec2 size) {
  glm::mat4 m(1.0f);
  // For 800 x 600, pixel (0, 0) goes to (-1, 1), (400, 300) to (0, 0) and (800, 600) to (1, -1).
  m[0][0] = 2.0f / size.x;
  m[1][1] = -2.0f / size.y;
  m[3][0] = -1.0f;
  m[3][1] = 1.0f;
  return m;
}

/// The state both UI passes share: the default framebuffer, the UI shader on
/// texture unit 0, alpha blending, no culling, the UI vertex buffer. Null when
/// the shader is unavailable (the pass then draws nothing).
Program* BeginUiPass(GlesBackend::State& s, glm::ivec2 viewportSize) {
  // Depth testing and the blend factors are not set here; they remain the caller's business.
  Program* program = s.GetProgram("shaders/ui", {});
  if (!program) return nullptr;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, viewportSize.x, viewportSize.y);
  glUseProgram(program->id);
  glUniform1i(program->Location("u_texture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(s.uiVao);
  // A vertex array does not remember the plain array buffer binding, and the uploads in both
  // passes write to whatever is bound there.
  glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
  return program;
}

}  // namespace

void GlesBackend::DrawUi(const UiDrawList& list, const glm::mat4& viewProjection, glm::ivec2 viewportSize) {
  State& s = *state_;
  if (list.items.empty()) return;
  Program* program = BeginUiPass(s, viewportSize);
  if (!program) return;
  glBindSampler(0, s.clampSampler);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  const glm::mat4 screenToClip = PixelsToClip(list.referenceSize);
  std::vector<UiVertex>& vertices = s.uiVertices;
  // World canvases belong to the scene and go first, depth tested against it;
  // screen canvases then lie over everything. Each keeps the list's order.
  std::vector<const UiDrawItem*>& ordered = s.uiOrdered;
  ordered.clear();
  for (const UiDrawItem& item : list.items) {
    if (item.worldSpace) ordered.push_back(&item);
  }
  for (const UiDrawItem& item : list.items) {
    if (!item.worldSpace) ordered.push_back(&item);
  }
  for (const UiDrawItem* itemPointer : ordered) {
    const UiDrawItem& item = *itemPointer;
    if (item.color.w <= 0.0f) continue;
    vertices.clear();
    const glm::vec2 pivot = 0.5f * (item.min + item.max);
    GLuint texture = s.white;
    bool coverage = false;
    if (item.kind == UiDrawItem::Kind::Text) {
      if (!s.font || item.text.empty()) continue;
      texture = s.fontTexture;
      coverage = true;
      s.font->Layout(item.text, item.fontSize, item.min, item.max, item.alignment, s.glyphs);
      for (const GlyphQuad& g : s.glyphs) {
        PushUiQuad(vertices, g.min, g.max, g.uvMin, g.uvMax, {0, 0}, {1, 1}, pivot, item.rotation);
      }
    } else {
      if (item.kind == UiDrawItem::Kind::Image && item.texture) texture = s.TextureOf(*item.texture);
      PushUiQuad(vertices, item.min, item.max, item.uvMin, item.uvMax, {0, 0}, {1, 1}, pivot, item.rotation);
    }
    if (vertices.empty()) continue;
    const glm::mat4 toClip = item.worldSpace ? viewProjection * item.canvasToWorld : screenToClip;
    if (item.worldSpace && !item.overScene) {
      glEnable(GL_DEPTH_TEST);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    glUniformMatrix4fv(program->Location("u_pixelToClip"), 1, GL_FALSE, &toClip[0][0]);
    glUniform4fv(program->Location("u_color"), 1, &item.color.x);
    glUniform1f(program->Location("u_coverageFromRed"), coverage ? 1.0f : 0.0f);
    glUniform1f(program->Location("u_radialFill"), item.kind == UiDrawItem::Kind::Image ? item.radialFill : 1.0f);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  }
  glBindSampler(0, 0);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

void GlesBackend::DrawGuiTextures(const std::vector<GuiTextureDraw>& draws, glm::ivec2 viewportSize) {
  State& s = *state_;
  if (draws.empty()) return;
  Program* program = BeginUiPass(s, viewportSize);
  if (!program) return;
  glDisable(GL_DEPTH_TEST);
  const glm::mat4 toClip = PixelsToClip(glm::vec2(viewportSize));
  glUniformMatrix4fv(program->Location("u_pixelToClip"), 1, GL_FALSE, &toClip[0][0]);
  glUniform1f(program->Location("u_coverageFromRed"), 0.0f);
  glUniform1f(program->Location("u_radialFill"), 1.0f);
  std::vector<UiVertex>& vertices = s.uiVertices;
  for (const GuiTextureDraw& draw : draws) {
    GLuint texture = s.white;
    if (draw.renderTexture) {
      auto* target = const_cast<RenderTexture*>(draw.renderTexture);
      if (!s.EnsureTarget(*target)) continue;
      texture = target->gpuTexture;
    } else if (draw.texture) {
      texture = s.TextureOf(*draw.texture);
    }
    vertices.clear();
    const glm::vec2 min(draw.rect.x, draw.rect.y), max = min + glm::vec2(draw.rect.z, draw.rect.w);
    PushUiQuad(vertices, min, max, {0, 0}, {1, 1}, {0, 0}, {1, 1}, min, 0.0f);
    glUniform4fv(program->Location("u_color"), 1, &draw.tint.x);
    if (draw.alphaBlend) {
      glEnable(GL_BLEND);
    } else {
      glDisable(GL_BLEND);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  }
  glEnable(GL_BLEND);
  glBindVertexArray(0);
  glEnable(GL_DEPTH_TEST);
}

// The answer for full floats can turn from true to false during a run, once EnsureTarget has
// fallen back to half floats.
bool GlesBackend::SupportsRenderTextureFormat(RenderTexture::Format format) const {
  return format == RenderTexture::Format::RGBA16F || state_->renderTargetFormat == GL_RGBA32F;
}

void GlesBackend::Blit(const Texture* texture, const RenderTexture* source, RenderTexture& destination,
                       const Material* material) {
  State& s = *state_;
  // Sampling a texture while rendering into it is undefined in GL, so this case is refused.
  if (source == &destination) {
    s.WarnOnce("RenderTexture::Blit: source and destination are the same texture; nothing copied");
    return;
  }
  if (!s.EnsureTarget(destination)) return;
  GLuint sourceId = s.white;
  // A render texture takes precedence over a plain one, and with neither the source is white.
  if (source) {
    auto* src = const_cast<RenderTexture*>(source);
    if (s.EnsureTarget(*src)) sourceId = src->gpuTexture;
  } else if (texture) {
    sourceId = s.TextureOf(*texture);
  }
  const Material& m = material ? *material : *s.blitMaterial;
  Program* program = s.GetProgram(m.Shader(), m.Keywords());
  // If the material's shader is unavailable, the plain blit shader copies the source instead.
  if (!program) program = s.GetProgram("shaders/blit", {});
  if (!program) return;
  glBindFramebuffer(GL_FRAMEBUFFER, destination.gpuFramebuffer);
  glViewport(0, 0, destination.Width(), destination.Height());
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glUseProgram(program->id);
  s.ApplyMaterial(*program, m, glm::vec4(1.0f), {{"_MainTex", sourceId}});
  glBindVertexArray(s.blitVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glEnable(GL_DEPTH_TEST);
}

bool GlesBackend::ReadRenderTexture(const RenderTexture& texture, std::vector<float>& rgba) {
  State& s = *state_;
  // False for a target that has never been used or that another backend created; nothing is
  // created just to be read.
  if (!texture.gpuFramebuffer || !s.renderTextures.count(const_cast<RenderTexture*>(&texture))) return false;
  // Four floats a pixel: a 2 x 2 target fills 16.
  rgba.assign(static_cast<size_t>(texture.Width()) * texture.Height() * 4, 0.0f);
  glBindFramebuffer(GL_FRAMEBUFFER, texture.gpuFramebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // Row 0 is v = 0, which is the top of the image (content textures upload top row first).
  glReadPixels(0, 0, texture.Width(), texture.Height(), GL_RGBA, GL_FLOAT, rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return glGetError() == GL_NO_ERROR;
}

bool GlesBackend::ReadFramebuffer(glm::ivec2 size, std::vector<uint8_t>& rgba, std::string& error) {
  if (size.x <= 0 || size.y <= 0) {
    error = "nothing drawn yet";
    return false;
  }
  std::vector<uint8_t> bottomUp(static_cast<size_t>(size.x) * size.y * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Clears errors left by earlier calls, so the check after the read reports only this one.
  while (glGetError() != GL_NO_ERROR) {
  }
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = "glReadPixels failed (GL error " + std::to_string(e) + ")";
    return false;
  }
  // GL's rows run bottom up; PNG rows top down. The picture is opaque.
  rgba.resize(bottomUp.size());
  const size_t row = static_cast<size_t>(size.x) * 4;
  for (int y = 0; y < size.y; ++y) {
    // With a height of 3, output row 0 comes from GL row 2 and row 2 from row 0.
    std::memcpy(&rgba[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(size.y - 1 - y) * row], row);
  }
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

// Call this before the render texture is destroyed: the set holds its bare address, and the
// destructor would otherwise write through it.
void GlesBackend::ReleaseRenderTexture(RenderTexture& texture) {
  State& s = *state_;
  // Nothing happens for a target that this backend did not create or has already released, so a
  // second call does no harm.
  if (!s.renderTextures.erase(&texture)) return;
  glDeleteFramebuffers(1, &texture.gpuFramebuffer);
  glDeleteTextures(1, &texture.gpuTexture);
  texture.gpuFramebuffer = 0;
  texture.gpuTexture = 0;
}

}  // namespace engine
