/*
 * Tests the world manager through its visible effects: movement, collision and out events,
 * position queries, and deferred deletion. Most tests create probe objects, run engine steps and
 * compare a journal in which the probes wrote what happened to them, so the order of entries is
 * checked as well as their content. Objects are created with new and register themselves with the
 * world, which deletes them when they are marked or at shutdown; the tests never delete one.
 * Several expectations depend on creation order, so reordering the new expressions changes the
 * results.
 */
#include "df/WorldManager.h"

#include "TestSupport.h"
#include "df/EventCollision.h"
#include "df/EventOut.h"
#include "df/GameManager.h"
#include "df/Object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dftest::HeadlessEngineTest;

/// Records what happens to it in a shared journal.
class Probe : public df::Object {
public:
    // The name doubles as the object type, which is how journal entries and objectsOfType identify
    // a probe. The journal is kept by reference and must outlive the probe, since the destructor
    // writes to it.
    Probe(std::string name, std::vector<std::string>& journal, df::Vector pos = {},
          df::Solidness solidness = df::SOFT)
        : m_name(std::move(name)), m_journal(journal) {
        setType(m_name);
        setSolidness(solidness);
        setPosition(pos);
    }
    ~Probe() override { m_journal.push_back("deleted " + m_name); }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    Probe(Probe&&) = delete;
    Probe& operator=(Probe&&) = delete;

    int eventHandler(const df::Event* p_e) override {
        if (p_e->getType() == df::COLLISION_EVENT) {
            const auto* c = dynamic_cast<const df::EventCollision*>(p_e);
            // Writes the receiver first and then the event's two objects. The receiver may be
            // either of them, so "target collision mover->target" is the target hearing about the
            // mover's move.
            m_journal.push_back(m_name + " collision " + c->getObject1()->getType() + "->" +
                                c->getObject2()->getType());
        } else if (p_e->getType() == df::OUT_EVENT) {
            m_journal.push_back(m_name + " out");
        }
        return 1;
    }

private:
    std::string m_name;
    std::vector<std::string>& m_journal;
};

class WorldManagerTest : public HeadlessEngineTest {
protected:
    // A fixture member and not a local of the test, so that probes still alive when the test body
    // returns have a journal to write to.
    std::vector<std::string> m_journal;
};

TEST_F(WorldManagerTest, MovesObjectsInCreationOrderAndSendsCollisionsToBothFirst) {
    auto* mover = new Probe("mover", m_journal, {10, 10});
    new Probe("target", m_journal, {10, 9});
    // One step moves by the whole velocity: y goes from 10 to 9, exactly onto the target.
    mover->setVelocity({0, -1});
    steps(1);
    EXPECT_EQ(mover->getPosition(), df::Vector(10, 9));
    const std::vector<std::string> expected = {"mover collision mover->target",
                                               "target collision mover->target"};
    // Both sides get the same event, with the mover as its first object, and the mover hears of it
    // first. Both are soft, so the move still goes through.
    EXPECT_EQ(m_journal, expected);
}

// One pairing of solidness. Collides means that events are sent, blocked that the mover stays
// where it was; a pair can collide without blocking.
struct BlockCase {
    df::Solidness mover;
    df::Solidness other;
    bool collides;
    bool blocked;
};

class BlockingTest : public WorldManagerTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockingTest, OnlyHardAgainstHardBlocksAndSpectralNeverCollides) {
    const BlockCase c = GetParam();
    auto* mover = new Probe("mover", m_journal, {10, 10}, c.mover);
    new Probe("other", m_journal, {10, 9}, c.other);
    mover->setVelocity({0, -1});
    steps(1);
    // The journal is empty exactly when no collision event was sent, as nothing here leaves the
    // world or is deleted before this check.
    EXPECT_EQ(!m_journal.empty(), c.collides);
    EXPECT_EQ(mover->getPosition(), c.blocked ? df::Vector(10, 10) : df::Vector(10, 9));
}

INSTANTIATE_TEST_SUITE_P(Solidness, BlockingTest,
                         ::testing::Values(BlockCase{df::HARD, df::HARD, true, true},
                                           BlockCase{df::HARD, df::SOFT, true, false},
                                           BlockCase{df::SOFT, df::HARD, true, false},
                                           BlockCase{df::SOFT, df::SOFT, true, false},
                                           BlockCase{df::SPECTRAL, df::HARD, false, false},
                                           BlockCase{df::HARD, df::SPECTRAL, false, false}));

