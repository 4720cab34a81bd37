// The fast readers against plain ones: each reading rule written the simple way (a string
// stream taken token by token, strtod and atoi), run on random files that mix the common
// forms with the odd ones, and compared entry by entry, bit for bit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "text_io/input_error.h"
#include "store/intensity.h"
#include "store/intensity_reader.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::TempDir;
using testing::WriteFile;

// The marker map as the plain reader keeps it.
struct PlainMap {
    // Indexed by chromosome number, so entry 0 stays empty.
    std::vector<std::pair<std::string, int>> markers[23];  // (name, position), position order
    // A name listed more than once has one place here, that of its last kept record, though its
    // earlier records stay in markers.
    std::map<std::string, std::pair<int, int>> place;      // name -> (chromosome, index)
    std::string messages;
};

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// A frequency is a number when strtod reads one from it that is written in decimal digits.
bool IsFrequency(const std::string& text) {
    // strtod also reads "nan" and "inf", so the first character after a sign must be a digit or a
    // point. "0.5abc" and "+0.1" pass, "inf" fails on its letter, and "." fails because strtod
    // reads nothing from it.
    const char* begin = text.c_str();
    char* end = nullptr;
    std::strtod(begin, &end);
    const char* first = begin + (text[0] == '+' || text[0] == '-');
    return end != begin && (std::isdigit(static_cast<unsigned char>(*first)) || *first == '.');
}

// Works in three passes: collect the usable records in file order, sort them within each
// chromosome while noting where each one lands, then resolve the names. The last pass needs the
// indexes from the second, because a place is an index after sorting.
PlainMap ReadMapPlainly(const std::string& text) {
    struct Record {
        std::string name;
        int position;
        int chr;
        int order;
    };
    std::vector<Record> records;
    std::istringstream in(text);
    std::string name, label, position, frequency;
    // Line ends count as any other white space, so a missing or extra token shifts the grouping of
    // everything after it. An incomplete group at the end is dropped.
    while (in >> name >> label >> position >> frequency) {
        int chr = 0;
        // Labels are compared as text, so "01", "+1", "1.0" and "chr1" are not chromosome 1.
        for (int c = 1; c <= 22; ++c)
            if (label == std::to_string(c)) chr = c;
        if (chr == 0 || !(StartsWith(name, "cn") || StartsWith(name, "rs")) ||
            !IsFrequency(frequency))
            continue;
        // The order is the record's own index in this list, taken before it is added, so it counts
        // kept records and skips the rejected ones.
        records.push_back(
            {name, std::atoi(position.c_str()), chr, static_cast<int>(records.size())});
    }
    PlainMap map;
    // Indexed by a record's order in the file, and holds its index within its chromosome after
    // sorting.
    std::vector<int> indexOf(records.size());
    for (int c = 1; c <= 22; ++c) {
        std::vector<const Record*> kept;
        for (const Record& r : records)
            if (r.chr == c) kept.push_back(&r);
        // Stability matters: records at the same position keep their file order, and the fast
        // reader is held to the same order.
        std::stable_sort(kept.begin(), kept.end(), [](const Record* a, const Record* b) {
            return a->position < b->position;
        });
        for (std::size_t i = 0; i < kept.size(); ++i) {
            map.markers[c].emplace_back(kept[i]->name, kept[i]->position);
            indexOf[kept[i]->order] = static_cast<int>(i);
        }
        if (!kept.empty())
            map.messages += "\nChromosome " + std::to_string(c) + "\t" +
                            std::to_string(kept.size()) + " SNPs\t ";
    }
    // Runs in file order, so a later record of the same name overwrites the earlier place, even
    // when it lies on another chromosome.
    for (const Record& r : records) map.place[r.name] = {r.chr, indexOf[r.order]};
    return map;
}

// Picks one of the texts at random.
template <std::size_t n>
std::string Pick(std::mt19937& random, const char* const (&texts)[n]) {
    // The array comes by reference, which lets its length n be deduced. A text repeated in the
    // array is drawn more often.
    return texts[random() % n];
}

