// SPDX-License-Identifier: Apache-2.0
#include "cli/sitesummary.h"

#include "calc/ratiofigure.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>

namespace k52::screen {
namespace {

void appendNumber(std::string& text, std::uint64_t number) {
    char digits[20];
    const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text.append(digits, static_cast<std::size_t>(end - digits));
}

} // namespace

const char* SiteSummary::NameStore::add(std::string_view name) {
    constexpr std::size_t kBlockSize = std::size_t{1} << 16;
    if (name.empty()) {
        return nullptr;
    }
    if (name.size() > size_ - used_) {
        // A name longer than a block gets a block of its own.
        size_ = std::max(kBlockSize, name.size());
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(size_));
        used_ = 0;
    }
    char* at = blocks_.back().get() + used_;
    std::copy(name.begin(), name.end(), at);
    used_ += name.size();
    return at;
}

void SiteSummary::growIndex() {
    std::vector<std::uint32_t> grown(slots_.empty() ? 1024 : 2 * slots_.size(), 0);
    const std::size_t mask = grown.size() - 1;
    for (std::size_t i = 0; i < sites_.size(); ++i) {
        std::size_t slot = std::hash<std::string_view>{}(sites_[i].nameView()) & mask;
        while (grown[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        grown[slot] = static_cast<std::uint32_t>(i + 1);
    }
    slots_ = std::move(grown);
}

std::size_t SiteSummary::siteNamed(std::string_view name, std::uint64_t line) {
    if (4 * (sites_.size() + 1) > 3 * slots_.size()) {
        growIndex();
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = std::hash<std::string_view>{}(name)&mask;
    for (; slots_[slot] != 0; slot = (slot + 1) & mask) {
        if (sites_[slots_[slot] - 1].nameView() == name) {
            return slots_[slot] - 1;
        }
    }
    if (sites_.size() >= std::numeric_limits<std::uint32_t>::max() - 1 ||
        name.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("more sites or a longer site name than the summary can hold");
    }
    slots_[slot] = static_cast<std::uint32_t>(sites_.size() + 1);
    Site& added = sites_.emplace_back();
    added.name = names_.add(name);
    added.nameSize = static_cast<std::uint32_t>(name.size());
    added.firstLine = line;
    return sites_.size() - 1;
}

void SiteSummary::add(std::string_view site, std::uint64_t line, const RowResult& row) {
    // Lists usually keep a site's rows together: the last site needs no lookup.
    if (sites_.empty() || sites_[last_].nameView() != site) {
        last_ = siteNamed(site, line);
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

void SiteSummary::errorOf(const Site& site, std::string& error) const {
    error.clear();
    if (site.nameSize == 0) {
        // Rows without a name may belong to any number of sites: adding them up would mean
        // nothing, and passing them would be a guess.
        error = "rows without a site name, the first on line ";
        appendNumber(error, site.firstLine);
        return;
    }
    if (site.firstUnscreened == Unscreened::none) {
        return;
    }
    // In the order of Unscreened.
    constexpr std::string_view kReasons[] = {"", "no threshold", "no eirp_w", "no finite ratio"};
    error = "not screened: line ";
    appendNumber(error, site.firstUnscreenedLine);
    error += " (";
    error += kReasons[static_cast<std::size_t>(site.firstUnscreened)];
    error += ')';
    if (const std::uint64_t more = site.sums.transmitters - site.sums.screened - 1; more > 0) {
        error += " and ";
        appendNumber(error, more);
        error += more == 1 ? " more row" : " more rows";
    }
}

void SiteSummary::write(CsvWriter& writer, char decimalSeparator) const {
    for (const std::string_view name : kSiteColumns) {
        writer.field(name);
    }
    writer.endRecord();
    // Reused from site to site, so that their capacity is kept.
    std::string number;
    std::string error;
    for (const Site& site : sites_) {
        writer.field(site.nameView());
        for (const std::uint64_t count : {site.sums.transmitters, site.sums.screened}) {
            number.clear();
            appendNumber(number, count);
            writer.field(number);
        }
        errorOf(site, error);
        // A nameless group is no site: no verdict even when every row was screened.
        const std::optional<SiteVerdicts> verdicts =
            site.nameSize == 0 ? std::nullopt : judgeSite(site.sums);
        if (verdicts) {
            // Each sum as printed, with the verdict that the printed figure agrees with.
            writer.field(ratioFigure(site.sums.generalPublic, 1.0, verdicts->generalPublicCompliant,
                                     decimalSeparator));
            writer.field(ratioFigure(site.sums.occupational, 1.0, verdicts->occupationalCompliant,
                                     decimalSeparator));
            writer.field(verdicts->generalPublicCompliant ? kCompliant : kAssess);
            writer.field(verdicts->occupationalCompliant ? kCompliant : kAssess);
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
