// The path-editing component: authored defaults and overrides through the registry, and where its path
// is made.
#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/JsonReader.h"
#include "engine/scene/Transform.h"
#include "game/core/spline/SplinePathCreator.h"
#include "support/FrameDriver.h"

namespace {

using engine::content::ComponentRegistry;
using engine::content::ContentErrors;
using engine::content::Json;
using engine::content::JsonReader;
using game::core::SplinePathCreator;

// Builds the component the way content loading does, through the factory registered under its
// name. It returns null if that name is unknown; problems with the fields are added to the
// caller's errors.
std::unique_ptr<engine::scene::Component> MakeFromJson(const std::string& text, ContentErrors& errors) {
  game::core::RegisterSplinePathComponents();
  game::core::RegisterSplinePathComponents();  // registering twice is harmless
  const ComponentRegistry::Factory* factory = ComponentRegistry::Find("SplinePathCreator");
  if (factory == nullptr) return nullptr;
  Json node = Json::parse(text);
  JsonReader reader(node, "templates/test.json", "/components/0", errors);
  auto component = (*factory)(reader);
  // This follows the factory call, once the known fields have been read, so that a key the
  // component does not use ends up in errors.
  reader.ReportUnknownKeys();
  return component;
}

TEST(SplinePathCreator, MissingFieldsKeepTheirDefaults) {
  ContentErrors errors;
  auto component = MakeFromJson("{}", errors);
  ASSERT_NE(component, nullptr);
  // An absent field is not an error; the component keeps the value its member starts with.
  EXPECT_TRUE(errors.empty());
  auto* creator = dynamic_cast<SplinePathCreator*>(component.get());
  ASSERT_NE(creator, nullptr);
  EXPECT_EQ(creator->anchorCol, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(creator->controlCol, glm::vec4(1, 1, 1, 1));
  EXPECT_EQ(creator->segmentCol, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(creator->selectedSegmentCol, glm::vec4(1, 235.0f / 255.0f, 4.0f / 255.0f, 1));
  EXPECT_FLOAT_EQ(creator->anchorDiameter, 0.1f);
  EXPECT_FLOAT_EQ(creator->controlDiameter, 0.075f);
  EXPECT_TRUE(creator->displayControlPoints);
  EXPECT_FLOAT_EQ(creator->spacing, 0.1f);
  EXPECT_FLOAT_EQ(creator->resolution, 1.0f);
}

TEST(SplinePathCreator, PresentFieldsOverrideAndUnknownOnesAreReported) {
  ContentErrors errors;
  // The six-digit colour carries no alpha, which is filled in as 1.
  auto component = MakeFromJson(R"({"spacing": 0.5, "displayControlPoints": false, "anchorCol": "#0000FF"})", errors);
  auto* creator = dynamic_cast<SplinePathCreator*>(component.get());
  ASSERT_NE(creator, nullptr);
  EXPECT_TRUE(errors.empty());
  EXPECT_FLOAT_EQ(creator->spacing, 0.5f);
  EXPECT_FALSE(creator->displayControlPoints);
  EXPECT_EQ(creator->anchorCol, glm::vec4(0, 0, 1, 1));

  // No error had been recorded up to this point, so the single entry belongs to the misspelt key.
  MakeFromJson(R"({"spacingg": 0.5})", errors);
  EXPECT_EQ(errors.size(), 1u);
}

TEST(SplinePathCreator, MakesItsPathAroundTheObjectAndAfreshOnReset) {
  testing_support::FrameDriver driver;
  auto* object = driver.world().CreateGameObject("path");
  // The position is set before the component is added because the path is made around wherever the
  // object is at that moment. Only x and y count: a centre of (4, -1) puts the anchors at x = 3
  // and x = 5.
  object->transform().SetPosition(glm::vec3(4.0f, -1.0f, 7.0f));
  auto* creator = object->AddComponent<SplinePathCreator>();
  ASSERT_EQ(creator->path.NumPoints(), 4);
  EXPECT_EQ(creator->path[0], glm::vec2(3.0f, -1.0f));
  EXPECT_EQ(creator->path[3], glm::vec2(5.0f, -1.0f));

  creator->path.AddSegment(glm::vec2(9.0f, 0.0f));
  // Reset drops the added segment and builds a new path of four points around the object.
  creator->Reset();
  EXPECT_EQ(creator->path.NumPoints(), 4);
  EXPECT_EQ(creator->path[0], glm::vec2(3.0f, -1.0f));

  // Its own spacing and resolution are the ones used.
  creator->spacing = 0.5f;
  auto points = creator->CalculateEvenlySpacedPoints();
  EXPECT_EQ(points, creator->path.CalculateEvenlySpacedPoints(0.5f, creator->resolution));
  // Refused sampling returns just the anchors, two on this path, so more than two points shows
  // that it was really walked.
  EXPECT_GT(points.size(), 2u);
}

}  // namespace