// White space between two tokens: mostly one space or a line end, now and then another kind.
std::string Gap(std::mt19937& random, bool lineEnd) {
    // Each of these is white space to a stream reading tokens, including the vertical tab, the
    // form feed and a lone carriage return. Several contain line ends, so a record may break
    // between any two tokens.
    static const char* const odd[] = {"  ", "\t", " \t ", "\r\n", "\n\n", "\v", "\f", "\r", "\n  "};
    if (random() % 12 == 0) return Pick(random, odd);
    return lineEnd ? (random() % 2 == 0 ? "\n" : "\r\n") : (random() % 3 == 0 ? "\t" : " ");
}

// A random marker map of about count records over the given names.
std::string RandomMap(std::mt19937& random, const std::vector<std::string>& names, int count) {
    // Five labels name autosomes; the others must cause the record to be dropped, including those
    // that a numeric conversion would accept as 1.
    static const char* const labels[] = {"1", "2",  "3",    "22", "7",  "X",   "Y", "23",
                                         "0", "MT", "chr1", "01", "-1", "1.0", "+1"};
    // Signs, leading zeros, trailing letters and values around and beyond the limits of int. "100"
    // is listed twice to make ties in position more common.
    static const char* const positions[] = {"100",
                                            "100",
                                            "2000",
                                            "55",
                                            "-7",
                                            "+30",
                                            "007",
                                            "1.5e6",
                                            "12abc",
                                            "abc",
                                            "0",
                                            "2147483647",
                                            "-2147483648",
                                            "4294967297",
                                            "99999999999999999999",
                                            "-99999999999999999999"};
    // Mixes numbers that keep the record, such as "1e-3" and "0.5abc", with texts that drop it,
    // such as "NA", "nan" and "+-1".
    static const char* const frequencies[] = {"0.5",  "0.25",   "2",   ".5", "+0.1", "-1",
                                              "1e-3", "0.5abc", "NA",  "-",  ".",    "nan",
                                              "inf",  "x",      "PFB", "+-1"};
    // The header has four tokens, so it forms one group that is rejected by its label and leaves
    // the records aligned.
    std::string text = random() % 4 == 0 ? "Name\tChr\tPosition\tPFB\n" : "";
    for (int r = 0; r < count; ++r) {
        const std::string position = random() % 3 == 0 ? Pick(random, positions)
                                                       : std::to_string(random() % 5000);
        // Chromosomes are mostly 1 to 4, so the few hundred records crowd together and give shared
        // positions and repeated names.
        std::string fields[4] = {
            names[random() % names.size()],
            random() % 3 == 0 ? Pick(random, labels) : std::to_string(1 + random() % 4), position,
            random() % 4 == 0 ? Pick(random, frequencies) : "0.5"};
        // About one record in sixty has 3 to 5 tokens. With 5 the name is written again at the
        // end, and the following groups start one token late.
        const int tokens = random() % 60 == 0 ? 3 + static_cast<int>(random() % 3)
                                              : 4;  // shifts the grouping
        for (int t = 0; t < tokens; ++t) text += fields[t % 4] + Gap(random, t == tokens - 1);
    }
    // Without the trailing white space the last token ends at the end of the file, which a reader
    // must still take as complete.
    if (random() % 2 == 0) text.erase(text.find_last_not_of(" \t\r\n\v\f") + 1);
    return text;
}

// Returns distinct numbered names, none of them repeated, followed by nine odd ones.
// SampleTrialMap relies on the odd names being last and on there being nine of them, so a change
// to this list has to be made there too.
std::vector<std::string> MarkerNamingRule(std::mt19937& random, int distinct) {
    // The bare prefixes "rs" and "cn" count as marker names, while "r", "c", "Rs1" and the
    // upper-case ones do not. The last entry carries bytes outside ASCII.
    static const char* const odd[] = {"SNP_A-1", "CN_1", "r",        "c",          "Rs1",
                                      "rs",      "cn",   "cnvi0001", "rs1\xc3\xa9"};
    std::vector<std::string> names;
    for (int i = 0; i < distinct; ++i)
        names.push_back((random() % 5 == 0 ? "cn" : "rs") + std::to_string(i));
    for (const char* name : odd) names.push_back(name);
    return names;
}

