#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "plot/genome_overview.h"
#include "plot/plot_command.h"
#include "plot/plot_options_in.h"
#include "store/chromosome_number.h"
#include "store/intensity.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::PlotOptionsIn;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Pixels of a PNG whose colour lies within tolerance of 0xRRGGBB in every channel.
long PixelsOfColour(const std::string& pngPath, int rgb, int tolerance = 0) {
    const std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> image(
        cairo_image_surface_create_from_png(pngPath.c_str()), cairo_surface_destroy);
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) {
        ADD_FAILURE() << "cannot read " << pngPath;
        return 0;
    }
    cairo_surface_flush(image.get());
    const unsigned char* data = cairo_image_surface_get_data(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    long count = 0;
    for (int y = 0; y < cairo_image_surface_get_height(image.get()); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(image.get()); ++x) {
            const auto* pixel = reinterpret_cast<const std::uint32_t*>(data + y * stride) + x;
            bool near = true;
            for (int shift : {16, 8, 0}) {
                const int channel = static_cast<int>((*pixel >> shift) & 255);
                near = near && std::abs(channel - ((rgb >> shift) & 255)) <= tolerance;
            }
            count += near;
        }
    return count;
}

// Files of folder whose names start with prefix, sorted by name.
std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A map of three chromosomes of about 120 Mb, as a small chip of another array gives. Sample
// "qc" has a homozygous deletion of 9 kb on chromosome 1 (ten markers 1 kb apart at LRR -4,
// beyond the pictures' LRR range) and a one-copy deletion on chromosome 2; samples "index",
// "dad" and "mum" have none.
class PlotFaults : public ::testing::Test {
protected:
    void SetUp() override {
        std::string map, deleted = "Name\tBAF\tLRR\n", plain = deleted;
        for (int chr = 1; chr <= 3; ++chr)
            for (int i = 0; i < 40; ++i) {
                std::vector<long long> positions{1000000LL + 3000000LL * i};
                if (chr == 1 && i == 16)
                    for (int k = 0; k < 10; ++k) positions.push_back(50000000LL + 1000 * k);
                for (std::size_t k = 0; k < positions.size(); ++k) {
                    const std::string name = "rs" + std::to_string(chr) + "_" + std::to_string(i) +
                                             "_" + std::to_string(k);
                    map += name + "\t" + std::to_string(chr) + "\t" + std::to_string(positions[k]) +
                           "\t0.5\n";
                    const bool cn0 = k > 0, cn1 = chr == 2 && i >= 10 && i < 20;
                    deleted += name + "\t" +
                               (cn0   ? "0.5\t-4"
                                : cn1 ? "1\t-0.7"
                                      : "0.5\t0.01") +
                               "\n";
                    plain += name + "\t0.5\t0.01\n";
                }
            }
        WriteFile(dir_.file("map.pfb"), map);
        WriteFile(dir_.file("deleted.txt"), deleted);
        WriteFile(dir_.file("plain.txt"), plain);
        WriteFile(dir_.file("list"), dir_.file("deleted.txt") + "\tqc\n" + dir_.file("plain.txt") +
                                         "\tindex\n" + dir_.file("plain.txt") + "\tdad\n" +
                                         dir_.file("plain.txt") + "\tmum\n");
        WriteFile(
            dir_.file("results"),
            "qc\t1\t18\t27\t10\t50000000\t50009000\t9001\trs1_16_1\trs1_16_10\t0\t20\t20\t0.01\n"
            "qc\t2\t11\t20\t10\t31000000\t58000000\t27000001\trs2_10_0\trs2_19_0\t1\t7.5\t7.5\t0."
            "001\n"
            "index\t3\t1\t5\t5\t1000000\t13000000\t12000001\trs3_0_0\trs3_4_0\t3\t5\t5\t0.02\n");
        WriteFile(dir_.file("qc.tsv"),
                  "sample\tLRR_SD\tBAF_drift\tWF\tcalls\tQC\tfailed\n"
                  "qc\t0.31\t0.001\t0.01\t2\tfail\tLRR_SD\n"
                  "index\t0.12\t0.001\t0.01\t1\tpass\tnone\n");
        options_ = PlotOptionsIn(dir_);
    }

    std::string out(const std::string& name) const { return dir_.file("plots/" + name); }

    TempDir dir_;
    PlotOptions options_;
};

