/*
 * Checks the contract of NotificationCenter, the one bus shared by the whole process. Listeners
 * are pairs of object and method, kept per key and called in the order they were added; a post
 * hands each of them a Notification with an optional sender and record, and returns when they have
 * run. Recorder writes its name into a shared log, so a test can compare that log with the
 * expected order of calls. The bus outlives the fixture, so what a test registers must be taken
 * off again.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "services/NotificationCenter.h"

namespace {

constexpr uint32_t kKey = 1000;
constexpr uint32_t kOtherKey = 1001;

struct Recorder {
    std::string name;
    std::vector<std::string>* log;
    void OnEvent(const Notification&) { log->push_back(name); }
    void OnOther(const Notification&) { log->push_back(name + ".other"); }
};

class NotificationCenterTest : public ::testing::Test {
protected:
    // Listeners point at a and b, which die with the fixture while the bus lives on. Removing
    // whole keys clears them even when a test ends early; a test that registers under another key
    // must add it here.
    void TearDown() override {
        for (const uint32_t key : {kKey, kOtherKey}) bus.RemoveEventListener(key);
        bus.RemoveEventListener(ENotificationMsgType::EMatch);
        bus.RemoveEventListener(ENotificationMsgType::EScoreAdd);
    }

    NotificationCenter& bus = NotificationCenter::Get();
    std::vector<std::string> log;
    Recorder a{"a", &log};
    Recorder b{"b", &log};
};

TEST_F(NotificationCenterTest, GetIsTheOneBusAndEnumKeysAreTheirNumbers) {
    EXPECT_EQ(&NotificationCenter::Get(), &bus);
    // Registered under the bare number 8 and found under EMatch, as both forms lead to the same
    // list.
    bus.AddEventListener(8, NotificationListener::Of<&Recorder::OnEvent>(&a));
    EXPECT_TRUE(bus.HasEventListener(ENotificationMsgType::EMatch));
    bus.PostDispatchEvent(ENotificationMsgType::EMatch);
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    EXPECT_EQ(static_cast<uint32_t>(ENotificationMsgType::ELittleBoom), 13u);
}

TEST_F(NotificationCenterTest, SilentWithoutListeners) {
    EXPECT_FALSE(bus.HasEventListener(ENotificationMsgType::EADLoad));
    bus.PostDispatchEvent(ENotificationMsgType::EADLoad);
    bus.PostDispatchEvent(ENotificationMsgType::EADLoad, EventScore());
    bus.PostDispatchEvent(ENotificationMsgType::EADLoad, this, EventScore());
    bus.PostDispatchEvent(ENotificationMsgType::EADLoad, Notification());
    bus.RemoveEventListener(ENotificationMsgType::EADLoad,
                            NotificationListener::Of<&Recorder::OnEvent>(&a));
    bus.RemoveEventListener(ENotificationMsgType::EADLoad);
    EXPECT_FALSE(bus.HasEventListener(ENotificationMsgType::EADLoad));
    EXPECT_TRUE(log.empty());
}

TEST_F(NotificationCenterTest, ListenerEqualityIsObjectAndMethod) {
    // Of is called anew for each wrapper, so equality by object and method is what lets a caller
    // remove a listener without keeping the one it added.
    const auto aEvent = NotificationListener::Of<&Recorder::OnEvent>(&a);
    EXPECT_EQ(aEvent, NotificationListener::Of<&Recorder::OnEvent>(&a));
    EXPECT_NE(aEvent, NotificationListener::Of<&Recorder::OnOther>(&a));
    EXPECT_NE(aEvent, NotificationListener::Of<&Recorder::OnEvent>(&b));
}

TEST_F(NotificationCenterTest, DuplicatesAreCalledTwiceAndRemovalTakesTheLastEqualEntry) {
    bus.AddEventListener(kKey, NotificationListener::Of<&Recorder::OnEvent>(&a));
    bus.AddEventListener(kKey, NotificationListener::Of<&Recorder::OnEvent>(&b));
    bus.AddEventListener(kKey, NotificationListener::Of<&Recorder::OnEvent>(&a));
    bus.PostDispatchEvent(kKey);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));

    // A freshly built wrapper removes the later of the two registrations.
    log.clear();
    bus.RemoveEventListener(kKey, NotificationListener::Of<&Recorder::OnEvent>(&a));
    bus.PostDispatchEvent(kKey);
    // Had the first entry gone instead, the log would read b, a.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

    // Not registered: the list stays as it is.
    log.clear();
    bus.RemoveEventListener(kKey, NotificationListener::Of<&Recorder::OnOther>(&a));
    bus.PostDispatchEvent(kKey);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

    // Removes the one a that is left; the key still has b, and it counts as without listeners only
    // when b goes too.
    bus.RemoveEventListener(kKey, NotificationListener::Of<&Recorder::OnEvent>(&a));
    EXPECT_TRUE(bus.HasEventListener(kKey));
    bus.RemoveEventListener(kKey, NotificationListener::Of<&Recorder::OnEvent>(&b));
    EXPECT_FALSE(bus.HasEventListener(kKey));

    bus.AddEventListener(kKey, NotificationListener::Of<&Recorder::OnEvent>(&a));
    bus.AddEventListener(kKey, NotificationListener::Of<&Recorder::OnEvent>(&b));
    bus.RemoveEventListener(kKey);
    EXPECT_FALSE(bus.HasEventListener(kKey));
}

TEST_F(NotificationCenterTest, ListenersReceiveWhatWasPosted) {
    struct Receiver {
        // Keeps copies of the notifications, but sender and param in them are still pointers, so
        // what they point at must outlive the checks.
        std::vector<Notification> got;
        void On(const Notification& n) { got.push_back(n); }
    } r;
    bus.AddEventListener(ENotificationMsgType::EScoreAdd,
                         NotificationListener::Of<&Receiver::On>(&r));
    EventScore ev;
    ev.score = 42;
    ev.screenPos = {3, 4, 0};
    const int sender = 0;
    // The four forms of post in turn: nothing, record only, sender and record, and a ready
    // Notification holding both.
    bus.PostDispatchEvent(ENotificationMsgType::EScoreAdd);
    bus.PostDispatchEvent(ENotificationMsgType::EScoreAdd, ev);
    bus.PostDispatchEvent(ENotificationMsgType::EScoreAdd, &sender, ev);
    bus.PostDispatchEvent(ENotificationMsgType::EScoreAdd, Notification(&sender, &ev));

    ASSERT_EQ(r.got.size(), 4u);
    EXPECT_EQ(r.got[0].sender, nullptr);
    EXPECT_EQ(r.got[0].param, nullptr);
    EXPECT_EQ(r.got[1].sender, nullptr);
    EXPECT_EQ(r.got[1].param, &ev);
    for (size_t i = 2; i < 4; ++i) {
        EXPECT_EQ(r.got[i].sender, &sender);
        EXPECT_EQ(r.got[i].param, &ev);
    }
    // param points to a base type, so a listener finds out by dynamic_cast whether it got the
    // record it expects.
    const auto* score = dynamic_cast<const EventScore*>(r.got[1].param);
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->score, 42);
    EXPECT_EQ(score->screenPos, (engine::Vec3{3, 4, 0}));
}

// A dispatch runs over the list as it was when the post began.
struct Changer {
    std::vector<std::string>* log;
    Recorder* late;
    // Takes both entries off the list in the middle of a dispatch and adds a new one, to show that
    // the running post notices none of it.
    void RemoveSelfAndAdd(const Notification&) {
        log->push_back("changer");
        auto& bus = NotificationCenter::Get();
        bus.RemoveEventListener(kKey, NotificationListener::Of<&Changer::RemoveSelfAndAdd>(this));
        bus.RemoveEventListener(kKey, NotificationListener::Of<&Recorder::OnEvent>(late));
        bus.AddEventListener(kKey, NotificationListener::Of<&Recorder::OnOther>(late));
    }
};

TEST_F(NotificationCenterTest, ChangesDuringDispatchApplyFromTheNextPost) {
    Changer changer{&log, &b};
    bus.AddEventListener(kKey, NotificationListener::Of<&Changer::RemoveSelfAndAdd>(&changer));
    bus.AddEventListener(kKey, NotificationListener::Of<&Recorder::OnEvent>(&b));
    bus.PostDispatchEvent(kKey);
    // b was removed before its turn and is still called, so a listener's object must stay alive
    // until the running dispatch is over.
    EXPECT_EQ(log, (std::vector<std::string>{"changer", "b"}));

    log.clear();
    bus.PostDispatchEvent(kKey);
    EXPECT_EQ(log, (std::vector<std::string>{"b.other"}));
}

struct Forwarder {
    std::vector<std::string>* log;
    // The inner post returns only after b has run, so b's entry falls between begin and end, and a
    // waits until the outer list goes on.
    void Forward(const Notification&) {
        log->push_back("outer begin");
        NotificationCenter::Get().PostDispatchEvent(kOtherKey);
        log->push_back("outer end");
    }
};

TEST_F(NotificationCenterTest, NestedPostRunsToCompletionFirst) {
    Forwarder forwarder{&log};
    bus.AddEventListener(kKey, NotificationListener::Of<&Forwarder::Forward>(&forwarder));
    bus.AddEventListener(kKey, NotificationListener::Of<&Recorder::OnEvent>(&a));
    bus.AddEventListener(kOtherKey, NotificationListener::Of<&Recorder::OnOther>(&b));
    bus.PostDispatchEvent(kKey);
    EXPECT_EQ(log, (std::vector<std::string>{"outer begin", "b.other", "outer end", "a"}));
}

struct Thrower {
    void Throw(const Notification&) { throw std::runtime_error("listener failed"); }
};

TEST_F(NotificationCenterTest, FailureInAListenerEndsTheDispatchAndReachesThePoster) {
    Thrower thrower;
    bus.AddEventListener(kKey, NotificationListener::Of<&Recorder::OnEvent>(&a));
    bus.AddEventListener(kKey, NotificationListener::Of<&Thrower::Throw>(&thrower));
    bus.AddEventListener(kKey, NotificationListener::Of<&Recorder::OnEvent>(&b));
    // The bus lets the exception through: a has run, b is skipped, and the key keeps its listeners
    // for the next post.
    EXPECT_THROW(bus.PostDispatchEvent(kKey), std::runtime_error);
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    EXPECT_TRUE(bus.HasEventListener(kKey));
}

}  // namespace
