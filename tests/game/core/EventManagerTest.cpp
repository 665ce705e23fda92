// The event bus: delivery order, duplicates, re-entrant posting and removal, the drain budget, and
// events nobody listens to.
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/EventManager.h"
#include "game/core/events/LevelEvents.h"
#include "game/core/events/ProgressEvents.h"

namespace {

using namespace game::core;

// Drives the static EventManager through its public calls and compares what listeners heard, in
// order, with the expected log. Recorder listeners append their names to one log owned by the
// fixture. ProcessEventNow delivers within the call, while QueueEvent stores an event until a
// later Process call drains it. The manager's state is static, so the fixture resets it around
// each test, and listeners are registered before events are sent. The timing tests replace the
// real-time source with a variable that the listeners advance, so the drain budget is used up
// without waiting.
constexpr uint32_t kId = LevelCompletedEvent::ID;

// A listener that records its name into a shared log and may run an action during delivery.
struct Recorder : IEventListener {
  // The log is held by reference, so several recorders write into one vector and their relative
  // order becomes visible. That vector has to outlive them.
  Recorder(std::string n, std::vector<std::string>& l) : name(std::move(n)), log(l) {}
  // The name is logged before the action runs, so anything delivered from inside the action
  // appears after it in the log.
  void OnEvent(const EventPtr& event) override {
    log.push_back(name);
    last = event;
    // Calling an empty std::function throws, so recorders without an action skip this step.
    if (action) action(event);
  }
  std::string name;
  std::vector<std::string>& log;
  std::function<void(const EventPtr&)> action;
  EventPtr last;
};

class EventManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { EventManager::ResetForTests(); }
  // The recorders and fake clocks live on the test body's stack and are already gone here, while
  // the manager was given plain pointers to them. No event may be delivered between the end of the
  // body and this reset.
  void TearDown() override { EventManager::ResetForTests(); }
  // The level index serves as a tag by which the ordering tests tell one event from another.
  static EventPtr Completed(int level = 0) {
    auto e = std::make_shared<LevelCompletedEvent>();
    e->levelIndex = level;
    return e;
  }
  std::vector<std::string> log;
};

// Listeners are called from the end of the list: registering A, B, C gives C, B, A. Delivery is
// finished when ProcessEventNow returns, so no Process call is needed before the log is checked.
TEST_F(EventManagerTest, LatestRegistrationHearsFirst) {
  Recorder a("A", log), b("B", log), c("C", log);
  EventManager::AddListener(&a, kId);
  EventManager::AddListener(&b, kId);
  EventManager::AddListener(&c, kId);
  EXPECT_TRUE(EventManager::ProcessEventNow(Completed()));
  EXPECT_EQ(log, (std::vector<std::string>{"C", "B", "A"}));
}

// The list is A, B, A, and each entry is called. Removing A takes the entry at the end and leaves
// A, B, heard as B, A. Taking the first entry instead would leave B, A, heard as A, B, so the
// second check tells the two apart.
TEST_F(EventManagerTest, DuplicateRegistrationHearsTwiceAndRemovalTakesTheLatestOne) {
  Recorder a("A", log), b("B", log);
  EventManager::AddListener(&a, kId);
  EventManager::AddListener(&b, kId);
  EventManager::AddListener(&a, kId);
  EventManager::ProcessEventNow(Completed());
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "A"}));
  log.clear();
  EventManager::RemoveListener(&a, kId);  // the last registration of A goes
  EventManager::ProcessEventNow(Completed());
  EXPECT_EQ(log, (std::vector<std::string>{"B", "A"}));
}

// A list exists per event ID. The one made for kId does not help ChestOpenedEvent, so both ways of
// sending return false and nothing is left behind for Process to deliver.
TEST_F(EventManagerTest, EventsWithoutAListAreDroppedBothWays) {
  Recorder a("A", log);
  EventManager::AddListener(&a, kId);
  EXPECT_FALSE(EventManager::QueueEvent(std::make_shared<ChestOpenedEvent>()));
  EXPECT_FALSE(EventManager::ProcessEventNow(std::make_shared<ChestOpenedEvent>()));
  EXPECT_EQ(EventManager::QueuedCount(), 0u);
  EventManager::Process(1.0f);
  EXPECT_TRUE(log.empty());
}

// Removing the last listener keeps the list itself. A true result from QueueEvent therefore means
// that a list exists, not that somebody will hear the event. The drain still has to take such an
// event out of the queue.
TEST_F(EventManagerTest, AnEmptiedListStillAcceptsEventsAndDeliversThemToNobody) {
  Recorder a("A", log);
  EventManager::AddListener(&a, kId);
  EventManager::RemoveListener(&a, kId);
  EXPECT_TRUE(EventManager::HasList(kId));
  EXPECT_TRUE(EventManager::QueueEvent(Completed()));
  EventManager::Process(1.0f);
  EXPECT_EQ(EventManager::QueuedCount(), 0u);
  EXPECT_TRUE(log.empty());
}

