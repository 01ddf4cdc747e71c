/*
 * Turns a frame's sorted quads, already grouped into batches, into GL draw calls. Initialize must
 * succeed with a context current; after that Draw clears the target, uploads the quads as one
 * vertex buffer, prepares the lights and hands each batch to DrawOneBatch, which picks a program
 * by light count and gets its picture from TextureFor, uploaded on first use or after a repaint.
 * Opaque quads go first when there is a depth buffer; otherwise drawing order alone decides what
 * covers what. Textures, the index buffer and the fitted light curve are kept between frames.
 */
#include "engine/backends/gl/gl_renderer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "engine/backends/gl/gl_api.h"
#include "engine/core/log.h"
#include "engine/render/material.h"

namespace engine {

namespace {
// Two floats of position, two of uv and four of colour; padding or a further field would change
// the layout that the attribute pointers in Initialize describe.
static_assert(sizeof(DrawVertex) == 8 * sizeof(float), "vertices are uploaded as they are");

// Depth comes from the vertex and not from the matrix: it is multiplied by p.w so that the divide
// by w gives it back unchanged. vWorld is the position before the transform, which the lit shader
// measures light distances from. The four locations match the attribute numbers in Initialize.
const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in highp float aDepth;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
out vec2 vWorld;
void main() {
  vUv = aUv;
  vColor = aColor;
  vWorld = aPosition;
  vec4 p = uTransform * vec4(aPosition, 0.0, 1.0);
  gl_Position = vec4(p.xy, aDepth * p.w, p.w);
}
)";

const char* kUnlitFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vWorld;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Lit surfaces no light reaches: the ambient light alone.
const char* kAmbientFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vWorld;
uniform sampler2D uTexture;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
  vec4 base = texture(uTexture, vUv) * vColor;
  fragColor = vec4(base.rgb * uAmbient, base.a);
}
)";

// Built once for each number of lights a batch may have (LIGHTS, defined ahead of it): a loop of
// constant length unrolls into straight code reading its uniforms at fixed places. A pixel outside
// a light's radius skips its curve.
const char* kLitFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vWorld;
uniform sampler2D uTexture;
uniform vec3 uAmbient;
uniform vec4 uLightPosition[LIGHTS];  // x, y, 1 / radius
uniform vec4 uLightCurve[LIGHTS];     // the falloff polynomial's coefficients
uniform vec3 uLightColor[LIGHTS];     // colour times intensity
out vec4 fragColor;
void main() {
  vec4 base = texture(uTexture, vUv) * vColor;
  vec3 light = uAmbient;
  for (int i = 0; i < LIGHTS; ++i) {
    vec2 d = (vWorld - uLightPosition[i].xy) * uLightPosition[i].z;
    float near = dot(d, d);
    if (near < 1.0) {
      float t = 1.0 - sqrt(near);
      vec4 c = uLightCurve[i];
      light += uLightColor[i] * max(t * (c.x + t * (c.y + t * (c.z + t * c.w))), 0.0);
    }
  }
  fragColor = vec4(base.rgb * light, base.a);
}
)";

// GLSL wants its version line first, so it is joined on here, ahead of the LIGHTS define that
// Initialize puts into the body. Returns 0 after logging when the compile fails, and BuildProgram
// checks for that.
unsigned Compile(GLenum kind, const char* body, const char* name) {
  const std::string source = std::string(STEELWAVE_GLSL_VERSION) + body;
  const char* text = source.c_str();
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[1024] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    DefaultLog().Error(std::string("GL: shader ") + name + " does not compile: " + info);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// An alpha-only picture samples as white with its alpha. WebGL 2 has no texture swizzle: there it
// goes up as luminance and alpha (two bytes a pixel, luminance white); elsewhere one red byte, read
// as alpha.
void UploadAlpha(const Texture& texture) {
#ifdef __EMSCRIPTEN__
  // Bytes 10 and 200 become 255, 10, 255, 200: all start at 255 and only each second one, the
  // alpha, is overwritten.
  std::vector<std::uint8_t> pairs(texture.rgba.size() * 2, 255);
  for (std::size_t i = 0; i < texture.rgba.size(); ++i) pairs[2 * i + 1] = texture.rgba[i];
  glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, texture.width, texture.height, 0, GL_LUMINANCE_ALPHA,
               GL_UNSIGNED_BYTE, pairs.data());
#else
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture.width, texture.height, 0, GL_RED, GL_UNSIGNED_BYTE,
               texture.rgba.data());
  // The swizzle is kept in the texture object, so drawing needs no special case: a stored 128
  // reads as about (1, 1, 1, 0.5).
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
#endif
}

