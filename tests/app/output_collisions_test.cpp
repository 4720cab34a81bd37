/*
 * Checks that a run refuses to write an output over one of its inputs or over another output. The
 * first test hands RefuseOutputCollisions pairs of a role and a path, and shows that the file
 * decides and not the spelling of its path. The second runs the arraycnv binary in a temporary
 * folder and compares the files there before and after each refused command. It ends with a
 * command whose files are all distinct, to show that the check lets an ordinary run through.
 */
#include "app/output_collisions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "text_io/input_error.h"
#include "support/test_files.h"
#include "support/tiny_reference.h"

namespace arraycnv::testing {
namespace {

// The message RefuseOutputCollisions gives for outputs and inputs; "" when it accepts them.
std::string Refusal(const std::vector<RoleFile>& outputs, const std::vector<RoleFile>& inputs) {
    // InputError alone is turned into text; an exception of another type passes through and fails
    // the calling test.
    try {
        RefuseOutputCollisions(outputs, inputs);
        return "";
    } catch (const InputError& error) {
        // The text is copied into the returned string here, because what() points into an
        // exception that ends with this handler.
        return error.what();
    }
}

TEST(OutputCollisions, OneFileUnderAnyNameIsOneFileAndOnlyRegularFilesCollide) {
    TempDir dir;
    WriteFile(dir.file("list.txt"), "s.txt S\n");
    WriteFile(dir.file("other.txt"), "");
    // A hard link is a second name with nothing to resolve, so comparing resolved paths would not
    // find it; the two names have to be recognised as one file. The symbolic link below does
    // resolve to list.txt.
    std::filesystem::create_hard_link(dir.file("list.txt"), dir.file("hard.txt"));
    std::filesystem::create_symlink(dir.file("list.txt"), dir.file("soft.txt"));
    // The folder has to exist for the system to follow the "sub/.." paths in the cases.
    std::filesystem::create_directory(dir.file("sub"));
    // Two outputs may both go to /dev/null, since it is not a regular file. An empty path collides
    // with nothing, not even with another empty path.
    const struct {
        std::string output, other;
        bool collides;
    } cases[] = {
        {dir.file("list.txt"), dir.file("list.txt"), true},
        {dir.file("hard.txt"), dir.file("list.txt"), true},
        {dir.file("soft.txt"), dir.file("list.txt"), true},
        {dir.file("sub/../list.txt"), dir.file("list.txt"), true},
        {dir.file("sub/../new.txt"), dir.file("new.txt"), true},  // neither exists yet
        {dir.file("new.txt"), dir.file("list.txt"), false},
        {dir.file("other.txt"), dir.file("list.txt"), false},
        {"/dev/null", "/dev/null", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        // Each pair is tried twice, with the other file as an input and then as an output listed
        // earlier. In the second form the message opens with the later entry and names the earlier
        // one as the file already taken.
        const std::string asInput = Refusal({{"QC table (--qc)", c.output}},
                                            {{"sample list", c.other}});
        const std::string asOutput = Refusal(
            {{"results file", c.other}, {"QC table (--qc)", c.output}}, {});
        if (!c.collides) {
            EXPECT_EQ(asInput, "") << c.output;
            EXPECT_EQ(asOutput, "") << c.output;
            continue;
        }
        EXPECT_EQ(asInput, "QC table (--qc) " + c.output + " is the same file as the sample list " +
                               c.other +
                               ": nothing was written; give each output a file of its own");
        EXPECT_EQ(asOutput, "QC table (--qc) " + c.output +
                                " is the same file as the results file " + c.other +
                                ": nothing was written; give each output a file of its own");
    }
}

// The caller on the tiny reference with two samples, a sex file and an older results file.
class CallerFaults : public ::testing::Test {
protected:
    // The files that the refused commands aim at exist beforehand with known content, so a write
    // shows up as a change. list-link.txt is a hard link, so writing through it would change
    // list.txt itself.
    void SetUp() override {
        WriteTinyReference(dir.path(), {3000});
        WriteFile(dir.file("s1.txt"), TinySampleFile({3000}, {}, 1));
        WriteFile(dir.file("s2.txt"), TinySampleFile({3000}, {}, 2));
        WriteFile(dir.file("list.txt"), "s1.txt S1\ns2.txt S2\n");
        WriteFile(dir.file("sexes.txt"), "S1 F\nS2 M\n");
        WriteFile(dir.file("old.txt"), "earlier results\n");
        std::filesystem::create_hard_link(dir.file("list.txt"), dir.file("list-link.txt"));
    }
    TempDir dir;
};

TEST_F(CallerFaults, QcTableOrResultsOverAnInputOrEachOtherIsRefusedBeforeAnythingIsWritten) {
    // The role is capitalised where it opens the message ("Results file") and not after "the same
    // file as the". The intensity files are reported with their sample IDs, so the check needs the
    // sample list to have been read.
    const struct {
        const char* options;
        const char* message;
    } cases[] = {
        {"--outfile out.txt --qc list.txt",
         "QC table (--qc) list.txt is the same file as the sample list (--filelist) list.txt"},
        {"--outfile out.txt --qc list-link.txt",
         "QC table (--qc) list-link.txt is the same file as the sample list (--filelist) list.txt"},
        {"--outfile out.txt --sex sexes.txt --qc sexes.txt",
         "QC table (--qc) sexes.txt is the same file as the sex file (--sex) sexes.txt"},
        {"--outfile old.txt --qc old.txt",
         "QC table (--qc) old.txt is the same file as the results file (--outfile) old.txt"},
        {"--outfile out.txt --qc ./configfile/../out.txt",
         "QC table (--qc) ./configfile/../out.txt is the same file as the results file (--outfile) "
         "out.txt"},
        {"--outfile out.txt --qc s2.txt",
         "QC table (--qc) s2.txt is the same file as the intensity file of sample S2 s2.txt"},
        {"--outfile out.txt --qc configfile/Illumina.550.p.Del",
         "QC table (--qc) configfile/Illumina.550.p.Del is the same file as the reference file "
         "./configfile/Illumina.550.p.Del"},
        {"--outfile list.txt",
         "Results file (--outfile) list.txt is the same file as the sample list (--filelist) "
         "list.txt"},
        {"--outfile s1.txt --sex sexes.txt",
         "Results file (--outfile) s1.txt is the same file as the intensity file of sample S1 "
         "s1.txt"},
    };
    const std::vector<std::string> kept = {
        "list.txt", "sexes.txt", "old.txt", "s1.txt", "s2.txt", "configfile/Illumina.550.p.Del"};
    std::vector<std::string> before;
    for (const std::string& name : kept) before.push_back(ReadFile(dir.file(name)));
    for (const auto& c : cases) {
        const CommandResult run = RunCommand(
            std::string(ARRAYCNV_BIN_DIR) + "/arraycnv --callcnv --filelist list.txt " + c.options,
            dir.path());
        EXPECT_EQ(run.status, 1) << c.options;
        EXPECT_NE(run.err.find(std::string(c.message) +
                               ": nothing was written; give each output a file of its own\n"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.out, "");
        for (std::size_t k = 0; k < kept.size(); ++k)
            EXPECT_EQ(ReadFile(dir.file(kept[k])), before[k]) << kept[k] << " after " << c.options;
        // Checked apart from the kept files because out.txt must not come into being at all, not
        // even empty.
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.txt"))) << c.options;
    }
    // Apart from each other and the inputs, the same run goes ahead, appending as ever.
    const CommandResult apart = RunCommand(
        std::string(ARRAYCNV_BIN_DIR) +
            "/arraycnv --callcnv --filelist list.txt --outfile old.txt "
            "--sex sexes.txt --qc qc.tsv",
        dir.path());
    EXPECT_EQ(apart.status, 0) << apart.err;
    // rfind with position 0 can match only at the very start, so this asks that old.txt still
    // begins with its earlier text, whatever the run added after it.
    EXPECT_EQ(ReadFile(dir.file("old.txt")).rfind(before[2], 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(dir.file("qc.tsv")));
}

}  // namespace
}  // namespace arraycnv::testing
