#include "app/refine_tables.h"

#include <filesystem>
#include <string_view>
#include <system_error>

namespace arraycnv {
namespace {

// The refine table beside a plain p-value table path ending in suffix; "" when it does not.
std::string RefinePath(const std::string& plain, std::string_view suffix) {
    if (!plain.ends_with(suffix)) return "";
    return plain.substr(0, plain.size() - suffix.size()) + ".refine" + std::string(suffix);
}

// Replaces path by its refine table when that exists; otherwise adds it to missing.
void UseRefineTable(std::string& path, std::string_view suffix, std::string& missing) {
    const std::string refine = RefinePath(path, suffix);
    if (refine.empty()) return;
    std::error_code error;
    if (std::filesystem::is_regular_file(refine, error)) {
        path = refine;
        return;
    }
    if (!missing.empty()) missing += " and ";
    missing += refine;
}

}  // namespace

std::string ResolveRefinePValueTables(RunSettings& s) {
    if (!s.REFINE) return "";
    std::string missing;
    if (!s.PDEL_FILE) UseRefineTable(s.pDelPath, ".p.Del", missing);
    if (!s.PDUP_FILE) UseRefineTable(s.pDupPath, ".p.Dup", missing);
    if (missing.empty()) return "";
    return "Warning: --refine found no p-value table calibrated for it (" + missing +
           "); the plain table is used, whose p-values are too low for refined calls.";
}

}  // namespace arraycnv
