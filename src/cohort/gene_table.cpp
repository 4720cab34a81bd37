/*
 * Loads genes, and exons where the format has them, into a table that can be searched by overlap.
 * The file name's ending picks one of two readers, and both fill the table with 0-based intervals
 * whose end is exclusive. ReadGeneTable then adds up the length of each gene name per chromosome
 * and builds the indexes. Index ids and nameLength refer to positions in the vectors, so genes and
 * exons must not be reordered afterwards.
 */
#include "cohort/gene_table.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include "cohort/bed_regions.h"
#include "store/chromosome_number.h"
#include "text_io/input_error.h"
#include "text_io/text_fields.h"
#include "text_io/text_scanner.h"

namespace arraycnv {
namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The value of attribute key in a GTF (key "value";) or GFF3 (key=value;) attribute column.
std::string AttributeValue(std::string_view attributes, std::string_view key) {
    std::size_t at = 0;
    while (at < attributes.size()) {
        std::size_t end = attributes.find(';', at);
        if (end == std::string_view::npos) end = attributes.size();
        std::string_view item = attributes.substr(at, end - at);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        // The character after the key must be a space or "=", so a longer key that merely begins
        // with this one does not match. For gene_name "ABC" the text after the space is "ABC" in
        // quotes, and the loops below strip them.
        if (item.starts_with(key) && item.size() > key.size() &&
            (item[key.size()] == ' ' || item[key.size()] == '=')) {
            std::string_view value = item.substr(key.size() + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '"'))
                value.remove_prefix(1);
            while (!value.empty() && (value.back() == ' ' || value.back() == '"'))
                value.remove_suffix(1);
            return std::string(value);
        }
        at = end + 1;
    }
    return "";
}

// Keys are tried in this order, and one that is present but empty falls through to the next.
std::string GeneName(std::string_view attributes) {
    for (const char* key : {"gene_name", "Name", "gene_id", "ID"}) {
        std::string value = AttributeValue(attributes, key);
        if (!value.empty()) return value;
    }
    return "";
}

void ReadFeatureTable(const std::string& path, GeneTable& table) {
    LineScanner lines;
    if (!lines.open(path))
        throw InputError("Gene file " + path +
                         " could not be opened: " + std::strerror(lines.openError()));
    // Transcripts of one gene often repeat an exon, so a set keeps each interval once; it also
    // yields them sorted by chromosome and start.
    std::set<std::tuple<int, long long, long long>> exons;
    std::vector<std::string_view> fields;
    for (std::string_view line; lines.next(line);) {
        if (line.empty() || line.starts_with('#')) continue;
        SplitTabs(line, fields);
        const std::string where = path + ":" + std::to_string(lines.lineNumber()) + ": ";
        // The column count is checked on every row that is neither empty nor a comment, even for
        // features skipped below. Coordinates are checked just for gene and exon rows on known
        // chromosomes.
        if (fields.size() != 9)
            throw InputError(where + "expected 9 tab-separated columns, found " +
                             std::to_string(fields.size()));
        const bool gene = fields[2] == "gene";
        if (!gene && fields[2] != "exon") continue;
        const int chr = ChromosomeNumberOfLabel(fields[0]);
        if (chr == 0) continue;
        std::uint64_t start = 0, end = 0;
        if (!ParseUint64(fields[3], start) || !ParseUint64(fields[4], end) || start < 1 ||
            end < start)
            throw InputError(where + "expected start and end, 1 <= start <= end, got " +
                             QuoteToken(fields[3]) + " and " + QuoteToken(fields[4]));
        // The file counts from 1 with the end included, so 101 to 200 becomes 100 to 200, which is
        // 100 bases.
        const auto begin = static_cast<long long>(start) - 1;
        if (!gene) {
            exons.insert({chr, begin, static_cast<long long>(end)});
            continue;
        }
        std::string name = GeneName(fields[8]);
        if (name.empty()) throw InputError(where + "a gene without gene_name, Name, gene_id or ID");
        table.genes.push_back({std::move(name), chr, begin, static_cast<long long>(end)});
    }
    if (table.genes.empty())
        throw InputError("Gene file " + path + " has no gene rows (feature \"gene\" in column 3)");
    for (const auto& [chr, begin, end] : exons) table.exons.push_back({"", chr, begin, end});
    // Set even if no exon row was found: it tells that the format can list exons, not that there
    // are some.
    table.hasExons = true;
}

void ReadBedGenes(const std::string& path, GeneTable& table) {
    std::vector<BedRegion> rows = ReadBedRegions(path, true);
    // With the rows of one name and chromosome sorted by start, any overlap shows up between
    // neighbours, so one pass finds it. The stable sort keeps file order among equal starts. The
    // genes end up in this order, not the file's.
    std::stable_sort(rows.begin(), rows.end(), [](const BedRegion& a, const BedRegion& b) {
        return std::tie(a.name, a.chr, a.begin) < std::tie(b.name, b.chr, b.begin);
    });
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const BedRegion& a = rows[i - 1];
        const BedRegion& b = rows[i];
        // Rows that just touch are allowed, since the end is exclusive: 100 to 200 and 200 to 300
        // pass.
        if (a.name == b.name && a.chr == b.chr && b.begin < a.end)
            throw InputError(path + ": rows " + std::to_string(a.line) + " and " +
                             std::to_string(b.line) + " of " + a.name +
                             " overlap; give each region once");
    }
    // Names are moved out of the rows here, so this must follow the check, which compares and
    // reports them.
    for (BedRegion& row : rows)
        table.genes.push_back({std::move(row.name), row.chr, row.begin, row.end});
}

}  // namespace

GeneTable ReadGeneTable(const std::string& path) {
    GeneTable table;
    // The case of the ending counts: a name ending in .GTF is read as a BED.
    if (EndsWith(path, ".gtf") || EndsWith(path, ".gff") || EndsWith(path, ".gff3"))
        ReadFeatureTable(path, table);
    else
        ReadBedGenes(path, table);
    std::map<std::pair<int, std::string>, long long> lengthOf;
    // The chromosome is part of the key, so a name found on both X and Y gets a length for each.
    // Rows of 100 to 200 and 300 to 350 under one name give 150, stored for both rows.
    for (const NamedInterval& g : table.genes) lengthOf[{g.chr, g.name}] += g.end - g.begin;
    for (const NamedInterval& g : table.genes)
        table.nameLength.push_back(lengthOf[{g.chr, g.name}]);
    for (std::size_t i = 0; i < table.genes.size(); ++i)
        table.geneIndex.add(table.genes[i].chr, table.genes[i].begin, table.genes[i].end, i);
    for (std::size_t i = 0; i < table.exons.size(); ++i)
        table.exonIndex.add(table.exons[i].chr, table.exons[i].begin, table.exons[i].end, i);
    // Lookups need the built indexes, so this follows the last add. From a BED the exon index is
    // built empty.
    table.geneIndex.build();
    table.exonIndex.build();
    return table;
}

}  // namespace arraycnv
