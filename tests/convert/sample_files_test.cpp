#include "convert/sample_files.h"

#include <gtest/gtest.h>

#include <string>

#include "store/input_error.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::ReadFile;
using testing::TempDir;

// Interleaved samples with a small budget: each file is written in many appends, which must
// keep every line once, in order, behind one header.
TEST(SampleFilesTest, ManyFlushesKeepEveryLineInOrder) {
    TempDir dir;
    SampleFiles files(dir.file("out"), 1);
    const int a = files.add("A"), b = files.add("B");
    std::string expectedA = "Name\tBAF\tLRR\n", expectedB = expectedA;
    for (int i = 0; i < 5000; ++i) {
        const std::string name = "rs" + std::to_string(i);
        files.append(a, name, "0.5", std::to_string(i));
        files.append(b, name, "0.25", "-" + std::to_string(i));
        expectedA += name + "\t0.5\t" + std::to_string(i) + "\n";
        expectedB += name + "\t0.25\t-" + std::to_string(i) + "\n";
    }
    files.finish(dir.file("list"));
    EXPECT_EQ(ReadFile(files.path(a)), expectedA);
    EXPECT_EQ(ReadFile(files.path(b)), expectedB);
}

TEST(SampleFilesTest, SampleWithoutLinesStillGetsItsHeader) {
    TempDir dir;
    SampleFiles files(dir.file("out"));
    files.add("lonely");
    files.finish(dir.file("list"));
    EXPECT_EQ(ReadFile(dir.file("out/lonely.txt")), "Name\tBAF\tLRR\n");
}

TEST(SampleFilesTest, RefusesIdsTheSampleListOrFolderCannotHold) {
    TempDir dir;
    SampleFiles files(dir.file("out"));
    files.add("plate/A1");
    EXPECT_EQ(files.path(0), dir.file("out") + "/plate_A1.txt");
    EXPECT_THROW(files.add("plate_A1"), InputError);  // same file name
    EXPECT_THROW(files.add("plate/A1"), InputError);  // twice
    EXPECT_THROW(files.add("two words"), InputError);
    EXPECT_THROW(files.add(""), InputError);
    EXPECT_EQ(files.add(".."), 1);
    EXPECT_EQ(files.path(1), dir.file("out") + "/_...txt");
    EXPECT_THROW(SampleFiles(dir.file("my run")), InputError);
}

// The intensity file is read three tokens at a time: a field with a space would shift every
// later record, so it is refused rather than written.
TEST(SampleFilesTest, RefusesFieldsWithWhiteSpace) {
    TempDir dir;
    SampleFiles files(dir.file("out"));
    const int sample = files.add("S");
    EXPECT_THROW(files.append(sample, "rs 1", "0.5", "0"), InputError);
    EXPECT_THROW(files.append(sample, "rs1", "0.5 1", "0"), InputError);
    EXPECT_THROW(files.append(sample, "rs1", "0.5", "0\t1"), InputError);
    files.append(sample, "rs2", "0.5", "0");
    files.finish(dir.file("list"));
    EXPECT_EQ(ReadFile(files.path(sample)), "Name\tBAF\tLRR\nrs2\t0.5\t0\n");
}

}  // namespace
}  // namespace arraycnv
