/*
 * Writes, reads and enforces the tab-separated text that records a reference folder's files with
 * their sizes and checksums. ManifestText and ParseManifest are counterparts built on the same
 * escaping and hex helpers, so a change to one side needs the matching change on the other.
 * Parsing settles the form of the lines, while AutosomeLabelsOfManifest and NamingRuleOfManifest
 * judge the chromosome labels and the naming rule when a caller needs them. CheckManifestSizes and
 * CheckManifestDigest then compare real files with the entries, and both report a mismatch through
 * Differs, which throws.
 */
#include "reference_folder/reference_manifest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "text_io/input_error.h"
#include "text_io/write_failure.h"
#include "text_io/text_fields.h"

namespace arraycnv {
namespace {

// Tabs separate fields and newlines end records, so neither may stand raw in a value. The
// backslash is escaped as well; otherwise a value holding a backslash followed by t would come
// back as a tab.
std::string Escaped(std::string_view value) {
    std::string text;
    for (char c : value) {
        if (c == '\\')
            text += "\\\\";
        else if (c == '\t')
            text += "\\t";
        else if (c == '\n')
            text += "\\n";
        else
            text += c;
    }
    return text;
}

// The value of an escaped text; false on a backslash that starts no known escape.
bool Unescaped(std::string_view text, std::string& value) {
    value.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            value += text[i];
            continue;
        }
        // Moves on to the character after the backslash; a text ending in a single backslash has
        // none and is refused.
        if (++i == text.size()) return false;
        if (text[i] == '\\')
            value += '\\';
        else if (text[i] == 't')
            value += '\t';
        else if (text[i] == 'n')
            value += '\n';
        else
            return false;
    }
    return true;
}

std::string Hex(std::uint64_t value) {
    // Sixteen digits and the terminating null. Zero padding keeps the length fixed, as ParseHex
    // requires: 255 becomes 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Takes only what Hex writes: exactly 16 digits, lower case. Sixteen digits of 4 bits fill the
// 64-bit value, so the shifts below lose nothing. On false, value may hold a partial result.
bool ParseHex(std::string_view text, std::uint64_t& value) {
    if (text.size() != 16) return false;
    value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return false;
        // Each digit moves the earlier ones up by 4 bits: for the digits 1 and f, 1 becomes 16,
        // and 16 | 15 gives 31.
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return true;
}

std::string ManifestPath(const std::string& folder) { return folder + "/" + kManifestFile; }

// The message for a folder file that is not what its manifest says.
[[noreturn]] void Differs(const std::string& folder, const std::string& name,
                          const std::string& how) {
    throw InputError("Reference file " + folder + "/" + name + " " + how +
                     ": the folder is not the reference its manifest " + ManifestPath(folder) +
                     " describes; rebuild it with arraycnv-reference, or remove the manifest "
                     "to use the files as they are");
}

// Reads a whole file; false when it cannot be opened or read.
bool ReadWhole(const std::string& path, std::string& text, int& error) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) {
        // Handed back so that ReadReferenceManifest can tell a folder without a manifest from a
        // manifest that cannot be opened.
        error = errno;
        return false;
    }
    char block[1 << 14];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, f.get())) > 0;)
        text.append(block, got);
    // fread returns 0 both at the end of the file and on an error, and only ferror tells them
    // apart. Any read error is passed on as EIO, which the caller does not take for a missing
    // manifest.
    error = std::ferror(f.get()) ? EIO : 0;
    return error == 0;
}

}  // namespace

// The pointer leads into files, so it holds only until that vector is changed; null means the name
// is not listed.
const ManifestFile* ReferenceManifest::find(std::string_view name) const {
    for (const ManifestFile& file : files)
        if (file.name == name) return &file;
    return nullptr;
}

// The lines that describe the marker map, in the order ManifestText writes them. The two sex
// chromosome keys appear together or not at all, because ReadValue refuses an empty
// sex_chromosomes value.
std::vector<std::pair<std::string, std::string>> MapKeys(const ReferenceManifest& m) {
    std::string chromosomes;
    // The comma goes before every label but the first: 1, 2 and 3 give "1,2,3".
    for (const std::string& label : m.chromosomes)
        chromosomes += (chromosomes.empty() ? "" : ",") + label;
    std::vector<std::pair<std::string, std::string>> keys = {{"names", m.names},
                                                             {"chromosomes", chromosomes}};
    if (!m.sexChromosomes.empty()) {
        keys.emplace_back("sex_chromosomes", m.sexChromosomes);
        keys.emplace_back("pseudoautosomal", RangesText(m.pseudoautosomal));
    }
    keys.emplace_back("markers", std::to_string(m.markers));
    return keys;
}

