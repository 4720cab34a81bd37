#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <vector>
#include <string>

#include "mosaic/mosaic_table.h"
#include "plot/plot_command.h"
#include "plot/plot_options_in.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::PlotOptionsIn;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Sample A has a deletion call, sample B none; 200 markers of chromosome 2, 1 kb apart.
class MosaicPlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string map, a = "Name\tBAF\tLRR\n";
        for (int i = 0; i < 200; ++i) {
            const std::string name = "rs" + std::to_string(i);
            map += name + "\t2\t" + std::to_string(10000 + 1000 * i) + "\t0.5\n";
            a += name + "\t" + (i % 3 ? "0.5" : "1") + "\t0.01\n";
        }
        WriteFile(dir_.file("map.pfb"), map);
        WriteFile(dir_.file("a.txt"), a);
        WriteFile(dir_.file("list"), dir_.file("a.txt") + "\tA\n" + dir_.file("a.txt") + "\tB\n");
        WriteFile(dir_.file("results"),
                  "A\t2\t21\t30\t10\t30000\t39000\t9001\trs20\trs29\t1\t7.5\t7.5\t0.001\n");
        options_ = PlotOptionsIn(dir_);
    }

    // A mosaic table of the given rows (sample, start, end, type, bdev).
    void WriteMosaic(
        const std::vector<std::tuple<const char*, int, int, MosaicType, double>>& rows) {
        std::vector<MosaicTableRow> table;
        for (const auto& [sample, start, end, type, bdev] : rows) {
            MosaicTableRow row{sample, {}};
            row.event.chr = "2";
            row.event.arm = "NA";
            row.event.start = start;
            row.event.end = end;
            row.event.markers = (end - start) / 1000 + 1;
            row.event.type = type;
            row.event.bdev = bdev;
            row.event.cellFraction = 2 * bdev;
            row.event.lod = 30.0;
            table.push_back(row);
        }
        std::string text = MosaicTableHeader();
        for (const MosaicTableRow& row : table) AppendMosaicRows(text, row.sample, {row.event});
        WriteFile(dir_.file("mosaic.tsv"), text);
        options_.mosaicPath = dir_.file("mosaic.tsv");
    }

    TempDir dir_;
    PlotOptions options_;
};

// Whether row y of the PNG at path holds, between columns x0 and x1, a pixel of colour rgb.
bool RowHasColour(const std::string& path, int y, int x0, int x1, std::uint32_t rgb) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    bool found = false;
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(image);
        const unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        for (int x = x0; x <= x1 && !found; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, data + static_cast<std::ptrdiff_t>(y) * stride + 4 * x, 4);
            found = (pixel & 0xffffff) == rgb;
        }
    }
    cairo_surface_destroy(image);
    return found;
}

constexpr std::uint32_t kCnLohGreen = 0x1e8449;

// Each event gets a picture after the sample's calls (a sample with events and no call gets
// a page): its strip above the LRR and its BAF split at 1/2 +- bdev in the event's colour,
// and the overview marks it.
TEST_F(MosaicPlotTest, EventsAreDrawnWithTheirBafSplit) {
    WriteMosaic({{"A", 60000, 150000, MosaicType::CnLoh, 0.25},
                 {"B", 100000, 180000, MosaicType::Loss, 0.06}});
    EXPECT_EQ(RunPlot(options_), 3);
    const std::string pageA = ReadFile(dir_.file("plots/samples/A.html"));
    EXPECT_NE(pageA.find("A/call1_chr2_30000_39000.png"), std::string::npos);
    EXPECT_NE(pageA.find("A/mosaic1_chr2_60000_150000.png"), std::string::npos);
    EXPECT_NE(pageA.find("mosaic cnloh, CF 0.500"), std::string::npos);
    EXPECT_NE(ReadFile(dir_.file("plots/samples/B.html")).find("B/mosaic1_chr2_100000_180000.png"),
              std::string::npos);

    // The event's window runs from 60000 - 90000 to 150000 + 90000 across 870 pixels from 70:
    // its middle, 105000, lies at x = 70 + 870 * 120000 / 270000 = 457.
    const std::string event = dir_.file("plots/samples/A/mosaic1_chr2_60000_150000.png");
    const double bafTop = 44 + 238 + 34, bafScale = 238 / 1.06;
    const int upper = static_cast<int>(bafTop + bafScale * (1.03 - 0.75));
    const int lower = static_cast<int>(bafTop + bafScale * (1.03 - 0.25));
    for (const int y : {upper, lower, 38})
        EXPECT_TRUE(RowHasColour(event, y, 440, 475, kCnLohGreen)) << y;
    // Not beyond the event, nor at 1/2.
    EXPECT_FALSE(RowHasColour(event, upper, 75, 150, kCnLohGreen));
    EXPECT_FALSE(
        RowHasColour(event, static_cast<int>(bafTop + bafScale * 0.53), 440, 475, kCnLohGreen));
    // The call's picture marks the part of the event it shows; the overview the whole event.
    EXPECT_TRUE(RowHasColour(dir_.file("plots/samples/A/call1_chr2_30000_39000.png"), 38, 800, 955,
                             kCnLohGreen));
    EXPECT_TRUE(RowHasColour(dir_.file("plots/samples/A/genome.png"), 38, 70, 1380, kCnLohGreen));
}

// An empty table leaves the call pictures as they are without --mosaic.
TEST_F(MosaicPlotTest, NoEventsDrawNothingMore) {
    EXPECT_EQ(RunPlot(options_), 1);
    const std::string picture = "plots/samples/A/call1_chr2_30000_39000.png";
    const std::string plain = ReadFile(dir_.file(picture));
    WriteMosaic({});
    EXPECT_EQ(RunPlot(options_), 1);
    EXPECT_TRUE(ReadFile(dir_.file(picture)) == plain);
}

}  // namespace
}  // namespace arraycnv
