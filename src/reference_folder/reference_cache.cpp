#include "reference_folder/reference_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <type_traits>

#include "text_io/checksum.h"
#include "text_io/mapping_guard.h"
#include "reference_folder/reference_files.h"
#include "reference_folder/reference_manifest.h"
#include "text_io/process_mark.h"

namespace arraycnv {

// Reference image, format 5: laid out so that a run maps it read-only and uses it where it
// lies. Every field has a fixed width and little-endian byte order; there are no pointers,
// only byte offsets from the start of the file.
//
//   header, 64 bytes at offset 0:
//      0  char[8]  magic "ACNVIMG\0"
//      8  u32      format version (5)
//     12  u32      number of sections S
//     16  u64      file size in bytes
//     24  u64      MarkerPlaces::Hash("rs1") of the build that wrote the image: the name
//                  index's slots follow that hash, so a build hashing otherwise rebuilds
//     32  u64      checksum of the header (this field taken as 0), key and section table
//     40  u64      checksum of every byte after the section table, in pieces of
//                  kWriteBlock bytes, each piece's checksum the seed of the next; made when
//                  written, for tools, not checked at start
//     48  u64      key size K
//     56  u64      0
//   key, K bytes at 64: the text of ReferenceKey, compared whole at start.
//   section table, S entries of 32 bytes at the first multiple of 64 after the key:
//      0  u32 section id, 4 u32 element size in bytes, 8 u64 offset, 16 u64 element count,
//     24  u64 columns of a table (row-major), 0 for a list
//   sections, each at an offset that is a multiple of 64 (a cache line; and so aligned for
//   every element type), padded with zeros between them.
//
// Sections: marker count per chromosome (A + 1 i32 for A autosomes, slot 0 unused; A is 22
// for the classic reference) and chromosome start (A + 2 i32); marker positions (i32) and
// name offsets (u32, one more than markers) and name text, all in genome-wide marker order;
// the name index (MarkerPlaces: 32-byte entries, u64 slots, long-name text); the model tables
// (f32: z-score 1001 x 99, p.segment, corLD std, NCP BAF mean); the training panel (per
// marker, in genome-wide order, the three u64 bit masks of a GenotypeMatrix row: codes 0, 1,
// 2 of kPanelSize samples, 5 words each, 120 bytes);
// population B-allele frequency (f32, one per marker); each source's size and content
// checksum (two u64 each, in key order, made when the image was written: what a reference
// manifest records of a file); the number of map markers the panel file has lines for
// (i32; -1 when not counted); and, when the writing run made them (every run that writes an
// image does), the likelihood caller's tables (LikelihoodTables): the frequency it gives each
// marker (f64), each marker's frequency class (i32, -1 for none), each class's frequency
// (f64), each marker's transition matrix (i32) and the matrices (f64, a table of 36 columns).
// The tables are those of the model that the key names (its digest), so a build of another
// model rebuilds the image.
static_assert(std::endian::native == std::endian::little,
              "the reference image is written in the machine's byte order, little-endian");
static_assert(sizeof(MarkerPlaces::Entry) == 32 && sizeof(MarkerPlace) == 8);

namespace {

constexpr char kMagic[8] = {'A', 'C', 'N', 'V', 'I', 'M', 'G', '\0'};
constexpr std::uint32_t kFormatVersion = 5;
constexpr std::size_t kAlignment = 64;
constexpr std::size_t kWriteBlock = std::size_t{1} << 20;
constexpr std::string_view kTemporaryMark = ".cache.tmp.";
constexpr std::string_view kImagePrefix = "arraycnv-reference-";

struct Header {
    char magic[8];
    std::uint32_t version;
    std::uint32_t sectionCount;
    std::uint64_t fileSize;
    std::uint64_t hashProbe;
    std::uint64_t headerChecksum;
    std::uint64_t dataChecksum;
    std::uint64_t keySize;
    std::uint64_t reserved;
};
static_assert(sizeof(Header) == 64);

struct Section {
    std::uint32_t id;
    std::uint32_t elementSize;
    std::uint64_t offset;
    std::uint64_t count;
    std::uint64_t columns;
};
static_assert(sizeof(Section) == 32);

enum SectionId : std::uint32_t {
    kMarkerCount = 1,
    kChrStart,
    kPositions,
    kNameOffsets,
    kNameText,
    kPlaceEntries,
    kPlaceSlots,
    kPlaceLongText,
    kZScoreTable,
    kPSegmentTable,
    kCorLDStd,
    kNcpBAFMean,
    kPanel,
    kPopulationBAF,
    kSourceDigests,
    kPanelMarkers,
    kLikelihoodFrequency,
    kFrequencyClassOf,
    kClassFrequency,
    kMatrixOf,
    kTransitionMatrices,
    kSectionCount = kTransitionMatrices
};

std::uint64_t HashProbe() { return MarkerPlaces::Hash("rs1"); }

std::size_t AlignUp(std::size_t n) { return (n + kAlignment - 1) / kAlignment * kAlignment; }

std::uint64_t HeaderChecksum(Header header, const unsigned char* key, const Section* table) {
    header.headerChecksum = 0;
    std::uint64_t sum = Checksum(reinterpret_cast<const unsigned char*>(&header), sizeof header);
    sum = Checksum(key, header.keySize, sum);
    return Checksum(reinterpret_cast<const unsigned char*>(table),
                    sizeof(Section) * header.sectionCount, sum);
}

// Opens path for reading without waiting on a FIFO or device; -1 unless it is a regular file.
int OpenRegularFile(const std::string& path, struct stat& st) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A whole image mapped read-only for the life of the run's reference, its pages shared with
// every other process that maps it. A read fault (the file cut short by another program) ends
// the run with a message naming the file.
class MappedImage {
public:
    MappedImage(const void* data, std::size_t size) : data_(data), size_(size) {}
    ~MappedImage() {
        ReleaseMapping(data_);
        ::munmap(const_cast<void*>(data_), size_);
    }
    MappedImage(const MappedImage&) = delete;
    MappedImage& operator=(const MappedImage&) = delete;

private:
    const void* data_;
    std::size_t size_;
};

// Streams an image to a file: sections are appended through one block-sized buffer, so that
// writing never holds more than that block besides the loaded reference.
class ImageWriter {
public:
    explicit ImageWriter(int fd)
        : fd_(fd), buffer_(std::make_unique<unsigned char[]>(kWriteBlock)) {}

