#include "reference_folder/sex_chromosome_reference.h"

#include <gtest/gtest.h>

#include <string>

#include "reference_folder/reference_manifest.h"
#include "support/test_files.h"
#include "text_io/input_error.h"

namespace arraycnv {
namespace {

using testing::TempDir;
using testing::WriteFile;

// Every tool that reads a map takes its X and Y from here: the ranges of the folder's
// manifest (GRCh37's without one), and a file that is not the one the manifest records is
// refused rather than drawn, simulated or converted.
TEST(SexChromosomeReference, LoadsTheMarkersBesideTheMapCheckedAgainstTheManifest) {
    TempDir dir;
    const std::string map = dir.file("arr.pfb");
    const std::string beside = dir.file("arr.sexchr.pfb");
    EXPECT_FALSE(LoadSexChromosomeReference(map).has_value());

    SexChromosomeMarkers markers;
    markers.name = {"rsX1", "rsX2", "rsY1"};
    markers.chr = {'X', 'X', 'Y'};
    markers.pos = {100, 3000000, 500};
    markers.pfb = {0.25, -1, 2};
    WriteSexChromosomeMap(beside, markers);
    std::optional<SexChromosomeReference> loaded = LoadSexChromosomeReference(map);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->markers.name, markers.name);
    EXPECT_EQ(loaded->markers.pos, markers.pos);
    EXPECT_EQ(loaded->pseudoautosomal, kDefaultPseudoautosomalRanges);

    ReferenceManifest manifest;
    manifest.sexChromosomes = "X,Y";
    manifest.pseudoautosomal = kGrch38PseudoautosomalRanges;
    manifest.files = {{"arr.sexchr.pfb", DigestFile(beside)}};
    WriteReferenceManifest(dir.path(), manifest);
    loaded = LoadSexChromosomeReference(map);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->pseudoautosomal, kGrch38PseudoautosomalRanges);

    markers.pos[0] = 200;  // same size, other content
    WriteSexChromosomeMap(beside, markers);
    try {
        LoadSexChromosomeReference(map);
        ADD_FAILURE() << "a file other than the manifest records was loaded";
    } catch (const InputError& error) {
        EXPECT_EQ(
            std::string(error.what()).rfind("Reference file " + beside + " has other content", 0),
            0u)
            << error.what();
    }
}

}  // namespace
}  // namespace arraycnv
