#include "simulate/simulate_options.h"

#include <filesystem>
#include <limits>

#include "simulate/cohort_vcf.h"
#include "reference_folder/reference_files.h"
#include "tool/option_values.h"

namespace arraycnv {
namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();

// The comma-separated items of a list option's value, each read by item; at least one.
template <typename T, typename Read>
std::vector<T> ListValue(std::string_view flag, std::string_view text, Read item) {
    std::vector<T> values;
    for (std::size_t at = 0;;) {
        const std::size_t comma = text.find(',', at);
        values.push_back(item(text.substr(at, comma == std::string_view::npos ? comma : comma - at)));
        if (comma == std::string_view::npos) break;
        at = comma + 1;
    }
    if (values.empty()) throw UsageError(std::string(flag) + " needs at least one value");
    return values;
}

MosaicChange ChangeValue(std::string_view flag, std::string_view text) {
    MosaicChange change;
    if (!ParseMosaicChange(std::string(text), change))
        throw UsageError(std::string(flag) + ": '" + std::string(text) +
                         "' is not loss, gain or cnloh");
    return change;
}

void Check(const SimulateOptions& o) {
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
}

}  // namespace

SimulateOptions ParseSimulateOptions(int argc, char** argv) {
    SimulateOptions o;
    CohortSettings& c = o.cohort;
    bool unrelatedCounts = false;  // --samples or --null-samples given
    OptionCursor args(argc, argv);
    while (args.more()) {
        const std::string_view flag = args.take();
        auto integer = [&](int min, int max) { return IntValue(flag, args.value(flag), min, max); };
        auto real = [&](double min, double max) {
            return DoubleValue(flag, args.value(flag), min, max);
        };
        if (flag == "-h" || flag == "--help") {
            o.help = true;
            return o;
        }
        if (flag == "--version") {
            o.version = true;
            return o;
        }
        if (flag == "--reference") o.referenceDir = args.value(flag);
        else if (flag == "--platform") o.platform = integer(0, 2);
        else if (flag == "--out") o.outDir = args.value(flag);
        else if (flag == "--prefix") c.idPrefix = args.value(flag);
        else if (flag == "--vcf") o.vcfPath = args.value(flag);
        else if (flag == "--samples") {
            c.samples = integer(1, 100000);
            unrelatedCounts = true;
        } else if (flag == "--null-samples") {
            c.nullSamples = integer(0, 100000);
            unrelatedCounts = true;
        }
        else if (flag == "--cnvs") c.planting.cnvs = integer(0, 100000);
        else if (flag == "--min-length") c.planting.minLength = integer(3, kIntMax);
        else if (flag == "--max-length") c.planting.maxLength = integer(3, kIntMax);
        else if (flag == "--min-gap") c.planting.minGap = integer(0, kIntMax);
        else if (flag == "--cn4") c.planting.copyNumber4 = true;
        else if (flag == "--common-cnvs") c.commonCnvs = integer(0, 100000);
        else if (flag == "--noise-scale") c.signal.noiseScale = real(0.0, 100.0);
        else if (flag == "--wave-amplitude") c.signal.waveAmplitude = real(-10.0, 10.0);
        else if (flag == "--wave-period") c.signal.wavePeriodBp = real(1.0, 1e12);
        else if (flag == "--gc-wave") c.gcWave = real(-10.0, 10.0);
        else if (flag == "--baf-drift") c.signal.bafDrift = real(-0.5, 0.5);
        else if (flag == "--nan-fraction") c.signal.nanFraction = real(0.0, 1.0);
        else if (flag == "--heavy-tails") c.signal.heavyTails = true;
        else if (flag == "--baf-outliers") c.signal.bafOutlierFraction = real(0.0, 1.0);
        else if (flag == "--seed") c.seed = Uint64Value(flag, args.value(flag));
        else if (flag == "--reference-seed") c.referenceSeed = Uint64Value(flag, args.value(flag));
        else if (flag == "--founders") c.mosaic.founders = integer(1, 100000);
        else if (flag == "--switch-scale") c.mosaic.switchScaleBp = real(1e-9, 1e300);
        else if (flag == "--flip") c.mosaic.flipProbability = real(0.0, 1.0);
        else if (flag == "--male-share") c.maleShare = real(0.0, 1.0);
        else if (flag == "--sex-chromosome-cnvs") c.sexChromosomeCnvs = integer(0, 100000);
        else if (flag == "--mosaic-events") c.mosaicEvents.events = integer(0, 1000);
        else if (flag == "--mosaic-types")
            c.mosaicEvents.changes = ListValue<MosaicChange>(
                flag, args.value(flag), [&](std::string_view t) { return ChangeValue(flag, t); });
        else if (flag == "--mosaic-lengths")
            c.mosaicEvents.lengthsBp = ListValue<int>(flag, args.value(flag), [&](std::string_view t) {
                return IntValue(flag, t, 1000, 250000000);
            });
        else if (flag == "--mosaic-fractions")
            c.mosaicEvents.fractions = ListValue<double>(
                flag, args.value(flag), [&](std::string_view t) { return DoubleValue(flag, t, 0.001, 1.0); });
        else if (flag == "--trios") o.family.trios = integer(1, 100000);
        else if (flag == "--de-novo") o.family.deNovoRate = real(0.0, 100.0);
        else if (flag == "--shared-cnvs") o.family.sharedCnvs = integer(0, 100000);
        else throw UsageError("unknown option '" + std::string(flag) + "'");
    }
    Check(o);
    if (o.family.trios > 0 && o.cohort.mosaicEvents.events > 0)
        throw UsageError("--mosaic-events plants events in unrelated samples; not with --trios");
    if (o.family.trios > 0 && o.cohort.commonCnvs > 0)
        throw UsageError("--common-cnvs is for unrelated samples; it does not take --trios");
    if (o.family.trios > 0 && unrelatedCounts)
        throw UsageError("--trios makes families of 3 samples each; it does not take --samples "
                         "or --null-samples");
    return o;
}

