// SPDX-License-Identifier: Apache-2.0
#include "cli/sitesummary.h"

#include "cli/bytewords.h"
#include "cli/windows.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>

#if __has_include(<sys/mman.h>) // not on Windows, where the index goes without the advice
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace k52::screen {
namespace {

// Room for the digits of a count.
using Digits = std::array<char, 20>;

std::string_view digitsOf(std::uint64_t count, Digits& text) {
    const char* const end = std::to_chars(text.data(), text.data() + text.size(), count).ptr;
    return {text.data(), static_cast<std::size_t>(end - text.data())};
}

// The slots keep 32 bits of the hash and place a site by them, so the index stops at 2^32 slots,
// three quarters full.
constexpr std::size_t kMostSites = std::size_t{3} << 30;

// The size and alignment of a huge page on x86-64 and most other 64-bit systems.
constexpr std::size_t kHugePage = std::size_t{1} << 21;

std::uint64_t load64(const char* at) {
    return words::load<std::uint64_t>(at);
}

std::uint64_t load32(const char* at) {
    return words::load<std::uint32_t>(at);
}

// Site names are mostly short: eight bytes at a time, a multiply and a fold each, and the
// finalizer of MurmurHash3 so that every bit of the name reaches the upper half the slots use.
std::uint64_t hashOf(std::string_view name) {
    constexpr std::uint64_t kOdd = 0x9e37'79b9'7f4a'7c15;
    const char* at = name.data();
    std::size_t left = name.size();
    std::uint64_t hash = left * kOdd;
    const auto mix = [&](std::uint64_t word) {
        hash = (hash ^ word) * kOdd;
        hash ^= hash >> 32;
    };
    for (; left > 8; at += 8, left -= 8) {
        mix(load64(at));
    }
    // The last word may overlap the one before; the length in the seed tells such names apart.
    if (name.size() >= 8) {
        mix(load64(at + left - 8));
    } else if (left >= 4) {
        mix(load32(at) | load32(at + left - 4) << 32);
    } else if (left > 0) {
        mix(static_cast<std::uint64_t>(static_cast<unsigned char>(at[0])) |
            static_cast<std::uint64_t>(static_cast<unsigned char>(at[left / 2])) << 8 |
            static_cast<std::uint64_t>(static_cast<unsigned char>(at[left - 1])) << 16);
    }
    hash ^= hash >> 33;
    hash *= 0xff51'afd7'ed55'8ccd;
    hash ^= hash >> 33;
    hash *= 0xc4ce'b9fe'1a85'ec53;
    hash ^= hash >> 33;
    return hash;
}

// Whether two names are the same, for each row: names are mostly short, and comparing them a
// word at a time in place is quicker than a call to memcmp.
bool sameName(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) {
        return false;
    }
    if (n >= 8 && n <= 16) {
        return load64(a.data()) == load64(b.data()) &&
               load64(a.data() + n - 8) == load64(b.data() + n - 8);
    }
    if (n >= 4 && n < 8) {
        return load32(a.data()) == load32(b.data()) &&
               load32(a.data() + n - 4) == load32(b.data() + n - 4);
    }
    return a == b;
}

std::string systemReason() {
    return std::strerror(errno);
}

// An unnamed file in the temporary folder: created new (never one that exists) and unlinked at
// once, so that nothing is left behind however the run ends; on Windows, which cannot unlink an
// open file, one that the system deletes on closing.
std::FILE* openTermFile(std::string& failure) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) {
        failure = "no temporary folder for the exact sums: " + error.message();
        return nullptr;
    }
#ifdef _WIN32
    std::string reason;
    std::FILE* file = windows::openDeletedOnClose((folder / "k52-screen-").wstring(), reason);
    if (file == nullptr) {
        failure = "cannot create a temporary file in " + windows::narrowed(folder.wstring()) +
                  ": " + reason;
    }
    return file;
#else
    std::string path = (folder / "k52-screen-XXXXXX").string();
    const int descriptor = ::mkstemp(path.data());
    if (descriptor < 0) {
        failure = "cannot create a temporary file in " + folder.string() + ": " + systemReason();
        return nullptr;
    }
    ::unlink(path.c_str());
    std::FILE* file = ::fdopen(descriptor, "w+b");
    if (file == nullptr) {
        failure = "cannot open the temporary file of the exact sums: " + systemReason();
        ::close(descriptor);
    }
    return file;
#endif
}

} // namespace

template <class T> T* SiteSummary::HugePageAllocator<T>::allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kHugePage) {
        return static_cast<T*>(::operator new(bytes));
    }
    void* const at = ::operator new (bytes, std::align_val_t{kHugePage});
#ifdef MADV_HUGEPAGE
    // Only advice: without huge pages the index works the same, only slower.
    madvise(at, bytes, MADV_HUGEPAGE);
#endif
    return static_cast<T*>(at);
}

