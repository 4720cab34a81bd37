/*
 * Checks the manifest that describes a reference folder, from the checksum up to the comparison
 * with the files on disk. The checksum must give the same value for whole texts, for streamed
 * pieces and for files read through LineScanner, since a digest recorded by one route is compared
 * with one made by another. Manifests are then written, parsed and refused when malformed, and
 * their chromosome labels turned into numbered slots. The last test writes a manifest into a
 * folder and changes the files beneath it.
 */
#include "reference_folder/reference_manifest.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "text_io/checksum.h"
#include "text_io/input_error.h"
#include "text_io/text_scanner.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::TempDir;
using testing::WriteFile;

// The pointer leads into s and is valid only as long as that string lives unchanged.
const unsigned char* Bytes(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

std::string Letters(std::size_t n) {
    std::string s;
    // The alphabet starts again after z, so the letter at index 27 is b.
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
    return s;
}

// Manifests already written record these values: a change of the checksum would make every
// built folder differ from its manifest.
TEST(Checksum, KeepsTheValuesBuiltFoldersRecord) {
    // Each case sums the first n letters of this one text, with lengths on both sides of 8 and 32.
    const std::string text = Letters(100);
    const struct {
        std::size_t n;
        std::uint64_t sum;
    } cases[] = {{0, 0xbc778535547db023ull},  {1, 0x3f85497056c14a11ull},
                 {7, 0x77df5f8dd6dd61d4ull},  {8, 0x8e21e39d2ee84550ull},
                 {31, 0x5ac3c38c3fe8bfb5ull}, {32, 0x2706b1fc439657a8ull},
                 {33, 0x1426f67f8c717d5eull}, {100, 0x4fbfd007caae7283ull}};
    for (const auto& c : cases) EXPECT_EQ(Checksum(Bytes(text), c.n), c.sum) << c.n;
    // The same 100 letters give another sum than in the table above once the third argument is 5.
    EXPECT_EQ(Checksum(Bytes(text), 100, 5), 0x7c39162d08619447ull);
}

TEST(ChecksumStream, GivesTheWholeTextsChecksumHoweverItIsCut) {
    const std::string text = Letters(200);
    for (std::size_t n : {0u, 5u, 32u, 64u, 97u, 200u}) {
        // Piece sizes run 1, 4, 7 and so on up to 70, so cuts fall at many different offsets.
        for (std::size_t piece = 1; piece <= 70; piece += 3) {
            // The stream is told the total length before the first piece arrives.
            ChecksumStream stream(n);
            // The last piece may be shorter: 97 bytes in pieces of 70 are added as 70 and 27. For
            // n = 0 nothing is added, and finish must still give the checksum of an empty text.
            for (std::size_t at = 0; at < n; at += piece)
                stream.add(Bytes(text) + at, std::min(piece, n - at));
            EXPECT_EQ(stream.finish(), Checksum(Bytes(text), n)) << n << " in pieces of " << piece;
        }
    }
}

// Readers digest what they read through the scanner: any block size (lines cut by blocks,
// lines longer than a block), whether or not they read to the end.
TEST(LineScanner, DigestIsTheFilesWhateverTheBlockAndHowFarTheReaderGot) {
    testing::TempFile file("t.txt");
    // Three lines, the middle one longer than the blocks of 1, 7 and 64 bytes, and the last
    // without a newline.
    const std::string text = "short\n" + Letters(150) + "\nlast line without end";
    file.write(text);
    const ContentDigest whole = DigestFile(file.path());
    EXPECT_EQ(whole, (ContentDigest{text.size(), Checksum(Bytes(text), text.size())}));
    for (std::size_t block : {1u, 7u, 64u, 4096u}) {
        for (int linesRead : {0, 1, 3}) {
            LineScanner lines(block);
            ASSERT_TRUE(lines.open(file.path()));
            // Asked for before the first line is read, so that the digest covers the file from its
            // start.
            lines.checksumContent();
            std::string_view line;
            for (int i = 0; i < linesRead; ++i) ASSERT_TRUE(lines.next(line));
            // After 0 or 1 lines digest() must still cover the rest of the file. It uses up that
            // rest, so next finds no line afterwards.
            EXPECT_EQ(lines.digest(), whole) << "block " << block << ", lines read " << linesRead;
            EXPECT_FALSE(lines.next(line));
        }
    }
}

ReferenceManifest Example() {
    ReferenceManifest m;
    m.chromosomes = {"1", "2", "22"};
    m.markers = 6000;
    m.platform = 2;
    // Holds a tab, a backslash and a newline. The tab and the newline also separate fields and
    // lines in the manifest, so the value survives only if they are escaped on writing and
    // restored on reading.
    m.options = "--map 'my\tmap\\x.pfb' --seed 5\nnext";
    // The second file is empty and its checksum begins with a zero digit; both must come back
    // unchanged.
    m.files = {{"a.pfb", {157702, 0xa62920cf65b7fbcfull}}, {"b.txt", {0, 0x0123456789abcdefull}}};
    return m;
}

TEST(ReferenceManifest, ReadsBackWhatItWrote) {
    const ReferenceManifest m = Example();
    const std::string text = ManifestText(m);
    // Takes the first line with its newline; the parser accepts no other key in that place.
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "format\t1\n");
    EXPECT_NE(text.find("\nfile\ta.pfb\t157702\ta62920cf65b7fbcf\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nchromosomes\t1,2,22\n"), std::string::npos) << text;
    // Later formats may add keys; readers of this one skip them.
    const ReferenceManifest back = ParseManifest(text + "sex\tinferred\n", "m.tsv");
    // Example leaves format and names unset, so these two checks also fix their defaults.
    EXPECT_EQ(back.format, 1);
    EXPECT_EQ(back.names, "classic");
    EXPECT_EQ(back.chromosomes, m.chromosomes);
    EXPECT_EQ(back.markers, 6000);
    EXPECT_EQ(back.platform, 2);
    EXPECT_EQ(back.options, m.options);
    ASSERT_EQ(back.files.size(), 2u);
    EXPECT_EQ(back.files[1].name, "b.txt");
    EXPECT_EQ(back.files[1].digest, m.files[1].digest);
    // find returns a pointer to the entry, or null for a name the manifest does not list.
    ASSERT_NE(back.find("a.pfb"), nullptr);
    EXPECT_EQ(back.find("c.txt"), nullptr);
    EXPECT_EQ(back.sexChromosomes, "");
    EXPECT_EQ(text.find("sex_chromosomes"), std::string::npos) << "a map of autosomes only";

    ReferenceManifest sexed = m;
    sexed.sexChromosomes = "X,Y";
    sexed.pseudoautosomal = {{60001, 2699520}, {154931044, 155260560}};
    const std::string sexedText = ManifestText(sexed);
    // One string spans both lines, so their order is checked as well as their text. Each range is
    // written as start-end, and commas separate the ranges.
    EXPECT_NE(sexedText.find(
                  "\nsex_chromosomes\tX,Y\npseudoautosomal\t60001-2699520,154931044-155260560\n"),
              std::string::npos)
        << sexedText;
    const ReferenceManifest sexedBack = ParseManifest(sexedText, "m.tsv");
    EXPECT_EQ(sexedBack.sexChromosomes, "X,Y");
    EXPECT_EQ(sexedBack.pseudoautosomal, sexed.pseudoautosomal);

    // The build that made a folder is recorded after the options, and read back; manifests
    // made without it (older folders) carry no such line.
    EXPECT_EQ(text.find("builder"), std::string::npos) << text;
    ReferenceManifest built = m;
    built.builder = "arraycnv-reference 1.0 (commit abc)";
    const std::string builtText = ManifestText(built);
    // The trailing file key shows that the builder line comes directly before the list of files.
    EXPECT_NE(builtText.find("\nbuilder\tarraycnv-reference 1.0 (commit abc)\nfile\t"),
              std::string::npos)
        << builtText;
    EXPECT_EQ(ParseManifest(builtText, "m.tsv").builder, built.builder);
}

