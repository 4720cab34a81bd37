/*
 * Ties the command line to one SimulateOptions: a table entry pairs a flag and its help text with
 * a function that parses the value straight into a field and, for many, one that prints that
 * field. The Add functions fill the table section by section and keep references into the struct,
 * not copies. Single values are range-checked while parsing. Rules between options are left to
 * Validate, which belongs after parsing, when the order of the flags no longer matters.
 * MarkerMapPath turns the folder and platform into a file path.
 */
#include "simulate/simulate_options.h"

#include <filesystem>
#include <limits>

#include "cli/option_binders.h"
#include "reference_folder/reference_files.h"
#include "simulate/cohort_vcf.h"
#include "tool/option_values.h"

namespace arraycnv {
namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();

// The comma-separated items of a list option's value, each read by item; at least one.
template <typename T, typename Read>
std::vector<T> ListValue(std::string_view flag, std::string_view text, Read item) {
    // "5,10" is read as item("5"), then item("10"). An empty text and a doubled or trailing comma
    // pass an empty item to the reader, which decides whether to refuse it; repeated items are
    // kept.
    std::vector<T> values;
    for (std::size_t at = 0;;) {
        const std::size_t comma = text.find(',', at);
        values.push_back(
            item(text.substr(at, comma == std::string_view::npos ? comma : comma - at)));
        if (comma == std::string_view::npos) break;
        at = comma + 1;
    }
    if (values.empty()) throw UsageError(std::string(flag) + " needs at least one value");
    return values;
}

// A list option's value as --help shows it: the items joined by commas.
template <typename T, typename Show>
std::function<std::string()> ShowList(const std::vector<T>& field, Show item) {
    // The list is held by reference and joined at each call, so the text shows its contents at
    // that moment; the field must outlive the returned function.
    return [&field, item] {
        std::string text;
        for (const T& value : field) text += (text.empty() ? "" : ",") + item(value);
        return text;
    };
}

MosaicChange ChangeValue(std::string_view flag, std::string_view text) {
    MosaicChange change;
    if (!ParseMosaicChange(std::string(text), change))
        throw UsageError(std::string(flag) + ": '" + std::string(text) +
                         "' is not loss, gain or cnloh");
    return change;
}

// A 64-bit seed; anything but a whole non-negative number throws UsageError.
std::function<void(std::string_view)> SeedInto(std::uint64_t& field, std::string flag) {
    // The flag moves into the closure because the parameter ends with this call while parsing
    // happens later; field stays a reference to the caller's setting.
    return [&field, flag = std::move(flag)](std::string_view text) {
        field = Uint64Value(flag, text);
    };
}

std::function<std::string()> ShowSeed(const std::uint64_t& field) {
    return [&field] { return std::to_string(field); };
}

// An integer option that also records that the unrelated-sample counts were set.
std::function<void(std::string_view)> CountInto(int& field, std::string flag, int min, int max,
                                                bool& given) {
    return [set = IntInto(field, std::move(flag), min, max), &given](std::string_view text) {
        set(text);
        // Reached only when set(text) returned, so a refused value that throws leaves the record
        // as it was.
        given = true;
    };
}

void AddInputAndOutput(OptionTable& t, SimulateOptions& o) {
    t.section("Input and output");
    // An omitted --reference or --out leaves its path empty, which is how Validate finds it
    // missing.
    t.value("--reference", "DIR",
            "folder with the platform's marker map (configfile/ or the folder holding it)", nullptr,
            TextInto(o.referenceDir, "--reference"));
    t.value("--platform", "N", "0, 1, 2: Illumina.550k/610k/660k.pfb", ShowInt(o.platform),
            IntInto(o.platform, "--platform", 0, 2));
    t.value("--out", "DIR", "output folder, created if needed", nullptr,
            TextInto(o.outDir, "--out"));
    // Checked by Validate, which says what a prefix may hold.
    t.value("--prefix", "TEXT", "sample ID prefix", ShowText(o.cohort.idPrefix),
            [&o](std::string_view text) { o.cohort.idPrefix = std::string(text); });
    t.value("--vcf", "FILE",
            "also write the cohort as one multi-sample file: BCF for .bcf, bgzipped VCF for "
            ".vcf.gz (both indexed, FILE.csi), plain VCF for .vcf; FORMAT/GT, BAF and LRR per "
            "sample, BAF and LRR as the caller reads the intensity files (text VCF keeps 6 "
            "significant digits: prefer BCF)",
            nullptr, TextInto(o.vcfPath, "--vcf"));
    // Whether --vcf is present cannot be tested here, since it may come later on the command line;
    // Validate does it.
    t.flag("--phased",
           "write the --vcf file's genotypes phased (0|1, 1|0; each mosaic event on one "
           "haplotype), as a phasing tool's output",
           [&o] { o.cohort.phasing.phased = true; });
    t.value("--phase-switch-errors", "R", "with --phased: switch errors of the phasing per Mb",
            ShowDouble(o.cohort.phasing.switchErrorsPerMb),
            DoubleInto(o.cohort.phasing.switchErrorsPerMb, "--phase-switch-errors", 0.0, 1000.0));
}

// c refers to o.cohort, so a lambda capturing &c reaches the caller's object and stays valid after
// this function returns, as long as the options live.
void AddSamplesAndCnvs(OptionTable& t, SimulateOptions& o) {
    CohortSettings& c = o.cohort;
    t.section("Samples and CNVs");
    t.value("--samples", "K", "number of samples", ShowInt(c.samples),
            CountInto(c.samples, "--samples", 1, 100000, o.unrelatedCountsGiven));
    t.value("--null-samples", "M", "of those, the last M carry no CNV", ShowInt(c.nullSamples),
            CountInto(c.nullSamples, "--null-samples", 0, 100000, o.unrelatedCountsGiven));
    t.value("--cnvs", "N", "CNVs per sample that carries CNVs", ShowInt(c.planting.cnvs),
            IntInto(c.planting.cnvs, "--cnvs", 0, 100000));
    // Each length option is checked on its own, from 3 up to the largest int. Giving only one
    // leaves the other at its default, and Validate still compares the pair.
    t.value("--min-length", "L", "shortest CNV in markers, >= 3", ShowInt(c.planting.minLength),
            IntInto(c.planting.minLength, "--min-length", 3, kIntMax));
    t.value("--max-length", "L", "longest CNV in markers (log-uniform between)",
            ShowInt(c.planting.maxLength),
            IntInto(c.planting.maxLength, "--max-length", 3, kIntMax));
    t.value("--min-gap", "G", "markers kept free between CNVs", ShowInt(c.planting.minGap),
            IntInto(c.planting.minGap, "--min-gap", 0, kIntMax));
    t.flag("--cn4", "also plant copy number 4 (besides 0, 1 and 3)",
           [&c] { c.planting.copyNumber4 = true; });
    t.value("--common-cnvs", "K",
            "K CNVs of the population, each carried by exactly its frequency's share of the "
            "cohort's alleles (1-30%, drawn; OUT/common_cnvs.tsv)",
            ShowInt(c.commonCnvs), IntInto(c.commonCnvs, "--common-cnvs", 0, 100000));
    t.value("--male-share", "F",
            "share of male samples, spread evenly (their X and Y, and sexes.tsv, when the "
            "reference has X or Y markers)",
            ShowDouble(c.maleShare), DoubleInto(c.maleShare, "--male-share", 0.0, 1.0));
    t.value("--sex-chromosome-cnvs", "K",
            "CNVs on X and Y per sample that carries CNVs, when the reference has X or Y "
            "markers: copy number 0, 1, 3 against two copies, 0 and 2 against a male's one",
            ShowInt(c.sexChromosomeCnvs),
            IntInto(c.sexChromosomeCnvs, "--sex-chromosome-cnvs", 0, 100000));
}

// Each list option here builds a new vector and assigns it only once the whole text has been read.
// A given list therefore replaces the default instead of adding to it, and a bad item throws with
// the old list intact. "--mosaic-lengths 1000000,5000000" leaves exactly two lengths;
// "1000000,500" is refused because 500 is below the 1000 bp minimum.
void AddMosaicEvents(OptionTable& t, MosaicPlantingSettings& m) {
    t.section(
        "Mosaic events (OUT/mosaic_truth.tsv; none without --mosaic-events or --mosaic-x-loss)");
    t.value("--mosaic-events", "N", "mosaic events per sample that carries CNVs", ShowInt(m.events),
            IntInto(m.events, "--mosaic-events", 0, 1000));
    t.value("--mosaic-types", "LIST", "changes drawn from: loss, gain, cnloh",
            ShowList(m.changes, [](MosaicChange c) { return std::string(MosaicChangeName(c)); }),
            [&m](std::string_view text) {
                m.changes = ListValue<MosaicChange>("--mosaic-types", text, [](std::string_view t) {
                    return ChangeValue("--mosaic-types", t);
                });
            });
    t.value("--mosaic-lengths", "LIST", "lengths in bp drawn from",
            ShowList(m.lengthsBp, [](int length) { return std::to_string(length); }),
            [&m](std::string_view text) {
                m.lengthsBp = ListValue<int>("--mosaic-lengths", text, [](std::string_view t) {
                    return IntValue("--mosaic-lengths", t, 1000, 250000000);
                });
            });
    // ShowDouble returns a function that prints a double; the trailing () calls it at once, while
    // the list element still exists.
    t.value("--mosaic-fractions", "LIST", "cell fractions drawn from (1: germline)",
            ShowList(m.fractions, [](const double& f) { return ShowDouble(f)(); }),
            [&m](std::string_view text) {
                m.fractions = ListValue<double>("--mosaic-fractions", text, [](std::string_view t) {
                    return DoubleValue("--mosaic-fractions", t, 0.001, 1.0);
                });
            });
    // Help shows a fixed word because joining an empty list would print nothing. Validate takes a
    // non-empty xLossFractions as the sign that this option was given.
    t.value(
        "--mosaic-x-loss", "LIST",
        "with a reference's X markers, each woman that carries CNVs also loses one X in a "
        "share of her cells drawn from LIST",
        [] { return std::string("none"); },
        [&m](std::string_view text) {
            m.xLossFractions = ListValue<double>("--mosaic-x-loss", text, [](std::string_view t) {
                return DoubleValue("--mosaic-x-loss", t, 0.001, 1.0);
            });
        });
}

void AddFamilies(OptionTable& t, FamilySettings& f) {
    t.section("Families (instead of unrelated samples; OUT/pedigree.fam and OUT/origins.tsv too)");
    // The lower bound of 1 means a given --trios leaves f.trios positive, the condition by which
    // Validate recognises a family run; "--trios 0" is refused, not read as "no families".
    t.value("--trios", "T",
            "T trios of father, mother and child; each parent carries --cnvs CNVs, the child "
            "inherits each with probability 1/2",
            nullptr, IntInto(f.trios, "--trios", 1, 100000));
    t.value("--de-novo", "R", "mean de novo CNVs per child (Poisson)", ShowDouble(f.deNovoRate),
            DoubleInto(f.deNovoRate, "--de-novo", 0.0, 100.0));
    t.value("--shared-cnvs", "K", "CNVs both parents carry at the same markers",
            ShowInt(f.sharedCnvs), IntInto(f.sharedCnvs, "--shared-cnvs", 0, 100000));
}

void AddSignal(OptionTable& t, CohortSettings& c) {
    SampleSettings& s = c.signal;
    t.section("Signal");
    t.value("--noise-scale", "X", "multiplies every LRR sd", ShowDouble(s.noiseScale),
            DoubleInto(s.noiseScale, "--noise-scale", 0.0, 100.0));
    t.value("--wave-amplitude", "A", "genomic wave in LRR: A sin(2 pi position / period)",
            ShowDouble(s.waveAmplitude),
            DoubleInto(s.waveAmplitude, "--wave-amplitude", -10.0, 10.0));
    // The period divides the position in the wave's formula, so a range starting at 1 keeps zero
    // out.
    t.value("--wave-period", "BP", "wave period in base pairs", ShowDouble(s.wavePeriodBp),
            DoubleInto(s.wavePeriodBp, "--wave-period", 1.0, 1e12));
    // Stored in the cohort settings, not in c.signal, as the base from which each sample's a is
    // drawn: with A = 0.2, a lies between 0.15 and 0.25.
    t.value("--gc-wave", "A",
            "GC-driven wave: LRR += a tanh(0.8 z1 + 0.6 z2) on the GC columns of the reference's "
            "Illumina.<n>k.gcmodel, a drawn per sample uniform on [0.75 A, 1.25 A]",
            ShowDouble(c.gcWave), DoubleInto(c.gcWave, "--gc-wave", -10.0, 10.0));
    t.value("--baf-drift", "D", "added to heterozygous BAF centres", ShowDouble(s.bafDrift),
            DoubleInto(s.bafDrift, "--baf-drift", -0.5, 0.5));
    t.value("--nan-fraction", "F", "markers written as NaN", ShowDouble(s.nanFraction),
            DoubleInto(s.nanFraction, "--nan-fraction", 0.0, 1.0));
    t.flag("--heavy-tails", "LRR noise Student t (4 dof) with the same sd",
           [&s] { s.heavyTails = true; });
    t.value("--baf-outliers", "F", "markers with BAF uniform on [0, 1]",
            ShowDouble(s.bafOutlierFraction),
            DoubleInto(s.bafOutlierFraction, "--baf-outliers", 0.0, 1.0));
}

void AddRandomness(OptionTable& t, CohortSettings& c) {
    t.section("Randomness (the output is the same for the same settings)");
    t.value("--seed", "N", "seed of the samples", ShowSeed(c.seed), SeedInto(c.seed, "--seed"));
    t.section(
        "Haplotype mosaic of the reference, as given to arraycnv-reference (samples share its "
        "founders)");
    // This seed and the three options after it have to repeat what the reference was made with, or
    // the samples would be built from founders other than the reference's. A new --seed alone
    // keeps the founders.
    t.value("--reference-seed", "N", "the reference's --seed", ShowSeed(c.referenceSeed),
            SeedInto(c.referenceSeed, "--reference-seed"));
    t.value("--founders", "K", "founder haplotypes per chromosome", ShowInt(c.mosaic.founders),
            IntInto(c.mosaic.founders, "--founders", 1, 100000));
    t.value("--switch-scale", "BP", "founder switch distance scale",
            ShowDouble(c.mosaic.switchScaleBp),
            DoubleInto(c.mosaic.switchScaleBp, "--switch-scale", 1e-9, 1e300));
    t.value("--flip", "P", "allele flip probability", ShowDouble(c.mosaic.flipProbability),
            DoubleInto(c.mosaic.flipProbability, "--flip", 0.0, 1.0));
}

}  // namespace

