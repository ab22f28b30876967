/*
 * Holds one C stdio stream that openRegularFile has opened, and checks for it before each use:
 * with none held, reads give 0 bytes, seek refuses, tell gives -1 and failed is true.
 */
#include "InputFile.h"

#include "platform/OsFiles.h"

namespace df {

bool InputFile::open(const std::string& path, std::string& error) {
    // Closing the old file first means a failed reopen leaves this object closed with size 0.
    m_file.reset();
    m_size = 0;
    std::int64_t size = 0;
    std::FILE* p_file = openRegularFile(path, size, error);
    if (p_file == nullptr) {
        return false;
    }
    m_file.reset(p_file);
    m_size = size;
    return true;
}

std::size_t InputFile::read(void* data, std::size_t n) {
    return m_file ? std::fread(data, 1, n, m_file.get()) : 0;
}

bool InputFile::seek(std::int64_t offset) {
    if (!m_file || offset < 0) {
        return false;
    }
    return seekFile(m_file.get(), offset);
}

std::int64_t InputFile::tell() const {
    if (!m_file) {
        return -1;
    }
    return tellFile(m_file.get());
}

bool InputFile::failed() const { return !m_file || std::ferror(m_file.get()) != 0; }

}  // namespace df
