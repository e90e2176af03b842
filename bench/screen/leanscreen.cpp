// SPDX-License-Identifier: Apache-2.0
#include "bench/screen/leanscreen.h"

#include "calc/choice.h"
#include "calc/ratiofigure.h"
#include "calc/resultformat.h"
#include "calc/showresults.h"
#include "calc/thresholds.h"
#include "calc/verdict.h"
#include "cli/rowscreener.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace k52::bench {
namespace {

using screen::Column;

constexpr double kPi = 3.141592653589793;
// Row::split stops at this many cells, so a column that the header places beyond them reads as
// empty, though the line itself is still echoed whole.
constexpr std::size_t kMaxFields = 64;
// Both the starting size of the input buffer and the amount of gathered output that triggers a
// write.
constexpr std::size_t kChunk = std::size_t{1} << 20;

// Output gathered in one buffer and written in large blocks.
class Output {
public:
    // Twice the chunk, so that the row that crosses the flush mark normally fits without the
    // string growing.
    explicit Output(std::FILE* file) : file_(file) { text_.reserve(2 * kChunk); }
    std::string& text() { return text_; }
    // True also when there was nothing to write yet; false means that a write fell short.
    bool flushIfFull() { return text_.size() < kChunk || flush(); }
    // The text is dropped even when the write fails, so a caller must stop on false rather than
    // try again.
    bool flush() {
        const bool ok = std::fwrite(text_.data(), 1, text_.size(), file_) == text_.size();
        text_.clear();
        return ok;
    }

private:
    std::FILE* file_;
    std::string text_;
};

// Succeeds only when the whole text is a number: "12 " and "+5" both fail. On trailing characters
// `value` has already been overwritten, so it counts only when the result is true. from_chars also
// takes "inf" and "nan", which is why threshold() tests its result for being finite.
bool readNumber(std::string_view text, bool decimalComma, double& value) {
    if (text.empty() || text.size() > 64) {
        return false;
    }
    const char* first = text.data();
    const char* last = first + text.size();
    // As long as the longest text let through above; the two limits must change together.
    char copy[64];
    if (decimalComma) {
        std::replace_copy(first, last, copy, ',', '.');
        first = copy;
        last = copy + text.size();
    }
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last;
}

// Without a precision, to_chars gives the fewest digits that read back as the same double, in
// fixed notation.
void appendThreshold(std::string& out, double value, char separator) {
    char digits[64];
    const char* end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed).ptr;
    // Marks where the new digits begin, so that the replacement leaves points in earlier cells of
    // the buffer alone.
    const std::size_t at = out.size();
    out.append(digits, static_cast<std::size_t>(end - digits));
    if (separator != '.') {
        std::replace(out.begin() + static_cast<std::ptrdiff_t>(at), out.end(), '.', separator);
    }
}

// One object is reused for all data rows. Its cells are views into the line last split, so they
// hold only until the next line is read, and the column index is kept by reference and must
// outlive it.
class Row {
public:
    Row(const std::array<std::size_t, screen::kColumnCount>& index, bool decimalComma)
        : index_(index), decimalComma_(decimalComma) {}

    // Empty cells are kept: "a,,b" gives three cells and "a," gives two. An empty line gives one
    // empty cell.
    std::size_t split(std::string_view line, char delimiter) {
        count_ = 0;
        std::size_t begin = 0;
        while (count_ < kMaxFields) {
            const std::size_t end = line.find(delimiter, begin);
            // For the last cell `end` is npos, and substr cuts the oversized length down to what
            // is left of the line.
            cells_[count_++] = line.substr(begin, end - begin);
            if (end == std::string_view::npos) {
                break;
            }
            begin = end + 1;
        }
        return count_;
    }

    std::string_view cell(Column column) const {
        // A column missing from the header has the largest std::size_t as its index, which is
        // never below count_, so it reads as empty just like a cell missing from a short row.
        const std::size_t at = index_[static_cast<std::size_t>(column)];
        return at < count_ ? cells_[at] : std::string_view();
    }
    bool number(Column column, double& value) const {
        return readNumber(cell(column), decimalComma_, value);
    }