// A sample called "qc" (or "index") keeps its page beside the QC page and the index.
TEST_F(PlotFaults, SampleNamedQcKeepsItsPage) {
    options_.qcPath = dir_.file("qc.tsv");
    RunPlot(options_);
    EXPECT_NE(ReadFile(out("qc.html")).find("<h1>QC table</h1>"), std::string::npos);
    EXPECT_NE(ReadFile(out("samples/qc.html")).find("<h1>Sample qc</h1>"), std::string::npos);
    EXPECT_NE(ReadFile(out("samples/index.html")).find("<h1>Sample index</h1>"), std::string::npos);
    const std::string index = ReadFile(out("index.html"));
    EXPECT_NE(index.find("<h1>Samples</h1>"), std::string::npos);
    for (const char* link :
         {"href=\"qc.html\"", "href=\"samples/qc.html\"", "href=\"samples/index.html\""})
        EXPECT_NE(index.find(link), std::string::npos) << link;
    EXPECT_NE(ReadFile(out("qc.html")).find("<a href=\"samples/qc.html\">qc</a>"),
              std::string::npos);
}

// The index links the trios' pages, whichever of the sample run and the trio run comes first,
// and a trio page links its pictures.
TEST_F(PlotFaults, IndexLinksTheTrioFigures) {
    for (const bool samplesFirst : {true, false}) {
        SCOPED_TRACE(samplesFirst ? "samples first" : "trio first");
        std::filesystem::remove_all(out(""));
        PlotOptions trio = options_;
        trio.trio = {"qc", "dad", "mum"};
        if (samplesFirst) RunPlot(options_);
        EXPECT_EQ(RunPlot(trio), 2);
        if (!samplesFirst) RunPlot(options_);
        const std::string index = ReadFile(out("index.html"));
        EXPECT_NE(index.find("<a href=\"samples/qc.html\">qc</a>"), std::string::npos) << index;
        EXPECT_NE(index.find("<li><a href=\"trio_qc.html\">qc</a></li>"), std::string::npos)
            << index;
        const std::string page = ReadFile(out("trio_qc.html"));
        EXPECT_NE(page.find("<h1>Trio: child qc, father dad, mother mum</h1>"), std::string::npos);
        for (const char* picture : {"trio_qc/call1_chr1_50000000_50009000.png",
                                    "trio_qc/call2_chr2_31000000_58000000.png"}) {
            EXPECT_NE(
                page.find(std::string("src=\"") + picture + "\" width=\"960\" height=\"1800\""),
                std::string::npos)
                << picture;
            EXPECT_TRUE(std::filesystem::exists(out(picture))) << picture;
        }
    }
    // A second trio joins the first in the index's one list.
    PlotOptions trio = options_;
    trio.trio = {"index", "dad", "mum"};
    EXPECT_EQ(RunPlot(trio), 1);
    const std::string index = ReadFile(out("index.html"));
    EXPECT_NE(index.find("<a href=\"samples/qc.html\">qc</a>"), std::string::npos) << index;
    EXPECT_NE(index.find("<h2>Trios</h2>\n<ul>\n<li><a href=\"trio_index.html\">index</a></li>\n"
                         "<li><a href=\"trio_qc.html\">qc</a></li>\n</ul>\n</body>"),
              std::string::npos)
        << index;
}

// The overview, 1400 pixels wide, is scaled to the page rather than running past the window.
TEST_F(PlotFaults, GenomeOverviewFitsTheWindow) {
    RunPlot(options_);
    for (const char* page : {"samples/qc/genome.html", "samples/qc.html"})
        EXPECT_NE(ReadFile(out(page)).find("img { max-width: 100%; height: auto; }"),
                  std::string::npos)
            << page;
    EXPECT_NE(ReadFile(out("samples/qc/genome.svg")).find("viewBox=\"0 0 1400 520\""),
              std::string::npos);
}

// A 9 kb call spans a thirtieth of a pixel of the genome: it is still a band, and a legend names
// the colours of the three types.
TEST_F(PlotFaults, OverviewCallsAreBandsWithALegend) {
    RunPlot(options_);
    const std::string overview = out("samples/qc/genome.png");
    // The homozygous deletion's band, its colour at 0.35 over white, at least 4 pixels wide
    // across both panels (about 200 pixels high each).
    EXPECT_GE(PixelsOfColour(overview, 0xe9bab5, 3), 4 * 300);
    for (const int swatch : {0xc0392b, 0xe67e22, 0x2e86c1}) {
        SCOPED_TRACE(swatch);
        EXPECT_GE(PixelsOfColour(overview, swatch), 64);
        EXPECT_GE(PixelsOfColour(out("samples/qc/call1_chr1_50000000_50009000.png"), swatch), 64);
    }
}

