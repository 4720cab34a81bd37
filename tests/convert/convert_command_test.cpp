/*
 * Checks the command line of arraycnv-convert at two levels. The parser tests call
 * ParseConvertOptions and ConvertUsage in process, through a helper that turns a usage error into
 * a string to compare. The later tests run the built executable in a temporary folder and look at
 * its exit status, its streams and the files it writes, so they need the program built under
 * ARRAYCNV_BIN_DIR. The contig header test also reads the output back with bcftools and is skipped
 * where that is not installed.
 */
#include "convert/convert_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "tool/option_values.h"

namespace arraycnv {
namespace {

using testing::Installed;
using testing::RunCommand;
using testing::TempDir;
using testing::WriteFile;

// Parses args after the program name; the usage error's text, or "" with options set.
std::string ParseError(std::vector<const char*> args, ConvertOptions& options) {
    // The parser gets an argv-like array that starts with the program's name, so the cases list
    // only what a user types. args is a copy, so inserting here leaves the case's own vector as it
    // was.
    args.insert(args.begin(), "arraycnv-convert");
    try {
        // The assignment happens only when parsing returns, so after a usage error options still
        // holds what the caller passed in. An exception of another type passes through and fails
        // the test.
        options = ParseConvertOptions(static_cast<int>(args.size()), args.data());
    } catch (const UsageError& error) {
        return error.what();
    }
    return "";
}

// Each message is compared whole, and an empty problem means that parsing must succeed. The --help
// cases show that help wins over a missing input file and over an unknown option that stands
// before it.
TEST(ConvertCommandTest, RefusesMalformedCommandsWithTheReason) {
    const struct {
        std::vector<const char*> args;
        std::string problem;
    } cases[] = {
        {{}, "no command given"},
        {{"frob", "x"}, "unknown command frob"},
        {{"bed"}, "bed takes exactly one input file"},
        {{"bed", "a", "b"}, "bed takes exactly one input file"},
        {{"bed", "--bogus", "r"}, "unknown option '--bogus'"},
        {{"bed", "r", "--chr-prefx", "x"},
         "unknown option '--chr-prefx'; did you mean --chr-prefix?"},
        {{"bed", "r", "-o"}, "option --output needs a value (FILE)"},
        {{"vcf-out", "r"}, "vcf-out needs --map, the marker map the calls were made with"},
        {{"report", "-m", "m", "r"}, "report writes no marker map: drop --map"},
        {{"bed", "--samples", "s", "r"}, "--samples and --max-p are options of vcf-out"},
        {{"bed", "--max-p", "0.5", "r"}, "--samples and --max-p are options of vcf-out"},
        {{"vcf-out", "-m", "m", "--max-p", "2", "r"},
         "option --max-p needs a number in [0, 1], not 2"},
        {{"bed", "--family", "f", "r"}, "--family is for vcf-out only"},
        {{"bed", "--assembly", "GRCh37", "r"}, "--assembly is for vcf-out only"},
        {{"bed", "--mosaic", "m.tsv", "r"}, "--mosaic is for vcf-out only"},
        {{"vcf-out", "-m", "m", "--assembly", "GRCh37\nx", "r"},
         "option --assembly needs a name without control characters (tab, line end)"},
        // --help needs no complete command line, nor a sound one.
        {{"bed", "--help"}, ""},
        {{"--help"}, ""},
        {{"bed", "--bogus", "-h"}, ""},
    };
    for (const auto& c : cases) {
        // Fresh options for each case, so that nothing set by one command line carries over to the
        // next.
        ConvertOptions options;
        // The command word labels a failure. The first case has no arguments, so args[0] may be
        // read only after the check for an empty list.
        EXPECT_EQ(ParseError(c.args, options), c.problem) << (c.args.empty() ? "" : c.args[0]);
    }
}

TEST(ConvertCommandTest, DefaultsFollowTheCommand) {
    // BED and VCF name chromosomes alike, so that bedtools meets their intervals.
    ConvertOptions split;
    // The folder has a trailing slash here and none in the report case below, yet both give paths
    // with a single slash between folder and file.
    ASSERT_EQ(ParseError({"vcf", "-d", "out/", "-q", "in.bcf"}, split), "");
    EXPECT_EQ(split.input, "in.bcf");
    EXPECT_EQ(split.listPath, "out/sample_list.txt");
    EXPECT_EQ(split.mapPath, "out/marker_map.pfb");
    EXPECT_TRUE(split.quiet);
    ConvertOptions report;
    // An option may stand before the command word, and a lone "-" counts as the input file, not as
    // an option.
    ASSERT_EQ(ParseError({"-q", "report", "-d", "o", "-"}, report), "");
    EXPECT_EQ(report.input, "-");  // standard input
    EXPECT_EQ(report.listPath, "o/sample_list.txt");
    // vcf derives a map path from the folder, while report writes no map, so its path stays empty.
    EXPECT_EQ(report.mapPath, "");
    ConvertOptions bed;
    // An empty prefix given by the user must stay empty and not be taken for a prefix that was not
    // given.
    ASSERT_EQ(ParseError({"bed", "results.txt", "--chr-prefix", ""}, bed), "");
    EXPECT_EQ(bed.chrPrefix, "");
    EXPECT_EQ(bed.output, "-");
    ConvertOptions vcf;
    // Options may follow the input file too. No prefix is given, so the default "chr" applies.
    // Exact comparison of maxP works because the text 0.01 and the literal 0.01 round to the same
    // double.
    ASSERT_EQ(ParseError({"vcf-out", "--map", "m.pfb", "results.txt", "--max-p", "0.01"}, vcf), "");
    EXPECT_EQ(vcf.chrPrefix, "chr");
    EXPECT_EQ(vcf.maxP, 0.01);
}

// Each command's --help lists its own options only, with the map's meaning for it.
TEST(ConvertCommandTest, CommandHelpShowsItsOwnOptions) {
    const struct {
        const char* command;
        std::vector<const char*> shown, hidden;
    } cases[] = {
        {"report", {"-d, --out-dir DIR", "-q, --quiet"}, {"--map", "--output", "--max-p"}},
        {"vcf", {"-m, --map FILE          marker map to write [DIR/marker_map.pfb]"}, {"--output"}},
        {"bed", {"-o, --output FILE", "--chr-prefix STR", "genome file"}, {"--samples", "--list"}},
        {"vcf-out", {"(required)", "--max-p P", "--assembly NAME"}, {"--quiet", "--out-dir"}},
        {"rawcnv", {"-o, --output FILE"}, {"--map", "--chr-prefix"}},
    };
    for (const auto& c : cases) {
        const std::string help = ConvertUsage(c.command);
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the help begins with this usage line; the same line further down would give
        // npos.
        EXPECT_EQ(help.rfind(std::string("Usage: arraycnv-convert ") + c.command + " [options]", 0),
                  0u);
        for (const char* text : c.shown)
            EXPECT_NE(help.find(text), std::string::npos) << text << "\n" << help;
        // The search covers the whole text, so even a passing mention of a hidden option in the
        // description of another one fails the case.
        for (const char* text : c.hidden)
            EXPECT_EQ(help.find(text), std::string::npos) << text << "\n" << help;
    }
    // Without a command the usage text joins the command list with options of different commands,
    // such as --out-dir of report and --max-p of vcf-out.
    const std::string all = ConvertUsage();
    for (const char* text : {"Commands:\n  report", "--out-dir", "--max-p", "--version"})
        EXPECT_NE(all.find(text), std::string::npos) << text << "\n" << all;
}

// The executable's exit codes: 0 on success, 1 on bad input and on a malformed command.
TEST(ConvertCommandTest, ExecutableExitCodes) {
    const std::string tool = std::string(ARRAYCNV_BIN_DIR) + "/convert/arraycnv-convert";
    // Stops here if the program is not built; the runs below would otherwise fail with a shell
    // status that hides the cause.
    ASSERT_TRUE(std::filesystem::exists(tool)) << "build the arraycnv-convert target";
    TempDir dir;
    // One call of 3 markers from rs1 to rs3 at 100 to 300, so its length is 300 - 100 + 1 = 201.
    // The chromosome is written 2 here and must come out as chr2, and copy number 1 must come out
    // as state2,cn=1.
    WriteFile(dir.file("results.txt"), "S\t2\t1\t3\t3\t100\t300\t201\trs1\trs3\t1\t5\t5\t0.002\n");
    const auto ok = RunCommand(tool + " rawcnv results.txt", dir.path());
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(ok.out,
              "chr2:100-300 numsnp=3 length=201 state2,cn=1 S startsnp=rs1 endsnp=rs3 conf=5\n");
    const auto missing = RunCommand(tool + " bed absent.txt", dir.path());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("arraycnv-convert: error: Results file absent.txt"),
              std::string::npos)
        << missing.err;
    const auto usage = RunCommand(tool + " bed", dir.path());
    EXPECT_EQ(usage.status, 1);
    // A usage error is pinned as the whole of standard error: the message and the hint to --help,
    // with nothing else around them.
    EXPECT_EQ(usage.err,
              "arraycnv-convert: error: bed takes exactly one input file\n"
              "Try 'arraycnv-convert --help'.\n");
}

// Calls made with a reference folder built from a chr-labelled map of any names: vcf-out
// reads the map by the folder's naming rule and names the contigs as the calls do.
TEST(ConvertCommandTest, CallsOfAChrLabelledReferenceKeepTheirLabels) {
    const std::string tool = std::string(ARRAYCNV_BIN_DIR) + "/convert/arraycnv-convert";
    TempDir dir;
    std::filesystem::create_directory(dir.file("ref"));
    // The map writes the chromosome as 2, while the manifest and the call say chr2. The name
    // 1:200-A-G starts with another chromosome's number, though its Chr column says 2.
    WriteFile(dir.file("ref/map.pfb"),
              "Name\tChr\tPosition\tPFB\nkgp1\t2\t100\t0.5\n"
              "1:200-A-G\t2\t200\t0.5\nAX-3\t2\t300\t0.5\n");
    WriteFile(dir.file("ref/manifest.tsv"), "format\t1\nnames\tall\nchromosomes\tchr2\n");
    WriteFile(dir.file("results.txt"),
              "S\tchr2\t1\t3\t3\t100\t300\t201\tkgp1\tAX-3\t1\t5\t5\t0.002\n");
    const auto vcf = RunCommand(tool + " vcf-out -m ref/map.pfb results.txt -o calls.vcf",
                                dir.path());
    ASSERT_EQ(vcf.status, 0) << vcf.err;
    const std::string text = testing::ReadFile(dir.file("calls.vcf"));
    // The contig's length is the last position known, 300. The record below stands at 99, one base
    // before the first marker at 100, as VCF places a symbolic allele on the base before the
    // event.
    EXPECT_NE(text.find("##contig=<ID=chr2,length=300>"), std::string::npos) << text;
    EXPECT_NE(text.find("\nchr2\t99\t"), std::string::npos) << text;
    const auto bed = RunCommand(tool + " bed results.txt", dir.path());
    // The first output line is passed over and the next nine characters are compared: chr2, a tab,
    // the zero-based start 100 - 1 = 99, a tab and the first digit of the end.
    EXPECT_EQ(bed.out.substr(bed.out.find('\n') + 1, 9), "chr2\t99\t3") << bed.out;
}

// A reference folder built from a genome FASTA knows its chromosomes' lengths from the
// FASTA's index; one without gives its contigs the last position of a marker or a call, and
// says so. --assembly names the build in ##reference. bcftools reads both.
TEST(VcfOutputFaults, ContigsCarryLengthsAndTheAssembly) {
    const std::string tool = std::string(ARRAYCNV_BIN_DIR) + "/convert/arraycnv-convert";
    // Without an index, chr1 gets 900 from its last marker, while chr3 gets 5000 from the end of
    // the call, since its last marker lies at 3000.
    const struct {
        bool fastaIndex;
        const char* contigs;
    } cases[] = {
        {true, "##contig=<ID=chr1,length=249250621>\n##contig=<ID=chr3,length=198022430>\n"},
        {false,
         "##arraycnvContigLength=Contig lengths are the last positions of the marker map and "
         "the calls, not the chromosomes' lengths\n"
         "##contig=<ID=chr1,length=900>\n##contig=<ID=chr3,length=5000>\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        std::filesystem::create_directories(dir.file("ref"));
        std::filesystem::create_directories(dir.file("genome dir"));
        WriteFile(dir.file("ref/map.pfb"),
                  "Name\tChr\tPosition\tPFB\nrs1\t1\t900\t0.5\n"
                  "rs2\t3\t1000\t0.5\nrs3\t3\t3000\t0.5\n");
        // The builder's options quote the FASTA's path, which holds a space.
        WriteFile(
            dir.file("ref/manifest.tsv"),
            "format\t1\nnames\tclassic\nchromosomes\t1,3\noptions\t--platform 1 --map map.pfb "
            "--genome '" +
                dir.file("genome dir/g.fa") + "' --seed 1\n");
        // Only the index is written, not g.fa itself, so the lengths have to come from the index
        // alone. It names one chromosome 1 and the other chr3, and both must be matched to the
        // contigs chr1 and chr3.
        if (c.fastaIndex)
            WriteFile(dir.file("genome dir/g.fa.fai"),
                      "1\t249250621\t3\t60\t61\nchr3\t198022430\t253404906\t60\t61\n");
        // The call ends past the map's last marker of chromosome 3.
        WriteFile(dir.file("results.txt"),
                  "S\t3\t1\t2\t2\t1000\t5000\t4001\trs2\trs3\t1\t5\t5\t0.002\n");
        const auto vcf = RunCommand(
            tool + " vcf-out -m ref/map.pfb --assembly GRCh37 results.txt -o calls.vcf.gz",
            dir.path());
        ASSERT_EQ(vcf.status, 0) << vcf.err;
        // Skipping leaves the whole test, not just this case, so without bcftools only the first
        // conversion has been checked, and only for its exit status.
        if (!Installed("bcftools")) GTEST_SKIP() << "bcftools not installed";
        const auto header = RunCommand("bcftools view -h calls.vcf.gz", dir.path());
        ASSERT_EQ(header.status, 0) << header.err;
        EXPECT_NE(header.out.find("\n##reference=GRCh37\n"), std::string::npos) << header.out;
        // The lines are searched as one string, so they must be adjacent and in this order, with
        // the note on lengths directly before the contigs.
        EXPECT_NE(header.out.find(c.contigs), std::string::npos) << header.out;
        // The region lies inside the call but far from its POS of 999. A region query needs an
        // index, and it finds the record only if that index covers it up to END 5000.
        const auto records = RunCommand(
            "bcftools query -r chr3:4000-4500 -f '%CHROM %POS %INFO/END\\n' calls.vcf.gz",
            dir.path());
        ASSERT_EQ(records.status, 0) << records.err;
        EXPECT_EQ(records.out, "chr3 999 5000\n");
    }
}

}  // namespace
}  // namespace arraycnv