    bool ok() const { return ok_; }
    std::size_t position() const { return position_; }
    std::uint64_t dataChecksum() const { return dataSum_; }

    // Starts the data after a header region of n bytes (written last, by writeAt).
    void skipHeader(std::size_t n) {
        position_ = n;
        ok_ = ok_ && ::lseek(fd_, static_cast<off_t>(n), SEEK_SET) == static_cast<off_t>(n);
    }

    // Appends count elements of type T at the next aligned offset, as section id.
    template <typename T>
    void section(SectionId id, const T* data, std::size_t count, std::size_t columns = 0) {
        static_assert(std::is_trivially_copyable_v<T>);
        pad();
        table_.push_back(Section{id, sizeof(T), position_, count, columns});
        bytes(data, sizeof(T) * count);
    }
    // One section of parts laid end to end, as the elements of one list or table.
    template <typename T, typename Parts>
    void sectionOfParts(SectionId id, const Parts& parts, std::size_t columns = 0) {
        pad();
        table_.push_back(Section{id, sizeof(T), position_, 0, columns});
        for (const auto& [data, count] : parts) {
            bytes(data, sizeof(T) * count);
            table_.back().count += count;
        }
    }
    const std::vector<Section>& table() const { return table_; }

    // Sends what the buffer holds.
    void flush() {
        if (filled_ == 0) return;
        dataSum_ = Checksum(buffer_.get(), filled_, dataSum_);
        ok_ = ok_ && WriteAll(fd_, buffer_.get(), filled_);
        filled_ = 0;
    }

