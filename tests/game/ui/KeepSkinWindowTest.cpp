// The keep-skin offer from its shipped template: a watched ad keeps the lent skin once and shows it
// in the reward-received window; a cancelled ad gives the buttons back; declining keeps nothing; and
// every close acts once.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/ui/OfferWindowsSupport.h"

namespace {

using game::ui::screens::KeepSkinWindow;
using offer_test::StandInRewardReceived;

class KeepSkinWindowTest : public offer_test::OfferWindowsFixture {
 protected:
  // A skin of the catalogue that the fresh save data does not own.
  int LockedSkin() const {
    for (int i = 0; i < system->SkinsCount(); ++i) {
      if (!Owns(save.Data(), i)) return i;
    }
    ADD_FAILURE() << "every skin is owned";
    return 0;
  }
  static bool Owns(const game::data::SaveData& data, int skin) {
    const auto& owned = data.m_unlockedGenericSkins;
    return std::find(owned.begin(), owned.end(), skin) != owned.end();
  }
  StandInRewardReceived* Received() const {
    return dynamic_cast<StandInRewardReceived*>(manager->GetUIElement("RewardReceivedWindow"));
  }
};

TEST_F(KeepSkinWindowTest, AWatchedAdKeepsAndEquipsTheSkinOnceAndShowsItReceived) {
  const int skin = LockedSkin();
  KeepSkinWindow* window = OpenKeepSkin(skin);
  ASSERT_TRUE(window->headerText && window->buttonText);
  EXPECT_EQ(window->headerText->text, "KEEP SKIN!");
  EXPECT_EQ(window->buttonText->text, "KEEP");
  EXPECT_EQ(window->m_skinName->text, system->GetSkinData(skin).m_name);

  window->OnRVClosed(true);
  window->OnRVClosed(true);  // a second close of the same ad grants nothing more
  EXPECT_TRUE(Owns(save.Data(), skin));
  EXPECT_EQ(save.GetEquippedSkin(system->GetSkinCategory(skin)), skin);
  ASSERT_NE(Received(), nullptr);
  ASSERT_EQ(Received()->rewards.size(), 1u);
  EXPECT_EQ(Received()->rewards[0].skinIndex, skin);
  EXPECT_FALSE(window->PendingReward());
  EXPECT_TRUE(window->Removed);
  ASSERT_TRUE(RunUntilGone(window, 1.0));
  EXPECT_EQ(manager->KeepSkinWindow(), nullptr);
  EXPECT_TRUE(Owns(Reloaded(), skin)) << "the kept skin is in the save file";
}

TEST_F(KeepSkinWindowTest, ACancelledAdGivesTheButtonsBackAndKeepsNothing) {
  const int skin = LockedSkin();
  KeepSkinWindow* window = OpenKeepSkin(skin);
  window->m_buttonClose->interactable = false;
  window->OnRVClosed(false);
  EXPECT_TRUE(window->m_buttonClose->interactable);
  EXPECT_TRUE(window->PendingReward());
  EXPECT_FALSE(window->Removed);
  EXPECT_FALSE(Owns(save.Data(), skin));
  EXPECT_EQ(Received(), nullptr);
}

TEST_F(KeepSkinWindowTest, DecliningClosesOnceByButtonOrBackKeyAndKeepsNothing) {
  struct Case {
    const char* how;
    bool byBack;
  };
  for (const Case c : {Case{"close button twice", false}, Case{"back key then button", true}}) {
    SCOPED_TRACE(c.how);
    const int skin = LockedSkin();
    KeepSkinWindow* window = OpenKeepSkin(skin);
    int closings = 0;
    window->OnStartClose.Add([&] { ++closings; });
    if (c.byBack) {
      PressBack();
      EXPECT_TRUE(backTaken);
      window->OnClickedClose();
    } else {
      ASSERT_TRUE(window->m_buttonClose->Click());
      window->m_buttonClose->interactable = true;  // a second tap in the same frame still arriving
      window->m_buttonClose->Click();
    }
    EXPECT_LE(closings, 1);
    ASSERT_TRUE(RunUntilGone(window, 1.0));
    EXPECT_FALSE(Owns(save.Data(), skin));
    EXPECT_EQ(Received(), nullptr);
  }
}

TEST_F(KeepSkinWindowTest, AnAdWatchedWhileTheWindowWasClosingStillKeepsTheSkin) {
  const int skin = LockedSkin();
  KeepSkinWindow* window = OpenKeepSkin(skin);
  window->OnClickedClose();
  window->OnRVClosed(true);
  EXPECT_TRUE(Owns(save.Data(), skin)) << "the user watched the ad";
  ASSERT_TRUE(RunUntilGone(window, 1.0));
}

}  // namespace
