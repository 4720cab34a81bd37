/*
 * Writes small marker maps to disk, reads each with ReadMarkerMapFile and passes the path and the
 * map to CheckCallerReadsMapAlike. That check has to pass when the caller's reading of the file
 * matches the map, and otherwise throw an InputError that names the file and the first difference.
 */
#include "simulate/caller_markers.h"

#include <gtest/gtest.h>

#include "text_io/input_error.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

TEST(CheckCallerReadsMapAlike, PassesOnlyWhenTheCallerIndexesTheSameMarkers) {
    const std::string header = "Name\tChr\tPosition\tPFB\n";
    struct Case {
        std::string body;
        std::string message;  // empty: the caller reads the map alike
    };
    // The refused maps differ in one respect each. A repeated rs1 counts twice for the caller but
    // once here, 3 markers against 2. The name chr2 gives the caller no marker on chromosome 2. A
    // PFB of NA makes the caller drop rs1, so its index 1 is already rs2.
    const Case cases[] = {
        {"rs1\t1\t100\t0.5\nrs2\t1\t200\t0.4\ncn3\t2\t50\t2\n", ""},
        // Sorted by name, as vendor maps often are: both sides order by position.
        {"rs10\t1\t300\t0.5\nrs11\t2\t10\t0.5\nrs8\t1\t100\t0.4\nrs9\t1\t200\t0.3\n", ""},
        {"rs1\t1\t100\t0.5\nrs2\t1\t200\t0.4\nrs1\t1\t300\t0.5\n",
         "the caller reads chromosome 1 as 3 markers, the simulator as 2; marker index 3 is "
         "'rs1' for the caller, none here"},
        {"rs1\t1\t100\t0.5\nrs2\tchr2\t200\t0.4\n",
         "chromosome 2 as 0 markers, the simulator as 1"},
        {"rs1\t1\t100\tNA\nrs2\t1\t200\t0.4\n",
         "marker index 1 is 'rs2' for the caller, 'rs1' here"},
    };
    const testing::TempDir dir;
    for (const Case& c : cases) {
        // All cases share one path; each write replaces the map of the case before.
        const std::string path = dir.file("map.pfb");
        testing::WriteFile(path, header + c.body);
        const MarkerMap map = ReadMarkerMapFile(path);
        if (c.message.empty()) {
            EXPECT_NO_THROW(CheckCallerReadsMapAlike(path, map)) << c.body;
            continue;
        }
        try {
            CheckCallerReadsMapAlike(path, map);
            ADD_FAILURE() << "accepted: " << c.body;
        } catch (const InputError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(path), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace arraycnv
