// SPDX-License-Identifier: Apache-2.0
#include "cli/rowscreener.h"

#include "calc/choice.h"
#include "calc/compliantrange.h"
#include "calc/exactnumber.h"
#include "calc/groupednumber.h"
#include "calc/linkbudget.h"
#include "calc/numberreading.h"
#include "calc/pressrecord.h"
#include "calc/ratiofigure.h"
#include "calc/resultformat.h"
#include "calc/thresholds.h"
#include "calc/verdict.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace k52::screen {
namespace {

// The input column a core field is read from.
Column columnOf(Field field) {
    switch (field) {
    case Field::freq:
        return Column::frequency_mhz;
    case Field::a_txt:
        return Column::a;
    case Field::Asl_txt:
        return Column::sidelobe_db;
    case Field::d_txt:
        return Column::d;
    case Field::h_txt:
        return Column::h;
    case Field::h2_txt:
        return Column::h2;
    case Field::Alpha_txt:
        return Column::tilt_deg;
    case Field::Obw_txt:
        return Column::beamwidth_deg;
    }
    // Past the last listed field, id stands in as a column that no case above returns, so
    // fieldOfColumn cannot take a listed field for it. Each case returns a different column, which
    // lets fieldOfColumn run this mapping backwards.
    return Column::id;
}

// The enumerator's value is the index into kColumnNames, so the two must keep the same order.
std::string_view nameOf(Column column) {
    return kColumnNames[static_cast<std::size_t>(column)];
}

// Problems add up in one string: "h" with "x" and then an empty column with "y" gives "h: x; y".
// Callers take a non-empty or grown `error` as the sign of failure, so nothing else should be
// appended to it.
void addProblem(std::string& error, std::string_view column, std::string_view message) {
    if (!error.empty()) {
        error += "; ";
    }
    if (!column.empty()) {
        error += column;
        error += ": ";
    }
    error += message;
}

// A category is one digit from 1 to `count` (the cell comes trimmed); 0 if not.
std::int32_t categoryOf(std::string_view text, std::int32_t count) {
    // One character can only reach 9, so `count` must stay a single digit. The size test comes
    // first because an empty cell has no text[0].
    if (text.size() == 1 && text[0] >= '1' && text[0] - '0' <= count) {
        return text[0] - '0';
    }
    return 0;
}

// Folds ASCII letters only and so does not depend on the locale; other bytes must match exactly.
// The four-iterator std::equal also returns false when the lengths differ.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

// Every row's formula reads these; a header without one of them cannot screen anything. The
// range may come from frequency_range instead of frequency_mhz.
constexpr Column kEveryRowNeeds[] = {Column::frequency_mhz, Column::accessibility,
                                     Column::directivity, Column::h};

// One of these in the header is enough to set hasBudget_, and only then does screen call
// budgetEirp for its rows.
constexpr Column kBudgetColumns[] = {Column::tx_power_w, Column::tx_power_dbm, Column::carriers,
                                     Column::loss_db,    Column::gain_dbi,     Column::gain_dbd,
                                     Column::erp_w};

// The label without its spaces, in lower case, with an en dash read as '-'.
std::string rangeKey(std::string_view label) {
    // The two no-break spaces and the en dash take several bytes in UTF-8, so they are matched as
    // prefixes and removed whole rather than compared character by character. "A – B" and "a-b"
    // both give the key "a-b".
    constexpr std::string_view kSpaces[] = {" ", "\u00a0", "\u202f"};
    constexpr std::string_view kEnDash = "\u2013";
    std::string key;
    while (!label.empty()) {
        const auto space = std::find_if(std::begin(kSpaces), std::end(kSpaces),
                                        [&](std::string_view s) { return label.starts_with(s); });
        if (space != std::end(kSpaces)) {
            label.remove_prefix(space->size());
        } else if (label.starts_with(kEnDash)) {
            key += '-';
            label.remove_prefix(kEnDash.size());
        } else {
            // A byte of some other multi-byte character falls outside 'A' to 'Z' and is copied
            // unchanged, so an unknown symbol keeps the label from matching.
            const char c = label.front();
            key += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            label.remove_prefix(1);
        }
    }
    return key;
}

// Two names a and b give "a", "b" with the quotes included; an empty header gives the bare word
// none.
std::string quotedList(std::span<const std::string_view> names) {
    std::string list;
    for (const std::string_view name : names) {
        list += list.empty() ? "\"" : ", \"";
        list += name;
        list += '"';
    }
    return list.empty() ? "none" : list;
}

// One ratio as printed, with the verdict it must agree with; empty without a finite ratio.
void writeRatio(const ExposureVerdict& verdict, char decimalSeparator, std::string& text) {
    if (verdict.ratio && std::isfinite(*verdict.ratio)) {
        // eirpWritten is filled when the verdict was taken on the digits of the cell instead of
        // the double. The figure then has to come from the whole verdict, since the double alone
        // may not tell which side of the threshold the EIRP is on.
        text = verdict.eirpWritten.empty()
                   ? ratioFigure(verdict.eirp, verdict.shown, verdict.compliant, decimalSeparator)
                   : ratioFigure(verdict, decimalSeparator);
    } else {
        text.clear();
    }
}

// The decimal point of a number cell that reads: the declared mark, else the last mark in it
// (a mark that groups digits is never the last one of a number that reads).
char pointOf(std::string_view text, std::optional<char> declared) {
    if (declared) {
        return *declared;
    }
    // In "1.234,5" the last mark is the comma, so the comma is the point and writtenDecimals can
    // count one decimal. Without a mark the answer has no effect on the count, and '.' serves.
    const std::size_t at = text.find_last_of(".,");
    return at == std::string_view::npos ? '.' : text[at];
}

// The EIRP the verdicts took: eirp_w's number as the core read it (the cell itself, or its
// shortest digits where the file's marks had to be weighed), else the budget's EIRP in the
// shortest digits that read back as it; its one mark, the decimal point, the output's.
void writeEirp(std::string_view read, std::optional<double> fromBudget, char separator,
               std::string& text) {
    if (fromBudget) {
        // The shortest form that reads back as the same double takes at most 24 characters, so 32
        // always hold it and the error code of to_chars needs no check.
        std::array<char, 32> digits{};
        const auto written =
            std::to_chars(digits.data(), digits.data() + digits.size(), *fromBudget);
        text.assign(digits.data(), written.ptr);
    } else {
        text.assign(read);
    }
    for (char& c : text) {
        if (c == '.' || c == ',') {
            c = separator;
        }
    }
}

} // namespace

