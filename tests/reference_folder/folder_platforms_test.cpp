/*
 * Checks the rule that platforms sharing one reference folder must agree on the map settings in
 * its manifest. The first test runs the builder and looks at what a refused build leaves in the
 * folder. The second calls CheckKeysOfOtherPlatforms directly with pairs of manifests, to pin
 * which differences are refused and how the message words them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "reference_folder/folder_platforms.h"
#include "text_io/input_error.h"
#include "support/test_files.h"
#include "support/tiny_reference.h"

namespace arraycnv {
namespace {

using testing::ReadFile;
using testing::RunCommand;
using testing::TempDir;
using testing::WriteFile;

TEST(FolderPlatforms, SecondPlatformWithOtherSettingsIsRefused) {
    TempDir work;
    WriteFile(work.file("map.pfb"), testing::SmallHumanMapWithX(false));
    const std::string build = std::string(ARRAYCNV_BIN_DIR) +
                              "/reference/arraycnv-reference --map map.pfb "
                              "--null-samples 6 -q";
    // Platform 1 is built first and its manifest becomes the one that the next build must match.
    ASSERT_EQ(RunCommand(build + " --platform 1", work.path()).status, 0);
    const std::string manifest = ReadFile(work.file("configfile/manifest.tsv"));
    // Same map file, but --par none changes the pseudoautosomal setting, which is enough for a
    // refusal.
    const auto r = RunCommand(build + " --platform 0 --par none", work.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(
                  "arraycnv-reference: error: Folder configfile holds the reference of platform 1, "
                  "whose map differs from this build's (pseudoautosomal "
                  "60001-2699520,154931044-155260560 there, none here), and the platforms of "
                  "one folder share its manifest manifest.tsv: build platform 0 into another "
                  "folder, or with the same map and settings"),
              std::string::npos)
        << r.err;
    // The refused build must leave the manifest byte for byte as it was and add no map of its own.
    EXPECT_EQ(ReadFile(work.file("configfile/manifest.tsv")), manifest);
    EXPECT_FALSE(std::filesystem::exists(work.file("configfile/Illumina.550k.pfb")));
    for (const auto& entry :
         std::filesystem::directory_iterator(work.path()))  // no staging folder left
        EXPECT_TRUE(entry.path().filename() == "configfile" || entry.path().filename() == "map.pfb")
            << entry.path();
    // The same map and settings build beside it.
    EXPECT_EQ(RunCommand(build + " --platform 0", work.path()).status, 0);
    // The build succeeds after the refusal, so the folder was left usable.
    EXPECT_TRUE(std::filesystem::exists(work.file("configfile/Illumina.550k.pfb")));
}

TEST(FolderPlatforms, OnlyTheMapKeysOfAnotherPlatformKeptMustAgree) {
    ReferenceManifest earlier;
    earlier.platform = 1;
    earlier.chromosomes = {"1", "2"};
    earlier.markers = 100;
    earlier.files = {{"Illumina.610k.pfb", {}}};
    const std::vector<std::string> kept = {"Illumina.610k.pfb"};
    const struct {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(ReferenceManifest&);
        // Names of the earlier build's files that stay in the folder; with the other platform's
        // map not among them, even differing keys are accepted.
        std::vector<std::string> kept;
        const char* message;  // nullptr: accepted
    } cases[] = {
        {"the same map keys", [](ReferenceManifest&) {}, kept, nullptr},
        {"other options", [](ReferenceManifest& m) { m.options = "--seed 3"; }, kept, nullptr},
        {"another naming rule", [](ReferenceManifest& m) { m.names = "all"; }, kept,
         "(names classic there, all here)"},
        {"other markers and labels",
         [](ReferenceManifest& m) {
             // Two differing keys share one message, separated by a semicolon, chromosomes before
             // markers whatever the order of assignment here.
             m.markers = 90;
             m.chromosomes = {"chr1", "chr2"};
         },
         kept, "(chromosomes 1,2 there, chr1,chr2 here; markers 100 there, 90 here)"},
        {"X where the other has none",
         [](ReferenceManifest& m) {
             // The message tells a key that was never recorded from one recorded as none.
             m.sexChromosomes = "X";
             m.pseudoautosomal = {};
         },
         kept,
         "(sex_chromosomes (not recorded) there, X here; pseudoautosomal (not recorded) there, "
         "none here)"},
        {"a rebuild of the earlier platform",
         [](ReferenceManifest& m) {
             // With the platform number equal to the earlier one, the build replaces its own
             // reference, so the changed naming rule is no conflict.
             m.platform = 1;
             m.names = "all";
         },
         kept, nullptr},
        {"the other platform's map not kept",
         [](ReferenceManifest& m) { m.names = "all"; },
         {},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as a copy of the earlier manifest, so a case differs just by its change. The
        // change must come after platform is set to 0, since the rebuild case sets it back to 1.
        ReferenceManifest built = earlier;
        built.platform = 0;
        built.files = {};
        c.change(built);
        std::string message;
        try {
            CheckKeysOfOtherPlatforms("ref", earlier, built, c.kept);
        } catch (const InputError& e) {
            message = e.what();
        }
        // A null message means that no exception may be thrown; it has to be told apart first, as
        // find cannot take a null pointer.
        if (c.message == nullptr)
            EXPECT_EQ(message, "");
        else
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
    // Without an earlier manifest there is nothing to agree with, and the check passes.
    EXPECT_NO_THROW(CheckKeysOfOtherPlatforms("ref", std::nullopt, earlier, kept));
}

}  // namespace
}  // namespace arraycnv
