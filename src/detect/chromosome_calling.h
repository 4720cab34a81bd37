#ifndef ARRAYCNV_DETECT_CHROMOSOME_CALLING_H
#define ARRAYCNV_DETECT_CHROMOSOME_CALLING_H

#include <string>
#include <string_view>

#include "containers/matrix.h"
#include "containers/vector.h"
#include "store/genotypes.h"
#include "store/marker_names.h"
#include "reference_folder/score_tail.h"

namespace arraycnv {

// The three segment tables of one chromosome of one sample.
struct ChromosomeCalls {
    Matrix<int> oneCopy;      // (first, last, stored score, 0)
    Matrix<int> homozygous;   // (first, last, stored score)
    Matrix<int> duplication;  // (first, last, LRR stored score, duplication stored score)
};

// Reference data a chromosome call reads besides the sample's signals.
struct ChromosomeReference {
    const GenotypeMatrix& genotypes;
    const Vector<float>& popBAF;
    const Matrix<float>& zScoreTable;
    const Vector<float>& ncpBAFMean;
    const Vector<float>& corLDStd;
};

// Runs the one-copy deletion, homozygous deletion and duplication detectors (maxLen 20).
ChromosomeCalls CallChromosome(const Vector<float>& lrr, const Vector<float>& baf, int minLen,
                               const ChromosomeReference& ref);

// Marker names and positions of one chromosome, by marker index.
struct ChromosomeMarkers {
    MarkerNames names;
    const Vector<int>& positions;
};

// The fitted tails of the p-value columns a run reads; a null one: the column alone.
struct PValueTails {
    const ScoreTail* deletion = nullptr;
    const ScoreTail* duplication = nullptr;
};

// Appends the results-file lines of calls (homozygous, then one-copy, then duplications; only
// rows scoring at least 4) to out, each line ending with '\n'; chromosome is the label the
// rows carry ("7", or the map's own, "chr7"). A deletion or duplication row whose score (as
// the row shows it) is above a fitted tail's threshold gets TailP of that score, so distinct
// scores get distinct p-values; every other row its column's entry at PValueIndex.
void AppendResultLines(std::string& out, const ChromosomeCalls& calls, const std::string& sampleID,
                       std::string_view chromosome, const ChromosomeMarkers& markers,
                       const Vector<float>& pDelColumn, const Vector<float>& pDupColumn,
                       const PValueTails& tails = {});

// Appends one results-file line for markers first..last (0-based, inclusive) of the
// chromosome labelled chromosome: the ten fields that locate them, then type, the two scores
// and the p-value.
void AppendResultLine(std::string& out, const std::string& sampleID, std::string_view chromosome,
                      const ChromosomeMarkers& markers, int first, int last, int type,
                      float firstScore, float secondScore, float pValue);

// A row whose stored score v (column 2 of a deletion, 3 of a duplication) the results writer
// reports: StoredScore(v) >= 4 in single precision.
bool ReachesReportLimit(int v);

// Index into a 201-entry p-value column of a stored score v: v / 10000 - 400, clamped to 0..200.
int PValueIndex(int v);

}  // namespace arraycnv

#endif
