/*
 * Checks how B allele frequencies from sample files and Final Reports are averaged per marker and
 * written back as the PFB column of a marker map. Input is small text written into a temporary
 * directory: ReadMapMarkers gives the markers, BafMeans gathers values over its add calls, and
 * mapText prints the result. The last test takes the same path through the command-line tool and
 * checks its messages, output file and exit status.
 */
#include "cohort/baf_means.h"

#include <gtest/gtest.h>

#include "cohort_test_calls.h"
#include "model/marker_map.h"
#include "text_io/input_error.h"

namespace arraycnv {
namespace {

// The map already has a PFB column, so the expected outputs also show that its old 0.5 and NA
// entries are replaced by the computed mean, or by NA where no sample gave a value.
const char* kMap =
    "Name\tChr\tPosition\tPFB\nrs1\t1\t100\t0.5\nrs2\t1\t200\t0.5\nrs3\tX\t300\tNA\n";

TEST(BafMeans, AveragesTheValuesSamplesGiveAcrossFileLayouts) {
    testing::TempDir dir;
    testing::WriteFile(dir.file("map.txt"), kMap);
    // A split file, a vendor export with its columns elsewhere, and a Final Report of two
    // samples interleaved, comma-separated, with a value missing and one out of range.
    testing::WriteFile(dir.file("a.txt"),
                       "Name\tBAF\tLRR\nrs1\t0.2\t0\nrs2\tNaN\t0\nrs9\t0.5\t0\n");
    testing::WriteFile(dir.file("b.txt"),
                       "Name\tChr\tPosition\tb.Log R Ratio\tb.B Allele Freq\nrs1\t1\t100\t0\t0.4\n"
                       "rs3\tX\t300\t0\t1\n");
    testing::WriteFile(dir.file("report.csv"),
                       "[Header]\nGSGT Version,2.0\n[Data]\n"
                       "SNP Name,Sample ID,B Allele Freq,Log R Ratio\n"
                       "rs1,c,0.6,0\nrs1,d,1.5,0\nrs2,c,0.25,0\nrs2,d,,0\n");
    const std::vector<MapMarker> markers = ReadMapMarkers(dir.file("map.txt"));
    BafMeans means(markers);
    means.addSampleFile(dir.file("a.txt"));
    means.addSampleFile(dir.file("b.txt"));
    EXPECT_EQ(means.addFinalReport(dir.file("report.csv")), 2);
    // rs1 is (0.2 + 0.4 + 0.6) / 3 = 0.4: the 1.5 is left out, not clamped to 1, which would give
    // 0.55. rs2 keeps only 0.25 after the NaN and the empty field, and rs9, absent from the map,
    // adds no row.
    EXPECT_EQ(means.mapText(),
              "Name\tChr\tPosition\tPFB\nrs1\t1\t100\t0.4000\nrs2\t1\t200\t0.2500\nrs3\tX\t300\t1."
              "0000\n");
    EXPECT_EQ(means.markersWithValues(), 3);
    // The builder reads the result as its --map, X apart.
    testing::WriteFile(dir.file("pfb.txt"), means.mapText());
    SexChromosomeMarkers sex;
    const MarkerMap map = ReadMarkerMapFile(dir.file("pfb.txt"), nullptr, MarkerNamingRule::Classic,
                                            &sex);
    ASSERT_EQ(map.size(), 2);
    EXPECT_DOUBLE_EQ(map.pfb[0], 0.4);
}

TEST(BafMeans, RefusesMapsAndReportsItCannotRead) {
    testing::TempDir dir;
    testing::WriteFile(dir.file("map.txt"), kMap);
    const std::vector<MapMarker> markers = ReadMapMarkers(dir.file("map.txt"));
    const struct {
        std::string text;
        bool report;
        const char* message;
    } cases[] = {
        {"Name Chr Position\nrs1 1 100\nrs1 2 5\n", false, "f.txt:3: marker 'rs1' comes twice"},
        {"rs1 1 100\nrs2 1\n", false, "f.txt:2: expected Name, Chr and Position, found 2 columns"},
        {"[Header]\nx,y\n", true, "Final Report "},
        {"[Data]\nSNP Name,Sample ID,Log R Ratio\n", true, "f.txt:2: no column header with"},
        {"SNP Name\tSample ID\tB Allele Freq\nrs1\tc\n", true,
         "f.txt:2: expected at least 3 fields, found 2"},
    };
    for (const auto& c : cases) {
        testing::WriteFile(dir.file("f.txt"), c.text);
        try {
            // Each report case gets a new BafMeans, so nothing added before one failure reaches
            // the next case.
            if (c.report)
                BafMeans(markers).addFinalReport(dir.file("f.txt"));
            else
                ReadMapMarkers(dir.file("f.txt"));
            ADD_FAILURE() << c.text;
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(PfbTool, WarnsUnderTwentySamplesAndNeedsOneKindOfInput) {
    testing::TempDir dir;
    testing::WriteFile(dir.file("map.txt"), kMap);
    testing::WriteFile(dir.file("a.txt"), "Name\tBAF\tLRR\nrs1\t0.2\t0\n");
    testing::WriteFile(dir.file("list.txt"), "a.txt a\n");
    const auto r = testing::RunCohort("pfb --map map.txt --samples list.txt -o pfb.txt",
                                      dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(
        r.err,
        "arraycnv-cohort pfb: 1 sample, 1 of 3 markers with a value\n"
        "arraycnv-cohort pfb: warning: only 1 sample; frequencies from fewer than 20 are noisy\n");
    EXPECT_EQ(testing::ReadFile(dir.file("pfb.txt")),
              "Name\tChr\tPosition\tPFB\nrs1\t1\t100\t0.2000\nrs2\t1\t200\tNA\nrs3\tX\t300\tNA\n");
    // A sample list and a report argument together are refused, and below, a sample list without
    // --map is too.
    EXPECT_EQ(testing::RunCohort("pfb --map map.txt --samples list.txt r.txt", dir.path()).status,
              1);
    EXPECT_EQ(testing::RunCohort("pfb --samples list.txt", dir.path()).status, 1);
}

}  // namespace
}  // namespace arraycnv
