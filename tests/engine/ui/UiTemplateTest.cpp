// UI elements built from JSON templates through the component registry, and the sprites the
// templates name: the shipped sprites decode, a missing or broken one is reported naming its file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentStore.h"
#include "engine/content/TemplateInstantiator.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteCache.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiComponents.h"

namespace {

using engine::content::ContentErrors;
using engine::content::Json;
using engine::content::Template;
using engine::content::TemplateInstantiator;
using engine::ui::Image;

// Both the demo template and the shipped sprites are read from this folder in the source tree, so
// a change to the real content can make these tests fail.
const std::filesystem::path kContent = std::filesystem::path(HEWN_SOURCE_DIR) / "content";

// Registers the components first, because the instantiator can turn a "type" string into a
// component only once that type is registered. It runs again for each case, so registration has to
// bear being repeated. No content store is passed, so `root` must stand on its own. The object is
// made in `world`; use it only while that world is alive.
engine::scene::GameObject* Build(engine::scene::World& world, const Json& root, ContentErrors& errors) {
  engine::ui::RegisterComponents();
  Template source{"Test", "ui/Test.json", root};
  return TemplateInstantiator::Instantiate(source, world, nullptr, errors, nullptr);
}

// "type" names the component in a template, so an image's own type must come under another key: a
// filled image (bar or radial) has to be writable in a template at all.
TEST(UiTemplate, ImageFillSettingsComeFromTheTemplate) {
  // The expected state of the image after the JSON has been applied. Keys left out of the JSON
  // check the defaults: "plain" gives no fill key and still expects Horizontal and 1.0, and "bar"
  // gives an amount of 0.5 but no method and expects Horizontal.
  struct Case {
    const char* name;
    const char* json;
    engine::ui::ImageType type;
    engine::ui::FillMethod method;
    float amount;
  };
  const Case cases[] = {
      {"plain", R"({"type": "Image", "color": "#FF0000"})", engine::ui::ImageType::Simple,
       engine::ui::FillMethod::Horizontal, 1.0f},
      {"radial", R"({"type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 0.25})",
       engine::ui::ImageType::Filled, engine::ui::FillMethod::Radial360, 0.25f},
      {"bar", R"({"type": "Image", "imageType": "Filled", "fillAmount": 0.5})", engine::ui::ImageType::Filled,
       engine::ui::FillMethod::Horizontal, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world and error list per case, so that an error from one row cannot fail the next.
    engine::scene::World world;
    ContentErrors errors;
    Json root = {{"name", "Element"}, {"components", Json::array({Json::parse(c.json)})}};
    engine::scene::GameObject* object = Build(world, root, errors);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(errors.empty()) << engine::content::JoinErrors(errors);
    Image* image = object->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->type, c.type);
    EXPECT_EQ(image->fillMethod, c.method);
    EXPECT_FLOAT_EQ(image->fillAmount, c.amount);
  }
  // A wrong image type is an error with its path, and the image is still made.
  engine::scene::World world;
  ContentErrors errors;
  // "Sliced" is refused as an image type. The error is collected in the list rather than ending
  // the build, which is why the object and its Image are still expected below.
  Json root = {{"name", "Element"}, {"components", Json::array({{{"type", "Image"}, {"imageType", "Sliced"}}})}};
  engine::scene::GameObject* object = Build(world, root, errors);
  ASSERT_NE(object, nullptr);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().ToString().find("imageType"), std::string::npos) << errors.front().ToString();
  EXPECT_NE(object->GetComponent<Image>(), nullptr);
}

// The UI demo's screen is pure content: every component in it is registered and every field known.
TEST(UiTemplate, TheDemoScreenBuildsWithoutErrors) {
  engine::content::ContentStore store(kContent);
  std::string error;
  engine::content::TemplatePtr source = store.LoadTemplate("UiDemo", error);
  ASSERT_NE(source, nullptr) << error;
  engine::ui::RegisterComponents();
  engine::scene::World world;
  ContentErrors errors;
  // Unlike Build, this passes the store along, so the template can be resolved against the rest of
  // the content.
  engine::scene::GameObject* root = TemplateInstantiator::Instantiate(*source, world, nullptr, errors, &store);
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(errors.empty()) << engine::content::JoinErrors(errors);
  EXPECT_NE(root->GetComponent<engine::ui::Canvas>(), nullptr);
  // Exact counts: adding a second button or toggle to the demo content means changing these lines
  // too.
  EXPECT_EQ(root->GetComponentsInChildren<engine::ui::Button>(true).size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<engine::ui::Toggle>(true).size(), 1u);
  // Each flag turns true if at least one element matches, whatever its place in the tree. The
  // sprite flag compares the name alone; that the picture decodes is checked by the fixture tests
  // below.
  bool radial = false, sprites = false, autoSized = false;
  for (Image* image : root->GetComponentsInChildren<Image>(true)) {
    radial |= image->type == engine::ui::ImageType::Filled && image->fillMethod == engine::ui::FillMethod::Radial360;
    sprites |= image->sprite == "coin";
  }
  // Both settings must be on the same text; one text with autoSize and another with wrap would not
  // do.
  for (engine::ui::Text* text : root->GetComponentsInChildren<engine::ui::Text>(true)) autoSized |= text->autoSize && text->wrap;
  EXPECT_TRUE(radial);
  EXPECT_TRUE(sprites);
  EXPECT_TRUE(autoSized);
}

