#ifndef ARRAYCNV_CALL_CALL_OUTPUTS_H
#define ARRAYCNV_CALL_CALL_OUTPUTS_H

#include <cstdio>
#include <string>
#include <vector>

namespace arraycnv {

// The files of a call run under -o PREFIX.
struct CallOutputPaths {
    std::string calls;  // PREFIX.calls.tsv
    std::string qc;     // PREFIX.qc.tsv
    std::string pass;   // PREFIX.pass.txt
    // PREFIX.results.txt: the calls as the classic results file holds them, which the
    // companion tools (plot, evaluate, family, convert) read
    std::string results;
    std::string vcf;      // --vcf-out; empty: none
    std::string mosaic;   // --mosaic: PREFIX.mosaic.tsv, the mosaic events; empty: none
    std::string workDir;  // PREFIX.call.tmp: the run's files until it is whole
};

// The paths under prefix; with mosaic, the mosaic table's too.
CallOutputPaths CallOutputPathsOf(const std::string& prefix, const std::string& vcfOut,
                                  bool mosaic);

// Throws InputError when an output exists and force is not given (with resume, when it exists
// and no stopped run's work folder is there: the run was whole), or when a stopped run's work
// folder is there and neither resume nor force is given.
void RefuseExistingOutputs(const CallOutputPaths& paths, bool force, bool resume);

// The outputs of a call run, written as it goes into the work folder and given their names
// only when every sample is in them, so that a stopped run leaves no output that looks whole.
// After each sample the work folder holds its rows and a journal line that says they are
// whole; a run with resume reads the journal, cuts the tables back to the last whole sample
// and goes on from there, so a killed and resumed run writes the bytes of one that never
// stopped.
class CallOutputs {
public:
    // Prepares the run. runKey says what the outputs depend on (reference, input, settings):
    // a resumed run must have the same. Throws InputError as RefuseExistingOutputs, when
    // resume finds another run's journal, or when the work folder cannot be made or written.
    CallOutputs(CallOutputPaths paths, const std::string& runKey, bool force, bool resume);
    ~CallOutputs();
    CallOutputs(const CallOutputs&) = delete;
    CallOutputs& operator=(const CallOutputs&) = delete;

    // Samples the journal holds (0 for a new run): the input's first samples, which a resumed
    // run does not call again.
    long samplesDone() const { return done_; }
    // True when the resumed run had every sample and was naming its outputs when it stopped:
    // they are named now, and nothing is left to do.
    bool alreadyWhole() const { return whole_; }

    // Appends one whole sample (its calls-table rows, QC row, results lines and, when the
    // paths have a mosaic table, its mosaic rows; any may be empty) and its journal line, each
    // flushed. Throws InputError naming the file when a write fails.
    void addSample(const std::string& id, const std::string& callsRows, const std::string& qcRow,
                   const std::string& resultLines, const std::string& mosaicRows);

    // The results lines of every sample so far, for the cohort VCF.
    std::string resultLines() const;
    // The QC table so far, in the work folder.
    const std::string& qcWorkPath() const { return qc_.path; }
    // Where the cohort VCF is to be written before it is renamed; empty without --vcf-out.
    std::string vcfWritePath() const;

    // Writes the pass list from the QC rows, marks the journal whole, then gives every output
    // its name and removes the work folder. Throws InputError when a file cannot be written or
    // renamed.
    void finish();

    const CallOutputPaths& paths() const { return paths_; }

private:
    struct Part {
        std::string path;
        std::FILE* file = nullptr;
        long long size = 0;
    };
    std::vector<Part*> parts();  // the files of the run, the journal last
    void startFresh(const std::string& runKey);
    void resumeFrom(const std::string& runKey);
    void openParts(bool append);
    void write(Part& part, const std::string& text);
    void nameOutputs();  // renames the parts that are still in the work folder

    CallOutputPaths paths_;
    Part calls_, qc_, rows_, mosaic_, journal_;  // mosaic_ only with a mosaic table
    long done_ = 0;
    bool whole_ = false;
};

}  // namespace arraycnv

#endif
