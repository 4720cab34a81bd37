#ifndef ARRAYCNV_DETECT_DETECTOR_CONSTANTS_H
#define ARRAYCNV_DETECT_DETECTOR_CONSTANTS_H

namespace arraycnv {

// Window limit, in markers, given to all three detectors.
inline constexpr int kDetectorMaxLen = 20;

// Per-marker mean of the negated LRR that separates one-copy (at most) from homozygous
// (above) deletions; a segment's score is compared with this times the square root of its
// length. Single precision, as the homozygous detector takes it; the value is exact in double.
inline constexpr float kDeletionMeanLimit = 10.0f;

// The duplication detector's weight of the LRR evidence in its combined score. Single
// precision, as the detector takes it; the value is exact in double.
inline constexpr float kDuplicationLrrShift = 1.5f;

// A duplication scan score above this opens a local search.
inline constexpr float kDuplicationSearchThreshold = 5.8f;

// Rows whose score (single precision) is below this are not written.
inline constexpr float kReportLimit = 4.0f;

}  // namespace arraycnv

#endif
