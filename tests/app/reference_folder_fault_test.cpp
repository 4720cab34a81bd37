// Faults of a reference folder that its manifest describes: files the run reads that differ
// from the manifest, or that it does not list. Each stops the run before any sample with one
// message naming the file and the manifest, status 1 and nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_files.h"

namespace arraycnv::testing {
namespace {

namespace fs = std::filesystem;

const std::string kBin = ARRAYCNV_BIN_DIR;
const std::string kCaller = kBin + "/arraycnv --callcnv --filelist sim/samples.list --outfile calls.txt";

// A folder the builder wrote as ./configfile, with three simulated samples in sim/.
class ReferenceFolderFaults : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(RunCommand(kBin + "/reference/arraycnv-reference --markers 6000 --null-samples 6 -q",
                             dir.path()).status, 0);
        ASSERT_EQ(RunCommand(kBin + "/simulate/arraycnv-simulate --reference configfile --out sim "
                                    "--samples 3 --null-samples 1 --cnvs 5",
                             dir.path()).status, 0);
    }
    CommandResult Call(const std::string& options) { return RunCommand(kCaller + options, dir.path()); }
    std::string file(const std::string& name) const { return dir.file("configfile/" + name); }

    // The run stops before any sample with one message about configfile's file name.
    void ExpectRefused(const CommandResult& r, const std::string& name, const std::string& how) {
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("\nReference file ./configfile/" + name + " " + how), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("the folder is not the reference its manifest ./configfile/manifest.tsv "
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

}  // namespace
}  // namespace arraycnv::testing