TEST_F(WorldManagerTest, CollisionQueryFindsActiveSolidOthersInCreationOrderTouchingIncluded) {
    // Centred on the position and one cell wide, so the asker at x 10 covers 9.5 to 10.5 and the
    // one at x 11 covers 10.5 to 11.5: they meet at 10.5 and must count as colliding.
    const df::Box unit({-0.5F, -0.5F}, 1, 1);
    auto* asker = new Probe("asker", m_journal, {10, 10});
    auto* far = new Probe("far", m_journal, {20, 10});
    auto* touching = new Probe("touching", m_journal, {11, 10});  // boxes share an edge
    auto* overlapping = new Probe("overlapping", m_journal, {10.5F, 10.5F});
    auto* inactive = new Probe("inactive", m_journal, {10, 10});
    inactive->setActive(false);
    auto* spectral = new Probe("spectral", m_journal, {10, 10}, df::SPECTRAL);
    for (df::Object* p_o : {asker, far, touching, overlapping, inactive, spectral}) {
        p_o->setBox(unit);
    }
    const df::ObjectList found = df::WM().getCollisions(asker, asker->getPosition());
    const df::ObjectList expected = {touching, overlapping};
    EXPECT_EQ(found, expected);
    // The query takes the position it is given, not the object's own. Placed at (10.5, 10.5), the
    // far object meets the asker, the touching and the overlapping probe, while the inactive and
    // the spectral one stay out.
    EXPECT_TRUE(df::WM().getCollisions(far, {10.5F, 10.5F}).size() == 3);
}

TEST_F(WorldManagerTest, AnObjectLeftWhereItWasMadeIsFoundByQueries) {
    auto* untouched = new df::Object;  // HARD at the origin, never moved or resized
    auto* asker = new Probe("asker", m_journal, {0.5F, 0.5F});
    // With the default box, the untouched object reaches down to y 0.49 and the asker starts at y
    // 0, so they overlap.
    EXPECT_EQ(df::WM().getCollisions(asker, asker->getPosition()), df::ObjectList{untouched});
}

TEST_F(WorldManagerTest, QueryFollowsMovesAndSpriteBoxes) {
    auto* a = new Probe("a", m_journal, {0, 0});
    auto* b = new Probe("b", m_journal, {50, 20});
    EXPECT_TRUE(df::WM().getCollisions(a, a->getPosition()).empty());
    // No step runs between the changes and the queries, so each setter must take effect on the
    // next query at once.
    b->setPosition({0.5F, 0.5F});
    EXPECT_EQ(df::WM().getCollisions(a, a->getPosition()), df::ObjectList{b});
    b->setSolidness(df::SPECTRAL);
    EXPECT_TRUE(df::WM().getCollisions(a, a->getPosition()).empty());
    b->setSolidness(df::SOFT);
    // The position is now 30 columns away from the first probe, but the box spans x 0 to 60 and y
    // 0 to 10. A query that went by positions alone would miss it.
    b->setPosition({30, 5});
    b->setBox(df::Box({-30, -5}, 60, 10));  // a big box reaching back over a
    EXPECT_EQ(df::WM().getCollisions(a, a->getPosition()), df::ObjectList{b});
}

TEST_F(WorldManagerTest, SendsOutOnceWhenTheBoxLeavesTheBoundaryEntirely) {
    // Default box: 0.99 high with its top half a cell above the position.
    auto* p = new Probe("p", m_journal, {5, 1.0F}, df::SPECTRAL);
    p->setVelocity({0, -0.5F});
    steps(1);  // y 0.5: box [0, 0.99] still overlaps
    steps(1);  // y 0.0: box [-0.5, 0.49] overlaps
    EXPECT_TRUE(m_journal.empty());
    steps(1);  // y -0.5: box [-1, -0.01] is out
    EXPECT_EQ(m_journal, std::vector<std::string>{"p out"});
    steps(3);  // staying out sends nothing more
    EXPECT_EQ(m_journal, std::vector<std::string>{"p out"});
}

