// clickgen <file>: writes the calibration click track, the same bytes every run: a short decaying
// 1 kHz click at the very start of every half second, 40 clicks (20 s, looped by the program),
// 16-bit PCM mono at 44,100 Hz.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr std::uint32_t RATE = 44100;
constexpr int CLICKS = 40;
constexpr std::uint32_t PERIOD = RATE / 2;         // 120 beats a minute
constexpr std::uint32_t CLICK_LENGTH = RATE / 50;  // 20 ms

void put16(std::vector<unsigned char>& out, std::uint32_t value) {
    out.push_back(static_cast<unsigned char>(value & 0xFFU));
    out.push_back(static_cast<unsigned char>((value >> 8U) & 0xFFU));
}

void put32(std::vector<unsigned char>& out, std::uint32_t value) {
    put16(out, value & 0xFFFFU);
    put16(out, value >> 16U);
}

void putText(std::vector<unsigned char>& out, const char* text) {
    for (; *text != '\0'; ++text) {
        out.push_back(static_cast<unsigned char>(*text));
    }
}

/// One click: its onset is the sample at which it is heard, so it starts at full strength.
std::vector<std::int16_t> click() {
    std::vector<std::int16_t> samples(CLICK_LENGTH);
    const double pi = std::acos(-1.0);
    for (std::uint32_t i = 0; i < CLICK_LENGTH; ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double value = std::sin(2.0 * pi * 1000.0 * t + pi / 2.0) * std::exp(-t / 0.004);
        samples[i] = static_cast<std::int16_t>(std::lround(value * 26000.0));
    }
    return samples;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: clickgen <output file>\n");
        return 2;
    }
    const std::vector<std::int16_t> one = click();
    const std::uint32_t frames = PERIOD * CLICKS;
    const std::uint32_t data_bytes = frames * 2;
    std::vector<unsigned char> out;
    out.reserve(44 + data_bytes);
    putText(out, "RIFF");
    put32(out, 36 + data_bytes);
    putText(out, "WAVEfmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, RATE);
    put32(out, RATE * 2);
    put16(out, 2);
    put16(out, 16);
    putText(out, "data");
    put32(out, data_bytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const std::uint32_t at = i % PERIOD;
        const std::int16_t sample = at < CLICK_LENGTH ? one[at] : std::int16_t{0};
        put16(out, static_cast<std::uint16_t>(sample));
    }
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "clickgen: %s: cannot write the file\n", argv[1]);
        return 1;
    }
    return 0;
}
