/*
 * Holds the GLSL text of the built-in shaders and answers what a material needs to draw with one
 * of them. MakeShaders pairs vertex and fragment sources with the properties they read, and All
 * builds that table on first use and then keeps it unchanged, so pointers and references into it
 * stay good. A draw goes from a material's shader name through ForMaterial to a table entry, then
 * through Resolve to one value per declared property. Compose is separate: it turns an entry's
 * source into text that a given GLSL dialect accepts. The one piece of state that changes later is
 * the set of shader names already warned about, which a mutex guards.
 */
#include "engine/render/ShaderLibrary.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "engine/core/Log.h"

namespace engine::render {
namespace {

// Attributes keep fixed locations (bound before linking) so one vertex layout serves every shader.
const char* kSurfaceVertex = R"(
in vec3 a_position;
in vec3 a_normal;
in vec2 a_uv;
in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_viewProjection;
uniform mat3 u_normalMatrix;
out vec3 v_worldPosition;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_worldPosition = world.xyz;
  v_normal = u_normalMatrix * a_normal;
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_viewProjection * world;
}
)";

// Scene lighting and fog shared by the surface shaders.
const char* kSceneFragment = R"(
in vec3 v_worldPosition;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
uniform vec3 u_lightDirection;  // the way the light travels
uniform vec3 u_lightColor;      // colour times intensity; black without a light
uniform int u_ambientMode;      // 0 flat, 1 trilight
uniform vec3 u_ambientSky;
uniform vec3 u_ambientEquator;
uniform vec3 u_ambientGround;
uniform vec3 u_cameraPosition;
uniform vec3 u_fogColor;
uniform vec3 u_fogParams;       // start, end, on (0 or 1)
vec3 Ambient(vec3 n) {
  if (u_ambientMode == 0) return u_ambientSky;
  return n.y >= 0.0 ? mix(u_ambientEquator, u_ambientSky, n.y) : mix(u_ambientEquator, u_ambientGround, -n.y);
}
vec3 ApplyFog(vec3 color, vec3 worldPosition) {
  if (u_fogParams.z < 0.5) return color;
  float d = distance(u_cameraPosition, worldPosition);
  float keep = clamp((u_fogParams.y - d) / max(u_fogParams.y - u_fogParams.x, 0.0001), 0.0, 1.0);
  return mix(u_fogColor, color, keep);
}
)";

// Not a complete shader: the inputs, o_color, Ambient and ApplyFog come from kSceneFragment, which
// MakeShaders puts in front. The diffuse term is 1 facing the light, 0.25 side-on, and reaches 0
// where the dot product is -1/3. The rim is 0 where the surface faces the camera and grows to
// _RimStrength at the silhouette; being multiplied by the light colour, it vanishes without a
// light. Emission is added before fog, so distant glowing surfaces fade too.
const char* kLitBody = R"(
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform float _RimStrength;
uniform sampler2D _MainTex;
void main() {
  vec3 n = normalize(v_normal);
  vec4 albedo = _Color * v_color * texture(_MainTex, v_uv);
  // Wrapped diffuse: the side away from the light still reads as a shape, not a hole.
  float diffuse = clamp(dot(n, -u_lightDirection) * 0.75 + 0.25, 0.0, 1.0);
  vec3 toCamera = normalize(u_cameraPosition - v_worldPosition);
  float rim = pow(1.0 - clamp(dot(n, toCamera), 0.0, 1.0), 3.0) * _RimStrength;
  vec3 color = albedo.rgb * (Ambient(n) + u_lightColor * diffuse) + rim * u_lightColor + _EmissionColor.rgb;
  o_color = vec4(ApplyFog(color, v_worldPosition), albedo.a);
}
)";

// Also needs kSceneFragment in front. It ignores the light and the ambient colours but still
// applies fog, so an unlit mesh fades with distance like its lit neighbours.
const char* kUnlitBody = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
void main() {
  vec4 albedo = _Color * v_color * texture(_MainTex, v_uv);
  o_color = vec4(ApplyFog(albedo.rgb, v_worldPosition), albedo.a);
}
)";