// The overview's title and page name the chromosomes the map has, not the 22 of the classic chips.
TEST_F(PlotFaults, OverviewTitleNamesTheMapsChromosomes) {
    RunPlot(options_);
    EXPECT_NE(ReadFile(out("samples/qc/genome.html")).find("along chromosomes 1-3\""),
              std::string::npos);

    const struct {
        std::vector<int> chromosomes;
        std::string text;
    } cases[] = {
        {{1, 2, 3}, "1-3"}, {{2}, "2"}, {{1, 2, 3, 5, 7, 8}, "1-3, 5, 7-8"}, {{4, 22}, "4, 22"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string map;
        for (const int chr : c.chromosomes)
            map += "rs" + std::to_string(chr) + "\t" + std::to_string(chr) + "\t100\t0.5\n";
        WriteFile(dir_.file("few.pfb"), map);
        Intensity store;
        store.InitialIntensity();
        store.readMAPFile(dir_.file("few.pfb"));
        EXPECT_EQ(OverviewChromosomes(store, {}), c.text);
        EXPECT_EQ(OverviewChromosomes(store, {SexChromosomePoints{kChromosomeX, {}}}),
                  c.text + ", X");
    }
}

// LRR beyond the drawn range (a homozygous deletion's -4) gets a black mark at the frame, in
// the call's picture and in the overview; a picture of values inside the range has none.
TEST_F(PlotFaults, ClippedValuesAreMarked) {
    RunPlot(options_);
    EXPECT_GT(PixelsOfColour(out("samples/qc/call1_chr1_50000000_50009000.png"), 0x000000), 20);
    // One mark in the overview: the call's markers lie within a pixel.
    EXPECT_GT(PixelsOfColour(out("samples/qc/genome.png"), 0x000000), 8);
    EXPECT_EQ(PixelsOfColour(out("samples/qc/call2_chr2_31000000_58000000.png"), 0x000000), 0);
}

// The verdict and its reasons follow the sample ID, which stays at the left edge when the
// table scrolls sideways.
TEST_F(PlotFaults, QcVerdictStaysInView) {
    options_.qcPath = dir_.file("qc.tsv");
    RunPlot(options_);
    const std::string qc = ReadFile(out("qc.html"));
    EXPECT_NE(
        qc.find("<th onclick=\"sortBy(this)\">sample</th><th onclick=\"sortBy(this)\">QC</th>"
                "<th onclick=\"sortBy(this)\">failed</th><th onclick=\"sortBy(this)\">LRR_SD</th>"),
        std::string::npos)
        << qc;
    EXPECT_NE(qc.find("<tr class=\"fail\"><td><a href=\"samples/qc.html\">qc</a></td><td>fail</td>"
                      "<td>LRR_SD</td><td>0.31</td><td>0.001</td><td>0.01</td><td>2</td></tr>"),
              std::string::npos)
        << qc;
    EXPECT_NE(qc.find("td:first-child { position: sticky; left: 0;"), std::string::npos);
}

// Picture numbers take the width of the largest, so that the files sort as the calls do.
TEST_F(PlotFaults, PictureNumbersArePadded) {
    std::string results;
    for (int k = 0; k < 12; ++k) {
        const std::string start = std::to_string(1000000 + 3000000 * k);
        results += "dad\t3\t" + std::to_string(k + 1) + "\t" + std::to_string(k + 1) + "\t1\t" +
                   start + "\t" + start + "\t1\trs3_" + std::to_string(k) + "_0\trs3_" +
                   std::to_string(k) + "_0\t1\t3\t3\t0.01\n";
    }
    WriteFile(dir_.file("results"), results);
    EXPECT_EQ(RunPlot(options_), 12);
    const std::vector<std::string> pictures = FilesStartingWith(out("samples/dad"), "call");
    ASSERT_EQ(pictures.size(), 24u);
    EXPECT_EQ(pictures.front(), "call01_chr3_1000000_1000000.png");
    EXPECT_EQ(pictures[2], "call02_chr3_4000000_4000000.png");
    EXPECT_EQ(pictures.back(), "call12_chr3_34000000_34000000.svg");
}

}  // namespace
}  // namespace arraycnv
