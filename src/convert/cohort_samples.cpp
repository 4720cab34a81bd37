/*
 * Reads a cohort's sample file into a Cohort: the sample IDs in reading order, whether each counts
 * as called, and its sex where one is given. ReadCohort loads the whole text and picks one of
 * three layouts from the first non-blank line: a table with a pass column, whitespace-separated
 * quality lines, or else a sample list. The reader for that layout feeds one CohortBuilder, which
 * refuses repeated IDs and puts the path into messages, and whose take ends the reading. Lines and
 * tokens are views into the loaded text, which must therefore stay alive and unchanged until the
 * Cohort is built.
 */
#include "convert/cohort_samples.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <unordered_set>

#include "detect/sample_calling.h"
#include "formats/qc_table.h"
#include "formats/sample_list.h"
#include "text_io/input_error.h"
#include "text_io/text_fields.h"

namespace arraycnv {
namespace {

struct Line {
    int number;  // 1-based
    std::string_view text;
};

std::vector<Line> NonEmptyLines(const std::string& text) {
    std::vector<Line> lines;
    int number = 0;
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find('\n', begin);
        // A last line without a line end runs to the end of the text; begin then lands one past
        // the size, which ends the loop.
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + begin, end - begin);
        // Taken off before the blank test, so that an empty line ending in CR LF counts as blank
        // too.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++number;
        if (line.find_first_not_of(" \t") != std::string_view::npos)
            lines.push_back({number, line});
        begin = end + 1;
    }
    return lines;
}

// A run of spaces and tabs is one separator, so no token is empty, unlike fields split at single
// tabs.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    for (std::size_t i = 0; i < line.size();) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Trailing blanks leave i equal to start at the end of the line, which must not add an
        // empty token.
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char may hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Names of a QC table's pass column, in any case.
constexpr std::array<std::string_view, 4> kPassColumnNames = {"pass", "passed", "qc_pass", "qc"};

// Index of the QC table's pass column in header, or -1.
int PassColumn(const std::vector<std::string_view>& header) {
    // Column 0 is passed over because it holds the sample ID. The leftmost match wins, whatever
    // its place in kPassColumnNames: with "sample, qc, pass" the result is 1.
    for (std::size_t i = 1; i < header.size(); ++i)
        if (std::find(kPassColumnNames.begin(), kPassColumnNames.end(), Lower(header[i])) !=
            kPassColumnNames.end())
            return static_cast<int>(i);
    return -1;
}

// True for the header of a QC table, as the caller's --qc writes it and tables made by hand
// start: tab-separated, its first column named sample, sample_id or id (any case). A sample
// list's first line starts with an intensity file.
bool IsQcTableHeader(const std::vector<std::string_view>& header) {
    const std::string first = header.empty() ? std::string() : Lower(header[0]);
    return header.size() >= 2 && (first == "sample" || first == "sample_id" || first == "id");
}

std::string PassColumnNamesText() {
    std::string text;
    for (std::string_view name : kPassColumnNames)
        text += (text.empty()                      ? ""
                 : name == kPassColumnNames.back() ? " or "
                                                   : ", ") +
                std::string(name);
    return text;
}

// Index of the QC table's sex column in header, or -1.
int SexColumn(const std::vector<std::string_view>& header) {
    for (std::size_t i = 1; i < header.size(); ++i)
        if (Lower(header[i]) == "sex") return static_cast<int>(i);
    return -1;
}

// A robust SD as the caller writes it; not a number ("nan", "-nan") fails the quality gate.
bool ParseQuality(std::string_view token, float& value) {
    if (ParseFloat(token, value)) return true;
    const std::string lower = Lower(token);
    if (lower != "nan" && lower != "-nan") return false;
    value = std::nanf("");
    return true;
}

// Decides the layout from the first line and then checks each line of that layout. "S1 0.01 0.2"
// qualifies; an ID containing a space makes four tokens and does not.
bool IsQualityLine(std::string_view line) {
    const std::vector<std::string_view> tokens = Tokens(line);
    float value = 0.0f;
    return tokens.size() == 3 && ParseQuality(tokens[1], value) && ParseQuality(tokens[2], value);
}

class CohortBuilder {
public:
    explicit CohortBuilder(const std::string& path) : path_(path) { cohort_.path = path; }

    [[noreturn]] void fail(long line, const std::string& what) const {
        throw FaultAtLine("Sample file", path_, line, what);
    }
    // IDs are compared byte for byte, so "s1" and "S1" are two samples. A repeat is reported at
    // its later line. A sex of 0 means none is known.
    void add(long line, std::string_view id, bool called, char sex = 0) {
        if (!seen_.emplace(id).second) fail(line, "sample " + std::string(id) + " is listed twice");
        cohort_.samples.push_back(CohortSample{std::string(id), called, sex});
    }
    Cohort take(bool carriesQc) {
        // Reached by a file of blank lines as well as by a table with a header and no rows.
        if (cohort_.samples.empty()) throw InputError("Sample file " + path_ + " lists no sample");
        cohort_.carriesQc = carriesQc;
        // Moves the samples out, so the builder must not be used after this call.
        return std::move(cohort_);
    }

private:
    std::string path_;
    std::unordered_set<std::string> seen_;
    Cohort cohort_;
};

