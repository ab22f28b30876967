#pragma once

#include <functional>
#include <memory>

namespace sf {
class RenderWindow;
}

namespace df {

struct Configuration;
class DisplayBackend;
class InputSource;
class Music;
class MusicStream;

/// How the game manager starts the display, input and resource managers on a run's devices, and
/// how a music track gets its stream. The devices are the engine's own seams, so this is not in
/// the public headers, which only name it as a friend. Each class's source file defines its part.
class ManagerWiring {
public:
    /// Draws into backend, a view of config's size; window is the backend's window, or null.
    static int startDisplay(const Configuration& config, std::unique_ptr<DisplayBackend> backend,
                            sf::RenderWindow* window);

    /// source with the keys pushed from now on added after its own input of each step
    /// (InputManager::pushKey, pushClose); for the start-up, before a replay wraps the input.
    [[nodiscard]] static std::unique_ptr<InputSource> addPushedInput(
        std::unique_ptr<InputSource> source);
    /// The input manager takes its input from source: the window's events, or a script's.
    /// on_close runs in the input phase of a step whose input closes the window.
    static int startInput(std::unique_ptr<InputSource> source, std::function<void()> on_close);

    /// Music streams come from make_stream; simulated tells whether they only simulate playing.
    static int startResources(std::function<std::unique_ptr<MusicStream>()> make_stream,
                              bool simulated);
    /// A track playing the opened stream.
    [[nodiscard]] static std::unique_ptr<Music> makeMusic(std::unique_ptr<MusicStream> stream);
};

}  // namespace df
