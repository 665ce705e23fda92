/*
 * Checks how materials meet shaders, and how render components are built from JSON templates.
 * ShaderLibrary finds a shader by name, and Resolve joins its declared properties with a
 * material's values, giving the value to draw and whether the material supplied it. Compose adds
 * the header a GLSL dialect needs to a shader's source. The template tests send JSON through the
 * component registry and the instantiator, then read the finished components or the path of the
 * reported mistake.
 */
#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/TemplateInstantiator.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostEffect.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/scene/World.h"

namespace {

using engine::render::Material;
using engine::render::ShaderDialect;
using engine::render::ShaderLibrary;
using engine::render::ShaderStage;

// Finds a resolved property by name. The result refers into the vector passed in, so a caller may
// use it on a temporary only within the same expression. An unknown name records a test failure
// and returns an empty entry, which lets the calling test go on.
const engine::render::ResolvedProperty& Property(const std::vector<engine::render::ResolvedProperty>& all, const std::string& name) {
  for (const auto& p : all) {
    if (p.property->name == name) return p;
  }
  static engine::render::ResolvedProperty none;
  ADD_FAILURE() << "no property " << name;
  return none;
}

TEST(RenderShaderLibrary, MaterialValuesOverrideDefaultsOnlyUnderTheirOwnKind) {
  Material m;
  m.shader = "Vignette";
  m.SetColor("_Color", {1, 0, 0, 0.5f});
  m.colors["_Falloff"] = {9, 9, 9, 9};  // a colour where the shader wants a float: ignored
  m.SetFloat("_Unknown", 3.0f);          // not declared by the shader: ignored
  auto resolved = ShaderLibrary::Resolve(m, *ShaderLibrary::Find("Vignette"));
  // The result has one entry for each property the shader declares, so _Unknown adds nothing to
  // it.
  ASSERT_EQ(resolved.size(), ShaderLibrary::Find("Vignette")->properties.size());
  EXPECT_EQ(Property(resolved, "_Color").value, glm::vec4(1, 0, 0, 0.5f));
  EXPECT_TRUE(Property(resolved, "_Color").fromMaterial);
  // The shader's own default, since the 9s were stored as a colour.
  EXPECT_EQ(Property(resolved, "_Falloff").value.x, 0.0f);
  EXPECT_FALSE(Property(resolved, "_Falloff").fromMaterial);
  // The same name stored as a float now takes effect, although the colour entry is still there.
  m.SetFloat("_Falloff", 0.7f);
  EXPECT_FLOAT_EQ(Property(ShaderLibrary::Resolve(m, *ShaderLibrary::Find("Vignette")), "_Falloff").value.x, 0.7f);
}

TEST(RenderShaderLibrary, ArrayPropertiesAlwaysHaveTheDeclaredLength) {
  const auto* fog = ShaderLibrary::Find("FogOfWar");
  ASSERT_NE(fog, nullptr);
  struct Case {
    const char* name;
    std::vector<glm::vec4> given;  // empty: the material holds no array
    std::vector<glm::vec4> drawn;
  } cases[] = {
      {"none given", {}, {glm::vec4(0), glm::vec4(0), glm::vec4(0), glm::vec4(0)}},
      {"short", {{1, 2, 3, 4}}, {{1, 2, 3, 4}, glm::vec4(0), glm::vec4(0), glm::vec4(0)}},
      {"long", {{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}, {4, 0, 0, 0}, {5, 0, 0, 0}},
       {{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}, {4, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    Material m;
    m.shader = "FogOfWar";
    // Left unset for the empty case, so that the material really holds no array and fromMaterial
    // must be false.
    if (!c.given.empty()) m.SetVectorArray("m_lightPositions", c.given);
    const auto resolved = ShaderLibrary::Resolve(m, *fog);
    const auto& p = Property(resolved, "m_lightPositions");
    // FogOfWar declares four elements. One given vector is followed by three zero vectors, and of
    // five given vectors the fifth is dropped.
    EXPECT_EQ(p.values, c.drawn) << c.name;
    EXPECT_EQ(p.fromMaterial, !c.given.empty()) << c.name;
  }
  Material m;
  m.shader = "FogOfWar";
  EXPECT_TRUE(ShaderLibrary::Declares(m, "m_lightColors"));
  m.shader = "Vignette";
  EXPECT_FALSE(ShaderLibrary::Declares(m, "m_lightColors"));
  m.shader = "NoSuchShader";
  // Declares does not fall back to Lit as ForMaterial does. Lit has a _Color, so falling back
  // would give true here.
  EXPECT_FALSE(ShaderLibrary::Declares(m, "_Color"));
}

TEST(RenderShaderLibrary, EveryDrawableShaderDeclaresItsMainColourAndAnUnknownShaderFallsBackToLit) {
  for (const char* name : {"Lit", "Unlit", "CutFace"}) {
    const auto* shader = ShaderLibrary::Find(name);
    ASSERT_NE(shader, nullptr) << name;
    Material m;
    m.shader = name;
    // Compares addresses: ForMaterial returns the library's own entry, not a copy.
    EXPECT_EQ(&ShaderLibrary::ForMaterial(m), shader);
    EXPECT_EQ(Property(ShaderLibrary::Resolve(m, *shader), "_Color").value, glm::vec4(1.0f)) << name << ": white by default";
  }
  // Starts capturing before the lookups below, because the warning is logged during them.
  engine::core::LogCapture log;
  Material odd;
  odd.shader = "NoSuchShader";
  EXPECT_EQ(ShaderLibrary::ForMaterial(odd).name, "Lit");
  Material outline;
  outline.shader = "Outline";  // exists, but only the renderer's own pass may use it
  EXPECT_EQ(ShaderLibrary::ForMaterial(outline).name, "Lit");
  EXPECT_TRUE(log.Contains(engine::core::LogLevel::Warning, "NoSuchShader"));
}

TEST(RenderShaderLibrary, ComposePutsTheDialectsHeaderFirst) {
  struct Case {
    ShaderDialect dialect;
    ShaderStage stage;
    const char* first;
    bool precision;
  } cases[] = {{ShaderDialect::Glsl330, ShaderStage::Vertex, "#version 330 core\n", false},
               {ShaderDialect::Glsl330, ShaderStage::Fragment, "#version 330 core\n", false},
               {ShaderDialect::GlslEs300, ShaderStage::Vertex, "#version 300 es\n", true},
               {ShaderDialect::GlslEs300, ShaderStage::Fragment, "#version 300 es\n", true}};
  for (const Case& c : cases) {
    std::string text = ShaderLibrary::Compose("void main() {}\n", c.dialect, c.stage);
    // Searching backwards from position 0 can only match at the very start, so this is a "starts
    // with" check. GLSL wants the version line before any other code.
    EXPECT_EQ(text.rfind(c.first, 0), 0u) << text;
    // Both ES stages get the default float precision line, and neither desktop stage does.
    EXPECT_EQ(text.find("precision highp float;") != std::string::npos, c.precision) << text;
    EXPECT_NE(text.find("void main() {}"), std::string::npos);
  }
  // Compose writes the version line, so one in a shader's own source would end up second and in
  // the wrong place.
  for (const auto& shader : ShaderLibrary::All()) {
    EXPECT_EQ(shader.vertex.find("#version"), std::string::npos) << shader.name << " must leave the version to Compose";
    EXPECT_EQ(shader.fragment.find("#version"), std::string::npos) << shader.name;
  }
}

// The component types have to be registered before Build can create them by name. SetUp does this
// before each test, so registering them again must be harmless.
class RenderTemplates : public ::testing::Test {
 protected:
  void SetUp() override { engine::render::RegisterComponents(); }
  // Builds one object in the fixture's world from JSON text. Content mistakes are collected in
  // errors, so callers check that list before they use the components.
  engine::scene::GameObject* Build(const char* json, engine::content::ContentErrors& errors) {
    engine::content::Template t{"Test", "test.json", engine::content::Json::parse(json)};
    return engine::content::TemplateInstantiator::Instantiate(t, world, nullptr, errors);
  }
  engine::scene::World world;
};

TEST_F(RenderTemplates, MeshComponentsReadTheirFieldsAndBuildTheMeshOnWake) {
  engine::content::ContentErrors errors;
  auto* object = Build(R"({"name": "Crate", "components": [
      {"type": "MeshFilter", "primitive": "Box", "size": [2, 1, 1]},
      {"type": "MeshRenderer", "outlineEnabled": true, "outlineColor": "#FF0000",
       "materials": [{"shader": "CutFace", "colors": {"_Color": [0, 1, 0, 1]}, "floats": {"_RimStrength": 0.5}}]}]})",
                       errors);
  ASSERT_TRUE(errors.empty()) << engine::content::JoinErrors(errors);
  auto* filter = object->GetComponent<engine::render::MeshFilter>();
  ASSERT_NE(filter->mesh, nullptr);
  // No frame has run, so the mesh was built while the object was being instantiated, with the x
  // size of 2 from the template.
  EXPECT_NEAR(filter->mesh->bounds().size().x, 2.0f, 1e-4f);
  auto* renderer = object->GetComponent<engine::render::MeshRenderer>();
  EXPECT_TRUE(renderer->outlineEnabled);
  // A colour written with six hex digits is opaque: "#FF0000" becomes (1, 0, 0, 1).
  EXPECT_EQ(renderer->outlineColor, glm::vec4(1, 0, 0, 1));
  ASSERT_EQ(renderer->materials.size(), 1u);
  EXPECT_EQ(renderer->materials[0]->shader, "CutFace");
  EXPECT_EQ(renderer->materials[0]->GetColor("_Color"), glm::vec4(0, 1, 0, 1));
  EXPECT_FLOAT_EQ(renderer->materials[0]->GetFloat("_RimStrength"), 0.5f);
  // There is one material, so slot 3 is past the end of the list and gets that one.
  EXPECT_EQ(renderer->MaterialFor(3), renderer->materials[0].get()) << "the last material repeats";
}

TEST_F(RenderTemplates, PostEffectsReadTheirMaterialWithArrays) {
  engine::content::ContentErrors errors;
  auto* object = Build(R"({"components": [{"type": "PostEffect", "order": 3, "material": {"shader": "FogOfWar",
      "vectorArrays": {"m_lightPositions": [[0.5, 0.5, 10, 1], [0.1, 0.9, 4, 2]]}}}]})",
                       errors);
  ASSERT_TRUE(errors.empty()) << engine::content::JoinErrors(errors);
  auto* effect = object->GetComponent<engine::render::PostEffect>();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->order, 3);
  EXPECT_EQ(effect->material->GetVectorArray("m_lightPositions"),
            (std::vector<glm::vec4>{{0.5f, 0.5f, 10, 1}, {0.1f, 0.9f, 4, 2}}));
  // The material itself reports an array it was not given as empty. Filling up to the declared
  // length happens only in Resolve.
  EXPECT_TRUE(effect->material->GetVectorArray("m_lightColors").empty());
}

