// Normalisation of three real samples (about 93,000 markers each, real noise, ties, a few
// missing values and outliers), in file order. The expected bits were worked out by a
// separate step-by-step implementation of the procedure; every value must match exactly.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "normalise/normalization.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

// The LRR and BAF columns of an export file (tab-separated, one header line), NaN as the
// missing codes.
void ReadExportSignals(const std::string& path, std::vector<float>& lrr, std::vector<float>& baf) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> f;
        std::stringstream split(line);
        for (std::string x; std::getline(split, x, '\t');) f.push_back(x);
        if (f.size() < 6) continue;
        if (f[4] == "NaN" || f[5] == "NaN") {
            lrr.push_back(-1000.0f);
            baf.push_back(0.0f);
        } else {
            lrr.push_back(static_cast<float>(std::strtod(f[4].c_str(), nullptr)));
            baf.push_back(static_cast<float>(std::strtod(f[5].c_str(), nullptr)));
        }
    }
}

// FNV-1a over the little-endian bytes of every value's bit pattern.
std::uint64_t BitsDigest(const Vector<float>& v) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (int i = 0; i < v.dim(); ++i) {
        std::uint32_t u;
        std::memcpy(&u, &v[i], sizeof u);
        for (int k = 0; k < 4; ++k) {
            h ^= (u >> (8 * k)) & 0xffu;
            h *= 0x100000001b3ULL;
        }
    }
    return h;
}

TEST(NormalizeRealSample, FiguresAndEverySignalValueMatchToTheBit) {
    ARRAYCNV_SKIP_WITHOUT_TRIO_DATA();
    struct Case {
        const char* name;
        float median, sd;
        std::uint64_t lrrDigest, bafDigest;
    };
    const Case cases[] = {
        {"offspring", -0x1.ea409p-6f, 0x1.0a9328p-3f, 0x303d2f8b8b7f7d09ULL, 0xe7a730b4126e02e6ULL},
        {"father", -0x1.8faa9ep-14f, 0x1.1592c8p-3f, 0xb828d43e64c5fc0cULL, 0x9b798ba8bffbde7bULL},
        {"mother", -0x1.ee7e08p-9f, 0x1.2111cp-3f, 0xb626d8fdf4e57672ULL, 0xfd5897e8b9ad76abULL},
    };
    for (const Case& c : cases) {
        std::vector<float> rawLrr, rawBaf;
        ReadExportSignals(std::string(ARRAYCNV_SHARED_DATA "/trio/") + c.name + ".txt", rawLrr,
                          rawBaf);
        ASSERT_EQ(rawLrr.size(), 93129u) << c.name;
        Vector<float> lrr(static_cast<int>(rawLrr.size()), 0.0f);
        Vector<float> baf(static_cast<int>(rawBaf.size()), 0.0f);
        lrr.copy(rawLrr.data());
        baf.copy(rawBaf.data());
        const Vector<float> figures = NormalizeSample(lrr, baf, 6);
        EXPECT_EQ(figures[0], c.median) << c.name;
        EXPECT_EQ(figures[1], c.sd) << c.name;
        EXPECT_EQ(BitsDigest(lrr), c.lrrDigest) << c.name;
        EXPECT_EQ(BitsDigest(baf), c.bafDigest) << c.name;
    }
}

}  // namespace
}  // namespace arraycnv
