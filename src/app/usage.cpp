/*
 * Lays out the command-line help as one string: a fixed introduction, then a constant table of
 * options rendered in two columns. CallerUsage walks the table in its written order, so that order
 * is also the order on screen. Nothing is printed and no state is kept here; each call builds a
 * new string for its caller to write out. Long descriptions are broken by hand with newlines in
 * the table, and the loop supplies the indentation after each break.
 */
#include "app/usage.h"

#include <string_view>

namespace arraycnv {
namespace {

// Both fields are views that own no characters. They point at string literals, which live as long
// as the program; an entry built from a temporary string would dangle.
struct UsageLine {
    std::string_view option;  // as typed, with its value's name
    std::string_view text;    // what it does; "\n" continues on an indented line
};

// One line per option, in the order a user reaches for them; an option added to the command
// line gets its line here.
constexpr UsageLine kUsageLines[] = {
    {"--callcnv", "call CNVs in each sample of the list (required)"},
    {"--filelist LIST",
     "sample list: intensity file path and sample ID, pair after pair\n"
     "(required)"},
    {"--outfile FILE", "results file; rows are appended (required)"},
    {"--platform N",
     "reference files of platform 0 (Illumina 550K), 1 (610K) or 2 (660K)\n"
     "in ./configfile [0]"},
    {"--reference DIR",
     "reference folder written by arraycnv-reference, read by its manifest\n"
     "(any marker names, the map's chromosome labels; X and Y called\n"
     "against each sample's sex) [./configfile]"},
    {"-chrid C",
     "call chromosome C (1-22; with --reference, one of its map's labels,\n"
     "or X, Y) only [all]"},
    {"-min N", "fewest markers of a call, 3 to 10 [3]"},
    {"-sta FIRST", "first pair of the list to call, counting from 1 [1]"},
    {"-end LAST", "last pair of the list to call [the list's last]"},
    {"-pdel FILE", "p-value table of deletions [the platform's, in ./configfile]"},
    {"-pdup FILE", "p-value table of duplications [the platform's, in ./configfile]"},
    {"--refine",
     "grow or move each call to its best window and drop calls resting on\n"
     "one extreme LRR value; p-values from the .refine tables"},
    {"--hmm",
     "calls of a likelihood (hidden Markov model) caller replace the rows;\n"
     "p-values from the reference's .hmm.calibration"},
    {"--threads N", "samples called at a time; output as with 1 [1]"},
    {"--cache DIR", "folder of the reference's binary image [the reference's folder]"},
    {"--no-cache", "read the reference's text files; no binary image"},
    {"--qc FILE", "write the per-sample QC table to FILE (replaced)"},
    {"--qc-max-lrr-sd X", "QC fails a sample whose LRR SD is above X [0.30]"},
    {"--qc-max-baf-drift X", "QC fails a sample whose BAF drift is above X [0.01]"},
    {"--qc-max-wf X", "QC fails a sample whose |WF| is above X [0.05]"},
    {"--gc-adjust",
     "remove the GC-driven wave from each sample's LRR before normalising\n"
     "(needs the reference's GC model)"},
    {"--tail-pvalues",
     "deletion and duplication p-values from the fitted tails beside the\n"
     "tables (TABLE.tail), by each call's own score; not with --hmm"},
    {"--sex FILE",
     "sexes of the samples (ID and M or F per line; 1 male, 2 female,\n"
     "0 unknown: inferred), checked against chromosome X and reported\n"
     "in the QC table"},
    {"--mosaic FILE",
     "write the mosaic events of each sample (clonal losses, gains, CN-LOH\n"
     "with cell fractions; long runs of homozygosity) to FILE (replaced)"},
    {"--mosaic-build B",
     "genome build of the map's positions for --mosaic's chromosome arms:\n"
     "GRCh37 or GRCh38 [GRCh37]"},
    {"-max N", "accepted and passed on; no step reads it [20]"},
    {"-NOnormal", "accepted; changes nothing"},
    {"-h, --help", "show this text"},
    {"--version", "show the version"},
};

// Column, counted from 0, at which descriptions start. The two spaces before each option are part
// of the 20, which leaves 18 for the option and its padding.
constexpr std::size_t kTextColumn = 20;

}  // namespace

std::string CallerUsage() {
    std::string usage =
        "Usage: arraycnv --callcnv --filelist LIST --outfile FILE [options]\n"
        "Calls copy-number variants in the samples of LIST and appends them to FILE; writes\n"
        "one quality line per sample (ID, LRR median, robust LRR SD) on standard output and\n"
        "progress on standard error. Reads the reference from ./configfile.\n"
        "An option is known by its leading characters (--platfo for --platform, -min for\n"
        "-minimum); other arguments are ignored.\n"
        "\nOptions:\n";
    for (const UsageLine& line : kUsageLines) {
        // A copy of the view, which the loop below shortens from the front; the table entry itself
        // stays whole.
        std::string_view text = line.text;
        usage += "  ";
        usage += line.option;
        // Pads the option up to the text column: "-sta FIRST" has 10 characters, so 2 + 10 + 8 =
        // 20. An option of 18 characters or more, such as "--qc-max-baf-drift X" with 20, gets a
        // single space and its text starts further right. The test comes before the subtraction
        // because the sizes are unsigned and a negative difference would wrap to a huge count.
        usage.append(
            line.option.size() + 2 < kTextColumn ? kTextColumn - 2 - line.option.size() : 1, ' ');
        // Each pass writes the text up to a newline, indents the next line to the text column and
        // drops the written part together with its newline.
        for (std::size_t end; (end = text.find('\n')) != std::string_view::npos;
             text.remove_prefix(end + 1)) {
            usage += text.substr(0, end);
            usage += '\n';
            usage.append(kTextColumn, ' ');
        }
        // What remains is the last line, or the whole text when it holds no newline.
        usage += text;
        usage += '\n';
    }
    return usage;
}

}  // namespace arraycnv