// Ranges count from 1, as selection.frequencyRange does, which leaves 0 free for "no such range".
// Both sides go through rangeKey, so spacing, case and the kind of dash do not matter.
int rangeNamed(std::string_view label) {
    const std::string key = rangeKey(label);
    for (std::size_t r = 0; r < kRangeLabels.size(); ++r) {
        if (key == rangeKey(kRangeLabels[r])) {
            return static_cast<int>(r) + 1;
        }
    }
    return 0;
}

// The position in kColumnNames is cast straight to Column, the reverse of nameOf. Unknown names
// give nullopt, which fromHeader accepts as a column to carry along.
std::optional<Column> columnNamed(std::string_view headerName) {
    headerName = trimNumberSpace(headerName);
    for (std::size_t c = 0; c < kColumnCount; ++c) {
        if (equalIgnoringCase(headerName, kColumnNames[c])) {
            return static_cast<Column>(c);
        }
    }
    return std::nullopt;
}

bool resultColumnIs(std::string_view headerName, std::string_view name) {
    return equalIgnoringCase(trimNumberSpace(headerName), name);
}

// Searches columnOf for the field that reads this column, so the mapping is written down once.
// Columns that feed no formula field, such as eirp_w or accessibility, give nullopt.
std::optional<Field> fieldOfColumn(Column column) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (columnOf(static_cast<Field>(i)) == column) {
            return static_cast<Field>(i);
        }
    }
    return std::nullopt;
}

