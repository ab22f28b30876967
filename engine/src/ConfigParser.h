#pragma once

#include "Diagnostic.h"
#include "df/Configuration.h"

#include <string_view>
#include <vector>

namespace df {

/// Reads configuration text over the defaults in config. Every unknown key or bad value adds one
/// diagnostic and leaves that setting at its previous value; the rest is still read.
void parseConfiguration(std::string_view text, Configuration& config,
                        std::vector<Diagnostic>& diagnostics);

}  // namespace df
