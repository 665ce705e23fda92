// The save data manager: first start, loading with repair and migration, unreadable files kept
// aside, the moments it saves, coins and keys with their queued display events, skins, watch counts,
// try skins and random rewards.
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "game/core/EventManager.h"
#include "game/core/events/ProgressEvents.h"
#include "game/data/SaveDataFunctions.h"
#include "game/data/SaveDataManager.h"
#include "game/data/save/SaveDataCodec.h"
#include "tests/game/data/SaveTestSupport.h"
#include "support/Bytes.h"

namespace {

using engine::core::LogCapture;
using engine::core::LogLevel;
using game::core::AddCurrencyEvent;
using game::core::CurrencyType;
using game::core::EventManager;
using game::core::EventPtr;
using game::data::GameConfig;
using game::data::Reward;
using game::data::RewardType;
using game::data::SaveData;
using game::data::SaveDataCodec;
using game::data::SaveDataFunctions;
using game::data::SaveDataManager;
using game::data::WeaponType;
namespace fs = std::filesystem;

using testing_support::ReadBytes;
using testing_support::WriteBytes;

struct CurrencyListener : game::core::IEventListener {
  // The event is copied by value, so it can be inspected after the queue has let go of it. The
  // conversion relies on this listener being registered for AddCurrencyEvent alone.
  void OnEvent(const EventPtr& event) override { received.push_back(game::core::As<AddCurrencyEvent>(event)); }
  std::vector<AddCurrencyEvent> received;
};

// Catalogue (FakeSkinSystem's default): trail skins 0, 1, 4; sword skins 2, 3, 5.
class SaveDataManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The event manager is shared by the whole process. It is reset before the listener is added,
    // since a reset afterwards could drop the registration again.
    EventManager::ResetForTests();
    EventManager::AddListener(&listener, AddCurrencyEvent::ID);
    // The product name has to be set before Create, which derives the save file's path from it.
    engine::platform::Application::SetProductName("Hewn");
    // The fake skin system looks straight into the manager's own list. This pointer stays usable
    // across loads and resets because the record is changed in place and not replaced by another
    // object.
    skins.unlocked = &manager.Data().m_unlockedGenericSkins;
    manager.SetReferences({&config, &skins});
    manager.Create();
  }
  // The listener is a member of this fixture, so the shared event manager must forget it before
  // the fixture is destroyed.
  void TearDown() override { EventManager::ResetForTests(); }

  fs::path File() const { return folder.path() / "Hewn.dat"; }
  // This writes the encoded bytes directly and bypasses SaveDataFunctions::Save, so a test can
  // store values as they are, without a backup or a repair getting involved.
  void Store(const SaveData& d) { WriteBytes(File(), SaveDataCodec::Encode(d)); }
  // Delivery happens inside Process, so the listener's list is complete when it is moved out.
  // Moving empties it, and the next call returns just the events posted since.
  std::vector<AddCurrencyEvent> Drain() {
    EventManager::Process(10.0f);
    return std::move(listener.received);
  }

  // Members are destroyed in reverse order. The manager therefore goes first, while the
  // configuration, the skin system and the data folder it works with still exist.
  save_test::TempDataFolder folder;
  save_test::FakeSkinSystem skins;
  GameConfig config;
  CurrencyListener listener;
  SaveDataManager manager;
};

// --- Life cycle ---

TEST_F(SaveDataManagerTest, CreateNamesTheFileAfterTheProduct) {
  EXPECT_EQ(manager.FolderPath(), folder.path());
  EXPECT_EQ(manager.FilePath(), File());
}

