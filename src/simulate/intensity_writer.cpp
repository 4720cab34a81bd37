/*
 * Formats a sample's marker values as text and writes them to a file. WriteIntensityFile puts down
 * the header, then sends the map's markers and any X and Y markers through WriteLines, which fills
 * a shared buffer and empties it before returning. SignalAsRead formats with the same PutFloat, so
 * a change to the number format reaches both the file and the value predicted from it.
 */
#include "simulate/intensity_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "text_io/input_error.h"
#include "text_io/write_failure.h"

namespace arraycnv {
namespace {

// Returns the position after the last character and adds no terminator. NaN is spelled out by hand
// because std::to_chars would write it in lower case.
char* PutFloat(char* at, char* end, float value) {
    if (std::isnan(value)) {
        for (const char* c = "NaN"; *c; ++c) *at++ = *c;
        return at;
    }
    return std::to_chars(at, end, value).ptr;
}

}  // namespace

float SignalAsRead(float value) {
    if (std::isnan(value)) return value;
    char text[32];
    const char* end = PutFloat(text, text + sizeof text, value);
    double parsed = 0.0;
    std::from_chars(text, end, parsed);
    return static_cast<float>(parsed);
}

namespace {

// Writes the lines of n markers, names[i] with baf[i] and lrr[i], through one buffer for
// many lines (a line holds a name and two floats of at most 16 characters); false when a
// write fails.
bool WriteLines(std::FILE* file, const std::vector<std::string>& names,
                const std::vector<float>& baf, const std::vector<float>& lrr,
                std::vector<char>& buffer) {
    bool ok = true;
    std::size_t used = 0;
    for (std::size_t i = 0; i < names.size() && ok; ++i) {
        const std::string& name = names[i];
        // Two values of at most 16 characters, two tabs and a line break make 35, so 40 bytes
        // beyond the name hold a whole line.
        if (used + name.size() + 40 > buffer.size()) {
            ok = std::fwrite(buffer.data(), 1, used, file) == used;
            used = 0;
            // Growing is done after the flush, when the buffer holds nothing still to be written.
            if (name.size() + 40 > buffer.size()) buffer.resize(name.size() + 40);
        }
        char* at = buffer.data() + used;
        char* end = buffer.data() + buffer.size();
        at = std::copy(name.begin(), name.end(), at);
        *at++ = '\t';
        at = PutFloat(at, end, baf[i]);
        *at++ = '\t';
        at = PutFloat(at, end, lrr[i]);
        *at++ = '\n';
        used = static_cast<std::size_t>(at - buffer.data());
    }
    return ok && std::fwrite(buffer.data(), 1, used, file) == used;
}

}  // namespace

void WriteIntensityFile(const std::string& path, const std::string& id, const MarkerMap& map,
                        const std::vector<float>& baf, const std::vector<float>& lrr,
                        const SexChromosomeSignals* sexChromosomes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw WriteFailure("Intensity file", path, errno, "created");
    const std::string header = "Name\t" + id + ".B Allele Freq\t" + id + ".Log R Ratio\n";
    bool ok = std::fputs(header.c_str(), file) >= 0;
    std::vector<char> buffer(1 << 20);
    ok = ok && WriteLines(file, map.name, baf, lrr, buffer);
    if (sexChromosomes)
        ok = ok && WriteLines(file, sexChromosomes->names, sexChromosomes->baf, sexChromosomes->lrr,
                              buffer);
    // The file is closed even after a failed write, and the result of closing counts too, since
    // buffered data may fail only then.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) throw WriteFailure("Intensity file", path);
}

}  // namespace arraycnv