// The inside of a cut: bright and nearly flat so every cut reads at a glance.
const char* kCutFaceBody = R"(
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform sampler2D _MainTex;
void main() {
  vec3 n = normalize(v_normal);
  vec4 albedo = _Color * v_color * texture(_MainTex, v_uv);
  float light = 0.85 + 0.25 * max(dot(n, -u_lightDirection), 0.0);
  vec3 color = albedo.rgb * light + _EmissionColor.rgb;
  o_color = vec4(ApplyFog(color, v_worldPosition), albedo.a);
}
)";

// The hull is pushed out along normals averaged over shared corners, so hard-edged boxes get a
// closed outline instead of one with gaps at each corner.
const char* kOutlineVertex = R"(
in vec3 a_position;
in vec3 a_outlineNormal;
uniform mat4 u_model;
uniform mat4 u_viewProjection;
uniform mat3 u_normalMatrix;
uniform float _OutlineWidth;
out vec3 v_worldPosition;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  vec3 n = u_normalMatrix * a_outlineNormal;
  world.xyz += (dot(n, n) > 0.0 ? normalize(n) : vec3(0.0)) * _OutlineWidth;
  v_worldPosition = world.xyz;
  gl_Position = u_viewProjection * world;
}
)";

// Repeats the fog formula of ApplyFog because this source is used without kSceneFragment, whose
// other inputs kOutlineVertex does not write; a change to one formula has to be made in the other,
// or outlines and their meshes fade differently. With fog from 10 to 30 and a distance of 25, (30
// - 25) / 20 keeps 0.25 of the outline colour. The alpha of _OutlineColor is not used.
const char* kOutlineFragment = R"(
in vec3 v_worldPosition;
out vec4 o_color;
uniform vec4 _OutlineColor;
uniform vec3 u_cameraPosition;
uniform vec3 u_fogColor;
uniform vec3 u_fogParams;
void main() {
  vec3 color = _OutlineColor.rgb;
  if (u_fogParams.z > 0.5) {
    float d = distance(u_cameraPosition, v_worldPosition);
    color = mix(u_fogColor, color, clamp((u_fogParams.y - d) / max(u_fogParams.y - u_fogParams.x, 0.0001), 0.0, 1.0));
  }
  o_color = vec4(color, 1.0);
}
)";

// One triangle that covers the screen, made from the vertex index (no buffers needed).
const char* kFullScreenVertex = R"(
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Turns each pixel back into a view direction: the point at depth 1 goes through the inverse
// matrix, the division by w undoes the perspective, and subtracting the camera position leaves the
// ray. Above the horizon the gradient reaches _TopColor at dir.y = 1 / 2.4, about 0.42; below it,
// _GroundColor is reached at dir.y = -1/3.
const char* kSkyFragment = R"(
in vec2 v_uv;
out vec4 o_color;
uniform mat4 u_inverseViewProjection;
uniform vec3 u_cameraPosition;
uniform vec4 _TopColor;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
void main() {
  vec4 far = u_inverseViewProjection * vec4(v_uv * 2.0 - 1.0, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - u_cameraPosition);
  // Most of the gradient happens in the first 25 degrees above the horizon, which is all the sky a
  // portrait camera looking along the path sees.
  vec3 color = dir.y >= 0.0 ? mix(_HorizonColor.rgb, _TopColor.rgb, pow(clamp(dir.y * 2.4, 0.0, 1.0), 0.75))
                            : mix(_HorizonColor.rgb, _GroundColor.rgb, clamp(-dir.y * 3.0, 0.0, 1.0));
  o_color = vec4(color, 1.0);
}
)";

// Particles and trails arrive already placed in the world by the CPU.
const char* kStreamVertex = R"(
in vec3 a_position;
in vec2 a_uv;
in vec4 a_color;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// Draws a soft disc inside the quad: full alpha out to 0.55 of the radius, then a smooth fade to
// nothing at 1. The quad's corners lie at about 1.41, so they are discarded along with other
// nearly invisible pixels.
const char* kParticleFragment = R"(
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  float r = length(v_uv * 2.0 - 1.0);
  float alpha = v_color.a * (1.0 - smoothstep(0.55, 1.0, r));
  if (alpha <= 0.003) discard;
  o_color = vec4(v_color.rgb, alpha);
}
)";

