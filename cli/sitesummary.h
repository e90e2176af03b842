// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "calc/siterule.h"
#include "cli/csvwriter.h"
#include "cli/rowscreener.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace k52::screen {

// The columns of the site summary.
inline constexpr std::array<std::string_view, 10> kSiteColumns = {"site",
                                                                  "transmitters",
                                                                  "screened",
                                                                  "sum_ratio_general_public",
                                                                  "sum_ratio_occupational",
                                                                  "verdict_general_public",
                                                                  "verdict_occupational",
                                                                  "error",
                                                                  "headroom_general_public",
                                                                  "headroom_occupational"};

// Adds up the exposure ratios of the transmitters of each site and judges each by the site rule
// (calc/siterule.h) that the window uses too. Memory grows with the number of sites, not with the
// number of rows: a small record, the name's bytes and a slot of the name index each. What each
// row's exact ratios are worked out from goes to an unnamed temporary file, read back only for
// the rare site that its double sums cannot decide.
class SiteSummary {
public:
    // Starts fetching what add() will look at for `site`, so that screening the row hides the wait
    // for memory: with a million sites the name index no longer fits in the caches.
    void prefetch(std::string_view site) const;
    // Counts a screened row for the site named `site` (trimmed); `line` is where the row starts.
    // False when its exact terms could not be kept (failure() says why).
    bool add(std::string_view site, std::uint64_t line, const RowResult& row);
    // Writes the header and one record per site, in the order of their first rows. False when
    // the exact terms could not be read back (failure() says why).
    bool write(CsvWriter& writer, char decimalSeparator);
    const std::string& failure() const { return failure_; }

private:
    // Why a row has no ratio to add.
    enum class Unscreened : std::uint8_t { none, noThreshold, noEirp, noFiniteRatio };

    struct Site {
        const char* name = nullptr; // in names_, where it never moves
        std::uint32_t nameSize = 0;
        Unscreened firstUnscreened = Unscreened::none;
        std::uint64_t firstUnscreenedLine = 0;
        SiteSums sums;
        std::string_view nameView() const { return {name, nameSize}; }
    };

    // The names one after another in blocks that are never moved or freed while the summary
    // lives, so that a site keeps a pointer to its name and the index never copies one.
    class NameStore {
    public:
        const char* add(std::string_view name);

    private:
        std::vector<std::unique_ptr<char[]>> blocks_;
        std::size_t used_ = 0;
        std::size_t size_ = 0;
    };

    // The records in blocks that are never moved, so that a site keeps its place and growing
    // copies no record. A record is made when its site is added: filling a whole block up front
    // would write each record twice.
    static constexpr std::size_t kSiteBlockBits = 12;
    static constexpr std::size_t kSiteBlockSize = std::size_t{1} << kSiteBlockBits;
    static_assert(std::is_trivially_destructible_v<Site>, "a block frees its records unread");
    struct SiteBlockFree {
        void operator()(Site* block) const {
            std::allocator<Site>().deallocate(block, kSiteBlockSize);
        }
    };
    Site& siteAt(std::size_t index) {
        return siteBlocks_[index >> kSiteBlockBits][index & (kSiteBlockSize - 1)];
    }
    const Site& siteAt(std::size_t index) const {
        return siteBlocks_[index >> kSiteBlockBits][index & (kSiteBlockSize - 1)];
    }

    // Memory for the name index, in huge pages where the system gives them: at a million sites
    // the index spans megabytes read at random, and in small pages nearly every probe would also
    // miss the address translation cache.
    template <class T> struct HugePageAllocator {
        using value_type = T;
        HugePageAllocator() = default;
        template <class U> HugePageAllocator(const HugePageAllocator<U>&) {}
        T* allocate(std::size_t n);
        void deallocate(T* p, std::size_t n);
        bool operator==(const HugePageAllocator&) const { return true; }
    };
    using Slots = std::vector<std::uint64_t, HugePageAllocator<std::uint64_t>>;

    // What a row's exact ratios are worked out from.
    struct Term {
        double eirp;
        double shown[2]; // general public, occupational
        std::uint32_t site;
        std::uint32_t written; // 1 + the index of the EIRP's digits in writtenEirps_, or 0
    };
    static constexpr std::size_t kTermsAtOnce = 4096;
    bool addTerm(const RowResult& row);
    bool flushTerms();
    // The exact sums of every site from `first` on that its double sums leave in doubt, from the
    // terms read back.
    bool gatherExactSums(std::size_t first);
    struct FileClose {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    // The site named `name`, added when it is new; `index` receives its position.
    Site& siteNamed(std::string_view name, std::uint64_t line, std::size_t& index);
    void growIndex();
    // Room for the longest error text: its words and two numbers of up to 20 digits.
    using ErrorText = std::array<char, 128>;
    // The error text of `site`, written into `text`; empty when the site has none.
    std::string_view errorOf(const Site& site, ErrorText& text) const;

    NameStore names_;
    std::vector<std::unique_ptr<Site[], SiteBlockFree>> siteBlocks_;
    std::size_t siteCount_ = 0;
    // Open addressing with linear probing: each slot holds the upper half of the name's hash
    // above the site's position + 1, or 0 when free; the size is a power of two, at most three
    // quarters full. A probe reads a record only when the hash matches, and growing places the
    // slots by the hash they keep without reading a record or a name.
    Slots slots_;
    Site* last_ = nullptr; // the site of the previous row
    std::size_t lastIndex_ = 0;
    std::unique_ptr<std::FILE, FileClose> termFile_;
    std::vector<Term> pendingTerms_;
    std::vector<std::string> writtenEirps_;
    std::unordered_map<std::uint32_t, ExactSiteSums> exactSums_;
    bool gathered_ = false;
    std::string failure_;
    // Only the group of rows without a name says where it starts; the others are written in the
    // order of their first rows and need not keep the line.
    std::uint64_t namelessFirstLine_ = 0;
};

} // namespace k52::screen
