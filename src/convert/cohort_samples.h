#ifndef ARRAYCNV_CONVERT_COHORT_SAMPLES_H
#define ARRAYCNV_CONVERT_COHORT_SAMPLES_H

#include <string>
#include <vector>

namespace arraycnv {

// One sample of a cohort VCF: its ID and whether it passed QC and was called, so that a
// region without its call is known to hold two copies in it.
struct CohortSample {
    std::string id;
    bool called = true;
    char sex = 0;  // 'M' or 'F' where a QC table's sex column says so, else 0 (unknown)
};

// The samples of a run, in the order of the file that lists them.
struct Cohort {
    std::string path;  // the file the samples came from
    std::vector<CohortSample> samples;
    bool carriesQc = false;  // the file says which samples passed (not a plain sample list)
};

// Reads the samples of a run from path, which holds one of:
// - a QC table: tab-separated, a header line whose first column is the sample ID and which
//   names a column pass, passed, qc_pass or qc (any case); each row's value there is one of
//   pass, passed, yes, true, ok, 1 (passed) or fail, failed, no, false, 0 (failed); and in a
//   column sex, when the header names one, M, F, U or NA (both unknown);
// - the caller's quality lines (its standard output), when the first line is one: sample
//   ID, LRR median and robust LRR SD; a sample passed, and was called, when its SD is below
//   the caller's limit of 0.5;
// - the caller's sample list: white-space separated pairs of intensity file and sample ID;
//   every sample counts as called.
// Throws InputError naming the file (and the line) when it cannot be read, lists no sample,
// lists one twice, has a malformed row, or starts with a QC table's header (tab-separated,
// first column sample, sample_id or id) that names no pass column.
Cohort ReadCohort(const std::string& path);

}  // namespace arraycnv

#endif
