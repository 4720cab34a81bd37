// Reference manifests: whatever parses writes back to text that parses to the same manifest.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text_io/input_error.h"
#include "reference_folder/reference_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace arraycnv;
    try {
        const ReferenceManifest m = ParseManifest(
            std::string_view(reinterpret_cast<const char*>(data), size), "manifest.tsv");
        const std::string text = ManifestText(m);
        if (ManifestText(ParseManifest(text, "manifest.tsv")) != text) __builtin_trap();
    } catch (const InputError&) {
    }
    return 0;
}
