// The deletion side of a chromosome call, from the scan to the results lines, against a
// plain transcription of every step: one start at a time with explicit clearing, grouping
// written out candidate by candidate, and lines printed through a default output stream.
// The library's scan runs starts side by side, steps over accepted windows and prints
// numbers without a stream; these tests hold it to the plain steps bit for bit.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "detect/chromosome_calling.h"
#include "detect/deletion.h"
#include "detect/segment_fixture.h"
#include "detect/segment_merge.h"
#include "normalise/normalization.h"
#include "store/intensity.h"
#include "store/model_table_shapes.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::Rows;
using Row3 = std::array<int, 3>;
using Row4 = std::array<int, 4>;
using Rows3 = std::vector<Row3>;
using Rows4 = std::vector<Row4>;

namespace plain {

// The root and the division are done in double and rounded to float once. Doing them in float
// could change the last bit, and the comparison with the library is exact.
float Weight(int L) { return static_cast<float>(1.0 / std::sqrt(static_cast<double>(L))); }

// Keeps a score as whole millionths, cut toward zero: 4.13 is held as about 4130000.
int Store(float score) {
    const float scaled = 1e6f * score;
    if (std::isnan(scaled)) return 0;
    // 2147483648 is 2^31, one past the largest int and exact as a float. Casting a value outside
    // the int range is undefined, so both ends are clamped before the cast.
    if (scaled >= 2147483648.0f) return INT_MAX;
    if (scaled < -2147483648.0f) return INT_MIN;
    return static_cast<int>(scaled);
}

// Gives back the stored score, not the one before Store. Above 2^24 millionths, about 16.78, the
// int itself may be rounded on its way to float.
float Score(int v) { return static_cast<float>(v) / 1e6f; }

// Finds for each start the window with the highest sum / sqrt(length), then accepts windows
// greedily from left to right. Returned rows hold first marker, last marker and stored score.
Rows3 Scan(const std::vector<float>& x, int minLen, int maxLen) {
    const int n = static_cast<int>(x.size());
    std::vector<float> best(x.size(), 0.0f);
    std::vector<int> bestEnd(x.size(), 0);
    for (int j = 0; j < n; ++j) {
        float sum = 0.0f;  // the window's sum from its first marker, one marker longer each time
        // Windows have at most maxLen - 1 markers, so a limit of 20 tries lengths 1 to 19 and a
        // limit of 1 tries none.
        for (int L = 1; L <= maxLen - 1 && j + L <= n; ++L) {
            sum += x[static_cast<std::size_t>(j + L - 1)];
            const float T = Weight(L) * sum;
            // The strict comparison keeps the shortest of equally good windows. It is false for
            // NaN, so a window containing a NaN never wins.
            if (T > best[static_cast<std::size_t>(j)]) {
                best[static_cast<std::size_t>(j)] = T;
                bestEnd[static_cast<std::size_t>(j)] = j + L - 1;
            }
        }
    }
    Rows3 accepted;
    // Order matters here, because accepting a window changes the best scores that later starts are
    // judged by.
    for (int j = 0; j < n; ++j) {
        const float bj = best[static_cast<std::size_t>(j)];
        if (!(bj > 3.8f)) continue;
        const int e = bestEnd[static_cast<std::size_t>(j)];
        bool reject = false;
        // A start gives way if a better one lies strictly inside its window. The last marker e is
        // not looked at.
        for (int k = j + 1; k < e; ++k)
            if (best[static_cast<std::size_t>(k)] > bj) reject = true;
        if (reject) continue;
        accepted.push_back({j, e, Store(bj)});
        // Zeroing the covered starts, e included, keeps accepted windows from overlapping: after
        // 10..20 the next can start at 21 at the earliest.
        for (int k = j + 1; k <= e; ++k) best[static_cast<std::size_t>(k)] = 0.0f;
    }
    // Length is tested after acceptance, so a window that is too short is dropped yet has already
    // cleared the starts it covers. Filtering earlier would let other windows through.
    Rows3 kept;
    for (const Row3& r : accepted)
        if (r[1] - r[0] + 1 >= minLen) kept.push_back(r);
    return kept;
}

// Both ends are inclusive, so a = 3 and b = 5 give three values.
std::vector<float> Stretch(const std::vector<float>& x, int a, int b) {
    return std::vector<float>(x.begin() + a, x.begin() + b + 1);
}

// Scans once for candidates, joins those from the first strong one to the last into a single
// region, and scans that region again with a limit taken from its own length.
Rows3 Merge(const std::vector<float>& x, int minLen, int maxLen) {
    const Rows3 cand = Scan(x, minLen, maxLen);
    Rows3 regions;
    // A lone candidate becomes the region whatever its score, without the 5.16 test.
    if (cand.size() < 2) {
        regions = cand;
    } else {
        int first = -1, last = -1;
        for (std::size_t i = 0; i < cand.size(); ++i)
            if (Score(cand[i][2]) > 5.16f) {
                if (first < 0) first = static_cast<int>(i);
                last = static_cast<int>(i);
            }
        // With no strong candidate the region is the single marker 0. Its limit m is 1, so the
        // second scan tries no window and nothing is returned.
        if (first < 0)
            regions.push_back({0, 0, 0});
        else
            regions.push_back({cand[static_cast<std::size_t>(first)][0],
                               cand[static_cast<std::size_t>(last)][1], 0});
    }
    Rows3 out;
    for (const Row3& g : regions) {
        const int m = g[1] - g[0] + 1;
        // The limit m allows windows of up to m - 1 markers, so a region of 10 is searched with
        // lengths 1 to 9. Adding g[0] turns positions in the stretch back into positions in x.
        for (const Row3& r : Scan(Stretch(x, g[0], g[1]), minLen, m))
            out.push_back({r[0] + g[0], r[1] + g[0], r[2]});
    }
    return out;
}

// Unlike Merge, this can build several regions, bridging gaps shorter than gapLimit, and it scores
// short regions whole instead of scanning them again.
Rows3 MergeOld(const std::vector<float>& x, int minLen, int maxLen, int gapLimit) {
    const int n = static_cast<int>(x.size());
    const Rows3 cand = Scan(x, minLen, maxLen);
    if (cand.size() < 2) return cand;  // a lone candidate is shorter than maxLen: kept as is
    Rows3 regions;
    for (const Row3& c : cand) {
        const double s = Score(c[2]);
        const int L = c[1] - c[0] + 1;
        // As a score is sum / sqrt(L), this asks for a mean signal above 1.8. For 9 markers the
        // score must exceed 5.4.
        if (!(s >
              std::sqrt(static_cast<double>(static_cast<float>(L))) * static_cast<double>(1.8f)))
            continue;
        if (regions.empty()) {
            // The third column is a placeholder; only the two ends of a region are read later.
            regions.push_back({c[0], c[1], 1});
        } else if (c[0] - regions.back()[1] < gapLimit) {
            // With a limit of 15, a region ending at 100 takes in a candidate starting at 114,
            // while one starting at 115 opens a new region.
            regions.back()[1] = c[1];
        } else {
            // A closed region is padded by 5 markers. The next one starts at least gapLimit
            // further on, so with the limit of 15 used here they stay apart.
            regions.back()[1] += 5;
            regions.push_back({c[0], c[1], 1});
        }
    }
    // The fallback region is padded below to markers 0..20, or to the chromosome's end, and is
    // then scored like the others. In Merge the same placeholder yields nothing.
    if (regions.empty()) regions.push_back({0, 0, 0});
    regions.back()[1] += 20;
    // The padding of 20 can run past the last marker, and the sums below index x directly.
    if (regions.back()[1] >= n) regions.back()[1] = n - 1;
    Rows3 out;
    for (const Row3& g : regions) {
        const int m = g[1] - g[0] + 1;
        // A region of at most maxLen markers becomes one row with no threshold or minLen test. The
        // last region has at least 21 markers after padding unless it was clipped, so with a limit
        // of 20 it is normally scanned again.
        if (m <= maxLen) {
            float sum = 0.0f;
            for (int i = g[0]; i <= g[1]; ++i) sum += x[static_cast<std::size_t>(i)];
            out.push_back({g[0], g[1], Store(Weight(m) * sum)});
        } else {
            for (const Row3& r : Scan(Stretch(x, g[0], g[1]), minLen, m))
                out.push_back({r[0] + g[0], r[1] + g[0], r[2]});
        }
    }
    return out;
}

// The comparison is in double, where 0.3f is slightly above 0.3 and 0.7f slightly below 0.7, so
// both count as heterozygous. A float comparison would exclude them. NaN counts as not
// heterozygous.
bool Heterozygous(float b) { return static_cast<double>(b) > 0.3 && static_cast<double>(b) < 0.7; }

// Cuts the chromosome at each heterozygous marker and looks for deletions inside the runs between
// them, so no row of the result contains such a marker.
Rows4 OneCopy(const std::vector<float>& lrr, const std::vector<float>& baf, int minLen) {
    const int n = static_cast<int>(baf.size());
    Rows3 runs;
    int start = 0;
    for (int i = 0; i < n; ++i) {
        if (Heterozygous(baf[static_cast<std::size_t>(i)])) {
            if (i - start >= minLen) runs.push_back({start, i - 1, i - start});
            start = i + 1;
        }
    }
    // The last run has no heterozygous marker to close it, so it is added after the loop.
    if (n - start >= minLen) runs.push_back({start, n - 1, n - start});
    Rows4 out;
    for (const Row3& run : runs) {
        std::vector<float> signal;
        // The sign is flipped because a deletion lowers LRR while Scan looks for high sums.
        for (int i = run[0]; i <= run[1]; ++i) signal.push_back(-lrr[static_cast<std::size_t>(i)]);
        for (const Row3& d : Merge(signal, minLen, 20)) {
            const double s = Score(d[2]);
            const int L = d[1] - d[0] + 1;
            // Keeps segments whose mean drop is at most 10, for example a score of up to 30 for 9
            // markers. Homozygous below takes those strictly above 10.
            if (s <= 10.0 * std::sqrt(static_cast<double>(static_cast<float>(L))))
                out.push_back({d[0] + run[0], d[1] + run[0], d[2], 0});
        }
    }
    return out;
}

// Works on the whole chromosome without BAF, so heterozygous markers do not split a segment here.
Rows3 Homozygous(const std::vector<float>& lrr, int minLen) {
    std::vector<float> signal;
    for (const float v : lrr) signal.push_back(-v);
    Rows3 out;
    for (const Row3& d : MergeOld(signal, minLen, 20, 15)) {
        const double s = Score(d[2]);
        const int L = d[1] - d[0] + 1;
        if (s > std::sqrt(static_cast<double>(static_cast<float>(L))) * static_cast<double>(10.0f))
            out.push_back(d);
    }
    return out;
}

// Each index covers 0.01 of score starting at 4: a stored 4130000 gives 413 - 400 = 13. Scores of
// 6 and above share index 200.
int PIndex(int v) { return std::clamp(v / 10000 - 400, 0, 200); }

std::string Lines(const Rows3& homozygous, const Rows4& oneCopy, const std::string& id, int chr,
                  const std::vector<std::string>& names, const std::vector<int>& positions,
                  const std::vector<float>& pDel) {
    std::ostringstream out;
    // Writes the columns that both kinds of deletion share. Marker indices are printed from 1, and
    // both lengths count their two end points.
    auto locate = [&](int a, int b) {
        const int pa = positions[static_cast<std::size_t>(a)];
        const int pb = positions[static_cast<std::size_t>(b)];
        out << id << '\t' << chr << '\t' << a + 1 << '\t' << b + 1 << '\t' << b - a + 1 << '\t'
            << pa << '\t' << pb << '\t' << pb - pa + 1 << '\t' << names[static_cast<std::size_t>(a)]
            << '\t' << names[static_cast<std::size_t>(b)] << '\t';
    };
    for (const Row3& r : homozygous) {
        const float s = Score(r[2]);
        // Rows below a score of 4 are detected but not printed, so the tables can hold more rows
        // than the text has lines.
        if (!(s >= 4.0f)) continue;
        locate(r[0], r[1]);
        out << 0 << '\t' << s << '\t' << s << '\t' << "0.01" << '\n' << std::flush;
    }
    for (const Row4& r : oneCopy) {
        const float s = Score(r[2]);
        if (!(s >= 4.0f)) continue;
        locate(r[0], r[1]);
        // The p-value is looked up by score, whereas homozygous rows print the constant 0.01. The
        // stream's default format gives six significant digits and switches to an exponent for
        // values below 0.0001.
        out << 1 << '\t' << s << '\t' << s << '\t' << pDel[static_cast<std::size_t>(PIndex(r[2]))]
            << '\n'
            << std::flush;
    }
    return out.str();
}

}  // namespace plain

