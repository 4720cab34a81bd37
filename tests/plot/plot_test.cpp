/*
 * Exercises the plotting at three depths: region parsing and context arithmetic, command line
 * parsing, and whole runs of RunPlot on a small data set in a temporary folder. The fixture writes
 * a map, two sample files, a sample list and a results file. The run tests then overwrite or
 * extend those files or change options_, and only afterwards call RunPlot. They judge a run by its
 * returned picture count, its stderr or the exception it throws, and by the pages and pictures
 * read back from the plots folder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "plot/plot_command.h"
#include "plot/plot_options_in.h"
#include "plot/plot_inputs.h"
#include "plot/sample_signals.h"
#include "store/chromosome_number.h"
#include "text_io/input_error.h"
#include "tool/option_values.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::PlotOptionsIn;
using testing::ReadFile;
using testing::RunCommand;
using testing::TempDir;
using testing::WriteFile;

TEST(PlotInputsTest, ParsesRegionsAndRefusesMalformedOnes) {
    // The "chr" prefix is optional and thousands separators are dropped, so "1,000" reads as 1000.
    const GenomeWindow window = ParseRegion("chr3:1,000-2,500");
    EXPECT_EQ(window.chr, 3);
    EXPECT_EQ(window.start, 1000);
    EXPECT_EQ(window.end, 2500);
    // A region of a single base, with start equal to end, is valid; only a start beyond the end is
    // refused below.
    EXPECT_EQ(ParseRegion("22:5-5").chr, 22);
    EXPECT_EQ(ParseRegion("chrX:1-2").chr, kChromosomeX);
    EXPECT_EQ(ParseRegion("Y:1-2").chr, kChromosomeY);
    // The cases cover a missing range or end, an unknown letter, a number past 22, reversed ends,
    // non-digits, trailing text and a leading zero. The sex chromosomes are accepted by letter, so
    // "23" is no way to ask for X.
    for (const char* bad :
         {"3", "3:100", "W:1-2", "23:1-2", "3:200-100", "3:a-b", "chr3:1-2x", "03:1-2"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ParseRegion(bad), InputError);
    }
}

TEST(PlotInputsTest, ContextIsTheCallsLengthButAtLeastTheMinimumFlank) {
    // Both ends are inclusive, so this call is 200000 bases long. That exceeds the 100000 flank,
    // and the window reaches 200000 to each side: 500000 - 200000 = 300000 and 699999 + 200000 =
    // 899999.
    const GenomeWindow large = ContextWindow(GenomeWindow{1, 500000, 699999}, 100000);
    EXPECT_EQ(large.start, 300000);
    EXPECT_EQ(large.end, 899999);
    // This call is 1000 bases long, so the minimum flank applies. The end becomes 50999 + 100000 =
    // 150999, while the start would fall to -50000.
    const GenomeWindow small = ContextWindow(GenomeWindow{1, 50000, 50999}, 100000);
    EXPECT_EQ(small.start, 0);  // clipped at the chromosome start
    EXPECT_EQ(small.end, 150999);
}

TEST(PlotCommandTest, RefusesIncompleteCommands) {
    // Each case holds the arguments after the program name and the exact text of the UsageError;
    // an empty text means that parsing must succeed. The cases with an unknown option also lack
    // --map, which pins that the unknown option is the problem reported.
    const struct {
        std::vector<const char*> args;
        std::string problem;
    } cases[] = {
        {{"-m", "map", "-r", "res"}, "--samples is required"},
        {{"-s", "list", "-r", "res"}, "--map is required"},
        {{"-s", "list", "-m", "map"}, "give --results, --region or both"},
        {{"-s", "list", "-m", "map", "-r", "res", "--flank", "-5"},
         "--flank needs a number of base pairs, got '-5'"},
        {{"-s", "list", "--bogus", "x"}, "unknown option '--bogus'"},
        {{"-s", "list", "--flnak", "5"}, "unknown option '--flnak'; did you mean --flank?"},
        {{"-s"}, "option --samples needs a value (LIST)"},
        {{"-s", "list", "-m", "map", "-r", "res", "--trio", "kid,dad"},
         "--trio needs three sample IDs: child,father,mother, got 'kid,dad'"},
        {{"-s", "list", "-m", "map", "-r", "res", "--trio", "kid,,mum"},
         "--trio needs three sample IDs: child,father,mother, got 'kid,,mum'"},
        {{"-s", "list", "-m", "map", "--region", "3:1-9", "--help"}, ""},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv = {"arraycnv-plot"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // Stays empty when nothing is thrown, which is what the --help case expects.
        std::string problem;
        try {
            ParsePlotOptions(static_cast<int>(argv.size()), argv.data());
        } catch (const UsageError& error) {
            problem = error.what();
        }
        EXPECT_EQ(problem, c.problem) << c.args[0];
    }
}

TEST(PlotCommandTest, ShortAndLongNamesSetTheSameOptions) {
    const char* argv[] = {"arraycnv-plot", "-r",       "calls.txt", "--samples", "s.list", "-m",
                          "a.pfb",         "--sample", "s1",        "--sample",  "s2",     "--trio",
                          "kid,dad,mum",   "--flank",  "5000",      "-o",        "out"};
    // 17 is the number of entries in argv, program name included, and has to change with the
    // array. --sample may be repeated and collects IDs in order, whereas --samples names the list
    // file.
    const PlotOptions o = ParsePlotOptions(17, argv);
    EXPECT_EQ(o.resultsPath, "calls.txt");
    EXPECT_EQ(o.listPath, "s.list");
    EXPECT_EQ(o.mapPath, "a.pfb");
    EXPECT_EQ(o.samples, (std::vector<std::string>{"s1", "s2"}));
    EXPECT_EQ(o.trio, (std::vector<std::string>{"kid", "dad", "mum"}));
    EXPECT_EQ(o.minFlank, 5000);
    EXPECT_EQ(o.outDir, "out");
    const std::string usage = PlotUsage();
    // The bracketed values are the defaults shown to the user, and the match includes the column
    // spacing, so a change to the layout of the usage text fails here too.
    EXPECT_NE(usage.find("  -o, --out-dir DIR       output folder [plots]\n"), std::string::npos)
        << usage;
    EXPECT_NE(usage.find("least context on each side of a call [100000]\n"), std::string::npos)
        << usage;
}

// Width and height from a PNG's IHDR chunk, or 0 x 0 when the signature is wrong.
std::pair<std::uint32_t, std::uint32_t> PngSize(const std::string& bytes) {
    static const std::string signature = "\x89PNG\r\n\x1a\n";
    // Width and height end at byte 24: 8 bytes of signature, 4 of chunk length, 4 of chunk type at
    // offset 12, then two 4-byte numbers at 16 and 20. Checking the length first keeps the reads
    // below within the string.
    if (bytes.size() < 24 || bytes.compare(0, 8, signature) != 0 || bytes.compare(12, 4, "IHDR"))
        return {0, 0};
    // PNG stores numbers with the high byte first: 960 is 00 00 03 C0, or 3 * 256 + 192. The cast
    // to unsigned char matters where char is signed, because C0 would otherwise be sign-extended
    // and overwrite the higher bits.
    const auto big = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {big(16), big(20)};
}

// Sample A&B has two calls on chromosome 2 and sample plain has none, so an unmodified run draws
// two call pictures. Tests that replace a file must do so before RunPlot.
class PlotRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string map, a = "Name\tBAF\tLRR\n", b = a;
        // Marker rs0 lies at 10000 and the others follow at steps of 1000, up to rs59 at 69000.
        for (int i = 0; i < 60; ++i) {
            const std::string name = "rs" + std::to_string(i);
            map += name + "\t2\t" + std::to_string(10000 + 1000 * i) + "\t0.5\n";
            // Markers rs20 to rs29 lie at 30000 to 39000, the span of the first call in the
            // results file.
            const bool inCall = i >= 20 && i < 30;
            a += name + "\t" + (i % 2 ? "0" : "1") + "\t" + (inCall ? "-0.7" : "0.02") + "\n";
            // The missing value of rs25, at 35000, gives plain one marker fewer than A&B in the
            // region test.
            b += name + (i == 25 ? "\tNaN\tNaN\n" : "\t0.5\t0.01\n");
        }
        WriteFile(dir_.file("map.pfb"), map);
        WriteFile(dir_.file("a.txt"), a);
        WriteFile(dir_.file("b.txt"), b);
        // The & in the ID must be escaped in HTML and replaced in file names, so one sample covers
        // both conversions.
        WriteFile(dir_.file("list"),
                  dir_.file("a.txt") + "\tA&B\n" + dir_.file("b.txt") + "\tplain\n");
        // Marker numbers in the results count from 1, so 21 to 30 stand for rs20 to rs29. The
        // length counts both ends: 39000 - 30000 + 1 = 9001.
        WriteFile(dir_.file("results"),
                  "A&B\t2\t21\t30\t10\t30000\t39000\t9001\trs20\trs29\t1\t7.5\t7.5\t0.001\n"
                  "A&B\t2\t41\t45\t5\t50000\t54000\t4001\trs40\trs44\t3\t2\t5\t0.02\n");
        options_ = PlotOptionsIn(dir_);
    }

    TempDir dir_;
    PlotOptions options_;
};

TEST_F(PlotRunTest, WritesWellFormedPicturesAndPagesThatLinkThem) {
    // The count covers the call pictures; the genome overview linked from the same page is not
    // part of it.
    EXPECT_EQ(RunPlot(options_), 2);
    const std::string page = ReadFile(dir_.file("plots/samples/A_B.html"));
    EXPECT_NE(page.find("<h1>Sample A&amp;B</h1>"), std::string::npos);
    const std::regex link("(?:src|href)=\"([^\"]+)\"");
    std::set<std::string> files;
    // Links starting with # point within the page and are left out. The set merges repeated
    // targets, so a picture that is both shown and linked counts once.
    for (auto it = std::sregex_iterator(page.begin(), page.end(), link);
         it != std::sregex_iterator(); ++it)
        if ((*it)[1].str()[0] != '#') files.insert((*it)[1].str());
    EXPECT_EQ(files, (std::set<std::string>{"A_B/call1_chr2_30000_39000.png",
                                            "A_B/call1_chr2_30000_39000.svg",
                                            "A_B/call2_chr2_50000_54000.png",
                                            "A_B/call2_chr2_50000_54000.svg", "A_B/genome.html"}));
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        if (file.ends_with(".html")) continue;
        // Links are relative to the page, which lies in plots/samples.
        const std::string bytes = ReadFile(dir_.file("plots/samples/" + file));
        if (file.ends_with(".png")) {
            EXPECT_EQ(PngSize(bytes), std::make_pair(960u, 600u));
        } else {
            EXPECT_NE(bytes.find("<svg"), std::string::npos);
        }
    }
    EXPECT_NE(ReadFile(dir_.file("plots/index.html")).find("href=\"samples/A_B.html\""),
              std::string::npos);

    const std::string svg = "plots/samples/A_B/call1_chr2_30000_39000.svg";
    // The XML check runs only where python3 is installed. ElementTree puts the namespace in braces
    // before the tag, so the expected output also proves that the root declares the SVG namespace.
    if (RunCommand("command -v python3", dir_.path()).status == 0) {
        const auto parsed = RunCommand(
            "python3 -c 'import sys, xml.etree.ElementTree as E; "
            "print(E.parse(sys.argv[1]).getroot().tag)' " +
                svg,
            dir_.path());
        EXPECT_EQ(parsed.status, 0) << parsed.err;
        EXPECT_EQ(parsed.out, "{http://www.w3.org/2000/svg}svg\n");
    }
    // GTEST_SKIP leaves the test at once, so this optional check has to stay last; the
    // expectations above have run by then.
    if (RunCommand("command -v rsvg-convert", dir_.path()).status != 0)
        GTEST_SKIP() << "rsvg-convert not installed";
    const auto rendered = RunCommand("rsvg-convert -o rendered.png " + svg, dir_.path());
    ASSERT_EQ(rendered.status, 0) << rendered.err;
    // Rendered at its natural size, the SVG must measure the same as the PNG of the call.
    EXPECT_EQ(PngSize(ReadFile(dir_.file("rendered.png"))), std::make_pair(960u, 600u));
}

TEST_F(PlotRunTest, CallsOnXAndYAreSkippedWithOneLine) {
    // The fixture's map holds chromosome 2 alone and no file of X and Y markers lies beside it, so
    // this third call cannot be drawn. The run carries on and still returns 2.
    WriteFile(dir_.file("results"),
              ReadFile(dir_.file("results")) +
                  "A&B\tX\t3\t9\t7\t3000\t9000\t6001\trsX3\trsX9\t2\t9\t9\t0.001\n");
    ::testing::internal::CaptureStderr();
    const int pictures = RunPlot(options_);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(pictures, 2);
    EXPECT_NE(err.find("arraycnv-plot: 1 call on chromosome X or Y skipped"), std::string::npos)
        << err;
}

// With the map's X and Y markers beside it, calls on X are drawn from the sample files' X
// records, as autosomes' calls are.
TEST_F(PlotRunTest, CallsOnXAreDrawnFromTheMarkersBesideTheMap) {
    std::string xy = "Name\tChr\tPosition\tPFB\n", records;
    // Marker rsX0 lies at 2000 and the rest follow at steps of 1000, so rsX3 to rsX9 span 5000 to
    // 11000, as in the call below. Each LRR equals its marker's number, which lets the
    // expectations tell which markers came back.
    for (int i = 0; i < 20; ++i) {
        xy += "rsX" + std::to_string(i) + "\tX\t" + std::to_string(2000 + 1000 * i) + "\t0.5\n";
        records += "rsX" + std::to_string(i) +
                   (i == 5 ? "\tNaN\tNaN\n" : "\t1\t" + std::to_string(i) + "\n");
    }
    // The marker file is found by its name, derived from the map's: map.pfb gives map.sexchr.pfb.
    // No option names it.
    WriteFile(dir_.file("map.sexchr.pfb"), xy);
    WriteFile(dir_.file("a.txt"), ReadFile(dir_.file("a.txt")) + records);
    WriteFile(dir_.file("results"),
              ReadFile(dir_.file("results")) +
                  "A&B\tX\t4\t10\t7\t5000\t11000\t6001\trsX3\trsX9\t2\t9\t9\t0.001\n");

    // The store must hold the map before a sample is read against it, and signals takes the same
    // map path to find the X and Y markers.
    Intensity store;
    store.InitialIntensity();
    store.readMAPFile(options_.mapPath);
    PlottedSignals signals(options_.mapPath);
    ASSERT_TRUE(signals.hasSexChromosomes());
    signals.read(store, dir_.file("a.txt"), "A&B");
    // Both ends of the window count, so it covers rsX2 at 4000 to rsX6 at 8000.
    const SignalPoints x = signals.pointsIn(store, GenomeWindow{kChromosomeX, 4000, 8000});
    EXPECT_EQ(x.position, (std::vector<long long>{4000, 5000, 6000, 8000}));  // rsX5 has no value
    EXPECT_EQ(x.lrr, (std::vector<float>{2, 3, 4, 6}));
    // The marker file lists no Y markers; asking for Y then yields no points and no error.
    EXPECT_TRUE(signals.pointsIn(store, GenomeWindow{kChromosomeY, 0, 100000}).position.empty());

    ::testing::internal::CaptureStderr();
    const int pictures = RunPlot(options_);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The two calls on chromosome 2 plus the one on X, which is numbered call3 in its file name.
    EXPECT_EQ(pictures, 3);
    EXPECT_EQ(err.find("skipped"), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::exists(dir_.file("plots/samples/A_B/call3_chrX_5000_11000.svg")));
    // The page writes positions with thousands separators, unlike the file names.
    EXPECT_NE(
        ReadFile(dir_.file("plots/samples/A_B.html")).find("<td>chrX:5,000-11,000</td><td>2</td>"),
        std::string::npos);
    // The overview draws X after the map's one autosome.
    EXPECT_NE(ReadFile(dir_.file("plots/samples/A_B/genome.html")).find("along chromosomes 2, X\""),
              std::string::npos);

    // The file of sample plain has no X records, yet the sample still gets its picture.
    options_.region = "chrX:1-30000";
    EXPECT_EQ(RunPlot(options_), 2);  // every listed sample
    // A region on X is an explicit request, so without the markers the run throws, whereas a
    // listed call on X is skipped with a message.
    std::filesystem::remove(dir_.file("map.sexchr.pfb"));
    try {
        RunPlot(options_);
        ADD_FAILURE() << "drew X without X markers";
    } catch (const InputError& e) {
        EXPECT_NE(std::string(e.what()).find(
                      "Region chrX:1-30000: the map has no X and Y markers beside it"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(PlotRunTest, RegionModeDrawsEveryListedSample) {
    // Positions 20000 to 60000 are those of rs10 to rs50, which makes 41 markers.
    options_.region = "chr2:20000-60000";
    EXPECT_EQ(RunPlot(options_), 2);
    EXPECT_NE(
        ReadFile(dir_.file("plots/samples/plain.html")).find("plain/region_chr2_20000_60000.png"),
        std::string::npos);
    // Both of A&B's calls lie in the region and are shaded; 41 of its 41 markers carry signal.
    EXPECT_NE(ReadFile(dir_.file("plots/samples/A_B.html")).find("<td>2</td><td>41</td>"),
              std::string::npos);
    // Sample plain has no calls to shade, and the missing rs25 leaves 40 of the 41 markers.
    EXPECT_NE(ReadFile(dir_.file("plots/samples/plain.html")).find("<td>0</td><td>40</td>"),
              std::string::npos);
}

// IDs that spell the same file name, and one that spells the index page, keep pages and
// pictures of their own, in the samples' folder.
TEST_F(PlotRunTest, SamplesWhoseFileNamesCollideKeepTheirOwnPages) {
    // A&B and A_B both spell A_B. The first in the list keeps the plain name and the second gets
    // the suffix -2, for its page as well as its picture folder.
    WriteFile(dir_.file("list"), dir_.file("a.txt") + "\tA&B\n" + dir_.file("a.txt") + "\tA_B\n" +
                                     dir_.file("b.txt") + "\tindex\n");
    const std::string call =
        "\t2\t21\t30\t10\t30000\t39000\t9001\trs20\trs29\t1\t7.5\t7.5\t0.001\n";
    WriteFile(dir_.file("results"), "A&B" + call + "A_B" + call + "index" + call);
    EXPECT_EQ(RunPlot(options_), 3);
    EXPECT_NE(ReadFile(dir_.file("plots/samples/A_B.html")).find("<h1>Sample A&amp;B</h1>"),
              std::string::npos);
    EXPECT_NE(ReadFile(dir_.file("plots/samples/A_B-2.html")).find("<h1>Sample A_B</h1>"),
              std::string::npos);
    EXPECT_NE(ReadFile(dir_.file("plots/samples/A_B-2.html"))
                  .find("src=\"A_B-2/call1_chr2_30000_39000.png\""),
              std::string::npos);
    // The page of the sample named index lies in plots/samples, so it does not overwrite
    // plots/index.html, which is checked below.
    EXPECT_NE(ReadFile(dir_.file("plots/samples/index.html")).find("<h1>Sample index</h1>"),
              std::string::npos);
    const std::string index = ReadFile(dir_.file("plots/index.html"));
    EXPECT_NE(index.find("<h1>Samples</h1>"), std::string::npos);
    EXPECT_NE(index.find("href=\"samples/index.html\""), std::string::npos);
}

TEST_F(PlotRunTest, RefusesACallOfASampleMissingFromTheList) {
    // The results file still names A&B. The whole run fails; the calls are not left out silently.
    WriteFile(dir_.file("list"), dir_.file("b.txt") + "\tplain\n");
    EXPECT_THROW(RunPlot(options_), InputError);
}

// Each sample page links its genome overview page, whose picture shows every chromosome;
// with --qc the index links a sortable page of the QC table whose IDs link the sample pages.
TEST_F(PlotRunTest, GenomeOverviewAndQcPagesAreLinked) {
    WriteFile(dir_.file("qc.tsv"),
              "sample\tLRR_SD\tQC\tfailed\nA&B\t0.31\tfail\tLRR_SD\nother\t0.2\tpass\tnone\n");
    options_.qcPath = dir_.file("qc.tsv");
    RunPlot(options_);
    // This page lies one folder below the sample pages, hence the ../ in its link back.
    const std::string overview = ReadFile(dir_.file("plots/samples/A_B/genome.html"));
    EXPECT_NE(overview.find("<img src=\"genome.png\" width=\"1400\" height=\"520\""),
              std::string::npos);
    EXPECT_NE(overview.find("href=\"../A_B.html\""), std::string::npos);
    EXPECT_EQ(PngSize(ReadFile(dir_.file("plots/samples/A_B/genome.png"))),
              std::make_pair(1400u, 520u));
    EXPECT_NE(ReadFile(dir_.file("plots/samples/A_B/genome.svg")).find("<svg"), std::string::npos);

    EXPECT_NE(ReadFile(dir_.file("plots/index.html")).find("href=\"qc.html\""), std::string::npos);
    const std::string qc = ReadFile(dir_.file("plots/qc.html"));
    // The page moves QC and failed ahead of the measures: the table's order is LRR_SD, QC, failed,
    // and the row shows fail, LRR_SD, 0.31. A failed sample's row carries the class fail, a
    // passing one none.
    EXPECT_NE(
        qc.find("<tr class=\"fail\"><td><a href=\"samples/A_B.html\">A&amp;B</a></td><td>fail</td>"
                "<td>LRR_SD</td><td>0.31</td>"),
        std::string::npos);
    EXPECT_NE(qc.find("<tr><td>other</td>"), std::string::npos);  // no page: no link
    EXPECT_NE(qc.find("onclick=\"sortBy(this)\""), std::string::npos);

    WriteFile(dir_.file("qc.tsv"), "sample\tLRR_SD\nA&B\t0.31\textra\n");
    try {
        RunPlot(options_);
        ADD_FAILURE() << "a malformed QC table was accepted";
    } catch (const InputError& error) {
        EXPECT_NE(std::string(error.what()).find("qc.tsv:2: 3 fields where the header has 2"),
                  std::string::npos)
            << error.what();
    }
}

// A trio picture stacks the child over its father and mother, one per call of the child; the
// index links the trio's page.
TEST_F(PlotRunTest, TrioModeStacksTheThreeSamplesInOnePicturePerCallOfTheChild) {
    WriteFile(dir_.file("list"), ReadFile(dir_.file("list")) + dir_.file("b.txt") + "\tmum\n");
    // The order is child, father, mother. Both parents read b.txt here, listed under two IDs.
    options_.trio = {"A&B", "plain", "mum"};
    // The child has two calls, which gives two pictures; the pictures of the single samples are
    // not added.
    EXPECT_EQ(RunPlot(options_), 2);
    for (const char* name : {"call1_chr2_30000_39000", "call2_chr2_50000_54000"}) {
        SCOPED_TRACE(name);
        const std::string base = dir_.file("plots/trio_A_B/") + name;
        // Three panels of 600 pixels each give the height of 1800.
        EXPECT_EQ(PngSize(ReadFile(base + ".png")), std::make_pair(960u, 1800u));
        const std::string svg = ReadFile(base + ".svg");
        EXPECT_NE(svg.find("<svg"), std::string::npos);
    }
    EXPECT_NE(ReadFile(dir_.file("plots/index.html")).find("href=\"trio_A_B.html\""),
              std::string::npos);

    // A trio member absent from the list stops the run, like a call of an unlisted sample.
    options_.trio = {"A&B", "plain", "nobody"};
    EXPECT_THROW(RunPlot(options_), InputError);
}

}  // namespace
}  // namespace arraycnv
