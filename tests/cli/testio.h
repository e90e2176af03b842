// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "cli/bytestream.h"

namespace k52::screen::testing {

// Records straddle the reader's refills when the source hands out small chunks.
using k52::screen::StringSource;

using k52::screen::StringSink;

} // namespace k52::screen::testing
