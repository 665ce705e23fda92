// The small UI components: the scale animator, the button that tints many images, the safe-area
// container, hyperlink and click-sound buttons, and the tween helpers.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "game/audio/BaseAudioManager2D.h"
#include "game/audio/BaseSoundNames.h"
#include "game/ui/ButtonSoundHandler.h"
#include "game/ui/ScaleAnimator.h"
#include "game/ui/UIHyperLinkButton.h"
#include "game/ui/UIMultipleImageButton.h"
#include "game/ui/UISafeArea.h"
#include "game/ui/UITweenFunctions.h"
#include "tests/game/ui/UiTestSupport.h"

namespace {

using engine::scene::GameObject;
using game::ui::ScaleAnimator;

// Builds on UiFixture, which supplies the driver, the UI manager, the simulated pointer in held
// and the tween runner. Its one addition is a builder for plain elements. The tests then attach
// the component they want to check and move time on frame by frame.
class UiWidgetsTest : public ui_test::UiFixture {
 public:
  // A 200 x 200 element centred on `centre` of the screen, under the manager's container.
  GameObject* Element(const std::string& name, GameObject* parent = nullptr, glm::vec2 offset = {0, 0}) {
    // Without a parent the element goes under the manager's safe-area container, so the manager
    // must already have one. The offset is measured from the parent's centre, so elements built
    // with the default offset lie on top of each other at the same point.
    GameObject* o = driver.world().CreateGameObject(name, parent ? parent : &manager->safeArea->gameObject());
    auto* rect = o->AddComponent<engine::ui::RectTransform>();
    rect->sizeDelta = {200, 200};
    rect->anchoredPosition = offset;
    return o;
  }
};

// The rows pair the animator's clock with the game's time scale. An animator on game time must
// stand still at time scale 0, while one on unscaled time must keep growing.
TEST_F(UiWidgetsTest, ScaleAnimatorScalesInAndAStartDisableWaitsForIt) {
  struct Case {
    const char* name;
    bool unscaled;
    float timeScale;
    bool moves;
  };
  const Case cases[] = {{"game time", false, 1.0f, true},
                        {"game time, game standing still", false, 0.0f, false},
                        {"real time, game standing still", true, 0.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* o = Element(c.name);
    // The object stays inactive while its scale, duration and clock are set. The later
    // SetActive(true) is what starts the scale-in, and by then the animator needs the full scale
    // of 2 and its settings in place.
    o->SetActive(false);
    o->transform().SetLocalScale(glm::vec3(2.0f));
    auto* animator = o->AddComponent<ScaleAnimator>();
    animator->m_scaleAnimDuration = 0.5f;
    animator->m_useUnscaledTime = c.unscaled;
    engine::time::Time::SetTimeScale(c.timeScale);
    // Taken before the object is enabled, so the check at the end measures the whole life of the
    // animation, from the first frame in to the last frame out.
    const double enabledAt = driver.clock().Now();
    o->SetActive(true);
    EXPECT_NEAR(o->transform().localScale().x, 0.0f, 0.1f) << "shown at its start scale at once";
    driver.RunFor(0.2);
    const float during = o->transform().localScale().x;
    // A row that must not move ends here. The time scale is global, so it goes back to 1 before
    // the next row and before the test ends.
    if (!c.moves) {
      EXPECT_NEAR(during, 0.0f, 0.1f);
      engine::time::Time::SetTimeScale(1.0f);
      continue;
    }
    // Growth is linear: 0.2 s of a 0.5 s scale-in towards 2.0 gives 2.0 * 0.2 / 0.5 = 0.8.
    EXPECT_NEAR(during, 2.0f * 0.2f / 0.5f, 0.1f);
    // Asked to go during the scale-in: it grows to full size first, then shrinks away.
    animator->StartDisable();
    EXPECT_TRUE(animator->IsDisablePending());
    float peak = 0.0f;
    // The 3 s limit ends the loop if the object never switches itself off, so a broken animator
    // fails the checks below instead of hanging the test.
    while (o->activeSelf() && driver.clock().Now() - enabledAt < 3.0) {
      Frame();
      peak = std::max(peak, o->transform().localScale().x);
    }
    // A disable that cut the scale-in short would leave the peak near the 0.8 reached when it was
    // requested.
    EXPECT_GE(peak, 1.99f);
    EXPECT_FALSE(o->activeSelf());
    // 0.5 s in plus 0.5 s out makes 1.0 s from enabling to switching off. The tolerance of 2.5 /
    // 60, about 0.042 s, covers the rounding to whole frames.
    EXPECT_NEAR(driver.clock().Now() - enabledAt, 1.0, 2.5 / 60);
    // Shrinking changes the transform but not the remembered scale, which still holds the size set
    // before the first enable.
    EXPECT_EQ(animator->OriginalScale(), glm::vec3(2.0f));
    engine::time::Time::SetTimeScale(1.0f);
  }
}

// Each row changes which graphics the button gathers, then holds the button down and checks each
// graphic for the pressed tint. With m_findChildren off, gathering starts at the parent, which is
// how the sibling comes in. The masked image is expected to keep its colour in all four rows.
TEST_F(UiWidgetsTest, MultipleImageButtonTintsWhatItsSettingsCollect) {
  struct Case {
    const char* name;
    bool findChildren, ignoreSelf, fadeTexts;
    bool siblingTinted, childTinted, selfTinted, maskTinted, textTinted;
  };
  const Case cases[] = {
      {"its own subtree", true, true, true, false, true, false, false, true},
      {"its parent's subtree, siblings too", false, true, true, true, true, false, false, true},
      {"its own image too", true, false, true, false, true, true, false, true},
      {"labels left alone", true, true, false, false, true, false, false, false},
  };
  // Grey has three different colour channels, so a mixed-up channel would show. Multiplied by the
  // pressed colour it becomes 0.2, 0.3, 0.4, with alpha still 1.
  const glm::vec4 grey{0.4f, 0.6f, 0.8f, 1.0f};
  const glm::vec4 pressed{0.5f, 0.5f, 0.5f, 1.0f};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* group = Element("Group" + std::to_string(n));
    // At 400 from the centre the sibling spans 300 to 500, clear of the button's -100 to 100, so
    // the press at the centre cannot land on it.
    GameObject* sibling = Element("Sibling", group, {0, 400});
    auto* siblingImage = sibling->AddComponent<engine::ui::Image>();
    siblingImage->color = grey;
    GameObject* buttonObject = Element("Button" + std::to_string(n++), group);
    // Kept inactive until the settings and all the children exist, so the button does not come to
    // life with half of its subtree missing.
    buttonObject->SetActive(false);
    auto* selfImage = buttonObject->AddComponent<engine::ui::Image>();
    selfImage->color = grey;
    auto* button = buttonObject->AddComponent<game::ui::UIMultipleImageButton>();
    button->colors.pressedColor = pressed;
    button->m_fadeDuration = 0.1f;
    auto* settings = buttonObject->AddComponent<game::ui::UIMultipleImageButtonSettings>();
    settings->m_findChildren = c.findChildren;
    settings->m_ignoreButtonSelfImage = c.ignoreSelf;
    settings->m_fadeTexts = c.fadeTexts;
    GameObject* icon = Element("Icon", buttonObject);
    auto* iconImage = icon->AddComponent<engine::ui::Image>();
    iconImage->color = grey;
    // The icon covers the button completely. Taking it out of raycasts lets the press reach the
    // button's own image, and the masked image below needs the same.
    iconImage->raycastTarget = false;
    GameObject* masked = Element("Masked", buttonObject);
    auto* maskImage = masked->AddComponent<engine::ui::Image>();
    maskImage->color = grey;
    maskImage->raycastTarget = false;
    masked->AddComponent<engine::ui::Mask>();
    GameObject* label = Element("Label", buttonObject);
    auto* text = label->AddComponent<engine::ui::Text>();
    // The starting alpha of 0.5 shows that a label does not blend from its own alpha. The expected
    // result is 0.1, 0.1, 0.1 with alpha 1, not 0.5.
    text->color = {0.2f, 0.2f, 0.2f, 0.5f};
    label->SetActive(false);  // collected although inactive
    buttonObject->SetActive(true);
    Frames(2);

    // Held down: the pressed tint blends in over its fade and then stays.
    held.position = kCentre;
    held.down = true;
    Frames(12);
    // The pressed tint multiplies the original channel by channel, so a graphic that was left
    // alone fails this comparison as surely as one tinted too far.
    auto tinted = [&](const glm::vec4& colour, const glm::vec4& original) {
      return glm::all(glm::epsilonEqual(colour, original * pressed, 1e-4f));
    };
    EXPECT_EQ(tinted(siblingImage->color, grey), c.siblingTinted);
    EXPECT_EQ(tinted(iconImage->color, grey), c.childTinted);
    EXPECT_EQ(tinted(selfImage->color, grey), c.selfTinted);
    EXPECT_EQ(tinted(maskImage->color, grey), c.maskTinted);
    EXPECT_EQ(tinted(text->color, {0.2f, 0.2f, 0.2f, 1.0f}), c.textTinted) << "labels blend from opaque";
    EXPECT_EQ(selfImage->tint, glm::vec4(1.0f)) << "the engine's own tint stays neutral";
    // Released away from it: back to the originals.
    held.position = kCentre + glm::vec2(0, 700);
    held.down = false;
    Frames(12);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(iconImage->color, grey, 1e-4f)));
    // The next row builds its button at the same centre, so this group has to go first or the two
    // would compete for the press.
    driver.world().Destroy(group);
    Frame();
  }
}