TEST_F(SaveDataManagerTest, FirstStartGivesFreshRepairedDataAndWritesNothing) {
  manager.Load();
  const SaveData& d = manager.Data();
  // The repair equips the first skin of each category, trail 0 and sword 2, and puts both on the
  // unlocked list. The watch counts get one zero for each of the six skins.
  EXPECT_EQ(d.m_unlockedGenericSkins, (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(d.m_equippedTrailSkinIndex, 0);
  EXPECT_EQ(d.m_equippedSwordSkinIndex, 2);
  EXPECT_EQ(d.m_skinRVWatchCounts, std::vector<int32_t>(6, 0));
  EXPECT_FLOAT_EQ(d.m_version, 1.2f);
  // Repaired values stay in memory until somebody calls Save; loading alone does not create the
  // file.
  EXPECT_FALSE(fs::exists(File()));
  manager.Save();
  EXPECT_EQ(SaveDataFunctions::Load(File()), manager.Data());
}

TEST_F(SaveDataManagerTest, SavedRecordComesBackUnchanged) {
  SaveData stored = save_test::DistinctRecord();  // version 1.1, sword 3, trail 4: all valid
  Store(stored);
  manager.Load();
  // The whole record is compared, so neither migration nor repair may touch valid values. The
  // version is included: 1.1 is not raised to 1.2 by loading.
  EXPECT_EQ(manager.Data(), stored);
}

// The first version and sword are what the file holds, and the "After" pair is what the manager
// must hold once it has loaded that file.
struct MigrationCase {
  const char* name;
  float version;
  int sword;
  float versionAfter;
  int swordAfter;
};

class SaveDataManagerMigration : public SaveDataManagerTest, public ::testing::WithParamInterface<MigrationCase> {};

TEST_P(SaveDataManagerMigration, VersionAndEquippedSword) {
  const MigrationCase& c = GetParam();
  SaveData stored;
  stored.m_version = c.version;
  stored.m_equippedSwordSkinIndex = c.sword;
  // Sword 2 is left out on purpose. When migration or repair falls back to it, it has to be added
  // to this list as well.
  stored.m_unlockedGenericSkins = {0, 3, 5};
  Store(stored);
  manager.Load();
  EXPECT_FLOAT_EQ(manager.Data().m_version, c.versionAfter);
  EXPECT_EQ(manager.Data().m_equippedSwordSkinIndex, c.swordAfter);
  // The first sword skin is owned whenever it is the equipped one.
  const auto& unlocked = manager.Data().m_unlockedGenericSkins;
  // The count must be exactly one: zero would mean an equipped sword that is not owned, and two
  // would mean that the repair added it without looking for it first.
  EXPECT_EQ(std::count(unlocked.begin(), unlocked.end(), manager.Data().m_equippedSwordSkinIndex), 1);
}

// Sword 5 is a valid skin, yet version 1.0 resets it to 2 while 1.1 keeps it, so that reset
// depends on the version. The last three cases are repairs that apply at current versions too: 1
// is in the catalogue but is a trail skin, and -1 and 6 lie outside the indices 0 to 5. The case
// names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, SaveDataManagerMigration,
                         ::testing::Values(MigrationCase{"Version10ResetsSword", 1.0f, 5, 1.1f, 2},
                                           MigrationCase{"NoVersionResetsSword", 0.0f, 3, 1.1f, 2},
                                           MigrationCase{"Version11KeepsValidSword", 1.1f, 5, 1.1f, 5},
                                           MigrationCase{"CurrentKeepsValidSword", 1.2f, 3, 1.2f, 3},
                                           MigrationCase{"TrailSkinAsSword", 1.2f, 1, 1.2f, 2},
                                           MigrationCase{"NegativeSword", 1.1f, -1, 1.1f, 2},
                                           MigrationCase{"SwordPastCatalogue", 1.2f, 6, 1.2f, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveDataManagerTest, WatchCountsGrowWithTheCatalogueAndKeepStoredValues) {
  // There is one category per skin, so this makes a catalogue of 25 trail skins. Turning entry 2
  // into a sword skin keeps a valid default sword available.
  skins.categories.assign(25, 0);
  skins.categories[2] = 1;
  SaveData stored;
  // The stored list is five entries shorter than the catalogue. Index 19 is its last entry, next
  // to where the new zeros are appended.
  stored.m_skinRVWatchCounts = std::vector<int32_t>(20, 0);
  (*stored.m_skinRVWatchCounts)[7] = 3;
  (*stored.m_skinRVWatchCounts)[19] = 1;
  Store(stored);
  manager.Load();
  std::vector<int32_t> expected(25, 0);
  expected[7] = 3;
  expected[19] = 1;
  EXPECT_EQ(manager.Data().m_skinRVWatchCounts, expected);

  // A catalogue that shrank keeps the longer list.
  manager.Save();
  skins.categories.resize(10);
  manager.Load();
  // Cutting the list to the 10 remaining skins would lose the count stored at index 19.
  EXPECT_EQ(manager.Data().m_skinRVWatchCounts->size(), 25u);
}

TEST_F(SaveDataManagerTest, TrailOutsideTheCatalogueFallsBackToTheFirstTrailSkin) {
  SaveData stored;
  // Skin 40 is also on the unlocked list below, so owning a skin is not enough to keep it equipped
  // when the catalogue has no such index.
  stored.m_equippedTrailSkinIndex = 40;
  stored.m_unlockedGenericSkins = {2, 40};
  Store(stored);
  LogCapture log;
  manager.Load();
  EXPECT_EQ(manager.Data().m_equippedTrailSkinIndex, 0);
  EXPECT_EQ(manager.Data().m_unlockedGenericSkins, (std::vector<int32_t>{2, 40, 0}));  // nothing owned is dropped
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "equipped trail skin 40"));
}

TEST_F(SaveDataManagerTest, ValuesNoBuildWritesAreRepaired) {
  SaveData stored = save_test::DistinctRecord();
  stored.m_equippedWeaponType = static_cast<WeaponType>(9);
  // NaN compares false with every number, so a check for "below the minimum or above the maximum"
  // would let it through. It needs a test of its own.
  stored.m_skinProgress = std::numeric_limits<float>::quiet_NaN();
  Store(stored);
  manager.Load();
  EXPECT_EQ(manager.Data().m_equippedWeaponType, WeaponType::Sword);
  EXPECT_EQ(manager.Data().m_skinProgress, 0.0f);
}

TEST_F(SaveDataManagerTest, UnreadableFileIsKeptAsideAndFreshDataStarts) {
  std::vector<uint8_t> damaged = SaveDataCodec::Encode(save_test::DistinctRecord());
  damaged.resize(damaged.size() / 2);
  WriteBytes(File(), damaged);
  LogCapture log;
  manager.Load();
  EXPECT_EQ(manager.Data().m_coins, 0);
  EXPECT_EQ(manager.Data().m_equippedSwordSkinIndex, 2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "SaveDataManager: Load: " + File().string()));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "byte "));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "kept as " + File().string() + ".corrupt"));
  // The copy is compared with the original damaged bytes, since keeping a file aside must not
  // alter or shorten it.
  EXPECT_EQ(ReadBytes(File().string() + ".corrupt"), damaged);

  // The damaged file has been moved away, so its name is free and this save is not held back. The
  // copy set aside must survive the save unchanged.
  manager.AddCoins(5, 0.0f);
  manager.Save();
  EXPECT_EQ(SaveDataFunctions::Load(File())->m_coins, 5);
  EXPECT_EQ(ReadBytes(File().string() + ".corrupt"), damaged);
}

