#ifndef ARRAYCNV_CALL_SAMPLE_NOTES_H
#define ARRAYCNV_CALL_SAMPLE_NOTES_H

#include <string>
#include <vector>

namespace arraycnv {

// What a call run says about one sample, taken from the caller's messages for it (its
// reading and calling messages, in order): the lines
// that warn (few markers found, a sex the signal contradicts, X and Y left uncalled) and,
// when the sample could not be read, the reason as the last line. The caller's progress texts
// are left out.
std::vector<std::string> SampleNotes(const std::string& messages, bool read);

}  // namespace arraycnv

#endif