// The container must turn the insets, given in pixels, into anchors given as fractions of the
// screen, and follow a change of either within one frame.
TEST_F(UiWidgetsTest, SafeAreaContainerFollowsTheNotchAndTheScreen) {
  struct Case {
    glm::vec2 screen;
    float top, bottom;
  };
  // For the second row the anchors are 60 / 2340, about 0.026, and 2220 / 2340, about 0.949, which
  // leaves a safe height of 2160.
  const Case cases[] = {{{1080, 1920}, 0, 0}, {{1080, 2340}, 120, 60}, {{540, 960}, 40, 0}};
  auto* area = manager->safeArea.Get();
  auto* rect = area->gameObject().GetComponent<engine::ui::RectTransform>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen.y);
    engine::ui::Canvas::SetScreenSize(c.screen);
    engine::ui::Canvas::SetSafeAreaInsets(0, 0, c.top, c.bottom);
    Frame();
    EXPECT_FLOAT_EQ(rect->anchorMin.y, c.bottom / c.screen.y);
    EXPECT_FLOAT_EQ(rect->anchorMax.y, (c.screen.y - c.top) / c.screen.y);
    EXPECT_FLOAT_EQ(rect->anchorMin.x, 0.0f);
    EXPECT_FLOAT_EQ(rect->anchorMax.x, 1.0f);
    EXPECT_FLOAT_EQ(area->LastSafeArea().height, c.screen.y - c.top - c.bottom);
    // Everything under it stays out of the notch.
    auto corners = rect->GetWorldCorners();
    // Corner 1 is a top corner and corner 0 a bottom one, with y counted up from the bottom of the
    // screen. For the second row they lie at 2220 and 60.
    EXPECT_NEAR(corners[1].y, c.screen.y - c.top, 0.5f);
    EXPECT_NEAR(corners[0].y, c.bottom, 0.5f);
  }
  // The insets are static on Canvas and would otherwise carry over into whichever test runs next.
  engine::ui::Canvas::ResetSafeArea();
}

