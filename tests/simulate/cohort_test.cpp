/*
 * Simulates whole cohorts into temporary folders and reads the written files back to check them
 * against each other. Most tests run the simulation twice with one setting changed, then compare
 * the files: what the setting should not touch has to stay equal, and the rest has to differ in a
 * predicted way. The truth file is tied to the signal by turning its chromosome-based indices into
 * marker positions in the sample files. Smaller tests cover sample ids, the GC wave shape and the
 * spread of male samples.
 */
#include "simulate/cohort.h"
#include "model/gc_wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "store/chromosome_number.h"
#include "text_io/input_error.h"
#include "text_io/text_fields.h"
#include "formats/truth_file.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

namespace fs = std::filesystem;

// One sample file as parallel columns: index i is the same marker in all three, in file order.
struct IntensityValues {
    std::vector<std::string> name;
    std::vector<float> baf;
    std::vector<float> lrr;
};

// Skips the header line, then reads name, BAF and LRR from each row. A field spelled NaN is mapped
// to a NaN value by hand; other fields have to parse as floats.
IntensityValues ReadIntensity(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    IntensityValues v;
    std::vector<std::string_view> f;
    while (std::getline(in, line)) {
        // The fields are views into line, valid only until the next getline, so the name is copied
        // into the result before the loop goes on.
        SplitTabs(line, f);
        EXPECT_EQ(f.size(), 3u) << line;
        float baf = 0.0f;
        float lrr = 0.0f;
        if (f[1] == "NaN")
            baf = NAN;
        else
            EXPECT_TRUE(ParseFloat(f[1], baf)) << line;
        if (f[2] == "NaN")
            lrr = NAN;
        else
            EXPECT_TRUE(ParseFloat(f[2], lrr)) << line;
        v.name.emplace_back(f[0]);
        v.baf.push_back(baf);
        v.lrr.push_back(lrr);
    }
    return v;
}

// Gives each test its own settings, map and temporary folder. Tests change settings_ between calls
// of simulate, and each call uses the settings as they stand at that moment.
class CohortTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Three samples with one null sample: the first two carry 12 CNVs each and the last
        // carries none.
        settings_.samples = 3;
        settings_.nullSamples = 1;
        settings_.planting.cnvs = 12;
        settings_.planting.maxLength = 60;
        settings_.planting.minGap = 10;
        settings_.planting.copyNumber4 = true;
        // Small noise and no BAF outliers, so every marker shows its copy number by itself.
        settings_.signal.noiseScale = 0.1;
        settings_.signal.bafOutlierFraction = 0.0;
    }
    // Each run gets its own folder name, so the files of an earlier run stay available for
    // comparison.
    CohortFiles simulate(const std::string& folder) {
        return SimulateCohort(map_, settings_, root_.file(folder), nullptr);
    }

    MarkerMap map_ = SynthesizeMarkerMap(20000, 5);
    CohortSettings settings_;
    testing::TempDir root_;
};