    // Writes n bytes at offset 0 of the file, outside the buffer.
    void writeAtStart(const void* data, std::size_t n) {
        ok_ = ok_ && ::lseek(fd_, 0, SEEK_SET) == 0 && WriteAll(fd_, data, n);
    }

private:
    static bool WriteAll(int fd, const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        while (n > 0) {
            const ssize_t done = ::write(fd, p, n);
            if (done < 0 && errno == EINTR) continue;
            if (done <= 0) return false;
            p += done;
            n -= static_cast<std::size_t>(done);
        }
        return true;
    }
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        while (n > 0 && ok_) {
            const std::size_t room = kWriteBlock - filled_;
            const std::size_t piece = std::min(room, n);
            std::memcpy(buffer_.get() + filled_, p, piece);
            filled_ += piece;
            position_ += piece;
            p += piece;
            n -= piece;
            if (filled_ == kWriteBlock) flush();
        }
    }
    void pad() {
        static constexpr unsigned char zeros[kAlignment] = {};
        bytes(zeros, AlignUp(position_) - position_);
    }

    int fd_;
    std::unique_ptr<unsigned char[]> buffer_;
    std::size_t filled_ = 0;
    std::size_t position_ = 0;
    std::uint64_t dataSum_ = 0;
    bool ok_ = true;
    std::vector<Section> table_;
};

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

// Reads the sections of a mapped image, checking that each lies within the file.
class ImageReader {
public:
    ImageReader(const unsigned char* data, std::size_t size, const Section* table, std::size_t n)
        : data_(data), size_(size), table_(table), count_(n) {}

    // The elements of section id and their count; nullptr when it is absent, misplaced or of
    // another element size. get also wants the expected count.
    template <typename T>
    const T* find(SectionId id, std::uint64_t& count, std::uint64_t* columns = nullptr) const {
        for (std::size_t k = 0; k < count_; ++k) {
            const Section& s = table_[k];
            if (s.id != id) continue;
            if (s.elementSize != sizeof(T) || s.offset % kAlignment != 0 || s.offset > size_ ||
                s.count > (size_ - s.offset) / sizeof(T))
                return nullptr;
            count = s.count;
            if (columns != nullptr) *columns = s.columns;
            return reinterpret_cast<const T*>(data_ + s.offset);
        }
        return nullptr;
    }
    template <typename T>
    const T* get(SectionId id, std::uint64_t expected) const {
        std::uint64_t count = 0;
        const T* p = find<T>(id, count);
        return p != nullptr && count == expected ? p : nullptr;
    }
    // A table of rows x columns elements (both within int) as a read-only matrix view.
    bool table(SectionId id, Matrix<float>& out) const {
        std::uint64_t count = 0, columns = 0;
        const float* p = find<float>(id, count, &columns);
        if (p == nullptr || columns == 0 || count % columns != 0 || count > INT32_MAX) return false;
        out = Matrix<float>::View(p, static_cast<int>(count / columns), static_cast<int>(columns));
        return true;
    }
    bool list(SectionId id, Vector<float>& out) const {
        std::uint64_t count = 0;
        const float* p = find<float>(id, count);
        if (p == nullptr || count > INT32_MAX) return false;
        out = Vector<float>::View(p, static_cast<int>(count));
        return true;
    }

private:
    const unsigned char* data_;
    std::size_t size_;
    const Section* table_;
    std::size_t count_;
};

// Whether a name index read from an image is safe to search: entries name places of the map
// and text within the image, the slot count is a power of two, and every used slot points at
// an entry, one slot per entry (so that a search for an absent name reaches an empty slot).
bool ValidPlaces(const MarkerPlaces::Records& r, const Vector<int>& markerCount) {
    if (r.slotCount == 0 || (r.slotCount & (r.slotCount - 1)) != 0 || r.entryCount >= r.slotCount)
        return false;
    for (std::size_t k = 0; k < r.entryCount; ++k) {
        const MarkerPlaces::Entry& e = r.entries[k];
        if (e.place.chr < 1 || e.place.chr >= markerCount.dim() || e.place.index < 0 ||
            e.place.index >= markerCount[e.place.chr])
            return false;
        if (e.length > MarkerPlaces::kHeadBytes &&
            (e.tail > r.longTextSize || e.length > r.longTextSize - e.tail))
            return false;
    }
    std::size_t used = 0;
    for (std::size_t i = 0; i < r.slotCount; ++i) {
        const std::uint64_t number = r.slots[i] & 0xFFFFFFFFu;
        if (r.slots[i] == 0) continue;
        if (number == 0 || number > r.entryCount) return false;
        ++used;
    }
    return used == r.entryCount;
}

}  // namespace

