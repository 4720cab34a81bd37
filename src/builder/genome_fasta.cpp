/*
 * Counts the bases of a chromosome from an indexed FASTA through htslib. The constructor loads the
 * index, which the object holds until it is destroyed; Bins then finds the sequence's name,
 * fetches it piece by piece and tallies each base into its bin. Working in pieces keeps the memory
 * for sequence bounded, whatever the chromosome's length.
 */
#include "builder/genome_fasta.h"

#include <htslib/faidx.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

#include "text_io/input_error.h"

namespace arraycnv {
namespace {

// Sequence is fetched in pieces of this many bases (a whole number of bins).
constexpr std::int64_t kPieceBp = 10'000'000;
// Bins therefore never straddle two pieces; a full piece holds 100,000 bins of 100 bases.
static_assert(kPieceBp % kGcBinBp == 0);

// Per byte: 0 not a base we count, 1 A or T, 2 C or G (either case).
constexpr std::array<std::uint8_t, 256> BaseClasses() {
    // The index goes through unsigned char because plain char may be signed, and a byte above 127
    // would then index below the array.
    std::array<std::uint8_t, 256> classes{};
    for (const char c : {'A', 'T', 'a', 't'}) classes[static_cast<unsigned char>(c)] = 1;
    for (const char c : {'C', 'G', 'c', 'g'}) classes[static_cast<unsigned char>(c)] = 2;
    return classes;
}
constexpr std::array<std::uint8_t, 256> kBaseClass = BaseClasses();

// htslib allocates the fetched sequence with malloc, so it must go back through free, not delete.
struct FreeSequence {
    void operator()(char* sequence) const { std::free(sequence); }
};

}  // namespace

GenomeFasta::GenomeFasta(const std::string& path) : path_(path) {
    // FAI_CREATE builds the .fai index when it is missing, which writes beside the FASTA. The null
    // arguments select the default index names.
    index_ = fai_load3(path.c_str(), nullptr, nullptr, FAI_CREATE);
    if (index_ == nullptr)
        throw InputError("Genome FASTA " + path +
                         " could not be opened or indexed (a compressed FASTA must be bgzipped, "
                         "and its folder writable when the .fai index is missing)");
}

GenomeFasta::~GenomeFasta() { fai_destroy(index_); }

std::string GenomeFasta::SequenceName(int chr) const {
    const std::string plain = std::to_string(chr);
    const std::string prefixed = "chr" + plain;
    // The plain name wins if the FASTA holds both "7" and "chr7".
    if (faidx_has_seq(index_, plain.c_str())) return plain;
    if (faidx_has_seq(index_, prefixed.c_str())) return prefixed;
    throw InputError("Genome FASTA " + path_ + " has no sequence for chromosome " + plain +
                     " of the marker map (looked for '" + plain + "' and '" + prefixed + "')");
}

ChromosomeGcBins GenomeFasta::Bins(int chr) const {
    const std::string name = SequenceName(chr);
    const std::int64_t length = faidx_seq_len(index_, name.c_str());
    if (length < 0)
        throw InputError("Genome FASTA " + path_ + ": sequence " + name + " could not be read");
    // Rounds up, so 250 bases make 3 bins, the last with 50.
    const std::int64_t binCount = (length + kGcBinBp - 1) / kGcBinBp;
    std::vector<std::uint32_t> acgt(static_cast<std::size_t>(binCount), 0), gc(acgt.size(), 0);
    for (std::int64_t from = 0; from < length; from += kPieceBp) {
        const std::int64_t to = std::min<std::int64_t>(length, from + kPieceBp);
        hts_pos_t got = 0;
        // The end passed to htslib is inclusive, hence to - 1: the first full piece is 0 to
        // 9,999,999.
        std::unique_ptr<char, FreeSequence> piece(
            faidx_fetch_seq64(index_, name.c_str(), from, to - 1, &got));
        // A short piece is an error too; accepting it would leave bins with too few bases and skew
        // their GC percent.
        if (!piece || got != to - from)
            throw InputError("Genome FASTA " + path_ + ": sequence " + name +
                             " could not be read at " + std::to_string(from + 1));
        const char* bases = piece.get();
        for (std::int64_t i = 0; i < got; ++i) {
            const std::uint8_t c = kBaseClass[static_cast<unsigned char>(bases[i])];
            const auto bin = static_cast<std::size_t>((from + i) / kGcBinBp);
            // Each comparison adds 0 or 1. C and G raise both counts, A and T only the first, and
            // N neither.
            acgt[bin] += c != 0;
            gc[bin] += c == 2;
        }
    }
    return BinsFromCounts(length, kGcBinBp, acgt, gc);
}

}  // namespace arraycnv
