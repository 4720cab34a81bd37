#ifndef ARRAYCNV_CONVERT_MAP_VCF_H
#define ARRAYCNV_CONVERT_MAP_VCF_H

#include <string>
#include <vector>

#include "convert/vcf_output.h"
#include "formats/results_file.h"

namespace arraycnv {

// Writes rows as the VCF of a run on the marker map at mapPath (WriteCallsVcf): the map's
// chromosomes as the contigs, each as long as the genome FASTA its folder was built from says
// (else reaching its last marker, call or mosaic event), the pseudo-autosomal ranges of its
// manifest. The settings' pseudoautosomal ranges are set here. Throws InputError as WriteCallsVcf,
// and when the map or its folder's manifest cannot be read.
void WriteCallsVcfOfMap(const std::vector<ResultRow>& rows, const std::string& mapPath,
                        const std::string& chrPrefix, const std::string& output,
                        CohortVcfSettings settings, const std::string& assembly);

}  // namespace arraycnv

#endif
