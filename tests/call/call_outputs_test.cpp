/*
 * Checks how the results of a calling run reach the disk and how one classic result line becomes a
 * table row. CallOutputs gathers samples in a work folder with a journal, and the outputs take
 * their final names at finish(); a later object with the same key can resume what was left. The
 * tests imitate stopped runs by ending a scope without finish() and by editing the work files,
 * then compare the final files byte for byte.
 */
#include "call/call_outputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "formats/qc_table.h"
#include "call/call_rows.h"
#include "text_io/input_error.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::ReadFile;
using testing::TempDir;

// A QC row of sample id with the verdict in its column.
std::string QcRowOf(const std::string& id, const std::string& verdict) {
    // The id is column 0, the loop fills columns 1 to 14, and so the verdict lands in column 15,
    // where QcVerdictOf looks for it.
    std::string row = id;
    for (int k = 1; k < 15; ++k) row += "\t0";
    return row + "\t" + verdict + "\tnone\n";
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next step reads it.
void AppendBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

TEST(CallOutputs, ResumeCutsWhatFollowsTheLastWholeSample) {
    TempDir dir;
    const CallOutputPaths paths = CallOutputPathsOf(dir.file("run"), "");
    {
        CallOutputs outputs(paths, "key", false, false);
        outputs.addSample("A", "A rows\n", QcRowOf("A", "pass"), "A lines\n");
        outputs.addSample("B", "", QcRowOf("B", "fail"), "");
        // A stop in the middle of the next sample: its bytes in some files, a cut journal line.
        AppendBytes(paths.workDir + "/calls.tsv", "C half");
        AppendBytes(paths.workDir + "/qc.tsv", "C\t0");
        AppendBytes(paths.workDir + "/journal", "S\tC\t12");
    }
    // A resume under another key is refused, and the refusal must leave the work folder as it was,
    // because the next block resumes it.
    EXPECT_THROW(CallOutputs(paths, "other key", false, true), InputError);
    {
        CallOutputs outputs(paths, "key", false, true);
        // A and B count; the cut journal line of C does not.
        EXPECT_EQ(outputs.samplesDone(), 2);
        // C is added again in full. Had the tails not been cut, "C half" would stand before its
        // rows.
        outputs.addSample("C", "C rows\n", QcRowOf("C", "pass"), "C lines\n");
        // The lines cover samples from before the stop as well as C; B contributed none.
        EXPECT_EQ(outputs.resultLines(), "A lines\nC lines\n");
        outputs.finish();
    }
    EXPECT_EQ(ReadFile(paths.calls), CallsHeader() + "A rows\nC rows\n");
    EXPECT_EQ(ReadFile(paths.qc),
              QcHeader() + QcRowOf("A", "pass") + QcRowOf("B", "fail") + QcRowOf("C", "pass"));
    // B failed QC, so it keeps its QC row but is left out of the pass list.
    EXPECT_EQ(ReadFile(paths.pass), "A\nC\n");
    EXPECT_EQ(ReadFile(paths.results), "A lines\nC lines\n");
    EXPECT_FALSE(std::filesystem::exists(paths.workDir));
}

TEST(CallOutputs, OutputsOnlyAppearWhole) {
    TempDir dir;
    const CallOutputPaths paths = CallOutputPathsOf(dir.file("run"), "");
    {
        CallOutputs outputs(paths, "key", false, false);
        outputs.addSample("A", "A rows\n", QcRowOf("A", "pass"), "");
        EXPECT_FALSE(std::filesystem::exists(paths.calls));
    }
    // A resume of a run with nothing done yet starts it afresh.
    std::filesystem::resize_file(paths.workDir + "/journal", 10);
    CallOutputs outputs(paths, "key", false, true);
    EXPECT_EQ(outputs.samplesDone(), 0);
    outputs.finish();
    // A's rows were written before the journal was cut, yet without a journal entry they must not
    // come back.
    EXPECT_EQ(ReadFile(paths.calls), CallsHeader());
    EXPECT_EQ(ReadFile(paths.pass), "");
}

// A run stopped while it named its outputs is resumed by naming the rest.
TEST(CallOutputs, AStopWhileNamingTheOutputsIsFinishedByResume) {
    TempDir dir;
    const CallOutputPaths paths = CallOutputPathsOf(dir.file("run"), "");
    std::string journal;
    {
        CallOutputs outputs(paths, "key", false, false);
        outputs.addSample("A", "A rows\n", QcRowOf("A", "pass"), "");
        // Copied before finish(), which removes the work folder and the journal with it.
        journal = ReadFile(paths.workDir + "/journal");
        outputs.finish();
    }
    const std::string calls = ReadFile(paths.calls);
    std::filesystem::create_directory(paths.workDir);
    // Only the calls table goes back under its work name; the other outputs keep their final
    // names, as after a stop between two renames.
    std::filesystem::rename(paths.calls, paths.workDir + "/calls.tsv");
    testing::WriteFile(paths.workDir + "/journal", journal + "F\t\t0\t0\t0\n");
    EXPECT_THROW(CallOutputs(paths, "key", false, false), InputError);
    CallOutputs resumed(paths, "key", false, true);
    // No finish() follows: the constructor itself names the remaining file and removes the work
    // folder.
    EXPECT_TRUE(resumed.alreadyWhole());
    EXPECT_EQ(ReadFile(paths.calls), calls);
    EXPECT_EQ(ReadFile(paths.pass), "A\n");
    EXPECT_FALSE(std::filesystem::exists(paths.workDir));
}

TEST(CallRows, TypeAndCopyNumberFollowTheTypeCode) {
    // The row drops the two marker indexes, the length and the field before p. Its quality is -10
    // log10(p): 0.001 gives 30 and 1e-05 gives 50, while p = 0, which has no finite logarithm,
    // gives 100.
    const struct {
        const char* line;
        const char* row;
    } cases[] = {
        {"S\t3\t5\t9\t5\t5000\t9000\t4001\tm5\tm9\t1\t12.5\t2.5\t0.001\n",
         "S\t3\t5000\t9000\t5\tm5\tm9\tDEL\t1\t12.5\t0.001\t30\tpass\n"},
        {"S\tchr2\t1\t3\t3\t10\t30\t21\ta\tc\t0\t40\t13.3\t0.01\n",
         "S\tchr2\t10\t30\t3\ta\tc\tHOMDEL\t0\t40\t0.01\t20\tpass\n"},
        {"S\t7\t1\t4\t4\t10\t40\t31\ta\td\t3\t8\t2\t0\n",
         "S\t7\t10\t40\t4\ta\td\tDUP\t3\t8\t0\t100\tpass\n"},
        // A gain of a male's one copy of X.
        {"S\tX\t1\t4\t4\t10\t40\t31\ta\td\t2\t8\t2\t1e-05\n",
         "S\tX\t10\t40\t4\ta\td\tDUP\t2\t8\t1e-05\t50\tpass\n"},
    };
    for (const auto& c : cases) {
        std::string out;
        AppendCallsRows(out, c.line, "pass", "test");
        EXPECT_EQ(out, c.row);
    }
    std::string out;
    EXPECT_THROW(AppendCallsRows(out, "S\t7\t1\n", "pass", "test"), InputError);
}

TEST(CallRows, TheVerdictIsTheQcTablesColumn) {
    EXPECT_EQ(QcVerdictOf(QcRowOf("A", "fail")), "fail");
    EXPECT_EQ(QcVerdictOf(""), "NA");
    // The column the verdict is read from is the table's QC column.
    std::vector<std::string> header = testing::TabFields(
        QcHeader().substr(0, QcHeader().size() - 1));
    // Guards the index below, which would otherwise read past the end of a shorter header.
    ASSERT_GT(header.size(), 15u);
    EXPECT_EQ(header[15], "QC");
}

}  // namespace
}  // namespace arraycnv