TEST(ReferenceManifest, RefusesMalformedManifestsNamingTheLine) {
    const std::string head = "format\t1\n";
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"", "Reference manifest m.tsv is empty"},
        {"names\tclassic\n", "m.tsv line 1: the first line must be 'format'"},
        {"format\t2\n", "m.tsv line 1: format 2 is not one this arraycnv reads (1)"},
        {head + "markers 6000\n", "m.tsv line 2: expected a key and a value separated by a tab"},
        {head + "markers\tmany\n", "m.tsv line 2: markers must be a count"},
        {head + "file\ta.pfb\t12\txyz\n", "m.tsv line 2: expected 'file', a file name, its size"},
        {head + "file\tsub/a.pfb\t12\t0123456789abcdef\n", "m.tsv line 2: expected 'file'"},
        {head + "file\ta\t1\t0123456789abcdef\nfile\ta\t1\t0123456789abcdef\n",
         "m.tsv line 3: file a is listed twice"},
        {head + "options\t--map a\\qb\n", "m.tsv line 2: the value of 'options' is malformed"},
        {head + "chromosomes\t1,,3\n", "m.tsv line 2: an empty chromosome label"},
        {head + "sex_chromosomes\tZ\n", "m.tsv line 2: sex_chromosomes must be X, Y or X,Y"},
        {head + "pseudoautosomal\t60001-2699520,5-4\n",
         "m.tsv line 2: pseudoautosomal must be ranges"},
    };
    for (const auto& c : cases) {
        try {
            // The text is parsed from memory; m.tsv serves only as the name in the messages.
            ParseManifest(c.text, "m.tsv");
            ADD_FAILURE() << c.message;
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Autosomes are numbered by their labels, whatever the species; a human map keeps the classic
// 22 slots even when it holds markers of fewer chromosomes.
TEST(AutosomeLabelsOfManifest, NumbersLabelsAndRefusesWhatIsNoAutosome) {
    ReferenceManifest manifest;
    manifest.chromosomes = {"1", "2", "7"};
    std::vector<std::string> labels = AutosomeLabelsOfManifest(manifest, "m.tsv");
    // The label's number is its index and slot 0 belongs to no chromosome, so 22 autosomes need 23
    // entries. Numbers the manifest does not list keep an empty label.
    ASSERT_EQ(labels.size(), 23u);
    EXPECT_EQ(labels[7], "7");
    EXPECT_EQ(labels[3], "");
    EXPECT_EQ(labels[22], "");

    manifest.chromosomes.clear();
    // More than 22 autosomes enlarge the list: 38 labels give 39 entries, each kept as written
    // with its chr prefix.
    for (int c = 1; c <= 38; ++c) manifest.chromosomes.push_back("chr" + std::to_string(c));
    labels = AutosomeLabelsOfManifest(manifest, "m.tsv");
    ASSERT_EQ(labels.size(), 39u);
    EXPECT_EQ(labels[23], "chr23");
    EXPECT_EQ(labels[38], "chr38");

    std::vector<std::string> tooMany;
    for (int c = 1; c <= 99; ++c) tooMany.push_back(std::to_string(c));
    manifest.chromosomes = tooMany;
    EXPECT_EQ(AutosomeLabelsOfManifest(manifest, "m.tsv").size(), 100u);
    // The hundredth label also breaks the ascending order, yet the message expected below is the
    // one about the count, so the count has to be checked before the order.
    tooMany.push_back("1");

    // Besides names that are no autosome, a number above 99 and a leading zero are refused.
    // Numbers must rise strictly, so chr2 followed by 2 fails because both stand for 2.
    const struct {
        std::vector<std::string> chromosomes;
        const char* message;
    } bad[] = {
        {{}, "Reference manifest m.tsv lists no chromosome"},
        {{"chr1", "chrX"}, "m.tsv: chromosome 'chrX' is not an autosome this arraycnv calls"},
        {{"chr1", "chrUn_xyz"}, "m.tsv: chromosome 'chrUn_xyz' is not an autosome"},
        {{"MT"}, "m.tsv: chromosome 'MT' is not an autosome"},
        {{"chr100"}, "m.tsv: chromosome 'chr100' is not an autosome"},
        {{"01"}, "m.tsv: chromosome '01' is not an autosome"},
        {{"chr3", "chr2"}, "m.tsv: chromosome 'chr2' is listed after 'chr3'"},
        {{"chr2", "2"}, "m.tsv: chromosome '2' is listed after 'chr2'"},
        {tooMany, "m.tsv: it lists 100 autosomes, more than the 99 this arraycnv calls"},
    };
    for (const auto& c : bad) {
        manifest.chromosomes = c.chromosomes;
        try {
            AutosomeLabelsOfManifest(manifest, "m.tsv");
            ADD_FAILURE() << c.message;
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(ReferenceManifest, FolderFilesAreComparedBySizeAndByDigest) {
    TempDir dir;
    // A folder without a manifest gives an empty result and no exception, so callers have to test
    // for it.
    EXPECT_FALSE(ReadReferenceManifest(dir.path()).has_value());
    WriteFile(dir.file("a.txt"), "one\n");
    WriteFile(dir.file("b.txt"), "two\n");
    EXPECT_FALSE(ReadReferenceManifest(dir.file("a.txt")).has_value());  // not a folder
    ReferenceManifest m;
    // The digests are taken before the files are altered below, so they record the original
    // content.
    m.files = {{"a.txt", DigestFile(dir.file("a.txt"))}, {"b.txt", DigestFile(dir.file("b.txt"))}};
    WriteReferenceManifest(dir.path(), m);
    const std::optional<ReferenceManifest> read = ReadReferenceManifest(dir.path());
    ASSERT_TRUE(read.has_value());
    // Both checks report a mismatch by throwing, so returning at all is the success tested here.
    CheckManifestSizes(dir.path(), *read);
    CheckManifestDigest(dir.path(), *read, "a.txt", DigestFile(dir.file("a.txt")));

    // Turns the outcome of a check into text: the message of the InputError, or "no error" when it
    // returns normally. Any other exception passes through and fails the test.
    auto message = [](const auto& check) {
        try {
            check();
        } catch (const InputError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(
        message([&] {
            CheckManifestDigest(dir.path(), *read, "unlisted.txt", ContentDigest{1, 2});
        }),
        "Reference file " + dir.file("unlisted.txt") +
            " is read by the run but not listed in "
            "the manifest: the folder is not the reference its manifest " +
            dir.file("manifest.tsv") +
            " describes; rebuild it with arraycnv-reference, or remove the manifest to use the "
            "files as they are");
    const std::string b = dir.file("b.txt");
    // Still 4 bytes, so the size check passes and only the digest can tell the change.
    WriteFile(b, "TWO\n");  // same size, other content
    EXPECT_EQ(message([&] { CheckManifestSizes(dir.path(), *read); }), "no error");
    // rfind with position 0 matches only at the start, so a result of 0 means the message begins
    // with this text; the checksums after it are left unchecked.
    EXPECT_EQ(message([&] {
                  CheckManifestDigest(dir.path(), *read, "b.txt", DigestFile(b));
              }).rfind("Reference file " + b + " has other content than recorded (checksum ", 0),
              0u);
    // Two bytes instead of the recorded four, which the size check finds without reading the
    // content.
    WriteFile(b, "tw");
    EXPECT_EQ(message([&] { CheckManifestSizes(dir.path(), *read); }),
              "Reference file " + b +
                  " has 2 bytes, not the 4 recorded: the folder is not the "
                  "reference its manifest " +
                  dir.file("manifest.tsv") +
                  " describes; rebuild it "
                  "with arraycnv-reference, or remove the manifest to use the files as they are");
    // A listed file that is gone has its own message, apart from the one for a wrong size.
    std::filesystem::remove(b);
    EXPECT_EQ(message([&] {
                  CheckManifestSizes(dir.path(), *read);
              }).rfind("Reference file " + b + " is missing:", 0),
              0u);
}

}  // namespace
}  // namespace arraycnv
