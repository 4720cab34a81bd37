// Faults around the reference image a run keeps for later runs: leftovers of killed runs,
// odd files at its name, references that share one cache folder. None may stop a run or
// change what it writes; at worst the image's speed-up is lost.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "text_io/process_mark.h"
#include "reference_folder/reference_manifest.h"
#include "support/test_files.h"
#include "support/tiny_reference.h"

namespace arraycnv::testing {
namespace {

const std::vector<int> kMarkers = {60, 40};

std::string Caller() { return std::string(ARRAYCNV_BIN_DIR) + "/arraycnv"; }

// The files of folder whose names end in suffix.
std::vector<std::string> FilesEndingIn(const std::string& folder, const std::string& suffix) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(suffix)) files.push_back(entry.path().string());
    }
    return files;
}

class ReferenceImageFault : public ::testing::Test {
protected:
    void SetUp() override {
        WriteTinyReference(dir.path(), kMarkers);
        WriteFile(dir.file("s2.txt"), TinySampleFile(kMarkers, {{1, 20, 35, -0.9f}}, 2));
        WriteFile(dir.file("list.txt"), "s2.txt S2\n");
    }
    // A run limited to a minute, so that a run that hangs fails instead of stopping the suite.
    CommandResult Run(const std::string& args, const std::string& in = "") {
        return RunCommand(
            "timeout 60 " + Caller() + " --callcnv --filelist " + dir.file("list.txt") + " " + args,
            in.empty() ? dir.path() : in);
    }
    TempDir dir;
};

// A run killed while it wrote the image left configfile/<image>.tmp.<pid>, as large as the
// image, for good; three kills, three of them.
TEST_F(ReferenceImageFault, KilledImageWritesLeaveNoTemporaryForTheNextRun) {
    ASSERT_EQ(Run("--outfile first.txt").status, 0);
    const auto images = FilesEndingIn(dir.file("configfile"), ".cache");
    ASSERT_EQ(images.size(), 1u);
    const pid_t child = ::fork();
    if (child == 0) std::_Exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string left = images[0] + ".tmp." + HostName() + "-" + std::to_string(child);
    WriteFile(left, std::string(4096, 'x'));

    const CommandResult r = Run("--outfile out.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_EQ(ReadFile(dir.file("out.txt")), ReadFile(dir.file("first.txt")));
}

// A FIFO at the image's name held the run in open() for good.
TEST_F(ReferenceImageFault, FifoAtTheImagePathIsSkippedNotWaitedOn) {
    ASSERT_EQ(Run("--outfile first.txt").status, 0);
    const auto images = FilesEndingIn(dir.file("configfile"), ".cache");
    ASSERT_EQ(images.size(), 1u);
    std::filesystem::remove(images[0]);
    ASSERT_EQ(::mkfifo(images[0].c_str(), 0644), 0);

    const CommandResult r = Run("--outfile out.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(dir.file("out.txt")), ReadFile(dir.file("first.txt")));
    struct stat st {};
    ASSERT_EQ(::lstat(images[0].c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));  // not ours to replace
}

// Two references run from their own folders with one --cache folder got one image name, so
// each run rewrote the other's image.
TEST_F(ReferenceImageFault, ReferencesSharingOneCacheFolderKeepOneImageEach) {
    for (const char* lab : {"a", "b"}) {
        std::filesystem::create_directory(dir.file(lab));
        WriteTinyReference(dir.file(lab), lab[0] == 'a' ? kMarkers : std::vector<int>{50, 50});
    }
    WriteFile(dir.file("a/s2.txt"), ReadFile(dir.file("s2.txt")));
    WriteFile(dir.file("b/s2.txt"), TinySampleFile({50, 50}, {{2, 10, 30, -0.9f}}, 4));
    const std::string shared = "--cache " + dir.file("shared");
    ASSERT_EQ(Run(shared + " --outfile a1.txt --no-cache", dir.file("a")).status, 0);
    ASSERT_EQ(Run(shared + " --outfile a2.txt", dir.file("a")).status, 0);
    ASSERT_EQ(Run(shared + " --outfile b.txt", dir.file("b")).status, 0);
    ASSERT_EQ(FilesEndingIn(dir.file("shared"), ".cache").size(), 2u);
    struct stat before {
    }, after{};
    const auto images = FilesEndingIn(dir.file("shared"), ".cache");
    ASSERT_EQ(::stat(images[0].c_str(), &before), 0);
    ASSERT_EQ(Run(shared + " --outfile a3.txt", dir.file("a")).status, 0);
    ASSERT_EQ(Run(shared + " --outfile b2.txt", dir.file("b")).status, 0);
    ASSERT_EQ(::stat(images[0].c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);  // neither image rewritten
    EXPECT_EQ(ReadFile(dir.file("a/a3.txt")), ReadFile(dir.file("a/a1.txt")));
    EXPECT_EQ(ReadFile(dir.file("a/a2.txt")), ReadFile(dir.file("a/a1.txt")));
    EXPECT_EQ(ReadFile(dir.file("b/b2.txt")), ReadFile(dir.file("b/b.txt")));
}

// A run from the image checks the folder's manifest as a run from the text files does: by
// the checksums the image recorded of its sources when a run read them.
TEST_F(ReferenceImageFault, ImageIsCheckedAgainstTheFoldersManifest) {
    ReferenceManifest manifest;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("configfile")))
        manifest.files.push_back(
            {entry.path().filename().string(), DigestFile(entry.path().string())});
    WriteReferenceManifest(dir.file("configfile"), manifest);
    ASSERT_EQ(Run("--outfile first.txt").status, 0);
    ASSERT_EQ(FilesEndingIn(dir.file("configfile"), ".cache").size(), 1u);
    ASSERT_EQ(Run("--outfile second.txt").status, 0);
    EXPECT_EQ(ReadFile(dir.file("second.txt")), ReadFile(dir.file("first.txt")));

    // The manifest of another build of the same shape: the panel's checksum differs.
    for (ManifestFile& file : manifest.files)
        if (file.name == "Illumina.550K.training.genotype") file.digest.checksum ^= 1;
    WriteReferenceManifest(dir.file("configfile"), manifest);
    for (const char* cache : {"--no-cache", ""}) {
        SCOPED_TRACE(cache);
        const CommandResult r = Run(std::string("--outfile refused.txt ") + cache);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("\nReference file ./configfile/Illumina.550K.training.genotype has "
                             "other content than recorded"),
                  std::string::npos)
            << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("refused.txt")));
    }
}

}  // namespace
}  // namespace arraycnv::testing
