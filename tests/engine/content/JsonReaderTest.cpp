// Reading records and templates from JSON: defaults, overrides, and precise errors.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentStore.h"
#include "engine/content/JsonReader.h"
#include "engine/content/TemplateInstantiator.h"
#include "engine/scene/Layers.h"
#include "support/FrameDriver.h"

namespace {

using namespace engine::content;

// A plain enum can be read by name only because of the EnumNames specialisation further down.
enum class Mood { Calm = 0, Angry = 1 };

struct Inner {
  int count = 3;
  template <class V>
  void Reflect(V& v) {
    v("count", count);
  }
};

// Has a field of each kind these tests read. The defaults are mostly distinctive values, so a
// field that was wrongly reset to zero would show up.
struct Record {
  float speed = 1.5f;
  int lives = 3;
  bool loud = false;
  std::string name = "default";
  glm::vec3 offset{1, 2, 3};
  glm::vec4 tint{1, 1, 1, 1};
  Mood mood = Mood::Calm;
  std::vector<Inner> items;
  uint32_t id = 0;
  // The visitor is a template parameter, so the field list does not depend on who walks it. The
  // strings are the JSON keys: a key that is not listed here is reported as an unknown field.
  template <class V>
  void Reflect(V& v) {
    v("speed", speed);
    v("lives", lives);
    v("loud", loud);
    v("name", name);
    v("offset", offset);
    v("tint", tint);
    v("mood", mood);
    v("items", items);
    v("id", id);
  }
};

}  // namespace

namespace engine::content {
// A specialisation has to sit in the namespace of its template and be declared before the reader
// is used with Mood. That is why the unnamed namespace is closed and reopened around it. The names
// in this table are also what the error for a wrong mood lists.
template <>
struct EnumNames<Mood> {
  static constexpr std::pair<const char*, Mood> names[] = {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}};
};
}  // namespace engine::content

namespace {

Record Read(const std::string& text, ContentErrors& errors) {
  Record record;
  // The empty string is the path of the root, so reported paths start directly with the field, as
  // in /speed.
  JsonReader::ReadRecord(Json::parse(text), "config/test.json", "", record, errors);
  return record;
}

TEST(JsonReader, MissingKeysKeepTheDefaultsAndPresentKeysOverride) {
  ContentErrors errors;
  // Alpha 80 in hex is 128, which reads as 128/255. The empty item still makes an element, with
  // its count left at 3. The id is written as a hex string and is too large for a signed 32-bit
  // integer.
  Record r = Read(R"({"lives": 5, "tint": "#FF000080", "mood": "Angry", "items": [{}, {"count": 9}], "id": "0xCC349BCC"})", errors);
  EXPECT_TRUE(errors.empty()) << JoinErrors(errors);
  EXPECT_FLOAT_EQ(r.speed, 1.5f);
  EXPECT_EQ(r.lives, 5);
  EXPECT_EQ(r.name, "default");
  EXPECT_EQ(r.offset, glm::vec3(1, 2, 3));
  EXPECT_NEAR(r.tint.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(r.mood, Mood::Angry);
  ASSERT_EQ(r.items.size(), 2u);
  EXPECT_EQ(r.items[0].count, 3);
  EXPECT_EQ(r.items[1].count, 9);
  EXPECT_EQ(r.id, 0xCC349BCCu);
}

// `says` is only a part of the message, so the wording around it may change.
struct WrongCase {
  const char* json;
  const char* path;
  const char* says;
};

class JsonReaderWrongTypeTest : public ::testing::TestWithParam<WrongCase> {};

TEST_P(JsonReaderWrongTypeTest, ReportsFileAndPathAndKeepsTheDefault) {
  ContentErrors errors;
  Record r = Read(GetParam().json, errors);
  // One mistake gives one error, even when it is nested: a bad count inside an item is not
  // reported a second time for the array around it.
  ASSERT_EQ(errors.size(), 1u) << JoinErrors(errors);
  EXPECT_EQ(errors[0].file, "config/test.json");
  EXPECT_EQ(errors[0].path, GetParam().path);
  EXPECT_NE(errors[0].message.find(GetParam().says), std::string::npos) << errors[0].message;
  // Checked for all rows: where speed or lives is the bad key it shows that nothing of the value
  // leaked in, elsewhere that the neighbours were left alone.
  EXPECT_FLOAT_EQ(r.speed, 1.5f);
  EXPECT_EQ(r.lives, 3);
}

// Near misses are refused, not converted: 2.5 is not cut to 2, 99999999999 does not wrap round,
// and 1 does not pass for true.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReaderWrongTypeTest,
    ::testing::Values(WrongCase{R"({"speed": "fast"})", "/speed", "expected a number, got a string"},
                      WrongCase{R"({"lives": 2.5})", "/lives", "32-bit integer"},
                      WrongCase{R"({"lives": 99999999999})", "/lives", "32-bit integer"},
                      WrongCase{R"({"loud": 1})", "/loud", "boolean"},
                      WrongCase{R"({"offset": [1, 2]})", "/offset", "3 numbers"},
                      WrongCase{R"({"tint": "red"})", "/tint", "colour"},
                      WrongCase{R"({"mood": "Happy"})", "/mood", "Calm, Angry"},
                      WrongCase{R"({"items": [{"count": "x"}]})", "/items/0/count", "integer"},
                      WrongCase{R"({"speeed": 2})", "/speeed", "unknown field"}));

// Gives each test a small content folder of its own on disk and a world to build into.
class ContentFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder.
    root = std::filesystem::temp_directory_path() / ("hewn-content-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "templates");
    Write("templates/Crate.json",
          R"({"name": "Crate", "tag": "Slicable", "components": [{"type": "TestTag", "label": "wood"}],
              "children": [{"name": "Lid", "position": [0, 1, 0], "active": false}]})");
    // Two mistakes in one template, to show that the unknown type does not hide the misspelt field
    // in the component after it.
    Write("templates/Broken.json", R"({"name": "Broken", "components": [{"type": "Nope"}, {"type": "TestTag", "labl": 1}]})");
    Write("templates/NotJson.json", "{ nope");
    engine::content::ComponentRegistry::Register<TestTag>("TestTag");
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  // The stream is a temporary, so the file is flushed and closed by the end of the statement. It
  // does not create folders: the parent must exist already.
  void Write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }

