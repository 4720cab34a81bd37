/*
 * Simulates parent-child trios and checks the written files against each other. The first test
 * reads the origins file, which says where each child's CNV came from, and looks for the matching
 * parental CNVs in the truth file. It then compares the total passed on with what Mendelian
 * inheritance predicts and repeats the run to show that it is reproducible. The second test runs
 * one trio with and without a GC wave, so that the line-by-line difference between the files is
 * the wave alone.
 */
#include "simulate/family_cohort.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "formats/truth_file.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

TEST(FamilyCohort, ChildrenInheritHalfTheParentalCnvsAndCarryTheirDeNovoOnes) {
    // Besides their own CNVs, both parents of a trio carry 3 at the same markers, which a
    // child can take from both.
    const MarkerMap map = SynthesizeMarkerMap(20000, 5);
    CohortSettings cohort;
    cohort.planting.cnvs = 12;
    cohort.planting.maxLength = 60;
    cohort.planting.minGap = 10;
    FamilySettings family;
    family.trios = 6;
    family.deNovoRate = 2.0;
    family.sharedCnvs = 3;
    const testing::TempDir root;
    const FamilyFiles files = SimulateFamilies(map, cohort, family, root.file("out"), nullptr);
    // Six trios of father, mother and child make 18 files.
    ASSERT_EQ(files.cohort.intensityFiles.size(), 18u);
    EXPECT_TRUE(
        testing::ReadFile(files.pedigree)
            .starts_with("sim01\tsim01_father\t0\t0\t1\t-9\nsim01\tsim01_mother\t0\t0\t2\t-9\n"
                         "sim01\tsim01_child\tsim01_father\tsim01_mother\t"));

    const std::vector<TruthCnv> truth = ReadTruthFile(files.cohort.truth);
    std::istringstream origins(testing::ReadFile(files.origins));
    std::string line;
    // Takes the header off the stream, so the loop further down sees CNV rows only.
    std::getline(origins, line);
    EXPECT_EQ(line, OriginsHeader());
    int inherited = 0, deNovo = 0, fromBoth = 0, parental = 0, homozygousParental = 0;
    // Counts what the parents could pass on; parents with copy number 0 are counted apart because
    // they have no normal copy to give.
    for (const TruthCnv& t : truth)
        if (t.sample.ends_with("_father") || t.sample.ends_with("_mother")) {
            ++parental;
            homozygousParental += t.copyNumber == 0;
        }
    while (std::getline(origins, line)) {
        const std::vector<std::string> f = testing::TabFields(line);
        ASSERT_EQ(f.size(), 10u) << line;
        // The trio's name is the first five characters, as in sim01_child, which holds while trio
        // numbers have two digits.
        const std::string trio = f[0].substr(0, 5);
        const int chr = std::stoi(f[1]), first = std::stoi(f[7]), last = std::stoi(f[8]);
        const int cn = std::stoi(f[6]);
        // An inherited CNV lies within one of its parent's CNVs, with one copy of its change;
        // a de novo one touches no parental CNV.
        bool inFather = false, inMother = false, touchesParent = false;
        for (const TruthCnv& t : truth) {
            if (!t.sample.starts_with(trio) || t.sample.ends_with("_child") || t.chr != chr)
                continue;
            // Any shared marker counts as touching, whatever the direction of the change: 10-20
            // and 20-30 touch at marker 20.
            if (t.firstIndex <= last && first <= t.lastIndex) touchesParent = true;
            // Being inherited asks for more: the child's range inside the parent's, and both
            // losses or both gains. A child's 15-20 with one copy fits a parent's 10-30 with none.
            // The conditional then picks which of the two flags to set.
            if (t.firstIndex <= first && last <= t.lastIndex && (cn < 2) == (t.copyNumber < 2))
                (t.sample.ends_with("_father") ? inFather : inMother) = true;
        }
        if (f[9] == "de-novo") {
            ++deNovo;
            EXPECT_FALSE(touchesParent) << line;
            EXPECT_TRUE(cn == 1 || cn == 3) << line;
        } else if (f[9] == "both") {
            // A change received from each parent leaves 0 copies or 4, never 1 or 3.
            ++fromBoth;
            EXPECT_TRUE(inFather && inMother) << line;
            EXPECT_TRUE(cn == 0 || cn == 4) << line;
        } else {
            ASSERT_TRUE(f[9] == "father" || f[9] == "mother") << line;
            ++inherited;
            EXPECT_TRUE(f[9] == "father" ? inFather : inMother) << line;
        }
    }
    // Homozygous deletions always pass on a deleted copy, the others half the time.
    const double expected = homozygousParental + 0.5 * (parental - homozygousParental);
    // A CNV from both parents is two transmissions, so it counts twice. With 100 parental CNVs, 10
    // of them homozygous, the expected number is 10 + 45 = 55 and the tolerance 11.
    EXPECT_NEAR(inherited + 2 * fromBoth, expected, 0.2 * expected);
    EXPECT_GT(fromBoth, 0);
    // Six children at a rate of 2.0 give about 12 de novo CNVs; the wide bounds accept 4 to 24.
    EXPECT_GT(deNovo, 3);
    EXPECT_LT(deNovo, 25);

    // Same settings, different directory: equal origins and an equal last intensity file show that
    // the output depends on neither the path nor an earlier run.
    const FamilyFiles again = SimulateFamilies(map, cohort, family, root.file("again"), nullptr);
    EXPECT_EQ(testing::ReadFile(again.origins), testing::ReadFile(files.origins));
    EXPECT_EQ(testing::ReadFile(again.cohort.intensityFiles[17]),
              testing::ReadFile(files.cohort.intensityFiles[17]));
}

}  // namespace
}  // namespace arraycnv