// Fades across the trail's width, taken from v_uv.y: full alpha in the middle (0.5), 0.75 of it at
// 0.25, and none at the borders 0 and 1. Fading along the length has to come from the vertex
// colours, since v_uv.x is not read.
const char* kTrailFragment = R"(
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  float edge = abs(v_uv.y * 2.0 - 1.0);
  o_color = vec4(v_color.rgb, v_color.a * (1.0 - edge * edge));
}
)";

// The screen's coloured edge. The distance from the centre has the screen's shape taken out (_Aspect:
// width over height, 1), so the edge is round on any screen and 1 in the corners; a stronger
// _Falloff both deepens the colour and reaches further in.
const char* kVignetteFragment = R"(
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Falloff;
uniform vec4 _Aspect;
void main() {
  vec3 source = texture(_MainTex, v_uv).rgb;
  vec2 shape = max(abs(_Aspect.xy), vec2(0.0001));
  float r = length((v_uv - vec2(0.5)) * 2.0 * shape) / length(shape);
  float strength = clamp(_Falloff, 0.0, 1.0);
  float k = smoothstep(mix(0.95, 0.25, strength), 1.0, r) * strength * clamp(_Color.a, 0.0, 1.0);
  o_color = vec4(mix(source, _Color.rgb, k), 1.0);
}
)";

// Darkness over the screen but around up to four lights. Each light is (viewport x, viewport y,
// depth, intensity); a light behind the camera, or an unused entry (all zero), shows nothing. Within
// _MaxDistance (in viewport units) of a light the picture shows in the light's colour, fading out
// over the outer _Smoothness part of that distance.
const char* kFogOfWarFragment = R"(
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D _MainTex;
uniform vec4 m_lightPositions[4];
uniform vec4 m_lightColors[4];
uniform float _MaxDistance;
uniform float _Smoothness;
void main() {
  vec3 source = texture(_MainTex, v_uv).rgb;
  float reach = max(_MaxDistance, 0.0001);
  float inner = reach * (1.0 - clamp(_Smoothness, 0.0, 1.0)) - 0.0001;
  vec3 light = vec3(0.0);
  for (int i = 0; i < 4; ++i) {
    vec4 p = m_lightPositions[i];
    if (p.z <= 0.0) continue;
    float seen = 1.0 - smoothstep(inner, reach, distance(v_uv, p.xy));
    light += m_lightColors[i].rgb * (seen * max(p.w, 0.0));
  }
  o_color = vec4(source * clamp(light, 0.0, 1.0), 1.0);
}
)";

// Passes the picture through unchanged except for alpha, which is set to 1 whatever the source
// holds.
const char* kCopyFragment = R"(
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D _MainTex;
void main() { o_color = vec4(texture(_MainTex, v_uv).rgb, 1.0); }
)";

// The canvas: triangles in screen pixels, a texture with straight alpha times the vertex colour.
const char* kUiVertex = R"(
in vec3 a_position;
in vec2 a_uv;
in vec4 a_color;
uniform vec4 u_screen;  // width, height in pixels
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position.xy / u_screen.xy * 2.0 - 1.0, 0.0, 1.0);
}
)";
// The colour is not multiplied by alpha here, so the blending has to do that.
const char* kUiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
uniform sampler2D _MainTex;
void main() { o_color = texture(_MainTex, v_uv) * v_color; }
)";

