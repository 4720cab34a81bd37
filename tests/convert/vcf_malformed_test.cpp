// VCF inputs that once crashed the split (found by fuzz/vcf_fuzzer).
#include <gtest/gtest.h>

#include <string>

#include "convert/vcf_input.h"
#include "text_io/input_error.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::TempDir;
using testing::WriteFile;

// Puts a record with too few columns before and after a well-formed one and checks that SplitVcf
// throws an InputError naming the file and the record's chromosome.
TEST(VcfMalformedTest, RecordWithTooFewColumnsIsAnErrorNamingIt) {
    const std::string header =
        "##fileformat=VCFv4.2\n##contig=<ID=chr3>\n"
        "##FORMAT=<ID=BAF,Number=1,Type=Float,Description=\"B Allele Frequency\">\n"
        "##FORMAT=<ID=LRR,Number=1,Type=Float,Description=\"Log R Ratio\">\n"
        "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tA\n";
    const std::string good = "chr3\t100\trs1\tA\tG\t.\t.\t.\tBAF:LRR\t0.5:0.1\n";
    const std::string cut = "chr3\t10/1:0.5\n";  // a line cut short: two columns
    // The cut line is tried first, with a good record after it, and last, where it ends the file.
    for (const std::string& records : {cut + good, good + cut}) {
        SCOPED_TRACE(records);
        TempDir dir;
        WriteFile(dir.file("in.vcf"), header + records);
        const SplitOutputs outputs{dir.file("out"), dir.file("list"), dir.file("map")};
        try {
            SplitVcf(dir.file("in.vcf"), outputs, false);
            // Reached when SplitVcf returns normally. ADD_FAILURE records the miss without leaving
            // the loop, so the other order is still tried.
            ADD_FAILURE() << "no error";
        } catch (const InputError& error) {
            const std::string message = error.what();
            // The check stops at the colon after chr3 because the cut line's second column,
            // 10/1:0.5, is no plain position.
            EXPECT_NE(message.find(dir.file("in.vcf") + ": record at chr3:"), std::string::npos)
                << message;
            EXPECT_NE(message.find(" is malformed"), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace arraycnv
