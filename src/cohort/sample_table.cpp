/*
 * Reads a sample file into rows, in file order, accepting two layouts under one set of checks. The
 * first line with content fixes the number of columns, and each later one must match it. An error
 * stops the reading with an exception, so a caller gets a complete, non-empty table or none.
 */
#include "cohort/sample_table.h"

#include <cstring>
#include <set>

#include "text_io/input_error.h"
#include "text_io/text_fields.h"
#include "text_io/text_scanner.h"

namespace arraycnv {

std::vector<SampleRow> ReadSampleTable(const std::string& path) {
    LineScanner lines;
    if (!lines.open(path))
        throw InputError("Sample file " + path +
                         " could not be opened: " + std::strerror(lines.openError()));
    std::vector<SampleRow> rows;
    std::set<std::string> seen;
    std::vector<std::string_view> words;
    std::size_t columns = 0;
    for (std::string_view line; lines.next(line);) {
        SplitWords(line, words);
        if (words.empty() || words[0].starts_with('#')) continue;
        const std::string where = path + ":" + std::to_string(lines.lineNumber()) + ": ";
        if (columns == 0) columns = words.size();
        // Can fail on the first content line alone, since columns stays fixed afterwards; later
        // lines are caught by the next check.
        if (columns != 2 && columns != 6)
            throw InputError(
                where + "expected 6 columns (a PLINK .fam) or 2 (sample ID and phenotype), found " +
                std::to_string(words.size()));
        if (words.size() != columns)
            throw InputError(where + "expected " + std::to_string(columns) +
                             " columns as the first line, found " + std::to_string(words.size()));
        SampleRow row;
        row.line = lines.lineNumber();
        if (columns == 6) {
            // This assignment replaces the whole row, so the line number set above is passed
            // through again.
            row = {std::string(words[0]),
                   std::string(words[1]),
                   std::string(words[2]),
                   std::string(words[3]),
                   std::string(words[4]),
                   std::string(words[5]),
                   row.line};
        } else {
            row.family = row.id = words[0];
            row.phenotype = words[1];
        }
        // IDs must be unique across families, as the family is not part of the key.
        if (!seen.insert(row.id).second)
            throw InputError(where + "sample " + QuoteToken(row.id) + " listed twice");
        rows.push_back(std::move(row));
    }
    if (rows.empty()) throw InputError("Sample file " + path + " lists no sample");
    return rows;
}

}  // namespace arraycnv
