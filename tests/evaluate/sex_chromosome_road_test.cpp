/*
 * Runs four command-line tools in a row in one temporary folder and checks that X and Y survive
 * the whole way. A made-up marker map feeds the reference tool, whose folder feeds the simulator;
 * the simulator's truth file is then rewritten as a flawless results file. That file goes to the
 * evaluator, whose table by sex must show full marks, and to the converter, whose VCF must name
 * the sex chromosomes. The steps depend on the files left by earlier ones, so their order is
 * fixed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "model/marker_map.h"
#include "store/chromosome_number.h"
#include "formats/truth_file.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::ReadFile;
using testing::RunCommand;
using testing::TempDir;
using testing::WriteFile;

// The macro must expand to a string literal. The tools sit in subfolders below it.
const std::string kBin = ARRAYCNV_BIN_DIR;

// 6000 autosomal markers, 1000 on X (the first and last 30 in the pseudo-autosomal ranges)
// and 200 on Y.
std::string MapWithXAndY() {
    const MarkerMap map = SynthesizeMarkerMap(6000, 5);
    std::string text = "Name\tChr\tPosition\tPFB\n";
    for (int g = 0; g < map.size(); ++g)
        text += map.name[g] + "\t" + std::to_string(map.chr[g]) + "\t" +
                std::to_string(map.pos[g]) + "\t0.5\n";
    for (int i = 0; i < 1000; ++i) {
        // Positions must rise with i across the three pieces. They run 100000-129000 for i below
        // 30, 6000000-99900000 for the middle 940 markers (i = 30 gives 3000000 + 3000000), and
        // 155000000-155029000 for the last 30.
        const int pos = i < 30     ? 100000 + 1000 * i
                        : i >= 970 ? 155000000 + 1000 * (i - 970)
                                   : 3000000 + 100000 * i;
        text += "rsX" + std::to_string(i) + "\tX\t" + std::to_string(pos) + "\t0.4\n";
    }
    for (int i = 0; i < 200; ++i)
        text += "rsY" + std::to_string(i) + "\tY\t" + std::to_string(3000000 + 10000 * i) +
                "\t0.5\n";
    return text;
}

// The caller's results lines that would find every planted CNV: type the absolute copy number
// (three or more written 3).
std::string CallsOfTruth(const std::vector<TruthCnv>& truth) {
    std::string text;
    // A row has 14 tab-separated columns. Length counts both end bases, hence the + 1, and a true
    // copy number of 4 is written as 3 because the type column stops there. The last three columns
    // are fixed filler values.
    for (const TruthCnv& t : truth)
        text += t.sample + "\t" + ChromosomeText(t.chr) + "\t" + std::to_string(t.firstIndex) +
                "\t" + std::to_string(t.lastIndex) + "\t" + std::to_string(t.markers()) + "\t" +
                std::to_string(t.startPosition) + "\t" + std::to_string(t.endPosition) + "\t" +
                std::to_string(t.endPosition - t.startPosition + 1) + "\t" + t.firstName + "\t" +
                t.lastName + "\t" + std::to_string(std::min(t.copyNumber, 3)) + "\t9\t9\t0.001\n";
    return text;
}

// Reference with X and Y, simulated cohort of both sexes with CNVs on X and Y, the evaluator's
// table by sex, and the converter's VCF with X and Y contigs: each tool reads what the one
// before wrote.
TEST(SexChromosomeRoad, SimulatedXAndYCnvsAreScoredBySexAndConverted) {
    TempDir dir;
    // Commands run inside the temporary folder, so their relative paths match dir.file(). A
    // non-zero status is an EXPECT, not an ASSERT, since ASSERT macros need a function returning
    // void; the test therefore goes on after a failed command, and later checks may fail as a
    // consequence.
    auto run = [&](const std::string& command) {
        const testing::CommandResult r = RunCommand(command, dir.path());
        EXPECT_EQ(r.status, 0) << command << "\n" << r.err;
        return r;
    };
    WriteFile(dir.file("map.pfb"), MapWithXAndY());
    run(kBin + "/reference/arraycnv-reference --null-samples 4 -q --map map.pfb --out ref");
    run(kBin +
        "/simulate/arraycnv-simulate --reference ref --out sim --samples 4 --null-samples 1 --cnvs "
        "4"
        " --sex-chromosome-cnvs 3 --max-length 40 --min-gap 20");
    const std::vector<TruthCnv> truth = ReadTruthFile(dir.file("sim/truth.tsv"));
    // Per sex and chromosome group: the planted CNVs.
    std::map<std::string, int> planted;
    EXPECT_EQ(ReadFile(dir.file("sim/sexes.tsv")), "sim01\tF\nsim02\tM\nsim03\tF\nsim04\tM\n");
    for (const TruthCnv& t : truth) {
        // Sexes alternate from sim01 on, as the check of sexes.tsv above pins, so the even samples
        // are male.
        const char sex = t.sample == "sim02" || t.sample == "sim04" ? 'M' : 'F';
        const std::string group = t.chr == kChromosomeX   ? "X"
                                  : t.chr == kChromosomeY ? "Y"
                                                          : "autosomes";
        // The key is one letter for the sex, a space, then the group's name. The loop over the
        // evaluator's table below cuts it apart at these positions.
        ++planted[std::string(1, sex) + " " + group];
        EXPECT_NE(t.sample, "sim04") << "a null sample carries a CNV";
        if (sex == 'F') {
            EXPECT_NE(t.chr, kChromosomeY) << "a female carries a CNV on Y";
        }
    }
    // Three samples carry CNVs, sim01 and sim03 female and sim02 male, with 4 on autosomes and 3
    // on sex chromosomes apiece. That gives 2 * 4 = 8 and 2 * 3 = 6 for the females, 4 and 3 for
    // the male.
    EXPECT_EQ(planted["F autosomes"], 8);
    EXPECT_EQ(planted["M autosomes"], 4);
    EXPECT_EQ(planted["F X"], 6);
    // The male's three may fall on X or Y in any split, so just their sum is fixed.
    EXPECT_EQ(planted["M X"] + planted["M Y"], 3);

    WriteFile(dir.file("calls.txt"), CallsOfTruth(truth));
    const testing::CommandResult table = run(
        kBin +
        "/evaluate/arraycnv-evaluate --truth sim/truth.tsv --results calls.txt"
        " --samples sim/samples.list --sexes sim/sexes.tsv");
    const std::string text = table.out;
    ASSERT_NE(text.find("By sex and chromosome"), std::string::npos) << text;
    for (const auto& [key, count] : planted) {
        // "F   X          all        6      6  1.000       6       6  1.000"
        const std::string sex = key.substr(0, 1), group = key.substr(2);
        char line[128];
        // The calls are copies of the truth, so the planted count stands in four columns (true,
        // found, calls, correct) and both rates are 1.000. The widths must match the evaluator's
        // table exactly, since the whole line is searched for.
        std::snprintf(line, sizeof line, "\n%-3s %-10s %-5s %6d %6d %6s %7d %7d %6s\n", sex.c_str(),
                      group.c_str(), "all", count, count, "1.000", count, count, "1.000");
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    }

    const testing::CommandResult vcf = run(
        kBin +
        "/convert/arraycnv-convert vcf-out --map ref/Illumina.550k.pfb -o calls.vcf calls.txt");
    const std::string written = ReadFile(dir.file("calls.vcf"));
    // A synthesised map: its contigs reach to their last markers.
    EXPECT_TRUE(std::regex_search(written, std::regex("##contig=<ID=chr22,length=[0-9]+>\n"
                                                      "##contig=<ID=chrX,length=[0-9]+>\n"
                                                      "##contig=<ID=chrY,length=[0-9]+>\n")))
        << written.substr(0, 3000);
    // The females' six CNVs on X guarantee such a record. No such check is made for chrY, because
    // the male's three may all lie on X.
    EXPECT_NE(written.find("\nchrX\t"), std::string::npos);
}

}  // namespace
}  // namespace arraycnv
