// SPDX-License-Identifier: Apache-2.0
// The compliant sets of every value a press's formula cell uses, for arbitrary field texts and
// an arbitrary EIRP: the search ends (libFuzzer's time limit catches one that does not), the
// intervals lie in the range, ascending and apart, every bound complies by the press's own
// verdict, and a step just outside a bound, where no interval holds it, does not.
//
// Input, one item a line: the three selection numbers; the eight field texts in reading order
// (those the cell uses are enabled); the EIRP as a number.
#include "calc/compliantrange.h"
#include "calc/numberreading.h"
#include "calc/showresults.h"
#include "calc/thresholds.h"
#include "calc/verdict.h"
#include "fuzz/inputlines.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool inSet(const k52::CompliantSet& set, std::int64_t step) {
    for (const k52::StepInterval& interval : set.intervals) {
        if (step >= interval.low && step <= interval.high) {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> lines = fuzzing::splitLines(text);
    if (lines.size() < 10) {
        return 0;
    }
    const k52::choice selection = fuzzing::readSelection(lines[0]);
    k52::FieldStates fields;
    const k52::FieldSet used = k52::fieldSetUsed(selection);
    for (std::size_t i = 0; i < k52::kFieldCount; ++i) {
        fields[i] = {std::string(lines[1 + i]), used[i]};
    }
    const std::optional<double> eirp = k52::readFieldValue(lines[9]);
    if (!eirp || !(*eirp >= 0.0 && *eirp < k52::kEirpLimit)) {
        return 0;
    }
    k52::PressDetails details;
    if (!k52::evaluatePress(selection, fields, &details).results) {
        return 0;
    }
    const k52::SolveProblem problem = k52::solveProblemOf(selection, details, *eirp);
    for (const k52::Field field : k52::fieldsUsed(selection)) {
        const auto sets = k52::compliantSets(problem, field);
        for (std::size_t g = 0; g < k52::kExposureGroups; ++g) {
            const k52::CompliantSet& set = sets[g];
            const k52::SearchRange& range = set.range;
            const auto group = static_cast<k52::ExposureGroup>(g);
            const auto complies = [&](std::int64_t step) {
                return k52::compliesAt(problem, field, range.value(step), group);
            };
            std::int64_t previous = range.low - 2;
            for (const k52::StepInterval& interval : set.intervals) {
                check(interval.low > previous && interval.low <= interval.high &&
                      interval.high <= range.high);
                check(complies(interval.low) && complies(interval.high));
                if (interval.low > range.low && !inSet(set, interval.low - 1)) {
                    check(!complies(interval.low - 1));
                }
                if (interval.high < range.high && !inSet(set, interval.high + 1)) {
                    check(!complies(interval.high + 1));
                }
                previous = interval.high;
            }
            check(!k52::compactSetText(set).empty());
        }
    }
    return 0;
}
