// SPDX-License-Identifier: Apache-2.0
#pragma once

// What k52-screen needs of Windows beyond the C library: file names and arguments in UTF-8
// through the wide API (the C library's narrow calls would read them in the ANSI code page),
// byte-exact standard streams and the system's words for a failure.
#ifdef _WIN32

#include <cstdio>
#include <string>
#include <vector>

namespace k52::screen::windows {

// UTF-8 to UTF-16 and back; a text that is not valid UTF-8 gives an empty result.
std::wstring widened(const std::string& text);
std::string narrowed(const std::wstring& text);

// The system's message for an error code of GetLastError(), without the closing full stop.
std::string systemMessage(unsigned long error);

// The program's arguments, argv[0] included, in UTF-8 as the user typed them.
std::vector<std::string> arguments();

// Standard input, output and error pass bytes through unchanged (no CR added before LF, no
// stop at Ctrl-Z), so that the output is the same bytes as on Linux.
void useBinaryStreams();

// Six letters and digits from the system's random numbers, as mkstemp's X's.
std::wstring randomSuffix();

// A new file named `stem` and six random letters (never one that exists), open for reading and
// writing, which the system deletes when it is closed or the program ends, however it ends. On
// failure null, with the reason in `failure`.
std::FILE* openDeletedOnClose(const std::wstring& stem, std::string& failure);

// std::fopen for a UTF-8 name.
std::FILE* openFile(const std::string& path, const char* mode);

} // namespace k52::screen::windows

#endif
