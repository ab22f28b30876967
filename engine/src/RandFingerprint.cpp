#include "RandFingerprint.h"

#include <cstdlib>

namespace df {

const std::vector<int64_t>& randFingerprint() {
    static const std::vector<int64_t> values = [] {
        std::vector<int64_t> first;
        std::srand(1);
        for (std::size_t i = 0; i < RAND_FINGERPRINT_SIZE; ++i) {
            first.push_back(std::rand());
        }
        return first;
    }();
    return values;
}

}  // namespace df