Vector<float> AsVector(const std::vector<float>& x) {
    Vector<float> v(static_cast<int>(x.size()), 0.0f);
    for (int i = 0; i < v.dim(); ++i) v[i] = x[static_cast<std::size_t>(i)];
    return v;
}

// Checks both detectors and the lines they give against the plain steps, on one chromosome.
void ExpectSameAsPlain(const std::vector<float>& lrr, const std::vector<float>& baf, int minLen,
                       const std::string& label) {
    const int n = static_cast<int>(lrr.size());
    const Vector<float> vLRR = AsVector(lrr);
    const Vector<float> vBAF = AsVector(baf);
    ChromosomeCalls calls;
    calls.oneCopy = DetectDeletionSingleSubject(vLRR, vBAF, minLen, 20);
    calls.homozygous = DetectHomozygousDeletionSingleSubject(vLRR, minLen, 20, 10.0f);
    // An empty table with four columns keeps duplication lines out of the text, which the plain
    // printer does not produce.
    calls.duplication = Matrix<int>(0, 4, 0);
    const Rows4 oneCopy = plain::OneCopy(lrr, baf, minLen);
    const Rows3 homozygous = plain::Homozygous(lrr, minLen);
    // Tables are compared before the text, so a failure here points at detection and one further
    // down at printing. ASSERT leaves this helper but not its caller, so later cases still run.
    ASSERT_EQ(Rows<4>(calls.oneCopy), oneCopy) << label;
    ASSERT_EQ(Rows<3>(calls.homozygous), homozygous) << label;

    std::vector<std::string> names;
    std::vector<int> positions;
    Vector<std::string> vNames(n, "");
    Vector<int> vPositions(n, 0);
    for (int i = 0; i < n; ++i) {
        names.push_back("rs" + std::to_string(7000 + i));
        // Spacing is uneven, with the first markers at 10000, 10038 and 10078, so a length in
        // bases cannot be confused with a multiple of the marker count.
        positions.push_back(10000 + 37 * i + (i * i) % 101);
        vNames[i] = names.back();
        vPositions[i] = positions.back();
    }
    const MarkerNameList nameList = MarkerNameList::Of(vNames);
    // p-values spread over many magnitudes, so that the exponent form is printed too.
    std::vector<float> pDel;
    // The 201 entries match the indices 0 to 200 of PIndex and fall from 0.73 to 0.73e-8.
    for (int k = 0; k <= 200; ++k)
        pDel.push_back(static_cast<float>(std::pow(10.0, -k / 25.0)) * 0.73f);
    const Vector<float> vPDel = AsVector(pDel);
    std::string text;
    AppendResultLines(text, calls, "NA12878", "11", ChromosomeMarkers{nameList.names(), vPositions},
                      vPDel, Vector<float>(kPValueRows, 0.5f));
    ASSERT_EQ(text, plain::Lines(homozygous, oneCopy, "NA12878", 11, names, positions, pDel))
        << label;
}

