#include "reference_folder/reference_cache.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "text_io/process_mark.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

struct Loaded {
    Intensity store;
    LoadedTables tables;
};

// A reference of `rows` markers on chromosome 2 (the first two rs9 and a name too long to lie
// in a name-index entry) and its six source files, so that a key can be made of them.
struct Reference {
    Reference(const TempDir& dir, int rows = 2) {
        for (const char* name : {"map", "corld", "ncp", "z", "seg", "panel"}) {
            sources.push_back(dir.file(name));
            WriteFile(sources.back(), std::string("source ") + name + "\n");
        }
        key = *ReferenceKey(sources);
        Intensity& s = loaded.store;
        s.InitialIntensity();
        s.markerCount = Vector<int>(23, 0);
        s.markerCount[2] = rows;
        s.chrStart = ChromosomeOffsets(s.markerCount);
        auto names = std::make_shared<MarkerNameList>();
        s.markerPosition[2] = Vector<int>(rows, 0);
        for (int i = 0; i < rows; ++i) {
            names->add(i == 0   ? "rs9"
                       : i == 1 ? "cnvi-a-name-longer-than-sixteen"
                                : "rs1" + std::to_string(i));
            s.markerPosition[2][i] = 77 * i;
            s.markerPlace[std::string(names->names()[i])] = {2, i};
        }
        s.markerName[2] = names->names(0, rows);
        s.referenceStorage = names;
        s.zScoreTable = Matrix<float>(2, 3, 0.25f);
        s.pSegmentTable = Matrix<float>(1, 1, 1e-7f);
        s.corLDStd = Vector<float>(5, -2.0f);
        s.ncpBAFMean = Vector<float>(3, 1.5f);
        loaded.tables.pDelTable = Matrix<float>(201, 8, 0.5f);
        loaded.tables.genotypes[2] = GenotypeMatrix(rows, kPanelSize, 1);
        loaded.tables.genotypes[2][rows - 1][299] = kMissingGenotype;
        loaded.tables.populationBAF = Vector<float>(rows, 0.5f);
        // The likelihood caller's tables: the first marker without a frequency class, every
        // marker on the one transition matrix.
        LikelihoodTables& t = loaded.tables.likelihood;
        t.frequency = Vector<double>(rows, 0.125);
        t.frequency[0] = -1.0;
        t.frequencyClass = Vector<int>(rows, 0);
        t.frequencyClass[0] = -1;
        t.classFrequency = Vector<double>(1, 0.125);
        t.matrixOf = Vector<int>(rows, 0);
        t.matrices = Vector<double>(LikelihoodTables::kTransitionMatrixSize, -0.5);
        t.matrices[35] = -7.0;
    }
    std::vector<std::string> sources;
    std::string key;
    Loaded loaded;
};

TEST(ReferenceCache, ImageIsUsedInPlaceAndRefusedWhenStaleForeignOrDamaged) {
    TempDir dir;
    const Reference ref(dir);
    const std::string path = dir.file("ref.cache");
    ASSERT_TRUE(
        WriteReferenceCache(path, ref.key, ref.sources, {}, ref.loaded.store, ref.loaded.tables));

    Loaded back;
    ASSERT_TRUE(LoadReferenceCache(path, ref.key, back.store, back.tables));
    EXPECT_EQ(back.store.markerName[2][1], "cnvi-a-name-longer-than-sixteen");
    EXPECT_EQ(back.store.markerPosition[2][1], 77);
    EXPECT_EQ(back.store.chrOfMarker("cnvi-a-name-longer-than-sixteen"), 2);
    EXPECT_EQ(back.store.indexOfMarker("cnvi-a-name-longer-than-sixteen"), 1);
    EXPECT_EQ(back.store.chrOfMarker("rs9"), 2);
    EXPECT_EQ(back.store.chrOfMarker("rs8"), 0);
    EXPECT_EQ(back.store.chrStart[23], 2);
    EXPECT_EQ(back.store.chrNumberOfLabel.at("22"), 22);
    EXPECT_EQ(back.store.corLDStd[4], -2.0f);
    EXPECT_EQ(back.store.zScoreTable.num_cols(), 3);
    EXPECT_EQ(back.tables.genotypes[2][1][299], kMissingGenotype);
    EXPECT_EQ(back.tables.genotypes[2][0][0], 1);
    EXPECT_EQ(back.tables.populationBAF[1], 0.5f);
    const LikelihoodTables& likelihood = back.tables.likelihood;
    ASSERT_EQ(likelihood.frequency.size(), 2);
    EXPECT_EQ(likelihood.position[1], 77);
    EXPECT_EQ(likelihood.frequency[0], -1.0);
    EXPECT_EQ(likelihood.frequencyClass[0], -1);
    EXPECT_EQ(likelihood.frequencyClass[1], 0);
    EXPECT_EQ(likelihood.classFrequency[0], 0.125);
    EXPECT_EQ(likelihood.matrixOf[1], 0);
    ASSERT_EQ(likelihood.matrixCount(), 1);
    EXPECT_EQ(likelihood.matrices[35], -7.0);
    EXPECT_EQ(back.tables.pDelTable.num_rows(), 0);  // p-value tables are read apart
    // A copy of a table read in place is the store's own, and outlives the image.
    Matrix<float> copy = back.store.zScoreTable;
    back = Loaded{};
    EXPECT_EQ(copy[1][2], 0.25f);

    Loaded refused;
    EXPECT_FALSE(LoadReferenceCache(path, ref.key + "x", refused.store, refused.tables));  // stale
    EXPECT_FALSE(LoadReferenceCache(dir.file("absent"), ref.key, refused.store, refused.tables));
    WriteFile(dir.file("foreign"), "not an image at all, just some text of a reasonable length");
    EXPECT_FALSE(LoadReferenceCache(dir.file("foreign"), ref.key, refused.store, refused.tables));

    const std::string bytes = ReadFile(path);
    // Damage to the header, the key or the section table, and a file cut short.
    const std::size_t sectionTable = (64 + ref.key.size() + 63) / 64 * 64;
    for (const std::size_t at : {std::size_t{9}, std::size_t{70}, sectionTable + 8}) {
        std::string damaged = bytes;
        damaged[at] ^= 0x40;
        WriteFile(dir.file("damaged"), damaged);
        EXPECT_FALSE(
            LoadReferenceCache(dir.file("damaged"), ref.key, refused.store, refused.tables))
            << at;
    }
    WriteFile(dir.file("short"), bytes.substr(0, bytes.size() - 3));
    EXPECT_FALSE(LoadReferenceCache(dir.file("short"), ref.key, refused.store, refused.tables));
    EXPECT_EQ(refused.store.chrStart.dim(), 0);  // nothing taken from a refused image
}

