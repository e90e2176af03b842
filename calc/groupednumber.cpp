// SPDX-License-Identifier: Apache-2.0
#include "calc/groupednumber.h"

#include "calc/numberreading.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace k52 {
namespace {

// Reads numbers written with decimal and group marks by rewriting them in neutral form and handing
// that to readFieldValue. neutralText drops the group marks while noting how many digits stood
// between them, and validGroups holds those lengths against the permitted sizes; readMarked joins
// this to the final reading. The regional functions take their marks from the symbols.
// readFileNumber has to work out from the text which of ',' and '.' is the decimal mark, and
// reports a number as ambiguous where the text alone cannot tell.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether integer groups of these lengths, leftmost first, sit at the group positions of
// `sizes`; `first` is the leftmost group's first digit.
bool validGroups(const std::vector<std::size_t>& lengths, char first,
                 const std::vector<int>& sizes) {
    if (lengths.size() == 1) {
        return true; // ungrouped
    }
    if (sizes.empty() || first == '0') {
        return false;
    }
    // Lengths are checked from the right, the last size repeating. With sizes {3, 2}, "12,34,567"
    // has lengths {2, 2, 3}: 3 matches 3, 2 matches 2, and the leftmost 2 is within 2.
    std::size_t sizeIndex = 0;
    for (std::size_t i = lengths.size(); i-- > 0;) {
        const int size = sizes[std::min(sizeIndex, sizes.size() - 1)];
        ++sizeIndex;
        if (size <= 0) {
            // The remaining digits are ungrouped: only the leftmost group may be left.
            return i == 0 && lengths[0] > 0;
        }
        const auto expected = static_cast<std::size_t>(size);
        // Only the leftmost group may be shorter than its size, and it may not be empty, so ",123"
        // and "1,,234" are both refused.
        if (i == 0 ? lengths[0] == 0 || lengths[0] > expected : lengths[i] != expected) {
            return false;
        }
    }
    return true;
}

// The text with its marks checked and replaced by the neutral ones ('.' and '-'), for
// readFieldValue; empty when the marks are misused or anything else is out of place.
std::optional<std::string> neutralText(std::string_view text, std::string_view decimal,
                                       std::string_view group, std::string_view minus,
                                       const std::vector<int>& sizes) {
    text = trimNumberSpace(text);
    std::string out;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        out.push_back(text.front());
        text.remove_prefix(1);
    } else if (!minus.empty() && text.starts_with(minus)) {
        out.push_back('-');
        // The region's minus sign can be several bytes long, so it is removed by its own size.
        text.remove_prefix(minus.size());
    }
    // One mark cannot serve as both; it is then read as the decimal separator and grouping is off.
    if (group == decimal) {
        group = {};
    }
    std::vector<std::size_t> groups{0};
    char first = 0;
    bool seenDecimal = false;
    std::size_t digits = 0;
    while (!text.empty()) {
        const char c = text.front();
        if (isDigit(c)) {
            if (!seenDecimal) {
                if (groups.size() == 1 && groups[0] == 0) {
                    first = c;
                }
                ++groups.back();
            }
            ++digits;
            out.push_back(c);
            text.remove_prefix(1);
        } else if (!decimal.empty() && !seenDecimal && text.starts_with(decimal)) {
            seenDecimal = true;
            out.push_back('.');
            text.remove_prefix(decimal.size());
        } else if (!group.empty() && !seenDecimal && text.starts_with(group)) {
            // Each mark opens a new, still empty group, so a trailing mark as in "5," leaves a
            // length of 0 that validGroups refuses. The test for an empty separator above matters:
            // every text starts with an empty one, and removing nothing would never end the loop.
            groups.push_back(0);
            text.remove_prefix(group.size());
        } else if (c == 'e' || c == 'E') {
            break; // readFieldValue checks the exponent
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || !validGroups(groups, first, sizes)) {
        return std::nullopt;
    }
    out.append(text);
    return out;
}

std::optional<double> readMarked(std::string_view text, std::string_view decimal,
                                 std::string_view group, std::string_view minus,
                                 const std::vector<int>& sizes) {
    const std::optional<std::string> neutral = neutralText(text, decimal, group, minus, sizes);
    if (!neutral) {
        return std::nullopt;
    }
    return readFieldValue(*neutral);
}

const std::vector<int> kThrees = {3};

char otherMark(char mark) {
    return mark == ',' ? '.' : ',';
}

FileNumber fromOptional(std::optional<double> value) {
    return value ? FileNumber{FileNumber::Kind::value, *value} : FileNumber{};
}

} // namespace

std::optional<double> readRegionalNumber(std::string_view text, const RegionalSymbols& symbols) {
    return readMarked(text, symbols.decimalSeparator, symbols.groupSeparator, symbols.minusSign,
                      symbols.groupSizes);
}

std::optional<std::string> neutralRegionalText(std::string_view text,
                                               const RegionalSymbols& symbols) {
    return neutralText(text, symbols.decimalSeparator, symbols.groupSeparator, symbols.minusSign,
                       symbols.groupSizes);
}

FileNumber readFileNumber(std::string_view text, std::optional<char> declared,
                          std::optional<char> usual) {
    const auto read = [text](char decimal, std::string_view group) {
        return readMarked(text, std::string_view(&decimal, 1), group, {}, kThrees);
    };
    // Without a group separator the plain reader reads the text as is: it takes one '.' or ','
    // as the decimal separator, and it is the cheaper path that most numbers take.
    const std::size_t lastMark = text.find_last_of(".,");
    if (lastMark == std::string_view::npos) {
        return fromOptional(readFieldValue(text));
    }
    const char last = text[lastMark];
    const char other = otherMark(last);
    const bool bothMarks = text.find(other) != std::string_view::npos;
    const bool once = text.find(last) == lastMark;
    if (declared) {
        // The declared mark standing alone needs no group check. Otherwise the other mark is the
        // group separator: with ',' declared, "1.234" reads as 1234.
        if (last == *declared && once && !bothMarks) {
            return fromOptional(readFieldValue(text));
        }
        const char group = otherMark(*declared);
        return fromOptional(read(*declared, std::string_view(&group, 1)));
    }
    if (bothMarks) {
        // "1.234,5" reads as 1234.5, while "1.234,567,8" is invalid because its last mark repeats.
        return once ? fromOptional(read(last, std::string_view(&other, 1))) : FileNumber{};
    }
    if (!once) {
        // The value read is dropped; only whether the grouping holds matters. "1,234,567" is
        // ambiguous and "1,23,4" invalid.
        return read(other, std::string_view(&last, 1)) ? FileNumber{FileNumber::Kind::ambiguous}
                                                       : FileNumber{};
    }
    // Reading first makes a malformed text invalid rather than ambiguous, whatever follows its
    // mark. Without a usual mark the comparison with `last` is false, so the digit count decides.
    const FileNumber asDecimal = fromOptional(readFieldValue(text));
    if (asDecimal.kind != FileNumber::Kind::value || usual == last) {
        return asDecimal;
    }
    const std::string_view after = text.substr(lastMark + 1);
    // Counting stops at the first character that is not a digit, so an exponent does not count.
    // With '.' not the usual mark, "1.234" could be 1.234 or 1234 and is ambiguous, while "1.23"
    // and "1.2345" are read as decimals.
    const std::size_t fractionDigits =
        std::find_if_not(after.begin(), after.end(), isDigit) - after.begin();
    return fractionDigits == 3 ? FileNumber{FileNumber::Kind::ambiguous} : asDecimal;
}

} // namespace k52