// A chromosome of normalised-looking LRR with planted one-copy and homozygous deletions,
// some at either end, some long and some close together; BAF heterozygous with probability
// hetRate outside them; a few values not a number, and BAF on the band's float edges.
void RandomChromosome(std::mt19937& random, int n, std::vector<float>& lrr,
                      std::vector<float>& baf) {
    std::normal_distribution<float> noise(0.0f, 1.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float hetRate = std::array<float, 4>{0.0f, 0.1f, 0.35f, 0.8f}[random() % 4];
    const float spread = std::array<float, 3>{0.4f, 1.0f, 1.6f}[random() % 3];
    lrr.assign(static_cast<std::size_t>(n), 0.0f);
    baf.assign(static_cast<std::size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        lrr[static_cast<std::size_t>(i)] = spread * noise(random);
        const float u = unit(random);
        // The noise sometimes carries a heterozygous value out of the 0.3 to 0.7 band, which
        // lengthens the run around it.
        baf[static_cast<std::size_t>(i)] = u < hetRate ? 0.5f + 0.08f * noise(random)
                                                       : (unit(random) < 0.5f ? 0.01f : 0.99f);
    }
    // An empty chromosome gets no planted segments, which also keeps the remainder by n below from
    // dividing by zero.
    const int planted = n == 0 ? 0 : static_cast<int>(random() % 12);
    for (int d = 0; d < planted; ++d) {
        const int length = 1 + static_cast<int>(random() % (random() % 4 == 0 ? 400 : 60));
        int first = static_cast<int>(random() % static_cast<unsigned>(n));
        // A segment longer than the chromosome starts at 0 and is cut at its end by the loop
        // bound.
        if (random() % 6 == 0) first = std::max(0, n - length);  // reaching the last marker
        if (random() % 8 == 0) first = 0;
        // The depths lie on both sides of the mean limits 1.8 and 10, so segments fall on either
        // side of each rule.
        const float depth = std::array<float, 7>{
            -0.8f, -1.5f, -2.0f, -3.0f, -9.5f, -12.0f, -25.0f}[random() % 7];
        for (int i = first; i < std::min(n, first + length); ++i) {
            lrr[static_cast<std::size_t>(i)] = depth + spread * 0.5f * noise(random);
            // Planted segments are homozygous throughout, so they fall inside one run unless an
            // edge value written below splits it.
            baf[static_cast<std::size_t>(i)] = unit(random) < 0.5f ? 0.0f : 1.0f;
        }
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 0.3f and 0.7f are inside the band and their outer neighbours just outside it, so a detector
    // comparing in float would give different runs.
    const float edges[] = {0.3f, 0.7f, std::nextafter(0.3f, 0.0f), std::nextafter(0.7f, 1.0f), nan};
    for (int k = 0; n > 0 && k < 3; ++k) {
        if (random() % 3 == 0) lrr[random() % static_cast<unsigned>(n)] = nan;
        baf[random() % static_cast<unsigned>(n)] = edges[random() % 5];
    }
}

TEST(DeletionPipeline, AgreesWithThePlainStepsOnRandomChromosomes) {
    // The fixed seed makes a failing trial repeatable, but each trial depends on the draws of
    // those before it.
    std::mt19937 random(20261231u);
    std::vector<float> lrr, baf;
    for (int trial = 0; trial < 400; ++trial) {
        // The first ten trials have 0 to 9 markers, covering the empty chromosome and lengths
        // below several of the minimum lengths.
        const int n = trial < 10 ? trial : static_cast<int>(random() % 1500);
        const int minLen = std::array<int, 6>{3, 3, 4, 5, 10, 1}[random() % 6];
        RandomChromosome(random, n, lrr, baf);
        ExpectSameAsPlain(lrr, baf, minLen,
                          "trial " + std::to_string(trial) + " n " + std::to_string(n) +
                              " minLen " + std::to_string(minLen));
    }
}

TEST(DeletionPipeline, AgreesWithThePlainStepsOnRegionsPastTheWeightTable) {
    // Merged regions of more than 1500 markers are scanned again with windows past the
    // weight table: a homozygous run of 1800 markers holding strong segments far apart, and
    // deep deletions joined across short gaps over 1700 markers.
    std::mt19937 random(7u);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    std::vector<float> lrr(2000), baf(2000);
    for (int i = 0; i < 2000; ++i) {
        lrr[static_cast<std::size_t>(i)] = noise(random);
        // Markers 100 to 1899 form one homozygous run, so both segments planted below reach the
        // same Merge call.
        baf[static_cast<std::size_t>(i)] = i < 100 || i >= 1900 ? 0.5f : 0.0f;
    }
    // Nineteen markers at -2.5 score about 2.5 * sqrt(19) = 10.9, well above 5.16. Joined with the
    // segment ending at 1829, they span about 1680 markers.
    for (int i = 150; i < 170; ++i) lrr[static_cast<std::size_t>(i)] = -2.5f;
    for (int i = 1800; i < 1830; ++i) lrr[static_cast<std::size_t>(i)] = -2.0f;
    ExpectSameAsPlain(lrr, baf, 3, "long one-copy region");

    for (int i = 0; i < 2000; ++i) lrr[static_cast<std::size_t>(i)] = 0.3f * noise(random);
    // Each period of 30 has 22 deep markers and 8 shallow ones. From the last deep marker to the
    // next is 9, below the gap limit of 15, so the pieces join into one long region.
    for (int i = 100; i < 1800; ++i)
        lrr[static_cast<std::size_t>(i)] = i % 30 < 22 ? -13.0f + noise(random) : 0.5f;
    ExpectSameAsPlain(lrr, baf, 3, "long homozygous region");
}

TEST(DeletionPipeline, AgreesWithThePlainStepsOnTheRealTrio) {
    ARRAYCNV_SKIP_WITHOUT_TRIO_DATA();
    Intensity store;
    store.InitialIntensity();
    ::testing::internal::CaptureStderr();
    store.readMAPFile(ARRAYCNV_SHARED_DATA "/trio/example.pfb");
    ::testing::internal::GetCapturedStderr();
    for (const char* sample : {"father", "mother", "offspring"}) {
        ASSERT_EQ(
            store.readINTFileAllChr(std::string(ARRAYCNV_SHARED_DATA "/trio/") + sample + ".txt"),
            0);
        Vector<float> lrr = store.LRR;
        Vector<float> baf = store.BAF;
        // Normalisation runs on the whole sample before it is cut into chromosomes, so the
        // detectors see the scale their thresholds are applied to.
        NormalizeSample(lrr, baf, 6);
        for (int c = 1; c <= 22; ++c) {
            // The next chromosome's start serves as the exclusive end, so chromosome 22 needs the
            // entry at 23.
            const int offset = store.chrStart[c];
            const int n = store.chrStart[c + 1] - offset;
            if (n == 0) continue;
            const std::vector<float> chrLRR(lrr.data() + offset, lrr.data() + offset + n);
            const std::vector<float> chrBAF(baf.data() + offset, baf.data() + offset + n);
            for (const int minLen : {3, 10})
                ExpectSameAsPlain(chrLRR, chrBAF, minLen,
                                  std::string(sample) + " chromosome " + std::to_string(c));
        }
    }
}

}  // namespace
}  // namespace arraycnv
