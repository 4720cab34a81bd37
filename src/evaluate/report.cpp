/*
 * Turns the counts of an Evaluation into an aligned text table, TSV or JSON, and counts by sex
 * into a further text table. The three accuracy writers take their classes from ShownClasses and
 * walk the bins in the same order, so their rows correspond; they differ in class names, decimals
 * and the text for an undefined ratio. Counts arrive finished: nothing here filters calls, and
 * Ratio works out the ratios while printing.
 */
#include "evaluate/report.h"

#include <cstdio>
#include <string>
#include <vector>

namespace arraycnv {
namespace {

// Indexed by bin, with the total in the last slot, kLengthBinCount. Raising that constant without
// adding a name here would leave a null pointer to be printed.
constexpr const char* kBinNames[kLengthBinCount + 1] = {"3-9", "10-29", "30-99", "100+", "all"};

// Keys for the TSV and JSON output. The JSON writer puts them between quotes without escaping, so
// they must stay free of quotes and backslashes.
const char* ClassName(CnvClass c) {
    switch (c) {
        case CnvClass::HomozygousDeletion:
            return "homozygous_deletion";
        case CnvClass::OneCopyDeletion:
            return "one_copy_deletion";
        case CnvClass::HaploidGain:
            return "haploid_gain";
        case CnvClass::Duplication:
            return "duplication";
        case CnvClass::Deletion:
            return "deletion";
    }
    return "";
}

// Labels for the 22-character first column of the accuracy table. The width pads but does not cut,
// so a longer label would push its row out of line; the longest now has 20 characters.
const char* ClassLabel(CnvClass c) {
    switch (c) {
        case CnvClass::HomozygousDeletion:
            return "homozygous del (CN0)";
        case CnvClass::OneCopyDeletion:
            return "one-copy del (CN1)";
        case CnvClass::HaploidGain:
            return "male X/Y gain (CN2)";
        case CnvClass::Duplication:
            return "duplication (CN3+)";
        case CnvClass::Deletion:
            return "deletions pooled";
    }
    return "";
}

// numerator / denominator with `decimals` decimals, or `none` when the denominator is 0.
std::string Ratio(double numerator, int denominator, int decimals, const char* none) {
    // Tested before dividing. The double numerator keeps the division from being an integer one: 3
    // of 4 with three decimals gives "0.750".
    if (denominator == 0) return none;
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, numerator / denominator);
    return text;
}

// The values pass through C varargs, so each must match its conversion in format, and strings must
// come as char pointers. Text beyond 255 characters is cut.
std::string Format(const char* format, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// The classes a table shows: a gain of one copy only where X or Y take part, so that a table
// of autosomes alone keeps its rows.
std::vector<CnvClass> ShownClasses(const Evaluation& e) {
    // Keeps the order of kClasses, which thus sets the order of the blocks in the three accuracy
    // outputs.
    std::vector<CnvClass> shown;
    for (CnvClass c : kClasses)
        if (c != CnvClass::HaploidGain || e.sexChromosomes) shown.push_back(c);
    return shown;
}

const char* GroupName(ChromosomeGroup group) {
    switch (group) {
        case ChromosomeGroup::Autosomes:
            return "autosomes";
        case ChromosomeGroup::X:
            return "X";
        case ChromosomeGroup::Y:
            return "Y";
    }
    return "";
}

// Short labels for the 5-character class column of the sex table; "CN0-1" just fills it.
const char* CopyNumberLabel(CnvClass c) {
    switch (c) {
        case CnvClass::HomozygousDeletion:
            return "CN0";
        case CnvClass::OneCopyDeletion:
            return "CN1";
        case CnvClass::HaploidGain:
            return "CN2";
        case CnvClass::Duplication:
            return "CN3+";
        case CnvClass::Deletion:
            return "CN0-1";
    }
    return "";
}

}  // namespace

void WriteAccuracyTable(std::ostream& out, const Evaluation& e, std::optional<double> maxP) {
    out << "Samples: " << e.samples << " (" << e.nullSamples << " without CNVs)";
    // The limit is only reported here; the counts in e must already reflect it.
    if (maxP) out << ", calls with p-value <= " << *maxP;
    out << "\n\n";
    // The widths repeat those of the row format below, with %s for the numbers; change both
    // together.
    out << Format("%-22s %-6s %6s %6s %6s %7s %7s %6s %10s\n", "class", "length", "true", "found",
                  "sens", "calls", "correct", "prec", "false/null");
    for (CnvClass c : ShownClasses(e)) {
        // The bound is inclusive because the slot after the last length bin holds the class total.
        for (int bin = 0; bin <= kLengthBinCount; ++bin) {
            const BinCounts& b = e.at(c, bin);
            // The label stands on the first line of a block only. The last column is calls per
            // null sample, not a share, so it can exceed 1: 6 calls in 4 null samples give 1.500.
            // The temporary strings behind c_str() live until the whole statement ends.
            out << Format("%-22s %-6s %6d %6d %6s %7d %7d %6s %10s\n",
                          bin == 0 ? ClassLabel(c) : "", kBinNames[bin], b.trueCnvs, b.found,
                          Ratio(b.found, b.trueCnvs, 3, "-").c_str(), b.calls, b.correct,
                          Ratio(b.correct, b.calls, 3, "-").c_str(),
                          Ratio(b.nullCalls, e.nullSamples, 3, "-").c_str());
        }
    }
}

void WriteAccuracyTsv(std::ostream& out, const Evaluation& e) {
    out << "class\tlength_bin\ttrue_cnvs\tfound\tsensitivity\tcalls\tcorrect\tprecision\t"
           "null_samples\tnull_calls\tfalse_calls_per_null_sample\n";
    for (CnvClass c : ShownClasses(e)) {
        for (int bin = 0; bin <= kLengthBinCount; ++bin) {
            const BinCounts& b = e.at(c, bin);
            // Fields must follow the header's order. Unlike the text table, the class is repeated
            // on each row, so rows can be filtered or sorted on their own.
            out << ClassName(c) << '\t' << kBinNames[bin] << '\t' << b.trueCnvs << '\t' << b.found
                << '\t' << Ratio(b.found, b.trueCnvs, 4, "NA") << '\t' << b.calls << '\t'
                << b.correct << '\t' << Ratio(b.correct, b.calls, 4, "NA") << '\t' << e.nullSamples
                << '\t' << b.nullCalls << '\t' << Ratio(b.nullCalls, e.nullSamples, 4, "NA")
                << '\n';
        }
    }
}

void WriteAccuracyJson(std::ostream& out, const Evaluation& e, std::optional<double> maxP) {
    // Ten significant digits, where the stream's default would round the limit to six. An unset
    // limit becomes a bare null, not a string.
    out << "{\n  \"samples\": " << e.samples << ",\n  \"null_samples\": " << e.nullSamples
        << ",\n  \"max_p\": " << (maxP ? Format("%.10g", *maxP) : "null") << ",\n"
        << "  \"classes\": {";
    const std::vector<CnvClass> shown = ShownClasses(e);
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const CnvClass c = shown[k];
        // The comma goes before every entry but the first, since JSON allows none after the last;
        // the bins below do the same.
        out << (k ? "," : "") << "\n    \"" << ClassName(c) << "\": [";
        for (int bin = 0; bin <= kLengthBinCount; ++bin) {
            const BinCounts& b = e.at(c, bin);
            out << (bin ? "," : "") << "\n      {\"length_bin\": \"" << kBinNames[bin]
                << "\", \"true_cnvs\": " << b.trueCnvs << ", \"found\": " << b.found
                << ", \"sensitivity\": " << Ratio(b.found, b.trueCnvs, 4, "null")
                << ", \"calls\": " << b.calls << ", \"correct\": " << b.correct
                << ", \"precision\": " << Ratio(b.correct, b.calls, 4, "null")
                << ", \"null_calls\": " << b.nullCalls << ", \"false_calls_per_null_sample\": "
                << Ratio(b.nullCalls, e.nullSamples, 4, "null") << "}";
        }
        out << "\n    ]";
    }
    out << "\n  }\n}\n";
}

