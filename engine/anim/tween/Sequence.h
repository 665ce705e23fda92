#pragma once
// A timeline of tweens and callbacks. Append places after everything so far, Join alongside the
// last appended or inserted tween, Insert at a time; intervals and callbacks take their place the
// same way. A sequence is built right after creation: once it has started, or its tweens are
// nested, it refuses changes. It plays Linear unless given an ease.
//
//   auto s = Sequence::Create();
//   s->Append(DoScale(t, 1.2f, 0.1f)).AppendInterval(0.2f).Append(DoScale(t, 0.0f, 0.3f))
//     .AppendCallback([&] { world.Destroy(object); });
//   s->SetLink(scene::Ref<GameObject>(object));
//
// Callbacks fire when play crosses their time, also while a Yoyo loop runs backwards.
#include <memory>
#include <vector>

#include "engine/anim/tween/Tween.h"

namespace engine::anim::tween {

class Sequence final : public Tween {
 public:
  // A new, empty sequence, playing on the current TweenRunner.
  static std::shared_ptr<Sequence> Create();

  Sequence& Append(const TweenPtr& tween);
  Sequence& Join(const TweenPtr& tween);
  Sequence& Insert(float atSeconds, const TweenPtr& tween);
  Sequence& AppendInterval(float seconds);
  // Moves everything already placed later by `seconds`.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(Callback callback);
  Sequence& InsertCallback(float atSeconds, Callback callback);

  float Duration() const override { return duration_; }
  size_t itemCount() const { return items_.size(); }

  Sequence();  // use Create()

 protected:
  void ApplyPosition(float position, bool forward) override;
  void BeginLoop(bool restart) override;
  void Rewind() override;
  void OnKilled() override;

 private:
  struct Item {
    TweenPtr tween;     // or
    Callback callback;  // a callback at `start`
    float start = 0.0f;
    float length = 0.0f;
    float local = -1.0f;  // last position given to the tween; -1 before it was reached
  };

  bool CanChange(const char* operation) const;
  bool Adopt(const TweenPtr& tween, const char* operation);
  void Place(Item item);
  void UpdateItem(size_t index, float from, float to, bool forward);
  void RewindItems();

  std::vector<Item> items_;  // ordered by start time, then by insertion
  float duration_ = 0.0f;
  float lastTweenStart_ = 0.0f;
  float previous_ = -1.0f;  // last timeline position applied
  int resumeAfter_ = -1;    // items up to this index at `previous_` already ran
};

using SequencePtr = std::shared_ptr<Sequence>;

}  // namespace engine::anim::tween