TEST(PlainReaders, MarkerMapMatchesAPlainStreamReader) {
    std::mt19937 random(31);
    for (int trial = 0; trial < 300; ++trial) {
        const std::vector<std::string> names = MarkerNamingRule(
            random, 5 + static_cast<int>(random() % 200));
        const std::string text = RandomMap(random, names, 1 + static_cast<int>(random() % 300));
        const PlainMap expected = ReadMapPlainly(text);
        TempDir dir;
        WriteFile(dir.file("map.pfb"), text);
        Intensity store;
        store.InitialIntensity();
        ::testing::internal::CaptureStderr();
        // The reader must throw exactly when the plain reading keeps no marker: the handler
        // requires an empty map, and the check after it a non-empty one. The handler also ends the
        // capture, because googletest allows one capture of standard error at a time and the next
        // trial starts another.
        try {
            store.readMAPFile(dir.file("map.pfb"));
        } catch (const InputError&) {
            ::testing::internal::GetCapturedStderr();
            ASSERT_TRUE(expected.place.empty()) << text;
            continue;
        }
        ASSERT_EQ(::testing::internal::GetCapturedStderr(), expected.messages) << text;
        ASSERT_FALSE(expected.place.empty()) << text;
        // Counts the markers of the chromosomes already passed, which is where the current one
        // must start, even if it is empty.
        int total = 0;
        for (int c = 1; c <= 22; ++c) {
            const int count = static_cast<int>(expected.markers[c].size());
            ASSERT_EQ(store.markerCount[c], count) << "chromosome " << c << "\n" << text;
            ASSERT_EQ(store.chrStart[c], total) << c;
            total += count;
            for (int i = 0; i < count; ++i) {
                ASSERT_EQ(store.markerName[c][i], expected.markers[c][i].first)
                    << c << " " << i << "\n"
                    << text;
                ASSERT_EQ(store.markerPosition[c][i], expected.markers[c][i].second)
                    << c << " " << i;
            }
        }
        ASSERT_EQ(store.chrStart[23], total);
        // Goes through the names offered to the map, not those kept, so names that were rejected
        // or never drawn are looked up as well and must give chromosome 0 and index 0.
        for (const std::string& name : names) {
            const auto it = expected.place.find(name);
            const std::pair<int, int> place = it == expected.place.end() ? std::pair{0, 0}
                                                                         : it->second;
            ASSERT_EQ(store.chrOfMarker(name), place.first) << name << "\n" << text;
            ASSERT_EQ(store.indexOfMarker(name), place.second) << name << "\n" << text;
        }
    }
}

// The signal of a field as the plain reader converts it: strtod's leading number rounded to
// single precision; "no number" when strtod reads none or the value is not finite.
bool PlainSignal(const std::string& text, float& value) {
    // The value is stored even when the answer is false, so callers have to test the result before
    // using it. "1e39" is a finite double but too large for a float, so it counts as no number,
    // while "1e-46" rounds to zero and is a valid signal.
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    value = static_cast<float>(parsed);
    return end != text.c_str() && std::isfinite(value);
}

