/*
 * Gives random access to the genotype calls of a PLINK file set. The constructor counts samples in
 * the .fam, collects names from the .bim and checks the .bed's header and length against both
 * counts. That makes a variant's position simple arithmetic, so readVariant seeks straight to its
 * block; findVariant supplies the index from a name. Reads share one stream and one byte buffer,
 * so concurrent readVariant calls on the same object must be kept apart.
 */
#include "builder/plink_set.h"

#include <string_view>

#include "text_io/input_error.h"

namespace arraycnv {

namespace {

constexpr unsigned char kBedMagic[3] = {0x6c, 0x1b, 0x01};

// A run of blanks counts as one separator and blanks at either end add nothing, so a line of
// blanks gives 0, which ForEachLine uses to skip it.
int CountFields(std::string_view line) {
    int n = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i == line.size()) break;
        ++n;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    }
    return n;
}

// Field k (0-based) of a whitespace-separated line; the line must have it.
std::string_view Field(std::string_view line, int k) {
    std::size_t i = 0;
    // Nothing ends this loop when the field does not exist, which is why the .bim reader checks
    // CountFields before calling.
    for (int f = 0;; ++f) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (f == k) return line.substr(start, i - start);
    }
}

// Calls fn(line, lineNumber) for every non-empty line of path.
template <typename Fn>
void ForEachLine(const std::string& path, Fn fn) {
    std::ifstream in(path);
    if (!in) throw InputError("PLINK file " + path + " could not be opened");
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines are skipped, so the number in an error message matches the
        // line in the file.
        ++number;
        // Files with Windows line ends leave a carriage return that would otherwise stick to the
        // last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (CountFields(line) == 0) continue;
        fn(std::string_view(line), number);
    }
    // Reaching the end of the file also sets the fail bit, so only bad() tells a real read error
    // from a normal finish.
    if (in.bad()) throw InputError("PLINK file " + path + " could not be read");
}

}  // namespace

PlinkSet::PlinkSet(const std::string& prefix) : bedPath_(prefix + ".bed") {
    const std::string famPath = prefix + ".fam";
    ForEachLine(famPath, [&](std::string_view line, int number) {
        if (CountFields(line) < 6)
            throw InputError(famPath + ":" + std::to_string(number) + ": expected 6 fields, got " +
                             std::to_string(CountFields(line)));
        ++samples_;
    });
    const std::string bimPath = prefix + ".bim";
    ForEachLine(bimPath, [&](std::string_view line, int number) {
        if (CountFields(line) < 6)
            throw InputError(bimPath + ":" + std::to_string(number) + ": expected 6 fields, got " +
                             std::to_string(CountFields(line)));
        std::string name(Field(line, 1));
        // emplace leaves an existing entry alone, so a repeated name keeps its first index. It
        // copies the name, and must come before the move on the next line.
        variantIndex_.emplace(name, static_cast<int>(variantName_.size()));
        variantName_.push_back(std::move(name));
    });
    if (samples_ == 0) throw InputError("PLINK file " + famPath + " lists no sample");

    bed_.open(bedPath_, std::ios::binary);
    if (!bed_) throw InputError("PLINK file " + bedPath_ + " could not be opened");
    unsigned char magic[3] = {};
    bed_.read(reinterpret_cast<char*>(magic), 3);
    if (!bed_ || magic[0] != kBedMagic[0] || magic[1] != kBedMagic[1])
        throw InputError("PLINK file " + bedPath_ + " is not a PLINK .bed file");
    // The third byte gives the order of the data. It is tested apart from the first two so that a
    // genuine .bed in the other order gets its own message.
    if (magic[2] != kBedMagic[2])
        throw InputError("PLINK file " + bedPath_ +
                         " is in individual-major order; only SNP-major .bed files are read");
    bed_.seekg(0, std::ios::end);
    const auto size = static_cast<long long>(bed_.tellg());
    // Four calls fit in a byte and each variant starts on a new one: 5 samples take 2 bytes, so 10
    // variants need 3 + 20 = 23 bytes with the header.
    const long long bytesPerVariant = (samples_ + 3) / 4;
    const long long expected = 3 + bytesPerVariant * static_cast<long long>(variantName_.size());
    if (size != expected)
        throw InputError("PLINK file " + bedPath_ + " holds " + std::to_string(size) + " bytes; " +
                         std::to_string(variantName_.size()) + " variants of " +
                         std::to_string(samples_) + " samples need " + std::to_string(expected));
    bytes_.resize(static_cast<std::size_t>(bytesPerVariant));
}

int PlinkSet::findVariant(const std::string& name) const {
    const auto it = variantIndex_.find(name);
    return it == variantIndex_.end() ? -1 : it->second;
}

void PlinkSet::readVariant(int v, std::vector<PlinkCall>& out) {
    const auto width = static_cast<std::streamsize>(bytes_.size());
    bed_.seekg(3 + static_cast<std::streamoff>(v) * width);
    bed_.read(reinterpret_cast<char*>(bytes_.data()), width);
    if (!bed_) throw InputError("PLINK file " + bedPath_ + " could not be read");
    out.resize(samples_);
    // The first sample of a byte sits in its lowest two bits: sample 5 is in byte 1, shifted right
    // by 2. The values of PlinkCall equal the stored bit patterns, so a cast is enough.
    for (int s = 0; s < samples_; ++s)
        out[s] = static_cast<PlinkCall>((bytes_[s >> 2] >> (2 * (s & 3))) & 3);
}

int AlleleCount(PlinkCall call, bool countSecond) {
    switch (call) {
        case PlinkCall::kHomozygousFirst:
            return countSecond ? 0 : 2;
        case PlinkCall::kHeterozygous:
            return 1;
        case PlinkCall::kHomozygousSecond:
            return countSecond ? 2 : 0;
        case PlinkCall::kMissing:
            break;
    }
    return -1;
}

}  // namespace arraycnv
