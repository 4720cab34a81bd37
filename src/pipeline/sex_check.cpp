/*
 * Picks the markers that can tell a sample's sex, then compares the sex they show with the one
 * given. LoadSexCheck fills a SexCheckPlan and CheckSampleSex only reads it, so one plan serves
 * any number of samples.
 */
#include "pipeline/sex_check.h"

#include <iostream>

#include "formats/sample_sexes.h"
#include "reference_folder/sex_chromosome_reference.h"

namespace arraycnv {

SexCheckPlan LoadSexCheck(const std::string& mapPath, const std::string& sexPath,
                          const std::vector<SamplePair>& samples) {
    SexCheckPlan plan;
    // Filled before the reference is looked for, so the early return below still hands back the
    // given sexes, which are then reported as unchecked.
    if (!sexPath.empty()) plan.given = ReadSexFile(sexPath, samples);
    const std::string path = SexChromosomeMapPath(mapPath);
    std::optional<SexChromosomeReference> reference = LoadSexChromosomeReference(mapPath);
    if (!reference) {
        std::cerr << "\nSex check: the reference has no chromosome X markers (" << path
                  << " does not exist); sexes are not inferred";
        return plan;
    }
    const std::vector<PositionRange>& ranges = reference->pseudoautosomal;
    // Only the markers are moved out; ranges still refers into reference, which lives until the
    // return.
    plan.all = std::move(reference->markers);
    plan.pseudoautosomal = ranges;
    plan.markers = SexCheckMarkersOf(plan.all, ranges);
    plan.table = ExtraMarkerTable(plan.all.name);
    plan.hasX = !plan.markers.at.empty();
    std::cerr << "\nSex check: " << plan.markers.at.size() << " chromosome X markers of " << path
              << " outside the pseudo-autosomal ranges " << RangesText(ranges);
    return plan;
}

SampleSex CheckSampleSex(const SexCheckPlan& plan, const std::string& id, const ExtraSignals& x,
                         const Vector<float>& autosomeLrr) {
    SampleSex result;
    if (plan.hasX) result.figures = InferSex(plan.markers, x, autosomeLrr);
    const auto given = plan.given.find(id);
    if (given == plan.given.end()) {
        if (result.figures) {
            result.sex = std::string(1, result.figures->sex);
            result.check = "inferred";
        }
        return result;
    }
    // The given sex wins: given F with an inferred M reports sex F and check contradicts, while
    // figures keeps the M.
    result.sex = std::string(1, given->second);
    if (!result.figures || result.figures->sex == 'U')
        result.check = "unchecked";
    else
        result.check = result.figures->sex == given->second ? "agrees" : "contradicts";
    return result;
}

}  // namespace arraycnv
