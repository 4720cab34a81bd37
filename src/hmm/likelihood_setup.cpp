/*
 * Flattens what the likelihood caller works out for a set of markers into plain arrays, and sets
 * up a caller's reference on such arrays without working them out again. MakeLikelihoodTables goes
 * one way and LikelihoodReferenceOver the other, so the two must agree on the layout, above all on
 * the matrices kept as one run of doubles. LikelihoodModelDigest hashes the model's outputs at
 * probe points, so a model change that alters a probed value alters the bytes hashed.
 */
#include "hmm/likelihood_setup.h"

#include <cmath>
#include <limits>
#include <utility>

#include "hmm/frequency_classes.h"
#include "hmm/hmm_markers.h"
#include "hmm/viterbi.h"
#include "text_io/checksum.h"

namespace arraycnv {
namespace {

// The matrices are copied out as doubles and read back through a cast, which needs each one to be
// exactly its doubles, with no padding.
static_assert(sizeof(TransitionTable::Matrix) ==
              sizeof(double) * LikelihoodTables::kTransitionMatrixSize);

template <typename T>
std::uint64_t AddToDigest(std::uint64_t digest, const T* values, std::size_t n) {
    return Checksum(reinterpret_cast<const unsigned char*>(values), sizeof(T) * n, digest);
}

template <typename T>
Vector<T> ViewOf(const Vector<T>& v) {
    return Vector<T>::View(v.data(), v.size());
}

}  // namespace

std::uint64_t LikelihoodModelDigest() {
    const Transitions transitions;
    // Each step continues from the digest before it, so the order and number of the probes are
    // part of the result even when the model stays the same.
    std::uint64_t digest = AddToDigest(0, transitions.logInitial(), kStates);
    // From neighbours on one position to ones a chromosome apart: every rate, both distance
    // factors and the capping of rows that would leave too often.
    for (const long d : {0L, 1L, 7L, 100L, 4999L, 5000L, 20000L, 100000L, 1000000L, 10000000L,
                         100000000L, 1000000000L}) {
        TransitionTable::Matrix m{};
        transitions.logMatrix(d, m.data());
        digest = AddToDigest(digest, m.data(), m.size());
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const char* name : {"rs1", "cn1", "kgp1"}) {
        for (const double p : {-0.5, 0.0, 0.0005, 0.001, 0.25, 0.999, 0.9995, 1.0, 1.5, nan}) {
            const double f = MarkerFrequency(name, p);
            digest = AddToDigest(digest, &f, 1);
        }
    }
    return digest;
}

LikelihoodTables MakeLikelihoodTables(const Intensity& store, const std::vector<double>& pfb) {
    HmmMarkers markers = MakeHmmMarkers(store, pfb);
    // The classes and transitions are worked out from markers, so both come before its vectors are
    // moved into the tables.
    FrequencyClasses classes(markers);
    const TransitionTable transitions(markers, Transitions());
    LikelihoodTables tables;
    tables.position = std::move(markers.position);
    tables.frequency = std::move(markers.frequency);
    tables.frequencyClass = std::move(classes.classOf);
    tables.classFrequency = Vector<double>(static_cast<int>(classes.frequency.size()), 0.0);
    tables.classFrequency.copy(classes.frequency.data());
    tables.matrixOf = transitions.matrixOf();
    const Vector<TransitionTable::Matrix>& matrices = transitions.matrices();
    tables.matrices = Vector<double>(matrices.size() * LikelihoodTables::kTransitionMatrixSize,
                                     0.0);
    tables.matrices.copy(matrices.data()->data());
    return tables;
}

LikelihoodReference LikelihoodReferenceOver(const Intensity& store,
                                            const LikelihoodTables& tables) {
    HmmMarkers markers;
    // With 22 autosomes this takes entries 0 to 23, the last being where autosome 22 ends.
    markers.chrStart.assign(store.chrStart.data(), store.chrStart.data() + store.autosomes + 2);
    markers.position = ViewOf(tables.position);
    markers.frequency = ViewOf(tables.frequency);
    FrequencyClasses classes(
        ViewOf(tables.frequencyClass),
        std::vector<double>(tables.classFrequency.begin(), tables.classFrequency.end()));
    const auto* matrices = reinterpret_cast<const TransitionTable::Matrix*>(tables.matrices.data());
    TransitionTable transitions(
        Transitions(), Vector<TransitionTable::Matrix>::View(matrices, tables.matrixCount()),
        ViewOf(tables.matrixOf));
    return LikelihoodReference(std::move(markers), std::move(classes), std::move(transitions));
}

}  // namespace arraycnv
