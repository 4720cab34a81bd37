#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "store/extra_markers.h"
#include "text_io/input_error.h"
#include "store/intensity.h"
#include "store/intensity_reader.h"
#include "text_io/number_text.h"
#include "text_io/text_fields.h"
#include "text_io/text_scanner.h"

namespace arraycnv {
namespace {

constexpr float kMissingBAF = kMissingBaf;

// Where the export layout keeps the three columns a sample needs; -1 where the header has none.
struct ExportColumns {
    int name = -1;
    int baf = -1;
    int lrr = -1;
};

inline std::string_view Trim(std::string_view text) {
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
    if (named == 3 && Trim(fields[1]).ends_with("B Allele Freq") &&
        Trim(fields[2]).ends_with("Log R Ratio"))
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
ARRAYCNV_ALWAYS_INLINE bool SignalValue(std::string_view field, float& value) {
    double parsed;
    if (!ParseShortDecimalByWords(field, parsed) && !ParseShortDecimal(field, parsed) &&
        !ParseLeadingDouble(field, parsed))
        return false;
    value = static_cast<float>(parsed);
    return std::isfinite(value);
}

// Stores the records of one file, in file order, at the places markerPlace gives their
// names; a record whose name the map did not keep is dropped.
//
// Files usually list markers in map order, so a name is first compared with the marker after
// the last one placed (and the one after that, past a marker the file lacks): that compare
// reads the map's names in sequence and costs no cache miss. Every other name waits in a
// batch, whose table look-ups are made together, so that their cache misses overlap; the
// guess then resumes after the batch's last placed marker. The guess is made only when every
// name of the map is distinct, so that the name at a place has no other place.
class SignalWriter {
public:
    // seen: one byte per genome-wide marker, all 0, set for each marker a record names.
    // extra, when given, receives the records of the names extraTable holds and the map not.
    SignalWriter(const Intensity& store, Vector<float>& LRR, Vector<float>& BAF,
                 unsigned char* seen, const ExtraMarkerTable* extraTable = nullptr,
                 ExtraSignals* extra = nullptr)
        : store_(store),
          places_(store.markerPlace),
          chrStart_(store.chrStart.data()),
          lrr_(LRR.data()),
          baf_(BAF.data()),
          seen_(seen),
          extraTable_(extraTable),
          extra_(extra) {
        if (store.markerCount.dim() < store.autosomes + 1) return;
        long markers = 0;
        for (int c = 1; c <= store.autosomes; ++c) markers += store.markerCount[c];
        guessing_ = markers > 0 && places_.size() == static_cast<std::size_t>(markers);
        if (guessing_) expected_ = after(MarkerPlace{0, -1});
    }

    // The texts must stay valid until the next flush().
    void add(std::string_view name, std::string_view baf, std::string_view lrr) {
        if (expected_.chr != 0) {
            MarkerPlace place = expected_;
            bool found = isNameAt(place, name);
            if (!found) {
                place = after(place);
                found = place.chr != 0 && isNameAt(place, name);
            }
            if (found) {
                expected_ = after(place);
                if (count_ == 0) {
                    write(place, baf, lrr);
                    return;
                }
                push(name, baf, lrr).place = place;
                return;
            }
        }
        Pending& pending = push(name, baf, lrr);
        pending.hash = MarkerPlaces::Hash(name);
        places_.prefetchSlot(pending.hash);
        // The slot of a name some records back has had time to arrive: fetch its entry.
        if (count_ > kSlotDistance) {
            const Pending& earlier = pending_[count_ - 1 - kSlotDistance];
            if (earlier.place.chr == 0) places_.prefetchEntry(earlier.hash);
        }
    }

    // Number of distinct markers the records named so far.
    int markersFound() const { return found_; }

    // Stores the records that wait.
    void flush() {
        for (int i = std::max(0, count_ - kSlotDistance); i < count_; ++i)
            if (pending_[i].place.chr == 0) places_.prefetchEntry(pending_[i].hash);
        for (int i = 0; i < count_; ++i) {
            Pending& pending = pending_[i];
            if (pending.place.chr != 0) continue;
            const MarkerPlace* found = places_.find(pending.name, pending.hash);
            if (found == nullptr) {
                if (extraTable_ != nullptr) writeExtra(pending);
                continue;
            }
            pending.place = *found;
            const int g = chrStart_[pending.place.chr] + pending.place.index;
            PrefetchLine(&lrr_[g]);
            PrefetchLine(&baf_[g]);
        }
        MarkerPlace last{0, 0};
        for (int i = 0; i < count_; ++i) {
            const Pending& pending = pending_[i];
            if (pending.place.chr == 0) continue;
            write(pending.place, pending.baf, pending.lrr);
            last = pending.place;
        }
        if (guessing_ && last.chr != 0) expected_ = after(last);
        count_ = 0;
    }

private:
    static constexpr int kBatch = 64;
    static constexpr int kSlotDistance = 16;

    struct Pending {
        std::string_view name, baf, lrr;
        std::uint64_t hash;
        MarkerPlace place;  // chr 0: not looked up yet, or not in the map
    };

    Pending& push(std::string_view name, std::string_view baf, std::string_view lrr) {
        if (count_ == kBatch) flush();
        Pending& pending = pending_[count_++];
        pending.name = name;
        pending.baf = baf;
        pending.lrr = lrr;
        pending.place = MarkerPlace{0, 0};
        return pending;
    }

    bool isNameAt(MarkerPlace place, std::string_view name) const {
        return SameText(store_.markerName[place.chr][place.index], name);
    }

    // The marker after place along the genome, or chr 0 after the last one.
    MarkerPlace after(MarkerPlace place) const {
        if (place.chr != 0 && place.index + 1 < store_.markerCount[place.chr])
            return MarkerPlace{place.chr, place.index + 1};
        for (int c = place.chr + 1; c <= store_.autosomes; ++c)
            if (store_.markerCount[c] > 0) return MarkerPlace{c, 0};
        return MarkerPlace{0, 0};
    }

    void write(MarkerPlace place, std::string_view bafText, std::string_view lrrText) {
        const int g = chrStart_[place.chr] + place.index;
        found_ += seen_[g] ^ 1;
        seen_[g] = 1;
        float baf, lrr;
        if (SignalValue(bafText, baf) && SignalValue(lrrText, lrr)) {
            baf_[g] = baf;
            lrr_[g] = lrr;
        } else {
            baf_[g] = kMissingBAF;
            lrr_[g] = kMissingLrr;
        }
    }

    void writeExtra(const Pending& pending) {
        const int k = extraTable_->find(pending.name);
        if (k < 0) return;
        float b, l;
        const bool values = SignalValue(pending.baf, b) && SignalValue(pending.lrr, l);
        extra_->baf[static_cast<std::size_t>(k)] = values ? b
                                                          : std::numeric_limits<float>::quiet_NaN();
        extra_->lrr[static_cast<std::size_t>(k)] = values ? l
                                                          : std::numeric_limits<float>::quiet_NaN();
    }

    const Intensity& store_;
    const MarkerPlaces& places_;
    const int* chrStart_;
    float* lrr_;
    float* baf_;
    unsigned char* seen_;
    const ExtraMarkerTable* extraTable_;
    ExtraSignals* extra_;
    int found_ = 0;
    bool guessing_ = false;
    MarkerPlace expected_{0, 0};  // chr 0: no guess
    Pending pending_[kBatch];
    int count_ = 0;
};

// Every marker missing, never a value left by an earlier sample: the state before a sample's
// records are stored.
void ResetSignals(int total, Vector<float>& LRR, Vector<float>& BAF,
                  const ExtraMarkerTable* extraTable, ExtraSignals* extra) {
    if (LRR.dim() == total) {
        LRR.set(kMissingLrr);
        BAF.set(kMissingBAF);
    } else {
        LRR.resize(total, kMissingLrr);
        BAF.resize(total, kMissingBAF);
    }
    if (extraTable != nullptr) {
        const auto n = static_cast<std::size_t>(extraTable->size());
        extra->lrr.assign(n, std::numeric_limits<float>::quiet_NaN());
        extra->baf.assign(n, std::numeric_limits<float>::quiet_NaN());
    }
}

// Byte masks of 64 bytes of text: bit i is set when byte i is of the kind asked for. A
// record is found from the positions of its separators, taken from the masks one after the
// other, instead of by a branch per byte.
struct LineMasks {
    std::uint64_t tabs;
    std::uint64_t lineEnds;
};

// Tabs and '\n' of the 64 bytes at p.
inline LineMasks TabsAndLineEnds(const char* p) {
#if defined(__SSE2__)
    LineMasks masks{0, 0};
    for (int k = 0; k < 4; ++k) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const auto tabs = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t'))));
        const auto ends = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
        masks.tabs |= static_cast<std::uint64_t>(tabs) << (16 * k);
        masks.lineEnds |= static_cast<std::uint64_t>(ends) << (16 * k);
    }
    return masks;
#else
    LineMasks masks{0, 0};
    for (int i = 0; i < 64; ++i) {
        masks.tabs |= static_cast<std::uint64_t>(p[i] == '\t') << i;
        masks.lineEnds |= static_cast<std::uint64_t>(p[i] == '\n') << i;
    }
    return masks;
#endif
}

// The same for the n < 64 bytes at p; no bit past them is set.
inline LineMasks TabsAndLineEnds(const char* p, std::size_t n) {
    LineMasks masks{0, 0};
    for (std::size_t i = 0; i < n; ++i) {
        masks.tabs |= static_cast<std::uint64_t>(p[i] == '\t') << i;
        masks.lineEnds |= static_cast<std::uint64_t>(p[i] == '\n') << i;
    }
    return masks;
}

// White space of the 64 bytes at p.
inline std::uint64_t WhiteSpace(const char* p) {
#if defined(__SSE2__)
    std::uint64_t mask = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        // ' ', or '\t' to '\r': byte - '\t' is at most 4 (as an unsigned byte).
        const __m128i shifted = _mm_sub_epi8(bytes, _mm_set1_epi8('\t'));
        const __m128i hits = _mm_or_si128(
            _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')),
            _mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(4)), shifted));
        mask |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hits)))
                << (16 * k);
    }
    return mask;