std::string ManifestText(const ReferenceManifest& m) {
    std::string text = "format\t" + std::to_string(m.format) + "\n";
    for (const auto& [key, value] : MapKeys(m)) text += key + "\t" + Escaped(value) + "\n";
    text += "platform\t" + std::to_string(m.platform) + "\n";
    text += "options\t" + Escaped(m.options) + "\n";
    if (!m.builder.empty()) text += "builder\t" + Escaped(m.builder) + "\n";
    for (const ManifestFile& f : m.files)
        text += "file\t" + Escaped(f.name) + "\t" + std::to_string(f.digest.size) + "\t" +
                Hex(f.digest.checksum) + "\n";
    return text;
}

namespace {

// One line of a manifest, for its messages.
struct ManifestLine {
    // Held by reference, so a ManifestLine must not outlive the path it was made with.
    const std::string& path;
    long number;

    [[noreturn]] void fail(const std::string& why) const {
        throw InputError("Reference manifest " + path + " line " + std::to_string(number) + ": " +
                         why);
    }
};

// The format number of the first line, which must be kManifestFormat.
int ReadFormatLine(const ManifestLine& line, const std::vector<std::string_view>& fields) {
    int format = 0;
    // Reading fields[0] relies on ParseManifest having refused lines of fewer than two fields.
    if (fields[0] != "format" || fields.size() != 2 || !ParseInt(fields[1], format))
        line.fail("the first line must be 'format', a tab and the format number");
    if (format != kManifestFormat)
        line.fail("format " + std::to_string(format) + " is not one this arraycnv reads (" +
                  std::to_string(kManifestFormat) + ")");
    return format;
}

// A "file" line's entry, added to m.files.
void ReadFileLine(const ManifestLine& line, const std::vector<std::string_view>& fields,
                  ReferenceManifest& m) {
    ManifestFile file;
    // A name with a slash is refused: entries are looked up by bare file name and joined directly
    // to the folder's path.
    if (fields.size() != 4 || !Unescaped(fields[1], file.name) || file.name.empty() ||
        file.name.find('/') != std::string::npos || !ParseUint64(fields[2], file.digest.size) ||
        !ParseHex(fields[3], file.digest.checksum))
        line.fail("expected 'file', a file name, its size and a 16-digit checksum, tab-separated");
    // find returns the first match, so a second entry of the same name would never be used for a
    // digest comparison.
    if (m.find(file.name) != nullptr) line.fail("file " + file.name + " is listed twice");
    m.files.push_back(std::move(file));
}

// The comma-separated chromosome labels of value, none when it is empty.
std::vector<std::string> ChromosomeLabels(const ManifestLine& line, const std::string& value) {
    std::vector<std::string> labels;
    // The <= lets a trailing comma be noticed: for "1,2," begin reaches 4, the size, and the empty
    // label there fails. For "1,2" begin ends at 4, past the size of 3, and the loop stops.
    for (std::size_t begin = 0; !value.empty() && begin <= value.size();) {
        const std::size_t comma = std::min(value.find(',', begin), value.size());
        if (comma == begin) line.fail("an empty chromosome label");
        labels.push_back(value.substr(begin, comma - begin));
        begin = comma + 1;
    }
    return labels;
}

// Sets the field of a one-value key; keys this build does not know are ignored.
void ReadValue(const ManifestLine& line, std::string_view key, const std::string& value,
               ReferenceManifest& m) {
    if (key == "names") {
        m.names = value;
    } else if (key == "chromosomes") {
        // Only the list's form is checked here; whether the labels are autosomes in number order
        // is left to AutosomeLabelsOfManifest.
        m.chromosomes = ChromosomeLabels(line, value);
    } else if (key == "sex_chromosomes") {
        if (value != "X" && value != "Y" && value != "X,Y")
            line.fail("sex_chromosomes must be X, Y or X,Y");
        m.sexChromosomes = value;
    } else if (key == "pseudoautosomal") {
        if (!ParseRanges(value, m.pseudoautosomal))
            line.fail("pseudoautosomal must be ranges FIRST-LAST, comma-separated");
    } else if (key == "markers") {
        std::uint64_t markers = 0;
        if (!ParseUint64(value, markers)) line.fail("markers must be a count");
        m.markers = static_cast<long long>(markers);
    } else if (key == "platform") {
        if (!ParseInt(value, m.platform)) line.fail("platform must be a number");
    } else if (key == "options") {
        m.options = value;
    } else if (key == "builder") {
        m.builder = value;
    }
}

}  // namespace

