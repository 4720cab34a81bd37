#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "store/input_error.h"
#include "store/intensity.h"
#include "store/marker_lookup.h"
#include "store/number_text.h"
#include "store/text_fields.h"
#include "store/text_scanner.h"

namespace arraycnv {
namespace {

constexpr float kMissingLRR = -1000.0f;
constexpr float kMissingBAF = 0.0f;

// Where the export layout keeps the three columns a sample needs; -1 where the header has none.
struct ExportColumns {
    int name = -1;
    int baf = -1;
    int lrr = -1;
};

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Finds the export layout's columns in a tab-separated header; a header without tabs, or one
// of just a name, BAF and LRR column, is the plain layout. Throws when the header names only
// some of the columns the layout needs.
ExportColumns FindExportColumns(std::string_view header, const std::string& path) {
    ExportColumns columns;
    if (header.find('\t') == std::string_view::npos) return columns;
    std::vector<std::string_view> fields;
    SplitTabs(header, fields);
    // Three columns, BAF then LRR after the first, is the plain layout with its usual header,
    // whatever the first column is called: its records are white-space tokens taken three at
    // a time, across line ends, as in any other plain file (reading it by tab-separated
    // columns would drop or split the records of a line with other white space).
    std::size_t named = fields.size();
    while (named > 0 && Trim(fields[named - 1]).empty()) --named;
    if (named == 3 && Trim(fields[1]).ends_with("B Allele Freq") && Trim(fields[2]).ends_with("Log R Ratio"))
        return columns;
    for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
        const std::string_view field = Trim(fields[i]);
        if (columns.name < 0 && (field == "Name" || field == "SNP Name")) columns.name = i;
        if (columns.baf < 0 && field.ends_with("B Allele Freq")) columns.baf = i;
        if (columns.lrr < 0 && field.ends_with("Log R Ratio")) columns.lrr = i;
    }
    if (columns.baf < 0 && columns.lrr < 0) return ExportColumns{};
    const std::string where = "Intensity file " + path + ": header ";
    if (columns.baf < 0)
        throw InputError(where + "has a \"Log R Ratio\" column but no \"B Allele Freq\" column");
    if (columns.lrr < 0)
        throw InputError(where + "has a \"B Allele Freq\" column but no \"Log R Ratio\" column");
    if (columns.name < 0)
        throw InputError(where + "has signal columns but no \"Name\" or \"SNP Name\" column");
    return columns;
}

// The signal of a field: its leading number rounded to single precision, or false when the
// field holds no finite number (NaN, infinity, NA, ".").
bool SignalValue(std::string_view field, float& value) {
    double parsed;
    if (!ParseLeadingDouble(field, parsed)) return false;
    value = static_cast<float>(parsed);
    return std::isfinite(value);
}

}  // namespace

int Intensity::readINTFileAllChr(const std::string& path) {
    chrStart = ChromosomeOffsets(markerCount);
    const int status = ReadIntensityFile(path, LRR, BAF);
    if (status != 0) std::cerr << "Intensity file " << path << " could not be opened" << std::endl;
    return status;
}

int Intensity::ReadIntensityFile(const std::string& path, Vector<float>& LRR,
                                 Vector<float>& BAF) const {
    const int total = chrStart[23];
    LineScanner lines;
    if (!lines.open(path)) return 1;
    // A marker the file does not list is missing, never a value left by an earlier sample.
    if (LRR.dim() == total) {
        LRR.set(kMissingLRR);
        BAF.set(kMissingBAF);
    } else {
        LRR.resize(total, kMissingLRR);
        BAF.resize(total, kMissingBAF);
    }

    MarkerLookup markers(*this);
    auto store = [&](std::string_view name, std::string_view bafText, std::string_view lrrText) {
        MarkerPlace place;
        if (!markers.find(name, place)) return;
        const int g = chrStart[place.chr] + place.index;
        float baf, lrr;
        if (SignalValue(bafText, baf) && SignalValue(lrrText, lrr)) {
            BAF[g] = baf;
            LRR[g] = lrr;
        } else {
            BAF[g] = kMissingBAF;
            LRR[g] = kMissingLRR;
        }
    };

    std::string_view header;
    if (!lines.next(header)) return 0;
    const ExportColumns columns = FindExportColumns(header, path);
    if (columns.name >= 0) {
        const std::size_t needed =
            static_cast<std::size_t>(std::max({columns.name, columns.baf, columns.lrr})) + 1;
        std::vector<std::string_view> fields;
        std::string_view line;
        while (lines.next(line)) {
            SplitTabs(line, fields);
            if (fields.size() >= needed)
                store(Trim(fields[columns.name]), fields[columns.baf], fields[columns.lrr]);
        }
        return 0;
    }
    TokenScanner tokens(lines);
    std::string_view field[3];
    for (;;) {
        int got = 0;
        while (got < 3 && tokens.next(field[got])) ++got;
        if (got < 3) return 0;
        store(field[0], field[1], field[2]);
    }
}

}  // namespace arraycnv
