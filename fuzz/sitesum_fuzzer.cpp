// SPDX-License-Identifier: Apache-2.0
// The site rule against exact arithmetic: for any list of transmitters (an EIRP as written
// against two thresholds as shown), judgeSite, which decides from the double sums wherever their
// error bound allows, gives the verdicts and printed sums of the exact sums worked out here
// directly; and each transmitter's verdict and ratio figure are those of its exact ratio.
//
// Input: records of 14 bytes, one per transmitter: the EIRP's digits (8 bytes, up to 19 digits)
// and the power of ten they are scaled by (1 byte, -20 to 5), then each threshold in cents
// (2 x 2 bytes, 1 to 65 536 cents) and a count of further copies of the record (1 byte, 0 to 3).
#include "calc/exactnumber.h"
#include "calc/numberreading.h"
#include "calc/ratiofigure.h"
#include "calc/rational.h"
#include "calc/siterule.h"
#include "calc/verdict.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// digits x 10^power in plain positional form.
std::string eirpText(std::uint64_t digits, int power) {
    std::string text = std::to_string(digits);
    if (power >= 0) {
        return text + std::string(static_cast<std::size_t>(power), '0');
    }
    const auto fraction = static_cast<std::size_t>(-power);
    if (text.size() <= fraction) {
        text.insert(0, fraction + 1 - text.size(), '0');
    }
    return text.insert(text.size() - fraction, ".");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kRecord = 14;
    k52::SiteSums sums;
    std::vector<k52::ExposureVerdict> verdicts;
    k52::Rational exact[2];
    for (std::size_t at = 0; at + kRecord <= size && verdicts.size() < 256; at += kRecord) {
        std::uint64_t digits = 0;
        std::memcpy(&digits, data + at, sizeof digits);
        digits %= 10'000'000'000'000'000'000ULL;
        const int power = static_cast<int>(data[at + 8] % 26) - 20;
        std::uint16_t cents[2];
        std::memcpy(cents, data + at + 9, sizeof cents);
        const int copies = 1 + data[at + 13] % 4;
        const std::string text = eirpText(digits, power);
        const double eirp = k52::readFieldValue(text).value();
        for (int copy = 0; copy < copies; ++copy) {
            k52::ExposureVerdict pair[2];
            for (int g = 0; g < 2; ++g) {
                const double shown = (cents[g] + 1.0) / 100.0;
                pair[g] = k52::judgeEirp(text, eirp, shown);
                const k52::Rational ratio =
                    k52::exactDecimal(text).value() / k52::Rational(cents[g] + 1, 100);
                check(pair[g].compliant == (ratio < 1));
                check(k52::ratioFigure(pair[g], '.') == k52::ratioFigure(ratio, ratio < 1, '.'));
                exact[g] += ratio;
            }
            k52::addTransmitter(sums, k52::ExposureRatios{*pair[0].ratio, *pair[1].ratio});
            verdicts.push_back(pair[0]);
            verdicts.push_back(pair[1]);
        }
    }
    const auto judged = k52::judgeSite(sums, [&](k52::ExactSiteSums& site) {
        for (std::size_t i = 0; i < verdicts.size(); i += 2) {
            k52::addExactTransmitter(site, verdicts[i], verdicts[i + 1]);
        }
    });
    check(judged.has_value() == !verdicts.empty());
    if (judged) {
        check(judged->generalPublicCompliant == (exact[0] < 1));
        check(judged->occupationalCompliant == (exact[1] < 1));
        check(judged->generalPublicSum == k52::ratioFigure(exact[0], exact[0] < 1, '.'));
        check(judged->occupationalSum == k52::ratioFigure(exact[1], exact[1] < 1, '.'));
    }
    return 0;
}
