// SPDX-License-Identifier: Apache-2.0
// The site report at scale: for sites of N transmitters, the time to make the report's document
// (siteReport), to page and paint it into a PDF (reportPdf), and, in the same rounds, the time
// QTextDocument::print takes for the same document on the same pages, the yardstick. Prints
// medians and ranges, the ratio of the report's PDF to print's, the PDF sizes and the process's
// peak memory above its size before the first report. Fails when a report comes out empty or
// the yardstick's document (the report's pieces joined into one) differs from the report's text.
//
//   k52-report-bench [--sizes=10,100,1000] [--rounds=N] [--note=BYTES]
//
// --note gives the site's report details a note of that many letters without a space, the
// longest word a text field can hold.
#include "app/report/assessmentreport.h"
#include "app/site/siteassessment.h"
#include "app/site/sitefile.h"
#include "app/site/sitereport.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Resident memory now, and at its peak so far, in MiB.
double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

double peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Three kinds of transmitter in turn: a range-2 sector, a dipole on a mast, a range-3 link.
k52::Site siteOf(std::size_t count) {
    k52::Site site;
    site.name = QStringLiteral("bench-%1").arg(count);
    for (std::size_t i = 0; i < count; ++i) {
        k52::Transmitter t;
        t.label = QStringLiteral("Transmitter %1").arg(i + 1);
        const auto set = [&t](k52::Field field, const char* text) {
            t.fields[static_cast<std::size_t>(field)] = QString::fromLatin1(text);
        };
        switch (i % 3) {
        case 0:
            t.selection = {2, 3, 2};
            set(k52::Field::freq, "900");
            set(k52::Field::h_txt, "20");
            set(k52::Field::h2_txt, "15");
            set(k52::Field::d_txt, "30");
            set(k52::Field::Asl_txt, "-10");
            t.eirpW = 1000.0 + static_cast<double>(i);
            break;
        case 1:
            t.selection = {1, 1, 1};
            set(k52::Field::h_txt, "25");
            t.eirpW = 30.0;
            break;
        default:
            t.selection = {3, 1, 2};
            set(k52::Field::h_txt, "20");
            set(k52::Field::Asl_txt, "-10");
            set(k52::Field::Alpha_txt, "5");
            set(k52::Field::Obw_txt, "10");
            t.eirpW = 400.0;
            break;
        }
        site.transmitters.push_back(std::move(t));
    }
    return site;
}

struct Spread {
    double median = 0;
    double low = 0;
    double high = 0;
};

Spread spreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

std::vector<std::size_t> sizesFrom(const std::string& list) {
    std::vector<std::size_t> sizes;
    std::size_t at = 0;
    while (at < list.size()) {
        const std::size_t comma = list.find(',', at);
        sizes.push_back(std::stoul(list.substr(at, comma - at)));
        at = comma == std::string::npos ? list.size() : comma + 1;
    }
    return sizes;
}

// The pieces as one document, for the yardstick: the same text, formats and images.
std::unique_ptr<QTextDocument> joined(const k52::ReportPieces& pieces) {
    std::unique_ptr<QTextDocument> whole(pieces.front()->clone());
    QTextCursor end(whole.get());
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const QTextDocument& piece = *pieces[i];
        end.movePosition(QTextCursor::End);
        end.insertBlock(piece.begin().blockFormat(), piece.begin().charFormat());
        end.insertFragment(QTextDocumentFragment(&piece));
        for (QTextBlock block = piece.begin(); block.isValid(); block = block.next()) {
            for (auto part = block.begin(); !part.atEnd(); ++part) {
                const QTextImageFormat image = part.fragment().charFormat().toImageFormat();
                if (image.isValid()) {
                    const QUrl name(image.name());
                    whole->addResource(QTextDocument::ImageResource, name,
                                       piece.resource(QTextDocument::ImageResource, name));
                }
            }
        }
    }
    return whole;
}

int headingsOf(const QTextDocument& document) {
    int headings = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        headings += block.blockFormat().headingLevel() > 0 ? 1 : 0;
    }
    return headings;
}

