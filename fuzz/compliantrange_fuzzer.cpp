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

#include <charconv>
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

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (;;) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            return lines;
        }
        text.remove_prefix(end + 1);
    }
}

// Whitespace-separated integers; a number that does not read, or is missing, is 0.
k52::choice readSelection(std::string_view line) {
    std::int32_t values[3] = {};
    for (std::int32_t& v : values) {
        const std::size_t begin = line.find_first_not_of(' ');
        if (begin == std::string_view::npos) {
            break;
        }
        line.remove_prefix(begin);
        const std::size_t end = std::min(line.find(' '), line.size());
        std::from_chars(line.data(), line.data() + end, v);
        line.remove_prefix(end);
    }
    return {values[0], values[1], values[2]};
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
    const std::vector<std::string_view> lines = splitLines(text);
    if (lines.size() < 10) {
        return 0;
    }
    const k52::choice selection = readSelection(lines[0]);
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
