#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace df {

/// A file the engine reads its input from, open for reading in binary. Only a regular file is
/// opened: a FIFO, a device or a directory is refused before anything is read from it, since a
/// read from one can wait forever or never reach an end.
class InputFile {
public:
    /// Opens path. Returns false with the reason in error ("cannot open", "is a directory",
    /// "is a FIFO (named pipe), not a regular file", ...) when it is missing, unreadable or not
    /// a regular file.
    bool open(const std::string& path, std::string& error);
    [[nodiscard]] bool isOpen() const { return m_file != nullptr; }

    /// The size in bytes when it was opened.
    [[nodiscard]] std::int64_t size() const { return m_size; }
    /// Reads up to n bytes at the current position; returns how many were read (0 at the end or
    /// on an error, which error() then tells apart).
    std::size_t read(void* data, std::size_t n);
    /// Moves to a byte offset from the start. Returns false when it cannot.
    bool seek(std::int64_t offset);
    /// The current byte offset, or -1.
    [[nodiscard]] std::int64_t tell() const;
    /// Whether a read has failed (not just reached the end).
    [[nodiscard]] bool failed() const;

private:
    struct Closer {
        void operator()(std::FILE* p_file) const { std::fclose(p_file); }
    };
    std::unique_ptr<std::FILE, Closer> m_file;
    std::int64_t m_size = 0;
};

}  // namespace df