std::vector<std::string> ReferenceSources(const std::string& mapPath, const std::string& configDir,
                                          const std::string& genotypePath) {
    const std::string dir = configDir + "/";
    return {mapPath,           dir + kCorLdFile,   dir + kNcpFile,
            dir + kZScoreFile, dir + kSegmentFile, genotypePath};
}

std::optional<std::string> ReferenceKey(const std::vector<std::string>& sources) {
    std::string key = "arraycnv reference image format " + std::to_string(kFormatVersion) + "\n";
    for (const std::string& path : sources) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
        char line[160];
        std::snprintf(line, sizeof line, "\t%lld\t%lld.%09ld\t%llu\t%llu\n",
                      static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
                      st.st_mtim.tv_nsec, static_cast<unsigned long long>(st.st_dev),
                      static_cast<unsigned long long>(st.st_ino));
        key += AbsolutePath(path) + line;
    }
    return key;
}

std::string CachePath(const std::string& cacheDir, const std::vector<std::string>& sources) {
    std::string joined;
    for (const std::string& s : sources) joined += AbsolutePath(s) + '\n';
    char name[64];
    std::snprintf(name, sizeof name, "/%s%016llx.cache", std::string(kImagePrefix).c_str(),
                  static_cast<unsigned long long>(Checksum(
                      reinterpret_cast<const unsigned char*>(joined.data()), joined.size())));
    return cacheDir + name;
}

void RemoveStaleImageTemporaries(const std::string& cacheDir) {
    DIR* dir = ::opendir(cacheDir.c_str());
    if (dir == nullptr) return;
    const std::string host = HostName();
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        const auto at = name.find(kTemporaryMark);
        if (!name.starts_with(kImagePrefix) || at == std::string_view::npos) continue;
        // Only a process of this host can be checked; another host's temporary is kept.
        const pid_t pid = MarkedProcess(name.substr(at + kTemporaryMark.size()), host);
        if (pid <= 0 || pid == ::getpid() || !ProcessIsGone(pid)) continue;
        const std::string path = cacheDir + "/" + std::string(name);
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
    }
    ::closedir(dir);
}

