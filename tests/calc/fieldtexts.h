// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "calc/showresults.h"

#include <cstddef>
#include <initializer_list>
#include <utility>

namespace k52::testing {

using FieldText = std::pair<Field, const char*>;

// The fields as a press would find them with `texts` typed into the listed fields, each enabled,
// and every other field disabled and empty.
template <typename Texts = std::initializer_list<FieldText>>
FieldStates enabledFields(const Texts& texts) {
    FieldStates states;
    for (FieldState& state : states) {
        state.enabled = false;
    }
    for (const auto& [field, text] : texts) {
        states[static_cast<std::size_t>(field)] = {text, true};
    }
    return states;
}

} // namespace k52::testing