// Random signal texts: decimals of every length (the fast path and past it), exponents down
// to the denormals, and the spellings of no number.
std::string RandomSignal(std::mt19937& random) {
    // Partial numbers count by their leading part: "1,5" gives 1 and "1e+" gives 1. The small and
    // large exponents sit around the limits of single precision.
    static const char* const odd[] = {"NaN",    "nan",
                                      "NAN",    "-nan",
                                      "inf",    "-Infinity",
                                      "NA",     ".",
                                      "-",      "+",
                                      "1.5abc", "-0",
                                      "+.5",    "5.",
                                      "1e",     "1e+",
                                      "1.e2",   "-1E-2x",
                                      "1,5",    "1e-40",
                                      "1e-46",  "3.4028235e38",
                                      "1e39",   "1e400",
                                      "1e-400", "0.1000000000000000055511151231257827",
                                      "+-1",    "--1"};
    if (random() % 6 == 0) return Pick(random, odd);
    std::string text = random() % 3 == 0 ? "-" : random() % 10 == 0 ? "+" : "";
    // Usually 1 to 9 digits; one time in four the range reaches 40, far more than a double can
    // hold exactly.
    const int digits = 1 + static_cast<int>(random() % (random() % 4 == 0 ? 40 : 9));
    const int point = static_cast<int>(random() % (digits + 1));
    for (int d = 0; d < digits; ++d) {
        // A point drawn at 0 or at digits is never written, so those draws give whole numbers.
        // Forms such as ".5" and "5." come from the odd list instead.
        if (d == point && d > 0) text += '.';
        text += static_cast<char>('0' + random() % 10);
    }
    // Exponents run from -60 to 29, which takes short decimals below the smallest float and the
    // longest ones beyond the largest.
    if (random() % 8 == 0) text += "e" + std::to_string(static_cast<int>(random() % 90) - 60);
    return text;
}

// The signals a reader placed against the plain reading's, bit for bit.
void ExpectSignals(const Vector<float>& lrr, const Vector<float>& baf,
                   const std::vector<float>& plainLRR, const std::vector<float>& plainBAF,
                   const std::string& text) {
    // The lengths are compared first because the loop indexes the plain vectors by the reader's
    // length. A failed assertion leaves this function but not the test that called it.
    ASSERT_EQ(lrr.dim(), static_cast<int>(plainLRR.size()));
    ASSERT_EQ(baf.dim(), static_cast<int>(plainBAF.size()));
    for (int g = 0; g < lrr.dim(); ++g) {
        // Bytes are compared because == would accept -0 for 0, and the text "-0" must keep its
        // sign.
        ASSERT_EQ(std::memcmp(&lrr[g], &plainLRR[g], sizeof(float)), 0)
            << g << ": " << lrr[g] << " " << plainLRR[g] << "\n"
            << text;
        ASSERT_EQ(std::memcmp(&baf[g], &plainBAF[g], sizeof(float)), 0)
            << g << ": " << baf[g] << " " << plainBAF[g] << "\n"
            << text;
    }
}

// The map of a sample-file trial: every third a random one (names listed twice likely), the
// others of distinct names on three chromosomes.
std::string SampleTrialMap(std::mt19937& random, const std::vector<std::string>& names, int trial) {
    if (trial % 3 == 0) return RandomMap(random, names, 1 + static_cast<int>(random() % 200));
    std::string text;
    // Stops before the nine odd names at the end of the list. At least five numbered names remain,
    // so these maps always hold a marker; chromosomes go 1, 2, 3 in turn, and positions below 1000
    // may still tie.
    for (int i = 0; i + 9 < static_cast<int>(names.size()); ++i)
        text += names[i] + " " + std::to_string(1 + i % 3) + " " + std::to_string(random() % 1000) +
                " 0.5\n";
    return text;
}

// Reads mapText, written into dir, into store, its messages dropped.
void LoadMap(Intensity& store, const TempDir& dir, const std::string& mapText) {
    // The map must hold at least one marker, or readMAPFile throws; the tests check that with
    // ReadMapPlainly before they call this.
    WriteFile(dir.file("map.pfb"), mapText);
    store.InitialIntensity();
    ::testing::internal::CaptureStderr();
    store.readMAPFile(dir.file("map.pfb"));
    ::testing::internal::GetCapturedStderr();
}

