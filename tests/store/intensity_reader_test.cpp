/*
 * Checks how a sample's intensity file fills the genome-wide LRR and BAF arrays. A map is loaded
 * first, since records are placed by marker name and not by their order in the file. Two layouts
 * are covered: plain files, read as groups of three tokens after a header line, and exports, whose
 * columns are found by their header names. Further tests cover missing values, repeated reads into
 * one store, names outside the map and files in any record order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "text_io/input_error.h"
#include "store/intensity.h"
#include "store/intensity_reader.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::TempDir;
using testing::WriteFile;

// Five markers: rs1, rs2 on chromosome 1, rs3, cn4, rs5 on chromosome 3 (genome-wide 0-4).
class ReadINTFileAllChr : public ::testing::Test {
protected:
    void SetUp() override {
        store_.InitialIntensity();
        WriteFile(dir_.file("map.pfb"),
                  "rs1 1 10 0.5\nrs2 1 20 0.5\nrs3 3 5 0.5\ncn4 3 6 2\nrs5 3 7 0.5\n");
        ::testing::internal::CaptureStderr();
        store_.readMAPFile(dir_.file("map.pfb"));
        ::testing::internal::GetCapturedStderr();
    }

    // Replaces the sample file and reads it into the same store, so one test can read several
    // samples in turn. The result is 0 on success.
    int read(const std::string& text) {
        WriteFile(dir_.file("sample.txt"), text);
        return store_.readINTFileAllChr(dir_.file("sample.txt"));
    }

    // Genome-wide index of a marker: the start of its chromosome plus its place within it. For rs5
    // that is 2 + 2 = 4, as two markers lie on chromosome 1 and rs5 is the third on chromosome 3.
    int at(const char* name) const {
        return store_.chrStart[store_.chrOfMarker(name)] + store_.indexOfMarker(name);
    }
    // An LRR of -1000 is what marks a missing marker; the BAF of 0 that goes with it could also be
    // a real value.
    void expectMissing(const char* name) const {
        EXPECT_EQ(store_.LRR[at(name)], -1000.0f) << name;
        EXPECT_EQ(store_.BAF[at(name)], 0.0f) << name;
    }

    TempDir dir_;
    Intensity store_;
};

TEST_F(ReadINTFileAllChr, PlacesPlainRecordsByNameAfterTheHeader) {
    // The record of cn4 spans three lines, and its last token 0.5abc counts as 0.5 because the
    // leading number is used. rsUnknown is not in the map and is dropped together with its two
    // values.
    ASSERT_EQ(read("rs1 0.9 0.9\r\n"  // the first line is a header, even when it looks like data
                   "rs5 0.52 -0.13\r\n"
                   "rsUnknown 0.1 0.1\r\n"
                   "cn4\t0.01\n\n 0.5abc\n"  // grouped by tokens, not lines
                   "rs3 0.25 1e-3"),         // last record without a line end
              0);
    ASSERT_EQ(store_.LRR.dim(), 5);
    // The expected value is the decimal as a double narrowed to float, here and in the other
    // casts.
    EXPECT_EQ(store_.BAF[at("rs5")], static_cast<float>(0.52));
    EXPECT_EQ(store_.LRR[at("rs5")], static_cast<float>(-0.13));
    EXPECT_EQ(at("rs5"), 4);
    EXPECT_EQ(store_.BAF[at("cn4")], static_cast<float>(0.01));
    EXPECT_EQ(store_.LRR[at("cn4")], 0.5f);
    EXPECT_EQ(store_.LRR[at("rs3")], static_cast<float>(1e-3));
    expectMissing("rs1");
    expectMissing("rs2");
}

TEST_F(ReadINTFileAllChr, ValuesWithoutAFiniteNumberMarkTheRecordMissing) {
    // 1e999 has the form of a number but overflows a double, so it counts as not finite.
    const char* notNumbers[] = {"NaN",       "nan", "NAN", "-nan", "inf",
                                "-Infinity", "NA",  ".",   "-",    "1e999"};
    for (const char* bad : notNumbers) {
        // One bad field is enough to make both values of the record missing. The bad token still
        // takes up its place in the group of three, which the correct value of rs3 on the next
        // line confirms.
        for (int field = 0; field < 2; ++field) {
            const std::string baf = field == 0 ? bad : "0.5";
            const std::string lrr = field == 1 ? bad : "0.25";
            ASSERT_EQ(read("Name BAF LRR\nrs2 " + baf + " " + lrr + "\nrs3 0.1 0.2\n"), 0);
            expectMissing("rs2");
            EXPECT_EQ(store_.LRR[at("rs3")], 0.2f) << bad;
        }
    }
}

TEST_F(ReadINTFileAllChr, EverySampleStartsWithAllMarkersMissing) {
    ASSERT_EQ(read("h\nrs1 0.5 0.1\nrs2 0.5 0.2\n"), 0);
    EXPECT_EQ(store_.LRR[at("rs2")], 0.2f);
    // The second file has no rs2, so the 0.2 of the first sample would survive if the arrays were
    // not reset.
    ASSERT_EQ(read("h\nrs1 0.5 0.3\n"), 0);
    EXPECT_EQ(store_.LRR[at("rs1")], 0.3f);
    expectMissing("rs2");
    // An empty file and a header without records both count as success and leave the five markers
    // missing.
    for (const char* empty : {"", "Name\tB Allele Freq\tLog R Ratio\n"}) {
        ASSERT_EQ(read(empty), 0);
        for (const char* name : {"rs1", "rs2", "rs3", "cn4", "rs5"}) expectMissing(name);
    }
}

TEST_F(ReadINTFileAllChr, UnopenableFileReturnsOneAndLeavesTheSignals) {
    // Gives the store a value to keep: the failed open below must return before the arrays are
    // reset, so rs1 still holds 0.1 afterwards.
    ASSERT_EQ(read("h\nrs1 0.5 0.1\n"), 0);
    const std::string absent = dir_.file("absent.txt");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(store_.readINTFileAllChr(absent), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Intensity file " + absent + " could not be opened: No such file or directory\n");
    EXPECT_EQ(store_.LRR[at("rs1")], 0.1f);
}

TEST_F(ReadINTFileAllChr, ExportLayoutReadsTheNamedColumns) {
    struct Case {
        const char* text;
        const char* note;
    };
    // Both texts carry the same data for rs2 and rs5. The first has a sample prefix on its column
    // names and extra columns; the second puts the name in the middle, has a blank line and a
    // surplus field, and ends with a line too short to hold an LRR. In both, rs3 has a BAF but no
    // numeric LRR and must end up missing.
    const Case cases[] = {
        {"Name\tChr\tPosition\tS1.GType\tS1.Log R Ratio\tS1.B Allele Freq\r\n"
         "rs2\t1\t20\tAB\t0.25\t0.5\r\n"
         "rs3\t3\t5\tAA\tNaN\t0.01\r\n"
         "rs5\t3\t7\tBB\t-0.5\t0.99",
         "vendor export, CRLF, no final line end"},
        {"B Allele Freq\tSNP Name\tLog R Ratio\n"
         "0.5\trs2\t0.25\n"
         "0.01\trs3\tNA\n"
         "\n"
         "0.99\trs5\t-0.5\t extra\n"
         "rs1\t0.1\n",
         "SNP Name, other order, short line skipped"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(read(c.text), 0) << c.note;
        EXPECT_EQ(store_.LRR[at("rs2")], 0.25f) << c.note;
        EXPECT_EQ(store_.BAF[at("rs2")], 0.5f) << c.note;
        EXPECT_EQ(store_.LRR[at("rs5")], -0.5f) << c.note;
        EXPECT_EQ(store_.BAF[at("rs5")], static_cast<float>(0.99)) << c.note;
        expectMissing("rs3");
        expectMissing("rs1");
    }
}

// Records of names the map lacks go to the extra table's markers when it holds them, in
// either layout, while the map's markers read as without it; a marker the file lacks or
// whose record holds no number is NaN.
TEST_F(ReadINTFileAllChr, ExtraMarkersTakeTheRecordsTheirTableNames) {
    // Results follow the order of this table, not that of the file: rsX1 comes last in the file
    // yet fills entry 0.
    const ExtraMarkerTable table({"rsX1", "rsX2", "rsX3", "rsX4"});
    // The first text is an export with a Chr column, the second a plain file of three tokens per
    // record. rsZ is in neither the map nor the table and is dropped.
    const char* texts[] = {
        "Name\tChr\tS1.Log R Ratio\tS1.B Allele Freq\n"
        "rs2\t1\t0.25\t0.5\nrsX2\tX\t-0.4\t0.02\nrsX3\tX\tNaN\t0.5\nrs5\t3\t-0.5\t0.99\n"
        "rsZ\tX\t1\t1\nrsX1\tX\t0.1\t0.49\n",
        "Name\tB Allele Freq\tLog R Ratio\nrs2 0.5 0.25\nrsX2 0.02 -0.4\nrsX3 0.5 NA\nrs5 0.99 "
        "-0.5\n"
        "rsZ 1 1\nrsX1 0.49 0.1\n",
    };
    for (const char* text : texts) {
        WriteFile(dir_.file("sample.txt"), text);
        Vector<float> lrr, baf;
        ExtraSignals extra;
        const IntensityFileRead read = ReadIntensityFileWithExtraMarkers(
            store_, dir_.file("sample.txt"), lrr, baf, table, extra);
        // Counts the map's own markers, rs2 and rs5; records that went to the table are not
        // included.
        EXPECT_EQ(read.markersFound, 2);
        EXPECT_EQ(lrr[at("rs2")], 0.25f);
        EXPECT_EQ(baf[at("rs5")], static_cast<float>(0.99));
        ASSERT_EQ(extra.lrr.size(), 4u);
        EXPECT_EQ(extra.lrr[0], 0.1f);
        EXPECT_EQ(extra.baf[0], static_cast<float>(0.49));
        EXPECT_EQ(extra.lrr[1], static_cast<float>(-0.4));
        EXPECT_EQ(extra.baf[1], static_cast<float>(0.02));
        // rsX3 has a record without a usable LRR and rsX4 has no record. Both are NaN here, not
        // the -1000 and 0 used for the map's markers.
        EXPECT_TRUE(std::isnan(extra.lrr[2]) && std::isnan(extra.baf[2]));
        EXPECT_TRUE(std::isnan(extra.lrr[3]) && std::isnan(extra.baf[3]));
    }
}

TEST_F(ReadINTFileAllChr, PlainColumnsUnderANamedHeaderAreReadAsTokens) {
    // The usual header of a plain file names its three columns (the first one by any name);
    // records are still groups of three tokens, whatever the line ends and separators.
    for (const char* header :
         {"Name\tS1.B Allele Freq\tS1.Log R Ratio\n", "SNP Name\tB Allele Freq\tLog R Ratio\t\r\n",
          "\xef\xbb\xbfName\tB Allele Freq\tLog R Ratio\n",
          "ID\tS1.B Allele Freq\tS1.Log R Ratio\n"}) {
        // The record of rs1 breaks across two lines, while rs2 and rs5 share one. Splitting by
        // lines and tabs would lose them.
        ASSERT_EQ(read(std::string(header) + "rs1 0.5\n0.25\nrs2\t0.125 -0.5 rs5\t1\n2\n"), 0)
            << header;
        EXPECT_EQ(store_.BAF[at("rs1")], 0.5f) << header;
        EXPECT_EQ(store_.LRR[at("rs1")], 0.25f) << header;
        EXPECT_EQ(store_.BAF[at("rs2")], 0.125f) << header;
        EXPECT_EQ(store_.LRR[at("rs2")], -0.5f) << header;
        EXPECT_EQ(store_.LRR[at("rs5")], 2.0f) << header;
    }
}

TEST_F(ReadINTFileAllChr, ExportHeaderMissingAColumnIsAnErrorNamingTheFile) {
    // The headers lack BAF, LRR and the name column in turn. ID serves as a name in the
    // three-column layout above, but not among four columns.
    for (const char* header : {"Name\tChr\tS1.Log R Ratio\n", "Name\tS1.B Allele Freq\tGType\n",
                               "ID\tChr\tS1.B Allele Freq\tS1.Log R Ratio\n"}) {
        const std::string path = dir_.file("one-column.txt");
        WriteFile(path, std::string(header) + "rs1\t1\t0.5\n");
        try {
            // A header that cannot be used throws, while a file that cannot be opened gives a
            // return value of 1.
            store_.readINTFileAllChr(path);
            FAIL() << "no error for header " << header;
        } catch (const InputError& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
}

TEST(ReadINTFileAllChrOrder, EveryRecordOrderPlacesTheSameValues) {
    // A map listed out of position order, so that file order, position order and the order
    // of the sample files all differ; marker i carries LRR i / 1000 and BAF i / 4000.
    constexpr int kMarkers = 300;
    std::mt19937 random(11);
    std::vector<int> shuffled(kMarkers);
    for (int i = 0; i < kMarkers; ++i) shuffled[i] = i;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    std::string map;
    // Marker i goes to chromosome 1 + i % 3 at position i, so marker 7 lies on chromosome 2 at
    // position 7.
    for (int i : shuffled)
        map += "rs" + std::to_string(i) + " " + std::to_string(1 + i % 3) + " " +
               std::to_string(i) + " 0.5\n";
    TempDir dir;
    Intensity store;
    store.InitialIntensity();
    WriteFile(dir.file("map.pfb"), map);
    ::testing::internal::CaptureStderr();
    store.readMAPFile(dir.file("map.pfb"));
    ::testing::internal::GetCapturedStderr();

    // std::to_string writes six decimals. Thousandths need three and multiples of 0.00025 at most
    // five, so the text loses no digits.
    auto record = [](int i) {
        return "rs" + std::to_string(i) + "\t" + std::to_string(i / 4000.0) + "\t" +
               std::to_string(i / 1000.0) + "\n";
    };
    // Goes through the chromosomes in turn: 0, 3, 6 and so on for the first, then 1, 4, 7 for the
    // second.
    std::vector<int> positionOrder;
    for (int c = 1; c <= 3; ++c)
        for (int i = c - 1; i < kMarkers; i += 3) positionOrder.push_back(i);
    std::vector<int> reversed(positionOrder.rbegin(), positionOrder.rend());
    std::vector<int> runs;  // position order, broken every few markers
    // Reverses each block of seven, so the list starts 18, 15, 12 down to 0. The minimum cuts the
    // last block to the six markers that are left of 300.
    for (std::size_t i = 0; i < positionOrder.size(); i += 7)
        for (std::size_t j = std::min(positionOrder.size(), i + 7); j > i; --j)
            runs.push_back(positionOrder[j - 1]);
    // The four files go into one store. As each read first sets the markers to missing, an order
    // that failed to place a value could not pass on what an earlier one left.
    for (const std::vector<int>* order : {&positionOrder, &shuffled, &reversed, &runs}) {
        std::string sample = "Name\tBAF\tLRR\n";
        for (int i : *order) sample += record(i);
        WriteFile(dir.file("sample.txt"), sample);
        ASSERT_EQ(store.readINTFileAllChr(dir.file("sample.txt")), 0);
        for (int i = 0; i < kMarkers; ++i) {
            const std::string name = "rs" + std::to_string(i);
            // Asks the store for the index, so the check holds for whatever order the map was
            // stored in.
            const int g = store.chrStart[store.chrOfMarker(name)] + store.indexOfMarker(name);
            // Takes the expected value from the same text as the file, so that both go through the
            // same decimal digits.
            ASSERT_EQ(store.LRR[g], static_cast<float>(std::stod(std::to_string(i / 1000.0))))
                << name;
            ASSERT_EQ(store.BAF[g], static_cast<float>(std::stod(std::to_string(i / 4000.0))))
                << name;
        }
    }
}

TEST(ReadINTFileAllChrOrder, NameListedTwiceInTheMapTakesTheValueAtItsLastPlace) {
    TempDir dir;
    Intensity store;
    store.InitialIntensity();
    WriteFile(dir.file("map.pfb"),
              "rs1 1 10 0.5\nrsDup 1 20 0.5\nrs2 1 30 0.5\nrsDup 2 5 0.5\nrs3 2 6 0.5\n");
    ::testing::internal::CaptureStderr();
    store.readMAPFile(dir.file("map.pfb"));
    ::testing::internal::GetCapturedStderr();
    WriteFile(dir.file("sample.txt"), "h\nrs1 0.1 0.1\nrsDup 0.2 0.2\nrs2 0.3 0.3\nrs3 0.4 0.4\n");
    // rsDup sits at genome-wide index 1 and again at 3. Its single record goes to the later one,
    // and index 1 stays at -1000.
    ASSERT_EQ(store.readINTFileAllChr(dir.file("sample.txt")), 0);
    // Genome-wide order: rs1, rsDup (chromosome 1, never filled), rs2, rsDup, rs3.
    const std::vector<float> lrr(store.LRR.data(), store.LRR.data() + store.LRR.dim());
    EXPECT_EQ(lrr, (std::vector<float>{0.1f, -1000.0f, 0.3f, 0.2f, 0.4f}));
}

TEST_F(ReadINTFileAllChr, HeaderLongerThanAReadBlockIsSkippedWhole) {
    // One mebibyte plus 4096 characters without a line end. If only the first block were dropped,
    // the rest would count as a name and shift the groups of three, so rs1 would be taken for a
    // BAF.
    const std::string header((1 << 20) + 4096, 'h');
    ASSERT_EQ(read(header + "\nrs1 0.5 0.75\n"), 0);
    EXPECT_EQ(store_.LRR[at("rs1")], 0.75f);
}

TEST(ReadINTFileAllChrTrio, ReadsTheVendorExportOfTheOffspring) {
    ARRAYCNV_SKIP_WITHOUT_TRIO_DATA();
    Intensity store;
    store.InitialIntensity();
    ::testing::internal::CaptureStderr();
    store.readMAPFile(ARRAYCNV_SHARED_DATA "/trio/example.pfb");
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(store.readINTFileAllChr(ARRAYCNV_SHARED_DATA "/trio/offspring.txt"), 0);
    // First data line: rs13072188 3 38411 AA 0.1173475 (LRR) 0.007552082 (BAF).
    const int g = store.chrStart[3] + store.indexOfMarker("rs13072188");
    EXPECT_EQ(store.LRR[g], static_cast<float>(0.1173475));
    EXPECT_EQ(store.BAF[g], static_cast<float>(0.007552082));
    int present = 0;
    // The comparison adds 1 for each marker that has a value; -1000 is exact in a float, so
    // testing for inequality is sound.
    for (int i = 0; i < store.chrStart[23]; ++i) present += store.LRR[i] != -1000.0f;
    // 79308 autosomal markers, 5 of them NaN in this file.
    EXPECT_EQ(store.chrStart[23], 79308);
    EXPECT_EQ(present, 79303);
}

}  // namespace
}  // namespace arraycnv