template <class T> void SiteSummary::HugePageAllocator<T>::deallocate(T* p, std::size_t n) {
    if (n * sizeof(T) < kHugePage) {
        ::operator delete(p);
    } else {
        ::operator delete (p, std::align_val_t{kHugePage});
    }
}

template struct SiteSummary::HugePageAllocator<std::uint64_t>;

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
    Slots grown(slots_.empty() ? 1024 : 2 * slots_.size(), 0);
    const std::size_t mask = grown.size() - 1;
    for (const std::uint64_t kept : slots_) {
        if (kept == 0) {
            continue;
        }
        std::size_t slot = (kept >> 32) & mask;
        while (grown[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        grown[slot] = kept;
    }
    slots_ = std::move(grown);
}

SiteSummary::Site& SiteSummary::siteNamed(std::string_view name, std::uint64_t line,
                                          std::size_t& index) {
    if (4 * (siteCount_ + 1) > 3 * slots_.size()) {
        growIndex();
    }
    const std::uint64_t hash = hashOf(name) >> 32;
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hash & mask;
    for (; slots_[slot] != 0; slot = (slot + 1) & mask) {
        if (slots_[slot] >> 32 == hash) {
            index = (slots_[slot] & 0xffff'ffff) - 1;
            Site& found = siteAt(index);
            if (sameName(found.nameView(), name)) {
                return found;
            }
        }
    }
    if (siteCount_ >= kMostSites || name.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("more sites or a longer site name than the summary can hold");
    }
    slots_[slot] = hash << 32 | (siteCount_ + 1);
    if (siteCount_ % kSiteBlockSize == 0) {
        siteBlocks_.emplace_back(std::allocator<Site>().allocate(kSiteBlockSize));
    }
    Site& added = *std::construct_at(siteBlocks_.back().get() + siteCount_ % kSiteBlockSize);
    index = siteCount_;
    ++siteCount_;
    added.name = names_.add(name);
    added.nameSize = static_cast<std::uint32_t>(name.size());
    if (name.empty()) {
        namelessFirstLine_ = line;
    }
    return added;
}

void SiteSummary::prefetch(std::string_view site) const {
    if (!slots_.empty() && (last_ == nullptr || !sameName(last_->nameView(), site))) {
#if defined(__GNUC__)
        __builtin_prefetch(&slots_[(hashOf(site) >> 32) & (slots_.size() - 1)]);
#endif
    }
}

bool SiteSummary::add(std::string_view site, std::uint64_t line, const RowResult& row) {
    // Lists usually keep a site's rows together: the last site needs no lookup.
    if (last_ == nullptr || !sameName(last_->nameView(), site)) {
        last_ = &siteNamed(site, line, lastIndex_);
    }
    Site& s = *last_;
    addTransmitter(s.sums, row.ratios);
    if (row.ratios) {
        return addTerm(row);
    }
    if (s.firstUnscreened == Unscreened::none) {
        s.firstUnscreenedLine = line;
        s.firstUnscreened = !row.error.empty() ? Unscreened::noThreshold
                            : !row.hasEirp     ? Unscreened::noEirp
                                               : Unscreened::noFiniteRatio;
    }
    return true;
}

bool SiteSummary::addTerm(const RowResult& row) {
    if (!termFile_) {
        termFile_.reset(openTermFile(failure_));
        if (!termFile_) {
            return false;
        }
        pendingTerms_.reserve(kTermsAtOnce);
    }
    std::uint32_t written = 0;
    if (!row.eirpWritten.empty()) {
        writtenEirps_.push_back(row.eirpWritten);
        written = static_cast<std::uint32_t>(writtenEirps_.size());
    }
    pendingTerms_.push_back(Term{row.eirp,
                                 {row.shownGeneralPublic, row.shownOccupational},
                                 static_cast<std::uint32_t>(lastIndex_),
                                 written});
    return pendingTerms_.size() < kTermsAtOnce || flushTerms();
}

bool SiteSummary::flushTerms() {
    const std::size_t count = pendingTerms_.size();
    const bool written = count == 0 || std::fwrite(pendingTerms_.data(), sizeof(Term), count,
                                                   termFile_.get()) == count;
    pendingTerms_.clear();
    if (written) {
        return true;
    }
    failure_ = "cannot write the temporary file of the exact sums: " + systemReason();
    return false;
}

bool SiteSummary::gatherExactSums(std::size_t first) {
    gathered_ = true;
    for (std::size_t i = first; i < siteCount_; ++i) {
        bool inDoubt = false;
        judgeSite(siteAt(i).sums, [&inDoubt](ExactSiteSums&) { inDoubt = true; });
        if (inDoubt) {
            exactSums_[static_cast<std::uint32_t>(i)];
        }
    }
    if (!flushTerms() || std::fflush(termFile_.get()) != 0 ||
        std::fseek(termFile_.get(), 0, SEEK_SET) != 0) {
        failure_ = "cannot read back the temporary file of the exact sums: " + systemReason();
        return false;
    }
    std::vector<Term> terms(kTermsAtOnce);
    std::size_t count = 0;
    while ((count = std::fread(terms.data(), sizeof(Term), terms.size(), termFile_.get())) > 0) {
        for (std::size_t t = 0; t < count; ++t) {
            const auto sums = exactSums_.find(terms[t].site);
            if (sums == exactSums_.end()) {
                continue;
            }
            ExposureVerdict verdicts[2];
            for (int g = 0; g < 2; ++g) {
                verdicts[g].eirp = terms[t].eirp;
                verdicts[g].shown = terms[t].shown[g];
                if (terms[t].written != 0) {
                    verdicts[g].eirpWritten = writtenEirps_[terms[t].written - 1];
                }
            }
            addExactTransmitter(sums->second, verdicts[0], verdicts[1]);
        }
    }
    if (std::ferror(termFile_.get()) != 0) {
        failure_ = "cannot read back the temporary file of the exact sums: " + systemReason();
        return false;
    }
    return true;
}

std::string_view SiteSummary::errorOf(const Site& site, ErrorText& text) const {
    char* end = text.data();
    const auto put = [&](std::string_view piece) {
        end = std::copy(piece.begin(), piece.end(), end);
    };
    const auto putNumber = [&](std::uint64_t number) {
        end = std::to_chars(end, text.data() + text.size(), number).ptr;
    };
    if (site.nameSize == 0) {
        // Rows without a name may belong to any number of sites: adding them up would mean
        // nothing, and passing them would be a guess.
        put("rows without a site name, the first on line ");
        putNumber(namelessFirstLine_);
    } else if (site.firstUnscreened != Unscreened::none) {
        // In the order of Unscreened.
        constexpr std::string_view kReasons[] = {"", "no threshold", "no eirp_w",
                                                 "no finite ratio"};
        put("not screened: line ");
        putNumber(site.firstUnscreenedLine);
        put(" (");
        put(kReasons[static_cast<std::size_t>(site.firstUnscreened)]);
        put(")");
        if (const std::uint64_t more = site.sums.transmitters - site.sums.screened - 1; more > 0) {
            put(" and ");
            putNumber(more);
            put(more == 1 ? " more row" : " more rows");
        }
    }
    return {text.data(), static_cast<std::size_t>(end - text.data())};
}

bool SiteSummary::write(CsvWriter& writer, char decimalSeparator) {
    for (const std::string_view name : kSiteColumns) {
        writer.field(name);
    }
    writer.endRecord();
    using Record = std::array<std::string_view, kSiteColumns.size()>;
    ErrorText errorText;
    for (std::size_t i = 0; i < siteCount_; ++i) {
        const Site& site = siteAt(i);
        Digits transmitters;
        Digits screened;
        const std::string_view name = site.nameView();
        const std::string_view counts[] = {digitsOf(site.sums.transmitters, transmitters),
                                           digitsOf(site.sums.screened, screened)};
        const std::string_view error = errorOf(site, errorText);
        // A nameless group is no site: no verdict even when every row was screened.
        bool inDoubt = false;
        std::optional<SiteVerdicts> verdicts =
            site.nameSize == 0 ? std::nullopt
                               : judgeSite(site.sums, [&](ExactSiteSums&) { inDoubt = true; });
        if (inDoubt) {
            if (!gathered_ && !gatherExactSums(i)) {
                return false;
            }
            verdicts = judgeSite(site.sums, [&](ExactSiteSums& sums) {
                sums = exactSums_.at(static_cast<std::uint32_t>(i));
            });
        }
        if (verdicts) {
            // Each sum as printed, with the verdict that the printed figure agrees with.
            std::string& generalPublic = verdicts->generalPublicSum;
            std::string& occupational = verdicts->occupationalSum;
            std::replace(generalPublic.begin(), generalPublic.end(), '.', decimalSeparator);
            std::replace(occupational.begin(), occupational.end(), '.', decimalSeparator);
            std::string& roomGeneralPublic = verdicts->generalPublicHeadroom;
            std::string& roomOccupational = verdicts->occupationalHeadroom;
            std::replace(roomGeneralPublic.begin(), roomGeneralPublic.end(), '.', decimalSeparator);
            std::replace(roomOccupational.begin(), roomOccupational.end(), '.', decimalSeparator);
            writer.fields(Record{name, counts[0], counts[1], generalPublic, occupational,
                                 verdicts->generalPublicCompliant ? kCompliant : kAssess,
                                 verdicts->occupationalCompliant ? kCompliant : kAssess, error,
                                 roomGeneralPublic, roomOccupational});
        } else {
            writer.fields(Record{name, counts[0], counts[1], {}, {}, {}, {}, error, {}, {}});
        }
        writer.endRecord();
    }
    return true;
}

} // namespace k52::screen
