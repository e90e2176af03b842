// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>

// The number of heap allocations made by the process so far; global operator new is replaced
// to count them.
std::uint64_t allocationCount();

// The most bytes held at once by operator new since the last resetPeakHeapBytes(), counted as
// the allocator's usable sizes of the blocks.
std::uint64_t peakHeapBytes();
void resetPeakHeapBytes();