    // The general public threshold, unrounded; nothing when the row cannot be screened.
    // `corrected` tells whether its cell is one of the two corrected ones.
    std::optional<double> threshold(bool& corrected) const {
        double mhz = 0.0;
        const std::string_view acc = cell(Column::accessibility);
        const std::string_view dir = cell(Column::directivity);
        if (!number(Column::frequency_mhz, mhz) || acc.size() != 1 || dir.size() != 1) {
            return std::nullopt;
        }
        // The subtraction turns one digit character into its value, '3' into 3; other characters
        // land outside the ranges tested next.
        choice decision{frequencyRangeOf(mhz), acc[0] - '0', dir[0] - '0'};
        const int a = decision.accessibilityCategory;
        const int d = decision.directivityCategory;
        if (decision.frequencyRange == 0 || a < 1 || a > 4 || d < 1 || d > 3) {
            return std::nullopt;
        }
        ThresholdInputs in;
        // From here on only the inputs of the row's own formula cell are read, so an empty or
        // malformed value in another column does not fail the row. Accessibility 3 with
        // directivity 1, for example, reads h, h2 and d.
        bool ok = number(Column::h, in.h);
        if (decision.frequencyRange == 2) {
            in.f = mhz;
        }
        if (a == 3) {
            ok = ok && number(Column::h2, in.h2);
        }
        if (a == 4) {
            ok = ok && number(Column::a, in.a);
        }
        if (a == 2 || a == 3) {
            ok = ok && number(Column::d, in.d);
        }
        if (d != 1) {
            double dB = 0.0;
            ok = ok && number(Column::sidelobe_db, dB);
            // Decibels to a power ratio: -10 dB becomes 0.1. After a failed read this is computed
            // from 0 dB, but `ok` then discards the row.
            in.sideLobe = std::pow(10.0, dB / 10.0);
            if (a == 1 || a == 4) {
                double tilt = 0.0;
                double beamwidth = 0.0;
                ok = ok && number(Column::tilt_deg, tilt) &&
                     number(Column::beamwidth_deg, beamwidth);
                in.tilt = (kPi * tilt) / 180.0;
                in.beamwidth = (kPi * beamwidth) / 180.0;
            }
        }
        if (!ok) {
            return std::nullopt;
        }
        // Set before the formula is evaluated, so the caller may use it only when a threshold
        // comes back.
        corrected = usesCorrectedCell(decision);
        const auto candidates = computeThresholdCandidates(decision, in);
        if (!candidates) {
            return std::nullopt;
        }
        const double generalPublic =
            candidate2SetsThreshold(*candidates) ? candidates->candidate2 : candidates->candidate1;
        // appendResults also needs five times this value, which can overflow although the value
        // itself is finite. The test catches infinities and NaN from the inputs too.
        if (!std::isfinite(generalPublic * 5.0)) {
            return std::nullopt;
        }
        return generalPublic;
    }

private:
    const std::array<std::size_t, screen::kColumnCount>& index_;
    bool decimalComma_;
    std::array<std::string_view, kMaxFields> cells_;
    std::size_t count_ = 0;
};

// The lean screening writes the result columns in this order, one cell after each delimiter.
constexpr std::size_t kEirpUsedColumn = screen::resultColumn("eirp_used_w");
constexpr std::size_t kErrorColumn = screen::resultColumn("error");
static_assert(screen::resultColumn("general_public_w") == 0 &&
                  screen::resultColumn("occupational_w") == 1 &&
                  screen::resultColumn("verdict_general_public") == 2 &&
                  screen::resultColumn("verdict_occupational") == 3 &&
                  screen::resultColumn("ratio_general_public") == 4 &&
                  screen::resultColumn("ratio_occupational") == 5 && kEirpUsedColumn == 6 &&
                  kErrorColumn == 7 && screen::resultColumn("note") == 8 &&
                  screen::kResultColumns.size() == 9,
              "appendResults writes the result columns in this order");