// Tables that a run would index outside of (a damaged image) are left out, as are tables
// never made; the rest of the image is used either way.
TEST(ReferenceCache, LikelihoodTablesAreTakenOnlyWholeAndSoundToIndex) {
    const TempDir dir;
    const std::vector<std::pair<const char*, void (*)(LikelihoodTables&)>> cases = {
        {"not made", [](LikelihoodTables& t) { t = LikelihoodTables{}; }},
        {"matrix past the last", [](LikelihoodTables& t) { t.matrixOf[1] = 1; }},
        {"negative matrix", [](LikelihoodTables& t) { t.matrixOf[1] = -1; }},
        {"class past the last", [](LikelihoodTables& t) { t.frequencyClass[1] = 1; }},
        {"class below none", [](LikelihoodTables& t) { t.frequencyClass[1] = -2; }},
        {"largest class", [](LikelihoodTables& t) { t.frequencyClass[1] = INT32_MAX; }},
        {"matrix cut short", [](LikelihoodTables& t) { t.matrices = Vector<double>(35, 0.0); }},
    };
    for (const auto& [what, damage] : cases) {
        Reference ref(dir);
        damage(ref.loaded.tables.likelihood);
        const std::string path = dir.file("ref.cache");
        ASSERT_TRUE(WriteReferenceCache(path, ref.key, ref.sources, {}, ref.loaded.store,
                                        ref.loaded.tables))
            << what;
        Loaded back;
        ASSERT_TRUE(LoadReferenceCache(path, ref.key, back.store, back.tables)) << what;
        EXPECT_TRUE(back.tables.likelihood.empty()) << what;
        EXPECT_EQ(back.tables.likelihood.matrices.size(), 0) << what;
        EXPECT_EQ(back.store.markerPosition[2][1], 77) << what;
    }
}

TEST(ReferenceCache, KeyFollowsSizeTimeAndInodeOfEverySourceWithoutReadingIt) {
    TempDir dir;
    WriteFile(dir.file("a"), "1 2 3\n");
    WriteFile(dir.file("b"), "4 5 6\n");
    const std::vector<std::string> sources = {dir.file("a"), dir.file("b")};
    const auto key = ReferenceKey(sources);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(ReferenceKey(sources), key);

    struct stat before {};
    ASSERT_EQ(::stat(dir.file("b").c_str(), &before), 0);
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    // Same size and time, another file: a rebuilt reference moved into place.
    WriteFile(dir.file("b.new"), "4 5 7\n");
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.file("b.new").c_str(), times, 0), 0);
    std::filesystem::rename(dir.file("b.new"), dir.file("b"));
    EXPECT_NE(ReferenceKey(sources), key);
    const auto replaced = ReferenceKey(sources);
    WriteFile(dir.file("b"), "4 5 6 7\n");  // rewritten in place
    EXPECT_NE(ReferenceKey(sources), replaced);
    EXPECT_FALSE(ReferenceKey({dir.file("a"), dir.file("missing")}).has_value());
    EXPECT_NE(CachePath(dir.path(), sources), CachePath(dir.path(), {dir.file("a")}));
}

