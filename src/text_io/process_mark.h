#ifndef ARRAYCNV_TEXT_IO_PROCESS_MARK_H
#define ARRAYCNV_TEXT_IO_PROCESS_MARK_H

#include <sys/types.h>

#include <string>
#include <string_view>

namespace arraycnv {

// Files and folders a tool writes before renaming them into place carry the mark
// "<host>-<process id>" of the process writing them, so that a later run can tell the
// leftovers of a killed process from work in progress, also in a folder that several hosts
// share: only a process of its own host can be checked.

// This host's name as it appears in marks: letters, digits, '.', '-', '_' (others become '_').
std::string HostName();

// The mark of this process on this host.
std::string ProcessMark();

// The process a mark names when it is one of this host ("<host>-<pid>", or a bare "<pid>" as
// older builds wrote without their host); 0 otherwise.
pid_t MarkedProcess(std::string_view mark, const std::string& host);

// Whether no process of this id runs on this host.
bool ProcessIsGone(pid_t pid);

}  // namespace arraycnv

#endif
