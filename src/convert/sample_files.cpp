#include "convert/sample_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "text_io/input_error.h"
#include "text_io/text_scanner.h"

namespace arraycnv {
namespace {

constexpr std::size_t kMinBuffer = std::size_t{16} << 10;
constexpr std::size_t kMaxBuffer = std::size_t{1} << 20;
constexpr const char* kHeader = "Name\tBAF\tLRR\n";

// A file name for a sample ID: characters other than letters, digits, '.', '-' and '_'
// become '_', so IDs such as "plate 3/A01" cannot escape the output folder.
std::string FileNameOf(std::string_view id) {
    std::string name(id);
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!plain) c = '_';
    }
    if (name.front() == '.') name.insert(0, "_");
    return name + ".txt";
}

bool HasWhiteSpace(std::string_view text) { return std::any_of(text.begin(), text.end(), IsSpace); }

// path made absolute, with its links and dot components resolved as far as it exists, so that
// two names of one file compare equal.
std::filesystem::path AbsolutePath(const std::string& path) {
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return error ? std::filesystem::absolute(path, error).lexically_normal() : resolved;
}

// Writes prefix and text to file's temporary name (mode "w" or "a"); messages name the file.
void WriteAll(const StagedFile& file, const char* mode, const std::string& prefix,
              const std::string& text) {
    std::FILE* out = std::fopen(file.writePath().c_str(), mode);
    if (out == nullptr)
        throw SplitWriteError("Cannot write " + file.path() + ": " + std::strerror(errno));
    std::fwrite(prefix.data(), 1, prefix.size(), out);
    std::fwrite(text.data(), 1, text.size(), out);
    const bool failed = std::ferror(out) != 0;
    const int writeError = errno;
    if (std::fclose(out) != 0 || failed)
        throw SplitWriteError("Cannot write " + file.path() + ": " +
                              std::strerror(failed ? writeError : errno));
}

// StagedFile::commit, its error a SplitWriteError.
void Commit(StagedFile& file) {
    try {
        file.commit();
    } catch (const InputError& error) {
        throw SplitWriteError(error.what());
    }
}

}  // namespace

SampleFiles::SampleFiles(std::string dir, std::size_t memoryBudget)
    : dir_(std::move(dir)), memoryBudget_(memoryBudget), bufferCapacity_(kMaxBuffer) {
    // The sample list pairs white-space separated tokens, so a path with a space in it would
    // turn into two tokens and shift every later pair.
    if (HasWhiteSpace(dir_))
        throw InputError("Output folder '" + dir_ +
                         "' contains white space, which a sample list cannot hold");
    std::error_code error;
    std::filesystem::create_directories(dir_, error);
    if (error || !std::filesystem::is_directory(dir_))
        throw InputError("Cannot create output folder " + dir_ +
                         (error ? ": " + error.message() : std::string()));
    absoluteDir_ = AbsolutePath(dir_);
}

void SampleFiles::reserveOutputs(const SplitOutputs& outputs) {
    reserved_.push_back(ReservedOutput{AbsolutePath(outputs.listPath), "sample list", "--list"});
    if (!outputs.mapPath.empty())
        reserved_.push_back(ReservedOutput{AbsolutePath(outputs.mapPath), "marker map", "--map"});
}

int SampleFiles::add(std::string_view id) {
    if (id.empty()) throw InputError("Empty sample ID");
    if (HasWhiteSpace(id))
        throw InputError("Sample ID '" + std::string(id) +
                         "' contains white space, which a sample list cannot hold");
    if (numberOfId_.count(std::string(id)) != 0)
        throw InputError("Sample ID '" + std::string(id) + "' appears twice");
    const std::string fileName = FileNameOf(id);
    if (!fileNames_.insert(fileName).second)
        throw InputError("Sample ID '" + std::string(id) + "' gives the file name " + fileName +
                         " of another sample");
    Sample sample;
    sample.id = id;
    sample.path = (dir_.empty() || dir_.back() == '/' ? dir_ : dir_ + "/") + fileName;
    for (const ReservedOutput& output : reserved_)
        if (absoluteDir_ / fileName == output.path)
            throw InputError("Sample ID '" + std::string(id) + "' would be written to " +
                             sample.path + ", the split's " + output.what + ": name the " +
                             output.what + " elsewhere with " + output.option);
    sample.file = std::make_unique<StagedFile>(sample.path);
    const int number = size();
    numberOfId_.emplace(sample.id, number);
    samples_.push_back(std::move(sample));
    bufferCapacity_ = std::clamp(memoryBudget_ / samples_.size(), kMinBuffer, kMaxBuffer);
    return number;
}

int SampleFiles::find(std::string_view id) const {
    const auto it = numberOfId_.find(std::string(id));
    return it == numberOfId_.end() ? -1 : it->second;
}

void SampleFiles::append(int number, std::string_view name, std::string_view baf,
                         std::string_view lrr) {
    // The intensity reader groups tokens three at a time: a space inside a field would shift
    // every later record of the file.
    if (HasWhiteSpace(name))
        throw InputError("Marker name '" + std::string(name) +
                         "' contains white space, which an intensity file cannot hold");
    if (HasWhiteSpace(baf) || HasWhiteSpace(lrr))
        throw InputError("A value of marker " + std::string(name) +
                         " contains white space, which an intensity file cannot hold");
    Sample& sample = samples_[number];
    std::string& buffer = sample.buffer;
    buffer.append(name).append(1, '\t').append(baf).append(1, '\t').append(lrr).append(1, '\n');
    if (buffer.size() >= bufferCapacity_) flush(sample);
}

void SampleFiles::flush(Sample& sample) {
    if (sample.started) {
        WriteAll(*sample.file, "a", std::string(), sample.buffer);
    } else {
        WriteAll(*sample.file, "w", kHeader, sample.buffer);
        sample.started = true;
    }
    sample.buffer.clear();
}

void SampleFiles::finish(const std::string& listPath, StagedFile* alongside) {
    std::string list;
    for (Sample& sample : samples_) {
        flush(sample);
        list += sample.path + "\t" + sample.id + "\n";
    }
    StagedFile listFile(listPath);
    WriteAll(listFile, "w", std::string(), list);
    for (Sample& sample : samples_) Commit(*sample.file);
    if (alongside != nullptr) Commit(*alongside);
    Commit(listFile);
}

}  // namespace arraycnv