TEST(PlainReaders, SampleFileMatchesAPlainStreamReader) {
    std::mt19937 random(47);
    for (int trial = 0; trial < 200; ++trial) {
        const std::vector<std::string> names = MarkerNamingRule(
            random, 5 + static_cast<int>(random() % 150));
        const std::string mapText = SampleTrialMap(random, names, trial);
        const PlainMap map = ReadMapPlainly(mapText);
        if (map.place.empty()) continue;
        TempDir dir;
        Intensity store;
        LoadMap(store, dir, mapText);

        // Records mostly in map order (the reader guesses the next marker), some shuffled.
        std::vector<std::string> order;
        // Chromosome by chromosome in position order, which is the order of the store's own
        // places.
        for (int c = 1; c <= 22; ++c)
            for (const auto& marker : map.markers[c]) order.push_back(marker.first);
        // Twenty more names, some a second time and some not in the map. A repeated marker must
        // end with the values of its last record, and an unknown one must not disturb its
        // neighbours.
        for (int i = 0; i < 20; ++i) order.push_back(names[random() % names.size()]);
        if (trial % 2 == 0) std::shuffle(order.begin(), order.end(), random);
        for (int sample = 0; sample < 2; ++sample) {  // the second sample must not see the first
            // The first line is dropped whatever it holds. "rs0 0.1 0.2" looks like a record and
            // must still be ignored, and with the empty header the first record is lost in the
            // same way.
            static const char* const headers[] = {"", "Name BAF LRR\n", "rs0 0.1 0.2\r\n",
                                                  "Name\tS1.B Allele Freq\tS1.Log R Ratio\r\n"};
            std::string text = Pick(random, headers);
            for (const std::string& name : order) {
                // Leaves out about a quarter of the names, so some markers must keep their initial
                // values.
                if (random() % 4 == 0) continue;
                // Now and then a record has 2 to 4 tokens, which shifts the groups of three that
                // follow, so that signals may be taken for names.
                const int tokens = random() % 80 == 0 ? 2 + static_cast<int>(random() % 3) : 3;
                const std::string fields[3] = {name, RandomSignal(random), RandomSignal(random)};
                for (int t = 0; t < tokens; ++t)
                    text += fields[t % 3] + Gap(random, t == tokens - 1);
            }
            if (random() % 2 == 0) text.erase(text.find_last_not_of(" \t\r\n\v\f") + 1);

            const int total = store.chrStart[23];
            // A marker without a signal has LRR -1000 and BAF 0, whether it was not listed or was
            // listed without usable numbers.
            std::vector<float> lrr(total, -1000.0f), baf(total, 0.0f);
            std::vector<bool> named(total, false);
            std::istringstream in(text);
            std::string header, name, bafText, lrrText;
            std::getline(in, header);
            while (in >> name >> bafText >> lrrText) {
                const auto it = map.place.find(name);
                if (it == map.place.end()) continue;
                // Signals of all chromosomes lie in one array: the start of the marker's
                // chromosome plus its index there.
                const int g = store.chrStart[it->second.first] + it->second.second;
                // Set before the signals are parsed, so a marker listed with "NA" still counts as
                // found, and one listed twice counts once.
                named[g] = true;
                float b, l;
                // One unusable value blanks both signals, and this also replaces good values from
                // an earlier record of the same marker. When the first conversion fails the second
                // is not tried, and l stays unread.
                const bool present = PlainSignal(bafText, b) && PlainSignal(lrrText, l);
                baf[g] = present ? b : 0.0f;
                lrr[g] = present ? l : -1000.0f;
            }
            WriteFile(dir.file("sample.txt"), text);
            ASSERT_EQ(store.readINTFileAllChr(dir.file("sample.txt")), 0);
            ExpectSignals(store.LRR, store.BAF, lrr, baf, text);
            // Small read blocks put block edges inside records and tokens.
            Vector<float> blockLRR, blockBAF;
            // Blocks of 1 to 48 bytes can be shorter than a single token, so a token may have to
            // be put together from several reads.
            const std::size_t block = 1 + random() % 48;
            const IntensityFileRead read = ReadIntensityFileInBlocks(store, dir.file("sample.txt"),
                                                                     blockLRR, blockBAF, block);
            ASSERT_TRUE(read.opened);
            EXPECT_EQ(read.markersFound, std::count(named.begin(), named.end(), true)) << text;
            ExpectSignals(blockLRR, blockBAF, lrr, baf,
                          "block size " + std::to_string(block) + ":\n" + text);
        }
    }
}

// The plain export reading: lines, the header's columns, tab-separated fields.
struct PlainExportColumns {
    // Columns count from 0, and -1 means not found.
    int name = -1, baf = -1, lrr = -1;
};

