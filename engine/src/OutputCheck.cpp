#include "OutputCheck.h"

#include <filesystem>
#include <system_error>

namespace df {

namespace {

namespace fs = std::filesystem;

bool isThere(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

/// The absolute path with "." and ".." taken out; with links resolved as far as the path exists
/// when resolved is true.
fs::path normalized(const fs::path& p, bool resolved) {
    std::error_code ec;
    fs::path absolute = fs::absolute(p, ec);
    if (ec) {
        absolute = p;
    }
    if (resolved) {
        fs::path canonical = fs::weakly_canonical(absolute, ec);
        if (!ec) {
            return canonical;
        }
    }
    return absolute.lexically_normal();
}

// std::filesystem::equivalent compares device and inode on POSIX, and the volume and file index
// on Windows: the same file whatever the links and spellings.
bool sameFile(const fs::path& a, const fs::path& b) {
    const bool a_there = isThere(a);
    const bool b_there = isThere(b);
    if (a_there && b_there) {
        std::error_code ec;
        return fs::equivalent(a, b, ec);
    }
    return !a_there && !b_there && normalized(a, true) == normalized(b, true);
}

/// Whether p lies inside folder, as spelt or once its links are resolved (a file linked into
/// the folder counts as inside).
bool inside(const fs::path& p, const fs::path& folder) {
    for (const bool resolved : {false, true}) {
        const fs::path full = normalized(p, resolved);
        for (fs::path up = full.parent_path(); !up.empty(); up = up.parent_path()) {
            std::error_code ec;
            if (isThere(up) && fs::equivalent(up, folder, ec)) {
                return true;
            }
            if (up == up.root_path()) {
                break;
            }
        }
    }
    return false;
}

/// A device, a pipe or a socket: writing there overwrites nothing.
bool isSpecial(const fs::path& p) {
    std::error_code ec;
    const fs::file_status s = fs::status(p, ec);
    return !ec && fs::exists(s) && !fs::is_regular_file(s) && !fs::is_directory(s);
}

bool isFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

}  // namespace

std::optional<OutputClash> findOutputClash(const std::vector<NamedPath>& inputs,
                                           const std::vector<NamedPath>& outputs,
                                           const std::string& log_name) {
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const NamedPath& out = outputs[i];
        if (out.path.empty() || isSpecial(out.path)) {
            continue;
        }
        const bool is_log = out.name == log_name;
        for (const NamedPath& in : inputs) {
            if (in.path.empty()) {
                continue;
            }
            if (isFolder(in.path) && !isFolder(out.path)) {
                if (inside(out.path, in.path)) {
                    return OutputClash{out.name + " (" + out.path + ") is inside " + in.name +
                                           ": it would overwrite the files read from there; " +
                                           "choose a path outside it",
                                       is_log};
                }
            } else if (sameFile(out.path, in.path)) {
                return OutputClash{out.name + " and " + in.name + " name the same file (" +
                                       out.path + "): the output would overwrite it; choose " +
                                       "another path for " + out.name,
                                   is_log};
            }
        }
        for (std::size_t j = 0; j < i; ++j) {
            const NamedPath& earlier = outputs[j];
            if (!earlier.path.empty() && sameFile(out.path, earlier.path)) {
                return OutputClash{earlier.name + " and " + out.name + " name the same file (" +
                                       out.path + "): each would overwrite the other; choose " +
                                       "another path for " + out.name,
                                   is_log || earlier.name == log_name};
            }
        }
    }
    return std::nullopt;
}

}  // namespace df
