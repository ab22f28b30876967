#pragma once

#include <string>

namespace df {

/// Reads a whole file into text, refusing files larger than max_bytes. Returns false with the
/// reason in error ("cannot open", "larger than N bytes", ...).
bool readTextFile(const std::string& path, std::size_t max_bytes, std::string& text,
                  std::string& error);

}  // namespace df