namespace {

// Appends the marker map: counts and starts per chromosome, positions, names and the name
// index. False when the names' text outgrows 32-bit offsets.
bool WriteMapSections(ImageWriter& w, const Intensity& store) {
    const auto autosomes = static_cast<std::size_t>(store.autosomes);
    w.section(kMarkerCount, store.markerCount.data(), autosomes + 1);
    w.section(kChrStart, store.chrStart.data(), autosomes + 2);

    std::vector<std::pair<const int*, std::size_t>> positions;
    for (int c = 1; c <= store.autosomes; ++c)
        positions.emplace_back(store.markerPosition[c].data(),
                               static_cast<std::size_t>(store.markerPosition[c].dim()));
    w.sectionOfParts<int>(kPositions, positions);

    // Offsets count from the genome's first name.
    std::vector<std::uint32_t> offsets(1, 0);
    offsets.reserve(static_cast<std::size_t>(store.markerTotal()) + 1);
    std::vector<std::pair<const char*, std::size_t>> names;
    std::uint64_t bytes = 0;
    for (int c = 1; c <= store.autosomes; ++c)
        for (int i = 0; i < store.markerName[c].dim(); ++i) {
            const std::string_view name = store.markerName[c][i];
            bytes += name.size();
            if (bytes > UINT32_MAX) return false;
            offsets.push_back(static_cast<std::uint32_t>(bytes));
            names.emplace_back(name.data(), name.size());
        }
    w.section(kNameOffsets, offsets.data(), offsets.size());
    w.sectionOfParts<char>(kNameText, names);

    const MarkerPlaces::Records places = store.markerPlace.records();
    w.section(kPlaceEntries, places.entries, places.entryCount);
    w.section(kPlaceSlots, places.slots, places.slotCount);
    w.section(kPlaceLongText, places.longText, places.longTextSize);
    return true;
}

// Appends the model tables: z-score and p.segment tables, corLD std and NCP BAF mean.
void WriteModelSections(ImageWriter& w, const Intensity& store) {
    auto table = [&](SectionId id, const Matrix<float>& m) {
        w.section(id, m.data(),
                  static_cast<std::size_t>(m.num_rows()) * static_cast<std::size_t>(m.num_cols()),
                  static_cast<std::size_t>(m.num_cols()));
    };
    table(kZScoreTable, store.zScoreTable);
    table(kPSegmentTable, store.pSegmentTable);
    w.section(kCorLDStd, store.corLDStd.data(), static_cast<std::size_t>(store.corLDStd.dim()));
    w.section(kNcpBAFMean, store.ncpBAFMean.data(),
              static_cast<std::size_t>(store.ncpBAFMean.dim()));
}

// Appends the likelihood caller's tables when they are made for the store's markers.
void WriteLikelihoodSections(ImageWriter& w, const Intensity& store, const LikelihoodTables& t) {
    const int markers = store.markerTotal();
    if (t.frequency.size() != markers || t.frequencyClass.size() != markers ||
        t.matrixOf.size() != markers)
        return;
    auto list = [&](SectionId id, const auto& v) {
        w.section(id, v.data(), static_cast<std::size_t>(v.size()));
    };
    list(kLikelihoodFrequency, t.frequency);
    list(kFrequencyClassOf, t.frequencyClass);
    list(kClassFrequency, t.classFrequency);
    list(kMatrixOf, t.matrixOf);
    w.section(kTransitionMatrices, t.matrices.data(), static_cast<std::size_t>(t.matrices.size()),
              LikelihoodTables::kTransitionMatrixSize);
}

// Appends the training panel, the population B-allele frequencies, the sources' digests, the
// panel's marker count and the likelihood caller's tables. False when the panel does not
// cover the map.
bool WritePanelSections(ImageWriter& w, const Intensity& store, const LoadedTables& tables,
                        const std::vector<ContentDigest>& sourceDigests) {
    const auto autosomes = static_cast<std::size_t>(store.autosomes);
    const auto rowWords = static_cast<std::size_t>(GenotypeMatrix::RowWords(kPanelSize));
    std::vector<std::pair<const std::uint64_t*, std::size_t>> panel;
    if (tables.genotypes.size() != autosomes + 1) return false;
    for (int c = 1; c <= store.autosomes; ++c) {
        const GenotypeMatrix& rows = tables.genotypes[c];
        if (rows.num_rows() != store.markerCount[c] ||
            (rows.num_rows() > 0 && rows.num_cols() != kPanelSize))
            return false;
        panel.emplace_back(rows.data(), static_cast<std::size_t>(rows.num_rows()) * rowWords);
    }
    w.sectionOfParts<std::uint64_t>(kPanel, panel, rowWords);
    w.section(kPopulationBAF, tables.populationBAF.data(),
              static_cast<std::size_t>(tables.populationBAF.dim()));
    w.section(kSourceDigests, sourceDigests.data(), sourceDigests.size());
    const std::int32_t panelMarkers = tables.panelMarkers;
    w.section(kPanelMarkers, &panelMarkers, 1);
    WriteLikelihoodSections(w, store, tables.likelihood);
    return true;
}

// Writes the header, key and section table into the headerBytes left at the start, the
// section table at tableAt.
void WriteHead(ImageWriter& w, const std::string& key, std::size_t tableAt,
               std::size_t headerBytes) {
    std::vector<unsigned char> head(headerBytes, 0);
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kFormatVersion;
    header.sectionCount = static_cast<std::uint32_t>(w.table().size());
    header.fileSize = w.position();
    header.hashProbe = HashProbe();
    header.dataChecksum = w.dataChecksum();
    header.keySize = key.size();
    std::memcpy(head.data() + sizeof(Header), key.data(), key.size());
    std::memcpy(head.data() + tableAt, w.table().data(), sizeof(Section) * w.table().size());
    header.headerChecksum = HeaderChecksum(header, head.data() + sizeof(Header),
                                           reinterpret_cast<const Section*>(head.data() + tableAt));
    std::memcpy(head.data(), &header, sizeof header);
    w.writeAtStart(head.data(), head.size());
}

// Writes the whole image to fd; false when a write fails or the store is not a whole map.
bool WriteImage(int fd, const std::string& key, const std::vector<ContentDigest>& sourceDigests,
                const Intensity& store, const LoadedTables& tables) {
    const std::size_t tableAt = AlignUp(sizeof(Header) + key.size());
    const std::size_t headerBytes = AlignUp(tableAt + sizeof(Section) * kSectionCount);
    ImageWriter w(fd);
    w.skipHeader(headerBytes);
    if (!WriteMapSections(w, store)) return false;
    WriteModelSections(w, store);
    if (!WritePanelSections(w, store, tables, sourceDigests)) return false;
    w.flush();
    // The header, key and section table go in last, into the room left at the start.
    WriteHead(w, key, tableAt, headerBytes);
    return w.ok();
}

}  // namespace