#else
    std::uint64_t mask = 0;
    for (int i = 0; i < 64; ++i) mask |= static_cast<std::uint64_t>(IsSpace(p[i])) << i;
    return mask;
#endif
}

// The same for the n < 64 bytes at p; every bit past them is set.
inline std::uint64_t WhiteSpace(const char* p, std::size_t n) {
    std::uint64_t mask = ~std::uint64_t{0} << n;
    for (std::size_t i = 0; i < n; ++i) mask |= static_cast<std::uint64_t>(IsSpace(p[i])) << i;
    return mask;
}

// The export layout: each line's tab-separated fields, of which the name, BAF and LRR
// columns are read; a line with fewer fields than the last of them is skipped.
class ExportLines {
public:
    explicit ExportLines(const ExportColumns& columns)
        : name_(columns.name),
          baf_(columns.baf),
          lrr_(columns.lrr),
          needed_(std::max({columns.name, columns.baf, columns.lrr}) + 1),
          ends_(needed_) {}

    // Reads whole lines (the chunk ends after a '\n' or at the end of the file).
    void read(std::string_view chunk, SignalWriter& writer) {
        const char* const base = chunk.data();
        const std::size_t size = chunk.size();
        std::size_t* const ends = ends_.data();
        std::size_t lineStart = 0;
        int column = 0;  // fields of the line ended so far, up to needed_
        for (std::size_t block = 0; block < size; block += 64) {
            const LineMasks masks = block + 64 <= size
                                        ? TabsAndLineEnds(base + block)
                                        : TabsAndLineEnds(base + block, size - block);
            for (std::uint64_t all = masks.tabs | masks.lineEnds; all != 0; all &= all - 1) {
                const std::size_t at = block + static_cast<std::size_t>(std::countr_zero(all));
                const bool lineEnd = (masks.lineEnds & all & (~all + 1)) != 0;
                if (column < needed_) {
                    ends[column] = at;
                    if (++column == needed_) emit(base, lineStart, lineEnd, writer);
                }
                if (lineEnd) {
                    column = 0;
                    lineStart = at + 1;
                }
            }
        }
        if (size > 0 && base[size - 1] != '\n' && column < needed_) {  // last line, no '\n'
            ends[column] = size;
            if (++column == needed_) emit(base, lineStart, true, writer);
        }
    }

private:
    // Hands over the line's record once its fields up to the last one needed have ended;
    // lineEnd: the last of them ends the line (and its one '\r' goes with the line end).
    void emit(const char* base, std::size_t lineStart, bool lineEnd, SignalWriter& writer) const {
        writer.add(Trim(field(base, lineStart, name_, lineEnd)),
                   field(base, lineStart, baf_, lineEnd), field(base, lineStart, lrr_, lineEnd));
    }

