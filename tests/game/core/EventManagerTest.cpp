// Registration, removal and delivery rules of the event bus.
#include "game/core/EventManager.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Ping final : GameEvent {
    int value = 0;
};
struct Pong final : GameEvent {};

// Every listener writes "<name>:<value>" into one shared journal, so tests assert on order.
struct Journal {
    std::vector<std::string> lines;
};

class Recorder {
public:
    Recorder(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}

    void OnPing(const Ping& e) { journal_.lines.push_back(name_ + ":" + std::to_string(e.value)); }
    void OnPingAgain(const Ping& e) { journal_.lines.push_back(name_ + "+again:" + std::to_string(e.value)); }
    void OnPong(const Pong&) { journal_.lines.push_back(name_ + ":pong"); }

protected:
    Journal& journal_;
    std::string name_;
};

// Inherits its handler from Recorder: registration names a base-class member function.
class DerivedRecorder : public Recorder {
public:
    using Recorder::Recorder;
};

// During its first delivery it removes itself and `victim`, and registers `late`.
class Rewirer {
public:
    Rewirer(Journal& journal, Recorder& victim, Recorder& late) : journal_(journal), victim_(victim), late_(late) {}

    void OnPing(const Ping& e) {
        journal_.lines.push_back("rewirer:" + std::to_string(e.value));
        EventManager::RemoveListener<Ping>(this, &Rewirer::OnPing);
        EventManager::RemoveListener<Ping>(&victim_, &Recorder::OnPing);
        EventManager::AddListener<Ping>(&late_, &Recorder::OnPing);
    }

private:
    Journal& journal_;
    Recorder& victim_;
    Recorder& late_;
};

class Thrower {
public:
    void OnPing(const Ping&) { throw std::runtime_error("listener failed"); }
};

class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override { EventManager::RemoveAllListeners(); }
    void TearDown() override { EventManager::RemoveAllListeners(); }

    std::vector<std::string> Raise(int value) {
        journal.lines.clear();
        Ping ping;
        ping.value = value;
        EventManager::TriggerEvent(ping);
        return journal.lines;
    }

    Journal journal;
};

using Lines = std::vector<std::string>;

TEST_F(EventManagerTest, DoubleRegistrationRunsTwiceAndOneRemovalLeavesOne) {
    Recorder a(journal, "a");
    EventManager::AddListener<Ping>(&a, &Recorder::OnPing);
    EventManager::AddListener<Ping>(&a, &Recorder::OnPing);
    EXPECT_EQ(Raise(1), (Lines{"a:1", "a:1"}));

    EventManager::RemoveListener<Ping>(&a, &Recorder::OnPing);
    EXPECT_EQ(Raise(2), (Lines{"a:2"}));
}

TEST_F(EventManagerTest, RemovalTakesTheLastEqualRegistrationOnly) {
    Recorder a(journal, "a");
    Recorder b(journal, "b");
    EventManager::AddListener<Ping>(&a, &Recorder::OnPing);
    EventManager::AddListener<Ping>(&b, &Recorder::OnPing);
    EventManager::AddListener<Ping>(&a, &Recorder::OnPingAgain);
    EventManager::AddListener<Ping>(&a, &Recorder::OnPing);
    EXPECT_EQ(Raise(1), (Lines{"a:1", "b:1", "a+again:1", "a:1"}));

    // Same object and method: the last one goes, so the first stays in front of b.
    EventManager::RemoveListener<Ping>(&a, &Recorder::OnPing);
    EXPECT_EQ(Raise(2), (Lines{"a:2", "b:2", "a+again:2"}));

    // Another owner of the same class with the same method is a different listener.
    EventManager::RemoveListener<Ping>(&b, &Recorder::OnPing);
    EXPECT_EQ(Raise(3), (Lines{"a:3", "a+again:3"}));

    // The same object with another method is a different listener too.
    EventManager::RemoveListener<Ping>(&a, &Recorder::OnPingAgain);
    EXPECT_EQ(Raise(4), (Lines{"a:4"}));
}

TEST_F(EventManagerTest, RemovingTheLastListenerDropsTheEntry) {
    Recorder a(journal, "a");
    Recorder stranger(journal, "stranger");
    EventManager::RemoveListener<Ping>(&a, &Recorder::OnPing);  // no entry yet: nothing happens
    EXPECT_FALSE(EventManager::HasEntry<Ping>());

    EventManager::AddListener<Ping>(&a, &Recorder::OnPing);
    EventManager::RemoveListener<Ping>(&stranger, &Recorder::OnPing);  // never registered
    EXPECT_EQ(EventManager::ListenerCount<Ping>(), 1u);

    EventManager::RemoveListener<Ping>(&a, &Recorder::OnPing);
    EXPECT_FALSE(EventManager::HasEntry<Ping>());
    EXPECT_EQ(EventManager::ListenerCount<Ping>(), 0u);
    EXPECT_TRUE(Raise(5).empty());

    EventManager::AddListener<Ping>(&a, &Recorder::OnPing);
    EXPECT_EQ(Raise(6), (Lines{"a:6"}));
}

TEST_F(EventManagerTest, ChangesDuringDeliveryApplyFromTheNextRaise) {
    Recorder victim(journal, "victim");
    Recorder late(journal, "late");
    Rewirer rewirer(journal, victim, late);
    EventManager::AddListener<Ping>(&rewirer, &Rewirer::OnPing);
    EventManager::AddListener<Ping>(&victim, &Recorder::OnPing);

    // The victim was removed by the first listener but still belongs to this delivery.
    EXPECT_EQ(Raise(1), (Lines{"rewirer:1", "victim:1"}));
    EXPECT_EQ(Raise(2), (Lines{"late:2"}));
}