TEST_F(UiWidgetsTest, HyperlinkButtonOpensItsAddressOnlyWhenItHasOne) {
  engine::platform::Application::SetHeadless(true);
  for (const std::string url : {"", "https://example.com/privacy"}) {
    SCOPED_TRACE(url);
    // The reset clears what the round before recorded, so an old address cannot satisfy this
    // check. Headless mode is switched on again after it, before the tap.
    engine::platform::Application::ResetForTests();
    engine::platform::Application::SetHeadless(true);
    GameObject* o = Element("Link");
    o->SetActive(false);
    o->AddComponent<engine::ui::Image>();
    o->AddComponent<engine::ui::Button>();
    // The address is set while the object is inactive, so it is in place before the button is
    // first enabled.
    o->AddComponent<game::ui::UIHyperLinkButton>()->m_URL = url;
    o->SetActive(true);
    Tap(kCentre);
    EXPECT_EQ(engine::platform::Application::lastOpenedUrl(), url);
    // The next round's link sits at the same centre, so this one is removed to leave the tap a
    // single target.
    driver.world().Destroy(o);
    Frame();
  }
}

TEST_F(UiWidgetsTest, ClickSoundsPlayOnPressAndOnRelease) {
  engine::audio::SoundBank bank;
  engine::audio::SoundTable table;
  // Gives each base sound name a recipe with one 0.05 s layer, so the sounds the button asks for
  // exist in the bank without loading real audio.
  for (const char* name : game::audio::BaseSoundNames::All) {
    engine::audio::SoundRecipe recipe;
    recipe.layers.emplace_back().duration = 0.05f;
    table.sounds[name] = recipe;
  }
  bank.SetTable(table);
  auto owned = std::make_unique<engine::audio::NullAudioDevice>();
  // The audio system takes ownership of the device. This plain pointer stays usable for reading
  // the plays as long as the system lives, which is until the end of the test.
  engine::audio::NullAudioDevice* device = owned.get();
  engine::audio::AudioSystem audio(std::move(owned), bank, 8);
  driver.loop().AddSystem(&audio);
  GameObject* audioObject = driver.world().CreateGameObject("Audio");
  // The manager needs its audio system before it is enabled, hence the inactive object while the
  // component is added and wired.
  audioObject->SetActive(false);
  audioObject->AddComponent<game::audio::BaseAudioManager2D>()->SetAudioSystem(&audio);
  audioObject->SetActive(true);

  GameObject* o = Element("Clicky");
  o->AddComponent<engine::ui::Image>();
  o->AddComponent<engine::ui::Button>();
  o->AddComponent<game::ui::ButtonSoundHandler>();
  Frame();
  // Reads the device's full history in order, so each check below covers everything played since
  // the start and would also show a sound played twice.
  auto played = [&] {
    std::vector<std::string> names;
    for (const auto& p : device->plays()) names.push_back(p.clip);
    return names;
  };
  held.position = kCentre;
  held.down = true;
  // The pointer is still down after these frames, so the release sound must not have been heard
  // yet.
  Frames(3);
  EXPECT_EQ(played(), std::vector<std::string>{"button_click"});
  held.down = false;
  Frames(3);
  EXPECT_EQ(played(), (std::vector<std::string>{"button_click", "button_click_release"}));
  Tap(kCentre + glm::vec2(0, 600));  // beside it: nothing
  EXPECT_EQ(played().size(), 2u);
  // The audio system is a local of this test, while the driver belongs to the fixture and outlives
  // it. The manager that points to the system goes first, then the system leaves the loop, so
  // neither keeps a dangling pointer.
  driver.world().Destroy(audioObject);
  Frame();
  driver.loop().RemoveSystem(&audio);
}