OptionTable SimulateOptionTable(SimulateOptions& options) {
    OptionTable table;
    AddInputAndOutput(table, options);
    AddSamplesAndCnvs(table, options);
    AddMosaicEvents(table, options.cohort.mosaicEvents);
    AddFamilies(table, options.family);
    AddSignal(table, options.cohort);
    AddRandomness(table, options.cohort);
    table.section("Help");
    // Help and version only set a flag. The caller has to look at them before Validate, since a
    // lone --help leaves the reference folder empty and Validate would throw.
    table.flag("--help", "this text", [&options] { options.help = true; });
    table.alias("--help", "-h");
    table.flag("--version", "the version", [&options] { options.version = true; });
    return table;
}

std::string SimulateUsageLine() {
    return "Usage: arraycnv-simulate --reference DIR --out DIR [options]\n"
           "\n"
           "Simulates samples on a reference's marker map: intensity files for the caller, a\n"
           "sample list (OUT/samples.list) and the planted CNVs (OUT/truth.tsv).";
}

// The tests run top to bottom and the first to fail throws, so their order decides which message a
// user with several faults sees. With both folders given, "--trios 5 --samples 3 --null-samples 4"
// reports the null-sample count before the clash with --trios.
void Validate(const SimulateOptions& o) {
    const CohortSettings& c = o.cohort;
    if (o.referenceDir.empty()) throw UsageError("--reference DIR is required");
    if (o.outDir.empty()) throw UsageError("--out DIR is required");
    if (c.nullSamples > c.samples)
        throw UsageError("--null-samples (" + std::to_string(c.nullSamples) +
                         ") exceeds --samples (" + std::to_string(c.samples) + ")");
    if (c.planting.minLength > c.planting.maxLength)
        throw UsageError("--min-length (" + std::to_string(c.planting.minLength) +
                         ") exceeds --max-length (" + std::to_string(c.planting.maxLength) + ")");
    if (c.idPrefix.empty() || c.idPrefix.find_first_of(" \t\r\n/") != std::string::npos)
        throw UsageError("--prefix must be a non-empty word without white space or '/'");
    if (!o.vcfPath.empty() && !IsCohortVcfName(o.vcfPath))
        throw UsageError("--vcf " + o.vcfPath + ": the name must end in .bcf, .vcf.gz or .vcf");
    if (c.phasing.phased && o.vcfPath.empty())
        throw UsageError("--phased phases the genotypes of the --vcf file; it needs --vcf");
    // Tested by value, so an explicit "--phase-switch-errors 0" passes without --phased.
    if (c.phasing.switchErrorsPerMb > 0.0 && !c.phasing.phased)
        throw UsageError("--phase-switch-errors needs --phased");
    // The remaining tests refuse options for unrelated samples in a family run. Those on event and
    // CNV counts look at the value, so "--mosaic-events 0" or "--common-cnvs 0" passes beside
    // --trios.
    if (o.family.trios > 0 && c.phasing.phased)
        throw UsageError("--phased is for unrelated samples; it does not take --trios");
    if (o.family.trios > 0 && c.mosaicEvents.events > 0)
        throw UsageError("--mosaic-events plants events in unrelated samples; not with --trios");
    if (o.family.trios > 0 && !c.mosaicEvents.xLossFractions.empty())
        throw UsageError("--mosaic-x-loss plants losses in unrelated samples; not with --trios");
    if (o.family.trios > 0 && c.commonCnvs > 0)
        throw UsageError("--common-cnvs is for unrelated samples; it does not take --trios");
    // The counts alone cannot tell a given value from a default, so this relies on the record
    // CountInto keeps; even "--null-samples 0" is refused here.
    if (o.family.trios > 0 && o.unrelatedCountsGiven)
        throw UsageError(
            "--trios makes families of 3 samples each; it does not take --samples "
            "or --null-samples");
}

std::string MarkerMapPath(const SimulateOptions& options) {
    const std::string name = PlatformFileNames(options.platform).markerMap;
    const std::filesystem::path dir(options.referenceDir);
    const std::filesystem::path direct = dir / name;
    const std::filesystem::path nested = dir / "configfile" / name;
    // The direct path wins when both files exist and is also returned when neither does, so a
    // missing map is reported by the caller's open, under the folder the user named. This overload
    // of exists throws filesystem_error when the check itself fails for a reason other than
    // absence.
    if (!std::filesystem::exists(direct) && std::filesystem::exists(nested)) return nested.string();
    return direct.string();
}

}  // namespace arraycnv
