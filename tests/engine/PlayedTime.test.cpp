#include "platform/PlayedTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(PlayedTime, CountsTheTimePlayedLessThePauses) {
    // Each action at a time, then what has been played at `at`.
    struct Case {
        const char* what;
        int64_t at;
        int64_t played;
    };
    df::PlayedTime t;
    EXPECT_EQ(t.played(500), 0) << "nothing before a start";
    t.start(1000);
    const Case cases[] = {
        {"", 1500, 500},                                   // playing
        {"pause", 2000, 1000},                             // paused at 1000 played
        {"", 9000, 1000},                                  // a pause counts nothing
        {"pause", 9500, 1000},                             // pausing twice changes nothing
        {"resume", 10000, 1000},                           // counting again from 10000
        {"", 10250, 1250},       {"resume", 10300, 1300},  // resuming while playing changes nothing
        {"start", 20000, 0},                               // a new start counts from the beginning
        {"", 20100, 100},        {"reset", 30000, 0},     {"", 40000, 0},
    };
    for (const Case& c : cases) {
        const std::string what = c.what;
        if (what == "pause") {
            t.pause(c.at);
        } else if (what == "resume") {
            t.resume(c.at);
        } else if (what == "start") {
            t.start(c.at);
        } else if (what == "reset") {
            t.reset();
        }
        EXPECT_EQ(t.played(c.at), c.played) << what << " at " << c.at;
    }
    t.start(50000, 700);  // a looping stream that stops looping goes on from its lap's position
    EXPECT_EQ(t.played(50300), 1000);
}

}  // namespace