ReferenceManifest ParseManifest(std::string_view text, const std::string& path) {
    ReferenceManifest m;
    // Cleared so that a format still 0 after the loop shows that the text had no line at all.
    m.format = 0;
    long lineNumber = 0;
    std::vector<std::string_view> fields;
    std::string value;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Without a newline, end is npos and substr takes all that is left, so a last line lacking
        // its line end is still read.
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const ManifestLine where{path, ++lineNumber};
        SplitTabs(line, fields);
        if (fields.size() < 2) where.fail("expected a key and a value separated by a tab");
        const std::string_view key = fields[0];
        if (lineNumber == 1) {
            m.format = ReadFormatLine(where, fields);
        } else if (key == "file") {
            ReadFileLine(where, fields, m);
        } else {
            // The other keys hold one value, which may itself contain no tab.
            if (fields.size() != 2 || !Unescaped(fields[1], value))
                where.fail("the value of '" + std::string(key) + "' is malformed");
            ReadValue(where, key, value, m);
        }
    }
    if (m.format == 0)
        throw InputError("Reference manifest " + path +
                         " is empty; the first line must be 'format', a tab and the format number");
    return m;
}

std::optional<ReferenceManifest> ReadReferenceManifest(const std::string& folder) {
    const std::string path = ManifestPath(folder);
    std::string text;
    int error = 0;
    if (!ReadWhole(path, text, error)) {
        // Only a missing manifest counts as none. Any other failure, such as a lack of permission,
        // throws, because returning nothing would let the run go on with its checks silently
        // switched off.
        if (error == ENOENT || error == ENOTDIR) return std::nullopt;  // no folder, or no manifest
        throw InputError("Reference manifest " + path +
                         " could not be read: " + std::strerror(error));
    }
    return ParseManifest(text, path);
}

std::string FolderOf(const std::string& path) {
    // "ref/a.pfb" gives "ref" and "a.pfb" gives ".". "/a.pfb" gives an empty text, which still
    // leads to the root once ManifestPath adds its slash.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::vector<std::string> AutosomeLabelsOfManifest(const ReferenceManifest& manifest,
                                                  const std::string& path) {
    const std::string where = "Reference manifest " + path + ": ";
    if (manifest.chromosomes.empty())
        throw InputError("Reference manifest " + path + " lists no chromosome");
    if (manifest.chromosomes.size() > static_cast<std::size_t>(kMostAutosomes))
        throw InputError(where + "it lists " + std::to_string(manifest.chromosomes.size()) +
                         " autosomes, more than the " + std::to_string(kMostAutosomes) +
                         " this arraycnv calls");
    // Labels are indexed by chromosome number, so index 0 is an empty placeholder. Numbers the
    // manifest leaves out stay empty too: 1, 2 and 5 give six entries with 3 and 4 blank.
    std::vector<std::string> labels(1);
    for (const std::string& label : manifest.chromosomes) {
        const int c = ChromosomeNumberOfLabel(label);
        if (c < 1 || c > kMostAutosomes)
            throw InputError(where + "chromosome '" + label +
                             "' is not an autosome this arraycnv "
                             "calls (labelled N or chrN, N from 1 to " +
                             std::to_string(kMostAutosomes) + ")");
        // The size is one more than the last number accepted, so a smaller c is a repeat or out of
        // order. After 1 and 2 the size is 3: another 2 fails and 3 passes. The first label cannot
        // fail here, as c is at least 1.
        if (c < static_cast<int>(labels.size()))
            throw InputError(where + "chromosome '" + label + "' is listed after '" +
                             labels.back() + "': autosomes are listed once each, in number order");
        labels.resize(static_cast<std::size_t>(c) + 1);
        labels.back() = label;
    }
    // Callers get at least kClassicAutosomes + 1 entries, however few the manifest lists; the
    // added ones are empty.
    if (labels.size() < static_cast<std::size_t>(kClassicAutosomes) + 1)
        labels.resize(static_cast<std::size_t>(kClassicAutosomes) + 1);
    return labels;
}

MapReading MapReadingOf(const std::string& mapPath) {
    const std::string folder = FolderOf(mapPath);
    const std::optional<ReferenceManifest> manifest = ReadReferenceManifest(folder);
    MapReading reading;
    // Without a manifest the defaults of MapReading apply unchanged.
    if (!manifest) return reading;
    // One less than the size, because index 0 stands for no chromosome.
    reading.autosomes =
        static_cast<int>(AutosomeLabelsOfManifest(*manifest, ManifestPath(folder)).size()) - 1;
    reading.names = NamingRuleOfManifest(*manifest, ManifestPath(folder));
    return reading;
}

