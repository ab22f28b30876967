// songgen <outdir>: synthesizes the game's four songs into <outdir>, the same bytes every run.

#include "Dsp.h"
#include "Songs.h"
#include "Wav.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <future>
#include <string_view>
#include <system_error>

namespace {

// Pairs an output file with the function that makes its samples. A plain function pointer can be
// handed straight to std::async.
struct Track {
    std::string_view fileName;
    std::vector<std::int16_t> (*render)();
};

// The order here is also the order of the futures in main and of its messages, as both are matched
// by index.
constexpr std::array<Track, 4> kTracks = {{
    {"tetris.wav", &songgen::renderKorobeiniki},
    {"Travelers.wav", &songgen::renderTravelers},
    {"Weight of the World.wav", &songgen::renderWeightOfTheWorld},
    {"titlemusic.wav", &songgen::renderTitleMusic},
}};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: songgen <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // A folder that already exists is not an error, so repeated runs into the same place work.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "songgen: %s: cannot create the folder: %s\n", folder.string().c_str(),
                     error.message().c_str());
        return 1;
    }
    // The songs are independent, so they render side by side; each is deterministic on its own.
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::future<std::vector<std::int16_t>>> renders;
    renders.reserve(kTracks.size());
    for (const Track& track : kTracks) {
        // The explicit policy starts each render on its own thread; the default one could put it
        // off until get() is called.
        renders.push_back(std::async(std::launch::async, track.render));
    }
    int status = 0;
    for (std::size_t i = 0; i < kTracks.size(); ++i) {
        std::vector<std::int16_t> samples;
        try {
            // Waits for this song and rethrows whatever its render threw, such as the error from
            // finish about an unmarked beat. The loop then goes on, so the other songs still get
            // written and the exit status records the failure.
            samples = renders[i].get();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "songgen: %s\n", e.what());
            status = 1;
            continue;
        }
        const std::filesystem::path path = folder / kTracks[i].fileName;
        if (!songgen::writeWav(path, samples)) {
            status = 1;
            continue;
        }
        // The audio is mono, so samples divided by the rate are seconds: 88,200 at 44,100 Hz print
        // as 2.00.
        std::printf("songgen: %s: %.2f s\n", path.string().c_str(),
                    static_cast<double>(samples.size()) / songgen::kRate);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("songgen: synthesized in %.2f s\n", took.count());
    return status;
}
