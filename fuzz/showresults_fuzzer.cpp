// SPDX-License-Identifier: Apache-2.0
// One press of "Show results" on arbitrary selections, field texts and enabled states: either
// messages and no result, or results and no message; results are finite and their texts hold
// nothing but ASCII digits and the regional symbols. A press with results has a record whose
// setting candidate gives the general-public result, and the site check on an arbitrary EIRP
// text says nothing, "Invalid EIRP value", or a verdict for each group.
//
// Input, one item a line: the three selection numbers; eight enabled flags ('0' disables);
// the eight field texts in reading order; a selector byte for the regional setting; an EIRP text.
#include "calc/exactnumber.h"
#include "calc/groupednumber.h"
#include "calc/pressrecord.h"
#include "calc/ratiofigure.h"
#include "calc/showresults.h"
#include "calc/verdict.h"
#include "fuzz/inputlines.h"
#include "fuzz/regionalsets.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

class RecordingView : public k52::ResultsView {
public:
    explicit RecordingView(const k52::FieldStates& fields) : fields_(fields) {}
    k52::FieldState field(k52::Field which) const override {
        return fields_[static_cast<std::size_t>(which)];
    }
    void showMessage(const std::string& text) override { messages.push_back(text); }
    void setResultTexts(const std::string& generalPublic,
                        const std::string& occupational) override {
        results.push_back(generalPublic);
        results.push_back(occupational);
    }

    std::vector<std::string> messages;
    std::vector<std::string> results;

private:
    const k52::FieldStates& fields_;
};

bool onlyDigitsAndSymbols(std::string_view text, const k52::RegionalSymbols& symbols) {
    if (text.starts_with(symbols.minusSign)) {
        text.remove_prefix(symbols.minusSign.size());
    }
    if (text.empty()) {
        return false;
    }
    while (!text.empty()) {
        if (text.front() >= '0' && text.front() <= '9') {
            text.remove_prefix(1);
        } else if (text.starts_with(symbols.groupSeparator)) {
            text.remove_prefix(symbols.groupSeparator.size());
        } else if (text.starts_with(symbols.decimalSeparator)) {
            text.remove_prefix(symbols.decimalSeparator.size());
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string_view> lines =
        fuzzing::splitLines({reinterpret_cast<const char*>(data), size});
    const auto line = [&](std::size_t i) {
        return i < lines.size() ? lines[i] : std::string_view();
    };

    const k52::choice selection = fuzzing::readSelection(line(0));
    k52::FieldStates fields;
    for (std::size_t i = 0; i < k52::kFieldCount; ++i) {
        fields[i].enabled = !(i < line(1).size() && line(1)[i] == '0');
        fields[i].text = std::string(line(2 + i));
    }
    const std::string_view selector = line(2 + k52::kFieldCount);
    const k52::RegionalSymbols& symbols =
        fuzzing::regionalSet(selector.empty() ? 0 : static_cast<unsigned char>(selector[0]));

    const k52::PressOutcome outcome = k52::evaluatePress(selection, fields);
    if (outcome.messages.empty() == !outcome.results.has_value()) {
        std::abort();
    }
    if (outcome.results && !(std::isfinite(outcome.results->generalPublic) &&
                             std::isfinite(outcome.results->occupational))) {
        std::abort();
    }

    RecordingView view(fields);
    k52::PressDetails details;
    k52::showResults(selection, view, symbols, &details);
    if (view.messages.size() != outcome.messages.size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < view.messages.size(); ++i) {
        if (view.messages[i] != outcome.messages[i].text || view.messages[i].empty()) {
            std::abort();
        }
    }
    if (view.results.size() != (outcome.results ? 2U : 0U)) {
        std::abort();
    }
    for (const std::string& text : view.results) {
        if (!onlyDigitsAndSymbols(text, symbols)) {
            std::abort();
        }
    }

    const std::optional<k52::PressRecord> record = k52::recordPress(selection, outcome, details);
    if (record.has_value() != outcome.results.has_value()) {
        std::abort();
    }
    if (record) {
        const double setting = record->setBy == k52::ThresholdSetter::candidate2
                                   ? record->candidates.candidate2
                                   : record->candidates.candidate1;
        if (k52::roundToCents(setting) != record->results.generalPublic) {
            std::abort();
        }
    }
    const std::string_view eirp = line(3 + k52::kFieldCount);
    const auto verdicts = k52::siteCheckLines(eirp, outcome.results, symbols);
    const bool silent = !outcome.results || eirp.empty();
    // The EIRP is read in the results' regional format, from 0 to below 10^15 W.
    // A group mark before exactly three digits, with no decimal mark, could be either: refused,
    // naming both readings.
    const std::optional<std::string> ambiguity = k52::eirpAmbiguity(eirp, symbols);
    const std::optional<double> eirpValue = k52::readRegionalNumber(eirp, symbols);
    const bool invalid =
        !silent && (ambiguity || !(eirpValue && *eirpValue >= 0.0 && *eirpValue < 1e15));
    if (silent && !(verdicts[0].text.empty() && verdicts[1].text.empty())) {
        std::abort();
    }
    if (invalid && (verdicts[0].text != ambiguity.value_or("Invalid EIRP value") ||
                    !verdicts[1].text.empty())) {
        std::abort();
    }
    if (!silent && !invalid &&
        !(verdicts[0].text.starts_with("General public: ") &&
          verdicts[1].text.starts_with("Occupational: "))) {
        std::abort();
    }
    // Each line names the EIRP as it was read: its digits as written where the double does not
    // hold them.
    if (!silent && !invalid) {
        const std::string written = k52::neutralRegionalText(eirp, symbols).value_or("");
        const bool held = *eirpValue == 0.0 || k52::doubleHoldsDecimal(written, *eirpValue);
        const std::string read =
            " (" +
            (held ? k52::formatReadNumber(*eirpValue == 0.0 ? 0.0 : *eirpValue, symbols)
                  : k52::regionalFigure(k52::positionalDigits(written), symbols)) +
            " W ";
        if (verdicts[0].text.find(read) == std::string::npos ||
            verdicts[1].text.find(read) == std::string::npos) {
            std::abort();
        }
    }
    return 0;
}
