// The built caller finds duplications planted in a sample on a small reference.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "support/tiny_reference.h"

namespace arraycnv::testing {
namespace {

std::vector<std::vector<std::string>> Rows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
        rows.push_back(fields);
    }
    return rows;
}

TEST(DuplicationRun, PlantedDuplicationsAreCalledAsTypeThree) {
    TempDir dir;
    const std::vector<int> markers = {300, 200};
    WriteTinyReference(dir.path(), markers);
    // Chromosome 1: 24 raised markers, longer than a first-scan window, so they are called
    // through a long region and its re-scan. Chromosome 2: 14 raised markers, a strong
    // candidate of the first scan kept as it is.
    struct Planted {
        int chr, first, last;
    };
    const Planted planted[] = {{1, 100, 123}, {2, 60, 73}};
    std::vector<PlantedSignal> signals;
    for (const Planted& p : planted) signals.push_back({p.chr, p.first, p.last, 1.0f});
    WriteFile(dir.file("dup.txt"), TinySampleFile(markers, signals, 5));
    WriteFile(dir.file("list.txt"), "dup.txt D1\n");

    const CommandResult r = RunCommand(
        std::string(ARRAYCNV_BIN_DIR) + "/arraycnv --callcnv --filelist list.txt --outfile out.txt",
        dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = Rows(ReadFile(dir.file("out.txt")));
    for (const Planted& p : planted) {
        int calls = 0;
        for (const auto& f : rows) {
            ASSERT_EQ(f.size(), 14u);
            if (f[10] != "3" || std::stoi(f[1]) != p.chr) continue;
            ++calls;
            // Fields 3 and 4 are 1-based marker indices; the call lies within the planted
            // markers and covers most of them.
            const int first = std::stoi(f[2]) - 1, last = std::stoi(f[3]) - 1;
            EXPECT_GE(first, p.first) << p.chr;
            EXPECT_LE(last, p.last) << p.chr;
            EXPECT_GE(last - first + 1, (p.last - p.first + 1) * 3 / 4) << p.chr;
            EXPECT_EQ(f[8], "rs" + std::to_string(p.chr) + "_" + std::to_string(first));
            // A duplication is written when its duplication score (field 13) reaches 4.
            EXPECT_GE(std::stof(f[12]), 4.0f);
        }
        EXPECT_EQ(calls, 1) << "chromosome " << p.chr << "\n" << ReadFile(dir.file("out.txt"));
    }
}

}  // namespace
}  // namespace arraycnv::testing
