#include "platform/KeyMerger.h"

#include <algorithm>

namespace df {

namespace {

bool valid(Keyboard::Key key) { return key >= 0 && key < Keyboard::KEY_COUNT; }

}  // namespace

bool KeyMerger::press(Keyboard::Key key, KeyHolder holder) {
    if (!valid(key)) {
        return false;
    }
    std::vector<KeyHolder>& holders = m_holders[static_cast<std::size_t>(key)];
    // A repeated press of the only holder passes, as it would unbound.
    const bool others = std::any_of(holders.begin(), holders.end(),
                                    [&](const KeyHolder& h) { return !(h == holder); });
    if (std::find(holders.begin(), holders.end(), holder) == holders.end()) {
        holders.push_back(holder);
    }
    return !others;
}

bool KeyMerger::release(Keyboard::Key key, KeyHolder holder) {
    if (!valid(key)) {
        return false;
    }
    std::vector<KeyHolder>& holders = m_holders[static_cast<std::size_t>(key)];
    holders.erase(std::remove(holders.begin(), holders.end(), holder), holders.end());
    // A release with nothing held passes too, as it would unbound.
    return holders.empty();
}

void KeyMerger::clear() {
    for (std::vector<KeyHolder>& holders : m_holders) {
        holders.clear();
    }
}

}  // namespace df
