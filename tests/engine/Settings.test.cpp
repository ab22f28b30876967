/*
 * Checks the settings table against the configuration: default texts must match what a fresh
 * configuration shows and, except for families, survive a trip through the parser. Key lookup is
 * tested apart, with a list of cases.
 */
#include "Settings.h"

#include "ConfigParser.h"
#include "df/Configuration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Settings, DefaultConfigurationReadsAsTheTableSays) {
    const df::Configuration defaults;
    for (const df::Setting& s : df::settings()) {
        EXPECT_EQ(s.show(defaults), s.default_text) << s.key;
    }
}

TEST(Settings, EachDefaultReadsBackWithoutAProblem) {
    for (const df::Setting& s : df::settings()) {
        // A family's key is only a prefix, such as 'pad_', so it names no single value to write
        // and read back.
        if (s.is_family) {
            continue;
        }
        df::Configuration config;
        config.frame_time = 1;  // something else than every default, so a lost value shows
        std::vector<df::Diagnostic> problems;
        const std::string line = std::string(s.key) + " = " + std::string(s.default_text);
        df::parseConfiguration(line, config, problems);
        // front() runs only when the check fails, so the list is not empty then.
        EXPECT_TRUE(problems.empty()) << line << ": " << problems.front().message;
        EXPECT_EQ(s.show(config), s.default_text) << line;
    }
}

TEST(Settings, FindsKeysAndFamiliesOnly) {
    struct Case {
        const char* key;
        const char* found;  // nullptr: unknown
    };
    const Case cases[] = {
        {"frame_time", "frame_time"}, {"pad_log", "pad_log"},   {"pad_Left", "pad_"},
        {"bind_Up", "bind_"},         {"bind_", "bind_"},       {"frame_tim", nullptr},
        {"Frame_time", nullptr},      {"frame_time_", nullptr}, {"", nullptr},
    };
    for (const Case& c : cases) {
        const df::Setting* s = df::findSetting(c.key);
        if (c.found == nullptr) {
            EXPECT_EQ(s, nullptr) << c.key;
        } else {
            // Stops here on null, since the next check reads through s.
            ASSERT_NE(s, nullptr) << c.key;
            EXPECT_EQ(s->key, c.found) << c.key;
        }
    }
}

}  // namespace