std::string MarkerMapPath(const SimulateOptions& options) {
    const std::string name = PlatformFileNames(options.platform).markerMap;
    const std::filesystem::path dir(options.referenceDir);
    const std::filesystem::path direct = dir / name;
    const std::filesystem::path nested = dir / "configfile" / name;
    if (!std::filesystem::exists(direct) && std::filesystem::exists(nested)) return nested.string();
    return direct.string();
}

void WriteSimulateUsage(std::ostream& out) {
    const SimulateOptions d;
    const CohortSettings& c = d.cohort;
    out << "Usage: arraycnv-simulate --reference DIR --out DIR [options]\n"
           "\n"
           "Simulates samples on a reference's marker map: intensity files for the caller, a\n"
           "sample list (OUT/samples.list) and the planted CNVs (OUT/truth.tsv).\n"
           "\n"
           "Input and output:\n"
           "  --reference DIR       folder with the platform's marker map (configfile/ or the\n"
           "                        folder holding it)\n"
           "  --platform N          0, 1, 2: Illumina.550k/610k/660k.pfb ["
        << d.platform << "]\n"
        << "  --out DIR             output folder, created if needed\n"
           "  --prefix TEXT         sample ID prefix [" << c.idPrefix << "]\n"
        << "  --vcf FILE            also write the cohort as one multi-sample file: BCF for\n"
           "                        .bcf, bgzipped VCF for .vcf.gz (both indexed, FILE.csi),\n"
           "                        plain VCF for .vcf; FORMAT/GT, BAF and LRR per sample,\n"
           "                        BAF and LRR as the caller reads the intensity files (text\n"
           "                        VCF keeps 6 significant digits: prefer BCF)\n"
        << "Samples and CNVs:\n"
           "  --samples K           number of samples [" << c.samples << "]\n"
        << "  --null-samples M      of those, the last M carry no CNV [" << c.nullSamples << "]\n"
        << "  --cnvs N              CNVs per sample that carries CNVs [" << c.planting.cnvs << "]\n"
        << "  --min-length L        shortest CNV in markers, >= 3 [" << c.planting.minLength << "]\n"
        << "  --max-length L        longest CNV in markers (log-uniform between) ["
        << c.planting.maxLength << "]\n"
        << "  --min-gap G           markers kept free between CNVs [" << c.planting.minGap << "]\n"
        << "  --cn4                 also plant copy number 4 (besides 0, 1 and 3)\n"
        << "  --common-cnvs K       K CNVs of the population that every sample carries by its\n"
           "                        allele frequency (1-30%, drawn; OUT/common_cnvs.tsv) [0]\n"
        << "  --male-share F        share of male samples, spread evenly (their X and Y, and\n"
           "                        sexes.tsv, when the reference has X or Y markers) ["
        << c.maleShare << "]\n"
        << "  --sex-chromosome-cnvs K\n"
           "                        CNVs on X and Y per sample that carries CNVs, when the\n"
           "                        reference has X or Y markers: copy number 0, 1, 3 against\n"
           "                        two copies, 0 and 2 against a male's one [" << c.sexChromosomeCnvs << "]\n"
           "Mosaic events (OUT/mosaic_truth.tsv; none without --mosaic-events):\n"
           "  --mosaic-events N     mosaic events per sample that carries CNVs ["
        << c.mosaicEvents.events << "]\n"
        << "  --mosaic-types LIST   changes drawn from: loss, gain, cnloh [loss,gain,cnloh]\n"
           "  --mosaic-lengths LIST lengths in bp drawn from [2000000,5000000,10000000]\n"
           "  --mosaic-fractions LIST\n"
           "                        cell fractions drawn from (1: germline) [0.1,0.2,0.3,0.5]\n"
           "Families (instead of unrelated samples; OUT/pedigree.fam and OUT/origins.tsv too):\n"
           "  --trios T             T trios of father, mother and child; each parent carries\n"
           "                        --cnvs CNVs, the child inherits each with probability 1/2\n"
        << "  --de-novo R           mean de novo CNVs per child (Poisson) [" << d.family.deNovoRate
        << "]\n"
        << "  --shared-cnvs K       CNVs both parents carry at the same markers [" << d.family.sharedCnvs
        << "]\n"
           "Signal:\n"
           "  --noise-scale X       multiplies every LRR sd [" << c.signal.noiseScale << "]\n"
        << "  --wave-amplitude A    genomic wave in LRR: A sin(2 pi position / period) ["
        << c.signal.waveAmplitude << "]\n"
        << "  --wave-period BP      wave period in base pairs [" << c.signal.wavePeriodBp << "]\n"
        << "  --gc-wave A           GC-driven wave: LRR += a tanh(0.8 z1 + 0.6 z2) on the GC\n"
           "                        columns of the reference's Illumina.<n>k.gcmodel, a drawn\n"
           "                        per sample uniform on [0.75 A, 1.25 A] [" << c.gcWave << "]\n"
        << "  --baf-drift D         added to heterozygous BAF centres [" << c.signal.bafDrift << "]\n"
        << "  --nan-fraction F      markers written as NaN [" << c.signal.nanFraction << "]\n"
        << "  --heavy-tails         LRR noise Student t (4 dof) with the same sd\n"
           "  --baf-outliers F      markers with BAF uniform on [0, 1] ["
        << c.signal.bafOutlierFraction << "]\n"
        << "Randomness (the output is the same for the same settings):\n"
           "  --seed N              seed of the samples [" << c.seed << "]\n"
        << "The reference's haplotype mosaic, as given to arraycnv-reference, so that samples\n"
           "share the training panel's founders:\n"
           "  --reference-seed N    the reference's --seed [" << c.referenceSeed << "]\n"
        << "  --founders K          founder haplotypes per chromosome [" << c.mosaic.founders
        << "]\n"
        << "  --switch-scale BP     founder switch distance scale [" << c.mosaic.switchScaleBp
        << "]\n"
        << "  --flip P              allele flip probability [" << c.mosaic.flipProbability << "]\n"
        << "  -h, --help            this text\n"
        << "  --version             the version\n";
}

}  // namespace arraycnv
