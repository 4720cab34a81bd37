/*
 * Reads a family table by the names in its header, so the columns may stand in any order and extra
 * ones do no harm. The header pass fills an array of positions, and each later row is picked apart
 * through it.
 */
#include "formats/family_classes.h"

#include <array>
#include <string_view>

#include "text_io/input_error.h"
#include "text_io/text_fields.h"
#include "text_io/text_scanner.h"

namespace arraycnv {
namespace {

// The values index both kColumnNames and the position array, so the two lists must keep the same
// order.
enum Column { kChild, kChr, kFirst, kLast, kType, kClass };
constexpr std::array<std::string_view, 6> kColumnNames = {"child",      "chr",  "first_index",
                                                          "last_index", "type", "class"};

}  // namespace

std::vector<FamilyClass> ReadFamilyClasses(const std::string& path) {
    LineScanner lines;
    if (!lines.open(path)) throw InputError("Family table " + path + " could not be opened");
    // Asks for the line number at the moment of the call, so a message names the line read last.
    const auto where = [&] { return path + ":" + std::to_string(lines.lineNumber()) + ": "; };
    std::string_view line;
    std::vector<std::string_view> fields;
    if (!lines.next(line)) throw InputError(path + ": the family table is empty");
    SplitTabs(line, fields);
    // Counts the extra columns too, as each row must have exactly as many fields as the header.
    const std::size_t columns = fields.size();
    std::array<std::size_t, kColumnNames.size()> at{};
    for (std::size_t c = 0; c < kColumnNames.size(); ++c) {
        // The first column with the name wins; running off the end means there is none.
        std::size_t i = 0;
        while (i < fields.size() && fields[i] != kColumnNames[c]) ++i;
        if (i == fields.size())
            throw InputError(where() + "no column '" + std::string(kColumnNames[c]) +
                             "' in the header of a family table");
        at[c] = i;
    }
    std::vector<FamilyClass> rows;
    while (lines.next(line)) {
        if (line.empty()) continue;
        SplitTabs(line, fields);
        // arraycnv-family writes a child's ID as it is, and it may start with '#': a line
        // that does is a row when it has the header's fields, a comment (the summary block's
        // lines have fewer) otherwise.
        if (line.starts_with('#') && fields.size() != columns) continue;
        if (fields.size() != columns)
            throw InputError(where() + "expected " + std::to_string(columns) +
                             " tab-separated fields as in the header, found " +
                             std::to_string(fields.size()));
        FamilyClass row;
        row.sample = fields[at[kChild]];
        row.callClass = fields[at[kClass]];
        // Pairs each integer column with the member it fills, so all four share one parse and one
        // message. With the header "type, child, chr, ...", at[kChr] is 2 and row.chr comes from
        // the third field. The class text is copied as written, without a check against the known
        // classes.
        for (const auto& [column, value] :
             {std::pair{kChr, &row.chr}, std::pair{kFirst, &row.firstIndex},
              std::pair{kLast, &row.lastIndex}, std::pair{kType, &row.type}})
            if (!ParseInt(fields[at[column]], *value))
                throw InputError(where() + "column '" + std::string(kColumnNames[column]) +
                                 "': expected an integer, got " + QuoteToken(fields[at[column]]));
        rows.push_back(row);
    }
    return rows;
}

}  // namespace arraycnv
