// Faults of a reference folder that its manifest describes: files the run reads that differ
// from the manifest, or that it does not list. Each stops the run before any sample with one
// message naming the file and the manifest, status 1 and nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/test_files.h"
#include "support/tiny_reference.h"

namespace arraycnv::testing {
namespace {

namespace fs = std::filesystem;

const std::string kBin = ARRAYCNV_BIN_DIR;
const std::string kCaller = kBin +
                            "/arraycnv --callcnv --filelist sim/samples.list --outfile calls.txt";

// A folder the builder wrote as ./configfile, with three simulated samples in sim/.
class ReferenceFolderFaults : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(
            RunCommand(kBin + "/reference/arraycnv-reference --markers 6000 --null-samples 6 -q",
                       dir.path())
                .status,
            0);
        ASSERT_EQ(RunCommand(kBin + "/simulate/arraycnv-simulate --reference configfile --out sim "
                                    "--samples 3 --null-samples 1 --cnvs 5",
                             dir.path())
                      .status,
                  0);
    }
    CommandResult Call(const std::string& options) {
        return RunCommand(kCaller + options, dir.path());
    }
    std::string file(const std::string& name) const { return dir.file("configfile/" + name); }

    // The run stops before any sample with one message about configfile's file name.
    void ExpectRefused(const CommandResult& r, const std::string& name, const std::string& how) {
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("\nReference file ./configfile/" + name + " " + how),
                  std::string::npos)
            << r.err;
        EXPECT_NE(
            r.err.find("the folder is not the reference its manifest ./configfile/manifest.tsv "
                       "describes"),
            std::string::npos)
            << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(fs::exists(dir.file("calls.txt")));
    }
    TempDir dir;
};

// Another digit in place of the first digit after `after`: the same size, other content.
std::string OtherDigitAfter(std::string text, const std::string& after) {
    const std::size_t at = text.find_first_of("123456789", text.find(after) + after.size());
    text[at] = text[at] == '9' ? '8' : static_cast<char>(text[at] + 1);
    return text;
}

