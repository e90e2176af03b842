// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace k52::screen {

// What makes two names the same file: the device and inode of an existing regular file, or of
// the folder a new file would be created in together with its name. Devices, pipes and
// terminals have none: writing to one of them twice clobbers nothing.
struct FileKey {
#ifdef _WIN32
    // The volume's serial number and the file's index on it.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
#else
    dev_t device = 0;
    ino_t inode = 0;
#endif
    std::string name; // empty for an existing file
    bool operator==(const FileKey&) const = default;
};

// The key of the file an open descriptor reads or writes.
std::optional<FileKey> keyOfDescriptor(int fd);
// The key of the file that OutputFile::open(path) would write, symbolic links followed.
std::optional<FileKey> keyOfOutput(const std::string& path);

// A file that appears under its name only once it is complete: it is written to a temporary
// file beside it, which commit() renames over the name, with the owner, group and mode of the
// file it replaces. A run that fails, or that a signal whose default ends the program ends,
// leaves no temporary file and an existing file under the name untouched. A symbolic link is
// written through: the temporary file is made beside the file it points to and renamed over
// that file, and the link stays; a loop of links, or a chain longer than the system follows, is
// refused. A name that is not a regular file (a terminal, /dev/null, a pipe, /dev/stdout) is
// written to directly. An existing file the user may not write is refused, as the shell's ">"
// would refuse it. Where a rename could not keep the file as it was (other hard links, another
// user's file, a folder that forbids a new name or the rename), commit() copies the finished
// output over the file's own bytes instead: a backup of the old bytes is kept until the new
// ones are flushed and read back, and puts them back on any failure.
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
    bool openDirectly(const std::string& path);
    void discard();

    std::string target_;              // the file renamed over: the name, or what its links point to
    std::string temporary_;           // empty when written directly
    int pending_ = -1;                // the slot of the temporary file in the signal handler's list
    std::optional<FileKey> replaced_; // the file under the name when the output was opened
    bool inPlace_ = false;            // commit() copies over the file's bytes, not renames
    std::FILE* file_ = nullptr;
    std::string failure_;
};

// The name of the temporary file for the target `name` in its `folder` (as the system splits
// paths, the folder with its separator): ".name.XXXXXX" for mkstemp, with the name shortened
// (at a character boundary) where the whole would exceed `nameMax` bytes, so that it fits
// wherever the target's name fits.
inline std::string temporaryPattern(const std::string& folder, const std::string& name,
                                    std::size_t nameMax) {
    constexpr std::string_view kSuffix = ".XXXXXX";
    std::size_t keep = name.size();
    if (1 + keep + kSuffix.size() > nameMax) {
        keep = nameMax > kSuffix.size() + 1 ? nameMax - kSuffix.size() - 1 : 0;
        // Not inside a UTF-8 sequence: the temporary name stays readable text.
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) {
            --keep;
        }
    }
    return folder + "." + name.substr(0, keep) + std::string(kSuffix);
}

} // namespace k52::screen
