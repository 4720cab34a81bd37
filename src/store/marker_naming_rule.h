#ifndef ARRAYCNV_STORE_MARKER_NAMING_RULE_H
#define ARRAYCNV_STORE_MARKER_NAMING_RULE_H

#include <optional>
#include <string_view>

namespace arraycnv {

// Which names of a marker map are markers. The classic platforms' maps hold SNPs named rs...
// and copy-number probes named cn..., and everything else there is no marker the arrays call;
// the maps of current arrays name their markers any way (kgp..., exm..., GSA-rs...,
// 1:12345-A-G, AX-...), so a reference built for one keeps every name.
enum class MarkerNamingRule { Classic, All };

inline bool IsClassicMarkerName(std::string_view name) {
    return name.starts_with("rs") || name.starts_with("cn");
}

inline bool KeepsMarkerName(MarkerNamingRule rule, std::string_view name) {
    return rule == MarkerNamingRule::All || IsClassicMarkerName(name);
}

// "classic" or "all", as the reference manifest and the builder's --names write it.
inline const char* MarkerNamingRuleText(MarkerNamingRule rule) {
    return rule == MarkerNamingRule::All ? "all" : "classic";
}

// The rule of a text written by MarkerNamingRuleText; nothing for any other text.
inline std::optional<MarkerNamingRule> ParseMarkerNamingRule(std::string_view text) {
    if (text == "classic") return MarkerNamingRule::Classic;
    if (text == "all") return MarkerNamingRule::All;
    return std::nullopt;
}

}  // namespace arraycnv

#endif