// The sprite cache and the error log are static and shared by the whole test program, so the
// fixture empties them before and after each test and puts the content root back.
class UiSprites : public ::testing::Test {
 protected:
  UiSprites() {
    engine::ui::SpriteCache::ClearForTests();
    engine::core::Log::ClearErrors();
    saved_ = engine::ui::SpriteCache::contentRoot();
  }
  ~UiSprites() override {
    // The root goes back before the cache is cleared, so later tests start with an empty cache
    // that loads from the original folder.
    engine::ui::SpriteCache::SetContentRoot(saved_);
    engine::ui::SpriteCache::ClearForTests();
    engine::core::Log::ClearErrors();
  }
  std::filesystem::path saved_;
};

TEST_F(UiSprites, ShippedSpritesDecodeWithTransparentCornersAndOpaqueCentres) {
  engine::ui::SpriteCache::SetContentRoot(kContent);
  for (const char* name : {"coin", "key", "panel"}) {
    SCOPED_TRACE(name);
    const engine::ui::UiTexture* texture = engine::ui::SpriteCache::Get(name);
    ASSERT_NE(texture, nullptr);
    ASSERT_GT(texture->width, 8);
    ASSERT_GT(texture->height, 8);
    // Pixels lie row by row with four bytes each, alpha last. In a texture 16 wide, pixel (2, 1)
    // has its alpha at (1 * 16 + 2) * 4 + 3 = 75. The casts make the multiplication run in size_t
    // rather than int.
    auto alpha = [&](int x, int y) {
      return texture->pixels[(static_cast<size_t>(y) * static_cast<size_t>(texture->width) + static_cast<size_t>(x)) * 4 + 3];
    };
    EXPECT_EQ(alpha(0, 0), 0) << "a corner is see-through";
    int opaque = 0;
    for (int y = 0; y < texture->height; ++y) {
      for (int x = 0; x < texture->width; ++x) opaque += alpha(x, y) == 255 ? 1 : 0;
    }
    // The division is in whole numbers: a 32 by 32 sprite has 1024 pixels, the limit is 102, and
    // at least 103 must be fully opaque.
    EXPECT_GT(opaque, texture->width * texture->height / 10) << "the picture has a solid part";
  }
  EXPECT_TRUE(engine::core::Log::Errors().empty());
}

TEST_F(UiSprites, MissingOrBrokenSpriteIsReportedOnceNamingTheFile) {
  // The process id in the name keeps test programs running at the same time out of each other's
  // folder.
  auto folder = std::filesystem::temp_directory_path() / ("hewn-sprites-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "ui" / "sprites");
  // The temporary stream is closed at the end of this statement, so the bytes are on disk before
  // the cache opens the file.
  std::ofstream(folder / "ui" / "sprites" / "broken.png") << "not a png";
  engine::ui::SpriteCache::SetContentRoot(folder);
  for (const char* name : {"missing", "broken"}) {
    SCOPED_TRACE(name);
    // Cleared for each name, so the count of one below covers both Get calls for this sprite and
    // nothing earlier.
    engine::core::Log::ClearErrors();
    EXPECT_EQ(engine::ui::SpriteCache::Get(name), nullptr);
    EXPECT_EQ(engine::ui::SpriteCache::Get(name), nullptr);  // remembered: not reported again
    auto errors = engine::core::Log::Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(std::string(name) + ".png"), std::string::npos) << errors[0];
    // rfind with start position 0 can match only at the beginning, so this checks the prefix of
    // the message.
    EXPECT_EQ(errors[0].rfind("SpriteCache: ", 0), 0u) << errors[0];
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