TEST_F(UiWidgetsTest, TweenHelpersScaleInStepsAndFadeSubtrees) {
  GameObject* o = Element("Pop");
  // Each step is a target scale and a duration. The first is applied at once and its 0.2 s become
  // a pause, then 1.2 and 1.0 are each reached over 0.1 s.
  game::ui::UITweenFunctions::AnimateScale(o->transform(), {{0.5f, 0.2f}, {1.2f, 0.1f}, {1.0f, 0.1f}});
  EXPECT_FLOAT_EQ(o->transform().localScale().x, 0.5f) << "the first step at once";
  // 0.18 s is still inside the first step's 0.2 s, so the scale must not have moved yet.
  driver.RunFor(0.18);
  EXPECT_FLOAT_EQ(o->transform().localScale().x, 0.5f) << "then its pause";
  float peak = 0.0f;
  for (int i = 0; i < 20; ++i) {
    Frame();
    peak = std::max(peak, o->transform().localScale().x);
  }
  EXPECT_NEAR(peak, 1.2f, 0.01f) << "up to 1.2 in the second step";
  EXPECT_FLOAT_EQ(o->transform().localScale().x, 1.0f) << "and down to 1 in the third";
  // An empty list still returns a sequence that can be dereferenced, with no items in it, so
  // callers need no null check for it.
  EXPECT_EQ(game::ui::UITweenFunctions::AnimateScale(o->transform(), {})->itemCount(), 0u);

  GameObject* panel = Element("Panel");
  auto* back = panel->AddComponent<engine::ui::Image>();
  back->color = {0.1f, 0.2f, 0.3f, 1.0f};
  GameObject* child = Element("Child", panel);
  auto* label = child->AddComponent<engine::ui::Text>();
  child->SetActive(false);
  panel->SetActive(false);
  // Called on an inactive panel with an inactive child. The helper switches the panel on itself
  // and sets the starting alpha right away, before a frame runs, so the panel never flashes at
  // full alpha.
  game::ui::UITweenFunctions::AnimateFadeObj(*panel, 0.0f, 0.8f, 0.5f);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FLOAT_EQ(back->color.a, 0.0f);
  EXPECT_FLOAT_EQ(label->color.a, 0.0f) << "inactive graphics too";
  driver.RunFor(0.6);
  EXPECT_FLOAT_EQ(back->color.a, 0.8f);
  EXPECT_FLOAT_EQ(label->color.a, 0.8f);
  EXPECT_FLOAT_EQ(back->color.r, 0.1f) << "only the alpha changes";
  // A graphic that goes during its fade takes its tween with it.
  game::ui::UITweenFunctions::AnimateFade({back}, 0.0f, 1.0f);
  driver.world().Destroy(panel);
  driver.RunFor(0.2);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