// Appends the result columns of one row.
void appendResults(std::string& out, const Row& row, char delimiter, bool decimalComma) {
    const char separator = decimalComma ? ',' : '.';
    bool corrected = false;
    const std::optional<double> unrounded = row.threshold(corrected);
    double eirp = 0.0;
    const std::string_view eirpText = row.cell(Column::eirp_w);
    const bool hasEirp = !eirpText.empty();
    // An empty EIRP is allowed and leaves the verdicts out; one that is present but unreadable
    // turns the whole row into an error, even when its threshold is known.
    if (!unrounded || (hasEirp && !row.number(Column::eirp_w, eirp))) {
        // Eight delimiters put "error" in result column 7, after seven empty cells; the one that
        // follows opens the empty note.
        out.append(kErrorColumn + 1, delimiter);
        out += "error";
        out.append(screen::kResultColumns.size() - kErrorColumn - 1, delimiter);
        return;
    }
    // The occupational value is rounded from five times the unrounded threshold, so the rounding
    // error of the first is not multiplied by five.
    const double thresholds[2] = {roundToCents(*unrounded), roundToCents(*unrounded * 5.0)};
    for (const double threshold : thresholds) {
        out += delimiter;
        appendThreshold(out, threshold, separator);
    }
    if (!hasEirp) {
        // Five delimiters for columns 2 to 6. With the two thresholds before and the two
        // delimiters at the end, that makes the nine result columns.
        out.append(kEirpUsedColumn - 1, delimiter); // from the verdicts to the EIRP used
    } else {
        const ExposureVerdict verdicts[2] = {judgeEirp(eirp, thresholds[0]),
                                             judgeEirp(eirp, thresholds[1])};
        for (const ExposureVerdict& verdict : verdicts) {
            out += delimiter;
            out += verdict.compliant ? screen::kCompliant : screen::kAssess;
        }
        for (const ExposureVerdict& verdict : verdicts) {
            // Written before the test, so a missing or infinite ratio still leaves its empty cell
            // and later columns stay in place.
            out += delimiter;
            if (verdict.ratio && std::isfinite(*verdict.ratio)) {
                out += ratioFigure(verdict.eirp, verdict.shown, verdict.compliant, separator);
            }
        }
        // The EIRP used, as written: the cells it is run on need no weighing of their marks.
        out += delimiter;
        out += eirpText;
    }
    out.append(screen::kResultColumns.size() - kErrorColumn, delimiter); // the error, the note
    if (corrected) {
        out += kCorrectedCellNote;
    }
}

} // namespace

// The header is read first to find the columns, then each line is split, echoed and given its
// results before the next is fetched. That order matters, because `line` points into the input
// buffer, which nextLine may shift or reallocate.
std::int64_t leanScreen(std::FILE* in, std::FILE* out, char delimiter, bool decimalComma) {
    std::vector<char> buffer(kChunk);
    // The bytes from `begin` up to `end` have been read but not yet handed out.
    std::size_t begin = 0;
    std::size_t end = 0;
    bool atEnd = false;
    // The next line without its line end; false at the end of the input.
    auto nextLine = [&](std::string_view& line) {
        for (;;) {
            // Fetched anew on each pass, since the resize below can move the storage.
            const char* data = buffer.data();
            if (const void* lf = std::memchr(data + begin, '\n', end - begin)) {
                const auto at = static_cast<std::size_t>(static_cast<const char*>(lf) - data);
                line = std::string_view(data + begin, at - begin);
                begin = at + 1;
                return true;
            }
            // A last line without a line end is still returned; the call after it finds nothing
            // left and returns false. Empty lines earlier in the input count as rows.
            if (atEnd) {
                line = std::string_view(data + begin, end - begin);
                begin = end;
                return !line.empty();
            }
            std::memmove(buffer.data(), data + begin, end - begin);
            end -= begin;
            begin = 0;
            // Reached only when one unfinished line fills the whole buffer. Without the growth
            // fread would be asked for zero bytes, and its 0 would be taken for the end of the
            // input.
            if (end == buffer.size()) {
                buffer.resize(2 * buffer.size());
            }
            const std::size_t got = std::fread(buffer.data() + end, 1, buffer.size() - end, in);
            end += got;
            atEnd = got == 0;
        }
    };

    std::string_view line;
    if (!nextLine(line)) {
        return -1;
    }
    std::array<std::size_t, screen::kColumnCount> index;
    index.fill(static_cast<std::size_t>(-1));
    std::size_t column = 0;
    // With "id,h", `at` runs 0, 3, 5 and the loop ends after two names. The bound includes
    // line.size() so that an empty name after a trailing delimiter is counted as well. If two
    // cells name the same column, the later one wins.
    for (std::size_t at = 0; at <= line.size(); ++column) {
        const std::size_t next = std::min(line.find(delimiter, at), line.size());
        if (const std::optional<Column> named = screen::columnNamed(line.substr(at, next - at))) {
            index[static_cast<std::size_t>(*named)] = column;
        }
        at = next + 1;
    }
    Output output(out);
    output.text().append(line);
    for (const std::string_view name : screen::kResultColumns) {
        output.text() += delimiter;
        output.text() += name;
    }
    output.text() += '\n';

    Row row(index, decimalComma);
    std::int64_t rows = 0;
    while (nextLine(line)) {
        row.split(line, delimiter);
        output.text().append(line);
        appendResults(output.text(), row, delimiter, decimalComma);
        output.text() += '\n';
        ++rows;
        if (!output.flushIfFull()) {
            return -1;
        }
    }
    // fread returns 0 both at the end and on an error, so only ferror tells a complete input from
    // a broken one. The count leaves out the header.
    return output.flush() && !std::ferror(in) ? rows : -1;
}

} // namespace k52::bench