void WriteSexTable(std::ostream& out, const std::vector<SexGroupCounts>& table) {
    out << "\nBy sex and chromosome (all lengths):\n"
        << Format("%-3s %-10s %-5s %6s %6s %6s %7s %7s %6s\n", "sex", "chromosome", "class", "true",
                  "found", "sens", "calls", "correct", "prec");
    auto line = [&out](char sex, const char* group, const char* label, const BinCounts& b) {
        out << Format("%-3c %-10s %-5s %6d %6d %6s %7d %7d %6s\n", sex, group, label, b.trueCnvs,
                      b.found, Ratio(b.found, b.trueCnvs, 3, "-").c_str(), b.calls, b.correct,
                      Ratio(b.correct, b.calls, 3, "-").c_str());
    };
    // No increment here: i jumps to j, the start of the next group. The inner loop takes at least
    // row i, so the loop advances each time.
    for (std::size_t i = 0; i < table.size();) {
        // The rows of one sex and group, then their sums over the classes.
        BinCounts all;
        std::size_t j = i;
        // Groups are runs of neighbouring rows, so the table must come ordered by sex and group; a
        // group split in two would get two "all" lines.
        for (; j < table.size() && table[j].sex == table[i].sex && table[j].group == table[i].group;
             ++j) {
            const BinCounts& b = table[j].counts;
            line(table[j].sex, GroupName(table[j].group), CopyNumberLabel(table[j].cnvClass), b);
            all.trueCnvs += b.trueCnvs;
            all.found += b.found;
            all.calls += b.calls;
            all.correct += b.correct;
        }
        // The ratios come from the summed counts, not from averaging the rows: 1 of 2 and 8 of 8
        // found give 9 of 10, 0.900, not 0.750.
        line(table[i].sex, GroupName(table[i].group), "all", all);
        i = j;
    }
}

}  // namespace arraycnv