TEST_F(ReferenceFolderFaults, EditedHmmCalibrationOrGcModelIsRefused) {
    const struct {
        const char* file;
        const char* after;  // the edit is a digit after this text
        const char* options;
    } cases[] = {
        {"Illumina.550.hmm.calibration", "deletion\t", " --hmm"},
        {"Illumina.550k.gcmodel", "\n", " --gc-adjust"},
        {"Illumina.550k.gcmodel", "\n", " --qc qc.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + c.options);
        const std::string kept = ReadFile(file(c.file));
        WriteFile(file(c.file), OtherDigitAfter(kept, c.after));
        ExpectRefused(Call(c.options), c.file, "has other content than recorded");
        EXPECT_FALSE(fs::exists(dir.file("qc.txt")));
        WriteFile(file(c.file), kept);
        ASSERT_EQ(Call(c.options).status, 0);
        fs::remove(dir.file("calls.txt"));
        fs::remove(dir.file("qc.txt"));
    }
}

// The manifest's text without the line of file name.
std::string WithoutFileLine(const std::string& manifest, const std::string& name) {
    const std::size_t at = manifest.find("\nfile\t" + name + "\t");
    return manifest.substr(0, at + 1) + manifest.substr(manifest.find('\n', at + 1) + 1);
}

// The first lines of text, 2% of them.
std::string FirstLinesOnly(const std::string& text) {
    const long lines = std::count(text.begin(), text.end(), '\n');
    std::size_t end = 0;
    for (long k = 0; k < lines / 50; ++k) end = text.find('\n', end) + 1;
    return text.substr(0, end);
}

TEST_F(ReferenceFolderFaults, FileReadButNotListedIsRefused) {
    // The first run leaves the reference image, which the second case is read from.
    ASSERT_EQ(Call("").status, 0);
    fs::remove(dir.file("calls.txt"));
    const struct {
        const char* fault;
        const char* file;
        bool cut;  // the file itself is cut to 2% of its lines too
        const char* options;
    } cases[] = {
        {"a training panel cut to 2%", "Illumina.550K.training.genotype", true, ""},
        {"the training panel, from the image", "Illumina.550K.training.genotype", false, ""},
        {"the marker map, from the image", "Illumina.550k.pfb", false, ""},
        {"a p-value table", "Illumina.550.p.Del", false, ""},
        {"the --hmm calibration", "Illumina.550.hmm.calibration", false, " --hmm"},
        {"the GC model", "Illumina.550k.gcmodel", false, " --gc-adjust"},
        {"a score tail file", "Illumina.550.p.Dup.tail", false, " --tail-pvalues"},
    };
    const std::string manifest = ReadFile(file("manifest.tsv"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const std::string kept = ReadFile(file(c.file));
        WriteFile(file("manifest.tsv"), WithoutFileLine(manifest, c.file));
        if (c.cut) WriteFile(file(c.file), FirstLinesOnly(kept));
        ExpectRefused(Call(c.options), c.file, "is read by the run but not listed in the manifest");
        WriteFile(file("manifest.tsv"), manifest);
        WriteFile(file(c.file), kept);
    }
    EXPECT_EQ(Call("").status, 0);
}

// The standard error of a run without its one line that names the manifest.
std::string WithoutManifestNote(std::string err) {
    const std::string note =
        "Reference folder ./configfile is read by its manifest ./configfile/manifest.tsv "
        "(marker names: classic)\n";
    const std::size_t at = err.find(note);
    EXPECT_NE(at, std::string::npos) << err;
    return at == std::string::npos ? err : err.erase(at, note.size());
}

// A builder's folder of the classic naming rule calls as the folder without its manifest
// (the classic reading) does; standard error only says that the manifest was read.
TEST_F(ReferenceFolderFaults, ClassicRuleFolderWithoutReferenceCallsAsBefore) {
    for (const char* options : {"", " --refine", " --hmm --threads 2", " --qc qc.txt"}) {
        SCOPED_TRACE(options);
        const CommandResult byManifest = Call(options);
        ASSERT_EQ(byManifest.status, 0) << byManifest.err;
        const std::string calls = ReadFile(dir.file("calls.txt"));
        fs::remove(dir.file("calls.txt"));
        fs::rename(file("manifest.tsv"), dir.file("manifest.aside"));
        const CommandResult classic = Call(options);
        fs::rename(dir.file("manifest.aside"), file("manifest.tsv"));
        ASSERT_EQ(classic.status, 0) << classic.err;
        EXPECT_EQ(ReadFile(dir.file("calls.txt")), calls);
        fs::remove(dir.file("calls.txt"));
        EXPECT_EQ(byManifest.out, classic.out);
        EXPECT_EQ(MaskTimes(WithoutManifestNote(byManifest.err)), MaskTimes(classic.err));
    }
}

// A builder's folder of a current array's map (names outside rs*/cn*, X markers) as
// ./configfile, run without --reference: read by its manifest, as --reference reads it.
TEST(ReferenceFolderByManifest, BuiltFolderWithoutReferenceIsReadByItsManifest) {
    TempDir dir;
    WriteFile(dir.file("map.pfb"), SmallHumanMapWithX(true));
    ASSERT_EQ(RunCommand(kBin + "/reference/arraycnv-reference --map map.pfb --null-samples 6 -q",
                         dir.path())
                  .status,
              0);
    ASSERT_EQ(
        RunCommand(kBin + "/simulate/arraycnv-simulate --reference configfile --out sim "
                          "--samples 3 --null-samples 0 --cnvs 4 --min-length 10 --max-length 60 "
                          "--min-gap 20 --sex-chromosome-cnvs 1",
                   dir.path())
            .status,
        0);
    const CommandResult own = RunCommand(kCaller + " --reference ./configfile --platform 0",
                                         dir.path());
    ASSERT_EQ(own.status, 0) << own.err;
    const std::string calls = ReadFile(dir.file("calls.txt"));
    fs::remove(dir.file("calls.txt"));
    const CommandResult byManifest = RunCommand(kCaller, dir.path());
    ASSERT_EQ(byManifest.status, 0) << byManifest.err;
    EXPECT_EQ(ReadFile(dir.file("calls.txt")), calls);
    EXPECT_NE(calls.find("\tX\t"), std::string::npos) << calls;
    EXPECT_EQ(byManifest.out, own.out);
    EXPECT_NE(byManifest.err.find("\nReference folder ./configfile is read by its manifest "
                                  "./configfile/manifest.tsv (marker names: all)\n"),
              std::string::npos)
        << byManifest.err;
    EXPECT_NE(byManifest.err.find("Markers read from ./configfile: 1200 (marker names: all)"),
              std::string::npos)
        << byManifest.err;
}

}  // namespace
}  // namespace arraycnv::testing
