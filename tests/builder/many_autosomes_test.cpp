/*
 * Runs the built programs one after another on a made-up genome of 25 autosomes and checks that
 * chromosomes above 22 survive each step. Every command works inside one temporary folder and
 * reads what earlier ones left there: the map gives the reference folder, that gives the simulated
 * samples, those give the calls, and the calls are converted. For this reason the exit status of
 * each step is asserted before its output is looked at. A second test edits the chromosome list of
 * a built manifest and expects the caller to stop at it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "reference_folder/reference_manifest.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::ReadFile;
using testing::RunCommand;
using testing::TempDir;
using testing::WriteFile;

const std::string kBin = std::string(ARRAYCNV_BIN_DIR);

// A map of 25 autosomes labelled chr1..chr25, so that chr23 and chr24 are autosomes, 150
// markers 20 kb apart on each, with chrX markers and a few on labels the builder leaves out.
void WriteMapOf25Autosomes(const std::string& path) {
    std::string text = "Name\tChr\tPosition\tPFB\n";
    for (int c = 1; c <= 25; ++c)
        for (int i = 0; i < 150; ++i)
            text += "BICF" + std::to_string(c) + "_" + std::to_string(i) + "\tchr" +
                    std::to_string(c) + "\t" + std::to_string(20000 * (i + 1)) + "\t" +
                    (i % 3 == 0 ? "0.3" : "0.5") + "\n";
    // The chrX markers run from 100 kb to 6 Mb, so the ones at 100, 200 and 300 kb fall on the
    // range that both tests pass as --par. With the two markers below they make up the 62 that the
    // builder reports as off the autosomes.
    for (int i = 0; i < 60; ++i)
        text += "BICFX_" + std::to_string(i) + "\tchrX\t" + std::to_string(100000 * (i + 1)) +
                "\t0.4\n";
    text += "unplaced1\tchrUn_JH373\t5000\t0.5\nmito1\tchrM\t300\t0.5\n";
    WriteFile(path, text);
}

// The column of chromosome labels of a results file.
std::set<std::string> LabelsOf(const std::string& results) {
    std::set<std::string> labels;
    std::istringstream lines(results);
    // The label is the second white-space separated field, and getline drops the rest of the line.
    // A line needs at least two fields, because >> also skips line breaks and would take the next
    // line's first word as the label. Empty text gives an empty set.
    std::string sample, chr, rest;
    while (lines >> sample >> chr && std::getline(lines, rest)) labels.insert(chr);
    return labels;
}

// The road on a genome of more than 22 autosomes: the builder lists them in the manifest,
// the simulator plants CNVs on them, the caller (plain, -chrid, --hmm and from its image)
// names them by the map's labels, and the converter writes a contig for each.
TEST(ManyAutosomes, BuildSimulateCallAndConvertAMapOf25) {
    TempDir work;
    WriteMapOf25Autosomes(work.file("map.pfb"));
    const auto built = RunCommand(
        kBin +
            "/reference/arraycnv-reference --null-samples 6 -q --map map.pfb "
            "--par 100000-300000 --out ref",
        work.path());
    ASSERT_EQ(built.status, 0) << built.err;
    // 25 x 150 = 3750 counts the autosomal markers alone; the 60 + 2 others appear only in the
    // bracket.
    EXPECT_NE(built.err.find("3750 markers read from map.pfb (62 off chromosomes 1-25"),
              std::string::npos)
        << built.err;
    const ReferenceManifest manifest = *ReadReferenceManifest(work.file("ref"));
    ASSERT_EQ(manifest.chromosomes.size(), 25u);
    // The list counts from zero, so index 22 is the 23rd autosome. The labels keep the map's chr
    // prefix.
    EXPECT_EQ(manifest.chromosomes[22], "chr23");
    EXPECT_EQ(manifest.chromosomes[24], "chr25");
    EXPECT_EQ(manifest.sexChromosomes, "X");

    const auto simulated = RunCommand(kBin +
                                          "/simulate/arraycnv-simulate --reference ref --out sim "
                                          "--samples 3 --null-samples 0 --cnvs 12 --min-gap 20 "
                                          "--max-length 60 --sex-chromosome-cnvs 0",
                                      work.path());
    ASSERT_EQ(simulated.status, 0) << simulated.err;
    EXPECT_NE(simulated.err.find("arraycnv-simulate: 3750 markers from"), std::string::npos)
        << simulated.err;
    const std::string truth = ReadFile(work.file("sim/truth.tsv"));
    // The truth table holds bare numbers where the calls hold labels. At least one planted CNV has
    // to lie above chromosome 22, or the search for such a call further down would have nothing to
    // find.
    EXPECT_TRUE(truth.find("\t23\t") != std::string::npos ||
                truth.find("\t24\t") != std::string::npos ||
                truth.find("\t25\t") != std::string::npos)
        << truth;

    // Shared by all the caller runs below, so that they differ only in output name and options.
    // The trailing space separates what is appended.
    const std::string call = kBin +
                             "/arraycnv --callcnv --reference ref --filelist sim/samples.list ";
    const auto plain = RunCommand(call + "--outfile plain.txt --no-cache", work.path());
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_NE(plain.err.find("Chromosome 25\t150 SNPs"), std::string::npos) << plain.err;
    const std::string calls = ReadFile(work.file("plain.txt"));
    const std::set<std::string> labels = LabelsOf(calls);
    // Without this check the loop over the labels would pass on a file with no calls.
    ASSERT_FALSE(labels.empty());
    for (const std::string& label : labels) EXPECT_TRUE(label.starts_with("chr")) << label;
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const std::string& label) {
        return label == "chr23" || label == "chr24" || label == "chr25";
    })) << calls;

    // From the reference image, written by the first run and read by the second.
    for (const char* image : {"first", "second"}) {
        SCOPED_TRACE(image);
        const auto cached = RunCommand(call + "--outfile cached.txt --cache image", work.path());
        ASSERT_EQ(cached.status, 0) << cached.err;
        // The run without a cache is the yardstick: both image runs must give the same text, byte
        // for byte.
        EXPECT_EQ(ReadFile(work.file("cached.txt")), calls);
        // Removed so that the second pass cannot compare the file left by the first.
        std::filesystem::remove(work.file("cached.txt"));
    }
    EXPECT_FALSE(std::filesystem::is_empty(work.file("image")));

    // The option takes the number 24, while the message and the results show the map's label
    // chr24.
    const auto one = RunCommand(call + "--outfile chr24.txt --no-cache -chrid 24", work.path());
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_NE(one.err.find("Calling CNV on chromosomes chr24."), std::string::npos) << one.err;
    for (const std::string& label : LabelsOf(ReadFile(work.file("chr24.txt"))))
        EXPECT_EQ(label, "chr24");

    const auto hmm = RunCommand(call + "--outfile hmm.txt --no-cache --hmm", work.path());
    ASSERT_EQ(hmm.status, 0) << hmm.err;
    for (const std::string& label : LabelsOf(ReadFile(work.file("hmm.txt"))))
        EXPECT_TRUE(label.starts_with("chr")) << label;

    const std::string convert = kBin + "/convert/arraycnv-convert ";
    const auto bed = RunCommand(convert + "bed -o calls.bed plain.txt", work.path());
    ASSERT_EQ(bed.status, 0) << bed.err;
    EXPECT_EQ(LabelsOf(ReadFile(work.file("calls.bed"))).count("chr26"), 0u);
    const auto vcf = RunCommand(convert + "vcf-out -m ref/Illumina.550k.pfb -o calls.vcf plain.txt",
                                work.path());
    ASSERT_EQ(vcf.status, 0) << vcf.err;
    const std::string header = ReadFile(work.file("calls.vcf"));
    // The pattern has no gap between its lines, so the contigs must follow each other in this
    // order: 23, 24, 25, then X, with no contig for chrUn_JH373 or chrM in between.
    EXPECT_TRUE(std::regex_search(header, std::regex("##contig=<ID=chr23,length=[0-9]+>\n"
                                                     "##contig=<ID=chr24,length=[0-9]+>\n"
                                                     "##contig=<ID=chr25,length=[0-9]+>\n"
                                                     "##contig=<ID=chrX,length=[0-9]+>\n")))
        << header;
}

// A manifest whose chromosome list this version cannot call is refused before anything is
// written, with one message naming the manifest.
TEST(ManyAutosomes, ManifestOfUnknownChromosomesIsRefused) {
    TempDir work;
    WriteMapOf25Autosomes(work.file("map.pfb"));
    ASSERT_EQ(RunCommand(kBin + "/reference/arraycnv-reference --null-samples 6 -q --map map.pfb "
                                "--par 100000-300000 --out ref",
                         work.path())
                  .status,
              0);
    const std::string manifest = ReadFile(work.file("ref/manifest.tsv"));
    const std::size_t at = manifest.find("chr25\n");
    // Confirms that the manifest has a line ending in chr25, the end of the list that the cases
    // replace.
    ASSERT_NE(at, std::string::npos);
    std::string hundred;
    // Builds 1,2,...,100. The label 100 is itself outside 1 to 99, so the message expected for
    // this case also fixes that the length of the list is reported ahead of its labels.
    for (int c = 1; c <= 100; ++c) hundred += (c > 1 ? "," : "") + std::to_string(c);
    const struct {
        std::string chromosomes;
        const char* message;
    } cases[] = {
        {"chr25,chrUn_xyz",
         "chromosome 'chrUn_xyz' is not an autosome this arraycnv calls "
         "(labelled N or chrN, N from 1 to 99)"},
        {"chr25,MT",
         "chromosome 'MT' is not an autosome this arraycnv calls (labelled N or chrN, "
         "N from 1 to 99)"},
        {hundred, "it lists 100 autosomes, more than the 99 this arraycnv calls"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case starts from the manifest as built, so no edit carries over into the next.
        std::string changed = manifest;
        const std::size_t line = changed.find("chromosomes\t");
        // Replaces the key and its value up to the line break, which stays in place, so the other
        // lines are unchanged.
        changed.replace(line, changed.find('\n', line) - line, "chromosomes\t" + c.chromosomes);
        WriteFile(work.file("ref/manifest.tsv"), changed);
        // No file named list is created here, so the manifest has to be refused before the sample
        // list is missed.
        const auto refused = RunCommand(kBin +
                                            "/arraycnv --callcnv --reference ref --filelist list "
                                            "--outfile calls.txt",
                                        work.path());
        EXPECT_EQ(refused.status, 1);
        // Compares the whole of standard error, so a second message or a progress line would fail
        // the test.
        EXPECT_EQ(refused.err,
                  "Reference manifest ref/manifest.tsv: " + std::string(c.message) + "\n");
        EXPECT_FALSE(std::filesystem::exists(work.file("calls.txt")));
    }
}

}  // namespace
}  // namespace arraycnv