// The pass (and sex) values of a QC table's rows, read by the table reader shared with the
// caller's writer.
Cohort ReadPassesOfQcTable(const std::string& path, const std::string& text, int passColumn,
                           CohortBuilder& builder) {
    constexpr std::array<std::string_view, 6> kPass = {"pass", "passed", "yes", "true", "ok", "1"};
    constexpr std::array<std::string_view, 5> kFail = {"fail", "failed", "no", "false", "0"};
    const QcTableText table = ParseQcTable("Sample file", path, text);
    std::vector<std::string_view> header(table.header.begin(), table.header.end());
    const int sexColumn = SexColumn(header);
    for (std::size_t k = 0; k < table.rows.size(); ++k) {
        const std::vector<std::string>& fields = table.rows[k];
        const long line = table.rowLines[k];
        if (fields[0].empty()) builder.fail(line, "has no sample ID in its first field");
        // passColumn was found by splitting the first non-blank line at tabs, so it must mean the
        // same column in the rows ParseQcTable returns.
        const std::string value = Lower(fields[passColumn]);
        const bool passed = std::find(kPass.begin(), kPass.end(), value) != kPass.end();
        // An unknown word stops the reading instead of counting as a failure, which would silently
        // drop the sample from the called ones.
        if (!passed && std::find(kFail.begin(), kFail.end(), value) == kFail.end())
            builder.fail(line, "pass value '" + fields[passColumn] +
                                   "' is none of pass/fail, yes/no, true/false, 1/0");
        char sex = 0;
        if (sexColumn >= 0) {
            const std::string& code = fields[sexColumn];
            // NA: the caller's QC table of a reference without X, where no sex is inferred.
            if (code != "M" && code != "F" && code != "U" && code != "NA")
                builder.fail(line, "sex value '" + code + "' is none of M, F, U, NA");
            // U and NA are accepted but leave sex at 0, the same as a table without a sex column.
            // Codes are matched in upper case.
            if (code == "M" || code == "F") sex = code[0];
        }
        builder.add(line, fields[0], passed, sex);
    }
    return builder.take(true);
}

Cohort ReadQualityLines(const std::vector<Line>& lines, CohortBuilder& builder) {
    for (const Line& line : lines) {
        if (!IsQualityLine(line.text))
            builder.fail(line.number,
                         "not a quality line (sample ID, LRR median, robust LRR SD) as "
                         "the first line is");
        const std::vector<std::string_view> tokens = Tokens(line.text);
        float sd = 0.0f;
        // The result needs no check: IsQualityLine has just accepted this same token.
        ParseQuality(tokens[2], sd);
        // The robust SD alone decides; the median in the second token is checked to be a number
        // but not kept.
        builder.add(line.number, tokens[0], PassesQualityGate(sd));
    }
    return builder.take(true);
}

Cohort ReadSampleListPairs(const std::string& path, const std::string& text,
                           CohortBuilder& builder) {
    const SampleList list = ParseSampleList(path, text);
    if (list.unpaired)
        builder.fail(list.unpaired->line,
                     "intensity file " + list.unpaired->path + " has no sample ID after it");
    // A sample list holds no QC result, so each pair counts as called, and carriesQc false tells
    // this apart from samples that passed.
    for (const SamplePair& pair : list.pairs) builder.add(pair.line, pair.id, true);
    return builder.take(false);
}

}  // namespace

Cohort ReadCohort(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw InputError("Sample file " + path + " could not be opened: " + std::strerror(errno));
    // The parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<Line> lines = NonEmptyLines(text);
    CohortBuilder builder(path);
    // With no sample added, take throws the "lists no sample" error, so lines[0] exists below.
    if (lines.empty()) return builder.take(false);
    std::vector<std::string_view> header;
    SplitTabs(lines[0].text, header);
    const int passColumn = PassColumn(header);
    // Tested first, so a table with a pass column is accepted whatever its first column is called.
    if (passColumn >= 0) return ReadPassesOfQcTable(path, text, passColumn, builder);
    if (IsQualityLine(lines[0].text)) return ReadQualityLines(lines, builder);
    // Without this stop, a QC table's header and rows would go on to the sample list parser.
    if (IsQcTableHeader(header))
        builder.fail(lines[0].number, "the header of a QC table names no pass column (" +
                                          PassColumnNamesText() +
                                          ", any case), so who passed QC is not known");
    return ReadSampleListPairs(path, text, builder);
}

}  // namespace arraycnv
