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

// Replaces path by its refine table when that exists and returns true; otherwise adds the
// refine table to missing and returns false. A path of another form is left alone.
bool UseRefineTable(std::string& path, std::string_view suffix, std::string& missing) {
    const std::string refine = RefinePath(path, suffix);
    if (refine.empty()) return true;
    std::error_code error;
    if (std::filesystem::is_regular_file(refine, error)) {
        path = refine;
        return true;
    }
    if (!missing.empty()) missing += " and ";
    missing += refine;
    return false;
}

}  // namespace

std::string ResolveRefinePValueTables(RunSettings& s) {
    if (!s.REFINE) return "";
    std::string missing;
    int missingCount = 0;
    if (!s.PDEL_FILE) missingCount += !UseRefineTable(s.pDelPath, ".p.Del", missing);
    if (!s.PDUP_FILE) missingCount += !UseRefineTable(s.pDupPath, ".p.Dup", missing);
    if (missingCount == 0) return "";
    const bool both = missingCount == 2;
    return std::string("Warning: no p-value ") + (both ? "tables" : "table") +
           " calibrated for --refine (" + missing + " not found); using the plain " +
           (both ? "tables" : "table") + ", whose p-values are too low for refined calls.";
}

}  // namespace arraycnv
