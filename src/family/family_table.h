#ifndef ARRAYCNV_FAMILY_FAMILY_TABLE_H
#define ARRAYCNV_FAMILY_FAMILY_TABLE_H

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "family/inheritance.h"
#include "formats/results_file.h"

namespace arraycnv {

// One classified call of a child, with what its parents showed over the call's markers.
struct ClassifiedCall {
    const ResultRow* call = nullptr;
    std::string father;  // "0" when unknown
    std::string mother;
    ParentEvidence fatherEvidence;
    ParentEvidence motherEvidence;
    RegionFigures child;
    float childLeaveOneOutScore = 0.0f;  // LeaveOneOutRegionScore of the child over its call
    Classification classification;
};

// The table's header line (tab-separated column names and a line end).
void WriteTableHeader(std::ostream& out);

// One tab-separated row: the call (child, parents, place, type), its class and reason, each
// parent's copy number from its calls and from its signal and figures, then the child's own
// figures. Figures of a parent that was not read are NA.
void WriteTableRow(std::ostream& out, const ClassifiedCall& row);

// Calls per class of one child, or of the whole cohort.
struct ClassCounts {
    std::array<int, kCallClassCount> byClass{};

    void add(CallClass c) { ++byClass[static_cast<std::size_t>(c)]; }
    ClassCounts& operator+=(const ClassCounts& other);
    int calls() const;
    // Calls that are not untestable.
    int testable() const;
    // De novo calls, and de novo plus inconsistent calls (the Mendelian errors), per testable call.
    double deNovoRate() const;
    double mendelianErrorRate() const;
};

struct TrioSummary {
    std::string child;
    std::string father;
    std::string mother;
    ClassCounts counts;
};

// The summary block: a header line, one line per trio and one for the cohort (its Mendelian
// error rate pools the calls of all trios). Every line starts with prefix ("#" in the table,
// so that readers of the rows can skip the block; "" for the printed copy).
void WriteSummary(std::ostream& out, const std::vector<TrioSummary>& trios,
                  const std::string& prefix);

}  // namespace arraycnv

#endif