TEST_F(WorldManagerTest, TouchingTheBoundaryStillCountsAsInside) {
    auto* p = new Probe("p", m_journal, {5, 0.5F}, df::SPECTRAL);
    p->setBox(df::Box({-0.5F, -0.5F}, 1, 1));
    // One step takes y from 0.5 to -1.
    p->setVelocity({0, -1.5F});
    steps(1);  // box [-1.5, -0.5]: wholly outside
    EXPECT_EQ(m_journal, std::vector<std::string>{"p out"});
    // Emptied so that the last check sees only the second probe. The first keeps moving but is
    // already out, so it adds nothing more.
    m_journal.clear();
    auto* q = new Probe("q", m_journal, {5, 1.5F}, df::SPECTRAL);
    q->setBox(df::Box({-0.5F, -1.0F}, 1, 1));
    // One step takes y from 1.5 to 0, and the box begins one cell above the position.
    q->setVelocity({0, -1.5F});
    steps(1);  // box [-1, 0]: its lower edge touches y = 0
    EXPECT_TRUE(m_journal.empty());
}

/// Marks another object from its destructor, and walks the world there.
class Chain : public Probe {
public:
    // The journal is stored here again because the one in the base class is private.
    Chain(std::vector<std::string>& journal, df::Object* next)
        : Probe("chain", journal), m_next(next), m_journal(journal) {}
    ~Chain() override {
        // Runs before the base destructor, so the "sees" entries come ahead of "deleted chain".
        // The object being destroyed is still in the list and can still be asked for its type,
        // while those deleted before it are gone.
        for (df::Object* p_o : df::WM().getAllObjects(true)) {
            m_journal.push_back("sees " + p_o->getType());
        }
        if (m_next != nullptr) {
            df::WM().markForDelete(m_next);
            df::WM().markForDelete(m_next);  // twice is harmless
        }
    }
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;
    Chain(Chain&&) = delete;
    Chain& operator=(Chain&&) = delete;

private:
    df::Object* m_next;
    std::vector<std::string>& m_journal;
};

TEST_F(WorldManagerTest, DeletionPassDeletesWhatDestructorsMarkAndHidesTheDeleted) {
    auto* first = new Probe("first", m_journal);
    auto* last = new Probe("last", m_journal);
    auto* chain = new Chain(m_journal, last);
    new Probe("stays", m_journal);
    df::WM().markForDelete(first);
    df::WM().markForDelete(chain);
    // A second mark on the same object must not delete it twice.
    df::WM().markForDelete(first);
    steps(1);
    // The first probe goes first and is no longer seen by the chain. The chain's destructor then
    // marks the last probe, which is deleted in the same pass, not a step later.
    const std::vector<std::string> expected = {"deleted first", "sees last",     "sees chain",
                                               "sees stays",    "deleted chain", "deleted last"};
    EXPECT_EQ(m_journal, expected);
    // Asserted, not just expected, because front() on an empty list is undefined.
    ASSERT_EQ(df::WM().getAllObjects(true).size(), 1U);
    EXPECT_EQ(df::WM().getAllObjects(true).front()->getType(), "stays");
}

TEST_F(WorldManagerTest, MarkedObjectsStayUntilTheEndOfTheUpdateAndStillMove) {
    auto* p = new Probe("p", m_journal, {5, 5}, df::SPECTRAL);
    p->setVelocity({1, 0});
    df::WM().markForDelete(p);
    // Marking alone removes nothing: the object counts until the update ends.
    EXPECT_EQ(df::WM().getObjectCount(), 1U);
    df::WM().update();
    EXPECT_EQ(m_journal, std::vector<std::string>{"deleted p"});
    EXPECT_EQ(df::WM().getObjectCount(), 0U);
}

TEST_F(WorldManagerTest, GetAllObjectsIsACopyAndSkipsInactiveUnlessAsked) {
    auto* a = new Probe("a", m_journal);
    auto* b = new Probe("b", m_journal);
    b->setActive(false);
    df::ObjectList active = df::WM().getAllObjects();
    EXPECT_EQ(active, df::ObjectList{a});
    EXPECT_EQ(df::WM().getAllObjects(true), (df::ObjectList{a, b}));
    // Emptying the returned list must leave the world's own objects alone.
    active.clear();
    EXPECT_EQ(df::WM().getObjectCount(), 2U);
    EXPECT_EQ(df::WM().objectsOfType("a"), df::ObjectList{a});
}