    std::string_view field(const char* base, std::size_t lineStart, int column,
                           bool lineEnd) const {
        const std::size_t start = column == 0 ? lineStart : ends_[column - 1] + 1;
        std::size_t end = ends_[column];
        if (lineEnd && column + 1 == needed_ && end > start && base[end - 1] == '\r') --end;
        return std::string_view(base + start, end - start);
    }

    int name_, baf_, lrr_;
    int needed_;
    std::vector<std::size_t> ends_;  // where each field of the line ends
};

// The plain layout: white-space tokens, three to a record, across line ends.
class PlainRecords {
public:
    // Reads whole lines (the chunk ends after a '\n' or at the end of the file), so that no
    // token is cut; a record may be, and its first tokens then wait for the next chunk.
    void read(std::string_view chunk, SignalWriter& writer) {
        const char* const base = chunk.data();
        const std::size_t size = chunk.size();
        std::uint64_t before = 1;  // the byte before the chunk ends a line: white space
        bool open = false;         // a token started in an earlier block has not ended yet
        std::size_t tokenStart = 0;
        for (std::size_t block = 0; block < size; block += 64) {
            const std::uint64_t space = block + 64 <= size ? WhiteSpace(base + block)
                                                           : WhiteSpace(base + block, size - block);
            // Bit i: byte i starts or ends a token (is of another kind than the byte before);
            // starts and ends alternate.
            std::uint64_t edges = space ^ (space << 1 | before);
            before = space >> 63;
            auto next = [&] {
                const std::size_t at = block + static_cast<std::size_t>(std::countr_zero(edges));
                edges &= edges - 1;
                return at;
            };
            if (open && edges != 0) {
                token(std::string_view(base + tokenStart, next() - tokenStart), writer);
                open = false;
            }
            while (edges != 0) {
                const std::size_t start = next();
                if (edges == 0) {
                    tokenStart = start;
                    open = true;
                    break;
                }
                token(std::string_view(base + start, next() - start), writer);
            }
        }
        if (open) token(std::string_view(base + tokenStart, size - tokenStart), writer);
    }

