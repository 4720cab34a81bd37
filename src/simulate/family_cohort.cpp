#include "simulate/family_cohort.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "simulate/intensity_writer.h"
#include "text_io/input_error.h"
#include "text_io/write_failure.h"

namespace arraycnv {
namespace {

using Haplotypes = std::array<std::vector<std::uint8_t>, 2>;

// A simulated person: per haplotype, allele and copy count at every marker (map order).
struct Genome {
    Haplotypes alleles;
    Haplotypes copies;
};

// The number of de novo CNVs of a child: a Poisson deviate by the product of uniforms.
int PoissonCount(Rng& rng, double mean) {
    if (mean <= 0.0) return 0;
    const double limit = std::exp(-mean);
    int k = 0;
    for (double product = rng.uniform(); product > limit; product *= rng.uniform()) ++k;
    return k;
}

Genome DrawParent(const HaplotypeMosaic& mosaic, const std::vector<PlantedCnv>& cnvs,
                  std::vector<std::uint8_t>& cnvHaplotype, Rng& rng) {
    const std::vector<int>& starts = mosaic.starts();
    const std::size_t n = static_cast<std::size_t>(starts.back());
    Genome genome;
    std::vector<std::uint8_t> chromosome;
    for (int k = 0; k < 2; ++k) {
        genome.alleles[k].resize(n);
        genome.copies[k].assign(n, 1);
    }
    for (int c = 1; c <= AutosomesOf(starts); ++c)
        for (int k = 0; k < 2; ++k) {
            mosaic.DrawHaplotypeInto(rng, c, chromosome);
            std::copy(chromosome.begin(), chromosome.end(), genome.alleles[k].begin() + starts[c]);
        }
    cnvHaplotype.clear();
    for (const PlantedCnv& cnv : cnvs) {
        const auto hap = static_cast<std::uint8_t>(rng.below(2));
        cnvHaplotype.push_back(hap);
        for (int i = cnv.first; i <= cnv.last; ++i) {
            const int g = starts[cnv.chr] + i;
            if (cnv.cn == 0)
                genome.copies[0][g] = genome.copies[1][g] = 0;
            else
                genome.copies[hap][g] = static_cast<std::uint8_t>(cnv.cn - 1);
        }
    }
    return genome;
}

// The haplotype a parent passes on, marker by marker: one crossover per chromosome, then over
// each of its CNVs the haplotype carrying it (with probability 1/2) or the other one.
std::vector<std::uint8_t> TransmittedHaplotype(const std::vector<int>& starts,
                                               const std::vector<PlantedCnv>& cnvs,
                                               const std::vector<std::uint8_t>& cnvHaplotype,
                                               Rng& rng) {
    std::vector<std::uint8_t> from(static_cast<std::size_t>(starts.back()));
    for (int c = 1; c <= AutosomesOf(starts); ++c) {
        const int n = starts[c + 1] - starts[c];
        auto first = static_cast<std::uint8_t>(rng.below(2));
        const int crossover = n > 0 ? static_cast<int>(rng.below(static_cast<std::uint64_t>(n)))
                                    : 0;
        for (int i = 0; i < n; ++i) from[starts[c] + i] = i < crossover ? first : 1 - first;
    }
    for (std::size_t k = 0; k < cnvs.size(); ++k) {
        const bool passed = rng.below(2) == 1;
        const auto hap = static_cast<std::uint8_t>(passed ? cnvHaplotype[k] : 1 - cnvHaplotype[k]);
        for (int i = cnvs[k].first; i <= cnvs[k].last; ++i) from[starts[cnvs[k].chr] + i] = hap;
    }
    return from;
}

// The child's CNVs: runs of markers of one copy number other than 2 and one origin.
std::vector<ChildCnv> ChildCnvs(const std::string& id, const MarkerMap& map, const Genome& child,
                                const std::vector<std::uint8_t>& deNovo) {
    const std::vector<int> starts = ChromosomeStarts(map);
    std::vector<ChildCnv> found;
    for (int c = 1; c <= AutosomesOf(starts); ++c) {
        const int n = starts[c + 1] - starts[c];
        auto stateAt = [&](int i) {
            const int g = starts[c] + i;
            const int cn = child.copies[0][g] + child.copies[1][g];
            if (cn == 2) return std::pair<int, std::string>{2, ""};
            if (deNovo[g]) return std::pair<int, std::string>{cn, "de-novo"};
            const bool father = child.copies[0][g] != 1, mother = child.copies[1][g] != 1;
            return std::pair<int, std::string>{cn, father && mother ? "both"
                                                   : father         ? "father"
                                                                    : "mother"};
        };
        for (int i = 0; i < n;) {
            const auto state = stateAt(i);
            int j = i + 1;
            while (j < n && stateAt(j) == state) ++j;
            if (state.first != 2) {
                const int first = starts[c] + i, last = starts[c] + j - 1;
                found.push_back({TruthCnv{id, c, map.name[first], map.name[last], map.pos[first],
                                          map.pos[last], state.first, i + 1, j},
                                 state.second});
            }
            i = j;
        }
    }
    return found;
}

// The genome's count of B alleles at each marker where it has one copy on each haplotype,
// kUnknownGenotype elsewhere.
std::vector<std::int8_t> DiploidBAlleles(const Genome& genome) {
    std::vector<std::int8_t> bAlleles(genome.alleles[0].size(), kUnknownGenotype);
    for (std::size_t g = 0; g < bAlleles.size(); ++g)
        if (genome.copies[0][g] == 1 && genome.copies[1][g] == 1)
            bAlleles[g] = static_cast<std::int8_t>(genome.alleles[0][g] + genome.alleles[1][g]);
    return bAlleles;
}

std::string TrioPrefix(const CohortSettings& cohort, const FamilySettings& settings, int t) {
    const int width = std::max<int>(2, static_cast<int>(std::to_string(settings.trios).size()));
    const std::string number = std::to_string(t + 1);
    return cohort.idPrefix + std::string(width - number.size(), '0') + number;
}

void WriteText(const std::string& path, const std::string& text, const char* what) {
    std::ofstream out(path);
    out << text;
    out.close();
    if (!out) throw WriteFailure(what, path);
}

// A parent of a trio: its CNVs (its own and the shared ones, by place), the haplotype each
// is on, and its genome.
struct Parent {
    std::vector<PlantedCnv> cnvs;
    std::vector<std::uint8_t> cnvHaplotype;
    Genome genome;
};

// The parents' CNVs, drawn in this order: the shared ones, the father's own, the mother's
// own apart from both; each parent's list then holds the shared ones too, sorted by place.
std::array<std::vector<PlantedCnv>, 2> PlantParentCnvs(const std::vector<int>& starts,
                                                       const CohortSettings& cohort,
                                                       const FamilySettings& settings, Rng& rng) {
    const std::vector<int> parentCopyNumbers = TwoCopyCnvNumbers(cohort.planting);
    const auto shared = PlantCnvsAvoiding(starts, cohort.planting, settings.sharedCnvs, {1, 3}, {},
                                          rng);
    auto fatherCnvs = PlantCnvsAvoiding(starts, cohort.planting, cohort.planting.cnvs,
                                        parentCopyNumbers, shared, rng);
    std::vector<PlantedCnv> taken = shared;
    taken.insert(taken.end(), fatherCnvs.begin(), fatherCnvs.end());
    auto motherCnvs = PlantCnvsAvoiding(starts, cohort.planting, cohort.planting.cnvs,
                                        parentCopyNumbers, taken, rng);
    for (std::vector<PlantedCnv>* own : {&fatherCnvs, &motherCnvs}) {
        own->insert(own->end(), shared.begin(), shared.end());
        SortByPlace(*own);
    }
    return {std::move(fatherCnvs), std::move(motherCnvs)};
}

// The child's genome before de novo CNVs: haplotype 0 passed on by the father, haplotype 1
// by the mother, in that order.
Genome InheritedGenome(const std::vector<int>& starts, const std::array<Parent, 2>& parents,
                       Rng& rng) {
    Genome child;
    for (int k = 0; k < 2; ++k) {
        const Parent& parent = parents[k];
        const std::vector<std::uint8_t> from = TransmittedHaplotype(starts, parent.cnvs,
                                                                    parent.cnvHaplotype, rng);
        child.alleles[k].resize(from.size());
        child.copies[k].resize(from.size());
        for (std::size_t g = 0; g < from.size(); ++g) {
            child.alleles[k][g] = parent.genome.alleles[from[g]][g];
            child.copies[k][g] = parent.genome.copies[from[g]][g];
        }
    }
    return child;
}

// Plants the child's de novo CNVs apart from every parental one, each on a haplotype drawn
// after its place; the markers they cover are set in the returned mask.
std::vector<std::uint8_t> PlantDeNovoCnvs(const std::vector<int>& starts,
                                          const CohortSettings& cohort,
                                          const FamilySettings& settings,
                                          const std::array<Parent, 2>& parents, Genome& child,
                                          Rng& rng) {
    std::vector<PlantedCnv> parental = parents[0].cnvs;
    // The shared ones are listed twice: harmless.
    parental.insert(parental.end(), parents[1].cnvs.begin(), parents[1].cnvs.end());
    const auto deNovoCnvs = PlantCnvsAvoiding(
        starts, cohort.planting, PoissonCount(rng, settings.deNovoRate), {1, 3}, parental, rng);
    std::vector<std::uint8_t> deNovo(static_cast<std::size_t>(starts.back()), 0);
    for (const PlantedCnv& cnv : deNovoCnvs) {
        const std::size_t hap = rng.below(2);
        for (int i = cnv.first; i <= cnv.last; ++i) {
            const int g = starts[cnv.chr] + i;
            child.copies[hap][g] = static_cast<std::uint8_t>(cnv.cn - 1);
            deNovo[g] = 1;
        }
    }
    return deNovo;
}

// One line of the origins file: the truth row and the CNV's origin.
std::string OriginsLine(const ChildCnv& c) {
    const TruthCnv& x = c.cnv;
    return x.sample + "\t" + std::to_string(x.chr) + "\t" + x.firstName + "\t" + x.lastName + "\t" +
           std::to_string(x.startPosition) + "\t" + std::to_string(x.endPosition) + "\t" +
           std::to_string(x.copyNumber) + "\t" + std::to_string(x.firstIndex) + "\t" +
           std::to_string(x.lastIndex) + "\t" + c.origin + "\n";
}

// The trio's lines of the PLINK .fam pedigree: father (sex 1), mother (2), child.
std::string PedigreeLines(const std::string& family, const std::string& fatherId,
                          const std::string& motherId, const std::string& childId, int childSex) {
    return family + "\t" + fatherId + "\t0\t0\t1\t-9\n" + family + "\t" + motherId +
           "\t0\t0\t2\t-9\n" + family + "\t" + childId + "\t" + fatherId + "\t" + motherId + "\t" +
           std::to_string(childSex) + "\t-9\n";
}

// The families' outputs as they are written: each sample's intensity file at once, the
// tables filled trio by trio and written at the end.
class FamilyWriter {
public:
    FamilyWriter(const MarkerMap& map, const CohortSettings& cohort, std::filesystem::path dir,
                 const std::function<void(int, const std::string&)>& progress, CohortVcf* vcf)
        : map_(map), cohort_(cohort), dir_(std::move(dir)), progress_(progress), vcf_(vcf) {
        files_.cohort.sampleList = (dir_ / "samples.list").string();
        files_.cohort.truth = (dir_ / "truth.tsv").string();
        files_.pedigree = (dir_ / "pedigree.fam").string();
        files_.origins = (dir_ / "origins.tsv").string();
    }

