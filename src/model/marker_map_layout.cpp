/*
 * Splits a header line into column names, judges whether they can be a marker map's, and words the
 * messages about them. MapHeaderFault and MapLayoutNote both split through HeaderColumns and quote
 * through ColumnsText, so their messages name columns alike. The split names are views into the
 * caller's header text, which must stay alive while they are used.
 */
#include "model/marker_map_layout.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <vector>

#include "text_io/text_fields.h"

namespace arraycnv {
namespace {

// A message shows this many of a header's column names; exports have dozens.
constexpr std::size_t kShownColumns = 8;
constexpr std::size_t kShownNameLength = 40;

constexpr const char* kMarkerMapLayout =
    "Name, Chr, Position and PFB (marker name, chromosome, base-pair position and population "
    "B-allele frequency), white-space separated";

// Strips spaces and carriage returns, so the last name of a header with Windows line ends still
// matches. Tabs are left alone.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\r')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// The header's column names: split on tabs when it holds one, so that a name with a space
// ("GenTrain Score") stays whole, else on white space.
std::vector<std::string_view> HeaderColumns(std::string_view header) {
    std::vector<std::string_view> columns;
    if (header.find('\t') == std::string_view::npos) {
        SplitWords(Trimmed(header), columns);
        return columns;
    }
    std::vector<std::string_view> fields;
    SplitTabs(header, fields);
    // Empty fields are dropped and do not count towards an index: "Name\t\tChr" puts Chr at index
    // 1.
    for (const std::string_view field : fields)
        if (!Trimmed(field).empty()) columns.push_back(Trimmed(field));
    return columns;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // std::tolower is undefined for negative values other than EOF, hence the cast for bytes above
    // 127.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lower;
}

// Matches the whole name. Only column is lowered, so the listed names must be lower case.
bool NamesOneOf(std::string_view column, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), Lower(column)) != names.end();
}

bool NamesChromosome(std::string_view column) {
    return NamesOneOf(column, {"chr", "chrom", "chromosome"});
}
bool NamesPosition(std::string_view column) {
    return NamesOneOf(column, {"position", "pos", "mapinfo"});
}
// rfind from position 0 tests the start alone, so "GenTrain Score" matches.
bool NamesGenTrainScore(std::string_view column) { return Lower(column).rfind("gentrain", 0) == 0; }
bool NamesFrequency(std::string_view column) {
    const std::string lower = Lower(column);
    // Matches anywhere in the name, so "Sample.PFB" counts as a frequency column.
    return lower.find("pfb") != std::string::npos || lower.find("freq") != std::string::npos ||
           lower.find("baf") != std::string::npos;
}

// Index of the first column that names, or -1.
template <typename Test>
int FirstColumn(const std::vector<std::string_view>& columns, Test names) {
    const auto it = std::find_if(columns.begin(), columns.end(), names);
    return it == columns.end() ? -1 : static_cast<int>(it - columns.begin());
}

std::string ColumnsText(const std::vector<std::string_view>& columns) {
    std::string text;
    for (std::size_t k = 0; k < columns.size() && k < kShownColumns; ++k) {
        if (k > 0) text += ", ";
        text += columns[k].substr(0, kShownNameLength);
        if (columns[k].size() > kShownNameLength) text += "...";
    }
    // Ten columns show as eight names, then ", ... (10 columns)".
    if (columns.size() > kShownColumns)
        text += ", ... (" + std::to_string(columns.size()) + " columns)";
    return text;
}

}  // namespace

// Indexes count from 0, so the chromosome belongs at 1 and the position at 2; -1 means no column
// has such a name, and that passes. "Chr Position Name PFB" gives 0 and 1 and is refused. The
// GenTrain test comes first, so an export is reported as one even when its columns are also out of
// place.
std::string MapHeaderFault(std::string_view header) {
    const std::vector<std::string_view> columns = HeaderColumns(header);
    const bool frequency = FirstColumn(columns, NamesFrequency) >= 0;
    const int chromosome = FirstColumn(columns, NamesChromosome);
    const int position = FirstColumn(columns, NamesPosition);
    std::string fault;
    if (FirstColumn(columns, NamesGenTrainScore) >= 0 && !frequency)
        fault = "this looks like a SNP map export, which holds no population B-allele frequencies";
    else if ((chromosome >= 0 && chromosome != 1) || (position >= 0 && position != 2))
        fault = std::string("its chromosome and position are not its second and third columns") +
                (frequency ? "" : ", and no column names a B-allele frequency");
    if (fault.empty()) return "";
    return std::string("expected the columns ") + kMarkerMapLayout + "; found the columns " +
           ColumnsText(columns) + ": " + fault;
}

std::string MapLayoutNote(std::string_view header) {
    // Opens with a full stop, so it reads on from message text that has none at its end.
    std::string note = std::string(". A marker map holds the columns ") + kMarkerMapLayout;
    if (!header.empty())
        note += "; the header of this one names the columns " + ColumnsText(HeaderColumns(header));
    return note;
}

}  // namespace arraycnv