TEST_F(EventManagerTest, MessagesReachOnlyListenersOfTheirExactClass) {
    Recorder a(journal, "a");
    Recorder b(journal, "b");
    EventManager::AddListener<Ping>(&a, &Recorder::OnPing);
    EventManager::AddListener<Pong>(&b, &Recorder::OnPong);

    EXPECT_EQ(Raise(7), (Lines{"a:7"}));
    journal.lines.clear();
    EventManager::TriggerEvent(Pong{});
    EXPECT_EQ(journal.lines, (Lines{"b:pong"}));

    // A class that nobody listens to is raised without effect.
    struct Unheard final : GameEvent {};
    journal.lines.clear();
    EventManager::TriggerEvent(Unheard{});
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(EventManagerTest, AFailingListenerEndsDeliveryAndReachesTheRaiser) {
    Recorder before(journal, "before");
    Thrower thrower;
    Recorder after(journal, "after");
    EventManager::AddListener<Ping>(&before, &Recorder::OnPing);
    EventManager::AddListener<Ping>(&thrower, &Thrower::OnPing);
    EventManager::AddListener<Ping>(&after, &Recorder::OnPing);

    EXPECT_THROW(Raise(1), std::runtime_error);
    EXPECT_EQ(journal.lines, (Lines{"before:1"}));

    // The registrations are untouched by the failure.
    EventManager::RemoveListener<Ping>(&thrower, &Thrower::OnPing);
    EXPECT_EQ(Raise(2), (Lines{"before:2", "after:2"}));
}

TEST_F(EventManagerTest, InheritedHandlersAndFreeHandlersAreRemovableByIdentity) {
    DerivedRecorder derived(journal, "derived");
    EventManager::AddListener<Ping>(&derived, &Recorder::OnPing);

    int token = 0;
    const auto tool = ListenerIdentity::Of(&token);
    EventManager::AddListener<Ping>(tool, [this](const Ping& e) { journal.lines.push_back("tool:" + std::to_string(e.value)); });
    EXPECT_EQ(Raise(1), (Lines{"derived:1", "tool:1"}));

    EventManager::RemoveListener<Ping>(&derived, &Recorder::OnPing);
    EXPECT_EQ(Raise(2), (Lines{"tool:2"}));
    EventManager::RemoveListener<Ping>(tool);
    EXPECT_FALSE(EventManager::HasEntry<Ping>());
}

TEST_F(EventManagerTest, RemoveAllListenersForgetsEveryClass) {
    Recorder a(journal, "a");
    EventManager::AddListener<Ping>(&a, &Recorder::OnPing);
    EventManager::AddListener<Pong>(&a, &Recorder::OnPong);
    EventManager::RemoveAllListeners();
    EXPECT_FALSE(EventManager::HasEntry<Ping>());
    EXPECT_FALSE(EventManager::HasEntry<Pong>());
    EXPECT_TRUE(Raise(1).empty());
}

}  // namespace

// During the raise of 1 it removes `victim`, registers `late` and raises 2 from inside the delivery.
class NestedRaiser {
public:
    NestedRaiser(Journal& journal, Recorder& victim, Recorder& late) : journal_(journal), victim_(victim), late_(late) {}

    void OnPing(const Ping& e) {
        journal_.lines.push_back("nested:" + std::to_string(e.value));
        if (e.value != 1) {
            return;
        }
        EventManager::RemoveListener<Ping>(&victim_, &Recorder::OnPing);
        EventManager::AddListener<Ping>(&late_, &Recorder::OnPing);
        EXPECT_EQ(EventManager::ListenerCount<Ping>(), 2u) << "the count follows the changes at once";
        Ping inner;
        inner.value = 2;
        EventManager::TriggerEvent(inner);
    }

private:
    Journal& journal_;
    Recorder& victim_;
    Recorder& late_;
};

TEST_F(EventManagerTest, ARaiseInsideADeliverySeesTheChangesMadeBeforeIt) {
    Recorder victim(journal, "victim");
    Recorder late(journal, "late");
    NestedRaiser raiser(journal, victim, late);
    EventManager::AddListener<Ping>(&raiser, &NestedRaiser::OnPing);
    EventManager::AddListener<Ping>(&victim, &Recorder::OnPing);

    // The inner raise sees late and not victim; the outer one still ends with the victim it began with.
    EXPECT_EQ(Raise(1), (Lines{"nested:1", "nested:2", "late:2", "victim:1"}));
    EXPECT_EQ(Raise(3), (Lines{"nested:3", "late:3"}));
    EXPECT_EQ(EventManager::ListenerCount<Ping>(), 2u);
}

TEST_F(EventManagerTest, ListenersRemovedAndReaddedDuringADeliveryRunOnceAfterIt) {
    Recorder a(journal, "a");
    Recorder b(journal, "b");
    int token = 0;
    bool rewire = true;
    EventManager::AddListener<Ping>(ListenerIdentity::Of(&token), [&](const Ping&) {
        if (!rewire) {
            return;
        }
        rewire = false;
        EventManager::RemoveListener<Ping>(&a, &Recorder::OnPing);
        EventManager::AddListener<Ping>(&a, &Recorder::OnPing);
        EventManager::RemoveAllListeners();
        EXPECT_FALSE(EventManager::HasEntry<Ping>());
        EventManager::AddListener<Ping>(&b, &Recorder::OnPing);
    });
    EventManager::AddListener<Ping>(&a, &Recorder::OnPing);

    // Everything removed mid-delivery still belongs to it; only b, added after the wipe, remains.
    EXPECT_EQ(Raise(1), (Lines{"a:1"}));
    EXPECT_EQ(Raise(2), (Lines{"b:2"}));
    EXPECT_EQ(EventManager::ListenerCount<Ping>(), 1u);
}