    // Draws the signals of the trio's father, mother and child, in that order, from rng and
    // writes their files; adds their truth, origins and pedigree lines.
    void writeTrio(const std::string& family, const std::array<Parent, 2>& parents,
                   const Genome& child, const std::vector<std::uint8_t>& deNovo, int childSex,
                   Rng& rng);
    // The sample list, pedigree, origins and truth; the paths.
    FamilyFiles writeTables();

private:
    // Draws one sample's signals and writes its intensity file (and its VCF columns).
    void writeSample(const std::string& id, const Genome& genome, Rng& rng);

    const MarkerMap& map_;
    const CohortSettings& cohort_;
    const std::filesystem::path dir_;
    const std::function<void(int, const std::string&)>& progress_;
    CohortVcf* vcf_;
    FamilyFiles files_;
    std::vector<TruthCnv> truth_;
    std::string list_, pedigree_, origins_ = OriginsHeader() + "\n";
    std::vector<float> lrr_, baf_;
    int written_ = 0;
};

void FamilyWriter::writeSample(const std::string& id, const Genome& genome, Rng& rng) {
    const int k = static_cast<int>(files_.cohort.intensityFiles.size());
    SimulateHaplotypeSignals(map_, genome.alleles, genome.copies, SignalOfSample(cohort_, k), rng,
                             lrr_, baf_);
    const std::string path = (dir_ / (id + ".txt")).string();
    WriteIntensityFile(path, id, map_, baf_, lrr_);
    if (vcf_) vcf_->add(id, baf_, lrr_, DiploidBAlleles(genome));
    files_.cohort.intensityFiles.push_back(path);
    list_ += path + "\t" + id + "\n";
    if (progress_) progress_(written_++, id);
}

void FamilyWriter::writeTrio(const std::string& family, const std::array<Parent, 2>& parents,
                             const Genome& child, const std::vector<std::uint8_t>& deNovo,
                             int childSex, Rng& rng) {
    const std::string fatherId = family + "_father", motherId = family + "_mother",
                      childId = family + "_child";
    writeSample(fatherId, parents[0].genome, rng);
    writeSample(motherId, parents[1].genome, rng);
    writeSample(childId, child, rng);
    for (TruthCnv& c : TruthOfSample(fatherId, map_, parents[0].cnvs))
        truth_.push_back(std::move(c));
    for (TruthCnv& c : TruthOfSample(motherId, map_, parents[1].cnvs))
        truth_.push_back(std::move(c));
    for (const ChildCnv& c : ChildCnvs(childId, map_, child, deNovo)) {
        truth_.push_back(c.cnv);
        origins_ += OriginsLine(c);
    }
    pedigree_ += PedigreeLines(family, fatherId, motherId, childId, childSex);
}

FamilyFiles FamilyWriter::writeTables() {
    WriteText(files_.cohort.sampleList, list_, "Sample list");
    WriteText(files_.pedigree, pedigree_, "Pedigree");
    WriteText(files_.origins, origins_, "Origins file");
    WriteTruthFile(files_.cohort.truth, truth_);
    return files_;
}

}  // namespace

std::string OriginsHeader() { return std::string(kTruthHeader) + "\torigin"; }

FamilyFiles SimulateFamilies(const MarkerMap& map, const CohortSettings& cohort,
                             const FamilySettings& settings, const std::string& outDir,
                             const std::function<void(int, const std::string&)>& progress,
                             CohortVcf* vcf) {
    FamilyWriter writer(map, cohort, MakeOutputFolder(outDir), progress, vcf);
    Rng founderRng = ReferenceFounderRng(cohort.referenceSeed);
    const HaplotypeMosaic mosaic(map, cohort.mosaic, founderRng);
    const std::vector<int> starts = ChromosomeStarts(map);
    for (int t = 0; t < settings.trios; ++t) {
        // Every draw of the trio, in order, from its own stream.
        Rng rng = Rng::ForStream(cohort.seed, static_cast<std::uint64_t>(t));
        std::array<std::vector<PlantedCnv>, 2> cnvs = PlantParentCnvs(starts, cohort, settings,
                                                                      rng);
        std::array<Parent, 2> parents;
        for (int k = 0; k < 2; ++k) {
            parents[k].cnvs = std::move(cnvs[k]);
            parents[k].genome = DrawParent(mosaic, parents[k].cnvs, parents[k].cnvHaplotype, rng);
        }
        Genome child = InheritedGenome(starts, parents, rng);
        const std::vector<std::uint8_t> deNovo = PlantDeNovoCnvs(starts, cohort, settings, parents,
                                                                 child, rng);
        const int childSex = 1 + static_cast<int>(rng.below(2));
        writer.writeTrio(TrioPrefix(cohort, settings, t), parents, child, deNovo, childSex, rng);
    }
    return writer.writeTables();
}

}  // namespace arraycnv
