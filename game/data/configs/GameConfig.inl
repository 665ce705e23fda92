// The field list of GameConfig, kept apart so the header stays readable.
namespace game::data {

template <class V>
void GameConfig::Reflect(V& v) {
  v("LevelsOrderConfig", LevelsOrderConfig);
  v("CommonLevelConfig", CommonLevelConfig);
  v("PlayerFactoryConfig", PlayerFactoryConfig);
  v("PlayerToLevelsConfig", PlayerToLevelsConfig);
  v("PlayerSwordConfig", PlayerSwordConfig);
  v("SkinsDataConfig", SkinsDataConfig);
  v("TrySkinsConfig", TrySkinsConfig);
  v("UIPrefabsConfig", UIPrefabsConfig);
  v("LobbyWindowConfig", LobbyWindowConfig);
  v("GameWindowConfig", GameWindowConfig);
  v("SlowMotionConfig", SlowMotionConfig);
  v("levelToStartPlayerTakeDamage", levelToStartPlayerTakeDamage);
  v("m_playerMaxHealth", m_playerMaxHealth);
  v("m_playerProjectile", m_playerProjectile);
  v("m_slicableDestroyDelay", m_slicableDestroyDelay);
  v("m_comboPrefabSpawnDelay", m_comboPrefabSpawnDelay);
  v("m_combos", m_combos);
  v("m_androidAdIdInterstitial", m_androidAdIdInterstitial);
  v("m_androidAdIdRV", m_androidAdIdRV);
  v("m_androidAdIdBanner", m_androidAdIdBanner);
  v("m_vibrationCooldown", m_vibrationCooldown);
  v("m_vibrationSlice", m_vibrationSlice);
  v("m_vibrationHitBlocked", m_vibrationHitBlocked);
  v("m_vibrationSkinUnlocked", m_vibrationSkinUnlocked);
  v("m_vibrationDropCollected", m_vibrationDropCollected);
  v("m_layersThrowingKnifeRaycast", m_layersThrowingKnifeRaycast);
  v("m_winScreenDelay", m_winScreenDelay);
  v("m_loseScreenDelay", m_loseScreenDelay);
  v("m_projectileSpawnDelay", m_projectileSpawnDelay);
  v("m_projectileDestroyDelay", m_projectileDestroyDelay);
  v("m_sliceCrossSectionMaterial", m_sliceCrossSectionMaterial);
  v("m_ph_sliced", m_ph_sliced);
  v("m_weaponDataArray", m_weaponDataArray);
  v("m_projectileReflectForce", m_projectileReflectForce);
  v("m_enemyRangeStartMove", m_enemyRangeStartMove);
  v("m_enemyRangeStartShoot", m_enemyRangeStartShoot);
  v("m_sliceDelay", m_sliceDelay);
  v("m_sliceSoundDelay", m_sliceSoundDelay);
  v("m_sliceForce", m_sliceForce);
  v("m_sliceForceForward", m_sliceForceForward);
  v("m_sliceForceUp", m_sliceForceUp);
  v("m_sliceForceDirectional", m_sliceForceDirectional);
  v("m_sliceTorque", m_sliceTorque);
  v("m_coinsOnWin", m_coinsOnWin);
  v("m_swordInputSpeedOnBlockedHit", m_swordInputSpeedOnBlockedHit);
  v("m_timeReenableSwordInput", m_timeReenableSwordInput);
  v("m_killY", m_killY);
  v("m_minMouseDeltaToStartGameplay", m_minMouseDeltaToStartGameplay);
  v("m_levelIcons", m_levelIcons);
  v("m_levelSkinIcons", m_levelSkinIcons);
  v("m_levelSkinStep", m_levelSkinStep);
  v("m_currencyIcons", m_currencyIcons);
  v("m_droppedObjectsToSpawnOnEnemyDeath", m_droppedObjectsToSpawnOnEnemyDeath);
  v("m_dropRadius", m_dropRadius);
  v("m_droppedObjectsMin", m_droppedObjectsMin);
  v("m_droppedObjectsMax", m_droppedObjectsMax);
  v("m_droppedObjectMoveDelay", m_droppedObjectMoveDelay);
  v("m_numKeysForChestRoom", m_numKeysForChestRoom);
  v("m_chestRewardCoinValues", m_chestRewardCoinValues);
  v("m_floatingRewardCoinValues", m_floatingRewardCoinValues);
}

}  // namespace game::data
