// Times qrank and quickMedian on genome-sized LRR vectors, with and without a long run of
// equal values such as a filled gap leaves. Prints the best of several runs in milliseconds.

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "containers/order_statistics.h"
#include "containers/vector.h"
#include "run_times.h"

namespace {

using arraycnv::Vector;

// Builds every input from a fixed seed, so two executions time the same values. rankMs and
// medianMs wrap one call in a lambda, and bestMs runs it kRepeats times and keeps the fastest.
// main feeds them random, tied, sorted, reversed and three-valued vectors, then repeats the tied
// case at growing size to show how the cost scales.
constexpr int kMarkers = 560000;
constexpr int kTieRun = 200000;
constexpr int kRepeats = 5;

Vector<float> normalValues(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::normal_distribution<float> lrr(0.0f, 0.25f);
    Vector<float> v(n, 0.0f);
    for (int i = 0; i < n; ++i) v[i] = lrr(rng);
    return v;
}

// A run of equal values starting at a fifth of the vector, holding the mean of its two
// neighbours as a gap fill would.
Vector<float> withTieRun(Vector<float> v, int run) {
    // Needs start >= 1 and start + run < v.dim(), since both neighbours are read. With 560000
    // values and a run of 200000, indices 112000 to 311999 are filled from the values at 111999
    // and 312000.
    const int start = v.dim() / 5;
    const float fill = (v[start - 1] + v[start + run]) / 2.0f;
    for (int i = start; i < start + run; ++i) v[i] = fill;
    return v;
}

template <typename Work>
double bestMs(Work work) {
    return arraycnv::bench::Fastest(arraycnv::bench::RunTimesMs(kRepeats, work));
}

double rankMs(const Vector<float>& values) {
    return bestMs([&] {
        // Each run ranks its own copy, made inside the timed work, so no run starts from what an
        // earlier one left behind.
        Vector<float> scratch(values);
        const Vector<int> ranks = arraycnv::qrank(scratch);
        if (ranks.dim() != values.dim()) std::printf("unexpected rank count\n");
    });
}

double medianMs(const Vector<float>& values) {
    // The volatile store keeps the compiler from dropping a median whose result is otherwise
    // unused.
    volatile float sink = 0.0f;
    const double ms = bestMs([&] { sink = arraycnv::quickMedian(values); });
    (void)sink;
    return ms;
}

}  // namespace

int main() {
    const Vector<float> random = normalValues(kMarkers, 1);
    const Vector<float> tied = withTieRun(random, kTieRun);

    Vector<float> ascending(random);
    std::sort(ascending.begin(), ascending.end());
    Vector<float> descending(ascending);
    std::reverse(descending.begin(), descending.end());
    Vector<float> threeValues(kMarkers, 0.0f);
    std::mt19937 rng(2);
    for (int i = 0; i < kMarkers; ++i) threeValues[i] = static_cast<float>(rng() % 3);

    std::printf("qrank, %d values (copy included), best of %d:\n", kMarkers, kRepeats);
    const double randomMs = rankMs(random);
    const double tiedMs = rankMs(tied);
    std::printf("  random normal values          %8.2f ms\n", randomMs);
    std::printf("  with a run of %d equal    %8.2f ms  (%.2f x random)\n", kTieRun, tiedMs,
                tiedMs / randomMs);
    std::printf("  sorted ascending              %8.2f ms\n", rankMs(ascending));
    std::printf("  sorted descending             %8.2f ms\n", rankMs(descending));
    std::printf("  three distinct values         %8.2f ms\n", rankMs(threeValues));

    std::printf("qrank with the equal run at growing size (a third of the values):\n");
    // Doubles n through 140000, 280000 and 560000; time that grows about fourfold per step would
    // mean quadratic cost on ties.
    for (int n = kMarkers / 4; n <= kMarkers; n *= 2) {
        const Vector<float> part = withTieRun(normalValues(n, 3), n / 3);
        std::printf("  n = %7d                   %8.2f ms\n", n, rankMs(part));
    }

    std::printf("quickMedian, %d values (copy included):\n", kMarkers);
    std::printf("  random normal values          %8.2f ms\n", medianMs(random));
    std::printf("  with a run of %d equal    %8.2f ms\n", kTieRun, medianMs(tied));
    return 0;
}
