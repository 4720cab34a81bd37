/*
 * Tests whether cases and controls differ in how often they carry CNVs, with one row per VCF
 * record, per overlapped gene and per length bin. Each kind of row is first reduced to one carrier
 * status per sample, so a single call can test them all against the same phenotype labels. Samples
 * keep the VCF's order throughout: labels and statuses share one index. The record rows come first
 * in the list of tests, and the inflation and the plot rely on that, since they take only those
 * rows and look up records by the same index.
 */
#include "cohort/association_command.h"

#include <cstdio>
#include <iostream>
#include <map>

#include "cli/option_binders.h"
#include "cohort/association_plot.h"
#include "cohort/case_control.h"
#include "cohort/command_line.h"
#include "cohort/gene_table.h"
#include "cohort/vcf_genotypes.h"
#include "convert/text_output.h"
#include "store/chromosome_name.h"
#include "text_io/input_error.h"
#include "tool/option_values.h"

namespace arraycnv {
namespace {

constexpr int kDefaultPermutations = 1000;
constexpr int kDefaultMinCarriers = 5;

struct AssociationOptions {
    std::string vcfPath;
    std::string phenoPath;
    std::string genesPath;
    int permutations = kDefaultPermutations;
    int minCarriers = kDefaultMinCarriers;
    std::uint64_t seed = 1;
    std::string outPath = "-";
    std::string plotPath;
};

// The setters and the shown defaults keep references to o, so the table must not be used after o
// is gone. Each setter writes straight into o as its option is parsed.
OptionTable AssociationOptionTable(AssociationOptions& o) {
    OptionTable t;
    t.value("--vcf", "VCF", "the cohort VCF (plain or bgzipped) (required)", nullptr,
            TextInto(o.vcfPath, "--vcf"));
    t.value("--pheno", "FILE",
            "PLINK .fam, or sample ID and code: 2 case, 1 control, 0/-9 none (required)", nullptr,
            TextInto(o.phenoPath, "--pheno"));
    t.value("--genes", "FILE", "genes (BED with names, GTF or GFF3): a row per gene overlapped",
            nullptr, TextInto(o.genesPath, "--genes"));
    t.value("--permutations", "N", "label permutations", ShowInt(o.permutations),
            IntInto(o.permutations, "--permutations", 0, 100000000));
    t.value(
        "--seed", "N", "seed of the permutations", [&o] { return std::to_string(o.seed); },
        [&o](std::string_view text) { o.seed = Uint64Value("--seed", text); });
    t.value("--min-carriers", "N",
            "regions in the genomic inflation and the QQ plot: at least N carriers and N "
            "non-carriers",
            ShowInt(o.minCarriers), IntInto(o.minCarriers, "--min-carriers", 0, 100000000));
    t.value("--plot", "FILE.svg",
            "QQ plot of the inflation's regions' mid-p-values and all regions' p along the "
            "genome",
            nullptr, TextInto(o.plotPath, "--plot"));
    t.value("--out", "TABLE", "the table, - for standard output", ShowText(o.outPath),
            TextInto(o.outPath, "--out"));
    t.alias("--out", "-o");
    return t;
}

// What no single option can check: no input besides the options, the VCF and phenotypes given.
void Validate(const AssociationOptions& o, const std::vector<std::string>& inputs) {
    if (!inputs.empty()) throw UsageError("unexpected argument '" + inputs[0] + "'");
    if (o.vcfPath.empty()) throw UsageError("--vcf FILE is required");
    if (o.phenoPath.empty()) throw UsageError("--pheno FILE is required");
}

AssociationOptions ParseAssociationOptions(const std::vector<std::string>& args) {
    AssociationOptions o;
    std::vector<std::string> inputs;
    OptionTable table = AssociationOptionTable(o);
    ParseCommandArguments(table, args, inputs);
    Validate(o, inputs);
    return o;
}

// One row of the table: where it lies and whose carrier status it tests.
struct CarrierTest {
    std::string chr;
    long long start = 0;
    long long end = 0;
    std::string type;
    std::string name;
    std::vector<std::int8_t> status;
};

// Only the sign of the alt value counts: 1 and 2 both make a carrier, 0 a non-carrier and a
// negative value an untested sample.
std::vector<std::int8_t> RecordStatus(const VcfCnvRecord& r) {
    std::vector<std::int8_t> status;
    for (std::int8_t alt : r.alt)
        status.push_back(alt < 0 ? kUntested : alt > 0 ? kCarrier : kNonCarrier);
    return status;
}

// Per gene the records overlapping it make one test: a carrier of any is a carrier, a
// sample untested at one and carrying none is untested.
std::vector<CarrierTest> GeneTests(const VcfCnvGenotypes& vcf, const GeneTable& genes) {
    // Ordered by position in the gene table, which fixes the order of the output rows; a gene no
    // record overlaps gets no entry and so no row.
    std::map<std::size_t, std::vector<std::size_t>> recordsOf;  // gene -> records
    for (std::size_t r = 0; r < vcf.records.size(); ++r) {
        const VcfCnvRecord& rec = vcf.records[r];
        // The index takes zero-based, half-open stretches, so a record from 101 to 200 is looked
        // up as [100, 200).
        for (std::size_t g : genes.geneIndex.overlapping(rec.chr, rec.start - 1, rec.end))
            recordsOf[g].push_back(r);
    }
    std::vector<CarrierTest> tests;
    for (const auto& [g, records] : recordsOf) {
        const NamedInterval& gene = genes.genes[g];
        CarrierTest t{ChromosomeName(gene.chr),
                      gene.begin + 1,
                      gene.end,
                      "gene",
                      gene.name,
                      std::vector<std::int8_t>(vcf.samples.size(), kNonCarrier)};
        for (std::size_t r : records)
            for (std::size_t s = 0; s < vcf.samples.size(); ++s) {
                // The result does not depend on the order of the records: values -1, 0 and 1 end
                // as a carrier whichever comes first, while -1 and 0 end as untested, since a
                // carrier is never downgraded and nothing turns untested back into non-carrier.
                const std::int8_t alt = vcf.records[r].alt[s];
                if (alt > 0)
                    t.status[s] = kCarrier;
                else if (alt < 0 && t.status[s] != kCarrier)
                    t.status[s] = kUntested;
            }
        tests.push_back(std::move(t));
    }
    return tests;
}

// Burden: per length bin, whether a sample carries at least one record of that length.
std::vector<CarrierTest> BurdenTests(const VcfCnvGenotypes& vcf) {
    // Each bin includes its lower bound and excludes its upper one, so 100000 bases fall in the
    // second bin. The last bound, about 1.1e12, is longer than any chromosome and leaves that bin
    // open in practice.
    const long long bounds[] = {0, 100000, 500000, 1000000, 1LL << 40};
    const char* names[] = {"under_100kb", "100kb_500kb", "500kb_1mb", "over_1mb"};
    std::vector<CarrierTest> tests;
    for (int b = 0; b < 4; ++b) {
        // Start and end hold the bin's range of lengths here, not positions: the second bin shows
        // 100000 and 499999.
        CarrierTest t{
            ".",      bounds[b], bounds[b + 1] - 1,
            "burden", names[b],  std::vector<std::int8_t>(vcf.samples.size(), kNonCarrier)};
        for (const VcfCnvRecord& r : vcf.records) {
            const long long length = r.end - r.start + 1;
            if (length < bounds[b] || length >= bounds[b + 1]) continue;
            // Only a positive value changes a status, so unlike in the gene tests a negative one
            // leaves the sample a non-carrier.
            for (std::size_t s = 0; s < r.alt.size(); ++s)
                if (r.alt[s] > 0) t.status[s] = kCarrier;
        }
        tests.push_back(std::move(t));
    }
    return tests;
}

// Four significant digits, in exponent form for very small or large values: 0.0432156 gives
// 0.04322 and 1234567 gives 1.235e+06.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

// Row t joins tests[t] with results[t], so both lists must have the same length and order.
std::string TableText(const std::vector<CarrierTest>& tests,
                      const std::vector<AssociationResult>& results) {
    std::string text =
        "chr\tstart\tend\ttype\tname\tcase_carriers\tcases\tcontrol_carriers\tcontrols\todds_"
        "ratio\tmid_p\tperm_p\tp\n";
    for (std::size_t t = 0; t < tests.size(); ++t) {
        const CarrierCounts& c = results[t].counts;
        text += tests[t].chr + '\t' + std::to_string(tests[t].start) + '\t' +
                std::to_string(tests[t].end) + '\t' + tests[t].type + '\t' + tests[t].name + '\t' +
                std::to_string(c.caseCarriers) + '\t' + std::to_string(c.cases) + '\t' +
                std::to_string(c.controlCarriers) + '\t' + std::to_string(c.controls) + '\t' +
                Number(results[t].oddsRatio) + '\t' + Number(results[t].midP) + '\t' +
                Number(results[t].permutationP) + '\t' + Number(results[t].p) + '\n';
    }
    return text;
}

// The genomic inflation of the region rows (the first `regions` results) with enough
// carriers, against their exact tests' own null median; which rows it is over.
struct RegionInflation {
    // One flag per region row, counted or not, so it can be indexed like the tests; regions holds
    // only how many are true.
    std::vector<bool> counted;
    int regions = 0;
    double nullMedian = kChiSquareMedian;
    InflationEstimate estimate;
};

RegionInflation InflationOfRegions(const std::vector<AssociationResult>& results,
                                   std::size_t regions, int minCarriers) {
    RegionInflation inflation;
    std::vector<double> midP;
    std::vector<CarrierCounts> counts;
    for (std::size_t t = 0; t < regions; ++t) {
        const bool counted = HasCarriersForInflation(results[t].counts, minCarriers);
        // The flag is stored before a region is skipped, while the two other lists stay packed and
        // parallel: flags true, false, true give three flags but two mid-p-values and two sets of
        // counts.
        inflation.counted.push_back(counted);
        if (!counted) continue;
        midP.push_back(results[t].midP);
        counts.push_back(results[t].counts);
    }
    inflation.regions = static_cast<int>(midP.size());
    // The null median comes from the counts of the same regions as the mid-p-values, and has to be
    // ready before the estimate that is measured against it.
    inflation.nullMedian = ExactNullMedianChiSquare(counts);
    inflation.estimate = GenomicInflation(midP, inflation.nullMedian);
    return inflation;
}

// The line on standard error: the inflation, the rows it is over and its null median.
std::string InflationLine(std::size_t regions, int minCarriers, const RegionInflation& r) {
    const std::string enough = " at least " + std::to_string(minCarriers) +
                               " carriers and non-carriers";
    const std::string line = "arraycnv-cohort association: " + std::to_string(regions) +
                             " regions; ";
    // Without a counted region the estimate has no data behind it, so the line says so and shows
    // no figures.
    if (r.regions == 0) return line + "no genomic inflation: no region has" + enough + '\n';
    return line + "genomic inflation (mid-p) " + Number(r.estimate.lambda) + " (95% " +
           Number(r.estimate.low) + "-" + Number(r.estimate.high) + ") over the " +
           std::to_string(r.regions) + " regions with" + enough +
           ", against their exact tests' null median chi-square " + Number(r.nullMedian) +
           " (continuous tests' 0.4549)\n";
}

}  // namespace

std::vector<std::int8_t> PhenotypeLabels(const std::vector<SampleRow>& rows,
                                         const std::vector<std::string>& samples,
                                         const std::string& path) {
    std::map<std::string, std::size_t> indexOf;
    // emplace keeps the first index when a sample name is repeated in the VCF.
    for (std::size_t s = 0; s < samples.size(); ++s) indexOf.emplace(samples[s], s);
    std::vector<std::int8_t> labels(samples.size(), kNoPhenotype);
    for (const SampleRow& row : rows) {
        const std::string where = path + ":" + std::to_string(row.line) + ": ";
        const auto found = indexOf.find(row.id);
        // A row for an unknown sample stops the run even when its code is 0 or -9, because the
        // name is checked before the code.
        if (found == indexOf.end())
            throw InputError(where + "sample " + row.id + " is not in the VCF");
        if (row.phenotype == "2")
            labels[found->second] = kCase;
        else if (row.phenotype == "1")
            labels[found->second] = kControl;
        else if (row.phenotype != "0" && row.phenotype != "-9")
            throw InputError(where + "phenotype '" + row.phenotype +
                             "': expected 2 (case), 1 (control), 0 or -9 (missing)");
    }
    return labels;
}

std::string AssociationUsage() {
    AssociationOptions defaults;
    return AssociationOptionTable(defaults).help(
        "Usage: arraycnv-cohort association --vcf VCF --pheno FILE [options] [-o TABLE]\n"
        "\n"
        "Tests each CNV region of a cohort VCF (arraycnv-cohort vcf) for carriers in cases\n"
        "against controls: Fisher's exact test and a permutation p-value (labels shuffled,\n"
        "the same shuffles for every row); also per gene with --genes, and the burden of\n"
        "carried regions per sample by length (under 100 kb, 100-500 kb, 500 kb-1 Mb, over\n"
        "1 Mb). Prints the genomic inflation of the mid-p-values of the region rows with at\n"
        "least --min-carriers carriers and non-carriers: their median 1-degree chi-square over\n"
        "the median of the same under their exact tests' null, with a 95% interval.\n");
}

int RunAssociationCommand(const std::vector<std::string>& args) {
    const AssociationOptions o = ParseAssociationOptions(args);
    const VcfCnvGenotypes vcf = ReadVcfCnvGenotypes(o.vcfPath);
    const std::vector<std::int8_t> labels = PhenotypeLabels(ReadSampleTable(o.phenoPath),
                                                            vcf.samples, o.phenoPath);
    std::vector<CarrierTest> tests;
    // Positions are copied unchanged, as the records are already 1-based and inclusive; a record
    // without a type is shown as region.
    for (const VcfCnvRecord& r : vcf.records)
        tests.push_back(
            {r.chrText, r.start, r.end, r.type.empty() ? "region" : r.type, r.id, RecordStatus(r)});
    // Taken before other rows are added: results below this index line up one to one with
    // vcf.records.
    const std::size_t regionTests = tests.size();
    // The gene table need only live for the call, since each test holds its own copies of the
    // names.
    if (!o.genesPath.empty())
        for (CarrierTest& t : GeneTests(vcf, ReadGeneTable(o.genesPath)))
            tests.push_back(std::move(t));
    for (CarrierTest& t : BurdenTests(vcf)) tests.push_back(std::move(t));
    std::vector<std::vector<std::int8_t>> statuses;
    for (const CarrierTest& t : tests) statuses.push_back(t.status);
    // All rows go in together, which lets them share one set of label shuffles; each result is
    // read back by the index of its test.
    const std::vector<AssociationResult> results = TestAssociations(statuses, labels,
                                                                    o.permutations, o.seed);
    WriteTextOutput(o.outPath, TableText(tests, results));
    const RegionInflation inflation = InflationOfRegions(results, regionTests, o.minCarriers);
    std::vector<PlottedTest> plotted;
    for (std::size_t t = 0; t < regionTests; ++t)
        plotted.push_back({vcf.records[t].chr, vcf.records[t].start, results[t].p, results[t].midP,
                           inflation.counted[t]});
    if (!o.plotPath.empty())
        WriteTextOutput(o.plotPath, AssociationPlotSvg(plotted, inflation.estimate.lambda));
    // Goes to standard error because the table itself may be on standard output.
    std::cerr << InflationLine(regionTests, o.minCarriers, inflation);
    return 0;
}

}  // namespace arraycnv
