#ifndef ARRAYCNV_STORE_MARKER_NAMES_H
#define ARRAYCNV_STORE_MARKER_NAMES_H

#include <optional>
#include <string_view>

namespace arraycnv {

// Which names of a marker map are markers. The classic platforms' maps hold SNPs named rs...
// and copy-number probes named cn..., and everything else there is no marker the arrays call;
// the maps of current arrays name their markers any way (kgp..., exm..., GSA-rs...,
// 1:12345-A-G, AX-...), so a reference built for one keeps every name.
enum class MarkerNames { Classic, All };

inline bool IsClassicMarkerName(std::string_view name) {
    return name.starts_with("rs") || name.starts_with("cn");
}

inline bool KeepsMarkerName(MarkerNames rule, std::string_view name) {
    return rule == MarkerNames::All || IsClassicMarkerName(name);
}

// "classic" or "all", as the reference manifest and the builder's --names write it.
inline const char* MarkerNamesText(MarkerNames rule) {
    return rule == MarkerNames::All ? "all" : "classic";
}

// The rule of a text written by MarkerNamesText; nothing for any other text.
inline std::optional<MarkerNames> ParseMarkerNames(std::string_view text) {
    if (text == "classic") return MarkerNames::Classic;
    if (text == "all") return MarkerNames::All;
    return std::nullopt;
}

}  // namespace arraycnv

#endif
