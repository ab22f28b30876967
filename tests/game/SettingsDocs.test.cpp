#include "Settings.h"
#include "StartUp.h"
#include "df/Configuration.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The commented default df-config.txt and the settings table of docs/playing.md show the game's
// defaults: the engine's, except where gameDefaults() sets its own.

namespace {

/// A key as a file lists it, with its default and where: "df-config.txt:12".
struct Listed {
    std::string key;
    std::string value;
    std::string where;
};

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string_view trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

/// "# key = value" as key and value; false for prose, which has no bare key before an "=".
bool splitSettingLine(std::string_view line, std::string& key, std::string& value) {
    if (!line.starts_with('#')) {
        return false;
    }
    line = trimmed(line.substr(1));
    std::size_t end = 0;
    while (end < line.size() &&
           (std::isalnum(static_cast<unsigned char>(line[end])) != 0 || line[end] == '_')) {
        ++end;
    }
    const std::string_view rest = trimmed(line.substr(end));
    if (end == 0 || !rest.starts_with('=')) {
        return false;
    }
    key = std::string(line.substr(0, end));
    value = std::string(trimmed(rest.substr(1)));
    return true;
}

/// The commented default's "# key = value" lines.
std::vector<Listed> commentedDefaults(const std::string& path) {
    std::vector<Listed> listed;
    const std::vector<std::string> lines = readLines(path);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string key;
        std::string value;
        if (splitSettingLine(lines[i], key, value)) {
            listed.push_back({key, value, path + ":" + std::to_string(i + 1)});
        }
    }
    return listed;
}

/// The rows of the docs' settings table, "| `key` | default | meaning |"; "(none)" is no default
/// and a family's key ("bind_<Key>") becomes its prefix.
std::vector<Listed> documentedSettings(const std::string& path) {
    std::vector<Listed> listed;
    const std::vector<std::string> lines = readLines(path);
    bool in_table = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with("| Key | Default | Meaning |")) {
            in_table = true;
            continue;
        }
        if (in_table && !lines[i].starts_with("|")) {
            break;
        }
        // "| `key` | default | meaning |"
        const std::string_view line = lines[i];
        const std::size_t key_end = line.find("` | ");
        if (in_table && line.starts_with("| `") && key_end != std::string_view::npos) {
            const std::string_view key = line.substr(3, key_end - 3);
            const std::string_view rest = line.substr(key_end + 4);
            const std::string_view value = trimmed(rest.substr(0, rest.find(" |")));
            listed.push_back({std::string(key.substr(0, key.find('<'))),
                              value == "(none)" ? "" : std::string(value),
                              path + ":" + std::to_string(i + 1)});
        }
    }
    EXPECT_TRUE(in_table) << path << " has no settings table";
    return listed;
}

/// Checks that listed names every setting once with its default in the game (a family at least
/// once, its lines being examples), and nothing else.
void expectSameSettings(const std::vector<Listed>& listed, const std::string& what) {
    const df::Configuration defaults = gameDefaults();
    std::map<std::string, int> seen;
    for (const Listed& l : listed) {
        const df::Setting* s = df::findSetting(l.key);
        if (s == nullptr) {
            ADD_FAILURE() << l.where << ": " << what << " lists " << l.key
                          << ", which is no engine setting";
            continue;
        }
        ++seen[std::string(s->key)];
        if (!s->is_family) {
            EXPECT_EQ(l.value, s->show(defaults)) << l.where << ": " << what << " gives " << l.key
                                                  << " another default than the game";
        }
    }
    for (const df::Setting& s : df::settings()) {
        const int times = seen[std::string(s.key)];
        if (s.is_family) {
            EXPECT_GE(times, 1) << what << " does not list " << s.key << "<Key>";
        } else {
            EXPECT_EQ(times, 1) << what << " lists " << s.key << " " << times << " times";
        }
    }
}

TEST(SettingsDocs, CommentedDefaultListsEverySettingWithItsDefault) {
    expectSameSettings(commentedDefaults(DF_SOURCE_TREE "/packaging/df-config.txt"),
                       "the commented default");
}

TEST(SettingsDocs, DocsTableListsEverySettingWithItsDefault) {
    expectSameSettings(documentedSettings(DF_SOURCE_TREE "/docs/playing.md"),
                       "the docs' settings table");
}

}  // namespace
