#pragma once

#include <string>
#include <string_view>

namespace df {

/// Decodes UTF-8 into code points. Returns false at the first invalid sequence (overlong forms,
/// surrogates and values past U+10FFFF included).
bool decodeUtf8(std::string_view text, std::u32string& out);
/// Decodes the code point starting at text[pos] (pos < text.size()) into cp and moves pos past
/// it. Returns false, changing nothing, when the bytes there are not valid UTF-8.
bool decodeUtf8At(std::string_view text, std::size_t& pos, char32_t& cp);
/// Appends the UTF-8 form of one code point.
void appendUtf8(std::string& out, char32_t cp);

}  // namespace df