TEST_F(CohortTest, TruthPlacesEachCnvOnMarkersThatCarryItsSignal) {
    const CohortFiles files = simulate("out");
    const std::vector<TruthCnv> truth = ReadTruthFile(files.truth);
    const std::vector<int> starts = ChromosomeStarts(map_);
    const SignalModel model;

    std::istringstream list(testing::ReadFile(files.sampleList));
    std::string path;
    std::string id;
    int samples = 0;
    while (list >> path >> id) {
        // The list has to follow simulation order, since the sample's index is taken from its
        // place in the list.
        ASSERT_EQ(path, files.intensityFiles[samples]);
        EXPECT_EQ(id, SampleId(settings_, samples));
        EXPECT_TRUE(fs::path(path).is_absolute());
        // From here on samples is the count including this one, so it equals settings_.samples for
        // the last sample, the null one.
        ++samples;

        // The copy number expected at each marker: 2 unless a truth row of this sample covers it.
        std::vector<int> cn(map_.size(), 2);
        int planted = 0;
        for (const TruthCnv& t : truth) {
            if (t.sample != id) continue;
            ++planted;
            // Truth indices count from 1 within their chromosome. If a chromosome starts at marker
            // 1000, firstIndex 5 is marker 1000 + 5 - 1 = 1004.
            const int first = starts[t.chr] + t.firstIndex - 1;
            const int last = starts[t.chr] + t.lastIndex - 1;
            // The next chromosome's start minus one is this chromosome's last marker. Stopping
            // here also keeps the lookups below within the right chromosome.
            ASSERT_LE(last, starts[t.chr + 1] - 1) << "CNV runs off chromosome " << t.chr;
            EXPECT_EQ(t.firstName, map_.name[first]);
            EXPECT_EQ(t.lastName, map_.name[last]);
            EXPECT_EQ(t.startPosition, map_.pos[first]);
            EXPECT_EQ(t.endPosition, map_.pos[last]);
            for (int g = first; g <= last; ++g) cn[g] = t.copyNumber;
        }
        EXPECT_EQ(planted, samples == settings_.samples ? 0 : settings_.planting.cnvs) << id;

        const IntensityValues v = ReadIntensity(path);
        // Equal names in equal order let g index the map, the expected copy numbers and the file
        // alike.
        ASSERT_EQ(v.name, map_.name);
        int heterozygousCn2 = 0;
        for (int g = 0; g < map_.size(); ++g) {
            const double sd = settings_.signal.noiseScale * model.lrrSd[cn[g]];
            // Six standard deviations leave room for the noise of many thousands of draws, while
            // the noise scale of 0.1 keeps the band narrow.
            ASSERT_NEAR(v.lrr[g], model.lrrMean[cn[g]], 6 * sd)
                << id << " marker " << map_.name[g] << " copy number " << cn[g];
            // Copy-number probes have an LRR but no genotype, so only the check above applies to
            // them.
            if (IsCopyNumberProbe(map_.name[g])) continue;
            // With a single copy a marker cannot be heterozygous, so its BAF has to lie near 0 or
            // 1.
            if (cn[g] == 1) {
                ASSERT_TRUE(v.baf[g] < 0.1f || v.baf[g] > 0.9f)
                    << id << " marker " << map_.name[g] << " BAF " << v.baf[g];
            }
            if (cn[g] == 2 && v.baf[g] > 0.3f && v.baf[g] < 0.7f) ++heterozygousCn2;
        }
        // Makes sure normal markers show a middle BAF at all; a file of homozygous markers alone
        // would pass the checks above.
        EXPECT_GT(heterozygousCn2, map_.size() / 5) << id;
    }
    // An empty or short sample list would skip the loop's checks, so the count is verified at the
    // end.
    EXPECT_EQ(samples, settings_.samples);
}

TEST_F(CohortTest, SameSeedSameFilesAndEachSampleIndependentOfTheCount) {
    const CohortFiles a = simulate("a");
    const CohortFiles b = simulate("b");
    EXPECT_EQ(testing::ReadFile(a.truth), testing::ReadFile(b.truth));
    for (int k = 0; k < settings_.samples; ++k)
        EXPECT_EQ(testing::ReadFile(a.intensityFiles[k]), testing::ReadFile(b.intensityFiles[k]))
            << k;

    // Sample 0 carries CNVs in both runs. Its file has to stay the same byte for byte when the
    // cohort shrinks from 3 samples to 1, so its random draws may not depend on the count.
    settings_.samples = 1;
    settings_.nullSamples = 0;
    const CohortFiles one = simulate("one");
    EXPECT_EQ(testing::ReadFile(one.intensityFiles[0]), testing::ReadFile(a.intensityFiles[0]));

    settings_.seed = 2;
    const CohortFiles other = simulate("other");
    // Compared with the run of the same size, not with the first one, whose truth differs anyway
    // because it has more samples.
    EXPECT_NE(testing::ReadFile(other.truth), testing::ReadFile(one.truth));
}

// The index counts from 0 and the id from 1. The number has at least two digits: 5 samples give
// sim01, while 120 samples need three, so index 6 becomes sim007.
TEST(SampleId, PadsToTheWidthOfTheCount) {
    CohortSettings s;
    s.idPrefix = "sim";
    s.samples = 5;
    EXPECT_EQ(SampleId(s, 0), "sim01");
    s.samples = 120;
    EXPECT_EQ(SampleId(s, 6), "sim007");
    EXPECT_EQ(SampleId(s, 119), "sim120");
}

}  // namespace
}  // namespace arraycnv