// General public comes first, the same order in which screen takes the two sets from
// compliantSets.
std::array<std::string, 2> solvedColumnNames(Field field) {
    const std::string stem = "compliant_" + std::string(nameOf(columnOf(field)));
    return {stem + "_general_public", stem + "_occupational"};
}

bool isResultColumn(std::string_view headerName) {
    headerName = trimNumberSpace(headerName);
    const auto named = [&](std::string_view name) { return equalIgnoringCase(headerName, name); };
    if (std::any_of(kResultColumns.begin(), kResultColumns.end(), named)) {
        return true;
    }
    // The solved columns of every field count, not just those of the field being solved for now,
    // so a file from a run that solved for another field is recognised too.
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const std::array<std::string, 2> solved = solvedColumnNames(static_cast<Field>(i));
        if (std::any_of(solved.begin(), solved.end(), named)) {
            return true;
        }
    }
    return false;
}

// Builds the map from Column to position that cell uses for each later row. On failure `problem`
// is set and no screener is returned; on success `problem` is left as it was.
std::optional<RowScreener> RowScreener::fromHeader(std::span<const std::string_view> header,
                                                   std::string& problem) {
    RowScreener screener;
    // cell tests only whether the position lies past the end of the row, so kAbsent must be larger
    // than any row's size. Then a missing column reads as an empty cell.
    screener.index_.fill(kAbsent);
    screener.columnCount_ = header.size();
    for (std::size_t i = 0; i < header.size(); ++i) {
        screener.names_.emplace_back(header[i]);
        const std::optional<Column> column = columnNamed(header[i]);
        if (!column) {
            // An unknown column is no error: its name is already kept in names_, and it still
            // counts in columnCount_.
            continue;
        }
        std::size_t& at = screener.index_[static_cast<std::size_t>(*column)];
        // Two columns of one name would leave it open which one is read, so the header is refused
        // instead of letting the later one win.
        if (at != kAbsent) {
            problem = "the header names the column \"" +
                      std::string(kColumnNames[static_cast<std::size_t>(*column)]) + "\" twice";
            return std::nullopt;
        }
        at = i;
    }
    for (const Column column : kBudgetColumns) {
        screener.hasBudget_ = screener.hasBudget_ || screener.hasColumn(column);
    }
    for (const Column column : kEveryRowNeeds) {
        if (!screener.hasColumn(column) &&
            !(column == Column::frequency_mhz && screener.hasColumn(Column::frequency_range))) {
            problem = "the header has no column \"" +
                      std::string(kColumnNames[static_cast<std::size_t>(column)]) +
                      "\"; its columns are " + quotedList(header);
            return std::nullopt;
        }
    }
    return screener;
}

// The separator is held twice: decimalSeparator_ serves ratios, EIRP and solved sets, symbols_
// serves thresholds and exact values. Both must change together or one row would mix marks.
void RowScreener::setDecimalSeparator(char separator) {
    decimalSeparator_ = separator;
    symbols_.decimalSeparator.assign(1, separator);
}

std::string_view RowScreener::cell(std::span<const std::string_view> row, Column column) const {
    const std::size_t at = index_[static_cast<std::size_t>(column)];
    // Covers an absent column as well as a row that is too short, which is why screen may read
    // eirp_w before it has compared the row's size with the header's.
    if (at >= row.size()) {
        return {};
    }
    const std::string_view text = row[at];
    // Most cells have nothing to trim; white space is never above ' '.
    if (text.empty() || (text.front() > ' ' && text.back() > ' ')) {
        return text;
    }
    // Where char is signed, bytes of multi-byte characters compare below ' ' and also come here;
    // that costs only a trim that may find nothing to remove.
    return trimNumberSpace(text);
}

// A declared mark binds: readNumberCell then weighs each number that has a mark. The usual mark
// only lets numbers pass unweighed while none is declared.
void RowScreener::setInputMarks(std::optional<char> declared, std::optional<char> usual) {
    declaredMark_ = declared;
    usualMark_ = usual;
}

