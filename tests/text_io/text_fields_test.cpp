#include "text_io/text_fields.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace arraycnv {
namespace {

TEST(SplitTabs, GivesEveryFieldBetweenTabsWhereverTheTabsFall) {
    // Lines of every length up to a few blocks of sixteen bytes, tabs at random places,
    // including next to each other and at either end.
    std::mt19937 random(5);
    std::vector<std::string_view> fields;
    for (int n = 0; n < 3000; ++n) {
        std::string line(random() % 70, 'a');
        for (char& c : line) c = random() % 4 == 0 ? '\t' : static_cast<char>('a' + random() % 26);
        std::vector<std::string> expected(1);
        for (char c : line) {
            if (c == '\t')
                expected.emplace_back();
            else
                expected.back() += c;
        }
        SplitTabs(line, fields);
        ASSERT_EQ(fields.size(), expected.size()) << line;
        for (std::size_t i = 0; i < fields.size(); ++i) ASSERT_EQ(fields[i], expected[i]) << line;
    }
}

}  // namespace
}  // namespace arraycnv
