#ifndef ARRAYCNV_VCF_VCF_SIGNAL_READER_H
#define ARRAYCNV_VCF_VCF_SIGNAL_READER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "containers/vector.h"
#include "text_io/input_error.h"
#include "store/extra_markers.h"
#include "store/intensity.h"
#include "reference_folder/sex_chromosome_map.h"
#include "vcf/store_marker_match.h"

namespace arraycnv {

// What a cohort VCF is read with.
struct VcfReadSettings {
    std::string lrrTag = "LRR";  // FORMAT field of the Log R Ratio, declared Type=Float
    std::string bafTag = "BAF";  // FORMAT field of the B Allele Frequency, declared Type=Float
    MarkerMatch match = MarkerMatch::kName;
    // The samples to read, by ID; empty: every sample of the file. Either way they are read
    // in the file's order.
    std::vector<std::string> sampleSubset;
    int decompressionThreads = 0;  // extra htslib threads decompressing a pass read in order
    // Threads that read a pass after the first side by side, a chunk of recordsPerChunk
    // records each at a time (a bgzipped BCF only; other files are read in order).
    int passThreads = 1;
    int recordsPerChunk = 4096;
    // Also FORMAT/GT, for the phase of each sample's heterozygous phased genotypes
    // (PhaseField); without it GT is not decoded.
    bool readPhase = false;
};

// How the file's records met the reference, known once a first batch was read.
struct VcfMatchSummary {
    long long records = 0;    // records of the file
    long long unmatched = 0;  // records that stand for no marker of the reference
    int storeMarkers = 0;     // markers of the store
    int matched = 0;          // distinct markers of the store that a record stands for
    int extraMarkers = 0;     // extra (X and Y) markers asked for
    int extraMatched = 0;     // distinct extra markers that a record stands for
};

// One sample's signals as the sample-file reader stores them: lrr and baf per genome-wide
// marker index of the store (chrStart[c] + index); a marker no record gives, or whose LRR or
// BAF is missing or not finite, holds kMissingLrr and kMissingBaf. extra: per extra marker,
// NaN in both where missing (as ReadIntensityFileWithExtraMarkers gives them); empty when
// the reader has no extra markers. A copy-number probe whose BAF is missing but whose LRR is a
// number gets BAF 0, as in the sample files the converter writes from such a file.
struct VcfSampleSignals {
    std::string id;
    Vector<float> lrr;
    Vector<float> baf;
    ExtraSignals extra;
    // With VcfReadSettings::readPhase, per genome-wide marker the phase PhaseField reads (0
    // where no record gives one); else empty.
    std::vector<std::int8_t> phase;
};

// Reads FORMAT/LRR and FORMAT/BAF of a multi-sample VCF or BCF (plain or bgzipped), for a
// batch of samples at a time: each batch is one pass over the file that converts only its
// samples' values (a BCF record's are taken from the unpacked record, a text VCF's through
// htslib's sample selection), so memory is the batch's signals (batch size x markers x 8
// bytes) plus about 20 bytes per record, never the cohort's.
//
// The records are matched to the store's markers (by name or by position, see
// StoreMarkerMatcher) in the first pass, which reads the file in order; later passes reuse
// that matching by record number, so a file that changes between passes is an error. Where
// several records stand for one marker, the last one's values are kept (as a sample file's
// last line for a name is). Records for no marker are skipped without decoding their values.
// The later passes over a bgzipped BCF are read by passThreads threads side by side, each from
// a chunk's start that the first pass noted; they fill the same batch with the same values.
//
// Usage: construct (reads the header), then readBatch(first, count, signals) over
// samples() in steps; summary() after the first batch. Not for use from several threads at
// once; for batches side by side, use one reader per thread.
class VcfSignalReader {
public:
    // Opens path and reads its header. store (and extra, when given: X and Y markers read
    // beside the map's) must outlive the reader. Throws InputError naming the file when it
    // cannot be opened, is not VCF or BCF, declares no Float FORMAT field of either tag, has
    // no sample, or the subset names a sample the file lacks (the first such is named).
    VcfSignalReader(const std::string& path, const Intensity& store,
                    const VcfReadSettings& settings, const SexChromosomeMarkers* extra = nullptr);

    // The IDs of the samples to read, in file order: those of the subset, else all.
    const std::vector<std::string>& samples() const { return samples_; }

    // Reads samples()[first, first + count) in one pass into signals (resized to count; the
    // vectors of an earlier batch are reused). Throws InputError naming the file, and the
    // record (CHROM:POS) where one is at fault: a malformed record, a tag whose values are
    // not floats, a read error, a file whose records changed since the first pass; and after
    // the first pass, when no record stands for a marker of the store.
    void readBatch(int first, int count, std::vector<VcfSampleSignals>& signals);

    // The matching of the first pass; all zero before it.
    const VcfMatchSummary& summary() const { return summary_; }

private:
    struct Pass;
    void openPass(Pass& pass, int first, int count, int threads) const;
    void clearSignals(int first, int count, std::vector<VcfSampleSignals>& signals) const;
    // Reads records of pass until record end (or the file's end) into signals; returns
    // bcf_read's last status (0 when it stopped at end).
    int readRecords(Pass& pass, long long end, std::vector<VcfSampleSignals>& signals);
    void readInChunks(int first, int count, std::vector<VcfSampleSignals>& signals);
    void readChunk(Pass& pass, std::size_t chunk, std::vector<VcfSampleSignals>& signals);
    InputError readError(long long records) const;
    InputError changedLength(long long records) const;
    void matchRecord(Pass& pass);
    void finishMatching(const Pass& pass);

    std::string path_;
    const Intensity& store_;
    VcfReadSettings settings_;
    const SexChromosomeMarkers* extra_;
    std::vector<std::string> samples_;
    std::vector<int> columns_;  // per sample of samples_, its column in the file
    StoreMarkerMatcher matcher_;
    // Per record of the file, from the first pass: its target (marker -1 and extra -1: none)
    // and its position, by which later passes check that the file is the same.
    std::vector<RecordTarget> targets_;
    std::vector<hts_pos_t> positions_;
    // Of a bgzipped BCF, from the first pass: the file offset of every recordsPerChunk-th
    // record, where a later pass's threads begin their chunks.
    std::vector<std::int64_t> offsets_;
    bool matched_ = false;
    VcfMatchSummary summary_;
};

// Samples whose signals fit in bytes (at least 1): 8 bytes per marker each, X and Y too.
int SamplesPerBatch(std::size_t bytes, int markers);

}  // namespace arraycnv

#endif
