#ifndef ARRAYCNV_STORE_INTENSITY_H
#define ARRAYCNV_STORE_INTENSITY_H

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "containers/matrix.h"
#include "containers/vector.h"
#include "store/chromosome_number.h"
#include "store/genotypes.h"
#include "store/marker_naming_rule.h"
#include "store/marker_names.h"
#include "store/marker_places.h"
#include "store/missing_lrr.h"
#include "store/model_table_shapes.h"
#include "reference_folder/reference_reads.h"

namespace arraycnv {

// Limits of the QC table's pass/fail: a sample fails a criterion whose figure is above it.
struct QcLimits {
    double maxLrrSd = 0.30;
    double maxBafDrift = 0.01;
    double maxWf = 0.05;  // on |WF| of the LRR that was called
};

struct SamplePlan;  // what every sample of a run shares, built once its reference is loaded

// Settings of a run beyond the classic command line.
struct RunExtras {
    int threads = 1;                 // samples processed side by side
    bool refine = false;             // boundary refinement and single-marker test of the calls
    bool useCache = true;            // keep a binary image of the parsed reference for later runs
    std::string cacheDir;            // where that image lives; empty: beside the marker map
    bool progressLine = false;       // one line of progress instead of each sample's messages
    bool hmm = false;                // the likelihood caller's calls replace the detectors' rows
    std::string hmmCalibrationPath;  // its calibration, read when hmm is set
    // --reference: the folder the reference files are in (its manifest required, checked by
    // the caller's entry), the map's naming rule, the map's chromosome labels (slot c) for
    // the results, and the markers its manifest lists. Empty: ./configfile, as it always was.
    std::string referenceDir;
    MarkerNamingRule names = MarkerNamingRule::Classic;
    std::vector<std::string> labels;
    int autosomes = kClassicAutosomes;  // the folder's count, numbered as labels are
    long long manifestMarkers = 0;
    std::string qcPath;  // the QC table to write; empty: none
    QcLimits qcLimits;
    bool gcAdjust = false;     // GC regression of each sample's LRR before normalisation
    bool tailPValues = false;  // p-values from the tail files beside the p-value tables
    std::string sexPath;       // --sex: given sexes; with it or qcPath, the sex check runs
    // --reference with a folder whose map holds X or Y: they are called (and the sex checked).
    bool sexChromosomes = false;
    // --mosaic: the mosaic table to write (with sampleLoop, the front end writes it; the run
    // plans the caller and keeps the path off the reference's files); empty: none.
    std::string mosaicPath;
    std::string mosaicBuild;  // its genome build, as ParseGenomeBuild reads it; empty: GRCh37
    // Set by a front end that reads and writes its samples itself: the run loads the
    // reference, builds the plan (with the QC figures, whatever qcPath says) and hands it to
    // this loop instead of reading the sample list and appending to the results file; the
    // loop's value is the run's count of samples not read.
    std::function<int(const SamplePlan&)> sampleLoop;
};

// What reading one sample's intensity file found.
struct IntensityFileRead {
    bool opened = false;
    int openError = 0;     // errno of the failed open
    int markersFound = 0;  // distinct markers of the map that the file holds a record for
};

// The BAF the sample reader stores for a map marker its file gives no value (its LRR is
// kMissingLrr).
inline constexpr float kMissingBaf = 0.0f;

// A sample file's lines must be shorter than this, line end not counted: 4 MiB, far beyond
// any record or the header of a wide export, so that a file without line ends is refused
// instead of held whole in memory.
inline constexpr std::size_t kMaxSampleLineLength = std::size_t{4} << 20;

// "Intensity file <path> could not be opened: <system's reason for error>".
std::string IntensityFileNotOpened(const std::string& path, int error);

// The run's one store: marker map, the current sample's genome-wide signals and the model
// tables. Readers, normalisation, the driver and the chromosome caller are its members;
// their definitions live in the layer that owns each step.
class Intensity {
public:
    // Autosomes 1..autosomes of the reference: 22 for the classic one, the count of its
    // manifest for a built folder. Every per-chromosome field has autosomes + 1 slots.
    int autosomes = kClassicAutosomes;
    // Marker map, per chromosome number (slot 0 unused), in position order. The names (and,
    // from a reference image, every reference table here) are views of referenceStorage.
    std::vector<MarkerNames> markerName = std::vector<MarkerNames>(kClassicAutosomes + 1);
    std::vector<Vector<int>> markerPosition = std::vector<Vector<int>>(kClassicAutosomes + 1);
    Vector<int> markerCount;       // autosomes + 1 entries
    Vector<std::string> chrLabel;  // "", "1" .. the last autosome
    std::map<std::string, int> chrNumberOfLabel;
    // Name -> chromosome and marker index; a name listed twice maps to its last occurrence.
    MarkerPlaces markerPlace;

    // Current sample, genome-wide index chrStart[c] + marker index. Missing: LRR kMissingLrr
    // and BAF 0.
    Vector<float> LRR;
    Vector<float> BAF;

