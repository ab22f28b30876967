#include "OutputCheck.h"

#include "FilePath.h"
#include "platform/FileIdentity.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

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

/// Where a path that leads to no file would create one: through its dangling links (which
/// weakly_canonical leaves alone), then normalized.
fs::path whereLeads(const fs::path& p) {
    constexpr int MAX_LINKS = 40;  // as the system's own limit: a loop ends here
    std::error_code ec;
    fs::path at = normalized(p, false);
    for (int i = 0; i < MAX_LINKS && fs::is_symlink(at, ec); ++i) {
        const fs::path target = fs::read_symlink(at, ec);
        if (ec) {
            break;
        }
        at = (target.is_absolute() ? target : at.parent_path() / target).lexically_normal();
    }
    return normalized(at, true);
}

// Files that are there compare by identity (device and inode, volume and file index): the same
// file whatever the links and spellings. Files that are not yet there, by where their paths lead.
bool sameFile(const std::string& a, const std::string& b) {
    const std::optional<FileIdentity> a_id = fileIdentity(a);
    const std::optional<FileIdentity> b_id = fileIdentity(b);
    if (a_id && b_id) {
        return *a_id == *b_id;
    }
    return !a_id && !b_id && whereLeads(a) == whereLeads(b);
}

/// The files in an input folder, as what each of them leads to: a link out of the folder, or a
/// hard link elsewhere, makes a file outside it one the run reads.
struct FolderFile {
    std::string path;                      ///< as found in the folder, for messages
    std::optional<FileIdentity> identity;  ///< where it leads to a file that is there
    fs::path resolved;                     ///< where it leads to nothing yet (a dangling link)
};

/// A folder with more entries than this is not the game's: the walk stops there.
constexpr std::size_t MAX_FOLDER_FILES = 100000;

std::vector<FolderFile> filesIn(const std::string& folder) {
    std::vector<FolderFile> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(utf8Path(folder),
                                        fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator() && files.size() < MAX_FOLDER_FILES;
         it.increment(ec)) {
        const fs::path& p = it->path();
        std::error_code kind_ec;
        if (it->is_directory(kind_ec)) {
            continue;
        }
        // UTF-8, as every name the engine opens is (a narrow string is the ANSI code page on
        // Windows).
        const std::u8string utf8 = p.generic_u8string();
        const std::string name(utf8.begin(), utf8.end());
        FolderFile f{name, fileIdentity(name), {}};
        if (!f.identity) {
            f.resolved = whereLeads(p);
        }
        files.push_back(std::move(f));
    }
    return files;
}

/// The file in folder that out would overwrite, if any.
const FolderFile* folderFileAt(const std::vector<FolderFile>& files, const std::string& out) {
    const std::optional<FileIdentity> id = fileIdentity(out);
    const fs::path resolved = id ? fs::path() : whereLeads(out);
    for (const FolderFile& f : files) {
        if (id ? f.identity == id : (!f.identity && f.resolved == resolved)) {
            return &f;
        }
    }
    return nullptr;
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
    // Each input folder's files are listed once, before any output is compared with them.
    std::vector<std::vector<FolderFile>> folder_files(inputs.size());
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        if (!inputs[k].path.empty() && isFolder(inputs[k].path)) {
            folder_files[k] = filesIn(inputs[k].path);
        }
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const NamedPath& out = outputs[i];
        if (out.path.empty() || isSpecial(out.path)) {
            continue;
        }
        const bool is_log = out.name == log_name;
        for (std::size_t k = 0; k < inputs.size(); ++k) {
            const NamedPath& in = inputs[k];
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
                if (const FolderFile* f = folderFileAt(folder_files[k], out.path)) {
                    return OutputClash{out.name + " and " + f->path + " in " + in.name +
                                           " name the same file (" + out.path +
                                           "): the output would overwrite it; choose another " +
                                           "path for " + out.name,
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
