/*
 * Opens a variant file and reads its header, failing at the first step that does not work; the
 * owning pointers close what was opened when it throws.
 */
#include "vcf/vcf_open.h"

#include <cerrno>
#include <cstring>

#include "text_io/input_error.h"

namespace arraycnv {

OpenedVcf OpenVcf(const std::string& path, int threads) {
    const std::string what = "VCF file " + path;
    OpenedVcf vcf;
    vcf.file.reset(hts_open(path.c_str(), "r"));
    if (!vcf.file) throw InputError(what + " could not be opened: " + std::strerror(errno));
    // hts_open also accepts other kinds of file, such as alignments.
    if (hts_get_format(vcf.file.get())->category != variant_data)
        throw InputError(what + " is not a VCF or BCF file");
    if (threads > 0) hts_set_threads(vcf.file.get(), threads);
    vcf.header.reset(bcf_hdr_read(vcf.file.get()));
    if (!vcf.header) throw InputError(what + " has no readable header");
    return vcf;
}

}  // namespace arraycnv