    Matrix<float> zScoreTable;    // kBafRows x kFrequencyColumns
    Matrix<float> pSegmentTable;  // kSegmentTableRows x kScoreSteps, read only to require it
    Vector<float> corLDStd;       // kLdTableSize
    Vector<float> ncpBAFMean;     // kFrequencyColumns

    Vector<int> chrStart;  // autosomes + 2 entries; the last is the number of markers

    // Markers of the map: chrStart's last entry.
    int markerTotal() const { return chrStart[autosomes + 1]; }

    // What the views above read: the map's name list, or the mapped reference image.
    std::shared_ptr<const void> referenceStorage;

    // Chromosome of a marker name (1..autosomes), or 0 when the map did not keep it.
    int chrOfMarker(std::string_view name) const {
        const MarkerPlace* place = markerPlace.find(name);
        return place == nullptr ? 0 : place->chr;
    }
    // Marker index of a kept name, or 0 when the map did not keep it.
    int indexOfMarker(std::string_view name) const {
        const MarkerPlace* place = markerPlace.find(name);
        return place == nullptr ? 0 : place->index;
    }

    // Chromosome labels "1".."count" and their numbers, and that many autosome slots.
    // Returns 0.
    int InitialIntensity(int count = kClassicAutosomes);

    // Reads the marker map, keeping the records of chromosomes 1..autosomes whose name `names`
    // keeps and whose frequency is a number. Throws InputError when the file cannot be opened or
    // keeps no marker. Writes one "Chromosome" line per chromosome to standard error. Returns
    // 0. The readers record in reads, when given, what the reference checks need. The strict,
    // line-based reader of the tools that make maps is ReadMarkerMapFile; its declaration says
    // why the two remain.
    int readMAPFile(const std::string& path, ReferenceReads* reads = nullptr,
                    MarkerNamingRule names = MarkerNamingRule::Classic);

    // Reads one sample's intensity file into LRR and BAF (every marker starts missing).
    // Returns 1, after its message on standard error, when the file cannot be opened.
    int readINTFileAllChr(const std::string& path);

    // The same read into caller-owned vectors (sized to markerTotal(), every marker missing
    // first), changing no field, so that samples can be read side by side. Writes no message.
    // Throws InputError for a bad header or a line of kMaxSampleLineLength bytes or more.
    IntensityFileRead ReadIntensityFile(const std::string& path, Vector<float>& lrr,
                                        Vector<float>& baf) const;

    // Reads the training genotype panel straight into per-chromosome matrices. Throws
    // InputError (message "File <path> could not be opened") when the file cannot be opened.
    ChromosomeGenotypes readTrainingGenotypeFile(const std::string& path,
                                                 ReferenceReads* reads = nullptr) const;

    // Loads the four model tables from configDir. Throws InputError on a missing file, too few
    // numbers or a token that is not a number.
    void Seg_CNV_Initial(const std::string& configDir = "./configfile",
                         ReferenceReads* reads = nullptr);

    // Reads a p-value table of any shape. Throws InputError when the file cannot be opened or
    // holds no numeric line.
    Matrix<float> readFile(const std::string& path, ReferenceReads* reads = nullptr) const;

    // Normalises LRR and BAF in place; returns (LRR median, robust LRR SD) of the raw LRR.
    Vector<float> Normalization_Single(int c);

    // The whole run: loads the reference data, then reads, normalises, reports and calls every
    // selected pair of the sample list, appending rows to outPath. Returns 1 when the sample
    // list cannot be opened, else 0; samples whose file could not be read are counted in
    // samplesNotRead. Throws InputError for unusable reference data or settings.
    int Single_Subject_CNVCalling(int chrid, int minLength, int maxLength, int firstSample,
                                  int lastSample, const std::string& mapPath,
                                  const std::string& genotypePath, const std::string& pDelPath,
                                  const std::string& pDupPath, const std::string& listPath,
                                  const std::string& outPath, const RunExtras& extras = {});
    int samplesNotRead = 0;

    // Calls one chromosome and appends its rows to outFile (created when absent). Returns 0;
    // throws InputError when outFile cannot be appended to.
    int CNVCalling(const Vector<float>& lrr, const Vector<float>& baf, const Vector<float>& popBAF,
                   int minLen, const Vector<float>& pDelColumn, const Vector<float>& pDupColumn,
                   const GenotypeMatrix& genotypes, const std::string& sampleID, int chr,
                   const std::string& outFile);
};

// Population B-allele frequency per genome-wide marker index: S / (2k) over the k called
// codes of the marker's row when k > half the columns, else -1.
Vector<float> ComputePopulationBAlleleFrequency(const ChromosomeGenotypes& genotypes,
                                                const Vector<int>& chrStart);

// chrStart from markerCount (A + 1 entries): chrStart[0] = chrStart[1] = 0, chrStart[k] =
// chrStart[k-1] + markerCount[k-1] for k = 2..A+1.
Vector<int> ChromosomeOffsets(const Vector<int>& markerCount);

}  // namespace arraycnv

#endif