// Both modes scale the source colour by its alpha, so colours are expected not to be
// premultiplied. Additive keeps all of the colour below and leaves the target's alpha alone; the
// other mode also accumulates coverage: alpha 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
void SetBlend(BlendMode mode) {
  if (mode == BlendMode::Additive)
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  else
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}
}  // namespace

GlRenderer::~GlRenderer() {
  if (!initialized_) return;
  for (const GpuTexture& t : gpuTextures_)
    if (t.id) glDeleteTextures(1, &t.id);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(unlit_.id);
  for (const Program& lit : lit_) glDeleteProgram(lit.id);
  glDeleteProgram(ambient_.id);
}

bool GlRenderer::BuildProgram(Program& program, const char* fragmentSource, const char* name) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, name);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
  if (!vs || !fs) return false;
  program.id = glCreateProgram();
  glAttachShader(program.id, vs);
  glAttachShader(program.id, fs);
  glLinkProgram(program.id);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[1024] = {};
    glGetProgramInfoLog(program.id, sizeof info, nullptr, info);
    DefaultLog().Error(std::string("GL: program ") + name + " does not link: " + info);
    return false;
  }
  // A program that lacks a uniform gets -1 here, as unlit_ does for uAmbient, and GL ignores
  // values sent to -1. For the arrays the plain name gives the place of element 0.
  program.transform = glGetUniformLocation(program.id, "uTransform");
  program.texture = glGetUniformLocation(program.id, "uTexture");
  program.ambient = glGetUniformLocation(program.id, "uAmbient");
  program.lightPosition = glGetUniformLocation(program.id, "uLightPosition");
  program.lightColor = glGetUniformLocation(program.id, "uLightColor");
  program.lightCurve = glGetUniformLocation(program.id, "uLightCurve");
  return true;
}

