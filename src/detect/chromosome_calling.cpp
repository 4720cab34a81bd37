/*
 * Calls the copy number segments of one chromosome of one sample and turns them into results-file
 * lines. CallChromosome fills three tables with marker indices and integer stored scores;
 * AppendResultLines filters them by score, finds a p-value for each reported row and formats it
 * through AppendResultLine. Intensity::CNVCalling joins the two steps and appends the text to a
 * file. The text is built in memory first, so the file is touched only after detection and
 * formatting are done.
 */
#include "detect/chromosome_calling.h"

#include <charconv>
#include <string>

#include "detect/deletion.h"
#include "detect/detector_constants.h"
#include "detect/duplication.h"
#include "formats/results_float.h"
#include "detect/segment_scan.h"
#include "text_io/append_file.h"
#include "text_io/input_error.h"
#include "store/intensity.h"
#include "store/model_table_shapes.h"
#include "formats/results_file.h"

namespace arraycnv {
namespace {

// Fixed p-value of homozygous deletions; 0.01f prints as the text "0.01".
constexpr float kHomozygousPValue = 0.01f;

// The buffer holds the longest long long, 20 characters with its sign. to_chars writes no
// terminating zero, so the end pointer sets the length.
void AppendInt(std::string& out, long long value) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}

}  // namespace

// The detectors run independently of one another, so their tables may overlap. The homozygous
// detector gets only the LRR signal, with no BAF.
ChromosomeCalls CallChromosome(const Vector<float>& lrr, const Vector<float>& baf, int minLen,
                               const ChromosomeReference& ref) {
    ChromosomeCalls calls;
    calls.oneCopy = DetectDeletionSingleSubject(lrr, baf, minLen, kDetectorMaxLen);
    calls.homozygous = DetectHomozygousDeletionSingleSubject(lrr, minLen, kDetectorMaxLen,
                                                             kDeletionMeanLimit);
    calls.duplication = DetectDuplicationSingleSubjectWithoutHaplotype(
        lrr, baf, minLen, kDetectorMaxLen, ref.genotypes, ref.popBAF, ref.zScoreTable,
        ref.ncpBAFMean, ref.corLDStd, kDuplicationLrrShift, kDuplicationSearchThreshold);
    return calls;
}

// Both indices must be valid for the marker names and positions, as neither is checked here.
void AppendResultLine(std::string& out, const std::string& sampleID, std::string_view chromosome,
                      const ChromosomeMarkers& markers, int first, int last, int type,
                      float firstScore, float secondScore, float pValue) {
    const int firstPosition = markers.positions[first];
    const int lastPosition = markers.positions[last];
    out += sampleID;
    out += '\t';
    out += chromosome;
    out += '\t';
    // Indices become 1-based in the file: first 4 and last 9 print as 5 and 10, with 6 markers.
    AppendInt(out, first + 1);
    out += '\t';
    AppendInt(out, last + 1);
    out += '\t';
    AppendInt(out, last - first + 1);
    out += '\t';
    AppendInt(out, firstPosition);
    out += '\t';
    AppendInt(out, lastPosition);
    out += '\t';
    // The length counts both end positions, so 1000 to 5000 gives 4001.
    AppendInt(out, lastPosition - firstPosition + 1);
    out += '\t';
    out += markers.names[first];
    out += '\t';
    out += markers.names[last];
    out += '\t';
    AppendInt(out, type);
    out += '\t';
    AppendResultsFloat(out, firstScore);
    out += '\t';
    AppendResultsFloat(out, secondScore);
    out += '\t';
    AppendResultsFloat(out, pValue);
    out += '\n';
}

bool ReachesReportLimit(int v) { return StoredScore(v) >= kReportLimit; }

// For example, 4123456 gives 412 - 400 = 12. The division truncates, so 3999999 gives -1 and is
// clamped to 0, while 6010000 gives 201 and is clamped to the last row.
int PValueIndex(int v) {
    const int index = v / 10000 - 400;
    if (index > kPValueRows - 1) return kPValueRows - 1;
    if (index < 0) return 0;
    return index;
}

