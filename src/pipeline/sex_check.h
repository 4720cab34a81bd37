#ifndef ARRAYCNV_PIPELINE_SEX_CHECK_H
#define ARRAYCNV_PIPELINE_SEX_CHECK_H

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "normalise/sex_inference.h"
#include "store/extra_markers.h"
#include "formats/sample_list.h"

namespace arraycnv {

// What the sex check of a run (--qc, --sex, or a --reference folder with X) reads: the
// reference's X and Y markers, found in each sample file by name, of which the X markers
// outside the pseudo-autosomal ranges tell the sex, and the sexes --sex gave.
struct SexCheckPlan {
    SexChromosomeMarkers all;
    std::vector<PositionRange> pseudoautosomal;
    SexCheckMarkers markers;
    ExtraMarkerTable table{{}};  // the names of all
    std::unordered_map<std::string, char> given;
    bool hasX = false;  // the reference holds X markers outside the pseudo-autosomal ranges
};

// The plan for the marker map at mapPath: its X markers from the file beside it, the
// pseudo-autosomal ranges from its folder's manifest (GRCh37's without one), and the sexes of
// sexPath when given (read first, checked against samples). Says on standard error what it
// checks with. Throws InputError as ReadSexFile, or when the X marker file cannot be read or
// is not the one the manifest lists.
SexCheckPlan LoadSexCheck(const std::string& mapPath, const std::string& sexPath,
                          const std::vector<SamplePair>& samples);

// One sample's sex as the QC table reports it.
struct SampleSex {
    std::optional<SexFigures> figures;  // none when the reference has no X markers
    std::string sex = "NA";             // the given sex, else the inferred M, F or U
    std::string check = "NA";  // inferred, agrees, contradicts, unchecked (given, signal U)

    // The sex its X and Y are called by: the given one, else the inferred; 'U' when neither.
    char callingSex() const {
        return sex.size() == 1 && (sex[0] == 'M' || sex[0] == 'F') ? sex[0] : 'U';
    }
};

SampleSex CheckSampleSex(const SexCheckPlan& plan, const std::string& id, const ExtraSignals& x,
                         const Vector<float>& autosomeLrr);

}  // namespace arraycnv

#endif
