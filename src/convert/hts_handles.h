#ifndef ARRAYCNV_CONVERT_HTS_HANDLES_H
#define ARRAYCNV_CONVERT_HTS_HANDLES_H

// The htslib owners moved below the tools that read and write VCF; this name stays for the
// files that still include it from here.
#include "vcf/hts_handles.h"

#endif
