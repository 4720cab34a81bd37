/*
 * Genotypes a cohort at the CNV regions its calls form and writes the result as a VCF and a BED.
 * Options are parsed and checked first; then the sample list, the optional QC table and the calls
 * are read, the calls are joined if asked, tied to list numbers and clustered. Each region gets
 * its marker range on the reference map, and the samples are then taken one at a time, each
 * filling its own slot in every region. Calls, regions and samples refer to one another by index
 * or pointer, so these vectors must keep their order once the numbering is done.
 */
#include "cohort/vcf_command.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <map>
#include <optional>

#include "cli/option_binders.h"
#include "cohort/call_merge.h"
#include "cohort/call_set.h"
#include "cohort/cnv_regions.h"
#include "cohort/cohort_vcf.h"
#include "cohort/command_line.h"
#include "cohort/region_genotype.h"
#include "cohort/vcf_file.h"
#include "convert/cohort_samples.h"
#include "convert/text_output.h"
#include "store/chromosome_number.h"
#include "text_io/input_error.h"
#include "reference_folder/reference_files.h"
#include "reference_folder/reference_manifest.h"
#include "formats/sample_list.h"
#include "tool/option_values.h"

namespace arraycnv {
namespace {

constexpr double kDefaultRegionOverlap = 0.5;

// The values set here are the ones the help shows as defaults, since VcfUsage builds its table
// over an untouched object.
struct VcfOptions {
    std::string referenceDir = "configfile";
    int platform = 0;
    std::string listPath;
    std::string qcPath;
    double overlap = kDefaultRegionOverlap;
    double mergeGapShare = -1.0;  // negative: calls are clustered as read
    std::string outPath;
    std::string bedPath;  // default: beside the VCF
    std::string input;
};

// The table keeps a reference to o (the --bed default reads it when the help is made), so o must
// outlive the table.
OptionTable VcfOptionTable(VcfOptions& o) {
    OptionTable t;
    t.value("--samples", "LIST", "the caller's sample list (intensity file, sample ID) (required)",
            nullptr, TextInto(o.listPath, "--samples"));
    t.value("--qc", "FILE",
            "QC table or the caller's quality lines: samples that failed are ./.; its sex "
            "column gives X and Y their normal copy number",
            nullptr, TextInto(o.qcPath, "--qc"));
    t.value("--reference", "DIR", "the caller's reference folder", ShowText(o.referenceDir),
            TextInto(o.referenceDir, "--reference"));
    t.value("--platform", "N", "0, 1, 2: its Illumina.550k/610k/660k files", ShowInt(o.platform),
            IntInto(o.platform, "--platform", 0, 2));
    // The lower bound of 1e-9 stands in for the open end of (0, 1]: an overlap of 0 is refused.
    t.value("--overlap", "R", "least reciprocal overlap of a call with a region, in (0, 1]",
            ShowDouble(o.overlap), DoubleInto(o.overlap, "--overlap", 1e-9, 1.0));
    // The default is shown as a rule, not a path, because it depends on --out, which is known only
    // after parsing.
    t.value(
        "--bed", "FILE", "the regions' BED",
        [&o] {
            return o.bedPath.empty() ? std::string("OUT without .vcf.gz, then .regions.bed")
                                     : o.bedPath;
        },
        TextInto(o.bedPath, "--bed"));
    // The accepted range starts at 0, so a negative share can only mean that the option was not
    // given; --merge 0 still asks for joining.
    t.value("--merge", "F", "first join each sample's fragments as merge --gap-share F does",
            nullptr, DoubleInto(o.mergeGapShare, "--merge", 0.0, 1.0));
    t.value("--out", "FILE", "the VCF (required)", nullptr, TextInto(o.outPath, "--out"));
    t.alias("--out", "-o");
    return t;
}

// What no single option can check: the sample list and a VCF to write given.
void Validate(const VcfOptions& o) {
    if (o.listPath.empty()) throw UsageError("--samples LIST is required");
    // "-" is refused along with an empty path: the default BED name is cut from this path, and a
    // tabix index needs a file to stand beside.
    if (o.outPath.empty() || o.outPath == "-") throw UsageError("-o OUT.vcf[.gz] is required");
}

// Validate runs before the BED name is derived, so the stem below comes from a path that is not
// empty.
VcfOptions ParseVcfOptions(const std::vector<std::string>& args) {
    VcfOptions o;
    std::vector<std::string> inputs;
    OptionTable table = VcfOptionTable(o);
    ParseCommandArguments(table, args, inputs);
    RequireInputs(inputs, 1, "one calls file");
    Validate(o);
    o.input = inputs[0];
    if (o.bedPath.empty()) {
        std::string stem = o.outPath;
        // The order matters: cohort.vcf.gz loses .gz, then .vcf, and gives cohort.regions.bed.
        // With .vcf tried first, it would not match and would stay in the name.
        for (const char* suffix : {".gz", ".vcf"})
            if (stem.ends_with(suffix)) stem.resize(stem.size() - std::string(suffix).size());
        o.bedPath = stem + ".regions.bed";
    }
    return o;
}

// The reference the re-tests read: marker map and population B-allele frequencies.
struct GenotypingReference {
    Intensity store;
    Vector<float> populationBAF;
};

// The steps depend on each other: the map's reading gives the autosome count the store is
// initialised with, the map is read before the genotypes, and the allele frequencies need both the
// genotypes and the store's chrStart.
void LoadReference(const VcfOptions& o, GenotypingReference& ref) {
    const PlatformFiles files = PlatformFileNames(o.platform);
    const std::string mapPath = o.referenceDir + "/" + files.markerMap;
    const MapReading reading = MapReadingOf(mapPath);
    ref.store.InitialIntensity(reading.autosomes);
    ref.store.readMAPFile(mapPath, nullptr, reading.names);
    std::cerr << '\n';
    const ChromosomeGenotypes genotypes = ref.store.readTrainingGenotypeFile(o.referenceDir + "/" +
                                                                             files.genotypes);
    std::cerr << '\n';
    ref.populationBAF = ComputePopulationBAlleleFrequency(genotypes, ref.store.chrStart);
}

// Markers of the reference map from start to end (0-based first and last); last < first
// when there is none, or the chromosome is not one of the map's autosomes.
std::pair<int, int> RegionMarkers(const Intensity& store, const CnvRegion& region) {
    // {0, -1} is the empty range: its length, last - first + 1, is 0.
    if (region.chr < 1 || region.chr > store.autosomes) return {0, -1};
    const Vector<int>& positions = store.markerPosition[region.chr];
    const int* begin = positions.data();
    const int* end = begin + store.markerCount[region.chr];
    // Binary search needs the positions in ascending order. Both region ends are inclusive: with
    // markers at 100, 200, 300 and 400, a region 150-300 gives first 1 and last 3 - 1 = 2, while
    // 210-290 gives first 2 and last 1, which is empty.
    const int first = static_cast<int>(std::lower_bound(begin, end, region.start) - begin);
    const int last = static_cast<int>(std::upper_bound(begin, end, region.end) - begin) - 1;
    return {first, last};
}

// The samples of the list, and what a QC file says of them.
struct VcfCohort {
    // ids and paths run in parallel, and numberOf gives an ID's index in both; that index is also
    // the sample's column in the VCF.
    std::vector<std::string> ids;
    std::vector<std::string> paths;
    std::map<std::string, int> numberOf;
    // Empty when no QC file was given, which is not the same as a file that lacks a sample.
    std::optional<Cohort> qc;

