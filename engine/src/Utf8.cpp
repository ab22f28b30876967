/*
 * Converts between UTF-8 bytes and code points, refusing malformed input when decoding and
 * substituting for values that cannot be encoded. decodeUtf8 repeats decodeUtf8At, which moves the
 * position on by one whole sequence, until the text ends or a sequence fails. appendUtf8 goes the
 * other way, one code point per call.
 */
#include "Utf8.h"

namespace df {

bool decodeUtf8At(std::string_view text, std::size_t& pos, char32_t& cp) {
    const auto byte = [&text](std::size_t i) {
        // Plain char may be signed; without the unsigned cast, bytes from 0x80 up could widen to
        // huge values.
        return static_cast<char32_t>(static_cast<unsigned char>(text[i]));
    };
    const char32_t lead = byte(pos);
    if (lead < 0x80U) {
        cp = lead;
        ++pos;
        return true;
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;  // below this the sequence is an overlong form
    if (lead >= 0xC2U && lead <= 0xDFU) {
        length = 2;
        value = lead & 0x1FU;
        smallest = 0x80U;
    } else if (lead >= 0xE0U && lead <= 0xEFU) {
        length = 3;
        value = lead & 0x0FU;
        smallest = 0x800U;
    } else if (lead >= 0xF0U && lead <= 0xF4U) {
        length = 4;
        value = lead & 0x07U;
        smallest = 0x10000U;
    } else {
        // A continuation byte, C0/C1 (always overlong) or F5..FF (always past U+10FFFF).
        return false;
    }
    // With pos below text.size() this cannot wrap, and a sequence cut off by the end fails before
    // it is read.
    if (text.size() - pos < length) {
        return false;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const char32_t next = byte(pos + i);
        if ((next & 0xC0U) != 0x80U) {
            return false;
        }
        // Each continuation byte adds six low bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6U) | (next & 0x3FU);
    }
    // ED A0 80 passes the byte checks yet gives the surrogate 0xD800, and F4 90 80 80 gives
    // 0x110000.
    if (value < smallest || value > 0x10FFFFU || (value >= 0xD800U && value <= 0xDFFFU)) {
        return false;
    }
    cp = value;
    pos += length;
    return true;
}

bool decodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    std::size_t pos = 0;
    char32_t cp = 0;
    while (pos < text.size()) {
        if (!decodeUtf8At(text, pos, cp)) {
            out.clear();
            return false;
        }
        out.push_back(cp);
    }
    return true;
}

void appendUtf8(std::string& out, char32_t cp) {
    // Surrogates and values past U+10FFFF have no UTF-8 form; write the replacement character.
    if (cp > 0x10FFFFU || (cp >= 0xD800U && cp <= 0xDFFFU)) {
        cp = 0xFFFDU;
    }
    const auto put = [&out](char32_t bits) { out.push_back(static_cast<char>(bits)); };
    if (cp < 0x80U) {
        put(cp);
    } else if (cp < 0x800U) {
        put(0xC0U | (cp >> 6U));
        put(0x80U | (cp & 0x3FU));
    } else if (cp < 0x10000U) {
        put(0xE0U | (cp >> 12U));
        put(0x80U | ((cp >> 6U) & 0x3FU));
        put(0x80U | (cp & 0x3FU));
    } else {
        put(0xF0U | (cp >> 18U));
        put(0x80U | ((cp >> 12U) & 0x3FU));
        put(0x80U | ((cp >> 6U) & 0x3FU));
        put(0x80U | (cp & 0x3FU));
    }
}

}  // namespace df