TEST_F(EventManagerTest, RemovingAnUnknownListenerChangesNothing) {
  Recorder a("A", log), stranger("S", log);
  EventManager::AddListener(&a, kId);
  EventManager::RemoveListener(&stranger, kId);
  EXPECT_EQ(EventManager::ListenerCount(kId), 1u);
}

TEST_F(EventManagerTest, EventQueuedDuringADrainWaitsForTheNextDrain) {
  Recorder a("A", log);
  int queuedFromInside = 0;
  a.action = [&](const EventPtr&) {
    // Without the counter each delivery would queue another event. Here event 1 queues event 2
    // once, and the first drain leaves it alone although its budget of a whole second is far from
    // spent.
    if (queuedFromInside++ == 0) EventManager::QueueEvent(Completed(2));
  };
  EventManager::AddListener(&a, kId);
  EventManager::QueueEvent(Completed(1));
  EventManager::Process(1.0f);
  EXPECT_EQ(log.size(), 1u);
  EventManager::Process(1.0f);
  // Stops the test if the second delivery is missing, because a.last would then hold the older
  // event or none.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(As<LevelCompletedEvent>(a.last).levelIndex, 2);
}

// ProcessEventNow runs the inner listener before it returns, even in the middle of a drain. If it
// queued the event instead, "inner" could not stand between "outer:before" and "outer:after".
TEST_F(EventManagerTest, ImmediateEventFromInsideAListenerIsDeliveredNested) {
  Recorder outer("outer", log), inner("inner", log);
  outer.action = [&](const EventPtr&) {
    log.push_back("outer:before");
    EventManager::ProcessEventNow(std::make_shared<LevelFailedEvent>());
    log.push_back("outer:after");
  };
  EventManager::AddListener(&outer, kId);
  EventManager::AddListener(&inner, LevelFailedEvent::ID);
  EventManager::QueueEvent(Completed());
  EventManager::Process(1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"outer", "outer:before", "inner", "outer:after"}));
}

// Changes to the list during a delivery, and who hears the event being delivered.
struct ReentrantCase {
  // Becomes part of the generated test name, so it must be unique and hold just letters, digits or
  // underscores.
  const char* name;
  // The vector holds A, B, C, D at indexes 0 to 3. D is not registered beforehand.
  std::function<void(std::vector<Recorder*>&)> duringDeliveryOfC;  // run by C, the first to hear
  std::vector<std::string> heard;
};

class ReentrantDeliveryTest : public EventManagerTest, public ::testing::WithParamInterface<ReentrantCase> {};

TEST_P(ReentrantDeliveryTest, EachRegistrationHearsAnEventAtMostOnce) {
  Recorder a("A", log), b("B", log), c("C", log), d("D", log);
  std::vector<Recorder*> all{&a, &b, &c, &d};
  EventManager::AddListener(&a, kId);
  EventManager::AddListener(&b, kId);
  EventManager::AddListener(&c, kId);
  bool once = false;
  // The flag limits the list change to one run. If C were called twice, the log would show an
  // extra "C" without the list being altered again.
  c.action = [&](const EventPtr&) {
    if (!once) GetParam().duringDeliveryOfC(all);
    once = true;
  };
  EventManager::ProcessEventNow(Completed());
  EXPECT_EQ(log, GetParam().heard);
}