PlainExportColumns ExportColumnsPlainly(const std::string& header) {
    PlainExportColumns columns;
    const std::vector<std::string> fields = testing::TabFields(header);
    for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
        const std::string& f = fields[i];
        // Signal columns are known by their ending, since a sample name may come first, as in
        // "S1.Log R Ratio".
        auto endsWith = [&](const std::string& tail) {
            return f.size() >= tail.size() &&
                   f.compare(f.size() - tail.size(), tail.size(), tail) == 0;
        };
        // The first match wins. When a plain "Log R Ratio" column precedes "S1.Log R Ratio", the
        // signals come from the plain one.
        if (columns.name < 0 && (f == "Name" || f == "SNP Name")) columns.name = i;
        if (columns.baf < 0 && endsWith("B Allele Freq")) columns.baf = i;
        if (columns.lrr < 0 && endsWith("Log R Ratio")) columns.lrr = i;
    }
    return columns;
}

std::string TrimPlainly(const std::string& text) {
    const char* const space = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(space);
    // A field of nothing but white space has no first character to keep and becomes the empty
    // name.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

TEST(PlainReaders, ExportFileMatchesAPlainLineReader) {
    std::mt19937 random(53);
    for (int trial = 0; trial < 120; ++trial) {
        const std::vector<std::string> names = MarkerNamingRule(
            random, 5 + static_cast<int>(random() % 150));
        const std::string mapText = SampleTrialMap(random, names, trial);
        const PlainMap map = ReadMapPlainly(mapText);
        if (map.place.empty()) continue;
        TempDir dir;
        Intensity store;
        LoadMap(store, dir, mapText);

        std::vector<std::string> order;
        for (int c = 1; c <= 22; ++c)
            for (const auto& marker : map.markers[c]) order.push_back(marker.first);
        // The extra names go in at random places, the end included, so the run of markers in map
        // order is broken even in trials that are not shuffled.
        for (int i = 0; i < 20; ++i)
            order.insert(order.begin() + random() % (order.size() + 1),
                         names[random() % names.size()]);
        if (trial % 2 == 0) std::shuffle(order.begin(), order.end(), random);

        // A header of the export layout: the three columns among others, in some order.
        std::vector<std::string> header = {"Name", "S1.B Allele Freq", "S1.Log R Ratio"};
        if (random() % 3 == 0) header[0] = "SNP Name";
        // The extra columns may repeat a signal column without the sample name, which tests the
        // rule of the first match, or have no name at all.
        static const char* const others[] = {"Chr",         "Position",      "S1.GType",
                                             "Log R Ratio", "B Allele Freq", ""};
        for (int extra = static_cast<int>(random() % 4); extra > 0; --extra)
            header.push_back(Pick(random, others));
        std::shuffle(header.begin(), header.end(), random);
        std::string text;
        for (std::size_t i = 0; i < header.size(); ++i) text += (i > 0 ? "\t" : "") + header[i];
        // The columns are found before the line end is added; otherwise a last column "Name" would
        // carry a carriage return and fail the exact comparison.
        const PlainExportColumns columns = ExportColumnsPlainly(text);
        // Empty names at the end of the header do not count as columns, so three names followed by
        // a tab are still three.
        std::size_t named = header.size();
        while (named > 0 && header[named - 1].empty()) --named;
        // With BAF second and LRR third the name must be first. That layout is read as tokens in
        // groups of three, so the comparison by tabs below does not apply to it.
        if (named == 3 && columns.baf == 1 && columns.lrr == 2) continue;  // the plain layout
        text += random() % 2 == 0 ? "\r\n" : "\n";
        // White space around a name must be trimmed before the lookup. Four of the seven entries
        // are empty, so most names are clean on at least one side.
        static const char* const padding[] = {"", "", "", "", " ", "\r", "  \t"};
        for (const std::string& name : order) {
            if (random() % 5 == 0) continue;
            // Filler for the other columns. It is not a number, so a reader that took its signal
            // from the wrong column would find none.
            std::vector<std::string> fields(header.size(), "x");
            fields[columns.name] = Pick(random, padding) + name + Pick(random, padding);
            fields[columns.baf] = (random() % 8 == 0 ? " " : "") + RandomSignal(random);
            fields[columns.lrr] = RandomSignal(random);
            // A short line keeps 0 to one less than its full number of fields, so it may lack a
            // needed column or merely an unused one.
            std::size_t kept = fields.size();
            if (random() % 30 == 0) kept = random() % kept;  // a short line
            for (std::size_t i = 0; i < kept; ++i) text += (i > 0 ? "\t" : "") + fields[i];
            // An extra field at the end must not matter on a full line; on a short line it fills
            // the next column with text that is not a number.
            if (random() % 20 == 0) text += "\tmore";
            // Sometimes a blank line follows, which has too few fields and must be skipped.
            text += random() % 40 == 0 ? "\n\n" : random() % 2 == 0 ? "\r\n" : "\n";
        }
        if (random() % 2 == 0) text.erase(text.find_last_not_of("\r\n") + 1);

        const int total = store.chrStart[23];
        std::vector<float> lrr(total, -1000.0f), baf(total, 0.0f);
        std::vector<bool> listed(total, false);
        // A line must reach the furthest needed column. With the name at 0, BAF at 3 and LRR at 2,
        // it needs 4 fields.
        const std::size_t needed =
            static_cast<std::size_t>(std::max({columns.name, columns.baf, columns.lrr})) + 1;
        std::istringstream in(text);
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) {
            const std::vector<std::string> fields = testing::TabFields(line);
            if (fields.size() < needed) continue;
            // The trimming also removes the carriage return left by getline when the name is the
            // last column. In a signal column the return does no harm, since strtod stops before
            // it.
            const auto it = map.place.find(TrimPlainly(fields[columns.name]));
            if (it == map.place.end()) continue;
            const int g = store.chrStart[it->second.first] + it->second.second;
            listed[g] = true;
            float b, l;
            const bool present = PlainSignal(fields[columns.baf], b) &&
                                 PlainSignal(fields[columns.lrr], l);
            baf[g] = present ? b : 0.0f;
            lrr[g] = present ? l : -1000.0f;
        }
        WriteFile(dir.file("sample.txt"), text);
        ASSERT_EQ(store.readINTFileAllChr(dir.file("sample.txt")), 0);
        ExpectSignals(store.LRR, store.BAF, lrr, baf, text);
        Vector<float> blockLRR, blockBAF;
        const std::size_t block = 1 + random() % 48;
        const IntensityFileRead read = ReadIntensityFileInBlocks(store, dir.file("sample.txt"),
                                                                 blockLRR, blockBAF, block);
        ASSERT_TRUE(read.opened);
        EXPECT_EQ(read.markersFound, std::count(listed.begin(), listed.end(), true)) << text;
        ExpectSignals(blockLRR, blockBAF, lrr, baf,
                      "block size " + std::to_string(block) + ":\n" + text);
    }
}

