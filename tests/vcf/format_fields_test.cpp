/*
 * Checks the cohort's B allele frequency, worked out from allele counts and BAF values, and the
 * reading of a Float FORMAT field for the whole record or for chosen samples. The field test
 * writes a small BCF with htslib, reads it back and compares both ways of reading bit by bit.
 */
#include "vcf/format_fields.h"

#include <gtest/gtest.h>

#include <htslib/vcf.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace arraycnv {
namespace {

TEST(CohortBAlleleFrequency, FollowsTheAlleleThatBafMeasures) {
    const int alt[] = {0, 1, 2, 2};
    const int diploid[] = {2, 2, 2, 2};
    const int uncalled[] = {0, 0, 0, 0};
    const float altBaf[] = {0.0f, 0.5f, 1.0f, 1.0f};
    const float refBaf[] = {1.0f, 0.5f, 0.0f, 0.0f};
    const float missingBaf[] = {NAN, NAN, NAN, NAN};
    // The samples carry 0 + 1 + 2 + 2 = 5 ALT alleles out of 8. In altBaf the values rise with the
    // ALT count, so B is ALT; in refBaf they fall, so B is REF and the result is 8 - 5 = 3 of 8.
    // Without BAF values ALT is taken as B, and without called alleles the result is -1.
    EXPECT_EQ(CohortBAlleleFrequency(alt, diploid, altBaf, 4), 5.0 / 8);
    EXPECT_EQ(CohortBAlleleFrequency(alt, diploid, refBaf, 4), 3.0 / 8);
    EXPECT_EQ(CohortBAlleleFrequency(alt, diploid, missingBaf, 4), 5.0 / 8);
    EXPECT_EQ(CohortBAlleleFrequency(alt, uncalled, altBaf, 4), -1.0);
}

// The bits of each float, so that NaN patterns compare.
std::vector<std::uint32_t> Bits(const float* values, int count) {
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(count));
    std::memcpy(bits.data(), values, bits.size() * sizeof(float));
    return bits;
}

// A sample's values as BCF read back from a file holds them: floats with missing and
// end-of-vector values, integers written under the Float declaration, no value at all.
TEST(FloatField, ColumnsOfARecordAreThoseSamplesOfTheWholeRecord) {
    const testing::TempDir dir;
    const std::string path = dir.file("four.bcf");
    bcf_hdr_t* header = bcf_hdr_init("w");
    bcf_hdr_append(header, "##contig=<ID=1>");
    bcf_hdr_append(header, "##FORMAT=<ID=L,Number=.,Type=Float,Description=\"L\">");
    bcf_hdr_append(header, "##FORMAT=<ID=G,Number=1,Type=Float,Description=\"G\">");
    for (const char* id : {"A", "B", "C", "D"}) bcf_hdr_add_sample(header, id);
    // Samples and lines added to the header take effect for writing only after this sync.
    ASSERT_EQ(bcf_hdr_sync(header), 0);
    htsFile* out = hts_open(path.c_str(), "wb");
    ASSERT_EQ(bcf_hdr_write(out, header), 0);
    bcf1_t* record = bcf_init();
    // As field L this is two values a sample: B (places 2 and 3) and D (6 and 7) each become a
    // missing value followed by the end-of-vector mark.
    float floats[8] = {0.25f, 1.0f, 0.0f, 0.0f, -3e-7f, 2.0f, 7.5f, 0.0f};
    bcf_float_set_missing(floats[2]);
    bcf_float_set_vector_end(floats[3]);
    bcf_float_set_missing(floats[6]);
    bcf_float_set_vector_end(floats[7]);
    const std::int32_t integers[4] = {3, bcf_int32_missing, -2, 0};
    // The third record carries only G, so reading L from it covers a field that is absent; both
    // reads must still succeed.
    for (int k = 0; k < 3; ++k) {
        bcf_clear(record);
        record->rid = 0;
        record->pos = k;
        ASSERT_EQ(bcf_update_alleles_str(header, record, "A,G"), 0);
        const int updated = k == 0   ? bcf_update_format_float(header, record, "L", floats, 8)
                            : k == 1 ? bcf_update_format_int32(header, record, "L", integers, 4)
                                     : bcf_update_format_float(header, record, "G", floats, 4);
        ASSERT_EQ(updated, 0);
        ASSERT_EQ(bcf_write(out, header, record), 0);
    }
    ASSERT_EQ(hts_close(out), 0);
    bcf_hdr_destroy(header);

    htsFile* in = hts_open(path.c_str(), "r");
    header = bcf_hdr_read(in);
    // Zero-based sample columns, out of file order on purpose: the values must come back in the
    // order asked for, D, B, C.
    const int columns[] = {3, 1, 2};
    FloatField all("L", 4), three("L", 3);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(bcf_read(in, header, record), 0);
        ASSERT_TRUE(three.readColumns(header, record, columns));
        ASSERT_TRUE(all.read(header, record));
        const float* whole = all.values();
        // There is one value per sample here, even where L holds two, so place 3 is sample D.
        const float wanted[] = {whole[3], whole[1], whole[2]};
        EXPECT_EQ(Bits(three.values(), 3), Bits(wanted, 3));
    }
    // Four samples have columns 0 to 3, so column 4 makes the whole request fail.
    const int outside[] = {0, 4, 1};
    EXPECT_FALSE(three.readColumns(header, record, outside));
    bcf_destroy(record);
    bcf_hdr_destroy(header);
    hts_close(in);
}

}  // namespace
}  // namespace arraycnv
