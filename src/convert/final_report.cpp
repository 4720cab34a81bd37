/*
 * Splits a Final Report export into one intensity file per sample, in a single pass over its
 * lines. ReportReader supplies the lines and their position, FinalReportRecords finds the needed
 * columns in the header and cuts each data line into a record, and SplitFinalReport hands the
 * records to SampleFiles. Faults found in a line go through fail, which puts the report's name and
 * line number before the message.
 */
#include "convert/final_report.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "convert/compressed_text.h"
#include "text_io/printable_text.h"
#include "tool/progress_bar.h"
#include "text_io/input_error.h"
#include "text_io/text_scanner.h"

namespace arraycnv {
namespace {

// The report columns a split needs, in this order.
constexpr std::array<std::string_view, 4> kColumnNames = {"SNP Name", "Sample ID", "B Allele Freq",
                                                          "Log R Ratio"};
// These values index kColumnNames and the array FindColumns returns, so both orders must stay the
// same.
enum Column { kName, kSample, kBaf, kLrr };

constexpr long kLinesPerProgressUpdate = 1 << 16;

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Empty fields are kept so that positions still match the header: "a,,b" gives three fields and an
// empty line gives one. Quotes have no special meaning. The fields are views into the text of line
// and last no longer than it does.
void Split(std::string_view line, char delimiter, std::vector<std::string_view>& fields) {
    fields.clear();
    for (;;) {
        const std::size_t at = line.find(delimiter);
        fields.push_back(Trim(line.substr(0, at)));
        if (at == std::string_view::npos) return;
        line.remove_prefix(at + 1);
    }
}

// What messages call the report at path.
std::string ReportName(const std::string& path) { return path == "-" ? "standard input" : path; }

}  // namespace

// The lines of a report, with where they are for messages.
class ReportReader {
public:
    // A plain file is read straight into the scanner's blocks; a gzipped or bgzipped one,
    // standard input and a pipe (whose bytes the look at its start took) go through the
    // decompressing layer, which passes plain text through.
    explicit ReportReader(const std::string& path) : path_(ReportName(path)) {
        std::unique_ptr<CompressedText> text = CompressedText::Open(path, "Final Report " + path_);
        if (!text) throw InputError("Final Report " + path_ + " could not be opened");
        // With an error code, a failed status query counts as "not a regular file" and does not
        // throw; the input then stays with the decompressing layer.
        std::error_code error;
        if (path != "-" && std::filesystem::is_regular_file(path, error) && !text->compressed()) {
            text.reset();
            if (!lines_.open(path))
                throw InputError("Final Report " + path_ + " could not be opened");
            return;
        }
        // The raw pointer has to be taken before the move, which leaves text empty. It is kept
        // only so that bytes() can ask the source.
        decompressed_ = text.get();
        lines_.open(std::move(text), path_);
    }

    [[noreturn]] void fail(const std::string& what) const {
        throw InputError(path_ + ":" + std::to_string(lines_.lineNumber()) + ": " +
                         PrintableText(what));
    }

    bool next(std::string_view& line) {
        if (!lines_.next(line)) return false;
        // The extra byte stands for the line end, which is not part of line: 40 characters count
        // as 41.
        bytes_ += static_cast<std::int64_t>(line.size()) + 1;
        return true;
    }

    // Moves to the [Data] column header line and returns it. A file that begins with a
    // column header has no sections.
    std::string_view columnHeader() {
        std::string_view line;
        // Turns true at the first line that opens with a bracket. From then on lines without one
        // are section content and are passed over until [Data]. A file whose first non-blank line
        // has no bracket returns that line at once.
        bool inSections = false;
        while (next(line)) {
            const std::string_view text = Trim(line);
            if (text.empty()) continue;
            if (text.starts_with("[Data]")) {
                if (!next(line)) fail("the [Data] section has no column header line");
                return line;
            }
            if (!inSections && !text.starts_with("[")) return line;
            inSections = true;
        }
        throw InputError("Final Report " + path_ + " has no [Data] section");
    }

