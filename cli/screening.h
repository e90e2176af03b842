// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "calc/field.h"
#include "cli/bytestream.h"
#include "cli/csvreader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace k52::screen {

// Exit statuses of a screening run.
inline constexpr int kAllRowsScreened = 0;
inline constexpr int kSomeRowsFailed = 1;
// The run stopped, with a one-line message, and kept no output file: a usage error, an input
// that cannot be read or screened, an output not written, memory run out.
inline constexpr int kRunFailed = 2;

// Rows between two progress reports.
inline constexpr std::uint64_t kProgressInterval = 65536;

// What a run tells besides its output.
class ScreeningReport {
public:
    virtual ~ScreeningReport() = default;
    // A row that got no thresholds, with the input line on which it starts.
    virtual void rowError(std::uint64_t line, std::string_view error) = 0;
    // Every kProgressInterval rows; `expectedBytes` is 0 when the input size is unknown.
    virtual void progress(std::uint64_t rows, std::uint64_t bytesRead,
                          std::size_t expectedBytes) = 0;
    // Why the run stopped with kRunFailed.
    virtual void fatal(std::string_view message) = 0;
    // Something the run did that the user should know of, though nothing failed.
    virtual void note(std::string_view) {}
};

// The delimiters tried on the header line when none is given.
inline constexpr char kDetectedDelimiters[] = {',', ';', '\t'};

// The delimiter among kDetectedDelimiters that splits a header line into the most column names
// that the screening reads; the earlier one of the list on a tie.
char detectDelimiter(std::string_view headerLine);

struct ScreeningOptions {
    std::optional<char> delimiter;        // of input and output; none: detectDelimiter
    std::optional<char> decimalSeparator; // of the output; none: ',' after ';', else '.'
    // The decimal mark of the input's numbers, the other mark grouping digits in threes; none:
    // the delimiter's usual one, '.' after ',' and ',' after ';', and none after a tab.
    std::optional<char> inputDecimalSeparator;
    ByteSink* sites = nullptr; // receives the site summary when set
    // Adds the compliant sets of this field to each row with a verdict (solvedColumnNames).
    std::optional<Field> solve;
    // Of the reader and of each writer; records larger than it grow the reader's buffer.
    std::size_t bufferSize = std::size_t{1} << 20;
    std::size_t recordLimit = kRecordLimit; // the longest record read
};

// Reads the CSV from `input`, writes the screened CSV to `output` (and the site summary to
// `options.sites`) and returns the exit status. Result columns that the input already holds
// (a screened file screened again) are left out, with a note, so that the output has one set.
int screenCsv(ByteSource& input, ByteSink& output, ScreeningReport& report,
              const ScreeningOptions& options = {});

} // namespace k52::screen
