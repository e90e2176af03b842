// SPDX-License-Identifier: Apache-2.0
#include "cli/sitesummary.h"

#include "cli/ratio.h"

namespace k52::screen {
namespace {

// A sum as printed, and its verdict, which the printed figure agrees with.
std::pair<std::string, std::string_view> sumAndVerdict(double sum, bool compliant,
                                                       char decimalSeparator) {
    std::string text;
    formatRatio(sum, compliant, decimalSeparator, text);
    return {text, compliant ? kCompliant : kAssess};
}

} // namespace

void SiteSummary::add(std::string_view site, std::uint64_t line, const RowResult& row) {
    // Lists usually keep a site's rows together: the last site needs no lookup.
    if (sites_.empty() || *sites_[last_].name != site) {
        auto found = index_.find(site);
        if (found == index_.end()) {
            found = index_.emplace(std::string(site), sites_.size()).first;
            Site& added = sites_.emplace_back();
            added.name = &found->first;
            added.firstLine = line;
        }
        last_ = found->second;
    }
    Site& s = sites_[last_];
    addTransmitter(s.sums, row.ratios);
    if (!row.ratios && s.firstUnscreened == Unscreened::none) {
        s.firstUnscreenedLine = line;
        s.firstUnscreened = !row.error.empty() ? Unscreened::noThreshold
                            : !row.hasEirp     ? Unscreened::noEirp
                                               : Unscreened::noFiniteRatio;
    }
}

std::string SiteSummary::errorOf(const Site& site) const {
    if (site.name->empty()) {
        // Rows without a name may belong to any number of sites: adding them up would mean
        // nothing, and passing them would be a guess.
        return "rows without a site name, the first on line " + std::to_string(site.firstLine);
    }
    if (site.firstUnscreened == Unscreened::none) {
        return {};
    }
    // In the order of Unscreened.
    constexpr std::string_view kReasons[] = {"", "no threshold", "no eirp_w", "no finite ratio"};
    std::string error = "not screened: line " + std::to_string(site.firstUnscreenedLine) + " (" +
                        std::string(kReasons[static_cast<std::size_t>(site.firstUnscreened)]) + ")";
    if (const std::uint64_t more = site.sums.transmitters - site.sums.screened - 1; more > 0) {
        error += " and " + std::to_string(more) + (more == 1 ? " more row" : " more rows");
    }
    return error;
}

void SiteSummary::write(CsvWriter& writer, char decimalSeparator) const {
    for (const std::string_view name : kSiteColumns) {
        writer.field(name);
    }
    writer.endRecord();
    for (const Site& site : sites_) {
        writer.field(*site.name);
        writer.field(std::to_string(site.sums.transmitters));
        writer.field(std::to_string(site.sums.screened));
        const std::string error = errorOf(site);
        // A nameless group is no site: no verdict even when every row was screened.
        const std::optional<SiteVerdicts> verdicts =
            site.name->empty() ? std::nullopt : judgeSite(site.sums);
        if (verdicts) {
            const auto [generalPublic, generalPublicVerdict] = sumAndVerdict(
                site.sums.generalPublic, verdicts->generalPublicCompliant, decimalSeparator);
            const auto [occupational, occupationalVerdict] = sumAndVerdict(
                site.sums.occupational, verdicts->occupationalCompliant, decimalSeparator);
            writer.field(generalPublic);
            writer.field(occupational);
            writer.field(generalPublicVerdict);
            writer.field(occupationalVerdict);
        } else {
            for (int i = 0; i < 4; ++i) {
                writer.field({});
            }
        }
        writer.field(error);
        writer.endRecord();
    }
}

} // namespace k52::screen