namespace {

// The first decimal mark, '.' or ','; npos when there is none. A plain scan: find_first_of
// looks each character up in the set with a call of its own.
std::size_t findMark(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '.' || text[i] == ',') {
            return i;
        }
    }
    return std::string_view::npos;
}

} // namespace

// False means a problem was added to `error`. True with an empty `value` means the cell is no
// number, and the caller must report that in its own words. `text` views either the cell or
// `plain`, so `plain` must not be reused while `text` is needed.
inline bool RowScreener::readNumberCell(std::string_view cell, std::string_view column,
                                        std::string& plain, std::string_view& text,
                                        std::optional<double>& value, std::string& error) const {
    text = cell;
    const FieldNumber read = readFieldNumber(cell);
    value = read.value;
    // A number the core reads holds a mark only as its one decimal point. Without a mark, or
    // with the file's usual mark as that point, it reads as the core reads it: the most common
    // cells, spared the reading by the marks.
    if (value ? read.point == '\0' || (!declaredMark_ && read.point == usualMark_)
              : findMark(cell) == std::string_view::npos) {
        // "12" returns here with its value and "abc" without one. With '.' declared, "1.5" goes on
        // to weighMarks, which finds the same value and leaves `text` on the cell.
        return true;
    }
    return weighMarks(cell, column, plain, text, value, error);
}

bool RowScreener::weighMarks(std::string_view cell, std::string_view column, std::string& plain,
                             std::string_view& text, std::optional<double>& value,
                             std::string& error) const {
    const FileNumber number = readFileNumber(cell, declaredMark_, usualMark_);
    switch (number.kind) {
    case FileNumber::Kind::value:
        // The text is rewritten only when the marks change the value. With a decimal comma
        // declared, the core may read "1.234" as 1.234 while the file means 1234; `plain` and
        // `text` then become "1234", so the text and the value the core gets agree. An unchanged
        // `text` still points into the cell, which writtenDigits relies on.
        if (!value || *value != number.value) {
            value = number.value;
            std::array<char, 32> digits{};
            const auto written =
                std::to_chars(digits.data(), digits.data() + digits.size(), *value);
            plain.assign(digits.data(), written.ptr);
            text = plain;
        }
        return true;
    case FileNumber::Kind::ambiguous:
        addProblem(error, column,
                   "ambiguous number " + std::string(cell) +
                       ": give --input-decimal-comma or --input-decimal-point");
        // `value` may still hold the core's reading here, so callers must go by the return value
        // and not by whether a number is present.
        return false;
    case FileNumber::Kind::invalid:
        if (!value) {
            return true; // not a number in any reading: the usual message says so
        }
        // Only a declared mark makes unfit a number that the core reads; without one, such a
        // text would be refused rather than read as the core reads it.
        addProblem(error, column,
                   "invalid number " + std::string(cell) + ": " +
                       (declaredMark_ == ',' ? "with --input-decimal-comma \".\" only groups "
                                               "digits in threes"
                        : declaredMark_ == '.'
                            ? "with --input-decimal-point \",\" only groups digits in threes"
                            : "its marks fit no reading"));
        return false;
    }
    return false;
}

// Prepares fields_ for evaluatePress: bit i of `used` belongs to the Field with value i. The
// returned set names the fields whose marks were refused, so that screen does not report them a
// second time.
FieldSet RowScreener::enableOnly(const FieldSet& used, std::span<const std::string_view> row,
                                 std::string& error) {
    FieldSet refused;
    std::optional<double> value;
    const unsigned long usedBits = used.to_ulong();
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        FieldView& state = fields_[i];
        state.enabled = (usedBits >> i & 1) != 0;
        if (!state.enabled) {
            // fields_ outlives the row, so a disabled field must drop the text and number of the
            // row before; its text would otherwise view a row that may be gone.
            state.text = {};
            state.number.reset();
            continue;
        }
        const Column column = columnOf(static_cast<Field>(i));
        // Each field has its own buffer in plainTexts_ because the views of all fields must stay
        // valid together until the core has evaluated them.
        if (!readNumberCell(cell(row, column), nameOf(column), plainTexts_[i], state.text, value,
                            error)) {
            refused.set(i);
        }
        state.number = value;
    }
    return refused;
}