    // Returns nullptr both without a QC file and for an ID the file lacks; a caller that must tell
    // these apart tests qc itself. The pointer goes into qc's samples.
    const CohortSample* qcOf(const std::string& id) const {
        if (!qc) return nullptr;
        for (const CohortSample& s : qc->samples)
            if (s.id == id) return &s;
        return nullptr;
    }
};

// The calls of the cohort, and which are one sample's.
struct OwnCalls {
    // Both vectors are held by reference and run in parallel: sampleOfCall[m] is the list number
    // of calls[m], and a region's members are such indices m.
    const std::vector<Call>& calls;
    const std::vector<int>& sampleOfCall;
    int sample;
    char sex;  // 'M', 'F' or 0 (unknown)

    // The sample's call among the region's, or nullptr.
    const Call* in(const CnvRegion& region) const {
        // If a sample has several calls in the region, the first in member order stands for it.
        for (std::size_t m : region.members)
            if (sampleOfCall[m] == sample) return &calls[m];
        return nullptr;
    }
};

// A sample's genotype on X or Y from its calls, where the map holds no signal: its call
// gives its copy number, none the sample's normal one, which needs its sex.
SampleGenotype SexChromosomeGenotype(const CnvRegion& region, const OwnCalls& own) {
    SampleGenotype g;
    g.haploid = own.sex == 'M';
    // NaN marks the signal figures as absent, since nothing was measured here.
    g.meanLrr = g.heterozygousShare = std::numeric_limits<double>::quiet_NaN();
    const Call* call = own.in(region);
    g.called = call != nullptr;
    // A call's copy number wins. Without one, a male has 1 copy, Y counts as 1 and otherwise the
    // number is 2; it is filled in even where the next line leaves the sample ungenotyped.
    g.copies = call ? call->copies : own.sex == 'M' || region.chr == kChromosomeY ? 1 : 2;
    // A female is genotyped on X only, and a sample of unknown sex not at all, even if it has a
    // call.
    g.genotyped = own.sex == 'M' || (own.sex == 'F' && region.chr == kChromosomeX);
    return g;
}

// A QC-passing sample's genotype at a region: from its signal over the region's markers on
// an autosome, from its calls on X and Y.
SampleGenotype GenotypeSample(const CnvRegion& region, std::pair<int, int> markers,
                              const OwnCalls& own, const TrioMemberSignals& signals,
                              const GenotypingReference& ref) {
    // This must come before the marker test, which would otherwise return early for X and Y, as
    // the map has no markers there.
    if (IsSexChromosome(region.chr)) return SexChromosomeGenotype(region, own);
    SampleGenotype g;
    g.called = own.in(region) != nullptr;
    // Without markers there is no signal to test, so only called is set and the other fields keep
    // their defaults.
    if (markers.second < markers.first) return g;
    const RegionGenotype rg = GenotypeRegion(signals, ref.store, ref.populationBAF, region.chr,
                                             markers.first, markers.second);
    g.genotyped = rg.genotyped;
    g.copies = rg.copies;
    g.quality = rg.quality;
    g.meanLrr = rg.figures.meanLrr;
    g.heterozygousShare = rg.figures.heterozygousShare();
    return g;
}

// The calls' samples as numbers of the list; a call of a sample it lacks is an error.
std::vector<int> SampleOfCalls(const CallSet& set, const std::map<std::string, int>& numberOf,
                               const std::string& listPath) {
    // Holds one entry per call, in the order of set.calls, so it is valid only for the list of
    // calls it was made from.
    std::vector<int> sampleOf;
    for (const Call& call : set.calls) {
        const auto found = numberOf.find(call.sample);
        if (found == numberOf.end())
            throw InputError(set.path + ":" + std::to_string(call.line) + ": sample " +
                             call.sample + " is not in the sample list " + listPath);
        sampleOf.push_back(found->second);
    }
    return sampleOf;
}

}  // namespace

std::string VcfUsage() {
    VcfOptions defaults;
    return VcfOptionTable(defaults).help(
        "Usage: arraycnv-cohort vcf --samples LIST [options] CALLS -o OUT.vcf.gz\n"
        "\n"
        "Clusters the cohort's calls into CNV regions by reciprocal overlap, losses and gains\n"
        "apart (region ends: the median of its calls' ends), and genotypes every region in\n"
        "every sample that passes QC from the sample's own signal over exactly the region's\n"
        "markers: copy number 0-4 by likelihood, with GQ. X and Y (which the reference's\n"
        "autosome map does not hold) are genotyped from the calls and the QC table's sexes.\n"
        "Writes the cohort VCF (bgzipped and tabix-indexed for .gz) and the regions as a BED.\n");
}

int RunVcfCommand(const std::vector<std::string>& args) {
    const VcfOptions o = ParseVcfOptions(args);
    const auto list = ReadSampleList(o.listPath);
    if (!list) throw InputError("Sample list " + o.listPath + " could not be opened");
    VcfCohort cohort;
    // The first line of a repeated ID wins: A, B, A gives A = 0 and B = 1, and the second A's path
    // is dropped. Numbers stay without gaps because one is used up only when the ID is new.
    for (const SamplePair& pair : list->pairs)
        if (cohort.numberOf.emplace(pair.id, static_cast<int>(cohort.ids.size())).second) {
            cohort.ids.push_back(pair.id);
            cohort.paths.push_back(pair.path);
        }
    if (!o.qcPath.empty()) cohort.qc = ReadCohort(o.qcPath);
    CallSet set = ReadCallSet(o.input);
    if (set.format == CallFormat::kVcf) set.calls = SampleCalls(set);  // a VCF's carriers
    // Counted before joining, so that the closing summary can give both numbers.
    const std::size_t callsRead = set.calls.size();
    if (o.mergeGapShare >= 0.0) {
        std::vector<Call> joined;
        for (MergedCall& m : MergeCalls(set.calls, o.mergeGapShare))
            joined.push_back(std::move(m.call));
        set.calls = std::move(joined);
    }
    // From here on set.calls must not change: sampleOfCall and the regions' members index into it.
    // That is why joining comes first.
    const std::vector<int> sampleOfCall = SampleOfCalls(set, cohort.numberOf, o.listPath);
    const std::vector<CnvRegion> regions = ClusterRegions(set.calls, o.overlap);

    GenotypingReference ref;
    LoadReference(o, ref);
    // Each entry points into regions, which must therefore not be resized. Every listed sample
    // gets a default genotype, and the samples skipped below keep it.
    std::vector<GenotypedRegion> out(regions.size());
    std::vector<std::pair<int, int>> markers(regions.size());
    for (std::size_t r = 0; r < regions.size(); ++r) {
        out[r].region = &regions[r];
        out[r].samples.resize(cohort.ids.size());
        markers[r] = RegionMarkers(ref.store, regions[r]);
        out[r].markers = std::max(0, markers[r].second - markers[r].first + 1);
    }
    int genotyped = 0;
    // Samples form the outer loop so that each one's signals are loaded once for all regions, and
    // only one sample's are held at a time.
    for (std::size_t s = 0; s < cohort.ids.size(); ++s) {
        const CohortSample* qc = cohort.qcOf(cohort.ids[s]);
        // With a QC file, a sample must be in it and marked as called; without one, nobody is
        // skipped here.
        if (cohort.qc && !(qc && qc->called)) continue;
        const TrioMemberSignals signals = LoadTrioMemberSignals(ref.store, cohort.paths[s]);
        // A second gate, judged from the signal itself, which applies with or without a QC file.
        if (!signals.passesQuality) continue;
        ++genotyped;
        // Without a QC file the sex is unknown, which leaves X and Y ungenotyped.
        const OwnCalls own{set.calls, sampleOfCall, static_cast<int>(s), qc ? qc->sex : '\0'};
        for (std::size_t r = 0; r < regions.size(); ++r)
            out[r].samples[s] = GenotypeSample(regions[r], markers[r], own, signals, ref);
    }
    WriteTextFiles({{o.bedPath, RegionsBedText(out)}});
    WriteVcfFile(o.outPath, CohortVcfText(out, cohort.ids));
    std::cerr << "arraycnv-cohort vcf: " << callsRead << " calls";
    if (o.mergeGapShare >= 0.0) std::cerr << " (" << set.calls.size() << " after merging)";
    std::cerr << ", " << regions.size() << " regions, " << genotyped << " of " << cohort.ids.size()
              << " samples genotyped\n";
    return 0;
}

}  // namespace arraycnv
