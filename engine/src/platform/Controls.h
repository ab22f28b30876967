#pragma once

#include "df/Configuration.h"
#include "platform/InputSource.h"

#include <functional>
#include <memory>

namespace df {

class JoystickApi;

/// The player's controls over a source of physical input: keyboard keys mapped by the bind_
/// lines, pads' events turned into keys (see PadMapper), and the controls behind each engine key
/// merged (see KeyMerger). What comes out is engine keys only. With no bindings and no pad it
/// passes its source's input through unchanged.
[[nodiscard]] std::unique_ptr<InputSource> makeControlsInput(std::unique_ptr<InputSource> inner,
                                                             const Configuration& config);

/// Adds the pads' events, read from the joystick API once a step after inner's input.
[[nodiscard]] std::unique_ptr<InputSource> makePadPolling(std::unique_ptr<InputSource> inner,
                                                          std::unique_ptr<JoystickApi> api);

/// Takes the keys the engine keeps for itself out of inner's input: F11 calls toggle_fullscreen
/// (when there is one) on its press and never reaches the game.
[[nodiscard]] std::unique_ptr<InputSource> makeEngineKeys(std::unique_ptr<InputSource> inner,
                                                          std::function<void()> toggle_fullscreen);

}  // namespace df
