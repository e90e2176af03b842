// SPDX-License-Identifier: Apache-2.0
// Screens arbitrary bytes as a CSV file, delivered in chunks of a size the input picks, and
// checks what any output must hold: every record as wide as the header, one output record per
// input record, thresholds and ratios that read back as numbers, and no "compliant" verdict,
// of a row or of a site, whose printed ratio is not below 1.
#include "calc/numberreading.h"
#include "cli/bytestream.h"
#include "cli/csvreader.h"
#include "cli/rowscreener.h"
#include "cli/screening.h"
#include "cli/sitesummary.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace k52::screen;

class QuietReport : public ScreeningReport {
public:
    void rowError(std::uint64_t, std::string_view) override {}
    void progress(std::uint64_t, std::uint64_t, std::size_t) override {}
    void fatal(std::string_view) override {}
};

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Small buffers: allocating the program's megabyte for every input would cost most of the
// run, and records then cross refills and grow the buffer, as large files do.
constexpr std::size_t kBufferSize = 64;

std::vector<std::vector<std::string>> recordsOf(const std::string& text, char delimiter) {
    StringSource source(text);
    CsvReader reader(source, kBufferSize);
    reader.setDelimiter(delimiter);
    std::vector<std::vector<std::string>> records;
    while (reader.next() == CsvReader::Result::record) {
        records.emplace_back(reader.fields().begin(), reader.fields().end());
    }
    return records;
}

// Everything the reader says about a record.
struct ReadRecord {
    std::vector<std::string> fields;
    std::uint64_t line;
    CsvReader::Problem problem;
    std::size_t problemField;
    bool plain;
    std::string raw;
    bool operator==(const ReadRecord&) const = default;
};

std::vector<ReadRecord> readAll(const std::string& text, char delimiter, std::size_t chunk,
                                std::size_t bufferSize) {
    StringSource source(text, chunk);
    CsvReader reader(source, bufferSize);
    reader.setDelimiter(delimiter);
    std::vector<ReadRecord> records;
    while (reader.next() == CsvReader::Result::record) {
        records.push_back({{reader.fields().begin(), reader.fields().end()},
                           reader.line(),
                           reader.problem(),
                           reader.problem() == CsvReader::Problem::none ? 0 : reader.problemField(),
                           reader.plain(),
                           std::string(reader.rawRecord())});
    }
    check(reader.bytesConsumed() == text.size());
    return records;
}

// A printed threshold or ratio: empty, or a plain number with the expected separator.
void checkNumber(const std::string& text, char decimalSeparator) {
    if (text.empty()) {
        return;
    }
    check(text.find(decimalSeparator == '.' ? ',' : '.') == std::string::npos);
    check(k52::readFieldValue(text).has_value());
}

// A "compliant" verdict needs a printed ratio below 1.
void checkVerdict(const std::string& verdict, const std::string& ratio) {
    check(verdict.empty() || verdict == kCompliant || verdict == kAssess);
    if (verdict == kCompliant && !ratio.empty()) {
        check(*k52::readFieldValue(ratio) < 1.0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    // The first byte: the chunk size, whether the delimiter is given, and the decimal separator.
    const std::uint8_t control = data[0];
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    ScreeningOptions options;
    if ((control & 0x40) != 0) {
        options.delimiter = (control & 0x20) != 0 ? ';' : '\t';
    }
    if ((control & 0x80) != 0) {
        options.decimalSeparator = (control & 0x10) != 0 ? ',' : '.';
    }
    // Two of the chunk size's bits also declare the input's decimal mark, or not.
    const int declared = (control >> 2) & 3;
    if (declared == 1 || declared == 2) {
        options.inputDecimalSeparator = declared == 1 ? ',' : '.';
    }
    options.bufferSize = kBufferSize;
    options.recordLimit = 1024;
    StringSource source(input, (control & 0x0F) + 1);
    StringSink output;
    StringSink sites;
    options.sites = &sites;
    QuietReport report;
    const int status = screenCsv(source, output, report, options);
    check(status == kAllRowsScreened || status == kSomeRowsFailed || status == kRunFailed);
    if (status == kRunFailed) {
        return 0;
    }

    StringSource peek(input);
    CsvReader peeker(peek, kBufferSize);
    const char delimiter = options.delimiter.value_or(detectDelimiter(*peeker.firstLine()));
    // Whole lines in a large buffer are split by the fast scan, records across the refills of a
    // tiny buffer fed byte by byte by the general parser: both read the same.
    check(readAll(input, delimiter, input.size() + 1, 4096) == readAll(input, delimiter, 1, 4));
    const auto in = recordsOf(input, delimiter);
    const auto out = recordsOf(output.text, delimiter);
    check(!in.empty() && out.size() == in.size());
    // The result columns of an earlier run are replaced, not copied.
    const std::size_t width =
        in[0].size() -
        static_cast<std::size_t>(std::count_if(
            in[0].begin(), in[0].end(), [](const auto& name) { return isResultColumn(name); })) +
        kResultColumns.size();
    const char separator = options.decimalSeparator.value_or(delimiter == ';' ? ',' : '.');
    for (const auto& record : out) {
        check(record.size() == width);
    }
    for (std::size_t r = 1; r < out.size(); ++r) {
        const std::span<const std::string> results(out[r].end() - kResultColumns.size(),
                                                   out[r].end());
        for (const std::size_t number :
             {resultColumn("general_public_w"), resultColumn("occupational_w"),
              resultColumn("ratio_general_public"), resultColumn("ratio_occupational"),
              resultColumn("eirp_used_w")}) {
            checkNumber(results[number], separator);
        }
        checkVerdict(results[resultColumn("verdict_general_public")],
                     results[resultColumn("ratio_general_public")]);
        checkVerdict(results[resultColumn("verdict_occupational")],
                     results[resultColumn("ratio_occupational")]);
    }
    const auto summary = recordsOf(sites.text, delimiter);
    check(!summary.empty() && summary[0].size() == kSiteColumns.size());
    for (std::size_t r = 1; r < summary.size(); ++r) {
        check(summary[r].size() == kSiteColumns.size());
        checkNumber(summary[r][3], separator);
        checkNumber(summary[r][4], separator);
        checkVerdict(summary[r][5], summary[r][3]);
        checkVerdict(summary[r][6], summary[r][4]);
    }
    return 0;
}
