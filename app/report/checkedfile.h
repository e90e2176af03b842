// SPDX-License-Identifier: Apache-2.0
#pragma once

// Writing with every write checked: a file goes in place whole or not at all, and a target that
// cannot be written is named before anything is written.

#include <QByteArray>
#include <QString>

class QIODevice;

namespace k52 {

// Writes every byte to the device, each write checked: a write that fails or takes nothing
// ends it. Returns the device's reason of the failure (or how far the writing got where the
// device gives none), or an empty string once every byte is written.
QString writeAllBytes(QIODevice& device, const QByteArray& bytes);

// Puts `bytes` at `path` whole or not at all. They go to a new file beside the target, every
// write, the flush to the disk and the close checked, which then replaces the target in one
// rename; on any failure that file is removed and an older file at `path` is left as it was. A
// symbolic link is written through to the file it names and stays a link (its name kept as the
// bytes it holds); a loop of links, or a chain longer than the system follows, is refused, as is
// a target that is not a regular file (a folder, a device, a FIFO, a socket). A new file gets
// the permissions the user's umask gives; a replaced one keeps its owner, group and mode. A file
// the user may not write is refused with the system's reason, even where its folder would allow
// replacing it. Where a rename cannot keep the file as it was (other hard links, another user's
// file, a folder that forbids a new name or a rename over the file) the file is rewritten in
// place instead: the old bytes backed up first, the new ones flushed and read back, and the old
// ones put back on any failure (the reason then says so, or where the backup is kept). The
// temporary name is shortened where the target's name leaves no room for it. Returns the
// system's reason of a failure, or an empty string.
QString writeFileChecked(const QString& path, const QByteArray& bytes);

// Why writeFileChecked(path, ...) would refuse the name before writing anything (a loop of
// links, something that is not a regular file, a file the user may not write), or an empty
// string; the check waits for nothing, so it can come before code that would open the name.
QString writeTargetProblem(const QString& path);

} // namespace k52
