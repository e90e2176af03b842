// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdio>
#include <string>

namespace k52::screen {

// A file that appears under its name only once it is complete: it is written to a temporary
// file beside it, which commit() renames over the name. A run that fails, or that a signal
// (SIGINT, SIGTERM, SIGHUP, SIGPIPE) ends, leaves no temporary file and an existing file under
// the name untouched. A name that exists but is not a regular file (a terminal, /dev/null, a
// pipe) is written to directly.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Removes the temporary file unless commit() succeeded.
    ~OutputFile();

    // False, with failure() saying why, when the file cannot be created.
    bool open(const std::string& path);
    std::FILE* file() const { return file_; }
    // Writes everything out and puts the file under its name; false, with failure() set, when
    // that fails (the temporary file is then removed).
    bool commit();
    std::string failure() const { return failure_; }

private:
    void discard();

    std::string path_;
    std::string temporary_; // empty when written directly
    int pending_ = -1;      // the slot of the temporary file in the signal handler's list
    std::FILE* file_ = nullptr;
    std::string failure_;
};

} // namespace k52::screen