namespace arraycnv {
namespace {

// A trio with GC waves is the trio without them plus each member's own wave.
TEST(FamilyCohort, GcWavesAddEachMembersOwnAmplitudeTimesTheShape) {
    const MarkerMap map = SynthesizeMarkerMap(5000, 5);
    CohortSettings cohort;
    cohort.planting.cnvs = 3;
    FamilySettings family;
    family.trios = 1;
    const testing::TempDir root;
    // This run must come before gcWave is set below, because both runs share the cohort object.
    const FamilyFiles plain = SimulateFamilies(map, cohort, family, root.file("plain"), nullptr);
    cohort.gcWave = 0.1;
    // The shape needs one value per map marker, since it is indexed by marker number.
    cohort.gcWaveShape.resize(static_cast<std::size_t>(map.size()));
    for (int g = 0; g < map.size(); ++g)
        cohort.gcWaveShape[static_cast<std::size_t>(g)] = static_cast<float>(std::sin(g / 100.0));
    const FamilyFiles wavy = SimulateFamilies(map, cohort, family, root.file("wavy"), nullptr);
    for (std::size_t k = 0; k < 3; ++k) {
        std::istringstream before(testing::ReadFile(plain.cohort.intensityFiles[k]));
        std::istringstream after(testing::ReadFile(wavy.cohort.intensityFiles[k]));
        std::string a, b;
        // Drops both header lines, so g = 0 falls on the first marker.
        std::getline(before, a);
        std::getline(after, b);
        // The position in the file list serves as the sample number, so each member is held to its
        // own amplitude.
        const double amplitude = SampleGcWaveAmplitude(cohort, static_cast<int>(k));
        for (int g = 0; std::getline(before, a) && std::getline(after, b); ++g) {
            const std::vector<std::string> x = testing::TabFields(a), y = testing::TabFields(b);
            // The wave must leave BAF alone, so that column is compared as text. LRR is a
            // difference of two numbers parsed from text, hence the small tolerance.
            ASSERT_EQ(x[1], y[1]) << "BAF of marker " << g;
            ASSERT_NEAR(std::stod(y[2]) - std::stod(x[2]),
                        amplitude * cohort.gcWaveShape[static_cast<std::size_t>(g)], 2e-4)
                << "sample " << k << " marker " << g;
        }
    }
}

}  // namespace
}  // namespace arraycnv
