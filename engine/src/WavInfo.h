#pragma once

#include <cstdint>
#include <string>

namespace df {

/// What a WAV file's header says, checked against what the file really holds.
struct WavInfo {
    int channels = 0;
    int sample_rate = 0;
    int bits_per_sample = 0;
    int64_t data_bytes = 0;  ///< bytes of sample data actually present in the file
    int64_t frames = 0;
    int64_t duration_us = 0;
    bool truncated = false;  ///< the header claimed more data than the file holds
};

class InputFile;

/// Reads the RIFF/WAVE header of a PCM file. Returns false with the reason in error when the file
/// cannot be read, is not a PCM WAV the audio device streams as it says, or holds no sample data.
bool readWavInfo(const std::string& path, WavInfo& info, std::string& error);
/// The same for a file already open, read from its start.
bool readWavInfo(InputFile& file, WavInfo& info, std::string& error);

}  // namespace df
