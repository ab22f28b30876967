#include "ConfigParser.h"

#include "Settings.h"
#include "TextFields.h"
#include "df/Configuration.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace df {

namespace {

/// Keys whose bad value stops the start-up instead of leaving the default: an offset silently
/// dropped would put every song off the beat with nothing to show why.
constexpr std::array<std::string_view, 1> STRICT_KEYS = {"audio_offset"};

std::string_view trim(std::string_view s) {
    constexpr std::string_view blanks = " \t\r";
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

/// Stores one setting. Returns what was wrong with it, leaving config untouched, or nothing.
std::optional<std::string> setValue(std::string_view key, std::string_view value,
                                    Configuration& config) {
    if (const Setting* setting = findSetting(key)) {
        return setting->read(key, value, config);
    }
    return "unknown key " + quoted(key);
}

}  // namespace

void parseConfiguration(std::string_view text, Configuration& config,
                        std::vector<Diagnostic>& diagnostics) {
    // The line that last set each key: a key set twice is most likely a slip, so the later
    // line, which wins, says where the earlier one is.
    std::map<std::string_view, int> set_on;
    LineReader lines(text);
    std::string_view line;
    while (lines.next(line)) {
        const int line_number = lines.number();

        line = trim(line.substr(0, line.find('#')));
        if (line.empty()) {
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            diagnostics.push_back({line_number, "expected 'key = value', not " + quoted(line)});
            continue;
        }
        const std::string_view key = trim(line.substr(0, equals));
        const std::string_view value = trim(line.substr(equals + 1));
        if (key.empty()) {
            diagnostics.push_back({line_number, "missing key before '='"});
            continue;
        }
        if (auto problem = setValue(key, value, config)) {
            const bool strict =
                std::find(STRICT_KEYS.begin(), STRICT_KEYS.end(), key) != STRICT_KEYS.end();
            diagnostics.push_back({line_number, std::move(*problem), strict});
            continue;
        }
        const auto [earlier, first_time] = set_on.try_emplace(key, line_number);
        if (!first_time) {
            diagnostics.push_back({line_number, std::string(key) + " is set again (first on line " +
                                                    std::to_string(earlier->second) +
                                                    "); this line's value is used"});
            earlier->second = line_number;
        }
    }
}

}  // namespace df
