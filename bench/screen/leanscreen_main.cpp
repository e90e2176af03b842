// SPDX-License-Identifier: Apache-2.0
// The lean screening on standard input and output: comma files, or with --semicolon semicolon
// files with decimal commas.
#include "bench/screen/leanscreen.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool semicolon = argc > 1 && std::strcmp(argv[1], "--semicolon") == 0;
    if (argc > 2 || (argc == 2 && !semicolon)) {
        std::fputs("usage: k52-lean-screen [--semicolon] < INPUT > OUTPUT\n", stderr);
        return 2;
    }
    const std::int64_t rows =
        k52::bench::leanScreen(stdin, stdout, semicolon ? ';' : ',', semicolon);
    return rows < 0 || std::fflush(stdout) != 0 ? 2 : 0;
}