    // Keeps the tokens of an unfinished record once the chunk they lie in is gone.
    void keepUnfinished() {
        for (int i = 0; i < got_; ++i)
            if (field_[i].data() != kept_[i].data()) {
                kept_[i].assign(field_[i].data(), field_[i].size());
                field_[i] = kept_[i];
            }
    }

private:
    void token(std::string_view text, SignalWriter& writer) {
        field_[got_++] = text;
        if (got_ == 3) {
            writer.add(field_[0], field_[1], field_[2]);
            got_ = 0;
        }
    }

    std::string_view field_[3];
    std::string kept_[3];
    int got_ = 0;
};

}  // namespace

std::string IntensityFileNotOpened(const std::string& path, int error) {
    // The error category's text is strerror's, and safe to build in the sample workers.
    return "Intensity file " + path +
           " could not be opened: " + std::error_code(error, std::generic_category()).message();
}

int Intensity::readINTFileAllChr(const std::string& path) {
    chrStart = ChromosomeOffsets(markerCount);
    const IntensityFileRead read = ReadIntensityFile(path, LRR, BAF);
    if (!read.opened) std::cerr << IntensityFileNotOpened(path, read.openError) << std::endl;
    return read.opened ? 0 : 1;
}

IntensityFileRead Intensity::ReadIntensityFile(const std::string& path, Vector<float>& LRR,
                                               Vector<float>& BAF) const {
    return ReadIntensityFileInBlocks(*this, path, LRR, BAF, LineScanner::kDefaultBlockSize);
}

