/*
 * Saves the reference tables, already parsed, in one binary file and restores them from it as long
 * as the sources have not changed. ReferenceSources lists the source files; CachePath turns their
 * paths into a file name, and ReferenceKey their sizes, times and checksums into a key stored in
 * the cache. WriteReferenceCache lays the tables out through Writer behind a checksummed Header,
 * and LoadReferenceCache reads them through Reader in the same order. As the payload carries no
 * field names or types, the two functions must change together.
 */
#include "store/reference_cache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <type_traits>

#include "store/checksum.h"

namespace arraycnv {
namespace {

constexpr char kMagic[8] = {'A', 'C', 'N', 'V', 'R', 'E', 'F', '\0'};
// Stands in the header and in the key text; raising it makes LoadReferenceCache refuse caches of
// the former layout.
constexpr std::uint32_t kFormatVersion = 2;

// A read-only mapping of a whole file.
class MappedFile {
public:
    // An empty file leaves ok() false, since mmap takes no zero length. The descriptor can be
    // closed at once, as the mapping stays valid without it.
    explicit MappedFile(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0) return;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_size > 0) {
            void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE,
                             fd, 0);
            if (p != MAP_FAILED) {
                data_ = static_cast<const unsigned char*>(p);
                size_ = static_cast<std::size_t>(st.st_size);
            }
        }
        ::close(fd);
    }
    ~MappedFile() {
        if (data_ != nullptr) ::munmap(const_cast<unsigned char*>(data_), size_);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    bool ok() const { return data_ != nullptr; }
    const unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

class Writer {
public:
    template <typename T>
    void put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&value, sizeof value);
    }
    void bytes(const void* p, std::size_t n) {
        const auto* c = static_cast<const char*>(p);
        buffer_.append(c, n);
    }
    void text(const std::string& s) {
        put(static_cast<std::uint64_t>(s.size()));
        bytes(s.data(), s.size());
    }
    // Shape first, then the elements: a 2 by 3 matrix of floats takes 4 + 4 + 24 = 32 bytes.
    template <typename T>
    void matrix(const Matrix<T>& m) {
        put(static_cast<std::int32_t>(m.num_rows()));
        put(static_cast<std::int32_t>(m.num_cols()));
        bytes(m.data(), sizeof(T) * static_cast<std::size_t>(m.num_rows()) *
                            static_cast<std::size_t>(m.num_cols()));
    }
    template <typename T>
    void vector(const Vector<T>& v) {
        put(static_cast<std::int32_t>(v.dim()));
        bytes(v.data(), sizeof(T) * static_cast<std::size_t>(v.dim()));
    }
    std::string& buffer() { return buffer_; }

private:
    std::string buffer_;
};

// Reads what Writer wrote; any read past the end marks the whole cache unusable.
class Reader {
public:
    Reader(const unsigned char* p, std::size_t n) : p_(p), end_(p + n) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return p_ == end_; }
    template <typename T>
    T get() {
        // Zeroed first, so that a failed read yields 0 and a caller may make several reads before
        // it asks ok().
        T value{};
        bytes(&value, sizeof value);
        return value;
    }
    void bytes(void* out, std::size_t n) {
        // Compares with the bytes left instead of forming p_ + n, which could pass beyond the
        // mapping. Once ok_ is false it stays so, and p_ no longer moves.
        if (!ok_ || static_cast<std::size_t>(end_ - p_) < n) {
            ok_ = false;
            return;
        }
        if (n == 0) return;  // an empty table has no storage to copy into
        std::memcpy(out, p_, n);
        p_ += n;
    }
    std::string text() {
        const auto n = get<std::uint64_t>();
        if (!ok_ || static_cast<std::uint64_t>(end_ - p_) < n) {
            ok_ = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(p_), static_cast<std::size_t>(n));
        p_ += n;
        return s;
    }
    template <typename T>
    bool matrix(Matrix<T>& m) {
        const auto rows = get<std::int32_t>(), cols = get<std::int32_t>();
        // The size is compared with the bytes left before resize, so that a damaged shape fails
        // here instead of asking for the memory.
        if (!ok_ || rows < 0 || cols < 0 ||
            static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(cols) * sizeof(T) >
                static_cast<std::uint64_t>(end_ - p_))
            return ok_ = false;
        m.resize(rows, cols);
        bytes(m.data(), sizeof(T) * static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
        return ok_;
    }
    template <typename T>
    bool vector(Vector<T>& v) {
        const auto n = get<std::int32_t>();
        if (!ok_ || n < 0 ||
            static_cast<std::uint64_t>(n) * sizeof(T) > static_cast<std::uint64_t>(end_ - p_))
            return ok_ = false;
        v.resize(n);
        bytes(v.data(), sizeof(T) * static_cast<std::size_t>(n));
        return ok_;
    }

private:
    const unsigned char* p_;
    const unsigned char* end_;
    bool ok_ = true;
};

