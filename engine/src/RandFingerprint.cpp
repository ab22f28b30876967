/*
 * Works out the first values of the C generator once and serves both functions from that single
 * list, so the generator is reseeded one time at most.
 */
#include "RandFingerprint.h"

#include <algorithm>
#include <cstdlib>

namespace df {

namespace {

const std::vector<int64_t>& firstValues() {
    // The static's initialiser runs on the first call only; that is when srand disturbs the
    // generator's state.
    static const std::vector<int64_t> values = [] {
        std::vector<int64_t> first;
        std::srand(1);
        for (std::size_t i = 0; i < MAX_RAND_VALUES; ++i) {
            first.push_back(std::rand());
        }
        return first;
    }();
    return values;
}

}  // namespace

const std::vector<int64_t>& randFingerprint() {
    static const std::vector<int64_t> values(
        firstValues().begin(),
        firstValues().begin() + static_cast<std::ptrdiff_t>(RAND_FINGERPRINT_SIZE));
    return values;
}

std::vector<int64_t> randValues(std::size_t count) {
    const std::vector<int64_t>& all = firstValues();
    // A count beyond the list is cut: 20 gives 16 values.
    return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(count, all.size()))};
}

}  // namespace df
