#ifndef ARRAYCNV_VCF_HTS_HANDLES_H
#define ARRAYCNV_VCF_HTS_HANDLES_H

#include <htslib/hts.h>
#include <htslib/vcf.h>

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

}  // namespace arraycnv

#endif