bool WriteReferenceCache(const std::string& path, const std::string& key,
                         const std::vector<std::string>& sources,
                         const std::vector<std::pair<std::string, ContentDigest>>& known,
                         const Intensity& store, const LoadedTables& tables) {
    // What lies at the image's name and is no regular file (a FIFO, a folder) is not ours.
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) return false;
    if (store.markerCount.dim() != store.autosomes + 1 ||
        store.chrStart.dim() != store.autosomes + 2)
        return false;
    const std::string temporary = path + ".tmp." + ProcessMark();
    int fd = -1;
    try {
        std::vector<ContentDigest> sourceDigests;
        for (const std::string& source : sources) {
            const auto read = std::find_if(known.begin(), known.end(),
                                           [&](const auto& file) { return file.first == source; });
            sourceDigests.push_back(read != known.end() ? read->second : DigestFile(source));
        }
        // The sources changed since they were read: an image of them would be stale at once.
        // (The key may go on past the sources' part, naming how they were read.)
        const auto now = ReferenceKey(sources);
        if (!now || key.compare(0, now->size(), *now) != 0) return false;

        // A cache folder that does not exist yet is made; failing that, the open below fails.
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        ::unlink(temporary.c_str());
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) return false;
        bool ok = WriteImage(fd, key, sourceDigests, store, tables);
        ok = ::close(fd) == 0 && ok;
        fd = -1;
        // Replaced by a rename only: a run that has the old image mapped keeps reading it whole.
        if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
        if (!ok) ::unlink(temporary.c_str());
        return ok;
    } catch (const std::exception&) {
        // Short of memory, or a source that cannot be read again for its checksum: the run
        // goes on without an image, as without a writable folder.
        if (fd >= 0) {
            ::close(fd);
            ::unlink(temporary.c_str());
        }
        return false;
    }
}

namespace {

// An image mapped whole, with its header.
struct MappedHeader {
    Header header;
    std::shared_ptr<const MappedImage> image;
    const unsigned char* data;
    std::size_t size;
    const Section* table;  // the section table, after the key
};

// Maps the image at path when it is a regular file whose header fits key and the file's size,
// its key and section table matching the header's checksum; nullopt otherwise. Once mapped, a
// read of a page that another program cut off ends the run with a message naming path.
std::optional<MappedHeader> MapImage(const std::string& path, const std::string& key) {
    struct stat st {};
    const int fd = OpenRegularFile(path, st);
    if (fd < 0) return std::nullopt;
    const auto size = static_cast<std::size_t>(st.st_size);
    Header header{};
    if (size < sizeof header || ::pread(fd, &header, sizeof header, 0) != sizeof header ||
        std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kFormatVersion ||
        header.fileSize != size || header.keySize != key.size() ||
        header.hashProbe != HashProbe() || header.sectionCount > 64 ||
        AlignUp(sizeof(Header) + key.size()) + sizeof(Section) * header.sectionCount > size) {
        ::close(fd);
        return std::nullopt;
    }
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED) return std::nullopt;
    const auto* data = static_cast<const unsigned char*>(mapped);
    const auto* table = reinterpret_cast<const Section*>(data +
                                                         AlignUp(sizeof(Header) + key.size()));
    MappedHeader image{header, std::make_shared<const MappedImage>(mapped, size), data, size,
                       table};
    GuardMapping(mapped, size, "Reference image", path);
    if (std::memcmp(data + sizeof(Header), key.data(), key.size()) != 0 ||
        HeaderChecksum(header, data + sizeof(Header), table) != header.headerChecksum)
        return std::nullopt;
    return image;
}

