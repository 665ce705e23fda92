/*
 * Turns game events into one record per finished level. A loading event opens a record, fight and
 * currency events raise its tallies, and a completed or failed event closes it and appends it to
 * the list. Between those, Update samples path progress and keys from the live level, since these
 * are read from objects and not counted from events. The optional open record is the shared state:
 * while it is empty, every tally and sample is skipped. Awake adds the listeners and OnDestroy
 * must take them out, because the fight callbacks hold a plain pointer to the recorder.
 */
#include "app/LevelRecorder.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/combat/Slicable.h"
#include "game/core/events/LevelEvents.h"
#include "game/core/events/ProgressEvents.h"
#include "game/enemies/Enemy.h"
#include "game/flow/HitComboManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelPrefabLoader.h"
#include "game/player/Player.h"
#include "game/player/SplineMovement.h"
#include "game/projectiles/Projectile.h"

namespace app {

using namespace game::core;
using game::projectiles::Projectile;

namespace {
// Awake and OnDestroy both walk this list, so an event added here is registered and removed alike.
const uint32_t kListened[] = {LoadingLevelEvent::ID, LevelCompletedEvent::ID, LevelFailedEvent::ID,
                              AddCurrencyEvent::ID};

double Now() { return engine::time::Time::realtimeSinceStartup(); }
}  // namespace

// The ordered JSON type keeps the fields in the order written here. A ride that never started
// appears as null, which keeps it apart from one that started at 0 seconds.
nlohmann::ordered_json LevelRecorder::Record::ToJson() const {
  nlohmann::ordered_json json;
  json["name"] = name;
  json["result"] = result;
  json["seconds"] = seconds;
  json["endedAtSeconds"] = endedAtSeconds;
  json["startSeconds"] = startSeconds ? nlohmann::ordered_json(*startSeconds) : nlohmann::ordered_json(nullptr);
  json["progress"] = progress;
  json["slices"] = slices;
  json["kills"] = kills;
  json["coins"] = coins;
  json["keys"] = keys;
  json["projectilesDeflected"] = projectilesDeflected;
  json["projectilesReturned"] = projectilesReturned;
  json["projectilesCut"] = projectilesCut;
  json["damageTaken"] = damageTaken;
  json["combos"] = combos;
  return json;
}

void LevelRecorder::SetLevelLoader(game::flow::LevelPrefabLoader* loader) { loader_ = loader; }

void LevelRecorder::Awake() {
  for (uint32_t id : kListened) EventManager::AddListener(this, id);
  registered_ = true;
  // This callback holds a Ref and looks the recorder up on each call, so it does nothing once the
  // recorder is gone.
  engine::scene::Ref<LevelRecorder> self(this);
  gameplayStartListener_ = game::flow::LevelManager::AddGameplayStartListener([self] {
    LevelRecorder* recorder = self.Get();
    // Only the first start after a load is kept; later ones leave the time as it is.
    if (recorder && recorder->open_ && !recorder->open_->record.startSeconds) {
      recorder->open_->record.startSeconds = Now() - recorder->open_->loadedAt;
    }
  });
  AddFightListeners();
}

void LevelRecorder::AddFightListeners() {
  // The events outlive every recorder; OnDestroy takes these out before the recorder goes.
  slicedListener_ = game::combat::Slicable::OnAnyObjectSliced().Add([this](game::combat::Slicable& slicable) {
    Record* record = Counting();
    if (!record) return;
    // A cut projectile raises both tallies: three cuts, one of them through a projectile, give
    // slices 3 and projectilesCut 1.
    ++record->slices;
    if (slicable.gameObject().GetComponent<Projectile>()) ++record->projectilesCut;
  });
  enemyDiedListener_ = game::enemies::Enemy::OnEnemyDied().Add([this](game::enemies::Enemy&) {
    if (Record* record = Counting()) ++record->kills;
  });
  deflectedListener_ = Projectile::OnAnyProjectileDeflected().Add([this](Projectile&) {
    if (Record* record = Counting()) ++record->projectilesDeflected;
  });
  returnedListener_ = Projectile::OnAnyProjectileReturned().Add([this](Projectile&) {
    if (Record* record = Counting()) ++record->projectilesReturned;
  });
  damagedListener_ = game::player::Player::OnAnyPlayerDamaged().Add([this](game::player::Player&, int amount) {
    // Zero or negative amounts are passed over, so the total cannot fall.
    if (Record* record = Counting(); record && amount > 0) record->damageTaken += amount;
  });
  comboListener_ = game::flow::HitComboManager::OnAnyComboReached().Add([this](int) {
    if (Record* record = Counting()) ++record->combos;
  });
}

void LevelRecorder::RemoveFightListeners() {
  // Remove ignores an id of 0, so a recorder that never woke is fine too.
  game::combat::Slicable::OnAnyObjectSliced().Remove(slicedListener_);
  game::enemies::Enemy::OnEnemyDied().Remove(enemyDiedListener_);
  Projectile::OnAnyProjectileDeflected().Remove(deflectedListener_);
  Projectile::OnAnyProjectileReturned().Remove(returnedListener_);
  game::player::Player::OnAnyPlayerDamaged().Remove(damagedListener_);
  game::flow::HitComboManager::OnAnyComboReached().Remove(comboListener_);
  // Zeroed ids make a second call harmless.
  slicedListener_ = enemyDiedListener_ = deflectedListener_ = returnedListener_ = damagedListener_ = comboListener_ = 0;
}

void LevelRecorder::OnDestroy() {
  // The flag covers a recorder destroyed before Awake ran, which has nothing to remove from the
  // event manager.
  if (registered_) {
    for (uint32_t id : kListened) EventManager::RemoveListener(this, id);
    registered_ = false;
  }
  if (gameplayStartListener_) game::flow::LevelManager::RemoveGameplayStartListener(gameplayStartListener_);
  gameplayStartListener_ = 0;
  RemoveFightListeners();
}

void LevelRecorder::OnEvent(const EventPtr& baseEvent) {
  switch (baseEvent->id) {
    case LoadingLevelEvent::ID: {
      const auto& loading = As<LoadingLevelEvent>(baseEvent);
      // The same event id reports both the arrival of a level and its departure; the flag tells
      // them apart.
      if (loading.newSceneLoaded) {
        Begin(loading.newSceneIndex);
      } else {
        open_.reset();  // the level goes before it ended: no record
      }
      break;
    }
    case LevelCompletedEvent::ID:
      Finish("won");
      break;
    case LevelFailedEvent::ID:
      Finish("lost");
      break;
    case AddCurrencyEvent::ID: {
      const auto& currency = As<AddCurrencyEvent>(baseEvent);
      // Only credits count: a restart takes coins back, and that is no pick-up.
      if (open_ && currency.currencyType == static_cast<int>(CurrencyType::Coin) && currency.data.amountAdded > 0) {
        open_->record.coins += currency.data.amountAdded;
      }
      break;
    }
    default:
      break;
  }
}

// Opening a record replaces one still open, so a level that never ended is dropped here too. The
// cached player movement is cleared because it belonged to the previous level.
void LevelRecorder::Begin(int levelIndex) {
  open_.emplace();
  open_->loadedAt = Now();
  movement_ = nullptr;
  std::string name;
  if (game::flow::LevelPrefabLoader* loader = loader_.Get()) {
    const auto& levels = loader->LevelsData();
    // The sign is tested before the cast, since a negative index would become a huge unsigned
    // value.
    if (levelIndex >= 0 && static_cast<size_t>(levelIndex) < levels.size())
      name = levels[static_cast<size_t>(levelIndex)].Name;
  }
  // Without a name from the list, the level object's own name serves, minus its clone suffix. If
  // that fails as well, the level is still recorded, with an empty name and a warning.
  if (name.empty()) {
    if (game::flow::LevelManager* level = game::flow::LevelManager::Instance()) {
      name = game::flow::LevelPrefabLoader::StripCloneSuffix(level->gameObject().name());
    }
  }
  if (name.empty())
    engine::core::Log::Warning("LevelRecorder: Begin: level " + std::to_string(levelIndex) + " has no name");
  open_->record.name = name;
}

// The first end event closes the record, so a second one for the same level finds nothing open and
// is ignored.
void LevelRecorder::Finish(const char* result) {
  if (!open_) return;
  // A last sample before closing picks up progress and keys that changed since the latest Update.
  Observe();
  Record record = std::move(open_->record);
  record.result = result;
  // The load time is read before the reset below destroys it. A level loaded at 12.0 and ended at
  // 47.5 gets seconds 35.5 and endedAtSeconds 47.5.
  record.seconds = Now() - open_->loadedAt;
  record.endedAtSeconds = Now();
  open_.reset();
  records_.push_back(std::move(record));
}

// Sampling every frame means the furthest progress is already stored if the player object is gone
// by the end event.
void LevelRecorder::Update() { Observe(); }

void LevelRecorder::Observe() {
  if (!open_) return;
  game::flow::LevelManager* level = game::flow::LevelManager::Instance();
  if (!level) return;
  engine::scene::Transform& levelTransform = level->transform();

  // The player rides under the level's path object; an old player may still be there until the
  // frame ends, so only one under the current level counts.
  game::player::SplineMovement* movement = movement_.Get();
  // The cached movement is reused while it is alive and still under this level; otherwise the
  // children are searched and the first match is taken.
  if (!movement || !movement->transform().IsChildOf(levelTransform)) {
    movement = nullptr;
    for (auto* candidate : level->gameObject().GetComponentsInChildren<game::player::SplineMovement>()) {
      movement = candidate;
      break;
    }
    movement_ = movement;
  }
  if (movement) {
    // Reaching the end counts as exactly 1, whatever the raw progress value says.
    double progress = movement->HasReachedEnd() ? 1.0 : std::clamp(static_cast<double>(movement->Progress()), 0.0, 1.0);
    // Keeping the maximum stops progress from dropping if the player moves back: 0.6 followed by
    // 0.4 stays 0.6.
    open_->record.progress = std::max(open_->record.progress, progress);
  }
  // Keys are overwritten, not added, because the level holds the running total; the value seen in
  // Finish is the one that stays.
  open_->record.keys = level->CollectedKeys;
}

}  // namespace app