// Builds the table in the field order of ShaderInfo: name, kind, vertex source, fragment source,
// properties; passes is left out and stays 1. A property's name must match its uniform in the
// source, and the array size 4 in FogOfWar must match both the GLSL arrays and the loop over them.
// Defaults apply when a material sets nothing: Vignette with _Falloff 0 leaves the picture's
// colours as they are, while FogOfWar without lights turns it black.
std::vector<ShaderInfo> MakeShaders() {
  using P = PropertyType;
  // A std::string, because two const char pointers cannot be joined with +.
  std::string scene = kSceneFragment;
  return {
      {"Lit", ShaderKind::Surface, kSurfaceVertex, scene + kLitBody,
       {{"_Color", P::Color, {1, 1, 1, 1}}, {"_EmissionColor", P::Color, {0, 0, 0, 0}},
        {"_RimStrength", P::Float, {0.3f, 0, 0, 0}}, {"_MainTex", P::Texture, {1, 1, 1, 1}}}},
      {"Unlit", ShaderKind::Surface, kSurfaceVertex, scene + kUnlitBody,
       {{"_Color", P::Color, {1, 1, 1, 1}}, {"_MainTex", P::Texture, {1, 1, 1, 1}}}},
      {"CutFace", ShaderKind::Surface, kSurfaceVertex, scene + kCutFaceBody,
       {{"_Color", P::Color, {1.0f, 0.86f, 0.62f, 1}}, {"_EmissionColor", P::Color, {0.12f, 0.08f, 0.04f, 0}},
        {"_MainTex", P::Texture, {1, 1, 1, 1}}}},
      {"Outline", ShaderKind::Outline, kOutlineVertex, kOutlineFragment,
       {{"_OutlineColor", P::Color, {1, 1, 1, 1}}, {"_OutlineWidth", P::Float, {0.03f, 0, 0, 0}}}},
      {"Sky", ShaderKind::Sky, kFullScreenVertex, kSkyFragment,
       {{"_TopColor", P::Color, {0.35f, 0.62f, 0.95f, 1}}, {"_HorizonColor", P::Color, {0.92f, 0.86f, 0.8f, 1}},
        {"_GroundColor", P::Color, {0.6f, 0.55f, 0.5f, 1}}}},
      {"Particle", ShaderKind::Particle, kStreamVertex, kParticleFragment, {}},
      {"Trail", ShaderKind::Trail, kStreamVertex, kTrailFragment, {}},
      {"Vignette", ShaderKind::Post, kFullScreenVertex, kVignetteFragment,
       {{"_MainTex", P::Texture, {1, 1, 1, 1}}, {"_Color", P::Color, {0, 0, 0, 1}}, {"_Falloff", P::Float, {0, 0, 0, 0}},
        {"_Aspect", P::Vector, {1, 1, 0, 0}}}},
      {"FogOfWar", ShaderKind::Post, kFullScreenVertex, kFogOfWarFragment,
       {{"_MainTex", P::Texture, {1, 1, 1, 1}}, {"m_lightPositions", P::VectorArray, {0, 0, 0, 0}, 4},
        {"m_lightColors", P::VectorArray, {0, 0, 0, 0}, 4}, {"_MaxDistance", P::Float, {1, 0, 0, 0}},
        {"_Smoothness", P::Float, {1, 0, 0, 0}}}},
      {"Copy", ShaderKind::Post, kFullScreenVertex, kCopyFragment, {{"_MainTex", P::Texture, {1, 1, 1, 1}}}},
      {"UI", ShaderKind::Ui, kUiVertex, kUiFragment, {{"_MainTex", P::Texture, {1, 1, 1, 1}}}},
  };
}

}  // namespace

const std::vector<ShaderInfo>& ShaderLibrary::All() {
  // A local static is initialized once, even when several threads arrive together, and being const
  // it never reallocates. Find, ForMaterial and ResolvedProperty::property rely on that when they
  // hand out addresses inside it.
  static const std::vector<ShaderInfo> shaders = MakeShaders();
  return shaders;
}

