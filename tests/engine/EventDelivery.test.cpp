#include "TestSupport.h"
#include "df/EventKeyboard.h"
#include "df/EventStep.h"
#include "df/EventView.h"
#include "df/GameManager.h"
#include "df/InputManager.h"
#include "df/Object.h"
#include "df/WorldManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dftest::HeadlessEngineTest;

constexpr char PING[] = "ping";

/// Logs pings; on its first ping it can deactivate, create or delete other listeners.
class Listener : public df::Object {
public:
    Listener(std::string name, std::vector<std::string>& journal)
        : m_name(std::move(name)), m_journal(journal) {
        registerInterest(PING);
    }
    int eventHandler(const df::Event* p_e) override {
        if (p_e->getType() != PING) {
            return 0;
        }
        m_journal.push_back(m_name);
        if (m_deactivate != nullptr) {
            m_deactivate->setActive(false);
        }
        if (m_create) {
            new Listener("created", m_journal);
            m_create = false;
        }
        if (m_delete != nullptr) {
            delete m_delete;  // NOLINT: exercising deletion while a delivery is in progress
            m_delete = nullptr;
        }
        return 1;
    }

    df::Object* m_deactivate = nullptr;
    df::Object* m_delete = nullptr;
    bool m_create = false;

private:
    std::string m_name;
    std::vector<std::string>& m_journal;
};

class EventDeliveryTest : public HeadlessEngineTest {
protected:
    static int ping() {
        df::Event e;
        e.setType(PING);
        return df::WM().onEvent(&e);
    }
    std::vector<std::string> m_journal;
};

TEST_F(EventDeliveryTest, DeliversInRegistrationOrderToActiveReceiversAndCountsThem) {
    auto* a = new Listener("a", m_journal);
    new Listener("b", m_journal);
    auto* c = new Listener("c", m_journal);
    c->setActive(false);
    EXPECT_EQ(ping(), 2);
    EXPECT_EQ(m_journal, (std::vector<std::string>{"a", "b"}));
    a->unregisterInterest(PING);
    a->registerInterest(PING);  // now last
    c->setActive(true);
    m_journal.clear();
    EXPECT_EQ(ping(), 3);
    EXPECT_EQ(m_journal, (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(EventDeliveryTest, ReceiversAreFixedWhenTheDeliveryStarts) {
    auto* a = new Listener("a", m_journal);
    a->m_create = true;
    new Listener("b", m_journal);
    ping();
    EXPECT_EQ(m_journal, (std::vector<std::string>{"a", "b"}));
    m_journal.clear();
    ping();
    EXPECT_EQ(m_journal, (std::vector<std::string>{"a", "b", "created"}));
}

TEST_F(EventDeliveryTest, AnObjectMadeInactiveOrDeletedDuringADeliveryIsNotCalled) {
    auto* a = new Listener("a", m_journal);
    auto* b = new Listener("b", m_journal);
    auto* c = new Listener("c", m_journal);
    new Listener("d", m_journal);
    a->m_deactivate = b;
    a->m_delete = c;
    EXPECT_EQ(ping(), 2);
    EXPECT_EQ(m_journal, (std::vector<std::string>{"a", "d"}));
}

TEST_F(EventDeliveryTest, RegisteringTwiceIsRefusedAndDeletedObjectsLeaveEveryList) {
    auto* a = new Listener("a", m_journal);
    EXPECT_EQ(a->registerInterest(PING), -1);
    EXPECT_EQ(a->unregisterInterest("never"), -1);
    df::WM().markForDelete(a);
    steps(1);
    EXPECT_EQ(ping(), 0);
}

/// Records the phase order of a step from the events it sees.
class PhaseProbe : public df::Object {
public:
    explicit PhaseProbe(std::vector<std::string>& journal) : m_journal(journal) {
        registerInterest(df::STEP_EVENT);
        setSolidness(df::SPECTRAL);
        setVelocity({0, 1});
    }
    int eventHandler(const df::Event* p_e) override {
        if (p_e->getType() == df::STEP_EVENT) {
            const auto* s = dynamic_cast<const df::EventStep*>(p_e);
            m_journal.push_back("step " + std::to_string(s->getStepCount()) + " at " +
                                std::to_string(df::GM().getStepCount()));
        }
        return 0;
    }
    int draw() override {
        m_journal.push_back("draw y " + std::to_string(static_cast<int>(getPosition().getY())));
        return 0;
    }

private:
    std::vector<std::string>& m_journal;
};

TEST_F(EventDeliveryTest, AStepSendsTheStepEventThenMovesThenDraws) {
    new PhaseProbe(m_journal);
    steps(2);
    const std::vector<std::string> expected = {"step 0 at 0", "draw y 1", "step 1 at 1",
                                               "draw y 2"};
    EXPECT_EQ(m_journal, expected);
    EXPECT_EQ(df::GM().getStepCount(), 2);
}

/// Logs the step and keyboard events it gets; on the first it can send a ping, which another
/// object may answer by deleting an object, and on a key event it can deactivate another object.
class EngineEventListener : public df::Object {
public:
    EngineEventListener(std::string name, std::vector<std::string>& journal)
        : m_name(std::move(name)), m_journal(journal) {
        registerInterest(df::STEP_EVENT);
        registerInterest(df::KEYBOARD_EVENT);
    }
    int eventHandler(const df::Event* p_e) override {
        const bool key = p_e->getType() == df::KEYBOARD_EVENT;
        m_journal.push_back(m_name + (key ? " key" : " step"));
        if (m_ping) {
            m_ping = false;
            df::Event e;
            e.setType(PING);
            df::WM().onEvent(&e);
        }
        if (key && m_deactivate != nullptr) {
            m_deactivate->setActive(false);
            m_deactivate = nullptr;
        }
        return 1;
    }

    bool m_ping = false;
    df::Object* m_deactivate = nullptr;

private:
    std::string m_name;
    std::vector<std::string>& m_journal;
};

// The step and keyboard events go through the same interests as every other event: an object
// deleted by the handler of an event sent from within theirs is not called afterwards, nor is one
// made inactive during their delivery.
TEST_F(EventDeliveryTest, TheStepAndKeyboardEventsKeepTheDeliveryContracts) {
    auto* first = new EngineEventListener("first", m_journal);
    auto* second = new EngineEventListener("second", m_journal);
    auto* third = new EngineEventListener("third", m_journal);
    auto* deleter = new Listener("ping", m_journal);
    first->m_ping = true;
    deleter->m_delete = third;
    steps(1);
    EXPECT_EQ(m_journal, (std::vector<std::string>{"first step", "ping", "second step"}));

    m_journal.clear();
    first->m_deactivate = second;
    df::IM().pushKey(df::GM().getStepCount(), df::Keyboard::P, df::KEY_PRESSED);
    steps(1);
    // The press, then the held key: the second object misses both.
    EXPECT_EQ(m_journal,
              (std::vector<std::string>{"first step", "second step", "first key", "first key"}));
}

}  // namespace
