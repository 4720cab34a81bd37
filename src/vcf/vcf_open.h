#ifndef ARRAYCNV_VCF_VCF_OPEN_H
#define ARRAYCNV_VCF_VCF_OPEN_H

#include <string>

#include "vcf/hts_handles.h"

namespace arraycnv {

// A VCF or BCF file opened for reading, its header read.
struct OpenedVcf {
    HtsFilePtr file;
    VcfHeaderPtr header;
};

// Opens path (plain, bgzipped or BCF) and reads its header, decompressing on threads extra
// threads when threads > 0. Throws InputError, naming the file as "VCF file <path>", when it
// cannot be opened, holds no variant data, or has no readable header.
OpenedVcf OpenVcf(const std::string& path, int threads = 0);

}  // namespace arraycnv

#endif