/// Spawns a moving object from its collision handler during the update.
class Spawner : public df::Object {
public:
    // Takes the address of the test's pointer, through which the handler hands back the new
    // object. That pointer must start as null and outlive the spawner.
    explicit Spawner(df::Object** spawned) : m_spawned(spawned) {
        setVelocity({1, 0});
        setSolidness(df::SPECTRAL);
    }
    int eventHandler(const df::Event* p_e) override {
        // The out event is what triggers the spawn. The null check limits it to one object.
        if (p_e->getType() == df::OUT_EVENT && *m_spawned == nullptr) {
            *m_spawned = new df::Object;
            (*m_spawned)->setVelocity({0, 1});
        }
        return 0;
    }

private:
    df::Object** m_spawned;
};

TEST_F(WorldManagerTest, ObjectsCreatedDuringTheUpdateWaitForTheNextOne) {
    df::Object* spawned = nullptr;
    auto* s = new Spawner(&spawned);
    // The step takes x from 79.9 to 80.9, past the right edge, so the out event and the spawn
    // happen in the middle of the update.
    s->setPosition({79.9F, 5});
    steps(1);
    ASSERT_NE(spawned, nullptr);
    // Still at the origin despite its velocity of (0, 1): an object made during an update is not
    // moved by that update.
    EXPECT_EQ(spawned->getPosition(), df::Vector(0, 0));
    steps(1);
    EXPECT_EQ(spawned->getPosition(), df::Vector(0, 1));
}

TEST_F(WorldManagerTest, ShutDownDeletesEveryObjectInactiveOnesIncluded) {
    new Probe("a", m_journal);
    auto* b = new Probe("b", m_journal);
    b->setActive(false);
    df::GM().shutDown();
    // Deleted in creation order, the inactive one too.
    EXPECT_EQ(m_journal, (std::vector<std::string>{"deleted a", "deleted b"}));
    EXPECT_EQ(df::WM().getObjectCount(), 0U);
    ASSERT_EQ(df::GM().startUp(dftest::headlessConfig()), 0);  // for TearDown
}

TEST_F(WorldManagerTest, ManyMoversAgainstTargetsGiveTheSameCollisionsAsBruteForce) {
    // The broad phase must not lose or invent pairs.
    std::vector<df::Object*> all;
    // Soft targets in two rows of 20: x from 0 to 70.3 in steps of 3.7, y at 0 and 5.3.
    for (int i = 0; i < 40; ++i) {
        auto* t = new df::Object;
        t->setSolidness(df::SOFT);
        const int column = i % 20;
        const int row = i / 20;
        t->setPosition({static_cast<float>(column) * 3.7F, static_cast<float>(row) * 5.3F});
        all.push_back(t);
    }
    for (int i = 0; i < 200; ++i) {
        auto* m = new df::Object;
        m->setSolidness(df::SOFT);
        m->setBox(df::Box({-1.5F, -1}, 3, 2));
        // Movers start at x 0 to 75.6 and y 14 to 20. In 30 steps of -0.6 they travel 18 rows up,
        // so they pass over the targets' rows and some leave the world. Soft objects never block,
        // so all of them keep moving.
        m->setPosition({static_cast<float>(i % 37) * 2.1F, 20.0F - static_cast<float>(i % 7)});
        m->setVelocity({0.13F, -0.6F});
        all.push_back(m);
    }
    for (int step = 0; step < 30; ++step) {
        steps(1);
        for (df::Object* a : all) {
            df::ObjectList brute;
            for (df::Object* b : all) {
                // Compares boxes only, which is enough because every object here is active and
                // soft.
                if (b != a && df::boxIntersectsBox(a->getWorldBox(), b->getWorldBox())) {
                    brute.push_back(b);
                }
            }
            // Lists are compared in order. The reference list follows creation order, as the
            // objects were stored in the order they were made, so the query must return that order
            // too.
            ASSERT_EQ(df::WM().getCollisions(a, a->getPosition()), brute) << "step " << step;
        }
    }
}

}  // namespace