// The marker count per chromosome and the chromosome starts of the image, when they are
// sound for autosomes (counts not negative, the genome within int, starts their running
// sums).
bool ReadChromosomeLayout(const ImageReader& r, int autosomes, Vector<int>& counts,
                          Vector<int>& starts) {
    const auto slots = static_cast<std::uint64_t>(autosomes) + 1;
    const int* markerCount = r.get<int>(kMarkerCount, slots);
    const int* chrStart = r.get<int>(kChrStart, slots + 1);
    if (markerCount == nullptr || chrStart == nullptr) return false;
    counts = Vector<int>(autosomes + 1, 0);
    std::int64_t total = 0;
    for (int c = 1; c <= autosomes; ++c) {
        total += markerCount[c];
        if (markerCount[c] < 0 || total > INT32_MAX) return false;
        counts[c] = markerCount[c];
    }
    starts = ChromosomeOffsets(counts);
    for (int c = 0; c <= autosomes + 1; ++c)
        if (starts[c] != chrStart[c]) return false;
    return true;
}

// The image's per-marker sections, in genome-wide marker order.
struct MarkerSections {
    const int* positions = nullptr;
    const std::uint32_t* offsets = nullptr;  // into text, one more than markers
    const char* text = nullptr;
    const std::uint64_t* panel = nullptr;
    const float* frequencies = nullptr;
};

// The per-marker sections of markers markers, when each is present with that count and the
// name offsets run from 0 to the text's end without going back.
bool FindMarkerSections(const ImageReader& r, std::uint64_t markers, MarkerSections& s) {
    s.positions = r.get<int>(kPositions, markers);
    s.offsets = r.get<std::uint32_t>(kNameOffsets, markers + 1);
    std::uint64_t textSize = 0;
    s.text = r.find<char>(kNameText, textSize);
    const auto rowWords = static_cast<std::uint64_t>(GenotypeMatrix::RowWords(kPanelSize));
    s.panel = r.get<std::uint64_t>(kPanel, markers * rowWords);
    s.frequencies = r.get<float>(kPopulationBAF, markers);
    if (s.positions == nullptr || s.offsets == nullptr || s.text == nullptr || s.panel == nullptr ||
        s.frequencies == nullptr || s.offsets[0] != 0 || s.offsets[markers] != textSize)
        return false;
    for (std::uint64_t i = 0; i < markers; ++i)
        if (s.offsets[i + 1] < s.offsets[i]) return false;
    return true;
}

// The image's name index, when ValidPlaces finds it safe for a map of counts markers.
bool FindPlaces(const ImageReader& r, const Vector<int>& counts, MarkerPlaces::Records& places) {
    places.entries = r.find<MarkerPlaces::Entry>(kPlaceEntries, places.entryCount);
    places.slots = r.find<std::uint64_t>(kPlaceSlots, places.slotCount);
    places.longText = r.find<char>(kPlaceLongText, places.longTextSize);
    return places.entries != nullptr && places.slots != nullptr && places.longText != nullptr &&
           ValidPlaces(places, counts);
}

// Points store's marker map at the image's sections and tables' panel at its genotypes, for
// the layout counts and starts.
void ViewMarkers(const MarkerSections& s, const Vector<int>& counts, const Vector<int>& starts,
                 Intensity& store, LoadedTables& tables) {
    const int autosomes = store.autosomes;
    const auto rowWords = static_cast<std::size_t>(GenotypeMatrix::RowWords(kPanelSize));
    store.InitialIntensity(autosomes);
    store.markerCount = counts;
    store.chrStart = starts;
    tables.genotypes.assign(static_cast<std::size_t>(autosomes) + 1, GenotypeMatrix());
    for (int c = 1; c <= autosomes; ++c) {
        store.markerName[c] = MarkerNames(s.text, s.offsets + starts[c], counts[c]);
        store.markerPosition[c] = Vector<int>::View(s.positions + starts[c], counts[c]);
        tables.genotypes[c] = GenotypeMatrix::View(
            s.panel + static_cast<std::size_t>(starts[c]) * rowWords, counts[c], kPanelSize);
    }
}

