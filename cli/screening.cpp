// SPDX-License-Identifier: Apache-2.0
#include "cli/screening.h"

#include "cli/csvreader.h"
#include "cli/csvwriter.h"
#include "cli/rowscreener.h"
#include "cli/sitesummary.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace k52::screen {
namespace {

// Runs after screen() has filled the result, since it puts the quoting problem in front of the
// messages already there and takes back the findings. A row with stray text after a quoted cell
// "h" then reads "h: Text after the closing quote; " followed by what screen() found.
void addQuotingProblem(const CsvReader& reader, const RowScreener& screener, RowResult& result) {
    const bool unterminated = reader.problem() == CsvReader::Problem::unterminatedQuote;
    // A row may have more cells than the header, so the broken one can lie past the last named
    // column; the message then goes without a column name.
    const std::size_t at = reader.problemField();
    std::string error =
        at < screener.columnCount() ? std::string(screener.columnName(at)) + ": " : std::string();
    error += unterminated ? "Quoted field not closed before the end of the input"
                          : "Text after the closing quote";
    // After an unclosed quote the rest of the input is in that one field: nothing else about the
    // row is worth saying.
    if (!unterminated && !result.error.empty()) {
        error += "; ";
        error += result.error;
    }
    result.error = std::move(error);
    // With the ratios gone and an error set, the site summary counts the row as one without a
    // threshold instead of adding it up.
    result.clearFindings();
}

// Unrolled at compile time, so that each cell is written without a call through the list.
void writeResultCells(CsvWriter& writer, const RowResult& result) {
    // The cells come out in the order of kResultColumns, the order in which screenCsv writes their
    // names in the header. They are views into the result, which must stay unchanged until they
    // are written.
    [&]<std::size_t... i>(std::index_sequence<i...>) {
        writer.fields(std::array{kResultColumns[i].cell(result)...});
    }
    (std::make_index_sequence<kResultColumns.size()>());
}

// Hands out a text kept elsewhere (the header line, in the reader's buffer) without a copy.
class ViewSource : public ByteSource {
public:
    explicit ViewSource(std::string_view text) : text_(text) {}
    std::ptrdiff_t read(char* buffer, std::size_t size) override {
        const std::size_t n = std::min(size, text_.size());
        std::memcpy(buffer, text_.data(), n);
        text_.remove_prefix(n);
        return static_cast<std::ptrdiff_t>(n);
    }

private:
    std::string_view text_;
};

std::size_t knownColumnCount(std::string_view headerLine, char delimiter) {
    ViewSource source(headerLine);
    CsvReader reader(source, headerLine.size() + 1);
    reader.setDelimiter(delimiter);
    if (reader.next() != CsvReader::Result::record) {
        return 0;
    }
    std::bitset<kColumnCount> found;
    for (const std::string_view name : reader.fields()) {
        if (const std::optional<Column> column = columnNamed(name)) {
            found.set(static_cast<std::size_t>(*column));
        }
    }
    return found.count();
}

} // namespace

// For "id;h;d" the comma gives one unknown name and so 0, the semicolon 3 and the tab 0: the
// semicolon wins. A lone "id" scores 1 with each delimiter, and the strict comparison keeps the
// comma, as it does when no name is known.
char detectDelimiter(std::string_view headerLine) {
    char best = kDetectedDelimiters[0];
    std::size_t bestCount = 0;
    for (const char delimiter : kDetectedDelimiters) {
        if (const std::size_t count = knownColumnCount(headerLine, delimiter); count > bestCount) {
            best = delimiter;
            bestCount = count;
        }
    }
    return best;
}