// 32 bytes without padding: reserved fills the gap before the 64-bit fields, so the record can be
// written and read as raw bytes.
struct Header {
    char magic[8];
    std::uint32_t version;
    std::uint32_t reserved;
    std::uint64_t payloadSize;
    std::uint64_t payloadChecksum;
};

}  // namespace

std::vector<std::string> ReferenceSources(const std::string& mapPath, const std::string& configDir,
                                          const std::string& pDelPath, const std::string& pDupPath,
                                          const std::string& genotypePath) {
    return {mapPath,
            configDir + "/corLD.std.0.05.txt",
            configDir + "/NCP.BAF.mean.adjusted.txt",
            configDir + "/z.score.all.BAF.all.maf.adjusted.mean.0.var.1.txt",
            configDir + "/p.segment.txt",
            pDelPath,
            pDupPath,
            genotypePath};
}

// One line per source: path, size, modification time, checksum. Since the time is in it, a source
// rewritten with the same contents also makes the cache stale. A source that is missing, is no
// regular file, or has contents that cannot be mapped gives no key.
std::optional<std::string> ReferenceKey(const std::vector<std::string>& sources) {
    std::string key = "arraycnv reference cache format " + std::to_string(kFormatVersion) + "\n";
    for (const std::string& path : sources) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
        std::uint64_t sum = 0;
        if (st.st_size > 0) {
            MappedFile file(path);
            if (!file.ok()) return std::nullopt;
            sum = Checksum(file.data(), file.size());
        }
        // The longest line has 70 characters: 20 each for size and seconds, 9 for nanoseconds, 16
        // for the checksum, 5 separators. The path, whatever its length, stays outside the buffer.
        char line[128];
        std::snprintf(line, sizeof line, "\t%lld\t%lld.%09ld\t%016llx\n",
                      static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
                      st.st_mtim.tv_nsec, static_cast<unsigned long long>(sum));
        key += path + line;
    }
    return key;
}

// Only the paths enter the name, so a changed source leads to the same file, whose key then no
// longer matches and which the next write replaces. The newline keeps lists apart: "a", "bc" and
// "ab", "c" would otherwise join to the same text.
std::string CachePath(const std::string& cacheDir, const std::vector<std::string>& sources) {
    std::string joined;
    for (const std::string& s : sources) joined += s + '\n';
    char name[64];
    std::snprintf(name, sizeof name, "/arraycnv-reference-%016llx.cache",
                  static_cast<unsigned long long>(Checksum(
                      reinterpret_cast<const unsigned char*>(joined.data()), joined.size())));
    return cacheDir + name;
}