MarkerNamingRule NamingRuleOfManifest(const ReferenceManifest& manifest, const std::string& path) {
    const std::optional<MarkerNamingRule> names = ParseMarkerNamingRule(manifest.names);
    if (!names)
        throw InputError("Reference manifest " + path + ": marker naming rule '" + manifest.names +
                         "' is not one this arraycnv reads (all, classic)");
    return *names;
}

std::vector<PositionRange> PseudoautosomalRangesOf(
    const std::optional<ReferenceManifest>& manifest) {
    // The manifest's ranges count only when it names sex chromosomes, and are then used even if
    // the list is empty. In every other case the default ranges apply.
    return manifest && !manifest->sexChromosomes.empty() ? manifest->pseudoautosomal
                                                         : kDefaultPseudoautosomalRanges;
}

void WriteReferenceManifest(const std::string& folder, const ReferenceManifest& manifest) {
    // Through a temporary name and a rename: a manifest there already is replaced, never
    // written through (it may be a link to another folder's).
    const std::string path = ManifestPath(folder);
    // The temporary lies in the same folder because rename cannot move a file across file systems.
    const std::string temporary = path + ".tmp";
    const std::string text = ManifestText(manifest);
    std::FILE* f = std::fopen(temporary.c_str(), "w");
    if (!f) throw WriteFailure("Reference manifest", path);
    bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose writes out what is still buffered, so a full disk may show only here. It stands
    // before the && so that the file is closed even after a short write.
    written = std::fclose(f) == 0 && written;
    if (written) written = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!written) {
        // Saved first, since remove may overwrite errno before the exception is made.
        const int error = errno;
        std::remove(temporary.c_str());
        throw WriteFailure("Reference manifest", path, error);
    }
}

ContentDigest DigestFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        // errno is kept before close can change it; fd is negative when the open itself failed.
        const int error = errno;
        if (fd >= 0) ::close(fd);
        throw InputError("File " + path + " could not be read: " + std::strerror(error));
    }
    ChecksumStream checksum(static_cast<std::uint64_t>(st.st_size));
    // Counted from the bytes read rather than taken from st_size, so that the digest's size
    // describes the same content as its checksum.
    std::uint64_t size = 0;
    std::unique_ptr<unsigned char[]> block(new unsigned char[1 << 20]);
    for (;;) {
        const ssize_t got = ::read(fd, block.get(), 1 << 20);
        if (got == 0) break;
        if (got < 0) {
            // A signal interrupted the read before any data arrived, so it is simply tried again.
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            throw InputError("File " + path + " could not be read: " + std::strerror(error));
        }
        checksum.add(block.get(), static_cast<std::size_t>(got));
        size += static_cast<std::uint64_t>(got);
    }
    ::close(fd);
    return ContentDigest{size, checksum.finish()};
}

// Looks only at file sizes, which is cheap enough to do before loading, and stops at the first
// difference because Differs throws. Content changed without a change of size is left to
// CheckManifestDigest.
void CheckManifestSizes(const std::string& folder, const ReferenceManifest& manifest) {
    for (const ManifestFile& file : manifest.files) {
        struct stat st {};
        // stat follows links, so a linked file is judged by the size of its target.
        if (::stat((folder + "/" + file.name).c_str(), &st) != 0)
            Differs(folder, file.name,
                    errno == ENOENT
                        ? std::string("is missing")
                        : "cannot be examined (" + std::string(std::strerror(errno)) + ")");
        if (static_cast<std::uint64_t>(st.st_size) != file.digest.size)
            Differs(folder, file.name,
                    "has " + std::to_string(st.st_size) + " bytes, not the " +
                        std::to_string(file.digest.size) + " recorded");
    }
}

void CheckManifestDigest(const std::string& folder, const ReferenceManifest& manifest,
                         const std::string& name, const ContentDigest& digest) {
    const ManifestFile* file = manifest.find(name);
    // A file the run reads is one the builder wrote; unlisted, it would go unchecked.
    if (file == nullptr) Differs(folder, name, "is read by the run but not listed in the manifest");
    if (file->digest == digest) return;
    // Sizes are compared first because a differing length tells the user more than two checksums.
    // The size here is that of the bytes read, so it can differ even if CheckManifestSizes passed
    // earlier.
    if (file->digest.size != digest.size)
        Differs(folder, name,
                "had " + std::to_string(digest.size) + " bytes when read, not the " +
                    std::to_string(file->digest.size) + " recorded");
    Differs(folder, name,
            "has other content than recorded (checksum " + Hex(digest.checksum) + ", recorded " +
                Hex(file->digest.checksum) + ")");
}

}  // namespace arraycnv