bool GlRenderer::Initialize() {
  if (initialized_) return true;
  if (!BuildProgram(unlit_, kUnlitFragment, "unlit") || !BuildProgram(ambient_, kAmbientFragment, "ambient"))
    return false;
  for (std::size_t n = 1; n <= kMaxBatchLights; ++n) {
    const std::string source = "#define LIGHTS " + std::to_string(n) + "\n" + kLitFragment;
    if (!BuildProgram(lit_[n - 1], source.c_str(), "lit")) return false;
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glEnableVertexAttribArray(0);
  // The vertex array records these settings, so Draw only has to bind it. Offsets taken within
  // DrawVertex hold in GpuVertex because it starts with one, followed by the depth.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                        reinterpret_cast<const void*>(offsetof(DrawVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                        reinterpret_cast<const void*>(offsetof(DrawVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                        reinterpret_cast<const void*>(offsetof(DrawVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                        reinterpret_cast<const void*>(offsetof(GpuVertex, depth)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBindVertexArray(0);
  // Opaque quads are drawn nearest first over a depth buffer when the framebuffer has one.
  GLint depthBits = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
  // A failed query counts as no depth buffer, and Draw then keeps to plain drawing order.
  if (glGetError() != GL_NO_ERROR) depthBits = 0;
  depthBits_ = depthBits;
  initialized_ = true;
  return true;
}

std::string GlRenderer::Version() const {
  const GLubyte* version = glGetString(GL_VERSION);
  const GLubyte* renderer = glGetString(GL_RENDERER);
  return std::string(version ? reinterpret_cast<const char*>(version) : "?") + " on " +
         (renderer ? reinterpret_cast<const char*>(renderer) : "?");
}

// Draw has to bind the vertex array first, as the index buffer is bound into it. The indices
// depend only on the number of quads, so they are rebuilt only to grow: with room for 300 quads,
// asking for 301 makes room for 856. Quad 1 gives 4, 5, 6 and 4, 6, 7.
void GlRenderer::EnsureIndices(std::size_t quads) {
  if (quads <= indexQuads_) return;
  const std::size_t capacity = std::max<std::size_t>(quads, indexQuads_ * 2 + 256);
  std::vector<std::uint32_t> indices;
  indices.reserve(capacity * 6);
  for (std::uint32_t q = 0; q < capacity; ++q) {
    const std::uint32_t b = q * 4;
    for (std::uint32_t i : {b, b + 1, b + 2, b, b + 2, b + 3}) indices.push_back(i);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  indexQuads_ = capacity;
}

bool GlRenderer::Holds(TextureId id, std::uint64_t revision) const {
  return id < gpuTextures_.size() && gpuTextures_[id].id && gpuTextures_[id].revision == revision;
}

// Asking Holds first lets an uploaded picture be drawn even when its pixels are no longer in
// memory. The white fallback goes one call deep at most, since the white texture is excluded from
// that branch.
unsigned GlRenderer::TextureFor(TextureId id, const TextureStore& textures) {
  const Texture* texture = textures.Get(id);
  if (texture && Holds(id, texture->revision)) return gpuTextures_[id].id;
  // A picture the render system did not paint (or repaint) before this frame shows white until it is.
  if ((!texture || !texture->OnCpu()) && id != kWhiteTexture) return TextureFor(kWhiteTexture, textures);
  if (!texture) return 0;
  if (gpuTextures_.size() <= id) gpuTextures_.resize(std::size_t(id) + 1);
  // Taken after the resize, which may move the table's entries.
  GpuTexture& gpu = gpuTextures_[id];
  if (!gpu.id) glGenTextures(1, &gpu.id);
  glBindTexture(GL_TEXTURE_2D, gpu.id);
  // Rows are packed tightly; at GL's default of 4, the rows of an alpha picture 5 pixels wide
  // would be read as 8 bytes apart.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (texture->options.format == TextureFormat::Alpha8)
    UploadAlpha(*texture);
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->rgba.data());
  const bool nearest = texture->options.filter == TextureFilter::Nearest;
  const GLint mag = nearest ? GL_NEAREST : GL_LINEAR;
  GLint min = mag;
  if (texture->options.mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    min = nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
  }
  // GL's default minifying filter expects mipmaps, and a texture without them would count as
  // incomplete, so the filter is set in either case. Magnifying has no mipmap modes.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gpu.revision = texture->revision;
  return gpu.id;
}

// Keeps the order of frame.lights, since batches name their lights by index.
void GlRenderer::PrepareLights(const RenderFrame& frame) {
  gpuLights_.clear();
  for (const PointLight& light : frame.lights) {
    GpuLight gpu;
    // The shader scales distances by the inverse radius: with radius 4, a pixel 2 units away gets
    // a distance of 0.5 and so t = 0.5. The lower bound keeps a radius of 0 from dividing by zero.
    gpu.position = {light.position.x, light.position.y, 1.0f / std::max(light.radius, 1e-4f), 0.0f};
    gpu.color = light.color * light.intensity;
    // Arenas give all their lights one falloff; its fit is kept from frame to frame.
    if (light.falloff != curveFalloff_) {
      curveFalloff_ = light.falloff;
      curve_ = FalloffPolynomial(light.falloff);
    }
    gpu.curve = curve_;
    gpuLights_.push_back(gpu);
  }
}

// The counts sent match the program's LIGHTS, because DrawOneBatch picks the program by
// lights.count. Light k starts at 4k in positions and curves and at 3k in colors, so light 2
// begins at 8 and 6.
void GlRenderer::SetLights(const Program& program, const BatchLights& lights) {
  float positions[kMaxBatchLights * 4] = {};
  float curves[kMaxBatchLights * 4] = {};
  float colors[kMaxBatchLights * 3] = {};
  for (std::size_t k = 0; k < lights.count; ++k) {
    // A light past the frame's shines nowhere: zero colour.
    if (lights.index[k] >= gpuLights_.size()) continue;
    const GpuLight& light = gpuLights_[lights.index[k]];
    std::memcpy(positions + k * 4, glm::value_ptr(light.position), sizeof(float) * 4);
    std::memcpy(curves + k * 4, glm::value_ptr(light.curve), sizeof(float) * 4);
    std::memcpy(colors + k * 3, glm::value_ptr(light.color), sizeof(float) * 3);
  }
  glUniform4fv(program.lightPosition, GLsizei(lights.count), positions);
  glUniform4fv(program.lightCurve, GLsizei(lights.count), curves);
  glUniform3fv(program.lightColor, GLsizei(lights.count), colors);
}

void GlRenderer::Draw(const RenderFrame& frame, const TextureStore& textures) {
  lastDrawCalls_ = 0;
  if (!initialized_) return;
  const Screen& screen = frame.screen;
  glViewport(0, 0, screen.width, screen.height);
  // A scissor or a closed depth mask would limit the clear below as well, so both are reset first.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, frame.clearColor.a);
  glClearDepthf(1.0f);
  glClear(depthBits_ > 0 ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);

  const SortedItems items = frame.list.items();
  if (items.empty()) return;
  std::size_t opaqueCount = 0;
  for (const DrawItem& item : items) opaqueCount += item.opaque;
  // The n-th opaque quad sits at depth 1 - n / (count + 1), nearer the later it is drawn; every
  // other quad sits half a step nearer than the last opaque one before it, so it shows over
  // those drawn before it and is hidden by those after it, as in drawing order.
  const float step = 1.0f / float(opaqueCount + 1);
  std::size_t opaqueSeen = 0;
  vertices_.clear();
  vertices_.reserve(items.size() * 4);
  for (const DrawItem& item : items) {
    opaqueSeen += item.opaque;
    // With 3 opaque quads step is 0.25 and they sit at 0.75, 0.5 and 0.25; a blended quad between
    // the second and third gets 1 - 2.5 * 0.25 = 0.375. The push then maps 0..1 to GL's -1..1, so
    // 0.75 becomes 0.5.
    const float depth = 1.0f - (float(opaqueSeen) + (item.opaque ? 0.0f : 0.5f)) * step;
    for (const DrawVertex& v : item.v) vertices_.push_back({v, depth * 2.0f - 1.0f});
  }

  glBindVertexArray(vao_);
  EnsureIndices(items.size());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // A fresh store each frame lets the driver keep drawing from the old one (no mapping in WebGL).
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(GpuVertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);

  auto useTextureUnitZero = [](const Program& program) {
    glUseProgram(program.id);
    glUniform1i(program.texture, 0);
  };
  useTextureUnitZero(unlit_);
  useTextureUnitZero(ambient_);
  for (const Program& lit : lit_) useTextureUnitZero(lit);
  PrepareLights(frame);

  BatchState state;
  const std::vector<DrawBatch>& batches = frame.list.batches();
  const bool depthPass = depthBits_ > 0 && opaqueCount > 0;
  if (depthPass) {
    // Opaque quads first, nearest first, so the depth test spares the pixels they hide.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    for (auto it = batches.rbegin(); it != batches.rend(); ++it)
      if (it->opaque) DrawOneBatch(*it, frame, textures, state);
    // Blended quads are still tested against the opaque depths but write none of their own, so
    // they do not hide one another.
    glDepthMask(GL_FALSE);
  }
  for (const DrawBatch& batch : batches) {
    if (batch.opaque && depthPass) continue;
    // An opaque batch gets here only without the depth pass; the list then runs straight through
    // and later quads cover earlier ones.
    if (batch.opaque)
      glDisable(GL_BLEND);
    else
      glEnable(GL_BLEND);
    DrawOneBatch(batch, frame, textures, state);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

void GlRenderer::DrawOneBatch(const DrawBatch& batch, const RenderFrame& frame, const TextureStore& textures,
                              BatchState& state) {
  const bool lit = batch.material && batch.material->lit();
  const bool lightFree = lit && batch.lights.count == 0;
  // A batch with 3 lights takes lit_[2], so its count must not exceed kMaxBatchLights.
  const Program* program = !lit ? &unlit_ : lightFree ? &ambient_ : &lit_[batch.lights.count - 1];
  if (program != state.program) {
    glUseProgram(program->id);
    state.program = program;
    // Uniforms belong to a program, so the matrix is sent again after a switch. The lights survive
    // one, as state.lights remembers them separately for each light count.
    state.space = -1;
  }
  if (lit && !lightFree) {
    BatchState::Lights& given = state.lights[batch.lights.count - 1];
    if (!given.set || !(given.lights == batch.lights)) {
      SetLights(*program, batch.lights);
      given = {true, batch.lights};
    }
  }
  if (int(batch.space) != state.space) {
    const glm::mat4& m = batch.space == DrawSpace::World ? frame.worldToClip : frame.screenToClip;
    glUniformMatrix4fv(program->transform, 1, GL_FALSE, glm::value_ptr(m));
    state.space = int(batch.space);
  }
  if (lit) glUniform3fv(program->ambient, 1, glm::value_ptr(batch.material->ambient));
  glBindTexture(GL_TEXTURE_2D, TextureFor(batch.texture, textures));
  SetBlend(batch.blend);
  if (batch.clipped) {
    glEnable(GL_SCISSOR_TEST);
    // GL rejects negative scissor sizes, so an inverted rectangle becomes zero wide or high and
    // draws nothing.
    glScissor(GLint(batch.clipRect.x), GLint(batch.clipRect.y), GLsizei(std::max(0.0f, batch.clipRect.z)),
              GLsizei(std::max(0.0f, batch.clipRect.w)));
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  // first and count are in quads, while GL wants a number of indices and a byte offset: first = 10
  // starts at 10 * 6 * 4 = 240 bytes.
  glDrawElements(GL_TRIANGLES, GLsizei(batch.count * 6), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(batch.first * 6 * sizeof(std::uint32_t)));
  ++lastDrawCalls_;
}

// Reads the framebuffer bound at the time, so it has to be called after Draw and before the swap,
// with the context current. An empty size returns without touching GL.
Image GlRenderer::ReadPixels(int width, int height) const {
  Image image(width, height);
  if (image.Empty()) return image;
  std::vector<std::uint8_t> rows(std::size_t(width) * std::size_t(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL reads the bottom row first; images keep the top row first.
  const std::size_t stride = std::size_t(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(image.Data() + std::size_t(y) * stride, rows.data() + std::size_t(height - 1 - y) * stride, stride);
  // The window shows the frame opaque whatever blending left in the alpha channel.
  for (std::size_t i = 3; i < image.ByteSize(); i += 4) image.Data()[i] = 255;
  return image;
}

}  // namespace engine