// `value` is written only on success, so after a failure the caller's default is still in place,
// and `error` says why.
bool RowScreener::budgetNumber(std::span<const std::string_view> row, Column column, double& value,
                               std::string& error) {
    std::string_view text;
    std::optional<double> number;
    // One buffer does for all budget cells, as `text` is dropped on return and only the double is
    // kept.
    if (!readNumberCell(cell(row, column), nameOf(column), budgetText_, text, number, error)) {
        return false;
    }
    if (!number) {
        addProblem(error, nameOf(column), "Invalid number " + std::string(cell(row, column)));
        return false;
    }
    value = *number;
    return true;
}

// Gives nullopt without a word when no budget cell is filled, and with a problem in `error` when
// the cells contradict each other, are incomplete or do not read. ERP and transmitter power are
// two separate ways in, and a row may use just one of them.
std::optional<double> RowScreener::budgetEirp(std::span<const std::string_view> row,
                                              std::string& error) {
    const auto given = [&](Column column) { return !cell(row, column).empty(); };
    // Picks the filled one of two cells that give the same quantity in different units. Both
    // filled or both empty adds a problem and returns nullopt.
    const auto either = [&](Column one, Column other,
                            std::string_view what) -> std::optional<Column> {
        if (given(one) && given(other)) {
            addProblem(error, nameOf(other),
                       "give " + std::string(nameOf(one)) + " or " + std::string(nameOf(other)) +
                           ", not both");
            return std::nullopt;
        }
        if (!given(one) && !given(other)) {
            addProblem(error, nameOf(one),
                       std::string(what) + " (" + std::string(nameOf(one)) + " or " +
                           std::string(nameOf(other)) + ")");
            return std::nullopt;
        }
        return given(one) ? one : other;
    };
    const bool byPower = given(Column::tx_power_w) || given(Column::tx_power_dbm);
    // `error` may already hold problems of the frequency or the thresholds, so a failure in the
    // budget is told by growth of the string and not by its being non-empty.
    const std::size_t before = error.size();
    EirpBudget budget;
    // These two remember which cell supplied the power and the gain, so that a message from
    // computeEirp names the column the user filled in.
    Column powerColumn = Column::erp_w;
    Column gainColumn = Column::gain_dbi;
    if (given(Column::erp_w)) {
        if (byPower) {
            addProblem(error, nameOf(Column::erp_w), "give erp_w or a transmitter power, not both");
            return std::nullopt;
        }
        double erp = 0.0;
        if (!budgetNumber(row, Column::erp_w, erp, error)) {
            return std::nullopt;
        }
        budget = ErpBudget{erp};
    } else if (byPower || given(Column::carriers) || given(Column::loss_db) ||
               given(Column::gain_dbi) || given(Column::gain_dbd)) {
        // A lone carriers, loss or gain cell also leads here, and the missing power or gain is
        // then reported. The steps do not stop at the first failure, so one pass names all the
        // unreadable cells.
        PowerBudget b;
        const std::optional<Column> power =
            either(Column::tx_power_w, Column::tx_power_dbm, "Insert transmitter power");
        const std::optional<Column> gain =
            either(Column::gain_dbi, Column::gain_dbd, "Insert antenna gain");
        if (power && budgetNumber(row, *power, b.power, error)) {
            powerColumn = *power;
            b.powerUnit = *power == Column::tx_power_w ? PowerUnit::W : PowerUnit::dBm;
        }
        // Carriers and loss are optional; an empty cell leaves the value PowerBudget starts with.
        if (given(Column::carriers)) {
            budgetNumber(row, Column::carriers, b.carriers, error);
        }
        if (given(Column::loss_db)) {
            budgetNumber(row, Column::loss_db, b.lossDb, error);
        }
        if (gain && budgetNumber(row, *gain, b.gain, error)) {
            gainColumn = *gain;
            b.gainUnit = *gain == Column::gain_dbi ? GainUnit::dBi : GainUnit::dBd;
        }
        if (error.size() != before) {
            return std::nullopt;
        }
        budget = b;
    } else {
        return std::nullopt;
    }
    const BudgetOutcome outcome = computeEirp(budget);
    for (const BudgetMessage& message : outcome.messages) {
        const Column column = message.entry == BudgetEntry::carriers ? Column::carriers
                              : message.entry == BudgetEntry::loss   ? Column::loss_db
                              : message.entry == BudgetEntry::gain   ? gainColumn
                                                                     : powerColumn;
        addProblem(error, nameOf(column), message.text);
    }
    return outcome.eirpW;
}