TEST(ReferenceCache, UnwritableLocationOnlyCostsTheSpeedUp) {
    const TempDir dir;
    const Reference ref(dir);
    // A folder cannot be made under a plain file, whoever runs the test.
    testing::WriteFile(dir.file("plain"), "");
    EXPECT_FALSE(WriteReferenceCache(dir.file("plain/cache/x.cache"), ref.key, ref.sources, {},
                                     ref.loaded.store, ref.loaded.tables));
    // Sources changed since they were read: no image of them is written.
    WriteFile(ref.sources[5], "another panel\n");
    EXPECT_FALSE(WriteReferenceCache(dir.file("x.cache"), ref.key, ref.sources, {},
                                     ref.loaded.store, ref.loaded.tables));
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.cache")));
}

// Writes ref's image with the address space capped at what the process uses plus headroom;
// exits 0 when written, 2 when not (it never returns).
void WriteUnderMemoryLimit(const std::string& path, const Reference& ref, rlim_t headroom) {
    std::FILE* status = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (status == nullptr || std::fscanf(status, "%lu", &pages) != 1) std::_Exit(3);
    std::fclose(status);
    const rlim_t limit = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + headroom;
    const struct rlimit cap = {limit, limit};
    if (::setrlimit(RLIMIT_AS, &cap) != 0) std::_Exit(4);
    const bool written = WriteReferenceCache(path, ref.key, ref.sources, {}, ref.loaded.store,
                                             ref.loaded.tables);
    std::_Exit(written ? 0 : 2);
}

// The image was grown in memory whole before it was written: under a memory limit the run
// ended in bad_alloc. Streamed, it needs little beyond the loaded reference.
TEST(ReferenceCache, ImageBuiltUnderAMemoryLimitIsStreamedNotHeldInMemory) {
    const TempDir dir;
    const Reference ref(dir, 120000);  // a 36 MB panel
    const std::string path = dir.file("big.cache");
    EXPECT_EXIT(WriteUnderMemoryLimit(path, ref, 24u << 20), ::testing::ExitedWithCode(0), "");
    Loaded back;
    ASSERT_TRUE(LoadReferenceCache(path, ref.key, back.store, back.tables));
    EXPECT_EQ(back.tables.genotypes[2][119999][299], kMissingGenotype);
    EXPECT_EQ(back.store.indexOfMarker("rs1119999"), 119999);
}

// Cut short by another program while a run read it, a mapped image ended the run in a bare
// "Bus error".
TEST(ReferenceCache, ImageCutShortWhileMappedEndsTheRunWithAMessage) {
    const TempDir dir;
    const Reference ref(dir, 100);
    const std::string path = dir.file("ref.cache");
    ASSERT_TRUE(
        WriteReferenceCache(path, ref.key, ref.sources, {}, ref.loaded.store, ref.loaded.tables));
    EXPECT_EXIT(
        {
            Loaded back;
            if (!LoadReferenceCache(path, ref.key, back.store, back.tables)) std::_Exit(3);
            if (::truncate(path.c_str(), 64) != 0) std::_Exit(4);
            volatile int code = back.tables.genotypes[2][99][299];
            std::_Exit(code == 0 ? 5 : 6);
        },
        ::testing::ExitedWithCode(1), "Reference image " + path + " changed while in use");
}

// Runs killed while they wrote an image left their temporaries behind for good.
TEST(ReferenceCache, TemporariesOfRunsThatAreGoneAreRemoved) {
    const TempDir dir;
    const pid_t child = ::fork();
    if (child == 0) std::_Exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string image = "arraycnv-reference-0123456789abcdef.cache";
    const std::string host = HostName(), gone = std::to_string(child);
    const std::vector<std::string> stale = {
        image + ".tmp." + host + "-" + gone,
        image + ".tmp." + gone};  // as builds wrote that did not record their host
    const std::vector<std::string> kept = {
        image + ".tmp." + host + "-" + std::to_string(::getpid()),  // still being written
        image + ".tmp.another-host-" + gone,     // its process cannot be checked from here
        "other.cache.tmp." + host + "-" + gone,  // not an image of ours
        image};
    for (const std::string& name : stale) WriteFile(dir.file(name), "partial");
    for (const std::string& name : kept) WriteFile(dir.file(name), "x");
    RemoveStaleImageTemporaries(dir.path());
    for (const std::string& name : stale)
        EXPECT_FALSE(std::filesystem::exists(dir.file(name))) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name;
}

}  // namespace
}  // namespace arraycnv