bool WriteReferenceCache(const std::string& path, const std::string& key, const Intensity& store,
                         const LoadedTables& tables) {
    // The payload is built whole in memory, as the header before it needs its size and checksum.
    Writer w;
    w.text(key);
    w.vector(store.markerCount);
    w.vector(store.chrStart);
    for (int c = 1; c <= 22; ++c) {
        w.put(static_cast<std::int32_t>(store.markerName[c].dim()));
        for (const std::string& name : store.markerName[c]) w.text(name);
        w.vector(store.markerPosition[c]);
    }
    w.put(static_cast<std::uint64_t>(store.markerPlace.size()));
    for (const auto& [name, place] : store.markerPlace) {
        w.text(name);
        w.put(static_cast<std::int32_t>(place.chr));
        w.put(static_cast<std::int32_t>(place.index));
    }
    w.matrix(store.zScoreTable);
    w.matrix(store.pSegmentTable);
    w.vector(store.corLDStd);
    w.vector(store.ncpBAFMean);
    w.matrix(tables.pDelTable);
    w.matrix(tables.pDupTable);
    for (int c = 1; c <= 22; ++c) w.matrix(tables.genotypes[c]);
    w.vector(tables.populationBAF);

    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kFormatVersion;
    header.payloadSize = w.buffer().size();
    header.payloadChecksum = Checksum(reinterpret_cast<const unsigned char*>(w.buffer().data()),
                                      w.buffer().size());

    // A cache folder that does not exist yet is made; failing that, the write below fails.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    // Written beside the target under a name holding the process id, then renamed over it: a
    // reader sees the old cache or the new one, not half a file, and two processes do not write
    // into the same temporary.
    const std::string temporary = path + ".tmp." + std::to_string(::getpid());
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = std::fwrite(&header, sizeof header, 1, f) == 1 &&
              std::fwrite(w.buffer().data(), 1, w.buffer().size(), f) == w.buffer().size();
    // fclose stands first so that the file is closed even after a failed write; it also flushes,
    // so a full disk may show only here.
    ok = std::fclose(f) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

bool LoadReferenceCache(const std::string& path, const std::string& key, Intensity& store,
                        LoadedTables& tables) {
    MappedFile file(path);
    // The size test comes first, as the subtraction from file.size() below would otherwise wrap
    // around.
    if (!file.ok() || file.size() < sizeof(Header)) return false;
    Header header;
    std::memcpy(&header, file.data(), sizeof header);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kFormatVersion ||
        header.payloadSize != file.size() - sizeof header)
        return false;
    const unsigned char* payload = file.data() + sizeof header;
    if (Checksum(payload, header.payloadSize) != header.payloadChecksum) return false;

    Reader r(payload, header.payloadSize);
    // A cache written for sources that have since changed ends here, before its tables are read.
    if (r.text() != key || !r.ok()) return false;
    // Tables are read into locals, so store and tables keep their contents when a later read
    // fails.
    Intensity loaded;
    LoadedTables read;
    loaded.InitialIntensity();
    if (!r.vector(loaded.markerCount) || !r.vector(loaded.chrStart)) return false;
    for (int c = 1; c <= 22; ++c) {
        const auto n = r.get<std::int32_t>();
        if (!r.ok() || n < 0) return false;
        loaded.markerName[c].resize(n);
        for (int i = 0; i < n && r.ok(); ++i) loaded.markerName[c][i] = r.text();
        if (!r.vector(loaded.markerPosition[c])) return false;
    }
    const auto places = r.get<std::uint64_t>();
    // Each entry takes at least 16 bytes (an 8-byte length and two 4-byte numbers), so a count
    // above the payload's size is false and must not reach reserve.
    if (!r.ok() || places > header.payloadSize) return false;
    loaded.markerPlace.reserve(static_cast<std::size_t>(places));
    for (std::uint64_t i = 0; i < places && r.ok(); ++i) {
        std::string name = r.text();
        const int chr = r.get<std::int32_t>();
        const int index = r.get<std::int32_t>();
        loaded.markerPlace.emplace(std::move(name), MarkerPlace{chr, index});
    }
    if (!r.ok() || !r.matrix(loaded.zScoreTable) || !r.matrix(loaded.pSegmentTable) ||
        !r.vector(loaded.corLDStd) || !r.vector(loaded.ncpBAFMean) || !r.matrix(read.pDelTable) ||
        !r.matrix(read.pDupTable))
        return false;
    for (int c = 1; c <= 22; ++c)
        if (!r.matrix(read.genotypes[c])) return false;
    // Bytes left over mean another layout. Chromosomes 1 to 22 serve directly as indices, so
    // markerCount has 23 entries, and chrStart one more for the end of the last autosome.
    if (!r.vector(read.populationBAF) || !r.atEnd() || loaded.markerCount.dim() != 23 || loaded.chrStart.dim() != 24) return false;

    // The labels are not in the cache; they come from the freshly initialised loaded.
    store.chrLabel = loaded.chrLabel;
    store.chrNumberOfLabel = loaded.chrNumberOfLabel;
    store.markerCount = loaded.markerCount;
    store.chrStart = loaded.chrStart;
    for (int c = 1; c <= 22; ++c) {
        store.markerName[c] = std::move(loaded.markerName[c]);
        store.markerPosition[c] = std::move(loaded.markerPosition[c]);
    }
    store.markerPlace = std::move(loaded.markerPlace);
    store.zScoreTable = std::move(loaded.zScoreTable);
    store.pSegmentTable = std::move(loaded.pSegmentTable);
    store.corLDStd = std::move(loaded.corLDStd);
    store.ncpBAFMean = std::move(loaded.ncpBAFMean);
    tables = std::move(read);
    return true;
}

}  // namespace arraycnv