namespace {

// The p-value of a row of stored score v: from the tail where it is fitted and the score
// (the single-precision value the row shows) lies above its threshold, else column's entry.
float RowPValue(const Vector<float>& column, int v, const ScoreTail* tail) {
    const double score = StoredScore(v);
    // A score equal to the threshold still takes the column's entry. The null test must come
    // first, since a tail is optional.
    if (tail != nullptr && tail->fitted && score > tail->threshold)
        return static_cast<float>(TailP(*tail, score));
    return column[PValueIndex(v)];
}

}  // namespace

void AppendResultLines(std::string& out, const ChromosomeCalls& calls, const std::string& sampleID,
                       std::string_view chromosome, const ChromosomeMarkers& markers,
                       const Vector<float>& pDelColumn, const Vector<float>& pDupColumn,
                       const PValueTails& tails) {
    const Matrix<int>& homozygous = calls.homozygous;
    // These rows carry one score in both score fields and a fixed p-value, so neither a column nor
    // a tail is read for them.
    for (int i = 0; i < homozygous.num_rows(); ++i) {
        const float s = StoredScore(homozygous[i][2]);
        if (s >= kReportLimit)
            AppendResultLine(out, sampleID, chromosome, markers, homozygous[i][0], homozygous[i][1],
                             kHomozygousDeletionType, s, s, kHomozygousPValue);
    }
    const Matrix<int>& oneCopy = calls.oneCopy;
    for (int i = 0; i < oneCopy.num_rows(); ++i) {
        const float s = StoredScore(oneCopy[i][2]);
        if (s >= kReportLimit)
            AppendResultLine(out, sampleID, chromosome, markers, oneCopy[i][0], oneCopy[i][1],
                             kDeletionType, s, s,
                             RowPValue(pDelColumn, oneCopy[i][2], tails.deletion));
    }
    const Matrix<int>& duplication = calls.duplication;
    for (int i = 0; i < duplication.num_rows(); ++i) {
        // The duplication score in column 3 decides both reporting and the p-value. The LRR score
        // in column 2 is printed without being tested against the limit.
        const float t = StoredScore(duplication[i][3]);
        if (t >= kReportLimit)
            AppendResultLine(out, sampleID, chromosome, markers, duplication[i][0],
                             duplication[i][1], kDuplicationType, StoredScore(duplication[i][2]), t,
                             RowPValue(pDupColumn, duplication[i][3], tails.duplication));
    }
}

// The chromosome number picks the marker names and positions and is also the printed label,
// without a prefix.
int Intensity::CNVCalling(const Vector<float>& lrr, const Vector<float>& baf,
                          const Vector<float>& popBAF, int minLen, const Vector<float>& pDelColumn,
                          const Vector<float>& pDupColumn, const GenotypeMatrix& genotypes,
                          const std::string& sampleID, int chr, const std::string& outFile) {
    const ChromosomeReference ref{genotypes, popBAF, zScoreTable, ncpBAFMean, corLDStd};
    const ChromosomeCalls calls = CallChromosome(lrr, baf, minLen, ref);
    std::string lines;
    // No tails are passed, so deletion and duplication p-values come from the columns alone.
    AppendResultLines(lines, calls, sampleID, std::to_string(chr),
                      ChromosomeMarkers{markerName[chr], markerPosition[chr]}, pDelColumn,
                      pDupColumn);
    // Every call opens the file, so it exists afterwards even when no row was reported; a
    // file that cannot be appended to is an error rather than silently lost rows.
    if (lines.empty() && !CanAppendTo(outFile))
        throw InputError("Results file " + outFile + " could not be opened for appending");
    AppendToFile(outFile, lines);
    return 0;
}

}  // namespace arraycnv
