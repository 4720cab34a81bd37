#include "text_io/write_failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "formats/truth_file.h"
#include "model/marker_map.h"
#include "reference_folder/score_tail.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

// A full disk and a missing folder read apart: every writer's message carries the system's
// reason, whether it writes through a stream or a FILE, fails at the open or at the close.
TEST(WriteFailure, WritersNameTheFileAndTheSystemsReason) {
    const testing::TempDir dir;
    MarkerMap map;
    map.name = {"rs1"};
    map.chr = {1};
    map.pos = {100};
    map.pfb = {0.5};
    const struct {
        const char* kind;
        std::function<void(const std::string&)> write;
    } writers[] = {
        {"Truth file", [](const std::string& path) { WriteTruthFile(path, {}); }},
        {"Marker map file", [&map](const std::string& path) { WriteMarkerMapFile(path, map); }},
        {"Score tail file", [](const std::string& path) { WriteScoreTailFile(path, {}, 10); }},
    };
    const std::pair<std::string, int> places[] = {{"/dev/full", ENOSPC},
                                                  {dir.file("absent/file"), ENOENT}};
    for (const auto& writer : writers)
        for (const auto& [path, error] : places) {
            try {
                writer.write(path);
                ADD_FAILURE() << writer.kind << " written to " << path;
            } catch (const InputError& e) {
                // "created" or "written", as the writer failed at the open or later.
                const std::string message = e.what();
                EXPECT_EQ(
                    message.rfind(std::string(writer.kind) + " " + path + " could not be ", 0), 0u)
                    << message;
                const std::string reason = std::string(": ") + std::strerror(error);
                EXPECT_TRUE(
                    message.size() > reason.size() &&
                    message.compare(message.size() - reason.size(), reason.size(), reason) == 0)
                    << message;
            }
        }
    EXPECT_EQ(std::string(WriteFailure("Table", "t.tsv", 0, "created").what()),
              "Table t.tsv could not be created: the system gave no reason");
}

}  // namespace
}  // namespace arraycnv
