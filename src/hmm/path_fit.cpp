/*
 * Finds the most likely path over one range of markers and keeps running sums of the emissions, so
 * that a segment's score takes one subtraction per state.
 */
#include "hmm/path_fit.h"

namespace arraycnv {

void PathFit::fit(SampleEmissions& emissions, const float* lrr, const float* baf, int begin,
                  int end, const TransitionTable& transitions) {
    const std::size_t n = static_cast<std::size_t>(end - begin);
    // The emissions go to sums[1..n], which then become the running sums in place.
    sums.resize(n + 1);
    sums[0].fill(0.0);
    emissions.write(lrr, baf, begin, end, sums.data() + 1);
    // The path needs each marker's own emissions, so it comes before the summing in place.
    ViterbiPath(sums.data() + 1, begin, n, transitions, from, path);
    for (std::size_t i = 1; i <= n; ++i)
        for (int s = 0; s < kStates; ++s) sums[i][s] += sums[i - 1][s];
}

StateValues PathFit::over(int first, int last) const {
    StateValues l;
    // Markers 2..4 give sums[5] - sums[2].
    for (int s = 0; s < kStates; ++s)
        l[s] = sums[static_cast<std::size_t>(last) + 1][s] -
               sums[static_cast<std::size_t>(first)][s];
    return l;
}

}  // namespace arraycnv