namespace arraycnv {
namespace {

// A GC wave adds its amplitude times the shape to the LRR and changes nothing else: the
// samples are those simulated without it, so accuracy with and without waves compares alike.
TEST_F(CohortTest, GcWaveAddsItsShapeAndLeavesTheRestOfTheSample) {
    const CohortFiles plain = simulate("plain");
    GcCovariates gc;
    gc.names = {"GC"};
    gc.percent.assign(1, std::vector<float>(static_cast<std::size_t>(map_.size())));
    // One slow sine wave along the map, between 35 and 45 percent with a period of about 3142
    // markers. It gives the column a spread, without which GcWaveShape would leave it out.
    for (int g = 0; g < map_.size(); ++g)
        gc.percent[0][static_cast<std::size_t>(g)] = static_cast<float>(40.0 +
                                                                        5.0 * std::sin(g / 500.0));
    // The amplitude and the shape are set together, after the plain run; the shape holds one value
    // per marker of map_.
    settings_.gcWave = 0.1;
    settings_.gcWaveShape = GcWaveShape(gc);
    const CohortFiles wavy = simulate("wavy");
    EXPECT_EQ(testing::ReadFile(wavy.truth), testing::ReadFile(plain.truth));
    for (int k = 0; k < settings_.samples; ++k) {
        // Each sample has its own amplitude, within a quarter of the setting: 0.1 gives values
        // from 0.075 up to, but not including, 0.125.
        const double a = SampleGcWaveAmplitude(settings_, k);
        EXPECT_GE(a, 0.075);
        EXPECT_LT(a, 0.125);
        const IntensityValues before = ReadIntensity(
            plain.intensityFiles[static_cast<std::size_t>(k)]);
        const IntensityValues after = ReadIntensity(
            wavy.intensityFiles[static_cast<std::size_t>(k)]);
        // Since NaN differs from itself, this equality also requires that no BAF in the files is
        // NaN.
        EXPECT_EQ(after.baf, before.baf);
        // Both LRRs come back from text as floats, so their difference is compared within a small
        // tolerance. An amplitude of 0.1 at a shape value of 0.76 should shift the LRR by 0.076.
        for (int g = 0; g < map_.size(); ++g)
            ASSERT_NEAR(
                after.lrr[static_cast<std::size_t>(g)] - before.lrr[static_cast<std::size_t>(g)],
                a * settings_.gcWaveShape[static_cast<std::size_t>(g)], 2e-4)
                << "sample " << k << " marker " << g;
    }
    EXPECT_NE(SampleGcWaveAmplitude(settings_, 0), SampleGcWaveAmplitude(settings_, 1));
}

TEST(GcWaveShape, IsTanhOfTheStandardisedColumnsAndZeroWithoutGc) {
    GcCovariates gc;
    gc.names = {"GC", "GC50000"};
    // The NaN is left out of the statistics. The values 30, 40 and 50 have mean 40 and, dividing
    // by n - 1, a standard deviation of sqrt(200 / 2) = 10, so they standardise to -1, 0 and 1.
    // Dividing by n would give about 1.22 instead of 1.
    gc.percent = {{30.0f, 40.0f, 50.0f, NAN}, {45.0f, 45.0f, 45.0f, 45.0f}};
    // The second column has no spread and is left out: the shape is tanh(z1).
    const std::vector<float> one = GcWaveShape(gc);
    EXPECT_FLOAT_EQ(one[0], static_cast<float>(std::tanh(-1.0)));
    EXPECT_FLOAT_EQ(one[1], 0.0f);
    EXPECT_FLOAT_EQ(one[2], static_cast<float>(std::tanh(1.0)));
    // A marker without a GC value gets no wave, and its NaN must not reach the LRR.
    EXPECT_EQ(one[3], 0.0f);
}

}  // namespace
}  // namespace arraycnv