TEST_F(SaveDataManagerTest, UnreadableFileThatCannotBeKeptAsideIsNeverOverwritten) {
  WriteBytes(File(), {'n', 'o', 't'});
  // Every name a copy could take is in use.
  WriteBytes(File().string() + ".corrupt", {});
  // Together with the plain name this occupies 101 names, .corrupt and .corrupt.1 to .corrupt.100,
  // so the search for a free one has to give up.
  for (int i = 1; i <= 100; ++i) WriteBytes(File().string() + ".corrupt." + std::to_string(i), {});
  LogCapture log;
  manager.Load();
  // From here the manager refuses to write, because the unreadable file is still in its place and
  // a save would destroy the sole copy of it.
  EXPECT_TRUE(manager.IsHoldingBackSaves());
  manager.Save();
  EXPECT_EQ(ReadBytes(File()), (std::vector<uint8_t>{'n', 'o', 't'}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not overwriting it"));

  // Once a name is free again, the next save keeps the file aside and writes.
  fs::remove(File().string() + ".corrupt.50");
  // Save retries the move itself, without another Load. The search finds the gap at 50 even though
  // the names around it are in use, and the hold is lifted before the new record is written.
  manager.Save();
  EXPECT_FALSE(manager.IsHoldingBackSaves());
  EXPECT_EQ(ReadBytes(File().string() + ".corrupt.50"), (std::vector<uint8_t>{'n', 'o', 't'}));
  EXPECT_TRUE(SaveDataFunctions::Load(File()).has_value());
}

// What a file is before the load: absent, a record with these coins, or damaged bytes.
struct StoredFile {
  // Absent is the default kind, so an empty initialiser describes a file that does not exist.
  enum Kind { Absent, Record, Damaged } kind = Absent;
  int64_t coins = 0;
};
StoredFile Absent() { return {}; }
StoredFile Coins(int64_t coins) { return {StoredFile::Record, coins}; }
StoredFile Damaged() { return {StoredFile::Damaged, 0}; }

struct LoadCase {
  const char* name;
  StoredFile file;
  StoredFile backup;
  int64_t coinsLoaded;  // 0: fresh data
  LogLevel level;
  // This is a fragment of the expected message; it leaves out the parts that contain paths, which
  // differ between test folders.
  const char* logged;
};

class SaveDataManagerLoadOrder : public SaveDataManagerTest, public ::testing::WithParamInterface<LoadCase> {
 protected:
  // For an absent file neither branch applies and nothing is written.
  void Put(const fs::path& path, const StoredFile& stored) {
    if (stored.kind == StoredFile::Record) {
      SaveData d = save_test::DistinctRecord();
      d.m_coins = stored.coins;
      WriteBytes(path, SaveDataCodec::Encode(d));
    } else if (stored.kind == StoredFile::Damaged) {
      std::vector<uint8_t> bytes = SaveDataCodec::Encode(save_test::DistinctRecord());
      bytes.resize(bytes.size() - 9);  // cut short in the last record
      WriteBytes(path, bytes);
    }
  }
};

TEST_P(SaveDataManagerLoadOrder, FileThenBackupThenFreshData) {
  const LoadCase& c = GetParam();
  const fs::path backup = SaveDataFunctions::BackupPath(File());
  Put(File(), c.file);
  Put(backup, c.backup);
  // Both contents are taken before the load, because loading may move either file to another name.
  const std::vector<uint8_t> fileBytes = ReadBytes(File()), backupBytes = ReadBytes(backup);
  LogCapture log;
  manager.Load();
  EXPECT_EQ(manager.Data().m_coins, c.coinsLoaded);
  // None of the cases stores a record with zero coins, so zero can stand for fresh data here.
  if (c.coinsLoaded == 0) {
    EXPECT_EQ(manager.Data().m_levelCount, 0) << "fresh data";
  }
  EXPECT_TRUE(log.Contains(c.level, c.logged)) << c.logged;
  // Damaged files are moved aside whole, readable ones stay where they are.
  if (c.file.kind == StoredFile::Damaged) {
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(ReadBytes(File().string() + ".corrupt"), fileBytes);
  }
  // The backup is read just when the file itself gives no record. With a readable file, a damaged
  // backup is not looked at during the load, so nothing is expected of it at this point.
  if (c.backup.kind == StoredFile::Damaged && c.file.kind != StoredFile::Record) {
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_EQ(ReadBytes(backup.string() + ".corrupt"), backupBytes);
  } else if (c.backup.kind == StoredFile::Record) {
    EXPECT_EQ(ReadBytes(backup), backupBytes);
  }

  // The next save writes the file; a backup that was just used stays until a readable file is
  // replaced.
  manager.AddCoins(1, 0.0f);
  // With 5 coins in the file and 7 in the backup, the load gives 5, this save writes 6, and the
  // backup becomes 5. With a damaged file and 7 in the backup, the load gives 7, this save writes
  // 8, and the backup still holds 7.
  manager.Save();
  EXPECT_EQ(SaveDataFunctions::Load(File())->m_coins, c.coinsLoaded + 1);
  // A readable file was replaced, so it becomes the backup and pushes out whatever was there,
  // including a damaged backup.
  if (c.file.kind == StoredFile::Record) {
    EXPECT_EQ(SaveDataFunctions::Load(backup)->m_coins, c.file.coins);
  } else if (c.backup.kind == StoredFile::Record) {
    EXPECT_EQ(ReadBytes(backup), backupBytes);
  } else {
    // Either there never was a backup or the load moved a damaged one aside. The save replaced no
    // readable file, so it has nothing to make a new one from.
    EXPECT_FALSE(fs::exists(backup));
  }
  Drain();
}

// The level shows whether something went wrong: a normal first start and a readable file log at
// Info, while a damaged file or the use of the backup logs a Warning. A missing file with a backup
// present counts as the latter, since it cannot be a first start.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveDataManagerLoadOrder,
    ::testing::Values(
        LoadCase{"FirstStart", Absent(), Absent(), 0, LogLevel::Info, "; starting from fresh data"},
        LoadCase{"File", Coins(5), Coins(7), 5, LogLevel::Info, "SaveDataManager: Load: loaded "},
        LoadCase{"FileWithDamagedBackup", Coins(5), Damaged(), 5, LogLevel::Info, "loaded "},
        LoadCase{"MissingFileUsesBackup", Absent(), Coins(7), 7, LogLevel::Warning, "; using the backup "},
        LoadCase{"DamagedFileUsesBackup", Damaged(), Coins(7), 7, LogLevel::Warning, "; using the backup "},
        LoadCase{"DamagedFileNoBackup", Damaged(), Absent(), 0, LogLevel::Warning,
                 "is unreadable and there is no backup; starting from fresh data"},
        LoadCase{"BothDamaged", Damaged(), Damaged(), 0, LogLevel::Warning, "is not readable either"},
        LoadCase{"MissingFileDamagedBackup", Absent(), Damaged(), 0, LogLevel::Warning, "is not readable either"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveDataManagerTest, ResetKeepsReferencesToDataValidAndRewardsWorking) {
  // This reference is taken before the reset and used after it, as other holders of the record
  // would do.
  SaveData& data = manager.Data();
  manager.AddCoins(50, 0.0f);
  manager.ResetSaveData();
  // The reset has to clear the same object; a newly allocated record would leave older references
  // dangling.
  EXPECT_EQ(&data, &manager.Data());
  EXPECT_EQ(data.m_coins, 0);
  // The reward is given through the old reference and must still reach the manager. The balance is
  // 20 and not 70, because the reset has dropped the 50 coins.
  data.GiveReward(Reward{RewardType::Coins, 20, -1}, "link_reward", 1.5f);
  EXPECT_EQ(manager.GetCoins(), 20);
  Drain();
}

// --- Save moments ---

TEST_F(SaveDataManagerTest, TryResetSkinProgressStartsAFullBarOverAndAlwaysSaves) {
  for (float progress : {1.0f, 0.995f, 0.6f}) {
    // With the file removed, its presence later in the round proves that this round saved, even
    // when the progress did not change.
    fs::remove(File());
    manager.SetSkinProgress(progress);
    manager.TryResetSkinProgress();
    // The limit is exclusive and lies just below a full bar: 0.995 counts as full and starts over
    // at 0, while 0.6 is kept.
    float expected = progress > 0.99f ? 0.0f : progress;
    EXPECT_FLOAT_EQ(manager.Data().m_skinProgress, expected) << progress;
    ASSERT_TRUE(fs::exists(File()));
    // The value on disk must match too, so the progress has to be reset before the record is
    // written.
    EXPECT_FLOAT_EQ(SaveDataFunctions::Load(File())->m_skinProgress, expected);
  }
}

TEST_F(SaveDataManagerTest, OperationsOtherThanSaveAndSkinProgressResetNeverWrite) {
  manager.Load();
  // The try skins give IncreaseOrResetTrySkinIndex a list to step through; skin1 and skin3 are not
  // unlocked after the load.
  skins.trySkinNames = {"skin1", "skin3"};
  manager.AddCoins(10, 0.0f);
  manager.AddCoins(10);
  manager.AddKeys(1, 0.0f);
  manager.SetEquippedSkin(3);
  manager.AddUnlockedSkinIndex(4);
  manager.SetRVWatchCount(1, 2);
  manager.IncreaseOrResetTrySkinIndex();
  manager.IncreaseLevelStartCounter();
  manager.IncreaseLevelFinishCounter();
  manager.UnlockAll();
  manager.SetSkinProgress(0.4f);
  // One check after the whole series is enough, because a write by any of these calls would have
  // created the file.
  EXPECT_FALSE(fs::exists(File()));
  // The callers' moments (level completed, gameplay start, focus lost, shop, windows, cheats) all
  // end in Save, which writes the whole record.
  manager.Save();
  EXPECT_EQ(SaveDataFunctions::Load(File()), manager.Data());
  Drain();
}

TEST_F(SaveDataManagerTest, CountersAndUnlockAll) {
  manager.Load();
  manager.IncreaseLevelStartCounter();
  manager.IncreaseLevelStartCounter();
  manager.IncreaseLevelFinishCounter();
  EXPECT_EQ(manager.Data().levelStartCounter, 2);
  EXPECT_EQ(manager.Data().levelFinishCounter, 1);
  manager.UnlockAll();
  // The load left 0 and 2 on the list. UnlockAll appends the missing indices in catalogue order
  // and does not add those two again.
  EXPECT_EQ(manager.Data().m_unlockedGenericSkins, (std::vector<int32_t>{0, 2, 1, 3, 4, 5}));
  EXPECT_TRUE(manager.Data().m_hasSeenReviewPrompt);
  EXPECT_EQ(manager.Data().m_levelCount, 1000);
}

// --- Currency ---

TEST_F(SaveDataManagerTest, CoinsChangeAtOnceAndTheQueuedEventArrivesOnTheNextDrain) {
  manager.AddCoins(120, 0.75f);
  EXPECT_EQ(manager.GetCoins(), 120);
  // The balance changes inside the call, while the event waits in the queue. Code that needs the
  // current amount can read it at once, without waiting for delivery.
  EXPECT_EQ(EventManager::QueuedCount(), 1u);
  EXPECT_TRUE(listener.received.empty());  // queued, not delivered
  manager.AddCoins(-20, 0.0f);             // spending has no lower bound check here
  std::vector<AddCurrencyEvent> events = Drain();
  // The size is asserted before the entries are read, because indexing past the end would be
  // undefined behaviour.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].currencyType, static_cast<int>(CurrencyType::Coin));
  // Each event carries the balance as it was when posted, 120 and then 100, so a display can show
  // both steps although they are delivered together.
  EXPECT_EQ(events[0].data.newAmount, 120);
  EXPECT_EQ(events[0].data.amountAdded, 120);
  EXPECT_FLOAT_EQ(events[0].data.delay, 0.75f);
  EXPECT_EQ(events[1].data.newAmount, 100);
  EXPECT_EQ(events[1].data.amountAdded, -20);
}

TEST_F(SaveDataManagerTest, ZeroCoinsPostOnlyThroughTheDelayedForm) {
  // Going through the interface selects the form without a delay, which drops a zero amount. The
  // form with a delay posts an event even for zero.
  game::data::ISkinSaveData& skinView = manager;
  skinView.AddCoins(0);
  EXPECT_TRUE(Drain().empty());
  manager.AddCoins(0, 2.0f);
  std::vector<AddCurrencyEvent> events = Drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].data.amountAdded, 0);
  EXPECT_FLOAT_EQ(events[0].data.delay, 2.0f);
  skinView.AddCoins(7);
  events = Drain();
  ASSERT_EQ(events.size(), 1u);
  // Without a delay argument, the event is posted with a delay of 0.
  EXPECT_FLOAT_EQ(events[0].data.delay, 0.0f);
  EXPECT_EQ(manager.GetCoins(), 7);
}

TEST_F(SaveDataManagerTest, CoinBalanceSaturatesInsteadOfOverflowing) {
  // Adding 100 would pass the largest 64-bit value by 95. Signed overflow is undefined behaviour,
  // so the limit has to be checked before the addition and not on its result.
  manager.Data().m_coins = INT64_MAX - 5;
  manager.AddCoins(100, 0.0f);
  EXPECT_EQ(manager.GetCoins(), INT64_MAX);
  Drain();
}

struct KeysCase {
  int64_t before;
  int64_t add;
  int64_t after;
  bool posts;
};

class SaveDataManagerKeys : public SaveDataManagerTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(SaveDataManagerKeys, StayWithinTheChestRoomCountAndReportTheRequestedAmount) {
  const KeysCase& c = GetParam();
  // The starting value is set directly and so skips the clamping in AddKeys. That lets one case
  // begin far above the limit.
  manager.Data().m_keys = c.before;
  manager.AddKeys(c.add, 0.4f);
  EXPECT_EQ(manager.Data().m_keys, c.after);
  std::vector<AddCurrencyEvent> events = Drain();
  ASSERT_EQ(events.size(), c.posts ? 1u : 0u);
  if (c.posts) {
    EXPECT_EQ(events[0].currencyType, static_cast<int>(CurrencyType::Key));
    EXPECT_EQ(events[0].data.newAmount, c.after);
    // The event reports the amount asked for, not the change that took effect. Adding 5 to 2 keys
    // gives a new amount of 3 with an amount added of 5, so the two must not be used to work out
    // the previous balance.
    EXPECT_EQ(events[0].data.amountAdded, c.add);
    EXPECT_FLOAT_EQ(events[0].data.delay, 0.4f);
  }
}

// The valid range is 0 to 3. An amount of 4294967297 cut to 32 bits would be 1 and give one key;
// clamped in 64 bits it gives 3. The case starting at INT64_MAX would overflow if the sum were
// formed first. A zero amount posts nothing, unlike coins with a delay.
INSTANTIATE_TEST_SUITE_P(Cases, SaveDataManagerKeys,
                         ::testing::Values(KeysCase{2, 5, 3, true}, KeysCase{2, -10, 0, true}, KeysCase{1, 1, 2, true},
                                           KeysCase{2, 0, 2, false},
                                           // Amounts past 32 bits clamp instead of wrapping around.
                                           KeysCase{0, 4294967296LL + 1, 3, true},
                                           KeysCase{INT64_MAX, 1, 3, true}, KeysCase{0, INT64_MIN, 0, true}));

// --- Skins ---

TEST_F(SaveDataManagerTest, EquippedSkinsByCategory) {
  manager.Load();
  // The caller passes just the skin index; the slot follows from the catalogue, where 4 is a trail
  // skin in category 0 and 5 a sword skin in category 1.
  manager.SetEquippedSkin(4);
  manager.SetEquippedSkin(5);
  EXPECT_EQ(manager.GetEquippedSkin(0), 4);
  EXPECT_EQ(manager.GetEquippedSkin(1), 5);
  LogCapture log;
  EXPECT_EQ(manager.GetEquippedSkin(2), -1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to get equipped skin index for category: 2"));
  // Skin 1 stays in the catalogue but gets a category that has no slot. That fails differently
  // from index 99 below, which is not in the catalogue.
  skins.categories[1] = 7;
  manager.SetEquippedSkin(1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to set equipped skin index for category: 7"));
  manager.SetEquippedSkin(99);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "skin 99 is not in the catalogue"));
  // Failed calls must leave both slots as they were.
  EXPECT_EQ(manager.GetEquippedSkin(0), 4);
  EXPECT_EQ(manager.GetEquippedSkin(1), 5);
}

TEST_F(SaveDataManagerTest, NoSwordSkinInTheCatalogueEquipsNoneAndUnlocksNothing) {
  // Both skins are trail skins, so the search for a first sword skin finds nothing.
  skins.categories = {0, 0};
  manager.Load();
  EXPECT_EQ(manager.Data().m_equippedSwordSkinIndex, -1);
  // The -1 that stands for "none equipped" must not end up on the unlocked list as if it were a
  // skin.
  EXPECT_EQ(manager.Data().m_unlockedGenericSkins, std::vector<int32_t>{0});
}

TEST_F(SaveDataManagerTest, WatchCountsReadAndWriteOnlyInsideTheCatalogue) {
  EXPECT_EQ(manager.GetRVWatchCount(2), 0);  // before any load the list is absent
  // Setting a count creates the absent list when needed, so this works before a load.
  manager.SetRVWatchCount(2, 3);
  EXPECT_EQ(manager.GetRVWatchCount(2), 3);
  manager.Load();
  // Index 5 is the last one in the six-skin catalogue; 6 and -1 below are the nearest invalid ones
  // on either side.
  manager.SetRVWatchCount(5, 1);
  EXPECT_EQ(manager.GetRVWatchCount(5), 1);
  LogCapture log;
  manager.SetRVWatchCount(6, 1);
  manager.SetRVWatchCount(-1, 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_EQ(manager.GetRVWatchCount(6), 0);
  EXPECT_EQ(manager.GetRVWatchCount(-1), 0);
  // A rejected write must not lengthen the list, which keeps one entry per skin.
  EXPECT_EQ(manager.Data().m_skinRVWatchCounts->size(), 6u);
}

TEST_F(SaveDataManagerTest, GiveRewardUnlocksAndEquipsSkinsThroughTheSkinSystem) {
  manager.Load();
  SaveData& d = manager.Data();
  EXPECT_FALSE(d.CanGiveReward(Reward{RewardType::Skin, 0, 2}));  // already unlocked
  // The load has already unlocked skin 2, so this reward does nothing: the skin is neither
  // unlocked again nor equipped.
  d.GiveReward(Reward{RewardType::Skin, 0, 2}, "chest_room", 0.0f);
  EXPECT_TRUE(skins.calls.empty());
  d.GiveReward(Reward{RewardType::Skin, 0, 5}, "chest_room", 0.0f);
  // The order matters: the skin is unlocked first and then equipped, so at no point is a skin worn
  // that is not owned. The source of the reward is passed on with the unlock.
  EXPECT_EQ(skins.calls, (std::vector<std::string>{"unlock 5 chest_room", "equip 5"}));
  d.GiveReward(Reward{RewardType::Coins, 40, -1}, "chest_room", 1.25f);
  std::vector<AddCurrencyEvent> events = Drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].data.newAmount, 40);
  EXPECT_FLOAT_EQ(events[0].data.delay, 1.25f);
}

