/*
 * Writes the family table: a header, one row per classified call, and a closing summary that is
 * also used for the printed copy. Header and row are built separately and agree only by column
 * order, so a column added to one must be added at the same place in the other. ClassCounts
 * gathers calls per class for a trio; WriteSummary adds these up to the cohort and derives the
 * rates from the sums.
 */
#include "family/family_table.h"

#include <cmath>
#include <cstdio>

namespace arraycnv {
namespace {

// NaN marks a figure that is undefined, such as a rate without testable calls, and becomes NA
// here.
std::string Fixed(double value, int decimals) {
    if (std::isnan(value)) return "NA";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

void WriteParent(std::ostream& out, const ParentEvidence& p, bool read) {
    // Seven NAs, one for each column the header names per parent; a different number would shift
    // the columns after them.
    if (!read) {
        out << "\tNA\tNA\tNA\tNA\tNA\tNA\tNA";
        return;
    }
    const RegionFigures& f = p.figures;
    out << '\t' << p.calledCopies << '\t'
        << (p.signalCopies ? std::to_string(*p.signalCopies) : std::string("NA")) << '\t'
        << f.measured << '\t' << f.informative << '\t' << Fixed(f.heterozygousShare(), 3) << '\t'
        << Fixed(f.meanLrr, 3) << '\t' << Fixed(f.score, 2);
}

}  // namespace

void WriteTableHeader(std::ostream& out) {
    out << "child\tfather\tmother\tchr\tstart\tend\tfirst_marker\tlast_marker\tfirst_index\tlast_"
           "index\tmarkers\ttype\t"
           "class\treason";
    // Yields father_cn_calls to father_score, then the same seven for the mother, in the order
    // WriteParent prints them.
    for (const char* who : {"father", "mother"})
        for (const char* what :
             {"cn_calls", "cn_signal", "measured", "informative", "het_share", "mean_lrr", "score"})
            out << '\t' << who << '_' << what;
    out << "\tchild_informative\tchild_het_share\tchild_mean_lrr\tchild_score\tchild_loo_score\n";
}

// row.call must point to a ResultRow that is still alive, as the row holds no copy of it.
void WriteTableRow(std::ostream& out, const ClassifiedCall& row) {
    const ResultRow& c = *row.call;
    out << c.sample << '\t' << row.father << '\t' << row.mother << '\t' << c.chr << '\t'
        << c.startPosition << '\t' << c.endPosition << '\t' << c.firstName << '\t' << c.lastName
        << '\t' << c.firstIndex << '\t' << c.lastIndex << '\t' << c.markerCount << '\t' << c.type
        << '\t' << CallClassName(row.classification.callClass) << '\t' << row.classification.reason;
    // A marker count above 0 is taken as the sign that the parent was read. EvidenceAt leaves the
    // figures unset for a parent without signals, but still measures one that failed the quality
    // gate.
    WriteParent(out, row.fatherEvidence, row.fatherEvidence.figures.markers > 0);
    WriteParent(out, row.motherEvidence, row.motherEvidence.figures.markers > 0);
    out << '\t' << row.child.informative << '\t' << Fixed(row.child.heterozygousShare(), 3) << '\t'
        << Fixed(row.child.meanLrr, 3) << '\t' << Fixed(row.child.score, 2) << '\t'
        << Fixed(row.childLeaveOneOutScore, 2) << '\n';
}

ClassCounts& ClassCounts::operator+=(const ClassCounts& other) {
    for (std::size_t k = 0; k < byClass.size(); ++k) byClass[k] += other.byClass[k];
    return *this;
}

int ClassCounts::calls() const {
    int n = 0;
    for (int count : byClass) n += count;
    return n;
}

int ClassCounts::testable() const {
    return calls() - byClass[static_cast<std::size_t>(CallClass::kUntestable)];
}

// With 10 calls, of which 2 are untestable, 1 de novo and 1 inconsistent, 8 are testable: this
// rate is 0.125 and the Mendelian error rate 0.25.
double ClassCounts::deNovoRate() const {
    const int t = testable();
    return t == 0 ? std::nan("")
                  : static_cast<double>(byClass[static_cast<std::size_t>(CallClass::kDeNovo)]) / t;
}

double ClassCounts::mendelianErrorRate() const {
    const int t = testable();
    const int errors = byClass[static_cast<std::size_t>(CallClass::kDeNovo)] +
                       byClass[static_cast<std::size_t>(CallClass::kInconsistent)];
    return t == 0 ? std::nan("") : static_cast<double>(errors) / t;
}

void WriteSummary(std::ostream& out, const std::vector<TrioSummary>& trios,
                  const std::string& prefix) {
    out << prefix << "summary\tchild\tfather\tmother\tcalls";
    // Names follow the numeric order of CallClass, which is also the index into byClass, so they
    // match the counts printed by line.
    for (int k = 0; k < kCallClassCount; ++k)
        out << '\t' << CallClassName(static_cast<CallClass>(k));
    out << "\tde_novo_rate\tmendelian_error_rate\n";
    ClassCounts cohort;
    auto line = [&](const std::string& what, const std::string& child, const std::string& father,
                    const std::string& mother, const ClassCounts& counts) {
        out << prefix << what << '\t' << child << '\t' << father << '\t' << mother << '\t'
            << counts.calls();
        for (int count : counts.byClass) out << '\t' << count;
        out << '\t' << Fixed(counts.deNovoRate(), 4) << '\t'
            << Fixed(counts.mendelianErrorRate(), 4) << '\n';
    };
    for (const TrioSummary& t : trios) {
        line("trio", t.child, t.father, t.mother, t.counts);
        // Adding counts rather than averaging rates gives a trio with many calls more weight than
        // one with few.
        cohort += t.counts;
    }
    // The dots fill the father and mother columns. Without trios the line still appears, with zero
    // counts and NA rates.
    line("cohort", std::to_string(trios.size()) + (trios.size() == 1 ? " trio" : " trios"), ".",
         ".", cohort);
}

}  // namespace arraycnv