namespace {

// Where reading stopped: a record too long to read, or a failing input.
std::string readFailure(const CsvReader& reader, std::string_view context) {
    if (reader.recordTooLong()) {
        return "line " + std::to_string(reader.line()) + ": " + reader.failure();
    }
    return std::string(context) + reader.failure();
}

// The delimiter given, else the one the header line reads best with; none when the input
// cannot be read.
std::optional<char> delimiterOf(CsvReader& reader, const ScreeningOptions& options,
                                ScreeningReport& report) {
    if (options.delimiter) {
        return *options.delimiter;
    }
    const std::optional<std::string_view> headerLine = reader.firstLine();
    if (!headerLine) {
        report.fatal("cannot read the input: " + reader.failure());
        return std::nullopt;
    }
    // A header cut at the record limit is refused when it is read, whatever its delimiter.
    return reader.recordTooLong() ? ',' : detectDelimiter(*headerLine);
}

// The screener for the header row, set up for the run; none, with the reason told, when the
// header is unusable.
std::optional<RowScreener> screenerOf(CsvReader& reader, const ScreeningOptions& options,
                                      char delimiter, char decimalSeparator,
                                      ScreeningReport& report) {
    const CsvReader::Result headerRead = reader.next();
    if (headerRead == CsvReader::Result::failure) {
        report.fatal(readFailure(reader, "cannot read the input: "));
        return std::nullopt;
    }
    if (headerRead == CsvReader::Result::end) {
        report.fatal("the input is empty: it needs a header row");
        return std::nullopt;
    }
    if (reader.problem() != CsvReader::Problem::none) {
        report.fatal("the header row has broken quoting");
        return std::nullopt;
    }
    std::string problem;
    std::optional<RowScreener> screener = RowScreener::fromHeader(reader.fields(), problem);
    if (!screener) {
        report.fatal(problem);
        return std::nullopt;
    }
    if (options.sites != nullptr && !screener->hasColumn(Column::site)) {
        report.fatal("a site summary needs a column \"site\"");
        return std::nullopt;
    }
    screener->setDecimalSeparator(decimalSeparator);
    // A comma file cannot carry an unquoted decimal comma, and the spreadsheets that write
    // semicolon files use the comma; both conventions export tab files.
    const std::optional<char> usualMark = delimiter == ','   ? std::optional<char>('.')
                                          : delimiter == ';' ? std::optional<char>(',')
                                                             : std::nullopt;
    screener->setInputMarks(options.inputDecimalSeparator, usualMark);
    screener->setSolvedField(options.solve);
    return screener;
}

// Which of the header's columns are copied to the output: all but the results of an earlier
// run, which this run's replace (told as a note). None, with the reason told, when a column of
// the user's has a result column's name.
std::optional<std::vector<bool>> copiedColumns(const std::vector<std::string_view>& header,
                                               ScreeningReport& report) {
    // A column named like the last result column is an earlier run's only beside that run's
    // error column; otherwise it is the user's own, which would be lost or doubled.
    const auto named = [&](std::string_view name) {
        return std::any_of(header.begin(), header.end(),
                           [&](std::string_view field) { return resultColumnIs(field, name); });
    };
    if (named(kResultColumns.back().name) && !named("error")) {
        report.fatal("the input has a column \"" + std::string(kResultColumns.back().name) +
                     "\" of its own, which k52-screen writes: rename it");
        return std::nullopt;
    }
    std::vector<bool> copied(header.size(), true);
    std::string replaced;
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (isResultColumn(header[i])) {
            copied[i] = false;
            replaced += replaced.empty() ? "" : ", ";
            replaced += header[i];
        }
    }
    if (!replaced.empty()) {
        report.note("the input already has result columns (" + replaced +
                    "): they are replaced by this run's");
    }
    return copied;
}

void writeHeader(CsvWriter& writer, const std::vector<std::string_view>& header,
                 const std::vector<bool>& copied, const ScreeningOptions& options) {
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (copied[i]) {
            writer.field(header[i]);
        }
    }
    for (const ResultColumn& column : kResultColumns) {
        writer.field(column.name);
    }
    if (options.solve) {
        for (const std::string& name : solvedColumnNames(*options.solve)) {
            writer.field(name);
        }
    }
    writer.endRecord();
}