// --- Try skins ---

struct TryCase {
  const char* name;
  // This holds skin indices, whereas the two fields below are positions in the try list. Position
  // 0 is skin 1 and position 3 is skin 4, so the two differ by one.
  std::vector<int32_t> unlocked;
  int current;
  int next;
};

class SaveDataManagerTrySkins : public SaveDataManagerTest, public ::testing::WithParamInterface<TryCase> {};

TEST_P(SaveDataManagerTrySkins, NextIndexIsTheNearestLockedOneAfterThenBefore) {
  // Try list [A, B, C, D] = skins 1, 2, 3, 4.
  const TryCase& c = GetParam();
  skins.trySkinNames = {"skin1", "skin2", "skin3", "skin4"};
  // The list is set without a Load, because the repair on loading would unlock skin 2 and spoil
  // the cases that need it locked.
  manager.Data().m_unlockedGenericSkins = c.unlocked;
  // The query leaves the stored index alone; the call below applies the same rule and stores the
  // result, so both must agree.
  EXPECT_EQ(manager.NextTrySkinIndex(skins.trySkinNames, c.current, skins), c.next);
  manager.SetTrySkinIndex(c.current);
  manager.IncreaseOrResetTrySkinIndex();
  EXPECT_EQ(manager.TrySkinIndex(), c.next);
}

