#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/marker_map.h"
#include "text_io/input_error.h"
#include "support/test_files.h"

namespace arraycnv::testing {
namespace {

const std::string kTool = std::string(ARRAYCNV_BIN_DIR) + "/reference/arraycnv-reference";

// 600 markers on chromosomes 1 and 2, 1 kb apart.
constexpr int kMarkersPerChromosome = 300;

std::string MarkerName(int c, int i) { return "rs" + std::to_string(c) + "_" + std::to_string(i); }

std::string SmallMap() {
    std::string map = "Name\tChr\tPosition\tPFB\n";
    for (int c = 1; c <= 2; ++c)
        for (int i = 0; i < kMarkersPerChromosome; ++i)
            map += MarkerName(c, i) + "\t" + std::to_string(c) + "\t" +
                   std::to_string(1000 * (i + 1)) + "\t0.5\n";
    return map;
}

// A GC table of the small map whose two columns hold gc(i) and gc50000(i) at marker i.
template <typename Gc, typename Gc50000>
std::string GcTable(Gc gc, Gc50000 gc50000) {
    std::string table = "Name\tChr\tPosition\tGC\tGC50000\n";
    for (int c = 1; c <= 2; ++c)
        for (int i = 0; i < kMarkersPerChromosome; ++i)
            table += MarkerName(c, i) + "\t" + std::to_string(c) + "\t" +
                     std::to_string(1000 * (i + 1)) + "\t" + gc(i) + "\t" + gc50000(i) + "\n";
    return table;
}

std::string Varying(int i) { return std::to_string(35 + i % 17); }

// A build that must fail: exit 1, the message on standard error, and no folder written.
void ExpectRefused(const TempDir& work, const std::string& args, const std::string& message) {
    const CommandResult result = RunCommand(
        kTool + " -q --null-samples 4 --out out/configfile" + args, work.path());
    EXPECT_EQ(result.status, 1) << args << "\n" << result.err;
    EXPECT_NE(result.err.find("arraycnv-reference: error: " + message), std::string::npos)
        << args << "\n"
        << result.err;
    EXPECT_FALSE(std::filesystem::exists(work.file("out"))) << args;
}

// A GC model in which a column says nothing about the markers (all NA, or one GC percent for
// all) would leave --gc-adjust without that column, silently. The build refuses it, naming
// the input the column came from; a column with gaps but spread builds.
TEST(BuilderFaults, GcColumnWithoutSpreadIsRefused) {
    struct Case {
        const char* what;
        std::string table;
        std::string message;
    };
    const auto na = [](int) { return std::string("NA"); };
    const Case cases[] = {
        {"every GC value NA", GcTable(na, na),
         "GC table gc.txt: GC column 'GC' has no spread over the map's markers (0 of 600 markers "
         "have a "
         "GC value)"},
        {"one GC percent for every marker",
         GcTable([](int) { return std::string("41.5"); }, Varying),
         "GC table gc.txt: GC column 'GC' has no spread over the map's markers (600 of 600 markers "
         "have "
         "a GC value, all 41.500)"},
        {"a second column without values", GcTable(Varying, na),
         "GC table gc.txt: GC column 'GC50000' has no spread over the map's markers (0 of 600 "
         "markers"},
        {"one value in a column",
         GcTable(Varying, [](int i) { return std::string(i == 7 ? "40" : "NA"); }),
         "GC table gc.txt: GC column 'GC50000' has no spread over the map's markers (2 of 600 "
         "markers "
         "have a GC value, all 40.000)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir work;
        WriteFile(work.file("map.pfb"), SmallMap());
        WriteFile(work.file("gc.txt"), c.table);
        ExpectRefused(work, " --map map.pfb --gc-model gc.txt", c.message);
    }

    // A genome whose bases the map's markers never reach with A, C, G or T gives no GC at all.
    TempDir work;
    WriteFile(work.file("map.pfb"), SmallMap());
    std::string genome;
    for (const char* name : {">1\n", ">2\n"}) genome += name + std::string(400000, 'N') + "\n";
    WriteFile(work.file("genome.fa"), genome);
    ExpectRefused(
        work, " --map map.pfb --genome genome.fa --gc-windows 1000",
        "Genome FASTA genome.fa: GC column 'GC' has no spread over the map's markers (0 of 600");

    TempDir gaps;
    WriteFile(gaps.file("map.pfb"), SmallMap());
    WriteFile(gaps.file("gc.txt"),
              GcTable(Varying, [](int i) { return i % 2 ? Varying(i) : "NA"; }));
    const CommandResult built = RunCommand(
        kTool + " -q --null-samples 4 --out out/configfile --map map.pfb --gc-model gc.txt",
        gaps.path());
    EXPECT_EQ(built.status, 0) << built.err;
}

// The caller reads sample lines of up to 4 MiB, each holding a marker's name: a map whose
// names it cannot read must not build.
TEST(BuilderFaults, MarkerNameLongerThanTheCallerReadsIsRefused) {
    TempDir work;
    WriteFile(work.file("map.pfb"),
              SmallMap() + "rs" + std::string(5000000, '7') + "\t1\t900000\t0.5\n");
    ExpectRefused(
        work, " --map map.pfb",
        "map.pfb:602: a marker name of 5000002 characters ('rs777777777777777777777777777777777777"
        "77...'), longer than the 1000 characters a marker name may have");

    TempFile longest("map.pfb");
    const std::string name(kLongestMarkerName, 'r');
    EXPECT_EQ(
        ReadMarkerMapFile(longest.write(name + "\t1\t100\t0.5\n"), nullptr, MarkerNamingRule::All)
            .name[0],
        name);
    EXPECT_THROW(
        ReadMarkerMapFile(longest.write(name + "s\t1\t100\t0.5\n"), nullptr, MarkerNamingRule::All),
        InputError);
    // A name the map leaves out (here off the autosomes) is never written, so it builds.
    EXPECT_EQ(ReadMarkerMapFile(longest.write(name + "s\tMT\t100\t0.5\nrs1\t1\t100\t0.5\n")).size(),
              1);
}

// A file of other columns is read as Name, Chr, Position, PFB: the message says that layout
// and what the file's header holds, instead of the value that fails in a misread column.
TEST(BuilderFaults, MapOfOtherColumnsNamesTheLayoutItExpects) {
    const std::string expected =
        "Name, Chr, Position and PFB (marker name, chromosome, base-pair position and population "
        "B-allele frequency), white-space separated";
    struct Case {
        const char* what;
        const char* map;
        std::string message;
    };
    const Case cases[] = {
        {"a SNP map export",
         "Index\tName\tChromosome\tPosition\tGenTrain Score\tSNP\tILMN Strand\tCustomer "
         "Strand\tNormID\n"
         "1\trs1\t1\t1000\t0.81\t[A/G]\tTOP\tTOP\t1\n2\trs2\tX\t2000\t0.79\t[T/C]\tBOT\tBOT\t1\n",
         "map.pfb:1: expected the columns " + expected +
             "; found the columns Index, Name, Chromosome, Position, GenTrain Score, SNP, ILMN "
             "Strand, "
             "Customer Strand, ... (9 columns): this looks like a SNP map export, which holds no "
             "population B-allele frequencies"},
        {"an export without its index",
         "Name\tChromosome\tPosition\tGenTrain Score\nrs1\t1\t1000\t0.81\n",
         "map.pfb:1: expected the columns " + expected +
             "; found the columns Name, Chromosome, Position, GenTrain Score: this looks like a "
             "SNP "
             "map export"},
        {"columns in another order", "Index Name Chr Position\n1 rs1 1 1000\n",
         "map.pfb:1: expected the columns " + expected +
             "; found the columns Index, Name, Chr, Position: its chromosome and position are not "
             "its "
             "second and third columns, and no column names a B-allele frequency"},
        {"a map without a PFB column", "Name\tChr\tPosition\nrs1\t1\t1000\n",
         "map.pfb:1: expected 4 fields, got 3. A marker map holds the columns " + expected +
             "; the header of this one names the columns Name, Chr, Position"},
        {"an export without its header",
         "1\trs1\t1\t1000\t0.81\t[A/G]\n2\trs2\tX\t2000\t0.79\t[T/C]\n",
         "map.pfb:2: column 'Position': expected an integer, got 'X'. A marker map holds the "
         "columns " +
             expected},
        {"a frequency that is not one", "Name Chr Position PFB\nrs1 1 1000 [A/G]\n",
         "map.pfb:2: column 'PFB': expected a number, got '[A/G]'. A marker map holds the "
         "columns " +
             expected + "; the header of this one names the columns Name, Chr, Position, PFB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir work;
        WriteFile(work.file("map.pfb"), c.map);
        ExpectRefused(work, " --map map.pfb", c.message);
    }

    // A first marker cut short is no header.
    TempFile map("map.pfb");
    try {
        ReadMarkerMapFile(map.write("rs1 1\n"));
        ADD_FAILURE() << "a line of 2 fields read";
    } catch (const InputError& error) {
        EXPECT_EQ(std::string(error.what()),
                  map.path() + ":1: expected 4 fields, got 2. A marker map holds the columns " +
                      expected);
    }

    // Headers in the map's order, whatever their names, and an export with frequencies added
    // in the map's place, still read.
    for (const char* header :
         {"Name\tChr\tPosition\tPFB\n", "SNP Chromosome Pos B.Allele.Freq\n",
          "Name\tChr\tPosition\tPFB\tGenTrain Score\n", "id chrom mapinfo x\n"})
        EXPECT_EQ(ReadMarkerMapFile(map.write(header + std::string("rs1\t1\t1000\t0.5\n"))).size(),
                  1)
            << header;
}

}  // namespace
}  // namespace arraycnv::testing
