// The icon of the skin that the current group of levels leads to, by level index.
#include <gtest/gtest.h>

#include "game/ui/screens/UILevelSkinIcon.h"

namespace {

using game::ui::screens::UILevelSkinIcon;

TEST(LevelSkinIconTest, GroupsOfStepLevelsShowTheirIconInTurnAndShowNextTheFollowingOne) {
  game::data::GameConfig config;
  config.m_levelSkinIcons = {"a", "b", "c", "d"};
  config.m_levelSkinStep = 5;
  struct Case {
    int levelIndex;
    bool showNext;
    const char* icon;
  };
  // The group is the level index divided by the step, wrapped around the number of icons: 20 / 5 =
  // 4, and 4 wraps to 0, "a". Showing the next adds one before wrapping: 19 / 5 = 3, then 4, again
  // "a".
  const Case cases[] = {{0, false, "a"}, {4, false, "a"}, {5, false, "b"}, {9, false, "b"}, {20, false, "a"},
                        {24, false, "a"}, {0, true, "b"},  {19, true, "a"}, {24, true, "b"}};
  for (const Case& c : cases) {
    EXPECT_EQ(UILevelSkinIcon::IconFor(config, c.levelIndex, c.showNext), c.icon)
        << "level " << c.levelIndex << (c.showNext ? " next" : "");
  }
  config.m_levelSkinStep = 0;
  // With the step of 5, level 37 would be group 7 and show "d".
  EXPECT_EQ(UILevelSkinIcon::IconFor(config, 37, false), "a") << "a step of 0 is group 0";
  config.m_levelSkinIcons.clear();
  EXPECT_EQ(UILevelSkinIcon::IconFor(config, 3, false), "") << "no icons: none, and no index out of range";
}

}  // namespace
