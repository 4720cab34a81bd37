#include "cohort/call_lines.h"

#include "store/input_error.h"
#include "store/text_fields.h"
#include "store/text_scanner.h"

namespace arraycnv {

std::vector<CallLine> ReadCallLines(const std::string& path) {
    std::vector<ResultRow> rows = ReadResultsFile(path);
    // The reader has checked every line; a second pass keeps their text. Both skip the same
    // empty lines, so the lines pair with the rows in order.
    LineScanner lines;
    if (!lines.open(path)) throw InputError("Results file " + path + " could not be read again");
    std::vector<CallLine> calls;
    calls.reserve(rows.size());
    std::string_view line;
    while (lines.next(line) && calls.size() < rows.size()) {
        if (line.empty()) continue;
        calls.push_back({std::move(rows[calls.size()]), std::string(line)});
    }
    if (calls.size() != rows.size()) throw InputError("Results file " + path + " changed while read");
    return calls;
}

std::string_view CallField(const CallLine& call, int index) {
    std::vector<std::string_view> fields;
    SplitTabs(call.text, fields);
    return fields[index];
}

std::string CallLinesText(const std::vector<const CallLine*>& calls) {
    std::string text;
    for (const CallLine* call : calls) {
        text += call->text;
        text += '\n';
    }
    return text;
}

}  // namespace arraycnv