// From position 2, a locked skin 4 gives position 3. If just skin 1 is locked, nothing follows and
// the search goes on from the start, giving 0. The current position is tried last, so it is kept
// when it is the sole locked one, and also when none is. Position 9 is past the end, yet the
// search still finds the locked position 3.
INSTANTIATE_TEST_SUITE_P(Cases, SaveDataManagerTrySkins,
                         ::testing::Values(TryCase{"OnlyDLocked", {1, 2, 3}, 2, 3}, TryCase{"OnlyALocked", {2, 3, 4}, 2, 0},
                                           TryCase{"OnlyCurrentLocked", {1, 2, 4}, 2, 2},
                                           TryCase{"AllLocked", {}, 2, 3}, TryCase{"AllLockedAtEnd", {}, 3, 0},
                                           TryCase{"NoneLocked", {1, 2, 3, 4}, 1, 1},
                                           TryCase{"CurrentOutsideTheList", {1, 2, 3}, 9, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveDataManagerTest, HasLockedTrySkinCountsNamesMissingFromTheCatalogueAsLocked) {
  manager.Data().m_unlockedGenericSkins = {1, 2};
  skins.trySkinNames = {"skin1", "skin2"};
  EXPECT_FALSE(manager.HasLockedTrySkin());
  skins.trySkinNames.push_back("no_such_skin");
  // The first two names are unlocked, so the unknown name alone changes the answer.
  EXPECT_TRUE(manager.HasLockedTrySkin());
  skins.trySkinNames = {"skin1", "skin4"};
  EXPECT_TRUE(manager.HasLockedTrySkin());
}

// --- Random rewards ---

TEST_F(SaveDataManagerTest, RandomSwordSkinRewardIsNullWithoutCandidates) {
  skins.randomUnlock = {};
  EXPECT_FALSE(manager.GetRandomSwordSkinReward().has_value());
  // The candidates must be requested for category 1, the sword skins, even though there are none.
  EXPECT_EQ(skins.lastRandomUnlockCategory, 1);
  // Then the coin reward is one of the configured values.
  config.m_floatingRewardCoinValues = {25, 50};
  // The choice is random, so it is repeated; every draw has to be a coin reward from the list, and
  // -1 marks that no skin belongs to it.
  for (int i = 0; i < 20; ++i) {
    Reward r = manager.GetRandomRewardOrCoins();
    EXPECT_EQ(r.type, RewardType::Coins);
    EXPECT_EQ(r.skinIndex, -1);
    EXPECT_TRUE(r.currencyAmount == 25 || r.currencyAmount == 50) << r.currencyAmount;
  }
}

TEST_F(SaveDataManagerTest, RandomRewardDrawsSkinsAndCoinsFromTheirLists) {
  // A fixed seed makes the draws the same on every run, so the counts below cannot fail by chance
  // from one run to the next.
  engine::core::Random::InitState(7);
  skins.randomUnlock = {3, 5};
  config.m_floatingRewardCoinValues = {100};
  std::set<int> skinsSeen;
  int coins = 0;
  for (int i = 0; i < 200; ++i) {
    Reward r = manager.GetRandomRewardOrCoins();
    if (r.type == RewardType::Skin) {
      skinsSeen.insert(r.skinIndex);
    } else {
      EXPECT_EQ(r.currencyAmount, 100);
      ++coins;
    }
  }
  EXPECT_EQ(skinsSeen, (std::set<int>{3, 5}));
  // The bounds are wide around an even split of the 200 draws. They show that neither kind crowds
  // out the other without fixing an exact ratio.
  EXPECT_GT(coins, 50);
  EXPECT_LT(coins, 150);
}

TEST_F(SaveDataManagerTest, NoConfiguredCoinValuesGiveZeroCoinsInsteadOfACrash) {
  // An empty list has no valid index to draw, so the manager must notice this before picking. It
  // then returns a reward of zero coins and logs a warning.
  config.m_floatingRewardCoinValues.clear();
  LogCapture log;
  Reward r = manager.GetRandomRewardOrCoins();
  EXPECT_EQ(r.type, RewardType::Coins);
  EXPECT_EQ(r.currencyAmount, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no floating coin rewards"));
}

// --- Settings ---

TEST_F(SaveDataManagerTest, SettingsViewReadsTheStoredSwitches) {
  // The view is taken before the switches are assigned, so the checks also show that it reads the
  // current record and holds no earlier copy.
  const game::data::ISettings& settings = manager;
  // Music is the odd one out between sound effects and vibration, so a mix-up with either
  // neighbour would show.
  manager.Data().m_settings = {true, false, true, 0};
  EXPECT_TRUE(settings.IsSfxOn());
  EXPECT_FALSE(settings.IsMusicOn());
  EXPECT_TRUE(settings.IsVibrationOn());
  EXPECT_FALSE(manager.IsThrowingKnifeTutorialActive());
  // Nothing but the weapon type changes here, so the answer must follow from it.
  manager.Data().m_equippedWeaponType = WeaponType::ThrowingKnife;
  EXPECT_TRUE(manager.IsThrowingKnifeTutorialActive());
}

}  // namespace
