/*
 * Tests the vcf command, which clusters the samples' calls into regions and writes a genotype for
 * every sample in each region. The fixture plants deletions in the signal of five small samples
 * and writes a calls file that agrees with the signal only in part, so the tests can tell what
 * comes from the signal and what from the calls. Each test runs the command in a temporary
 * directory and reduces the VCF to short strings with Records. QC failures, joined fragments and
 * the X chromosome are covered as well.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cohort/vcf_file.h"
#include "cohort_test_calls.h"
#include "support/tiny_reference.h"

namespace arraycnv {
namespace {

// Markers on chromosome 1 and on chromosome 2. There are none on X, which the last test relies on.
const std::vector<int> kMarkers = {300, 200};

// The sample columns of the VCF's records, each record's as "INFO | GT:CN ...".
std::vector<std::string> Records(const std::string& vcf) {
    std::vector<std::string> records;
    std::istringstream in(vcf);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("#")) continue;
        const std::vector<std::string> f = testing::TabFields(line);
        // INFO is kept only from NMARKERS on. If that key were absent, substr would throw and the
        // test would fail.
        std::string record = f[0] + ":" + f[1] + " " + f[7].substr(f[7].find("NMARKERS")) + " |";
        for (std::size_t s = 9; s < f.size(); ++s) {
            const std::string& g = f[s];
            // Finds the second colon. A missing genotype such as "./." has no colon: the inner
            // find then gives npos, npos + 1 wraps to 0, and the outer find gives npos again,
            // which marks the field to be copied whole.
            const std::size_t gq = g.find(':', g.find(':') + 1);  // GT:CN, then FT
            const std::size_t ft = g.find(':', gq + 1);
            // Keeps the first two fields and the fourth and drops the third, so 0/1:1:35:PASS
            // becomes 0/1:1:PASS. The field dropped is left out of the comparison.
            record += " " + (gq == std::string::npos
                                 ? g
                                 : g.substr(0, gq) + g.substr(ft, g.find(':', ft + 1) - ft));
        }
        records.push_back(record);
    }
    return records;
}

class VcfTool : public ::testing::Test {
protected:
    void SetUp() override {
        testing::WriteTinyReference(dir.path(), kMarkers);
        // One deletion (chr1 markers 41-60) in a, b and c; a and b called it with ends of
        // their own, c was not called; d carries nothing. e carries a homozygous deletion
        // at chr2 markers 101-115 that only it was called with.
        const testing::PlantedSignal del{1, 40, 59, -0.9f};
        testing::WriteFile(dir.file("a.txt"), testing::TinySampleFile(kMarkers, {del}, 1));
        testing::WriteFile(dir.file("b.txt"), testing::TinySampleFile(kMarkers, {del}, 2));
        testing::WriteFile(dir.file("c.txt"), testing::TinySampleFile(kMarkers, {del}, 3));
        testing::WriteFile(dir.file("d.txt"), testing::TinySampleFile(kMarkers, {}, 4));
        testing::WriteFile(dir.file("e.txt"),
                           testing::TinySampleFile(kMarkers, {{2, 100, 114, -8.0f}}, 5));
        testing::WriteFile(dir.file("list.txt"), "a.txt a\nb.txt b\nc.txt c\nd.txt d\ne.txt e\n");
        // c is left out although its signal has the deletion, and b's ends are off by a few
        // markers, so b must be clustered with a and c found from its signal.
        testing::WriteFile(dir.file("calls.txt"), testing::ResultsLine("a", "1", 41, 60, 1) +
                                                      testing::ResultsLine("b", "1", 43, 61, 1) +
                                                      testing::ResultsLine("e", "2", 101, 115, 0));
    }
    testing::TempDir dir;
};

TEST_F(VcfTool, GenotypesEveryRegionInEverySampleFromItsSignal) {
    const auto r = testing::RunCohort("vcf --samples list.txt calls.txt -o cohort.vcf.gz",
                                      dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("3 calls, 2 regions, 5 of 5 samples genotyped"), std::string::npos)
        << r.err;
    // In the first region a, b and c each carry one deleted allele, so AC is 3 of AN 10 and AF
    // 0.3. c counts under UNCALLED because only its signal shows the deletion. In the second, e
    // has lost both copies, which makes AC 2.
    EXPECT_EQ(
        Records(ReadVcfText(dir.file("cohort.vcf.gz"))),
        (std::vector<std::string>{
            "chr1:40999 NMARKERS=20;CALLS=2;UNCALLED=1;AC=3;AN=10;AF=0.3 | 0/1:1:PASS 0/1:1:PASS "
            "0/1:1:Uncalled 0/0:2:PASS 0/0:2:PASS",
            "chr2:100999 NMARKERS=15;CALLS=1;UNCALLED=0;AC=2;AN=10;AF=0.2 | 0/0:2:PASS 0/0:2:PASS "
            "0/0:2:PASS 0/0:2:PASS 1/1:0:PASS"}));
    EXPECT_TRUE(std::filesystem::exists(dir.file("cohort.vcf.gz.tbi")));
    // The region takes a's ends, 41 to 60 kb, while the span reaches to b's end at 61 kb. BED
    // starts count from 0, hence 40999.
    EXPECT_EQ(testing::ReadFile(dir.file("cohort.regions.bed")),
              "#chrom\tstart\tend\tname\tcalls\tspan_start\tspan_end\n"
              "chr1\t40999\t60000\tDEL_1\t2\t40999\t61000\n"
              "chr2\t100999\t115000\tDEL_2\t1\t100999\t115000\n");
    if (testing::Installed("bcftools")) {
        // Asking for a range makes bcftools use the index, so this shows that the .tbi fits the
        // compressed file and not merely that it exists.
        const auto view = testing::RunCommand(
            "bcftools view -H cohort.vcf.gz chr1:41000-42000 | wc -l", dir.path());
        EXPECT_EQ(view.out, "1\n") << view.err;
    }
}

TEST_F(VcfTool, SamplesThatFailedQcAreMissingAndLeaveAn) {
    testing::WriteFile(dir.file("qc.tsv"),
                       "sample\tpass\na\tpass\nb\tpass\nc\tfail\nd\tpass\ne\tpass\n");
    const auto r = testing::RunCohort("vcf --samples list.txt --qc qc.tsv calls.txt -o cohort.vcf",
                                      dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> records = Records(testing::ReadFile(dir.file("cohort.vcf")));
    ASSERT_EQ(records.size(), 2u);
    // c no longer counts anywhere: its two alleles leave AN, which falls from 10 to 8, AC falls to
    // 2, and UNCALLED to 0 because its signal is not judged.
    EXPECT_EQ(
        records[0],
        "chr1:40999 NMARKERS=20;CALLS=2;UNCALLED=0;AC=2;AN=8;AF=0.25 | 0/1:1:PASS 0/1:1:PASS ./. "
        "0/0:2:PASS 0/0:2:PASS");
    testing::WriteFile(dir.file("short.txt"), "a.txt a\n");
    const auto unknown = testing::RunCohort("vcf --samples short.txt calls.txt -o x.vcf",
                                            dir.path());
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("calls.txt:2: sample b is not in the sample list short.txt"),
              std::string::npos)
        << unknown.err;
}

TEST_F(VcfTool, MergeJoinsASamplesFragmentsBeforeClustering) {
    // a's deletion called in two pieces: each too short against b's call to join its region.
    testing::WriteFile(dir.file("pieces.txt"), testing::ResultsLine("a", "1", 41, 49, 1) +
                                                   testing::ResultsLine("a", "1", 52, 60, 1) +
                                                   testing::ResultsLine("b", "1", 43, 61, 1));
    // Runs the command with the given merge option and returns the CALLS entry of each record, so
    // the result shows both how many regions there are and how many calls each one took in.
    auto calls = [&](const std::string& merge) {
        const auto r = testing::RunCohort(
            "vcf --samples list.txt " + merge + " pieces.txt -o p.vcf", dir.path());
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<std::string> counts;
        for (const std::string& record : Records(testing::ReadFile(dir.file("p.vcf"))))
            counts.push_back(
                record.substr(record.find("CALLS="),
                              record.find(';', record.find("CALLS=")) - record.find("CALLS=")));
        return counts;
    };
    // The pieces share 7 and 9 markers with the 19 of b's call, too few to cluster, so three
    // regions remain.
    EXPECT_EQ(calls(""), (std::vector<std::string>{"CALLS=1", "CALLS=1", "CALLS=1"}));
    // The gap of markers 50 and 51 is 0.1 of the 20 markers from 41 to 60, or about 0.16 in bases,
    // under 0.2 either way. Joined, the pieces become the call 41 to 60, which shares a region
    // with b's.
    EXPECT_EQ(calls("--merge 0.2"), (std::vector<std::string>{"CALLS=2"}));
}

TEST_F(VcfTool, XIsGenotypedFromTheCallsAndTheSexes) {
    // a, a male, lost his one X copy there; b is female, c of unknown sex, d and e male.
    testing::WriteFile(dir.file("qc.tsv"),
                       "sample\tpass\tsex\na\tpass\tM\nb\tpass\tF\nc\tpass\tU\n"
                       "d\tpass\tM\ne\tpass\tM\n");
    testing::WriteFile(dir.file("x.txt"), testing::ResultsLine("a", "X", 5, 20, 0));
    const auto r = testing::RunCohort("vcf --samples list.txt --qc qc.tsv x.txt -o x.vcf",
                                      dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    // NMARKERS is 0, so no signal enters here. Males get a single allele: a's is deleted, and d
    // and e have their normal one copy. b has two normal copies, and c stays missing because the
    // normal count depends on the sex. AN is therefore 1 + 2 + 1 + 1 = 5.
    EXPECT_EQ(
        Records(testing::ReadFile(dir.file("x.vcf"))),
        (std::vector<std::string>{"chrX:4999 NMARKERS=0;CALLS=1;UNCALLED=0;AC=1;AN=5;AF=0.2 | "
                                  "1:0:PASS 0/0:2:PASS ./. 0:1:PASS 0:1:PASS"}));
}

}  // namespace
}  // namespace arraycnv