QByteArray printedBy(const QTextDocument& document) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(k52::reportPageLayout());
    document.print(&writer);
    return buffer.data();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::vector<std::size_t> sizes = {10, 100, 1000};
    int rounds = 0;
    qsizetype noteBytes = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--sizes=", 0) == 0) {
            sizes = sizesFrom(argument.substr(8));
        } else if (argument.rfind("--rounds=", 0) == 0) {
            rounds = std::stoi(argument.substr(9));
        } else if (argument.rfind("--note=", 0) == 0) {
            noteBytes = std::stol(argument.substr(7));
        } else {
            std::fprintf(
                stderr,
                "usage: k52-report-bench [--sizes=10,100,1000] [--rounds=N] [--note=BYTES]\n");
            return 2;
        }
    }
    const k52::SiteCaptions captions{
        {QStringLiteral("100 - 400 MHz"), QStringLiteral("400 - 2 000 MHz"),
         QStringLiteral("2 000 - 300 000 MHz")},
        {QStringLiteral("Half-wave dipole"), QStringLiteral("Broad coverage antenna"),
         QStringLiteral("High-gain antenna")}};
    const QStringList folders = {QStringLiteral(K52_BENCH_SKETCH_DIR)};
    const k52::RegionalSymbols symbols;
    const double atRest = residentMiB();

    std::printf("%6s %22s %22s %22s %7s %10s %10s %9s\n", "N", "document s (range)",
                "report PDF s (range)", "print s (range)", "ratio", "PDF KiB", "print KiB",
                "peak MiB");
    for (const std::size_t count : sizes) {
        k52::Site site = siteOf(count);
        site.details.notes = QString(noteBytes, QLatin1Char('x'));
        const int roundsHere = rounds > 0 ? rounds : count >= 1000 ? 3 : count >= 100 ? 5 : 11;
        std::vector<double> made, painted, printed, ratios;
        qsizetype reportBytes = 0;
        qsizetype printBytes = 0;
        for (int round = 0; round < roundsHere; ++round) {
            // In turn, so that drift of the machine falls on both alike.
            Clock::time_point start = Clock::now();
            k52::AssessmentReport report =
                k52::siteReport(site, captions, folders, symbols, QDateTime::currentDateTimeUtc());
            made.push_back(secondsSince(start));
            const std::unique_ptr<QTextDocument> same = joined(report.pieces);
            // Read before the report uses its pieces up.
            QString text;
            int headings = 0;
            for (const std::unique_ptr<QTextDocument>& piece : report.pieces) {
                text += piece->toPlainText() + QLatin1Char('\n');
                headings += headingsOf(*piece);
            }
            start = Clock::now();
            const QByteArray pdf = k52::reportPdf(std::move(report));
            painted.push_back(secondsSince(start));
            start = Clock::now();
            const QByteArray plain = printedBy(*same);
            printed.push_back(secondsSince(start));
            ratios.push_back(painted.back() / printed.back());
            if (!pdf.startsWith("%PDF") || !plain.startsWith("%PDF")) {
                std::fprintf(stderr, "k52-report-bench: an empty PDF for %zu transmitters\n",
                             count);
                return 1;
            }
            if (same->toPlainText() + QLatin1Char('\n') != text || headingsOf(*same) != headings) {
                std::fprintf(stderr, "k52-report-bench: the yardstick's document differs\n");
                return 1;
            }
            reportBytes = pdf.size();
            printBytes = plain.size();
        }
        const Spread m = spreadOf(made);
        const Spread p = spreadOf(painted);
        const Spread q = spreadOf(printed);
        std::printf("%6zu %8.3f (%.3f-%.3f) %8.3f (%.3f-%.3f) %8.3f (%.3f-%.3f) %7.2f %10.1f "
                    "%10.1f %9.1f\n",
                    count, m.median, m.low, m.high, p.median, p.low, p.high, q.median, q.low,
                    q.high, spreadOf(ratios).median, static_cast<double>(reportBytes) / 1024.0,
                    static_cast<double>(printBytes) / 1024.0, peakMiB() - atRest);
        std::fflush(stdout);
    }
    return 0;
}
