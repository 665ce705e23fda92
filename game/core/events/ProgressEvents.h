#pragma once
// News about the player's belongings: currency, skins, chests, the review prompt, remote variables.
#include <cstdint>
#include <string>

#include "game/core/events/BaseEvent.h"

namespace game::core {

enum class CurrencyType { Coin = 0, Key = 1 };

struct CurrencyDisplayEventData {
  int64_t newAmount = 0;    // balance after the change
  int64_t amountAdded = 0;
  float delay = 0.0f;       // seconds before the display counts up
};

struct AddCurrencyEvent : BaseEvent {
  static constexpr uint32_t ID = 0xB362D200;
  AddCurrencyEvent() : BaseEvent(ID) {}
  int currencyType = 0;  // CurrencyType
  CurrencyDisplayEventData data;
};

struct SkinEquippedEvent : BaseEvent {
  static constexpr uint32_t ID = 0x93E3233C;
  SkinEquippedEvent() : BaseEvent(ID) {}
  int skinIndex = 0;
};

struct SkinUnlockedEvent : BaseEvent {
  static constexpr uint32_t ID = 0x7F09B6AC;
  SkinUnlockedEvent() : BaseEvent(ID) {}
  int skinIndex = 0;
  std::string unlockSource;
};

struct ChestOpenedEvent : BaseEvent {
  static constexpr uint32_t ID = 0x3FA6F9D4;
  ChestOpenedEvent() : BaseEvent(ID) {}
  int chestIndex = 0;
};

struct Event_ReviewPrompt : BaseEvent {
  static constexpr uint32_t ID = 0x306A1AE2;
  Event_ReviewPrompt() : BaseEvent(ID) {}
  int rating = 0;  // stars given; 0 when closed without rating
};

struct Event_ABTestVariablesApplied : BaseEvent {
  static constexpr uint32_t ID = 0xCAC8920F;
  Event_ABTestVariablesApplied() : BaseEvent(ID) {}
};

}  // namespace game::core
