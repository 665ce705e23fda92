// The save record itself: what fresh data holds, the level-progress arithmetic, link-reward bits,
// tutorials, granting rewards, and the storable vector and rotation.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/data/SaveData.h"
#include "game/data/SerializableQuaternion.h"
#include "game/data/SerializableVector3.h"
#include "game/data/save/IRewardServices.h"

namespace {

using engine::core::LogCapture;
using engine::core::LogLevel;
using game::data::IRewardServices;
using game::data::Reward;
using game::data::RewardType;
using game::data::SaveData;

// A fresh record starts with skin 0 already in the unlocked list. The watch counts are an optional
// that holds no value at all, which is a different state from an empty list.
TEST(SaveData, FreshRecordHasSkinZeroUnlockedAsTrailAndNoWatchCounts) {
  SaveData d;
  EXPECT_EQ(d.m_unlockedGenericSkins, std::vector<int32_t>{0});
  EXPECT_EQ(d.m_equippedTrailSkinIndex, 0);
  EXPECT_FLOAT_EQ(d.m_version, 1.2f);
  EXPECT_TRUE(d.m_completedTutorials.empty());
  EXPECT_FALSE(d.m_skinRVWatchCounts.has_value());
  EXPECT_TRUE(d.m_settings.sfxOn && d.m_settings.musicOn && d.m_settings.vibration);
  EXPECT_EQ(d.m_equippedWeaponType, game::data::WeaponType::Sword);
}

// One row pairs the inputs, list size and levels counted, with the loop and index expected from
// them.
struct LevelCase {
  int levelsCount;
  int levelCount;
  int loop;
  int index;
};

class SaveDataLevelProgress : public ::testing::TestWithParam<LevelCase> {};

TEST_P(SaveDataLevelProgress, LoopAndIndex) {
  const LevelCase& c = GetParam();
  SaveData d;
  d.m_levelCount = c.levelCount;
  EXPECT_EQ(d.LevelLoop(c.levelsCount), c.loop);
  EXPECT_EQ(d.LevelIndex(c.levelsCount), c.index);
  // The table has no column for this, so the expectation comes from the loop. Rows with an empty
  // list or a negative count therefore also have to report the first loop, because their loop is
  // 0.
  EXPECT_EQ(d.IsFirstLevelLoop(c.levelsCount), c.loop == 0);
}

// The loop is the quotient and the index the remainder: 25 levels over a list of 10 give loop 2,
// index 5. The 2147483647 row is the largest 32-bit int, 7 * 306783378 + 1, so arithmetic that
// first added to the count would overflow. The rows with list size 0 would divide by zero without
// a separate branch, and C++ would give -3 % 10 as -3, hence the expected 0.
INSTANTIATE_TEST_SUITE_P(Cases, SaveDataLevelProgress,
                         ::testing::Values(LevelCase{10, 0, 0, 0}, LevelCase{10, 5, 0, 5}, LevelCase{10, 9, 0, 9},
                                           LevelCase{10, 10, 1, 0}, LevelCase{10, 19, 1, 9}, LevelCase{10, 20, 2, 0},
                                           LevelCase{10, 25, 2, 5}, LevelCase{10, 1000, 100, 0},
                                           LevelCase{7, 2147483647, 306783378, 1},
                                           // An empty level list: the count itself.
                                           LevelCase{0, 0, 0, 0}, LevelCase{0, 12, 0, 12},
                                           // A damaged negative count never yields a negative index.
                                           LevelCase{10, -3, 0, 0}, LevelCase{10, -25, 0, 0}));

TEST(SaveData, LevelIndexRepeatsTheListForEveryCount) {
  SaveData d;
  for (int levels : {1, 3, 10}) {
    for (int count = 0; count < 100; ++count) {
      d.m_levelCount = count;
      ASSERT_EQ(d.LevelIndex(levels), count % levels) << levels << " levels, count " << count;
    }
  }
}

// Index 33 lands on bit 1, as 33 - 32 = 1, so indices 1 and 33 share one flag and the mask becomes
// 2.
TEST(SaveData, LinkRewardBitsAreTakenModulo32) {
  SaveData d;
  d.SetReceivedLinkReward(33);
  EXPECT_TRUE(d.HasReceivedLinkReward(1));
  EXPECT_TRUE(d.HasReceivedLinkReward(33));
  EXPECT_FALSE(d.HasReceivedLinkReward(0));
  EXPECT_EQ(d.m_receivedLinkRewardsBitMask, 2);
  // The top bit is an ordinary bit, also when reached through a negative index.
  d.SetReceivedLinkReward(-1);
  EXPECT_TRUE(d.HasReceivedLinkReward(31));
  // The mask is a signed field and bit 31 makes it negative, so it is compared as unsigned: bit 31
  // plus the earlier bit 1 gives 0x80000002.
  EXPECT_EQ(static_cast<uint32_t>(d.m_receivedLinkRewardsBitMask), 0x80000002u);
}

TEST(SaveData, CompleteTutorialRecordsEachNonNegativeIndexOnce) {
  SaveData d;
  // The list keeps the order of first completion and is not sorted: the repeated 2 and 0 and the
  // -1 drop out, leaving 2, 0, 5.
  for (int index : {2, 0, 2, -1, 5, 0}) d.CompleteTutorial(index);
  EXPECT_EQ(d.m_completedTutorials, (std::vector<int32_t>{2, 0, 5}));
  EXPECT_TRUE(d.IsTutorialCompleted(5));
  EXPECT_FALSE(d.IsTutorialCompleted(-1));
}

TEST(SaveData, NewRewardIsZeroCoinsForSkinZero) {
  Reward r;
  EXPECT_EQ(r.type, RewardType::Coins);
  EXPECT_EQ(r.currencyAmount, 0);
  EXPECT_EQ(r.skinIndex, 0);
}

// Records what a granted reward asked for.
struct RecordingServices : IRewardServices {
  bool IsSkinUnlocked(int skinIndex) const override {
    for (int i : unlocked) {
      if (i == skinIndex) return true;
    }
    return false;
  }
  void UnlockAndEquipSkin(int skinIndex, std::string_view source) override {
    calls.push_back("skin " + std::to_string(skinIndex) + " " + std::string(source));
  }
  // std::to_string prints a float with six decimals, so a delay of 0.5 is recorded as "0.500000",
  // the text the expected calls must use.
  void AddCoins(int64_t value, float delay) override {
    calls.push_back("coins " + std::to_string(value) + " after " + std::to_string(delay));
  }
  // Skins 0 and 2 count as owned, which is why the reward table expects skin 2 to be refused and
  // skin 3 to be granted.
  std::vector<int> unlocked{0, 2};
  std::vector<std::string> calls;
};

// The name becomes the test's suffix, so it must be unique and made of characters GoogleTest
// accepts. An empty calls list means the reward must reach no service.
struct RewardCase {
  const char* name;
  RewardType type;
  int amount;
  int skinIndex;
  bool canGive;
  std::vector<std::string> calls;
};

class SaveDataRewards : public ::testing::TestWithParam<RewardCase> {};

TEST_P(SaveDataRewards, GrantsWhatCanBeGiven) {
  const RewardCase& c = GetParam();
  RecordingServices services;
  SaveData d;
  d.BindRewardServices(&services);
  Reward reward{c.type, c.amount, c.skinIndex};
  EXPECT_EQ(d.CanGiveReward(reward), c.canGive);
  // The grant is attempted even when the query said no, so GiveReward has to refuse by itself.
  // Comparing the whole call list also shows that CanGiveReward made no recorded call.
  d.GiveReward(reward, "chest_room", 0.5f);
  EXPECT_EQ(services.calls, c.calls);
}

// Zero coins still count as a reward and are passed on. The None row carries an amount of 100, so
// a grant that ignored the type would show up as a call.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveDataRewards,
    ::testing::Values(RewardCase{"Coins", RewardType::Coins, 150, -1, true, {"coins 150 after 0.500000"}},
                      RewardCase{"ZeroCoins", RewardType::Coins, 0, -1, true, {"coins 0 after 0.500000"}},
                      RewardCase{"LockedSkin", RewardType::Skin, 0, 3, true, {"skin 3 chest_room"}},
                      RewardCase{"UnlockedSkin", RewardType::Skin, 0, 2, false, {}},
                      RewardCase{"None", RewardType::None, 100, -1, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveData, NullRewardIsRefused) {
  SaveData d;
  EXPECT_FALSE(d.CanGiveReward(nullptr));
  d.GiveReward(nullptr, "link_reward", 0.0f);  // no crash, nothing granted
  EXPECT_EQ(d.m_coins, 0);
}

TEST(SaveData, UnknownRewardTypeIsLoggedAndGrantsNothing) {
  RecordingServices services;
  SaveData d;
  d.BindRewardServices(&services);
  LogCapture log;
  // The amount and skin index are both filled in, so treating type 7 as coins or as a locked skin
  // would leave a recorded call.
  d.GiveReward(Reward{static_cast<RewardType>(7), 100, 4}, "chest_room", 0.0f);
  EXPECT_TRUE(services.calls.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "invalid reward type: 7"));
}

// With no services bound there is nobody to unlock a skin, so it is refused, while coins go
// straight into the record: 10 + 25 = 35.
TEST(SaveData, UnboundRecordRefusesSkinsAndAddsCoinsDirectly) {
  SaveData d;
  d.m_coins = 10;
  EXPECT_FALSE(d.CanGiveReward(Reward{RewardType::Skin, 0, 3}));
  d.GiveReward(Reward{RewardType::Coins, 25, -1}, "link_reward", 0.0f);
  EXPECT_EQ(d.m_coins, 35);
}

TEST(SerializableVectorAndQuaternion, ConvertBothWaysAndPrintComponentsInOrder) {
  game::data::SerializableVector3 v(1.5f, -2.0f, 0.25f);
  glm::vec3 g = v;
  EXPECT_EQ(g, glm::vec3(1.5f, -2.0f, 0.25f));
  EXPECT_EQ(game::data::SerializableVector3(glm::vec3(4, 5, 6)), game::data::SerializableVector3(4, 5, 6));
  EXPECT_EQ(v.ToString(), "[1.5, -2, 0.25]");

  // glm stores w last but constructs with w first; the storable form keeps x, y, z, w.
  game::data::SerializableQuaternion q(0.1f, 0.2f, 0.3f, 0.9f);
  glm::quat gq = q;
  EXPECT_FLOAT_EQ(gq.w, 0.9f);
  EXPECT_FLOAT_EQ(gq.x, 0.1f);
  // This is the identity rotation, written w first for glm, so the 1 must end up last in the
  // storable form.
  game::data::SerializableQuaternion back = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(back, game::data::SerializableQuaternion(0, 0, 0, 1));
  EXPECT_EQ(q.ToString(), "[0.1, 0.2, 0.3, 0.9]");
}

}  // namespace
