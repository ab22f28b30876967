#pragma once

#include <optional>
#include <string>
#include <vector>

namespace df {

/// A path a run reads or writes, with the name of what set it ("frame_dump", "the configuration
/// file"), for messages.
struct NamedPath {
    std::string name;
    std::string path;
};

/// Why an output cannot be opened: it would overwrite an input, or another output.
struct OutputClash {
    std::string message;        ///< names both, and the path
    bool involves_log = false;  ///< one of the two is the log (then the log cannot say it)
};

/// The first clash of an output with an input file, with a file inside an input folder (named
/// there or one that any file in the folder leads to, through a symbolic or a hard link), or
/// with an earlier output. Files that exist are compared by identity (device and inode, through
/// any links and spellings); files that do not yet exist by where their paths and links lead.
/// Outputs that are devices or pipes (/dev/null, a terminal) clash with nothing. Empty paths are
/// skipped. log_name is the name of the log among the outputs.
[[nodiscard]] std::optional<OutputClash> findOutputClash(const std::vector<NamedPath>& inputs,
                                                         const std::vector<NamedPath>& outputs,
                                                         const std::string& log_name);

}  // namespace df
