/*
 * Runs the built caller on a female and a male sample and checks how the sex it infers from
 * chromosome X, or is given by --sex, reaches the QC table, the messages and the exit status. The
 * fixture writes the reference, map, samples and list into a temporary folder; each test then adds
 * its sex files, calls Run and reads the table back through Table. Rows follow the sample list, so
 * row 1 is F1 and row 2 is M1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "support/tiny_reference.h"

namespace arraycnv::testing {
namespace {

// The caller on the tiny reference with 300 chromosome X markers beside its map (the first
// 20 in PAR1), and two samples: a female (heterozygous X at two-copy LRR) and a male (X at 0
// or 1 at one-copy LRR outside PAR1, two copies inside it).
class SexCheckRun : public ::testing::Test {
protected:
    void SetUp() override {
        WriteTinyReference(dir.path(), {3000});
        std::string map = "Name\tChr\tPosition\tPFB\n";
        for (int i = 0; i < 300; ++i)
            map += "rsX" + std::to_string(i) + "\tX\t" +
                   std::to_string(i < 20 ? 100000 + i : 3000000 + 1000 * i) + "\t0.5\n";
        WriteFile(dir.file("configfile/Illumina.550k.sexchr.pfb"), map);
        // Both samples start from the same autosomal text, so they differ only in the X lines
        // added below.
        const std::string sample = TinySampleFile({3000}, {}, 3);
        std::string female = sample, male = sample;
        // The longest line, such as rsX299 with 0.99 and -0.45, is 18 characters, well within the
        // buffer.
        char line[64];
        for (int i = 0; i < 300; ++i) {
            const bool par = i < 20;
            std::snprintf(line, sizeof line, "rsX%d\t%s\t%s\n", i, i % 2 ? "0.5" : "0.01", "0.02");
            female += line;
            // Odd PAR1 markers are heterozygous. The rest, including even PAR1 markers, take 0.99
            // or 0.01 by i % 3, so outside PAR1 the male has no heterozygous marker at all.
            std::snprintf(line, sizeof line, "rsX%d\t%s\t%s\n", i,
                          par && i % 2 ? "0.5"
                          : i % 3      ? "0.99"
                                       : "0.01",
                          par ? "0.02" : "-0.45");
            male += line;
        }
        WriteFile(dir.file("female.txt"), female);
        WriteFile(dir.file("male.txt"), male);
        WriteFile(dir.file("list.txt"), "female.txt F1\nmale.txt M1\n");
    }

    CommandResult Run(const std::string& extra) {
        // extra is joined directly to the file name, so it must begin with a space.
        return RunCommand(std::string(ARRAYCNV_BIN_DIR) +
                              "/arraycnv --callcnv --filelist list.txt --outfile out.txt" + extra,
                          dir.path());
    }
    // The QC table's rows as fields, header first.
    std::vector<std::vector<std::string>> Table(const std::string& name) {
        std::vector<std::vector<std::string>> rows;
        std::istringstream text(ReadFile(dir.file(name)));
        for (std::string line; std::getline(text, line);) rows.push_back(TabFields(line));
        return rows;
    }
    TempDir dir;
};

TEST_F(SexCheckRun, InfersTheSexAndFlagsAGivenSexTheSignalContradicts) {
    const CommandResult inferred = Run(" --qc qc.tsv");
    ASSERT_EQ(inferred.status, 0) << inferred.err;
    auto rows = Table("qc.tsv");
    // A header and two samples. The assertion ends the test here if rows are missing, before
    // rows[2] is indexed.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][10], "sex");
    EXPECT_EQ(rows[0][11], "X_het_share");
    EXPECT_EQ(rows[0][12], "X_LRR_shift");
    EXPECT_EQ(rows[0][13], "sex_check");
    EXPECT_EQ(rows[1][10], "F");
    EXPECT_EQ(rows[1][11], "0.5000");  // every other marker heterozygous
    EXPECT_EQ(rows[1][13], "inferred");
    EXPECT_EQ(rows[2][10], "M");
    // Counting PAR1 would give 10 of 300, or 0.0333, instead of zero.
    EXPECT_EQ(rows[2][11], "0.0000");  // PAR1's heterozygous markers left out
    EXPECT_LT(std::stod(rows[2][12]), -0.3);
    // 300 markers in the map less the 20 in PAR1.
    EXPECT_NE(inferred.err.find("Sex check: 280 chromosome X markers"), std::string::npos)
        << inferred.err;

    // The blank line must be skipped, and a space or a tab may separate the fields. M1 is given
    // the wrong sex on purpose: the run still exits with 0, but the sample's row fails with sex as
    // the reason in its last column.
    WriteFile(dir.file("sexes.txt"), "F1 F\n\nM1\tF\n");
    const CommandResult given = Run(" --qc given.tsv --sex sexes.txt");
    ASSERT_EQ(given.status, 0) << given.err;
    EXPECT_EQ(given.out, inferred.out);  // the quality lines stay as they are
    rows = Table("given.tsv");
    EXPECT_EQ(rows[1][10], "F");
    EXPECT_EQ(rows[1][13], "agrees");
    EXPECT_EQ(rows[2][10], "F");  // kept as given
    EXPECT_EQ(rows[2][13], "contradicts");
    EXPECT_EQ(rows[2].back(), "sex");
    EXPECT_EQ(rows[2][rows[2].size() - 2], "fail");
    EXPECT_NE(given.err.find("Sex check: sample M1 is given as F, its chromosome X signal says M"),
              std::string::npos)
        << given.err;
}

// The pedigree codes read as the letters do; 0 leaves the sample's sex to its chromosome X.
TEST_F(SexCheckRun, PedigreeSexCodesAreReadAndZeroLeavesTheSexInferred) {
    // M1 is given F against its signal, so a code 2 that was ignored would leave M inferred and
    // make the two tables differ.
    WriteFile(dir.file("letters.txt"), "F1 F\nM1 F\n");
    const CommandResult letters = Run(" --qc letters.tsv --sex letters.txt");
    ASSERT_EQ(letters.status, 0) << letters.err;
    WriteFile(dir.file("codes.txt"), "F1 2\nM1 2\n");
    const CommandResult codes = Run(" --qc codes.tsv --sex codes.txt");
    ASSERT_EQ(codes.status, 0) << codes.err;
    EXPECT_EQ(ReadFile(dir.file("codes.tsv")), ReadFile(dir.file("letters.tsv")));

    // F1 must come out as inferred, not as agrees, since 0 gives no sex to compare with; 1 must
    // match the male signal.
    WriteFile(dir.file("mixed.txt"), "F1 0\nM1 1\n");
    const CommandResult mixed = Run(" --qc mixed.tsv --sex mixed.txt");
    ASSERT_EQ(mixed.status, 0) << mixed.err;
    const auto rows = Table("mixed.tsv");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][10], "F");
    EXPECT_EQ(rows[1][13], "inferred");
    EXPECT_EQ(rows[2][10], "M");
    EXPECT_EQ(rows[2][13], "agrees");
}

TEST_F(SexCheckRun, ABadSexFileStopsTheRunBeforeAnythingIsWritten) {
    // Messages are matched as substrings, so some cases hold only the beginning. A sample may be
    // listed once even if the second row repeats the first or the first one says 0. Line numbers
    // start at 1.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"F1 F\nM1 male\n",
         "Sex file sexes.txt line 2: sex 'male' of sample M1 is not M, F, 1 (male), 2 (female) or "
         "0 "
         "(unknown)"},
        {"F1 3\n", "Sex file sexes.txt line 1: sex '3' of sample F1 is not M, F, 1 (male)"},
        {"F1 0\nF1 F\n", "Sex file sexes.txt line 2: sample F1 is listed twice"},
        {"F1 F\nX9 M\n", "Sex file sexes.txt line 2: sample X9 is not in the sample list"},
        {"F1 F\nF1 F\n", "Sex file sexes.txt line 2: sample F1 is listed twice"},
        {"F1 F 3\n",
         "Sex file sexes.txt line 1: expected a sample ID and M, F, 1 (male), 2 (female) or 0 "
         "(unknown), got 3 fields"},
    };
    // The cases share one folder, so a table or call file left by an earlier one would also fail
    // those after it.
    for (const auto& c : cases) {
        WriteFile(dir.file("sexes.txt"), c.text);
        const CommandResult run = Run(" --qc qc.tsv --sex sexes.txt");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
        EXPECT_FALSE(std::filesystem::exists(dir.file("qc.tsv")));
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.txt")));
    }
    // Without --qc there is no table to put the sex in, yet a sex file that cannot be opened still
    // stops the run.
    const CommandResult missing = Run(" --sex none.txt");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Sex file none.txt could not be opened"), std::string::npos);
}

}  // namespace
}  // namespace arraycnv::testing