namespace arraycnv {
namespace {

TEST(IsMaleSample, SpreadsTheShareEvenly) {
    int males = 0;
    // The first six answers are kept as letters so that the order is checked too; ten females
    // followed by ten males would satisfy the count alone.
    std::string pattern;
    for (int k = 0; k < 20; ++k) {
        males += IsMaleSample(k, 0.5);
        if (k < 6) pattern += IsMaleSample(k, 0.5) ? 'M' : 'F';
    }
    EXPECT_EQ(males, 10);
    EXPECT_EQ(pattern, "FMFMFM");
    for (int k = 0; k < 10; ++k) {
        EXPECT_FALSE(IsMaleSample(k, 0.0));
        EXPECT_TRUE(IsMaleSample(k, 1.0));
    }
}

// With the reference's X and Y markers, each sample file carries them after the map's, by
// its sex; the map's lines, the truth and the sample list are those of a run without them.
// 1000 X markers, the first 100 in PAR1, then 200 Y markers.
SexChromosomeReference XAndYMarkers() {
    SexChromosomeReference sexChromosomes;
    sexChromosomes.pseudoautosomal = kDefaultPseudoautosomalRanges;
    SexChromosomeMarkers& m = sexChromosomes.markers;
    for (int i = 0; i < 1200; ++i) {
        const bool y = i >= 1000;
        m.name.push_back((y ? "rsY" : "rsX") + std::to_string(i));
        m.chr.push_back(y ? 'Y' : 'X');
        // The first 100 X markers lie at 100000 to 100099. The other X markers run from 13000000
        // to 102900000, between the two pseudoautosomal regions, and the Y markers from 3001000 to
        // 3001199, beyond the first region.
        m.pos.push_back(y ? 3000000 + i : i < 100 ? 100000 + i : 3000000 + 100000 * i);
        // At an allele frequency of 0.5, two copies are heterozygous with probability 2 * 0.5 *
        // 0.5 = 0.5, which leaves a clear margin above the 0.35 the test asks for.
        m.pfb.push_back(0.5);
    }
    return sexChromosomes;
}

TEST_F(CohortTest, SamplesCarryXAndYByTheirSex) {
    const SexChromosomeReference sexChromosomes = XAndYMarkers();
    const SexChromosomeMarkers& m = sexChromosomes.markers;
    settings_.samples = 4;
    const CohortFiles plain = simulate("plain");
    // The settings hold only a pointer, so the reference has to outlive the simulate calls that
    // use it. It is set after the plain run, which therefore writes no X or Y.
    settings_.sexChromosomes = &sexChromosomes;
    settings_.sexChromosomeCnvs = 0;  // the normal copy levels of each sex
    const CohortFiles sexed = simulate("sexed");
    EXPECT_EQ(testing::ReadFile(sexed.truth), testing::ReadFile(plain.truth));
    EXPECT_TRUE(plain.sexes.empty());
    EXPECT_EQ(testing::ReadFile(sexed.sexes), "sim01\tF\nsim02\tM\nsim03\tF\nsim04\tM\n");
    for (int k = 0; k < 4; ++k) {
        const IntensityValues without = ReadIntensity(plain.intensityFiles[k]);
        const IntensityValues with = ReadIntensity(sexed.intensityFiles[k]);
        // The X and Y markers follow the map's own, so the size of the plain file is the offset of
        // the first X marker.
        ASSERT_EQ(with.name.size(), without.name.size() + 1200);
        for (std::size_t g = 0; g < without.name.size(); ++g) {
            ASSERT_EQ(with.name[g], without.name[g]);
            ASSERT_EQ(with.lrr[g], without.lrr[g]);
        }
        // Odd indices are male, matching the F, M, F, M order of the sexes file above.
        const bool male = k % 2 == 1;
        // Heterozygous BAF and mean LRR of: PAR1, X outside the PARs, Y.
        double het[3] = {}, lrr[3] = {}, count[3] = {};
        for (int i = 0; i < 1200; ++i) {
            const std::size_t g = without.name.size() + static_cast<std::size_t>(i);
            EXPECT_EQ(with.name[g], m.name[static_cast<std::size_t>(i)]);
            const int part = i < 100 ? 0 : i < 1000 ? 1 : 2;
            // The comparison adds 1 or 0, so dividing by the count gives the share of heterozygous
            // markers. A NaN BAF would count as not heterozygous.
            het[part] += with.baf[g] > 0.2f && with.baf[g] < 0.8f;
            lrr[part] += with.lrr[g];
            ++count[part];
        }
        for (int part = 0; part < 3; ++part) {
            het[part] /= count[part];
            lrr[part] /= count[part];
        }
        EXPECT_GT(het[0], 0.35) << k;  // two copies in both sexes
        EXPECT_NEAR(lrr[0], 0.0, 0.05) << k;
        if (male) {
            // One copy of X outside the shared regions and one of Y: nearly no heterozygous
            // markers, and the same lowered mean LRR for both.
            EXPECT_LT(het[1], 0.02) << k;
            EXPECT_NEAR(lrr[1], -0.66, 0.05) << k;
            EXPECT_LT(het[2], 0.02) << k;
            EXPECT_NEAR(lrr[2], -0.66, 0.05) << k;
        } else {
            EXPECT_GT(het[1], 0.35) << k;
            EXPECT_NEAR(lrr[1], 0.0, 0.05) << k;
            EXPECT_LT(lrr[2], -3.0) << k;  // no Y: noise of no copy
        }
    }
}

// CNVs on X and Y come after each carrier's autosome rows in the truth, and their indices
// (1-based within X, within Y) point at the written markers that show their copy number;
// the autosomes' lines and truth rows are those of a run without X and Y, and null samples
// carry no CNV on X or Y either.
// CNVs that do not fit stop the cohort before anything is written, the folder included.
TEST_F(CohortTest, CnvsThatDoNotFitWriteNothing) {
    const SexChromosomeReference sexChromosomes = XAndYMarkers();
    settings_.sexChromosomes = &sexChromosomes;
    // This is the number per sample, asked of just 1000 X and 200 Y markers.
    settings_.sexChromosomeCnvs = 100;
    EXPECT_THROW(simulate("out"), InputError);
    EXPECT_FALSE(fs::exists(root_.file("out")));
}

TEST_F(CohortTest, PlantsCnvsOnXAndYAndLeavesTheAutosomesAsTheyWere) {
    const SexChromosomeReference sexChromosomes = XAndYMarkers();
    settings_.samples = 4;
    // Set before both runs, because the autosomes can only be compared if they are planted with
    // the same settings.
    settings_.planting.maxLength = 40;
    const CohortFiles plain = simulate("plain");
    settings_.sexChromosomes = &sexChromosomes;
    settings_.sexChromosomeCnvs = 4;
    const CohortFiles sexed = simulate("sexed");
    const std::vector<TruthCnv> plainTruth = ReadTruthFile(plain.truth);
    const std::vector<TruthCnv> truth = ReadTruthFile(sexed.truth);
    std::vector<TruthCnv> autosomes;
    for (const TruthCnv& t : truth)
        if (!IsSexChromosome(t.chr)) autosomes.push_back(t);
    // Fatal on a mismatch, since the loop below uses one index for both lists.
    ASSERT_EQ(autosomes.size(), plainTruth.size());
    for (std::size_t i = 0; i < autosomes.size(); ++i) {
        EXPECT_EQ(autosomes[i].sample, plainTruth[i].sample);
        EXPECT_EQ(autosomes[i].firstName, plainTruth[i].firstName);
        EXPECT_EQ(autosomes[i].copyNumber, plainTruth[i].copyNumber);
    }
    const SignalModel model;
    for (int k = 0; k < settings_.samples; ++k) {
        const std::string id = SampleId(settings_, k);
        const bool male = IsMaleSample(k, settings_.maleShare);
        const IntensityValues without = ReadIntensity(plain.intensityFiles[k]);
        const IntensityValues with = ReadIntensity(sexed.intensityFiles[k]);
        for (std::size_t g = 0; g < without.name.size(); ++g) {
            ASSERT_EQ(with.lrr[g], without.lrr[g]);
            ASSERT_EQ(with.baf[g], without.baf[g]);
        }
        int planted = 0;
        // Set at the sample's first X or Y row; an autosome row after that breaks the expected
        // order.
        bool afterSexChromosome = false;
        for (const TruthCnv& t : truth) {
            if (t.sample != id) continue;
            if (!IsSexChromosome(t.chr)) {
                EXPECT_FALSE(afterSexChromosome) << "autosome row after an X or Y row of " << id;
                continue;
            }
            afterSexChromosome = true;
            ++planted;
            // Females have no Y to plant on, so their CNVs have to be on X.
            EXPECT_TRUE(male || t.chr == kChromosomeX) << id << " is female";
            // Indices count from 1 within X or within Y, and the file holds the map's markers,
            // then 1000 X, then Y. A Y CNV with firstIndex 5 therefore starts 1004 lines after the
            // map's last marker, counting the first X marker as 0.
            const std::size_t first = without.name.size() +
                                      static_cast<std::size_t>(t.firstIndex - 1 +
                                                               (t.chr == kChromosomeY ? 1000 : 0));
            const std::size_t last = first + static_cast<std::size_t>(t.markers() - 1);
            ASSERT_EQ(with.name[first], t.firstName);
            ASSERT_EQ(with.name[last], t.lastName);
            // The factor 0.1 is the fixture's noiseScale and has to change along with it.
            for (std::size_t g = first; g <= last; ++g)
                ASSERT_NEAR(with.lrr[g], model.lrrMean[t.copyNumber],
                            6 * 0.1 * model.lrrSd[t.copyNumber])
                    << id << " " << with.name[g] << " copy number " << t.copyNumber;
        }
        // The last sample is the null one, with no CNV on X or Y.
        EXPECT_EQ(planted, k == settings_.samples - 1 ? 0 : 4) << id;
    }
}

}  // namespace
}  // namespace arraycnv
