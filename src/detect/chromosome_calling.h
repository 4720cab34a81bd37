#ifndef ARRAYCNV_DETECT_CHROMOSOME_CALLING_H
#define ARRAYCNV_DETECT_CHROMOSOME_CALLING_H

#include <string>

#include "containers/matrix.h"
#include "containers/vector.h"
#include "store/genotypes.h"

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
    const Vector<std::string>& names;
    const Vector<int>& positions;
};

// Appends the results-file lines of calls (homozygous, then one-copy, then duplications; only
// rows scoring at least 4) to out, each line ending with '\n'.
void AppendResultLines(std::string& out, const ChromosomeCalls& calls, const std::string& sampleID,
                       int chr, const ChromosomeMarkers& markers, const Vector<float>& pDelColumn,
                       const Vector<float>& pDupColumn);

// Appends one results-file line for markers first..last (0-based, inclusive) of chromosome
// chr: the ten fields that locate them, then type, the two scores and the p-value.
void AppendResultLine(std::string& out, const std::string& sampleID, int chr,
                      const ChromosomeMarkers& markers, int first, int last, int type,
                      float firstScore, float secondScore, float pValue);

// A row whose stored score v (column 2 of a deletion, 3 of a duplication) the results writer
// reports: StoredScore(v) >= 4 in single precision.
bool ReachesReportLimit(int v);

// Index into a 201-entry p-value column of a stored score v: v / 10000 - 400, clamped to 0..200.
int PValueIndex(int v);

}  // namespace arraycnv

#endif
