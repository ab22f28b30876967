/*
 * Locates the player's configuration file and changes one setting in it without disturbing the
 * rest. The path comes from the environment, and the edit itself is a pure function from old text
 * to new text. The writer reads the whole file, passes it through that function, writes the result
 * to a temporary file and renames it into place. The rename comes last, so each earlier failure
 * returns while the old file is still untouched.
 */
#include "ConfigEdit.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

namespace {

constexpr std::string_view KEY = "audio_offset";

/// Whether line sets the key: optional blanks, the key, then blanks, '=' or the end. A line
/// starting with '#' is a comment and sets nothing.
bool setsKey(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    // substr stops at the end of the line, so a line shorter than the key simply compares unequal.
    if (first == std::string_view::npos || line.substr(first, KEY.size()) != KEY) {
        return false;
    }
    const std::string_view rest = line.substr(first + KEY.size());
    // The character after the key must end the word, so "audio_offset_x = 1" is not taken for the
    // setting. '\r' counts as an end because lines are split at '\n' only.
    return rest.empty() || rest[0] == ' ' || rest[0] == '\t' || rest[0] == '=' || rest[0] == '\r';
}

std::string setting(int offset) { return std::string(KEY) + " = " + std::to_string(offset); }

std::string getEnv(const char* name) {
    const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read at one moment
    return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

std::filesystem::path playerConfigPath() {
    // getEnv gives an empty string for an unset variable, so unset and set-but-empty are treated
    // alike.
    if (const std::string named = getEnv("DF_CONFIG"); !named.empty()) {
        return named;
    }
#ifdef _WIN32
    return "df-config.txt";
#else
    std::filesystem::path home = getEnv("XDG_CONFIG_HOME");
    // An empty path is not absolute, so this one test covers both an unset and a relative
    // XDG_CONFIG_HOME.
    if (!home.is_absolute()) {
        home = std::filesystem::path(getEnv("HOME")) / ".config";
    }
    return home / "arrowbeat" / "df-config.txt";
#endif
}

std::string withAudioOffset(std::string_view text, int offset) {
    std::string out;
    out.reserve(text.size() + 24);
    bool found = false;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        const bool has_newline = end != std::string_view::npos;
        if (!has_newline) {
            end = text.size();
        }
        std::string_view line = text.substr(at, end - at);
        if (setsKey(line)) {
            found = true;
            const bool crlf = !line.empty() && line.back() == '\r';
            out += setting(offset);
            if (crlf) {
                out += '\r';
            }
        } else {
            out += line;
        }
        if (has_newline) {
            out += '\n';
        }
        // Without a final newline, end is the text's size and this steps past it, which ends the
        // loop. For "a\nb", at goes 0, 2, 4.
        at = end + 1;
    }
    if (!found) {
        // A file written with CRLF line ends (as Windows editors write it) gets one more such line.
        const std::string newline = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
        // An unfinished last line is closed first, or the setting would be glued onto it. Empty
        // text needs no such break.
        if (!out.empty() && out.back() != '\n') {
            out += newline;
        }
        out += setting(offset) + newline;
    }
    return out;
}

std::string writeAudioOffset(const std::filesystem::path& path, int offset) {
    namespace fs = std::filesystem;
    const std::string name = path.string();
    std::error_code error;
    fs::path target = path;
    // A link to the player's real file (dotfiles kept elsewhere) is followed, not replaced.
    if (fs::is_symlink(fs::symlink_status(path, error))) {
        target = fs::canonical(path, error);
        if (error) {
            return name + ": a link to a file that cannot be found; nothing written";
        }
    }
    const fs::file_status status = fs::status(target, error);
    const bool exists = fs::exists(status);
    if (exists && !fs::is_regular_file(status)) {
        return name + ": not a regular file; nothing written";
    }
    std::string text;
    if (exists) {
        // Binary mode here and on writing keeps CRLF line ends as they are.
        std::ifstream in(target, std::ios::binary);
        if (!in) {
            return name + ": cannot be read; nothing written";
        }
        std::ostringstream whole;
        whole << in.rdbuf();
        text = std::move(whole).str();
    } else if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), error);
        if (error) {
            return name + ": cannot create its folder (" + error.message() + "); nothing written";
        }
    }
    // The temporary file is in the target's own folder because a rename cannot cross file systems.
    fs::path temporary = target;
    temporary += ".sync-new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << withAudioOffset(text, offset);
        // Buffered bytes may reach the disk only on closing, so the stream is tested after close,
        // not before.
        out.close();
        if (!out) {
            fs::remove(temporary, error);
            return name + ": cannot write beside it; nothing written";
        }
    }
    // A new file has default permissions, so the old ones are copied before the swap. A failure
    // here does not stop the write: rename sets error anew.
    if (exists) {
        fs::permissions(temporary, status.permissions(), error);
    }
    fs::rename(temporary, target, error);
    if (error) {
        // A second error code keeps the rename's own message for the returned sentence.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return name + ": cannot be replaced (" + error.message() + "); nothing written";
    }
    return {};
}