// The list starts as [A, B, C] and the walk goes down from C at index 2. Entries removed before
// their turn are not heard, and neither are entries added above the current position.
INSTANTIATE_TEST_SUITE_P(
    Walk, ReentrantDeliveryTest,
    ::testing::Values(
        ReentrantCase{"RemovesItself", [](auto& r) { EventManager::RemoveListener(r[2], kId); }, {"C", "B", "A"}},
        // The removal below C slides C down one place; C must not hear the event twice.
        ReentrantCase{"RemovesALowerEntry", [](auto& r) { EventManager::RemoveListener(r[0], kId); }, {"C", "B"}},
        ReentrantCase{"RemovesTwoLowerEntries",
                      [](auto& r) {
                        EventManager::RemoveListener(r[0], kId);
                        EventManager::RemoveListener(r[1], kId);
                      },
                      {"C"}},
        ReentrantCase{"AddsAListener", [](auto& r) { EventManager::AddListener(r[3], kId); }, {"C", "B", "A"}},
        ReentrantCase{"AddsAndRemovesBelow",
                      [](auto& r) {
                        // Turns the list into [C, D]. The next position down, index 1, now holds
                        // D, which joined after the delivery began, and index 0 holds C, which was
                        // already called. Neither may hear this event.
                        EventManager::AddListener(r[3], kId);
                        EventManager::RemoveListener(r[0], kId);
                        EventManager::RemoveListener(r[1], kId);
                      },
                      {"C"}},
        ReentrantCase{"EmptiesTheList",
                      [](auto& r) {
                        // C removes itself along with the others, so the walk's next position lies
                        // beyond the end of an empty list and must not be read.
                        for (int i = 0; i < 3; ++i) EventManager::RemoveListener(r[static_cast<size_t>(i)], kId);
                      },
                      {"C"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventManagerTest, RemovingALowerEntryBelowAnAlreadyCalledOneDoesNotRepeatIt) {
  // Four listeners; the second one called removes two entries below it: the one called first slides
  // into the walk's next position and must not be called again.
  Recorder a("A", log), b("B", log), c("C", log), d("D", log);
  for (Recorder* r : {&a, &b, &c, &d}) EventManager::AddListener(r, kId);
  // C runs at index 2. After both removals the list is [C, D], so index 1 holds D and index 0
  // holds C, and both have been called.
  c.action = [&](const EventPtr&) {
    EventManager::RemoveListener(&a, kId);
    EventManager::RemoveListener(&b, kId);
  };
  EventManager::ProcessEventNow(Completed());
  EXPECT_EQ(log, (std::vector<std::string>{"D", "C"}));
}

TEST_F(EventManagerTest, DrainBudgetIsCheckedAfterEachDeliveryAndTheRestFollowsInOrder) {
  // Each delivery takes 1 ms of (fake) real time; the budget is 1/180 s, so one drain delivers 6.
  double now = 0.0;
  EventManager::SetRealTimeSource([&] { return now; });
  Recorder a("A", log);
  std::vector<int> order;
  a.action = [&](const EventPtr& e) {
    now += 0.001;
    order.push_back(As<LevelCompletedEvent>(e).levelIndex);
  };
  EventManager::AddListener(&a, kId);
  for (int i = 0; i < 1000; ++i) EventManager::QueueEvent(Completed(i));

  // The budget is about 5.56 ms. After five deliveries 5 ms have passed and the drain goes on; the
  // sixth brings it to 6 ms and ends it.
  EventManager::Process(EventManager::kFrameBudgetSeconds);
  EXPECT_EQ(order.size(), 6u);
  int drains = 1;
  // The cap keeps a queue that does not shrink from hanging the test. At 6 per drain, 1000 events
  // need 167 delivering drains with 166 empty ones between them, 333 in all.
  while (EventManager::QueuedCount() > 0 && drains < 1000) {
    EventManager::Process(EventManager::kFrameBudgetSeconds);
    ++drains;
  }
  ASSERT_EQ(order.size(), 1000u);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(order[static_cast<size_t>(i)], i);
  // Leftovers wait in their queue, which is drained every other call.
  EXPECT_LE(drains, 2 * (1000 / 6 + 1));
}

// Two queues take turns: while one is drained, new events go to the other. Order holds within a
// queue but not across them, so 100 overtakes 2 and 3 once the budget cuts the first drain short.
TEST_F(EventManagerTest, LeftoversWaitForTheCallAfterNextAndNewerEventsMayPassThem) {
  double now = 0.0;
  EventManager::SetRealTimeSource([&] { return now; });
  Recorder a("A", log);
  std::vector<int> order;
  a.action = [&](const EventPtr& e) {
    // One delivery of 4 ms stays under the budget of about 5.56 ms and two exceed it, so a drain
    // delivers at most two events.
    now += 0.004;
    order.push_back(As<LevelCompletedEvent>(e).levelIndex);
  };
  EventManager::AddListener(&a, kId);
  for (int i = 0; i < 4; ++i) EventManager::QueueEvent(Completed(i));
  EventManager::Process(EventManager::kFrameBudgetSeconds);  // 0, 1 (8 ms > budget)
  EventManager::QueueEvent(Completed(100));                  // goes to the other queue
  EventManager::Process(EventManager::kFrameBudgetSeconds);  // 100
  EventManager::QueueEvent(Completed(200));                  // lines up behind 2, 3
  EventManager::Process(EventManager::kFrameBudgetSeconds);  // 2, 3
  EventManager::Process(EventManager::kFrameBudgetSeconds);  // nothing in this queue
  EventManager::Process(EventManager::kFrameBudgetSeconds);  // 200
  EXPECT_EQ(order, (std::vector<int>{0, 1, 100, 2, 3, 200}));
}

TEST_F(EventManagerTest, EveryDrainThatFindsAnEventDeliversAtLeastOne) {
  double now = 0.0;
  EventManager::SetRealTimeSource([&] { return now; });
  Recorder slow("slow", log);
  slow.action = [&](const EventPtr&) { now += 10.0; };
  EventManager::AddListener(&slow, kId);
  EventManager::QueueEvent(Completed());
  EventManager::QueueEvent(Completed());
  // Even a budget of zero lets one event through, because time is compared after a delivery and
  // not before it. Otherwise a slow listener could block the queue for good. The second event
  // waits for the third call, when its queue has its turn again.
  EventManager::Process(0.0f);
  EXPECT_EQ(log.size(), 1u);
  EventManager::Process(0.0f);  // the other queue is empty
  EXPECT_EQ(log.size(), 1u);
  EventManager::Process(0.0f);
  EXPECT_EQ(log.size(), 2u);
}

}  // namespace
