/*
 * Checks the sample quality table and the GC adjustment, from the option words through single
 * table lines to whole runs of the arraycnv binary. The QcRun fixture writes a GC model that
 * follows a sine wave and a sample whose LRR carries the same wave, so the adjustment has a known
 * effect to remove. Several tests judge one run by another in the same folder. Because a run
 * appends to an existing results file, those that compare calls delete out.txt in between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "formats/qc_table.h"
#include "hmm/hmm_calibration.h"
#include "normalise/gc_adjustment.h"
#include "support/test_files.h"
#include "support/tiny_reference.h"

namespace arraycnv::testing {
namespace {

// The required words are added after those under test, so a case lists just the options it is
// about.
ParsedCommand Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "arraycnv");
    args.insert(args.end(), {"--callcnv", "--filelist", "L", "--outfile", "O"});
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(QcOptions, MatchOnlyInFullAndTakeTheirValues) {
    // These names begin alike, so matching by leading characters, as -min or --refine do, could
    // take --qc-max-wf for --qc.
    const RunSettings s = Parse({"--qc", "q.tsv", "--qc-max-wf", "0.1", "--qc-max-lrr-sd", "0.4",
                                 "--qc-max-baf-drift", "0.02", "--gc-adjust"})
                              .settings;
    EXPECT_TRUE(s.QC);
    EXPECT_EQ(s.qcPath, "q.tsv");
    // The limits are kept as the text given. Parsing does not judge them; a run does, as the
    // "--qc-max-wf x" case at the end shows.
    EXPECT_EQ(s.qcMaxWf, "0.1");
    EXPECT_EQ(s.qcMaxLrrSd, "0.4");
    EXPECT_EQ(s.qcMaxBafDrift, "0.02");
    EXPECT_TRUE(s.GC_ADJUST);
    EXPECT_EQ(Parse({"--sex", "sexes.txt"}).settings.sexPath, "sexes.txt");
    EXPECT_TRUE(Parse({"--sexes", "x"}).settings.sexPath.empty());
    // Longer or shorter words are not these options: they stay ignored, as before.
    const RunSettings other = Parse({"--qcx", "--gc-adjusted", "--gc-adj", "--qc-max"}).settings;
    EXPECT_FALSE(other.QC);
    EXPECT_FALSE(other.GC_ADJUST);
    EXPECT_TRUE(other.qcMaxWf.empty());
}

TEST(QcTable, PassFailNamesEveryFailedCriterion) {
    struct Case {
        bool called;
        double lrrSd, bafDrift, wf;
        std::optional<double> adjustedWf;
        const char* verdict;
        const char* failed;
    };
    // robust_SD fails when the sample was not called, whatever its quality values, which are the
    // same in each row here. WF is judged by its size, so -0.06 fails although it is below zero.
    // Where an adjusted WF exists it replaces the raw one both ways: 0.08 adjusted to 0.01 passes,
    // and 0.01 adjusted to 0.06 fails. Several failures are joined by commas without spaces, in a
    // fixed order.
    const Case cases[] = {
        {true, 0.2, 0.001, 0.02, std::nullopt, "pass", "none"},
        {true, 0.31, 0.001, 0.02, std::nullopt, "fail", "LRR_SD"},
        {false, 0.35, 0.02, -0.06, std::nullopt, "fail", "robust_SD,LRR_SD,BAF_drift,WF"},
        {true, 0.2, 0.001, 0.08, 0.01, "pass", "none"},  // the adjusted WF decides
        {true, 0.2, 0.001, 0.01, 0.06, "fail", "WF"},
        {true, NAN, NAN, NAN, std::nullopt, "pass", "none"},  // nothing measured fails nothing
    };
    for (const Case& c : cases) {
        QcRow row;
        row.sample = "S";
        row.quality = Vector<float>(2, 0.0f);
        row.quality[0] = 0.25f;
        row.quality[1] = 0.125f;
        row.called = c.called;
        row.signal = {c.lrrSd, c.bafDrift, 0.33};
        row.read = {c.wf, NAN, 40};
        // Left empty unless the case gives a value, which is how a row says that no adjustment
        // ran.
        if (c.adjustedWf) row.adjusted = Waviness{*c.adjustedWf, 0.001, 40};
        const std::vector<std::string> fields = TabFields(QcLine(row, QcLimits{}));
        const std::vector<std::string> header = TabFields(QcHeader());
        ASSERT_EQ(fields.size(), header.size());
        // The verdict is the last column but one and the failed criteria are the last, so both are
        // found from the end of the header.
        EXPECT_EQ(fields[header.size() - 2], c.verdict);
        // The line ends with a newline, which is cut off before splitting so that the last field
        // can be compared exactly.
        EXPECT_EQ(
            TabFields(QcLine(row, QcLimits{}).substr(0, QcLine(row, QcLimits{}).size() - 1)).back(),
            c.failed);
    }
}

TEST(QcTable, HeaderAndFormats) {
    EXPECT_EQ(QcHeader(),
              "sample\tLRR_median\tLRR_robust_SD\tLRR_SD\tBAF_drift\tWF\tGCWF\tWF_adjusted\t"
              "GCWF_adjusted\thet_BAF_share\tsex\tX_het_share\tX_LRR_shift\tsex_"
              "check\tcalls\tQC\tfailed\n");
    QcRow row;
    row.sample = "S7";
    row.quality = Vector<float>(2, 0.0f);
    row.quality[0] = -0.125f;
    row.quality[1] = 0.2f;
    row.called = true;
    row.calls = 3;
    row.signal = {0.16789, 0.001234, 0.33333};
    row.read = {0.0123456, NAN, 12};
    // The two quality values print in short form, so the float 0.2 gives "0.2" without its
    // rounding error. BAF drift keeps five decimals (0.001234 gives 0.00123), and LRR_SD, WF and
    // the heterozygous share keep four (0.16789 gives 0.1679). A NAN and a field that was left
    // unset both print as NA.
    EXPECT_EQ(QcLine(row, QcLimits{}),
              "S7\t-0.125\t0.2\t0.1679\t0.00123\t0.0123\tNA\tNA\tNA\t0."
              "3333\tNA\tNA\tNA\tNA\t3\tpass\tnone\n");
    // A given sex the signal contradicts is kept, and fails the sample.
    row.sex = "M";
    row.xHetShare = 0.41234;
    row.xLrrShift = -0.012345;
    // This word alone turns the verdict to fail and puts "sex" among the failed criteria; the
    // other measurements are those that passed above.
    row.sexCheck = "contradicts";
    EXPECT_EQ(QcLine(row, QcLimits{}),
              "S7\t-0.125\t0.2\t0.1679\t0.00123\t0.0123\tNA\tNA\tNA\t0.3333\tM\t0.4123\t-0.0123\t"
              "contradicts\t3\tfail\tsex\n");
}

// The caller on the tiny reference, with a GC model whose GC follows a wave in the sample.
class QcRun : public ::testing::Test {
protected:
    // There is a single chromosome, so the reference has no X markers and the sex columns come out
    // as NA in these runs.
    const std::vector<int> markers = {8000};  // 8 tiles of 1 Mb

    void SetUp() override {
        WriteTinyReference(dir.path(), markers);
        std::string gc = "Name\tChr\tPosition\tGC\n";
        for (int c = 1; c <= static_cast<int>(markers.size()); ++c)
            for (int i = 0; i < markers[static_cast<std::size_t>(c - 1)]; ++i)
                gc += "rs" + std::to_string(c) + "_" + std::to_string(i) + "\t" +
                      std::to_string(c) + "\t" + std::to_string(1000 * (i + 1)) + "\t" +
                      Percent(i) + "\n";
        // Stored beside the reference's map under the default platform's name, which is where a
        // run without --platform or --reference looks for it.
        WriteFile(dir.file("configfile/Illumina.550k.gcmodel"), gc);
        // The sample: tiny noise plus 0.1 x the GC wave.
        std::istringstream lines(TinySampleFile(markers, {}, 3));
        std::string sample, line;
        std::getline(lines, line);
        sample = line + "\n";
        while (std::getline(lines, line)) {
            std::vector<std::string> f = TabFields(line);
            // The number after the underscore in the marker name is its index, so each marker gets
            // the wave at the same place as its GC value: rs1_300 gives 300 and a shift of 0.1 x
            // sin(1), about 0.084.
            const int i = std::stoi(f[0].substr(f[0].find('_') + 1));
            const double lrr = std::stod(f[2]) + 0.1 * Wave(i);
            sample += f[0] + "\t" + f[1] + "\t" + std::to_string(lrr) + "\n";
        }
        WriteFile(dir.file("s.txt"), sample);
        WriteFile(dir.file("list.txt"), "s.txt S\n");
    }
    // One full wave takes about 1,885 markers, or 1.9 Mb at 1 kb apart. That is longer than a 1 Mb
    // tile, so the wave does not average out within the tiles and shows as waviness.
    static double Wave(int i) { return std::sin(i / 300.0); }
    // GC runs from 35 to 45 percent in a straight line with the wave, so the share of the LRR that
    // follows GC is known.
    static std::string Percent(int i) { return std::to_string(40.0 + 5.0 * Wave(i)); }

    // The text is appended to the command as it stands, so it has to start with a space. The
    // command runs inside the temporary folder, which lets the file names be relative.
    CommandResult Run(const std::string& extra) {
        return RunCommand(std::string(ARRAYCNV_BIN_DIR) +
                              "/arraycnv --callcnv --filelist list.txt --outfile out.txt" + extra,
                          dir.path());
    }
    // Steps over the header and returns the first sample's row, which is the whole table when the
    // list holds one sample.
    std::vector<std::string> QcFields(const std::string& name) {
        std::istringstream text(ReadFile(dir.file(name)));
        std::string header, row;
        std::getline(text, header);
        std::getline(text, row);
        return TabFields(row);
    }
    TempDir dir;
};

TEST_F(QcRun, WritesTheTableAndGcAdjustmentLowersTheWaviness) {
    const CommandResult plain = Run(" --qc plain.tsv");
    ASSERT_EQ(plain.status, 0) << plain.err;
    const std::vector<std::string> before = QcFields("plain.tsv");
    // The indexes below follow the header's order: 5 is WF, 6 GCWF, 7 and 8 their adjusted forms,
    // 10 the sex. A new column in front of them would shift them all.
    ASSERT_EQ(before.size(), 17u);
    EXPECT_EQ(before[10], "NA");  // a reference without X markers: no sex check
    EXPECT_NE(plain.err.find("the reference has no chromosome X markers"), std::string::npos);
    EXPECT_EQ(before[0], "S");
    EXPECT_EQ(before[7], "NA");  // no adjustment ran
    const double wf = std::stod(before[5]), gcwf = std::stod(before[6]);
    EXPECT_GT(gcwf, 0.8 * wf);  // the wave follows GC

    const CommandResult adjusted = Run(" --qc adjusted.tsv --gc-adjust");
    ASSERT_EQ(adjusted.status, 0) << adjusted.err;
    const std::vector<std::string> after = QcFields("adjusted.tsv");
    EXPECT_EQ(after[5], before[5]);  // WF of the LRR as read
    EXPECT_LT(std::stod(after[7]), 0.5 * wf);
    // What is left after the adjustment may have either sign, so its size is compared.
    EXPECT_LT(std::fabs(std::stod(after[8])), 0.1 * wf);
    // The quality line is measured on the adjusted LRR.
    EXPECT_NE(plain.out, adjusted.out);
}

TEST_F(QcRun, WithoutTheOptionsNothingChanges) {
    const CommandResult classic = Run("");
    const std::string calls = ReadFile(dir.file("out.txt"));
    // Without this the second run would add its calls to the first run's file, and the comparison
    // would fail even with equal calls.
    std::remove(dir.file("out.txt").c_str());
    const CommandResult withQc = Run(" --qc q.tsv");
    EXPECT_EQ(withQc.out, classic.out);
    EXPECT_EQ(ReadFile(dir.file("out.txt")), calls);
}

TEST_F(QcRun, ThreadsWriteTheSameTableInSampleOrder) {
    // One file under three IDs gives rows that should differ only in the sample name. With three
    // threads the samples may finish in any order, so equal tables show that rows are written in
    // list order.
    WriteFile(dir.file("list.txt"), "s.txt S\ns.txt T\ns.txt U\n");
    ASSERT_EQ(Run(" --qc one.tsv --gc-adjust").status, 0);
    ASSERT_EQ(Run(" --qc three.tsv --gc-adjust --threads 3").status, 0);
    const std::string table = ReadFile(dir.file("one.tsv"));
    EXPECT_EQ(ReadFile(dir.file("three.tsv")), table);
    // One header line and three samples.
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 4);
    EXPECT_NE(table.find("\nT\t"), std::string::npos);
}

// --hmm with --gc-adjust reads the adjusted LRR: its calls and quality line are those of
// --hmm on a file that holds that adjusted LRR.
TEST_F(QcRun, TheLikelihoodCallerReadsTheAdjustedLrr) {
    WriteHmmCalibration(dir.file("configfile/Illumina.550.hmm.calibration"),
                        HmmCalibration{{1.369e-6, 0.5694}, {4.223e-6, 0.4453}});
    // Markers 3000 to 3039 of chromosome 1 carry an LRR shift of -0.66, the deletion that the last
    // check looks for. The text is made afresh and not taken from s.txt, which already holds a
    // wave.
    std::istringstream lines(TinySampleFile(markers, {{1, 3000, 3039, -0.66f}}, 3));
    std::string header, line;
    std::getline(lines, header);
    std::vector<std::string> names, bafs;
    Vector<float> lrr(markers[0], 0.0f);
    GcCovariates gc;
    gc.names = {"GC"};
    gc.percent.assign(1, std::vector<float>(static_cast<std::size_t>(markers[0])));
    for (int i = 0; std::getline(lines, line); ++i) {
        const std::vector<std::string> f = TabFields(line);
        names.push_back(f[0]);
        bafs.push_back(f[1]);
        lrr[i] = static_cast<float>(std::stod(f[2]) + 0.3 * Wave(i));
        // Read back from the same text that the GC model file holds, so the covariate has the same
        // rounding here as in the run.
        gc.percent[0][static_cast<std::size_t>(i)] = std::stof(Percent(i));
    }
    // Repeats in the test what --gc-adjust does inside the caller, which gives the LRR that the
    // second run reads directly.
    const Vector<float> adjusted = GcAdjustedLrr(lrr, GcDesign(gc));
    auto write = [&](const std::string& path, const Vector<float>& values) {
        std::string text = header + "\n";
        char number[32];
        for (int i = 0; i < values.dim(); ++i) {
            // Nine significant digits bring a float back exactly from text. With fewer, the caller
            // would read slightly different LRR values than were computed here, and the two runs
            // might differ for that reason alone.
            std::snprintf(number, sizeof number, "%.9g", static_cast<double>(values[i]));
            text += names[static_cast<std::size_t>(i)] + "\t" + bafs[static_cast<std::size_t>(i)] +
                    "\t" + number + "\n";
        }
        WriteFile(path, text);
    };
    write(dir.file("wavy.txt"), lrr);
    write(dir.file("adjusted.txt"), adjusted);

    WriteFile(dir.file("list.txt"), "wavy.txt S\n");
    const CommandResult withAdjustment = Run(" --hmm --gc-adjust");
    ASSERT_EQ(withAdjustment.status, 0) << withAdjustment.err;
    const std::string calls = ReadFile(dir.file("out.txt"));
    std::remove(dir.file("out.txt").c_str());
    // The sample keeps the ID S although its file changes, so the two runs can be compared as
    // whole texts.
    WriteFile(dir.file("list.txt"), "adjusted.txt S\n");
    const CommandResult onAdjusted = Run(" --hmm");
    ASSERT_EQ(onAdjusted.status, 0) << onAdjusted.err;
    EXPECT_EQ(ReadFile(dir.file("out.txt")), calls);
    EXPECT_EQ(withAdjustment.out, onAdjusted.out);
    EXPECT_NE(calls.find("\t1\t"), std::string::npos) << calls;  // the deletion is called
}

// The GC model line counts the markers --gc-adjust can use, those with a GC value, not the
// rows the model holds.
TEST_F(QcRun, GcAdjustCountsOnlyTheMarkersWithAGcValue) {
    std::istringstream rows(ReadFile(dir.file("configfile/Illumina.550k.gcmodel")));
    std::string model, row;
    std::getline(rows, row);
    model = row + "\n";
    // Each fourth row, starting with the first, gets NA in place of its GC value: 2,000 of 8,000,
    // which leaves the 6,000 expected below. The rows themselves stay, so a count of rows would
    // still give 8,000. The cut at the last tab keeps the name, chromosome and position.
    for (int i = 0; std::getline(rows, row); ++i)
        model += i % 4 == 0 ? row.substr(0, row.rfind('\t')) + "\tNA\n" : row + "\n";
    WriteFile(dir.file("configfile/Illumina.550k.gcmodel"), model);
    const CommandResult run = Run(" --gc-adjust");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(
        run.err.find(
            "GC model: ./configfile/Illumina.550k.gcmodel, 1 GC columns, 6000 of 8000 markers"),
        std::string::npos)
        << run.err;
}

TEST_F(QcRun, GcAdjustWithoutAGcModelIsRefused) {
    // The same folder then serves three runs: --gc-adjust cannot do without the model, whereas
    // --qc alone still writes its table.
    std::remove(dir.file("configfile/Illumina.550k.gcmodel").c_str());
    const CommandResult run = Run(" --gc-adjust");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("GC model ./configfile/Illumina.550k.gcmodel could not be opened: "
                           "--gc-adjust needs a reference with a GC model"),
              std::string::npos)
        << run.err;
    const CommandResult qc = Run(" --qc q.tsv");  // without a model GCWF is NA
    ASSERT_EQ(qc.status, 0) << qc.err;
    EXPECT_EQ(QcFields("q.tsv")[6], "NA");
    // The parser accepted this value as text, so the refusal comes from the run, which names both
    // the option and the value.
    const CommandResult badLimit = Run(" --qc q.tsv --qc-max-wf x");
    EXPECT_EQ(badLimit.status, 1);
    EXPECT_NE(badLimit.err.find("--qc-max-wf x: expected a number of at least 0"),
              std::string::npos);
}

}  // namespace
}  // namespace arraycnv::testing