// Collects the problems of the whole row before giving up, then keeps either findings or an error.
// The order matters: the selection decides which fields are read, the thresholds are needed for
// the verdicts, and `details` from the evaluation is needed for solving.
void RowScreener::screen(std::span<const std::string_view> row, RowResult& result) {
    result.clearFindings();
    result.error.clear();
    // Set before the size check, so a row refused for its length still has it; a budget can turn
    // it on later.
    result.hasEirp = !cell(row, Column::eirp_w).empty();
    if (row.size() != columnCount_) {
        result.error = "The row has " + std::to_string(row.size()) +
                       (row.size() == 1 ? " field" : " fields") + ", the header has " +
                       std::to_string(columnCount_);
        return;
    }

    choice selection;
    std::string_view numberView; // frequency and EIRP are judged on their values only
    const std::string_view frequency = cell(row, Column::frequency_mhz);
    // A label of spaces alone names no range.
    const std::string_view rangeLabel = cell(row, Column::frequency_range);
    const bool hasLabel = !rangeLabel.empty() && !rangeKey(rangeLabel).empty();
    // 0 covers both no label and an unknown one; hasLabel tells them apart below.
    const int labelled = hasLabel ? rangeNamed(rangeLabel) : 0;
    std::optional<double> mhz;
    // A filled frequency always decides the range, and a label beside it is only compared with it.
    // The label chooses the range only when the frequency cell is empty.
    if (frequency.empty() && labelled != 0) {
        selection.frequencyRange = labelled; // range 2's formula still asks for the frequency
    } else if (frequency.empty()) {
        // With an unknown label the row is told about the label further down, and asking for a
        // frequency as well would be a second complaint about one mistake.
        if (!hasLabel) {
            addProblem(result.error, nameOf(Column::frequency_mhz), "Insert frequency value");
        }
    } else if (!readNumberCell(frequency, nameOf(Column::frequency_mhz), numberText_, numberView,
                               mhz, result.error)) {
        // refused for its marks
    } else if (!mhz) {
        addProblem(result.error, nameOf(Column::frequency_mhz), "Invalid frequency value");
    } else if ((selection.frequencyRange = frequencyRangeOf(*mhz)) == 0) {
        addProblem(result.error, nameOf(Column::frequency_mhz),
                   "Frequency must be from 100 to 300 000 MHz");
    } else if (labelled != 0 && labelled != selection.frequencyRange) {
        addProblem(
            result.error, nameOf(Column::frequency_range),
            std::string(rangeLabel) + " disagrees with frequency_mhz " + std::string(frequency) +
                ", which is in " +
                std::string(kRangeLabels[static_cast<std::size_t>(selection.frequencyRange - 1)]));
    }
    if (hasLabel && labelled == 0) {
        addProblem(result.error, nameOf(Column::frequency_range),
                   "unknown range " + std::string(rangeLabel) + ": give " +
                       std::string(kRangeLabels[0]) + ", " + std::string(kRangeLabels[1]) + " or " +
                       std::string(kRangeLabels[2]));
    }
    // The category is stored inside the condition, and 0 marks a refused cell. The directivity
    // cell works the same way.
    const std::string_view accessibility = cell(row, Column::accessibility);
    if (accessibility.empty()) {
        addProblem(result.error, nameOf(Column::accessibility), "Choose accessibility category");
    } else if ((selection.accessibilityCategory =
                    categoryOf(accessibility, kAccessibilityCategories)) == 0) {
        addProblem(result.error, nameOf(Column::accessibility),
                   "Accessibility category must be 1, 2, 3 or 4");
    }
    const std::string_view directivity = cell(row, Column::directivity);
    if (directivity.empty()) {
        addProblem(result.error, nameOf(Column::directivity), "Choose directivity category");
    } else if ((selection.directivityCategory = categoryOf(directivity, kDirectivityCategories)) ==
               0) {
        addProblem(result.error, nameOf(Column::directivity),
                   "Directivity category must be 1, 2 or 3");
    }

    double generalPublic = 0.0;
    double occupational = 0.0;
    PressDetails details;
    // fieldSetUsed needs a settled selection, so a problem with the range or a category skips the
    // formula; the EIRP and budget cells are still checked after it.
    if (result.error.empty()) {
        // Exactly the fields of the formula cell are enabled; without a cell every field is
        // disabled and the core reports only that.
        const FieldSet refused = enableOnly(fieldSetUsed(selection), row, result.error);
        const bool hasCell = namesFormulaCell(selection);

        // The details are asked for only when a field is to be solved, as nothing else reads them.
        const PressOutcome outcome =
            evaluatePress(selection, fields_, solved_ ? &details : nullptr);
        for (const Message& message : outcome.messages) {
            if (message.field && refused[static_cast<std::size_t>(*message.field)]) {
                continue; // its problem is said already
            }
            // A message without a field concerns the row as a whole. When the choices lead to no
            // formula cell, it is put on directivity; otherwise it carries no column name.
            const std::string_view column = message.field ? nameOf(columnOf(*message.field))
                                            : hasCell     ? std::string_view()
                                                          : nameOf(Column::directivity);
            addProblem(result.error, column, message.text);
        }
        if (outcome.results) {
            generalPublic = outcome.results->generalPublic;
            occupational = outcome.results->occupational;
            result.generalPublic = formatThreshold(generalPublic, symbols_);
            result.occupational = formatThreshold(occupational, symbols_);
            if (usesCorrectedCell(selection)) {
                result.note = kCorrectedCellNote;
            }
        }
    }

    std::optional<double> eirp;
    const std::string_view eirpText = cell(row, Column::eirp_w);
    if (!eirpText.empty()) {
        // numberText_ and numberView held the frequency until now and are reused. From here on
        // numberView must stay untouched, because writeEirp and writtenDigits read it below.
        if (!readNumberCell(eirpText, nameOf(Column::eirp_w), numberText_, numberView, eirp,
                            result.error)) {
            eirp.reset();
        } else if (!eirp) {
            addProblem(result.error, nameOf(Column::eirp_w), "Invalid EIRP value");
        } else if (*eirp < 0.0) {
            addProblem(result.error, nameOf(Column::eirp_w), "EIRP must not be negative");
        }
    }

    bool fromBudget = false;
    if (hasBudget_) {
        const std::string_view eirpText = cell(row, Column::eirp_w);
        // The budget is worked out even when eirp_w is filled, so the two can be checked against
        // each other. A negative eirp_w also reaches the comparison, but its problem already stops
        // the row below.
        if (const std::optional<double> worked = budgetEirp(row, result.error); !worked) {
            // no budget, or its problem is said
        } else if (eirpText.empty()) {
            eirp = worked;
            fromBudget = true;
            // The agreement is judged with the number of decimals the cell was written with, so a
            // rounded eirp_w is measured at its own precision and not against every digit of the
            // budget's result.
            result.hasEirp = true;
        } else if (eirp && !agreesWithWritten(
                               *worked, *eirp,
                               writtenDecimals(eirpText, pointOf(eirpText, declaredMark_)))) {
            addProblem(result.error, nameOf(Column::eirp_w),
                       std::string(eirpText) + " W is not the budget's EIRP of " +
                           formatExactValue(*worked, symbols_) + " W");
        }
    }

    // The thresholds may have been written before an EIRP or budget problem turned up, so they
    // have to be cleared here.
    if (!result.error.empty()) {
        result.clearFindings();
        return;
    }
    // A row without an EIRP is complete with its thresholds alone; it gets no verdict and no
    // ratio.
    if (!eirp) {
        return;
    }
    // With a budget EIRP, numberView may still show the frequency, so the value is passed instead
    // and the view is ignored.
    writeEirp(numberView, fromBudget ? eirp : std::nullopt, decimalSeparator_, result.eirpUsed);
    // The verdict is taken on the EIRP as written against the threshold as printed, so that a
    // reader who compares the two columns by hand always agrees with it. The double holds what
    // nearly every cell says; only a longer one is judged by its digits.
    const bool held = fromBudget || doubleHoldsShortDecimal(eirpText, *eirp) || *eirp == 0.0 ||
                      doubleHoldsDecimal(eirpText, *eirp);
    // `written` is used only when the double does not hold the cell's decimal; the judging
    // overload then gets the digits as well as the double.
    const std::string_view written = held ? eirpText : writtenDigits(eirpText, numberView);
    const ExposureVerdict forGeneralPublic =
        held ? judgeEirp(*eirp, generalPublic) : judgeEirp(written, *eirp, generalPublic);
    const ExposureVerdict forOccupational =
        held ? judgeEirp(*eirp, occupational) : judgeEirp(written, *eirp, occupational);
    result.verdictGeneralPublic = forGeneralPublic.compliant ? kCompliant : kAssess;
    result.verdictOccupational = forOccupational.compliant ? kCompliant : kAssess;
    writeRatio(forGeneralPublic, decimalSeparator_, result.ratioGeneralPublic);
    writeRatio(forOccupational, decimalSeparator_, result.ratioOccupational);
    // The unrounded inputs of the ratios are kept next to the printed figures. `result` serves row
    // after row, so eirpWritten is cleared when the double was enough, or an earlier row's digits
    // would remain.
    result.ratios = exposureRatios(forGeneralPublic, forOccupational);
    if (result.ratios) {
        result.eirp = *eirp;
        if (held) {
            result.eirpWritten.clear();
        } else {
            result.eirpWritten = forGeneralPublic.eirpWritten;
        }
        result.shownGeneralPublic = forGeneralPublic.shown;
        result.shownOccupational = forOccupational.shown;
    }
    // A row whose formula does not use the solved field gets no solved sets. `details` was filled
    // by evaluatePress above under the same solved_, and the written digits go along so that
    // solving uses the same EIRP as the verdicts.
    if (solved_ && fieldSetUsed(selection)[static_cast<std::size_t>(*solved_)]) {
        const auto sets = compliantSets(
            solveProblemOf(selection, details, *eirp, forGeneralPublic.eirpWritten), *solved_);
        result.solvedGeneralPublic = compactSetText(sets[0], decimalSeparator_);
        result.solvedOccupational = compactSetText(sets[1], decimalSeparator_);
    }
}

// Gives the cell as plain digits with one decimal point. The view points into the row or into
// writtenText_, and in the second case lasts only until the next call.
std::string_view RowScreener::writtenDigits(std::string_view cell, std::string_view read) {
    // Comparing addresses is enough: readNumberCell leaves `read` on the cell unless weighMarks
    // rewrote it into another buffer. `read` must therefore come from reading this very cell.
    if (read.data() == cell.data()) {
        return cell; // read as the core reads it: one point at most
    }
    // Rewritten for its marks, which the reading accepted: the declared mark, or else the last
    // one, is the decimal point, and the other groups digits.
    const std::size_t last = cell.find_last_of(".,");
    const char point = declaredMark_.value_or(last == std::string_view::npos ? '.' : cell[last]);
    writtenText_.clear();
    // With '.' declared, "1,234,567.25" becomes "1234567.25". The digits are copied from the cell
    // and not from `read`, which holds the shortest form of the double and has lost what the
    // double cannot hold.
    for (const char c : cell) {
        if (c == point || (c != '.' && c != ',')) {
            writtenText_ += c;
        }
    }
    return writtenText_;
}

} // namespace k52::screen
