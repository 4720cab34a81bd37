#include "reference/staging_folder.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "store/input_error.h"

namespace arraycnv {

namespace fs = std::filesystem;

StagingFolder::StagingFolder(std::string target)
    : target_(std::move(target)),
      path_(target_ + ".partial-" + std::to_string(static_cast<long long>(::getpid()))) {
    std::error_code ec;
    if (fs::exists(target_, ec) && !fs::is_directory(target_, ec))
        throw InputError("Output " + target_ + " exists and is not a folder");
    fs::remove_all(path_, ec);
    if (!fs::create_directory(path_, ec))
        throw InputError("Folder " + path_ + " could not be created: " + ec.message());
}

StagingFolder::~StagingFolder() {
    if (committed_) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void StagingFolder::commit() {
    std::error_code ec;
    if (!fs::exists(target_, ec)) {
        fs::rename(path_, target_, ec);
        if (ec) throw InputError("Folder " + path_ + " could not be renamed to " + target_ +
                                 ": " + ec.message());
    } else {
        for (const fs::directory_entry& entry : fs::directory_iterator(path_)) {
            const fs::path destination = fs::path(target_) / entry.path().filename();
            fs::rename(entry.path(), destination, ec);
            if (ec) throw InputError("File " + entry.path().string() + " could not be moved to " +
                                     destination.string() + ": " + ec.message());
        }
        fs::remove(path_, ec);
    }
    committed_ = true;
}

}  // namespace arraycnv