// Screens every row after the header, adding each to `sites` when a summary is asked for:
// kSomeRowsFailed or kAllRowsScreened, or kRunFailed once the input, the output or the summary
// fails.
int screenRows(CsvReader& reader, RowScreener& screener, const std::vector<bool>& copied,
               CsvWriter& writer, ByteSource& input, ByteSink& output, SiteSummary& sites,
               ScreeningReport& report, const ScreeningOptions& options) {
    const std::size_t width = copied.size();
    const bool copiesAll = std::all_of(copied.begin(), copied.end(), [](bool c) { return c; });
    RowResult result;
    std::uint64_t rows = 0;
    bool anyRowFailed = false;
    CsvReader::Result read;
    while ((read = reader.next()) == CsvReader::Result::record) {
        const auto fields = reader.fields();
        const std::string_view site =
            options.sites != nullptr ? screener.cell(fields, Column::site) : std::string_view();
        if (options.sites != nullptr) {
            sites.prefetch(site);
        }
        screener.screen(fields, result);
        if (reader.problem() != CsvReader::Problem::none) {
            addQuotingProblem(reader, screener, result);
        }
        if (copiesAll && reader.plain() && fields.size() == width) {
            writer.encodedFields(reader.rawRecord());
        } else {
            // A row of the wrong width is written at the header's width to keep the columns
            // aligned.
            for (std::size_t i = 0; i < width; ++i) {
                if (copied[i]) {
                    writer.field(i < fields.size() ? fields[i] : std::string_view());
                }
            }
        }
        writeResultCells(writer, result);
        if (options.solve) {
            writer.fields(std::array<std::string_view, 2>{result.solvedGeneralPublic,
                                                          result.solvedOccupational});
        }
        writer.endRecord();
        if (options.sites != nullptr && !sites.add(site, reader.line(), result)) {
            report.fatal("cannot keep the site summary: " + sites.failure());
            return kRunFailed;
        }
        if (!result.error.empty()) {
            anyRowFailed = true;
            report.rowError(reader.line(), result.error);
        }
        if (!writer.ok()) {
            report.fatal("cannot write the output: " + output.failure());
            return kRunFailed;
        }
        if (++rows % kProgressInterval == 0) {
            report.progress(rows, reader.bytesConsumed(), input.expectedSize());
        }
    }
    if (read == CsvReader::Result::failure) {
        writer.flush();
        report.fatal(readFailure(reader, "cannot read the input after line " +
                                             std::to_string(reader.line()) + ": "));
        return kRunFailed;
    }
    if (!writer.flush() || !output.finish()) {
        report.fatal("cannot write the output: " + output.failure());
        return kRunFailed;
    }
    return anyRowFailed ? kSomeRowsFailed : kAllRowsScreened;
}

bool writeSiteSummary(SiteSummary& sites, ByteSink& sink, char delimiter, char decimalSeparator,
                      std::size_t bufferSize, ScreeningReport& report) {
    CsvWriter sitesWriter(sink, delimiter, bufferSize);
    if (!sites.write(sitesWriter, decimalSeparator)) {
        report.fatal("cannot write the site summary: " + sites.failure());
        return false;
    }
    if (!sitesWriter.flush() || !sink.finish()) {
        report.fatal("cannot write the site summary: " + sink.failure());
        return false;
    }
    return true;
}

} // namespace

int screenCsv(ByteSource& input, ByteSink& output, ScreeningReport& report,
              const ScreeningOptions& options) {
    CsvReader reader(input, options.bufferSize, options.recordLimit);
    const std::optional<char> delimiter = delimiterOf(reader, options, report);
    if (!delimiter) {
        return kRunFailed;
    }
    reader.setDelimiter(*delimiter);
    CsvWriter writer(output, *delimiter, options.bufferSize);
    const char decimalSeparator = options.decimalSeparator.value_or(*delimiter == ';' ? ',' : '.');
    std::optional<RowScreener> screener =
        screenerOf(reader, options, *delimiter, decimalSeparator, report);
    if (!screener) {
        return kRunFailed;
    }
    // The columns copied to the output are the header's.
    const auto fields = reader.fields();
    const std::vector<std::string_view> header(fields.begin(),
                                               fields.begin() + screener->columnCount());
    const std::optional<std::vector<bool>> copied = copiedColumns(header, report);
    if (!copied) {
        return kRunFailed;
    }
    writeHeader(writer, header, *copied, options);
    SiteSummary sites;
    const int status =
        screenRows(reader, *screener, *copied, writer, input, output, sites, report, options);
    if (status == kRunFailed || (options.sites != nullptr &&
                                 !writeSiteSummary(sites, *options.sites, *delimiter,
                                                   decimalSeparator, options.bufferSize, report))) {
        return kRunFailed;
    }
    return status;
}

} // namespace k52::screen
