#include "evaluate/sample_ids.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "text_io/input_error.h"

namespace arraycnv {

std::set<std::string> ReadSampleIds(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw InputError("Sample list " + path + " could not be opened: " + std::strerror(errno));
    std::set<std::string> ids;
    std::string file;
    std::string id;
    while (in >> file) {
        if (!(in >> id))
            throw InputError("Sample list " + path + ": intensity file " + file +
                             " has no sample ID after it");
        ids.insert(id);
    }
    if (ids.empty()) throw InputError("Sample list " + path + " lists no sample");
    return ids;
}

}  // namespace arraycnv