// Points t at the image's likelihood tables for markers markers (at positions) when it holds
// them all, sound to index: every marker's class one of the classes or none, every marker's
// matrix one of the matrices. Else leaves t empty.
void FindLikelihoodTables(const ImageReader& r, const int* positions, int markers,
                          LikelihoodTables& t) {
    const auto n = static_cast<std::uint64_t>(markers);
    const double* frequency = r.get<double>(kLikelihoodFrequency, n);
    const int* frequencyClass = r.get<int>(kFrequencyClassOf, n);
    const int* matrixOf = r.get<int>(kMatrixOf, n);
    std::uint64_t classes = 0, matrices = 0, columns = 0;
    const double* classFrequency = r.find<double>(kClassFrequency, classes);
    const double* matrix = r.find<double>(kTransitionMatrices, matrices, &columns);
    if (frequency == nullptr || frequencyClass == nullptr || matrixOf == nullptr ||
        classFrequency == nullptr || matrix == nullptr ||
        columns != LikelihoodTables::kTransitionMatrixSize || matrices % columns != 0 ||
        classes > INT32_MAX || matrices > INT32_MAX)
        return;
    // Both indexes checked in one pass, as unsigned: -1 (no class) wraps to the largest.
    const auto classCount = static_cast<std::uint32_t>(classes);
    const auto matrixCount = static_cast<std::uint32_t>(matrices / columns);
    bool sound = true;
    for (int g = 0; g < markers; ++g)
        sound &= static_cast<std::uint32_t>(frequencyClass[g]) + 1u <= classCount &&
                 static_cast<std::uint32_t>(matrixOf[g]) < matrixCount;
    if (!sound) return;
    t.position = Vector<int>::View(positions, markers);
    t.frequency = Vector<double>::View(frequency, markers);
    t.frequencyClass = Vector<int>::View(frequencyClass, markers);
    t.classFrequency = Vector<double>::View(classFrequency, static_cast<int>(classes));
    t.matrixOf = Vector<int>::View(matrixOf, markers);
    t.matrices = Vector<double>::View(matrix, static_cast<int>(matrices));
}

}  // namespace

bool LoadReferenceCache(const std::string& path, const std::string& key, Intensity& store,
                        LoadedTables& tables) {
    std::optional<MappedHeader> image = MapImage(path, key);
    if (!image) return false;
    const ImageReader r(image->data, image->size, image->table, image->header.sectionCount);
    // The image is of the same sources, so of the autosomes the store was set up for.
    const int autosomes = store.autosomes;
    Vector<int> counts, starts;
    if (!ReadChromosomeLayout(r, autosomes, counts, starts)) return false;
    const auto markers = static_cast<std::uint64_t>(starts[autosomes + 1]);
    MarkerSections sections;
    MarkerPlaces::Records places;
    if (!FindMarkerSections(r, markers, sections) || !FindPlaces(r, counts, places)) return false;

    std::uint64_t sources = 0;
    const ContentDigest* digests = r.find<ContentDigest>(kSourceDigests, sources);
    const std::int32_t* panelMarkers = r.get<std::int32_t>(kPanelMarkers, 1);
    if (digests == nullptr || panelMarkers == nullptr) return false;

    Intensity loaded;
    if (!r.table(kZScoreTable, loaded.zScoreTable) ||
        !r.table(kPSegmentTable, loaded.pSegmentTable) || !r.list(kCorLDStd, loaded.corLDStd) ||
        !r.list(kNcpBAFMean, loaded.ncpBAFMean))
        return false;

    ViewMarkers(sections, counts, starts, store, tables);
    store.markerPlace = MarkerPlaces::View(places);
    store.zScoreTable = std::move(loaded.zScoreTable);
    store.pSegmentTable = std::move(loaded.pSegmentTable);
    store.corLDStd = std::move(loaded.corLDStd);
    store.ncpBAFMean = std::move(loaded.ncpBAFMean);
    tables.populationBAF = Vector<float>::View(sections.frequencies, static_cast<int>(markers));
    tables.sourceDigests.assign(digests, digests + sources);
    tables.panelMarkers = *panelMarkers;
    FindLikelihoodTables(r, sections.positions, static_cast<int>(markers), tables.likelihood);
    store.referenceStorage = std::move(image->image);
    return true;
}

}  // namespace arraycnv