  struct TestTag : engine::scene::Component {
    std::string label;
    bool awoken = false;
    // -1 means Awake has not run, which 0 could not say, since an object may really have no
    // children.
    int childrenAtAwake = -1;
    void Awake() override {
      awoken = true;
      childrenAtAwake = static_cast<int>(transform().childCount());
    }
    template <class V>
    void Reflect(V& v) {
      v("label", label);
    }
  };

  std::filesystem::path root;
  testing_support::FrameDriver driver;
};

TEST_F(ContentFolderTest, InstantiatesATemplateWithItsComponentsAndChildren) {
  ContentStore store(root);
  std::string error;
  TemplatePtr crate = store.LoadTemplate("Crate", error);
  ASSERT_TRUE(crate) << error;
  ContentErrors errors;
  engine::scene::GameObject* object = TemplateInstantiator::Instantiate(*crate, driver.world(), nullptr, errors);
  EXPECT_TRUE(errors.empty()) << JoinErrors(errors);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->tag(), "Slicable");
  auto* tag = object->GetComponent<TestTag>();
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->label, "wood");
  EXPECT_EQ(tag->childrenAtAwake, 1);  // the whole tree exists before Awake
  // Find reaches the lid although it is inactive. The crate stands at the origin, so the lid's
  // world height equals its local one.
  engine::scene::Transform* lid = object->transform().Find("Lid");
  ASSERT_NE(lid, nullptr);
  EXPECT_FALSE(lid->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(lid->position().y, 1.0f);
}

TEST_F(ContentFolderTest, UnknownComponentsAndFieldsAreNamedWithTheirPath) {
  ContentStore store(root);
  std::string error;
  TemplatePtr broken = store.LoadTemplate("Broken", error);
  // Loading succeeds because the text is valid JSON; wrong components only come to light when the
  // template is instantiated.
  ASSERT_TRUE(broken);
  ContentErrors errors;
  TemplateInstantiator::Instantiate(*broken, driver.world(), nullptr, errors);
  ASSERT_EQ(errors.size(), 2u) << JoinErrors(errors);
  EXPECT_EQ(errors[0].path, "/components/0/type");
  EXPECT_NE(errors[0].message.find("unknown component type \"Nope\""), std::string::npos);
  // The index is the place in the JSON array, so it still counts the component that could not be
  // made.
  EXPECT_EQ(errors[1].path, "/components/1/labl");
}

TEST_F(ContentFolderTest, BrokenJsonAndMissingAddressesGiveClearErrors) {
  ContentStore store(root);
  std::string error;
  EXPECT_FALSE(store.LoadTemplate("NotJson", error));
  EXPECT_NE(error.find("templates/NotJson.json"), std::string::npos) << error;
  EXPECT_FALSE(store.LoadTemplate("Missing", error));
  EXPECT_NE(error.find("no content with address \"Missing\""), std::string::npos);
}

TEST_F(ContentFolderTest, AsyncLoadsCompleteNoEarlierThanTheNextFrame) {
  ContentStore store(root);
  auto load = store.LoadAsync("Crate");
  auto missing = store.LoadAsync("Missing");
  store.CompletePending();  // same frame: not yet
  EXPECT_FALSE(load->done);
  // Moves on one frame, after which the next CompletePending finishes both requests. A failed load
  // also becomes done, so a caller waits for `done` and then looks at `ok`.
  driver.Frame();
  store.CompletePending();
  EXPECT_TRUE(load->done);
  EXPECT_TRUE(load->ok);
  EXPECT_TRUE(missing->done);
  EXPECT_FALSE(missing->ok);
  EXPECT_FALSE(missing->error.empty());
}

TEST_F(ContentFolderTest, DuplicateAddressesAreReported) {
  std::filesystem::create_directories(root / "other");
  // The address comes from the file name without its folder, so this clashes with
  // templates/Crate.json. The clash shows up as soon as the store is built, before anything is
  // loaded.
  Write("other/Crate.json", "{}");
  ContentStore store(root);
  ASSERT_EQ(store.indexErrors().size(), 1u);
  EXPECT_NE(store.indexErrors()[0].message.find("\"Crate\""), std::string::npos);
}

}  // namespace
