// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "cli/bytestream.h"

namespace k52::screen::testing {

// Small chunks from the source make records straddle the reader's refills.
using k52::screen::StringSink;
using k52::screen::StringSource;

} // namespace k52::screen::testing
