/*
 * Turns the LLRs of segments seen in null genomes into an exponential tail per direction, keeps
 * that tail in a small text file, and uses it to convert a call's LLR into an expected count of
 * chance calls. The fit pools the null genomes first, then handles deletions and duplications
 * apart over the same marker total. Writer and reader share the direction names and the column
 * order, so a change to one needs the same change in the other.
 */
#include "hmm/hmm_calibration.h"

#include <cmath>
#include <fstream>

#include "text_io/input_error.h"
#include "text_io/text_fields.h"
#include "text_io/text_scanner.h"

namespace arraycnv {
namespace {

// The excess is the sum of (LLR - floor), so segments / excess is one over its mean. With
// 3,000,000 markers, 6 segments and a total excess of 12, the rate is 2e-6 and the slope 0.5.
DirectionCalibration Fit(long markers, long segments, double excess) {
    if (segments == 0) {
        segments = 1;
        excess = 1.0;
    }
    return DirectionCalibration{static_cast<double>(segments) / static_cast<double>(markers),
                                static_cast<double>(segments) / excess};
}

}  // namespace

// At the floor the exponential is 1 and the result is markers x rate; below it the curve goes on
// rising. With rate 2e-6, slope 0.5, 1,000,000 markers and an LLR of 12 this is 2 x exp(-2), about
// 0.27.
double ExpectedNullCalls(const DirectionCalibration& direction, long markers, double llr) {
    return static_cast<double>(markers) * direction.rate *
           std::exp(-direction.slope * (llr - kCalibrationFloor));
}

HmmCalibration FitHmmCalibration(const std::vector<NullGenomeSegments>& nulls) {
    long markers = 0;
    long deletions = 0, duplications = 0;
    double deletionExcess = 0.0, duplicationExcess = 0.0;
    for (const NullGenomeSegments& genome : nulls) {
        markers += genome.markers;
        deletions += static_cast<long>(genome.deletion.size());
        duplications += static_cast<long>(genome.duplication.size());
        // The input is expected to hold only LLRs at or above the floor; a lower one would add a
        // negative excess and steepen the slope.
        for (const double llr : genome.deletion) deletionExcess += llr - kCalibrationFloor;
        for (const double llr : genome.duplication) duplicationExcess += llr - kCalibrationFloor;
    }
    // Keeps the division in Fit defined when no null genome contributed markers.
    if (markers < 1) markers = 1;
    return HmmCalibration{Fit(markers, deletions, deletionExcess),
                          Fit(markers, duplications, duplicationExcess)};
}

std::string HmmCalibrationFileName(const std::string& pValuePrefix) {
    return pValuePrefix + ".hmm.calibration";
}

void WriteHmmCalibration(const std::string& path, const HmmCalibration& calibration) {
    // The 8 in this text is kCalibrationFloor written out by hand, so it must follow a change of
    // that constant.
    std::string text =
        "# --hmm calls per null genome at LLR >= x: rate x markers x exp(-slope (x - 8))\n";
    const std::pair<const char*, const DirectionCalibration*> lines[] = {
        {"deletion", &calibration.deletion}, {"duplication", &calibration.duplication}};
    for (const auto& [name, direction] : lines) {
        text += name;
        text += '\t';
        AppendShortestDouble(text, direction->rate);
        text += '\t';
        AppendShortestDouble(text, direction->slope);
        text += '\n';
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closing first flushes the buffer, so the test below also sees a write that fails only at the
    // end.
    out.close();
    if (!out) throw InputError("Could not write the --hmm calibration file " + path);
}

HmmCalibration ReadHmmCalibration(const std::string& path, ContentDigest* digest) {
    LineScanner lines;
    if (!lines.open(path))
        throw InputError("--hmm: the reference has no calibration for the likelihood caller (" +
                         path +
                         " could not be opened); build the reference again with this "
                         "version of arraycnv-reference");
    // Must be switched on before the first line is read, so that the digest covers the whole
    // content.
    if (digest != nullptr) lines.checksumContent();
    HmmCalibration calibration;
    // Indexed like which: 0 for deletion, 1 for duplication.
    bool seen[2] = {false, false};
    std::string_view line;
    std::vector<std::string_view> fields;
    while (lines.next(line)) {
        SplitWords(line, fields);
        if (fields.empty() || fields[0].starts_with("#")) continue;
        const std::string where = "--hmm calibration file " + path + " line " +
                                  std::to_string(lines.lineNumber());
        const int which = fields[0] == "deletion" ? 0 : (fields[0] == "duplication" ? 1 : -1);
        if (which < 0 || fields.size() != 3)
            throw InputError(where +
                             ": expected \"deletion\" or \"duplication\", a rate and a slope");
        if (seen[which]) throw InputError(where + ": " + std::string(fields[0]) + " given twice");
        DirectionCalibration& direction = which == 0 ? calibration.deletion
                                                     : calibration.duplication;
        if (!ParsePositiveDouble(fields[1], direction.rate) ||
            !ParsePositiveDouble(fields[2], direction.slope))
            throw InputError(where + ": the rate and the slope must be positive numbers");
        seen[which] = true;
    }
    if (!seen[0] || !seen[1])
        throw InputError("--hmm calibration file " + path + " lacks the " +
                         (seen[0] ? "duplication" : "deletion") + " line");
    // Set only once the file has been read to its end and accepted; when an error is thrown the
    // caller's digest is left untouched.
    if (digest != nullptr) *digest = lines.digest();
    return calibration;
}

}  // namespace arraycnv
