/*
 * Checks how the text of a marker map becomes the per-chromosome tables of an Intensity store.
 * Most tests hand text to LoadMap, which writes a temporary file, resets the store, reads the file
 * and returns the messages; they then compare markerCount, chrStart, markerName and markerPosition
 * with values worked out beforehand. The tables must agree with chrOfMarker and indexOfMarker,
 * which lead from a name to a chromosome and to an index within it. The error cases and the trio
 * map call readMAPFile directly, and the last test goes through ReadMapByManifest, where a
 * manifest beside the map changes the rules.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "text_io/input_error.h"
#include "store/intensity.h"
#include "reference_folder/reference_manifest.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::TempDir;
using testing::WriteFile;

// Reads the map text into a fresh store; returns what the reader wrote to standard error.
std::string LoadMap(Intensity& store, const TempDir& dir, const std::string& text) {
    // The file name is fixed, so a second load with the same dir replaces the first map. That does
    // no harm to a store already filled from it.
    const std::string path = dir.file("markers.pfb");
    WriteFile(path, text);
    store.InitialIntensity();
    ::testing::internal::CaptureStderr();
    store.readMAPFile(path);
    return ::testing::internal::GetCapturedStderr();
}

TEST(ReadMAPFile, KeepsAutosomalCnAndRsRecordsAndSkipsTheRest) {
    TempDir dir;
    Intensity store;
    // Four records survive. The X, Y, 23, chr7 and 0 labels are not autosomes written as 1 to 22,
    // SNP_A-1, CN_123 and r lack the lower-case cn or rs prefix, and rs106 has no numeric
    // frequency. rs107 is split over two lines and still counts, because tokens are grouped by
    // four whatever the line ends.
    LoadMap(store, dir,
            "Name\tChr\tPosition\tPFB\r\n"
            "rs100\t7\t12345\t0.25\r\n"
            "rs101 X 5 0.1\nrs102 Y 5 0.1\nrs103 23 5 0.1\nrs104 chr7 5 0.1\nrs105 0 5 0.1\n"
            "SNP_A-1 7 5 0.1\nCN_123 7 5 0.1\nr 7 5 0.1\n"
            "rs106 7 20000 NA\n"
            "cnvi0001 7 1.5e6x 2\n"
            "rs107 7\n   30000000 0.5\n"
            "rs108 22 -7 .5");  // last record without a line end
    // Chromosome numbers index the tables directly, so 22 autosomes need 23 entries and entry 0
    // stands for no chromosome.
    ASSERT_EQ(store.markerCount.dim(), 23);
    EXPECT_EQ(store.markerCount[7], 3);
    EXPECT_EQ(store.markerCount[22], 1);
    // The entry past the last autosome holds the total: 3 markers on chromosome 7 plus 1 on
    // chromosome 22.
    EXPECT_EQ(store.chrStart[23], 4);
    const MarkerNames names = store.markerName[7];
    ASSERT_EQ(names.dim(), 3);
    // Sorted by position: cnvi0001 has position 1 (leading digits of 1.5e6x).
    EXPECT_EQ(names[0], "cnvi0001");
    EXPECT_EQ(store.markerPosition[7][0], 1);
    EXPECT_EQ(names[1], "rs100");
    EXPECT_EQ(store.markerPosition[7][1], 12345);
    EXPECT_EQ(names[2], "rs107");
    EXPECT_EQ(store.markerPosition[7][2], 30000000);
    EXPECT_EQ(store.markerName[22][0], "rs108");
    EXPECT_EQ(store.markerPosition[22][0], -7);
    // Chromosome 0 is the answer for a name that was not kept. It has to be checked before the
    // index is used, since index 0 is also a real place.
    for (const char* skipped : {"Name", "rs101", "rs104", "SNP_A-1", "CN_123", "r", "rs106"})
        EXPECT_EQ(store.chrOfMarker(skipped), 0) << skipped;
    EXPECT_EQ(store.chrOfMarker("rs100"), 7);
    EXPECT_EQ(store.indexOfMarker("rs100"), 1);
    EXPECT_EQ(store.chrOfMarker("rs108"), 22);
}

TEST(ReadMAPFile, SortsEachChromosomeStablyAndPlacesDuplicatesAtTheirLastRecord) {
    TempDir dir;
    Intensity store;
    // rsDup is listed on chromosome 1 at 200 and again on chromosome 2 at 50. Both records stay in
    // the tables, giving 4 and 3 markers, while a lookup by name can lead to just one of them.
    LoadMap(store, dir,
            "rs5 2 500 0.1\n"
            "rs1 1 300 0.1\n"
            "rsDup 1 200 0.1\n"
            "rs2 1 100 0.1\n"
            "rs3 1 200 0.1\n"
            "rsDup 2 50 0.1\n"
            "rs4 2 600 0.1\n");
    const MarkerNames chr1 = store.markerName[1];
    ASSERT_EQ(chr1.dim(), 4);
    EXPECT_EQ(chr1[0], "rs2");
    EXPECT_EQ(chr1[1], "rsDup");  // ties at 200 keep file order
    EXPECT_EQ(chr1[2], "rs3");
    EXPECT_EQ(chr1[3], "rs1");
    const MarkerNames chr2 = store.markerName[2];
    ASSERT_EQ(chr2.dim(), 3);
    EXPECT_EQ(chr2[0], "rsDup");
    EXPECT_EQ(chr2[1], "rs5");
    EXPECT_EQ(chr2[2], "rs4");
    EXPECT_EQ(store.markerPosition[2][0], 50);

    // The later record of rsDup (chromosome 2) wins, though it sorts first there.
    EXPECT_EQ(store.chrOfMarker("rsDup"), 2);
    EXPECT_EQ(store.indexOfMarker("rsDup"), 0);
    EXPECT_EQ(store.chrOfMarker("rs1"), 1);
    EXPECT_EQ(store.indexOfMarker("rs1"), 3);
    EXPECT_EQ(store.indexOfMarker("rs4"), 2);
    // Chromosome 1 fills places 0 to 3, so chromosome 2 starts at 4, and its 3 markers end at 7.
    EXPECT_EQ(store.chrStart[2], 4);
    EXPECT_EQ(store.chrStart[3], 7);
}

TEST(ReadMAPFile, WritesOneLineOfCountsPerChromosomeWithMarkers) {
    TempDir dir;
    Intensity store;
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "rs" + std::to_string(i) + " 1 " + std::to_string(i) + " 0.5\n";
    for (int i = 0; i < 200; ++i)
        text += "cn" + std::to_string(i) + " 3 " + std::to_string(i) + " 2\n";
    const std::string messages = LoadMap(store, dir, text);
    // A message line starts with its line end and finishes with a tab and a space. Chromosome 2
    // has no markers and gets no line.
    EXPECT_EQ(messages, "\nChromosome 1\t300 SNPs\t \nChromosome 3\t200 SNPs\t ");
    EXPECT_EQ(store.markerCount[2], 0);
    // An empty chromosome starts where the next one does, so chromosomes 2 and 3 share 300. From 4
    // on the start stays at 500, the total.
    EXPECT_EQ(store.chrStart[2], 300);
    EXPECT_EQ(store.chrStart[3], 300);
    EXPECT_EQ(store.chrStart[4], 500);
    EXPECT_EQ(store.chrStart[23], 500);
}

TEST(ReadMAPFile, ChromosomeMayHoldMoreThanAHundredThousandMarkers) {
    constexpr int kMarkers = 100000 + 7;
    std::string text;
    // The longest record, such as "rs100006 2 101006 0.5" with its line end, takes 22 bytes, so 24
    // for each marker avoids growing the string.
    text.reserve(kMarkers * 24);
    // Listed from the far end, so that every marker moves in the sort by position.
    for (int i = kMarkers - 1; i >= 0; --i)
        text += "rs" + std::to_string(i) + " 2 " + std::to_string(1000 + i) + " 0.5\n";
    // One marker on the next chromosome shows that its start follows directly after the large one.
    text += "rs_last 3 5 0.5\n";
    TempDir dir;
    Intensity store;
    EXPECT_EQ(LoadMap(store, dir, text),
              "\nChromosome 2\t" + std::to_string(kMarkers) + " SNPs\t \nChromosome 3\t1 SNPs\t ");
    ASSERT_EQ(store.markerCount[2], kMarkers);
    EXPECT_EQ(store.markerName[2][kMarkers - 1], "rs" + std::to_string(kMarkers - 1));
    EXPECT_EQ(store.markerPosition[2][kMarkers - 1], 1000 + kMarkers - 1);
    // Marker i lies at position 1000 + i, so after the sort its index equals the number in its
    // name.
    EXPECT_EQ(store.indexOfMarker("rs100005"), 100005);
    EXPECT_EQ(store.chrStart[3], kMarkers);
    EXPECT_EQ(store.chrStart[4], kMarkers + 1);
    EXPECT_EQ(store.chrOfMarker("rs_last"), 3);
}

// Records that span lines in a file of several read blocks: a record whose tokens straddle
// the refill of a block must still be read whole (its first tokens once pointed into the
// moved block, which lost or garbled about one record per block).
TEST(ReadMAPFile, RecordsSpanningLinesAcrossReadBlocksAreReadWhole) {
    constexpr int kMarkers = 150000;  // about 4 MB: several blocks
    std::string oneALine = "Name\tChr\tPosition\tPFB\n";
    std::string spanning = oneALine;
    int token = 0;
    for (int i = 0; i < kMarkers; ++i) {
        // Positions grow with i, so no two markers tie and the expected order does not rest on the
        // stable sort.
        const std::string fields[4] = {"rs" + std::to_string(i), std::to_string(1 + i % 22),
                                       std::to_string(1000 + 7 * i), "0.25"};
        for (int f = 0; f < 4; ++f) {
            oneALine += fields[f] + (f == 3 ? "\n" : "\t");
            // Seven tokens a line against four a record moves the break through the record: the
            // first four breaks fall after the position, the chromosome, the name and the
            // frequency.
            spanning += fields[f] + (++token % 7 == 0 ? "\n" : " ");  // 7 tokens a line
        }
    }
    TempDir dir;
    Intensity expected, store;
    const std::string messages = LoadMap(expected, dir, oneALine);
    // The store read from one record a line is the reference; equal messages already mean equal
    // counts on each chromosome.
    EXPECT_EQ(LoadMap(store, dir, spanning), messages);
    for (int c = 1; c <= 22; ++c) {
        ASSERT_EQ(store.markerCount[c], expected.markerCount[c]) << c;
        for (int i = 0; i < store.markerCount[c]; ++i) {
            ASSERT_EQ(store.markerName[c][i], expected.markerName[c][i]) << c << " " << i;
            ASSERT_EQ(store.markerPosition[c][i], expected.markerPosition[c][i]) << c << " " << i;
        }
    }
}

TEST(ReadMAPFile, MissingOrMarkerlessFileIsAnErrorNamingIt) {
    TempDir dir;
    Intensity store;
    store.InitialIntensity();
    const std::string absent = dir.file("absent.pfb");
    try {
        store.readMAPFile(absent);
        FAIL() << "no error for a missing map";
    } catch (const InputError& error) {
        EXPECT_EQ(std::string(error.what()), "MAP file " + absent + " could not be opened");
    }
    // The second text has a header and two records, yet no marker: X is not an autosome and NA is
    // not a frequency. It must fail just as the empty file does.
    for (const char* text : {"", "Name Chr Position PFB\nrs1 X 100 0.5\nrs2 1 200 NA\n"}) {
        const std::string path = dir.file("none.pfb");
        WriteFile(path, text);
        try {
            store.readMAPFile(path);
            FAIL() << "no error for a map without markers: " << text;
        } catch (const InputError& error) {
            // Only the path is required in this message, so its wording may change, unlike the
            // text for a missing file above.
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
}

TEST(ReadMAPFile, ReadsTheTrioMapInPositionOrder) {
    ARRAYCNV_SKIP_WITHOUT_TRIO_DATA();
    Intensity store;
    store.InitialIntensity();
    ::testing::internal::CaptureStderr();
    store.readMAPFile(ARRAYCNV_SHARED_DATA "/trio/example.pfb");
    ::testing::internal::GetCapturedStderr();
    int total = 0;
    for (int c = 1; c <= 22; ++c) {
        total += store.markerCount[c];
        // Neighbours are compared from index 1, and equal positions are allowed.
        for (int i = 1; i < store.markerCount[c]; ++i)
            ASSERT_LE(store.markerPosition[c][i - 1], store.markerPosition[c][i]) << c << " " << i;
    }
    EXPECT_EQ(store.markerCount[3], 37767);
    EXPECT_EQ(store.markerCount[11], 27272);
    EXPECT_EQ(store.markerCount[20], 14269);
    EXPECT_EQ(total, 37767 + 27272 + 14269);
    EXPECT_EQ(store.chrStart[23], total);
    // The map lists rs1000071 on chromosome 11 at 4580072; its place must lead back there.
    const int c = store.chrOfMarker("rs1000071");
    ASSERT_EQ(c, 11);
    EXPECT_EQ(store.markerPosition[c][store.indexOfMarker("rs1000071")], 4580072);
}

// The tools given a map (-m) read it by the manifest beside it: a builder's folder of a
// current array keeps every name and its autosome count; a map on its own, the classic rule.
TEST(ReadMapByManifest, ReadsAMapByTheManifestBesideIt) {
    TempDir dir;
    const std::string map =
        "Name\tChr\tPosition\tPFB\nkgp1\t30\t100\t0.5\nrs2\t2\t200\t0.5\n"
        "AX-3\t2\t300\t0.5\n";
    // The same text goes to both places, so any difference between the two stores comes from the
    // manifest.
    WriteFile(dir.file("alone.pfb"), map);
    std::filesystem::create_directory(dir.file("ref"));
    WriteFile(dir.file("ref/markers.pfb"), map);
    // Two chromosomes are listed, but the store must have 30 autosomes: the tables are indexed by
    // chromosome number and have to reach chr30.
    WriteFile(dir.file("ref/manifest.tsv"), "format\t1\nnames\tall\nchromosomes\tchr2,chr30\n");
    ::testing::internal::CaptureStderr();
    Intensity built;
    const MapReading reading = ReadMapByManifest(built, dir.file("ref/markers.pfb"));
    Intensity alone;
    ReadMapByManifest(alone, dir.file("alone.pfb"));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(reading.names, MarkerNamingRule::All);
    EXPECT_EQ(built.autosomes, 30);
    EXPECT_EQ(built.markerTotal(), 3);
    EXPECT_EQ(built.markerCount[30], 1);
    EXPECT_EQ(alone.autosomes, 22);
    // Under the classic rule kgp1 fails on its name and on chromosome 30, and AX-3 fails on its
    // name.
    EXPECT_EQ(alone.markerTotal(), 1);  // rs2
}

}  // namespace
}  // namespace arraycnv