TEST_F(RenderTemplates, MistakesAreReportedWithTheirPath) {
  struct Case {
    const char* json;
    // The path leads through the JSON keys and zero-based array positions to the wrong value. A
    // misspelt field is reported at its own name, and a vector with two numbers at its position in
    // the array.
    const char* path;
  } cases[] = {
      {R"({"components": [{"type": "MeshFilter", "primitive": "Dodecahedron"}]})", "/components/0/primitive"},
      {R"({"components": [{"type": "MeshRenderer", "outlineWidth": "wide"}]})", "/components/0/outlineWidth"},
      {R"({"components": [{"type": "PostEffect", "material": {"shader": "Vignette", "floats": {"_Falloff": "x"}}}]})",
       "/components/0/material/floats/_Falloff"},
      {R"({"components": [{"type": "TrailRenderer", "lenght": 2}]})", "/components/0/lenght"},
      {R"({"components": [{"type": "PostEffect", "material": {"vectorArrays": {"m_lightPositions": [[1, 2]]}}}]})",
       "/components/0/material/vectorArrays/m_lightPositions/0"},
  };
  for (const Case& c : cases) {
    engine::content::ContentErrors errors;
    Build(c.json, errors);
    // Stops the test here if the list is empty, since errors[0] is read next.
    ASSERT_FALSE(errors.empty()) << c.json;
    EXPECT_EQ(errors[0].path, c.path) << errors[0].ToString();
  }
}

TEST(RenderPostEffect, DefaultsToAnInvisibleVignette) {
  engine::render::PostEffect effect;
  EXPECT_EQ(effect.material->shader, "Vignette");
  // The fallback of 1 differs from the expected 0, so a _Falloff that was never set would be
  // noticed.
  EXPECT_FLOAT_EQ(effect.material->GetFloat("_Falloff", 1.0f), 0.0f);
}

}  // namespace