TEST(PlainReaders, TrainingGenotypesAndFrequenciesMatchAPlainLineReader) {
    std::mt19937 random(53);
    for (int trial = 0; trial < 60; ++trial) {
        const std::vector<std::string> names = MarkerNamingRule(
            random, 5 + static_cast<int>(random() % 100));
        // Uses the harsher random map in every trial, so repeated names and empty chromosomes
        // occur throughout.
        const std::string mapText = RandomMap(random, names, 1 + static_cast<int>(random() % 150));
        const PlainMap map = ReadMapPlainly(mapText);
        if (map.place.empty()) continue;
        TempDir dir;
        Intensity store;
        LoadMap(store, dir, mapText);

        // Lines in map order or shuffled, names listed twice or unknown, rows of any length.
        std::vector<std::string> order;
        for (int c = 1; c <= 22; ++c)
            for (const auto& marker : map.markers[c]) order.push_back(marker.first);
        for (int i = 0; i < 10; ++i) order.push_back(names[random() % names.size()]);
        if (trial % 2 == 0) std::shuffle(order.begin(), order.end(), random);
        // The first three entries are the valid codes 0, 1 and 2, and ordinary rows draw from
        // those alone. The odd ones are out of range, signed, zero-padded or not wholly numeric.
        static const char* const codes[] = {"0",  "1",  "2",  "0",  "1", "2", "3",
                                            "-1", "+2", "12", "1x", "x", "00"};
        std::string text;
        for (const std::string& name : order) {
            text += name;
            // Two rows in three have kPanelSize entries; the others have 0 to 319, so some are cut
            // short.
            const int count = random() % 3 == 0 ? static_cast<int>(random() % 320) : kPanelSize;
            const bool odd = random() % 4 == 0;
            for (int k = 0; k < count; ++k)
                text += std::string(random() % 50 == 0 ? "\t " : " ") +
                        (odd ? Pick(random, codes) : codes[random() % 3]);
            text += random() % 2 == 0 ? "\n" : "\r\n";
        }

        const int total = store.chrStart[23];
        // Starts as genotype 0, which counts as called, so a marker the file leaves out is
        // expected to be 0 for the whole panel. The cast makes the product in std::size_t, not in
        // int.
        std::vector<int> expected(static_cast<std::size_t>(total) * kPanelSize, 0);
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream tokens(line);
            std::string name, token;
            tokens >> name;
            const auto it = map.place.find(name);
            if (it == map.place.end()) continue;
            // The row is not cleared, so when a marker is listed again with fewer entries, the
            // rest of its earlier row stays.
            int* row = &expected[static_cast<std::size_t>(store.chrStart[it->second.first] +
                                                          it->second.second) *
                                 kPanelSize];
            // Entries beyond kPanelSize are ignored. The count is tested first, so no further
            // token is taken once the row is full.
            for (int k = 0; k < kPanelSize && tokens >> token; ++k) {
                char* end = nullptr;
                const long value = std::strtol(token.c_str(), &end, 10);
                // A token without a leading number ends the row and stores nothing, while "1x"
                // stores 1 and then ends it. The entries after that point keep what they held.
                if (end == token.c_str()) break;
                row[k] = static_cast<int>(value);
                if (*end != '\0') break;
            }
        }
        WriteFile(dir.file("panel.txt"), text);
        ::testing::internal::CaptureStderr();
        const ChromosomeGenotypes panel = store.readTrainingGenotypeFile(dir.file("panel.txt"));
        ASSERT_EQ(::testing::internal::GetCapturedStderr(),
                  "\nReading Training Genotype File... Total Number of Markers: " +
                      std::to_string(total) + "...Done.");
        const Vector<float> frequency = ComputePopulationBAlleleFrequency(panel, store.chrStart);
        ASSERT_EQ(frequency.dim(), total);
        for (int c = 1; c <= 22; ++c)
            for (int i = 0; i < store.markerCount[c]; ++i) {
                const int g = store.chrStart[c] + i;
                int called = 0, alleles = 0;
                for (int s = 0; s < kPanelSize; ++s) {
                    const int code = expected[static_cast<std::size_t>(g) * kPanelSize + s];
                    // Codes such as 3, 12 and -1 count as not called. Their stored form is left
                    // open, so the code itself is compared for called samples alone.
                    ASSERT_EQ(IsCalled(panel[c][i][s]), code >= 0 && code <= 2)
                        << g << " " << s << "\n"
                        << text;
                    if (code >= 0 && code <= 2) {
                        ASSERT_EQ(panel[c][i][s], code) << g << " " << s << "\n" << text;
                        ++called;
                        alleles += code;
                    }
                }
                // More than half of the panel must be called; exactly half gives -1. Each called
                // sample has two alleles, so codes 0, 1 and 2 from three samples add 3 out of 6 to
                // the ratio.
                const float plain = called > 0.5 * kPanelSize ? static_cast<float>(alleles) /
                                                                    static_cast<float>(2 * called)
                                                              : -1.0f;
                ASSERT_EQ(frequency[g], plain) << g;
            }
    }
}

}  // namespace
}  // namespace arraycnv
