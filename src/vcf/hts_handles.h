#ifndef ARRAYCNV_VCF_HTS_HANDLES_H
#define ARRAYCNV_VCF_HTS_HANDLES_H

#include <htslib/bgzf.h>
#include <htslib/hfile.h>
#include <htslib/hts.h>
#include <htslib/vcf.h>

#include <cstdint>
#include <memory>

namespace arraycnv {

// Owners of htslib's file, header and record objects, so that every return and
// every throw frees them. A file that must report a failed close is released
// and closed by hand.
struct HtsFileCloser {
    void operator()(htsFile* file) const { hts_close(file); }
};
struct VcfHeaderFree {
    void operator()(bcf_hdr_t* header) const { bcf_hdr_destroy(header); }
};
struct VcfRecordFree {
    void operator()(bcf1_t* record) const { bcf_destroy(record); }
};

using HtsFilePtr = std::unique_ptr<htsFile, HtsFileCloser>;
using VcfHeaderPtr = std::unique_ptr<bcf_hdr_t, VcfHeaderFree>;
using VcfRecordPtr = std::unique_ptr<bcf1_t, VcfRecordFree>;

// Bytes of the file (compressed, for a bgzipped one) read so far, for a progress bar.
inline std::int64_t BytesRead(htsFile* file) {
    hFILE* raw = file->is_bgzf ? file->fp.bgzf->fp : file->is_cram ? nullptr : file->fp.hfile;
    return raw == nullptr ? 0 : static_cast<std::int64_t>(htell(raw));
}

}  // namespace arraycnv

#endif