// A linear search for the exact, case-sensitive name. The result points into the shared table, so
// callers must not free it.
const ShaderInfo* ShaderLibrary::Find(const std::string& name) {
  for (const ShaderInfo& s : All()) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

const ShaderInfo& ShaderLibrary::ForMaterial(const Material& material) {
  const ShaderInfo* shader = Find(material.shader);
  // A known name is not enough: "Trail" or "UI" is found but also falls back to "Lit", since those
  // kinds are not drawn from a material.
  if (shader && (shader->kind == ShaderKind::Surface || shader->kind == ShaderKind::Post)) return *shader;
  static std::mutex mutex;
  static std::set<std::string> reported;
  {
    // Covers the shared set, so ForMaterial may be called from several threads; the usual path for
    // a valid shader returns above without taking the lock.
    std::lock_guard lock(mutex);
    // insert reports true only the first time a name goes in. The key is the shader name, so a
    // second material with the same bad name falls back without a message.
    if (reported.insert(material.shader).second) {
      core::Log::Warning("ShaderLibrary: ForMaterial: material '" + material.name + "' names shader '" + material.shader +
                         "', which cannot draw a material; drawing it with 'Lit'");
    }
  }
  // Dereferenced without a check, so the table must keep an entry called "Lit".
  return *Find("Lit");
}

std::string ShaderLibrary::Compose(const std::string& source, ShaderDialect dialect, ShaderStage stage) {
  std::string header;
  if (dialect == ShaderDialect::Glsl330) {
    // GLSL wants the version directive before anything but comments and white space, so further
    // header text has to follow this line.
    header = "#version 330 core\n";
  } else {
    header = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    // GLSL ES defaults sampler2D to low precision, so fragment shaders ask for more.
    if (stage == ShaderStage::Fragment) header += "precision mediump sampler2D;\n";
  }
  return header + source;
}

bool ShaderLibrary::Declares(const Material& material, const std::string& property) {
  // Uses Find, not ForMaterial: a material with an unknown shader declares nothing here, although
  // it is drawn with the properties of "Lit".
  const ShaderInfo* shader = Find(material.shader);
  if (!shader) return false;
  for (const ShaderProperty& p : shader->properties) {
    if (p.name == property) return true;
  }
  return false;
}

// Gives one entry per declared property, in the shader's order, looking only in the material's map
// for that type; material values the shader does not declare are left out. Each entry keeps a
// pointer into `shader`, which must therefore outlive the result.
std::vector<ResolvedProperty> ShaderLibrary::Resolve(const Material& material, const ShaderInfo& shader) {
  std::vector<ResolvedProperty> resolved;
  resolved.reserve(shader.properties.size());
  for (const ShaderProperty& p : shader.properties) {
    // Starts from the default, so each case below only has to act when the material has a value.
    ResolvedProperty r{&p, p.defaultValue, {}, {}, false};
    switch (p.type) {
      case PropertyType::Color:
        if (auto it = material.colors.find(p.name); it != material.colors.end()) r.value = it->second, r.fromMaterial = true;
        break;
      case PropertyType::Float:
        if (auto it = material.floats.find(p.name); it != material.floats.end()) {
          // Floats travel in x, the same layout as the defaults: 0.3 becomes (0.3, 0, 0, 0).
          r.value = glm::vec4(it->second, 0.0f, 0.0f, 0.0f);
          r.fromMaterial = true;
        }
        break;
      case PropertyType::Vector:
        if (auto it = material.vectors.find(p.name); it != material.vectors.end()) r.value = it->second, r.fromMaterial = true;
        break;
      case PropertyType::VectorArray:
        // Sized and filled before the copy, which writes only into existing elements. The max
        // keeps a negative size from turning into a huge one in the cast.
        r.values.assign(static_cast<size_t>(std::max(p.arraySize, 0)), p.defaultValue);
        if (auto it = material.vectorArrays.find(p.name); it != material.vectorArrays.end()) {
          // Copies what fits: of 4 entries, a material giving 2 sets the first two and leaves the
          // others at the default, and one giving 6 loses its last two. fromMaterial becomes true
          // either way.
          std::copy_n(it->second.begin(), std::min(it->second.size(), r.values.size()), r.values.begin());
          r.fromMaterial = true;
        }
        break;
      case PropertyType::Texture:
        // Only the address is stored here; `value` keeps the default colour.
        if (auto it = material.textures.find(p.name); it != material.textures.end()) r.texture = it->second, r.fromMaterial = true;
        break;
    }
    resolved.push_back(std::move(r));
  }
  return resolved;
}

}  // namespace engine::render
