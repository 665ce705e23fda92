/*
 * Feeds each remote key into its field of the ad pacing, where the value held beforehand serves as
 * the default if neither server nor cache has one.
 */
#include "game/services/GameABTest.h"

#include "engine/core/Log.h"

namespace game::services {

void GameABTest::ApplyValues() {
  // An assigned pacing wins over the running instance; without either, no value is mapped or
  // cached.
  ads::AdTimeManager* pacing = adTimeManager_ ? adTimeManager_.Get() : ads::AdTimeManager::Instance();
  if (!pacing) {
    engine::core::Log::Warning("GameABTest: ApplyValues: no ad pacing to apply the remote variables to");
    return;
  }
  MapValue("ad_inter", pacing->ad_inter);
  MapValue("ad_banner", pacing->ad_banner);
  MapValue("ad_reward", pacing->ad_reward);
  MapValue("minlvlinter", pacing->min_level_interstitial);
  MapValue("intertimer", pacing->interstitial_timer);
  MapValue("adrewardfreq", pacing->ad_reward_frequency);
  MapValue("rvinterdelay", pacing->rv_inter_delay);
  MapValue("reviewon", pacing->review_prompt_enabled);
  MapValue("reviewminlvl", pacing->review_prompt_min_levels_completed);
  MapValue("reviewfreq", pacing->review_prompt_frequency);
}

}  // namespace game::services
