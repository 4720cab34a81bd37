#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "hmm/copy_states.h"
#include "hmm/hmm_fixture.h"
#include "hmm/viterbi.h"
#include "hmm/viterbi_forward.h"

namespace arraycnv {
namespace {

// The vector pass keeps the scalar one's scores bit for bit and its predecessors state for
// state: on emissions drawn from a few values (so that sums tie and the lower state must
// win), with states ruled out (-inf), over markers at random distances.
TEST(ViterbiForward, WideVectorsFollowTheScalarStepsExactly) {
    if (!detail::HasWideViterbiVectors()) GTEST_SKIP() << "no wide vector registers here";
    const int n = 3000;
    HmmMarkers markers = testing::SmallGenome({n});
    std::mt19937 rng(21);
    for (int g = 1; g < n; ++g)
        markers.position[g] = markers.position[g - 1] + static_cast<int>(rng() % 400000);
    const Transitions transitions(100.0);
    const TransitionTable table(markers, transitions);
    for (int trial = 0; trial < 4; ++trial) {
        std::vector<StateValues> emissions(n);
        for (StateValues& e : emissions)
            for (double& v : e) {
                const unsigned draw = rng() % 10;
                v = draw == 0        ? -INFINITY
                    : trial % 2 == 0 ? -static_cast<double>(draw)
                                     : std::log(static_cast<double>(rng() % 1000 + 1) / 1000.0);
            }
        double scalarScore[kStates], wideScore[kStates];
        for (int s = 0; s < kStates; ++s)
            scalarScore[s] = wideScore[s] = table.logInitial()[s] + emissions[0][s];
        std::vector<std::uint8_t> scalarFrom(n * kStates, 9), wideFrom(n * kStates, 9);
        detail::ScalarViterbiForward(emissions.data(), 0, n, table, scalarFrom.data(), scalarScore);
        detail::WideViterbiForward(emissions.data(), 0, n, table, wideFrom.data(), wideScore);
        EXPECT_EQ(wideFrom, scalarFrom) << "trial " << trial;
        for (int s = 0; s < kStates; ++s)
            EXPECT_EQ(std::bit_cast<std::uint64_t>(wideScore[s]),
                      std::bit_cast<std::uint64_t>(scalarScore[s]))
                << "trial " << trial << " state " << s;
    }
}

}  // namespace
}  // namespace arraycnv