IntensityFileRead ReadIntensityFileWithExtraMarkers(const Intensity& store, const std::string& path,
                                                    Vector<float>& LRR, Vector<float>& BAF,
                                                    const ExtraMarkerTable& table,
                                                    ExtraSignals& extra) {
    return ReadIntensityFileInBlocks(store, path, LRR, BAF, LineScanner::kDefaultBlockSize,
                                     kMaxSampleLineLength, &table, &extra);
}

// A writer with its own record of the markers seen.
struct SampleRecords::Writer {
    Writer(const Intensity& store, Vector<float>& LRR, Vector<float>& BAF,
           const ExtraMarkerTable* extraTable, ExtraSignals* extra)
        : seen(static_cast<std::size_t>(store.markerTotal()), 0),
          writer(store, LRR, BAF, seen.data(), extraTable, extra) {}
    std::vector<unsigned char> seen;
    SignalWriter writer;
};

SampleRecords::SampleRecords(const Intensity& store, Vector<float>& LRR, Vector<float>& BAF,
                             const ExtraMarkerTable* extraTable, ExtraSignals* extra) {
    ResetSignals(store.markerTotal(), LRR, BAF, extraTable, extra);
    writer_ = std::make_unique<Writer>(store, LRR, BAF, extraTable, extra);
}

SampleRecords::~SampleRecords() = default;

void SampleRecords::add(std::string_view name, std::string_view baf, std::string_view lrr) {
    writer_->writer.add(name, baf, lrr);
    writer_->writer.flush();
}

int SampleRecords::markersFound() const { return writer_->writer.markersFound(); }

IntensityFileRead ReadIntensityFileInBlocks(const Intensity& store, const std::string& path,
                                            Vector<float>& LRR, Vector<float>& BAF,
                                            std::size_t blockSize, std::size_t maxLineLength,
                                            const ExtraMarkerTable* extraTable,
                                            ExtraSignals* extra) {
    const int total = store.markerTotal();
    IntensityFileRead read;
    LineScanner lines(blockSize, maxLineLength);
    if (!lines.open(path)) {
        read.openError = lines.openError();
        return read;
    }
    read.opened = true;
    ResetSignals(total, LRR, BAF, extraTable, extra);
    std::vector<unsigned char> seen(static_cast<std::size_t>(total), 0);
    try {
        std::string_view header;
        if (!lines.next(header)) return read;
        const ExportColumns columns = FindExportColumns(header, path);
        SignalWriter writer(store, LRR, BAF, seen.data(), extraTable, extra);
        std::string_view chunk;
        if (columns.name >= 0) {
            ExportLines layout(columns);
            while (lines.nextLines(chunk)) {
                layout.read(chunk, writer);
                writer.flush();
            }
        } else {
            PlainRecords records;
            while (lines.nextLines(chunk)) {
                records.read(chunk, writer);
                writer.flush();
                records.keepUnfinished();
            }
        }
        read.markersFound = writer.markersFound();
    } catch (const LineTooLongError& error) {
        const std::string line = error.line() > 0 ? "line " + std::to_string(error.line())
                                                  : std::string("a line");
        throw InputError("Intensity file " + path + ": " + line + " is " +
                         std::to_string(error.limit()) +
                         " bytes or longer (no line end), more than a sample file's line may hold; "
                         "the sample is not read");
    }
    return read;
}

}  // namespace arraycnv
