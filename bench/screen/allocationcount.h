// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>

// The number of heap allocations made by the process so far; global operator new is replaced
// to count them.
std::uint64_t allocationCount();
