/*
 * Writes germline calls and mosaic events into one VCF with WriteCallsVcf and checks what bcftools
 * reads back. The germline calls come from a results file, while the events are built in memory
 * and reach the writer through a pointer in CohortVcfSettings. The first test covers record order,
 * fields and region lookup, and is skipped without bcftools; the second checks that an event which
 * cannot be written raises InputError and leaves no file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/vcf_output.h"
#include "formats/results_file.h"
#include "support/test_files.h"
#include "text_io/input_error.h"

namespace arraycnv {
namespace {

using testing::Installed;
using testing::ReadFile;
using testing::RunCommand;
using testing::TempDir;
using testing::WriteFile;

// Chromosome 3 stands before chromosome 1, so the order of the output cannot simply follow the
// rows.
constexpr const char* kResults =
    "S1\t3\t10\t14\t5\t1000\t5000\t4001\trs10\trs14\t1\t4.13\t4.13\t0.00120\n"
    "S1\t1\t2\t30\t29\t200\t90000\t89801\trs2\trs30\t3\t3.1\t6.02\t2e-05\n";

// Fills the fields that the tests do not vary with fixed values. The default rate of -1 means that
// there is none, and it comes out as a missing value in the VCF.
MosaicTableRow Event(const char* sample, const char* chr, int start, int end, MosaicType type,
                     double cf, double rate = -1.0) {
    MosaicTableRow row;
    row.sample = sample;
    MosaicEvent& e = row.event;
    e.chr = chr;
    e.arm = "q";
    e.start = start;
    e.end = end;
    e.markers = 400;
    e.hetMarkers = 120;
    e.type = type;
    e.cellFraction = cf;
    e.bdev = 0.0625;
    e.lrrShift = -0.1;
    e.lod = 42.5;
    e.falseCallRate = rate;
    return row;
}

// One event of each kind, among the germline calls in position order (one of a sample
// without germline calls, which gets a column), each with its symbolic allele, END, SVLEN,
// cell fraction and carrier; the header's lines only with the events.
TEST(MosaicVcf, EventsAreRecordsAmongTheCalls) {
    if (!Installed("bcftools")) GTEST_SKIP() << "bcftools not installed";
    TempDir dir;
    WriteFile(dir.file("results.txt"), kResults);
    const std::vector<ResultRow> rows = ReadResultsFile(dir.file("results.txt"));
    // The events stand out of position order and write the same chromosome as both chr3 and 3. S2
    // appears only here, so its column must come from the events.
    const MosaicTableInput mosaic{"m.tsv",
                                  {Event("S2", "chr3", 2001, 9000, MosaicType::Loss, 0.25, 1.5e-3),
                                   Event("S1", "1", 100, 50000, MosaicType::CnLoh, 0.6),
                                   Event("S2", "3", 999, 4000, MosaicType::Gain, 0.3),
                                   Event("S1", "3", 1000, 3000, MosaicType::Undetermined, 0.2),
                                   Event("S2", "1", 500000, 900000, MosaicType::Roh, 1.0)}};
    CohortVcfSettings settings;
    // The settings keep only the address, so mosaic has to stay alive until WriteCallsVcf returns.
    settings.mosaic = &mosaic;
    WriteCallsVcf(rows, {1, 3}, "", dir.file("calls.vcf.gz"), settings);
    const auto query = RunCommand(
        "bcftools query -f '%CHROM %POS %ALT %INFO/END %INFO/SVLEN %INFO/CF %INFO/MOSAIC_TYPE "
        "%INFO/FALSE_CALL_RATE[ %SAMPLE=%GT]\\n' calls.vcf.gz",
        dir.path());
    ASSERT_EQ(query.status, 0) << query.err;
    // POS is one before the start and SVLEN counts both ends: the event from 100 to 50000 gives 99
    // and 50000 - 100 + 1 = 49901. Losses are negative, so 2001 to 9000 gives -7000. At position
    // 999 on chromosome 3 the germline call comes before the mosaic event, although the event ends
    // earlier. Germline records have a missing value in the three mosaic fields.
    EXPECT_EQ(query.out,
              "1 99 <CNV:LOH> 50000 49901 0.6 cnloh . S1=0/1 S2=./.\n"
              "1 199 <DUP> 90000 89801 . . . S1=0/1 S2=./.\n"
              "1 499999 <CNV:LOH> 900000 400001 1 roh . S1=./. S2=0/1\n"
              "3 998 <DUP> 4000 3002 0.3 gain . S1=./. S2=0/1\n"
              "3 999 <DEL> 5000 -4001 . . . S1=0/1 S2=./.\n"
              "3 999 <CNV> 3000 2001 0.2 undetermined . S1=0/1 S2=./.\n"
              "3 2000 <DEL> 9000 -7000 0.25 loss 0.0015 S1=./. S2=0/1\n");
    // Only the loss from 2001 to 9000 reaches this region, far from its POS, so the index must
    // take the record's END into account.
    const auto region = RunCommand("bcftools view -H -r 3:8000-8500 calls.vcf.gz | cut -f 2,5",
                                   dir.path());
    EXPECT_EQ(region.out, "2000\t<DEL>\n") << region.err;
    const std::string header = RunCommand("bcftools view -h calls.vcf.gz", dir.path()).out;
    EXPECT_NE(header.find("##ALT=<ID=CNV:LOH,"), std::string::npos);
    EXPECT_NE(header.find("##INFO=<ID=CF,Number=1,Type=Float,"), std::string::npos);

    // Without settings no event is passed, and neither the header nor the records may mention
    // mosaic fields.
    WriteCallsVcf(rows, {1, 3}, "", dir.file("plain.vcf"));
    EXPECT_EQ(ReadFile(dir.file("plain.vcf")).find("MOSAIC"), std::string::npos);
}

TEST(MosaicVcf, RefusesEventsTheFileCannotHold) {
    TempDir dir;
    WriteFile(dir.file("results.txt"), kResults);
    WriteFile(dir.file("samples.txt"), "S1\n");
    const std::vector<ResultRow> rows = ReadResultsFile(dir.file("results.txt"));
    // The writer is given chromosomes 1 and 3, so 7 and X are refused. The last event lies on
    // chromosome 3, which leaves its reversed ends, 20 to 10, as the only reason to refuse it.
    const std::pair<MosaicTableRow, std::string> cases[] = {
        {Event("S1", "7", 10, 20, MosaicType::Loss, 0.2),
         "m.tsv: the event of sample S1 on 7 lies on a chromosome the marker map does not hold"},
        {Event("S1", "X", 10, 20, MosaicType::Loss, 0.2), "on X lies on a chromosome"},
        {Event("S1", "3", 20, 10, MosaicType::Gain, 0.2), "on 3 ends before it starts"},
    };
    for (const auto& [event, message] : cases) {
        const MosaicTableInput mosaic{"m.tsv", {event}};
        CohortVcfSettings settings;
        settings.mosaic = &mosaic;
        try {
            WriteCallsVcf(rows, {1, 3}, "", dir.file("calls.vcf"), settings);
            ADD_FAILURE() << message;
        } catch (const InputError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
        // The folder is shared by the cases, so a file left by one of them would also show in
        // those after it.
        EXPECT_FALSE(std::filesystem::exists(dir.file("calls.vcf")));
    }
}

}  // namespace
}  // namespace arraycnv
