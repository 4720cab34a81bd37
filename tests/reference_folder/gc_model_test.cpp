/*
 * Reads GC tables from a temporary file against a three-marker map passed in as a lookup function,
 * and checks the values, names and counts that come back. Values lie as percent[column][marker],
 * so the second index is the marker's place in the map and not its row in the table. Tables that
 * cannot be used must end in an InputError whose text locates the fault. A written table is
 * compared as text and then read again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "reference_folder/gc_model.h"
#include "text_io/input_error.h"
#include "support/test_files.h"

namespace arraycnv::testing {
namespace {

// A map of three markers, a, b and c at indices 0, 1 and 2.
int IndexOf(std::string_view name) {
    // std::less<> lets find compare a string_view directly, without building a std::string for
    // each lookup.
    static const std::map<std::string, int, std::less<>> kIndex = {{"a", 0}, {"b", 1}, {"c", 2}};
    const auto it = kIndex.find(name);
    return it == kIndex.end() ? -1 : it->second;
}

TEST(GcTable, ReadsHeaderColumnsMissingValuesAndLeavesOutOtherMarkers) {
    TempFile file("gc.txt");
    GcTableCounts counts;
    // The rows mix tabs, runs of spaces and CRLF ends, and c comes before a. The second row of a
    // must not replace the first: 38.25 stays and 99 is dropped.
    const GcCovariates gc = ReadGcTable(file.write("Name Chr Position GC GC50000\r\n"
                                                   "c\t1\t30\t41.5\tNA\r\n"
                                                   "x\t2\t10\t40\t40\r\n"
                                                   "a   1   10   38.25   45\r\n"
                                                   "a\t1\t10\t99\t99\r\n"),
                                        3, IndexOf, &counts);
    ASSERT_EQ(gc.names, (std::vector<std::string>{"GC", "GC50000"}));
    EXPECT_FLOAT_EQ(gc.percent[0][0], 38.25f);
    EXPECT_FLOAT_EQ(gc.percent[1][0], 45.0f);
    EXPECT_TRUE(std::isnan(gc.percent[0][1]));  // b: not in the table
    EXPECT_FLOAT_EQ(gc.percent[0][2], 41.5f);
    EXPECT_TRUE(std::isnan(gc.percent[1][2]));  // NA
    EXPECT_EQ(counts.rows, 4);
    // The four rows split into 2 matched, 1 unknown (x) and 1 repeated (the second a).
    EXPECT_EQ(counts.matched, 2);
    EXPECT_EQ(counts.unknown, 1);
    EXPECT_EQ(counts.repeated, 1);
    // Only the NA in the row of c counts here; b has no row, so its NaN is not a missing value.
    EXPECT_EQ(counts.missingValues, 1);
}

TEST(GcTable, WithoutHeaderNamesColumnsByNumber) {
    TempFile file("gc.txt");
    const GcCovariates gc = ReadGcTable(file.write("b 1 20 50 60 70\n"), 3, IndexOf);
    // The first GC column carries no number, so the numbering starts with GC2 for the second.
    EXPECT_EQ(gc.names, (std::vector<std::string>{"GC", "GC2", "GC3"}));
    EXPECT_FLOAT_EQ(gc.percent[2][1], 70.0f);
}

TEST(GcTable, BadTablesNameFileLineAndColumn) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"Name Chr Position GC\na 1 10 4x\n",
         "gc.txt:2: column 'GC': expected a GC percent from 0 to 100 or NA, got '4x'"},
        {"Name Chr Position GC\na 1 10 140\n", "gc.txt:2: column 'GC': expected a GC percent"},
        {"Name Chr Position GC\na 1 10\n", "gc.txt:2: 3 fields where the first line has 4"},
        {"Name Chr Position GC\na 1 1e3 40\n", "gc.txt:2: column 'Position': expected an integer"},
        {"Name Chr Position\n", "gc.txt:1: expected Name, Chr, Position and GC columns"},
        {"Name Chr Position GC\nx 1 10 40\ny 1 20 40\n",
         "shares no marker name with the marker map (2 rows read)"},
        {"", "is empty"},
    };
    TempFile file("gc.txt");
    for (const Case& c : cases) {
        try {
            ReadGcTable(file.write(c.text), 3, IndexOf);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const InputError& error) {
            // A fragment is enough, since the message may hold more around it.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << error.what() << "\nexpected: " << c.message;
        }
    }
    EXPECT_THROW(ReadGcTable(file.path() + ".absent", 3, IndexOf), InputError);
}

TEST(GcTable, WritesWhatItReadsBack) {
    TempFile file("gc.txt");
    GcCovariates gc;
    gc.names = {"GC", "GC50000"};
    // One inner list for each GC column, with NAN where a marker has no value.
    gc.percent = {{38.25f, NAN, 41.5f}, {45.0f, 50.125f, NAN}};
    WriteGcTable(file.path(), {"a", "b", "c"}, {1, 1, 2}, {10, 20, 30}, gc);
    EXPECT_EQ(ReadFile(file.path()),
              "Name\tChr\tPosition\tGC\tGC50000\n"
              "a\t1\t10\t38.250\t45.000\n"
              "b\t1\t20\tNA\t50.125\n"
              "c\t2\t30\t41.500\tNA\n");
    const GcCovariates back = ReadGcTable(file.path(), 3, IndexOf);
    EXPECT_EQ(back.names, gc.names);
    EXPECT_FLOAT_EQ(back.percent[1][1], 50.125f);
}

TEST(GcTable, LivesBesideTheMarkerMap) {
    EXPECT_EQ(GcModelPath("./configfile/Illumina.550k.pfb"), "./configfile/Illumina.550k.gcmodel");
    // Only the .pfb ending is replaced; another extension stays and .gcmodel is appended.
    EXPECT_EQ(GcModelPath("map.txt"), "map.txt.gcmodel");
}

}  // namespace
}  // namespace arraycnv::testing
