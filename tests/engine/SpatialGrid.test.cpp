// The world's broad phase against brute force: a seeded random world of every solidness, active or
// not, small and huge boxes, negative and far-away positions, moving, resizing, changing solidness,
// being deleted and made, while collision handlers move other objects and ask queries of their own.

#include "TestSupport.h"
#include "df/EventCollision.h"
#include "df/Object.h"
#include "df/WorldManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using dftest::HeadlessEngineTest;

/// Draws from a seeded generator with arithmetic of its own, so that every standard library gives
/// the same world.
class Dice {
public:
    explicit Dice(uint32_t seed) : m_engine(seed) {}
    /// 0 .. n−1.
    int below(int n) { return static_cast<int>(m_engine() % static_cast<uint32_t>(n)); }
    /// lo .. hi in quarter cells, so that boxes often touch exactly.
    float quarters(float lo, float hi) {
        const int steps = static_cast<int>((hi - lo) * 4.0F);
        return lo + static_cast<float>(below(steps + 1)) / 4.0F;
    }

private:
    std::mt19937 m_engine;
};

/// What a query must find, from every object in creation order.
df::ObjectList bruteForce(const df::ObjectList& all, const df::Object* p_o, df::Vector where) {
    df::ObjectList found;
    const df::Box box = p_o->getWorldBox(where);
    for (df::Object* p_other : all) {
        if (p_other != p_o && p_other->isActive() && p_other->isSolid() &&
            df::boxIntersectsBox(box, p_other->getWorldBox())) {
            found.push_back(p_other);
        }
    }
    return found;
}

df::Box randomBox(Dice& dice) {
    // One in twenty covers more than 64 buckets; some are a single point.
    const bool huge = dice.below(20) == 0;
    const float w = huge ? dice.quarters(20.0F, 60.0F) : dice.quarters(0.0F, 6.0F);
    const float h = huge ? dice.quarters(20.0F, 60.0F) : dice.quarters(0.0F, 6.0F);
    return {{-w / 2.0F, -h / 2.0F}, w, h};
}

df::Vector randomPlace(Dice& dice) {
    if (dice.below(50) == 0) {
        return {dice.quarters(-1.0e7F, 1.0e7F), dice.quarters(-50.0F, 50.0F)};
    }
    return {dice.quarters(-40.0F, 40.0F), dice.quarters(-30.0F, 30.0F)};
}

/// What the handlers' own queries found.
struct Tally {
    int queries = 0;
    int mismatches = 0;
    bool busy = false;  ///< one handler at a time acts, so that chains of moves end
};

/// Moves, and on collisions moves a neighbour and checks its own query in the middle of delivery.
class Wanderer : public df::Object {
public:
    Wanderer(Dice& dice, std::vector<Wanderer*>& all, Tally& tally)
        : m_dice(dice), m_all(all), m_tally(tally) {
        static constexpr df::Solidness KINDS[] = {df::HARD, df::SOFT, df::SPECTRAL};
        setSolidness(KINDS[dice.below(3)]);
        setBox(randomBox(dice));
        setPosition(randomPlace(dice));
        setVelocity({dice.quarters(-2.0F, 2.0F), dice.quarters(-2.0F, 2.0F)});
        setActive(dice.below(6) != 0);
        m_all.push_back(this);
    }
    ~Wanderer() override { std::erase(m_all, this); }
    Wanderer(const Wanderer&) = delete;
    Wanderer& operator=(const Wanderer&) = delete;
    Wanderer(Wanderer&&) = delete;
    Wanderer& operator=(Wanderer&&) = delete;

    int eventHandler(const df::Event* p_e) override {
        if (p_e->getType() != df::COLLISION_EVENT || m_tally.busy || m_dice.below(4) != 0) {
            return 0;
        }
        m_tally.busy = true;
        ++m_tally.queries;
        if (df::WM().getCollisions(this, getPosition()) !=
            bruteForce(df::WM().getAllObjects(true), this, getPosition())) {
            ++m_tally.mismatches;
        }
        Wanderer* p_other =
            m_all[static_cast<std::size_t>(m_dice.below(static_cast<int>(m_all.size())))];
        if (m_dice.below(2) == 0) {
            p_other->setPosition(randomPlace(m_dice));
        } else {
            df::WM().moveObject(p_other, p_other->getPosition() + df::Vector(0.25F, -0.25F));
        }
        m_tally.busy = false;
        return 1;
    }

private:
    Dice& m_dice;
    std::vector<Wanderer*>& m_all;
    Tally& m_tally;
};

/// One random change to one object between steps.
void disturb(Dice& dice, Wanderer* p_w, int& deletions) {
    switch (dice.below(8)) {
        case 0:
            p_w->setBox(randomBox(dice));
            break;
        case 1: {
            static constexpr df::Solidness KINDS[] = {df::HARD, df::SOFT, df::SPECTRAL};
            p_w->setSolidness(KINDS[dice.below(3)]);
            break;
        }
        case 2:
            p_w->setActive(!p_w->isActive());
            break;
        case 3:
            p_w->setPosition(randomPlace(dice));
            break;
        case 4:
            if (df::WM().markForDelete(p_w) == 0) {
                ++deletions;
            }
            break;
        default:
            p_w->setVelocity({dice.quarters(-2.0F, 2.0F), dice.quarters(-2.0F, 2.0F)});
            break;
    }
}

class SpatialGridTest : public HeadlessEngineTest {};

TEST_F(SpatialGridTest, QueriesMatchBruteForceThroughARandomChangingWorld) {
    for (const uint32_t seed : {1U, 4711U}) {
        SCOPED_TRACE(seed);
        Dice dice(seed);
        std::vector<Wanderer*> all;
        Tally tally;
        int deletions = 0;
        for (int i = 0; i < 200; ++i) {
            new Wanderer(dice, all, tally);
        }
        for (int step = 0; step < 20; ++step) {
            for (int i = 0; i < 25; ++i) {
                disturb(dice,
                        all[static_cast<std::size_t>(dice.below(static_cast<int>(all.size())))],
                        deletions);
            }
            for (int i = 0; i < 8; ++i) {
                new Wanderer(dice, all, tally);
            }
            steps(1);
            const df::ObjectList everything = df::WM().getAllObjects(true);
            for (df::Object* p_o : everything) {
                ASSERT_EQ(df::WM().getCollisions(p_o, p_o->getPosition()),
                          bruteForce(everything, p_o, p_o->getPosition()))
                    << "step " << step << ", object " << p_o->getId();
                const df::Vector elsewhere = randomPlace(dice);
                ASSERT_EQ(df::WM().getCollisions(p_o, elsewhere),
                          bruteForce(everything, p_o, elsewhere))
                    << "step " << step << ", object " << p_o->getId() << " moved";
            }
        }
        EXPECT_EQ(tally.mismatches, 0);
        EXPECT_GT(tally.queries, 50);
        // The world really changed: objects went and came, and handlers ran queries.
        EXPECT_GT(deletions, 30);
        for (df::Object* p_o : df::WM().getAllObjects(true)) {
            df::WM().markForDelete(p_o);
        }
        steps(1);
        ASSERT_EQ(df::WM().getObjectCount(), 0U);
    }
}

}  // namespace
