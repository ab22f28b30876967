#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace df {

/// What a file is, whatever the names and links that lead to it: the device (volume) and the
/// inode (file index) on it. Two paths name the same file when their identities are equal.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t index = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

/// The identity of the file a UTF-8 path leads to, through every link; none when nothing is
/// there (or it cannot be looked at). platform/posix/ and platform/windows/ implement it.
[[nodiscard]] std::optional<FileIdentity> fileIdentity(const std::string& path);

}  // namespace df