    long lineNumber() const { return lines_.lineNumber(); }
    const std::string& name() const { return path_; }
    // Bytes of the file read so far, as it is stored: what its size counts.
    std::int64_t bytes() const {
        // A source is also set for plain text from standard input or a pipe; the count kept by
        // next() serves there.
        return decompressed_ != nullptr && decompressed_->compressed()
                   ? decompressed_->storedBytesRead()
                   : bytes_;
    }

private:
    std::string path_;  // as messages name it
    LineScanner lines_;
    const CompressedText* decompressed_ = nullptr;  // the scanner's source, when it has one
    std::int64_t bytes_ = 0;
};

namespace {

// Gives the position of each name in kColumnNames. Names must match exactly, case included, and
// the first match wins when the header repeats one. All missing names are gathered before failing,
// so one message lists them together; on return no entry is -1.
std::array<int, 4> FindColumns(const std::vector<std::string_view>& header,
                               const ReportReader& reader) {
    std::array<int, 4> column{-1, -1, -1, -1};
    for (int i = 0; i < static_cast<int>(header.size()); ++i)
        for (int k = 0; k < 4; ++k)
            if (column[k] < 0 && header[i] == kColumnNames[k]) column[k] = i;
    std::string missing;
    for (int k = 0; k < 4; ++k)
        if (column[k] < 0)
            missing += (missing.empty() ? "\"" : ", \"") + std::string(kColumnNames[k]) + "\"";
    if (!missing.empty()) {
        std::string found;
        for (std::string_view name : header)
            found += (found.empty() ? "\"" : ", \"") + std::string(name) + "\"";
        reader.fail("the column header lacks " + missing + " (found " + found + ")");
    }
    return column;
}

}  // namespace

FinalReportRecords::FinalReportRecords(const std::string& path)
    : reader_(std::make_unique<ReportReader>(path)) {
    const std::string_view headerLine = reader_->columnHeader();
    // One tab anywhere in the header makes the report tab-separated, and the choice then holds for
    // every data line.
    delimiter_ = headerLine.find('\t') != std::string_view::npos ? '\t' : ',';
    Split(headerLine, delimiter_, fields_);
    column_ = FindColumns(fields_, *reader_);
    // One more than the highest needed index: columns 0, 1, 4 and 5 need 6 fields. A data line may
    // thus be shorter than the header as long as it reaches the last needed column.
    needed_ = 1 + std::max(std::max(column_[0], column_[1]), std::max(column_[2], column_[3]));
}

FinalReportRecords::~FinalReportRecords() = default;

bool FinalReportRecords::next(FinalReportRecord& record) {
    std::string_view line;
    do {
        if (!reader_->next(line)) return false;
    } while (Trim(line).empty());
    Split(line, delimiter_, fields_);
    if (static_cast<int>(fields_.size()) < needed_)
        fail("expected at least " + std::to_string(needed_) + " fields, found " +
             std::to_string(fields_.size()));
    record.sample = fields_[static_cast<std::size_t>(column_[kSample])];
    record.name = fields_[static_cast<std::size_t>(column_[kName])];
    if (record.name.empty()) fail("empty \"SNP Name\"");
    record.baf = fields_[static_cast<std::size_t>(column_[kBaf])];
    record.lrr = fields_[static_cast<std::size_t>(column_[kLrr])];
    return true;
}

void FinalReportRecords::fail(const std::string& what) const { reader_->fail(what); }
long FinalReportRecords::lineNumber() const { return reader_->lineNumber(); }
const std::string& FinalReportRecords::name() const { return reader_->name(); }
std::int64_t FinalReportRecords::bytes() const { return reader_->bytes(); }

SplitSummary SplitFinalReport(const std::string& reportPath, const SplitOutputs& outputs,
                              bool showProgress) {
    // Comes before SampleFiles because the constructor already reads the column header, so a
    // report that lacks a column fails before any sample is added.
    FinalReportRecords records(reportPath);
    SampleFiles samples(outputs.dir);
    samples.reserveOutputs(outputs);
    ProgressBar progress("Splitting " + records.name(), FileSize(reportPath), showProgress,
                         ProgressUnit::kBytes);
    SplitSummary summary;
    std::string lastId;
    // -1 means that no sample has been looked up yet. Without that test, a first record with an
    // empty ID would match the empty lastId and skip the look-up.
    int lastSample = -1;
    FinalReportRecord record;
    while (records.next(record)) {
        if (records.lineNumber() % kLinesPerProgressUpdate == 0) progress.update(records.bytes());
        const std::string_view id = record.sample;
        // Reports in blocks repeat one ID for a long run of lines: skip the look-up then.
        if (lastSample < 0 || id != lastId) {
            lastSample = samples.find(id);
            if (lastSample < 0) {
                try {
                    lastSample = samples.add(id);
                } catch (const InputError& error) {
                    records.fail(error.what());
                }
            }
            lastId = id;
        }
        // Handlers are tried in order, so SplitWriteError must be caught ahead of InputError, or a
        // failed write could be reported as a fault of this line. An empty value is passed on as
        // NaN, which keeps the marker in the sample's data.
        try {
            samples.append(lastSample, record.name, record.baf.empty() ? "NaN" : record.baf,
                           record.lrr.empty() ? "NaN" : record.lrr);
        } catch (const SplitWriteError&) {
            throw;  // an output's fault, not the line's
        } catch (const InputError& error) {
            records.fail(error.what());
        }
        ++summary.records;
    }
    progress.finish(records.bytes());
    // Reached only when every line was accepted; a throw in the loop leaves the function without
    // it.
    samples.finish(outputs.listPath);
    summary.samples = samples.size();
    return summary;
}

}  // namespace arraycnv
