#ifndef ARRAYCNV_MOSAIC_MOSAIC_CALLER_H
#define ARRAYCNV_MOSAIC_MOSAIC_CALLER_H

#include <cstdint>
#include <string>
#include <vector>

#include "mosaic/baf_model.h"
#include "mosaic/deviation_segmentation.h"
#include "mosaic/event_type.h"
#include "mosaic/mosaic_markers.h"
#include "mosaic/phased_segmentation.h"

namespace arraycnv {

// The mosaic caller's thresholds.
struct MosaicCallSettings {
    SegmentationPenalties penalties;
    PhasedPenalties phasedPenalties;  // of the phased deviation, where the sample has phase
    double minLod = 8.0;        // log10 likelihood ratio of the event's BAF deviation against none
    int minHetMarkers = 10;     // heterozygous markers inside the event
    int minLengthBp = 1000000;  // first to last marker, gaps of over 1 Mb between markers left out
    // minLod for an event of the phased deviation, its LOD with the LRR's support added
    // (PhasedLrrSupport): its signed mean has no bias to search away, and a scan of it over a
    // genome reaches less far by chance than the folded one's.
    double minPhasedLod = 7.0;
    // The least bdev of an event of the phased deviation (a loss or gain at 2.4% of cells, a
    // CN-LOH at 1.2%): below it the segmentation strings the noise of long stretches together,
    // each piece on the haplotype its noise leans to.
    double minPhasedDeviation = 0.006;
    // Events in (nearly) every cell (ROH, and losses or gains at f >= kGermlineFraction) are
    // germline; only long ones are reported, since short ones are common in everyone.
    int minGermlineLengthBp = 5000000;
    // LRR shift of one copy lost or gained per log2 of the copy ratio: the array's compression
    // of the LRR scale.
    double lrrCompression = 0.66;
};

// One called event. start and end are the positions of its first and last marker.
struct MosaicEvent {
    std::string chr;  // the chromosome's label
    std::string arm;  // "p", "q", "whole" (across the centromere) or "NA" (no centromere known)
    int start = 0;
    int end = 0;
    int markers = 0;     // map markers from first to last
    int hetMarkers = 0;  // of them, those read as heterozygous at the event's deviation
    MosaicType type = MosaicType::Undetermined;
    double cellFraction = 0.0;
    double bdev = 0.0;      // fitted |B fraction - 1/2| of heterozygous markers
    double lrrShift = 0.0;  // mean LRR inside minus the sample's median LRR
    double lod = 0.0;       // log10 likelihood ratio of bdev against 0
    // Expected null events per genome at least as strong, from the reference's calibration;
    // negative where there is none (an uncalibrated reference, a loss of Y).
    double falseCallRate = -1.0;
};

// The LRR level an event's shift is measured from, and the LRR's robust SD.
struct MosaicLrrLevel {
    double median = 0.0;
    double sd = 0.2;
};

// The median and robust SD (at least 0.01) of the LRR (clipped to +-2) of every fourth marker
// of [0, n) with a mosaic signal; the defaults for fewer than 100 such markers.
MosaicLrrLevel MeasureMosaicLrr(const float* lrr, const float* baf, int n);

// What the mosaic caller measures of a sample genome-wide before it reads its chromosomes: the
// BAF noise model and the LRR level.
struct MosaicSample {
    DeviationModel model;
    MosaicLrrLevel lrr;
};

// MosaicSample of one sample's LRR and BAF genome-wide in the order of markers.
MosaicSample MeasureMosaicSample(const MosaicMarkers& markers, const float* lrr, const float* baf);

// The events of the chromosomes of markers (lrr and baf in their order), as CallMosaicEvents
// finds them but against the given BAF noise model and LRR level: a chromosome outside the
// autosomes (a woman's X) is read against the autosomes' noise and its own level.
std::vector<MosaicEvent> CallMosaicEventsAgainst(const DeviationModel& model,
                                                 const MosaicLrrLevel& level,
                                                 const MosaicMarkers& markers, const float* lrr,
                                                 const float* baf,
                                                 const MosaicCallSettings& settings);

// The same, and with phase the events of the phased deviation besides, as the CallMosaicEvents
// that takes phase finds them.
std::vector<MosaicEvent> CallMosaicEventsAgainst(const DeviationModel& model,
                                                 const MosaicLrrLevel& level,
                                                 const MosaicMarkers& markers, const float* lrr,
                                                 const float* baf, const std::int8_t* phase,
                                                 const MosaicCallSettings& settings);

// The event of chr's markers with a BAF signal from marker first to last (indices of markers,
// both included), fitted as the caller fits a run, before any filter; an empty event
// (markers 0) when none of them has a signal.
MosaicEvent FitMosaicStretch(const DeviationModel& model, const MosaicLrrLevel& level,
                             const MosaicMarkers& markers, const MosaicChromosome& chr,
                             const float* lrr, const float* baf, int first, int last,
                             const MosaicCallSettings& settings);

// Mosaic events of one sample from its LRR and BAF genome-wide in the order of markers (as
// read, or GC-adjusted; the store's missing values are skipped): the folded BAF of
// heterozygous markers is segmented per chromosome arm, each segment's deviation and LRR
// shift fitted to a type and cell fraction, and those passing settings returned in map order.
std::vector<MosaicEvent> CallMosaicEvents(const MosaicMarkers& markers, const float* lrr,
                                          const float* baf, const MosaicCallSettings& settings);

// The same, and where phase (per genome-wide marker: +1 for a heterozygous genotype phased
// 0|1, -1 for 1|0, 0 for any other; null: none) gives any marker a phase, also the events of
// the signed deviation (BAF - 1/2) x phase of the phased markers, segmented per chromosome,
// that overlap none of the folded deviation's. Without any phase the events are exactly
// those of the call above.
std::vector<MosaicEvent> CallMosaicEvents(const MosaicMarkers& markers, const float* lrr,
                                          const float* baf, const std::int8_t* phase,
                                          const MosaicCallSettings& settings);

}  // namespace arraycnv

#endif
