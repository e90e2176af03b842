// SPDX-License-Identifier: Apache-2.0
// The site-file reader on any bytes: no crash, no hang, every refusal a message, and every site
// it accepts written back and read again as the same site.
#include "app/site/sitefile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto read = k52::readSiteFile(bytes);
    if (const auto* problem = std::get_if<QString>(&read)) {
        if (problem->isEmpty()) {
            std::abort();
        }
        return 0;
    }
    const k52::Site& site = std::get<k52::Site>(read);
    const auto again = k52::readSiteFile(k52::siteFileBytes(site));
    if (!std::holds_alternative<k52::Site>(again) || std::get<k52::Site>(again) != site) {
        std::abort();
    }
    return 0;
}
