#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "mosaic/mosaic_calibration.h"
#include "mosaic/mosaic_table.h"
#include "support/test_files.h"
#include "support/tiny_reference.h"

namespace arraycnv::testing {
namespace {

ParsedCommand Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "arraycnv");
    args.insert(args.end(), {"--callcnv", "--filelist", "L", "--outfile", "O"});
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(MosaicOptions, MatchOnlyInFull) {
    const RunSettings s = Parse({"--mosaic", "m.tsv", "--mosaic-build", "GRCh38"}).settings;
    EXPECT_TRUE(s.MOSAIC);
    EXPECT_EQ(s.mosaicPath, "m.tsv");
    EXPECT_EQ(s.mosaicBuild, "GRCh38");
    // Ignored, as every word the table does not know.
    EXPECT_FALSE(Parse({"--mosaicx", "--mosaic-b", "x"}).settings.MOSAIC);
}

// A tiny reference of 8,000 markers 1 kb apart, a sample whose heterozygous markers 2,000 to
// 4,999 sit at 0.2 and 0.8 (a copy-neutral LOH in 60% of the cells), and a run of the classic
// caller with and without --mosaic.
class MosaicRun : public ::testing::Test {
protected:
    void SetUp() override {
        WriteTinyReference(dir.path(), {8000});
        std::istringstream lines(TinySampleFile({8000}, {}, 3));
        std::string line, sample;
        std::getline(lines, line);
        sample = line + "\n";
        for (int i = 0; std::getline(lines, line); ++i) {
            std::vector<std::string> f = TabFields(line);
            if (i >= 2000 && i < 5000 && f[1] == "0.5000") f[1] = i % 2 ? "0.2000" : "0.8000";
            sample += f[0] + "\t" + f[1] + "\t" + f[2] + "\n";
        }
        WriteFile(dir.file("s.txt"), sample);
        WriteFile(dir.file("list.txt"), "s.txt S\n");
    }
    CommandResult Run(const std::string& extra) {
        return RunCommand(std::string(ARRAYCNV_BIN_DIR) +
                              "/arraycnv --callcnv --filelist list.txt --outfile out.txt" + extra,
                          dir.path());
    }
    TempDir dir;
};

TEST_F(MosaicRun, WritesTheTableAndLeavesTheOtherOutputsAsTheyWere) {
    const CommandResult plain = Run(" --no-cache");
    ASSERT_EQ(plain.status, 0) << plain.err;
    const std::string calls = ReadFile(dir.file("out.txt"));
    std::remove(dir.file("out.txt").c_str());
    const CommandResult mosaic = Run(" --no-cache --mosaic m.tsv --threads 2");
    ASSERT_EQ(mosaic.status, 0) << mosaic.err;
    EXPECT_EQ(mosaic.out, plain.out);
    EXPECT_EQ(ReadFile(dir.file("out.txt")), calls);
    const std::vector<MosaicTableRow> rows = ReadMosaicTable(dir.file("m.tsv"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].sample, "S");
    EXPECT_EQ(rows[0].event.chr, "1");
    EXPECT_EQ(rows[0].event.arm, "p");
    EXPECT_EQ(rows[0].event.type, MosaicType::CnLoh);
    EXPECT_NEAR(rows[0].event.cellFraction, 0.6, 0.02);
    EXPECT_NEAR(rows[0].event.start, 2001000, 2000);
    EXPECT_NEAR(rows[0].event.end, 5000000, 2000);
    EXPECT_LT(rows[0].event.falseCallRate, 0.0);  // NA: the reference is not calibrated
}

// With a null calibration beside the map, the event's false-call rate is the calibration's
// expectation at its LOD over the sample's 8,000 markers; without one it is NA (above); a
// calibration that cannot be read stops the run naming it.
TEST_F(MosaicRun, ReportsTheFalseCallRateOfACalibratedReference) {
    const MosaicCalibration calibration{1e-4, 0.9};
    const std::string path = MosaicCalibrationPath(dir.file("configfile/Illumina.550k.pfb"));
    WriteMosaicCalibration(path, calibration);
    const CommandResult run = Run(" --no-cache --mosaic m.tsv");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<MosaicTableRow> rows = ReadMosaicTable(dir.file("m.tsv"));
    ASSERT_EQ(rows.size(), 1u);
    const double expected = ExpectedMosaicNullEvents(calibration, 8000, rows[0].event.lod);
    EXPECT_NEAR(rows[0].event.falseCallRate, expected, 0.01 * expected);

    WriteFile(path, "events\t-1\t1\n");
    const CommandResult refused = Run(" --no-cache --mosaic m2.tsv");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("Illumina.550k.pfb.mosaic.calibration line 1"), std::string::npos)
        << refused.err;
}

TEST_F(MosaicRun, BadSettingsStopBeforeAnythingIsWritten) {
    const std::pair<std::string, std::string> cases[] = {
        {" --mosaic ''", "--mosaic needs a file name"},
        {" --mosaic m.tsv --mosaic-build hg18", "--mosaic-build hg18: expected GRCh37 or GRCh38"},
        {" --mosaic list.txt", "Mosaic table (--mosaic) list.txt is the same file"},
    };
    for (const auto& [extra, message] : cases) {
        const CommandResult r = Run(extra);
        EXPECT_EQ(r.status, 1) << extra;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.txt"))) << extra;
    }
}

}  // namespace
}  // namespace arraycnv::testing
