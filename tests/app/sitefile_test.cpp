// SPDX-License-Identifier: Apache-2.0
// Site files: what is written reads back as the same site, and every kind of damaged or foreign
// file is refused with the JSON path of what is wrong.

#include "app/sitefile.h"

#include <QTest>

#include <limits>
#include <variant>

namespace {

k52::Transmitter workedExample() {
    k52::Transmitter t;
    t.label = QStringLiteral("GSM 900 sector A");
    t.selection = {2, 3, 2};
    t.fields[static_cast<std::size_t>(k52::Field::freq)] = QStringLiteral("900");
    t.fields[static_cast<std::size_t>(k52::Field::h_txt)] = QStringLiteral("20,5");
    t.fields[static_cast<std::size_t>(k52::Field::h2_txt)] = QStringLiteral("15");
    t.fields[static_cast<std::size_t>(k52::Field::d_txt)] = QStringLiteral("30");
    t.fields[static_cast<std::size_t>(k52::Field::Asl_txt)] = QStringLiteral("-10");
    t.eirpW = 10000.5;
    return t;
}

// A valid file with one transmitter, into which each damage row pastes its change.
QByteArray validFile(const QByteArray& transmitterExtra = {}, const QByteArray& topExtra = {}) {
    return R"({"format": "k52-site", "version": 1, "site": "roof-12",)" + topExtra +
           R"( "transmitters": [{"label": "a", "frequencyRange": 1, "accessibility": 1,
               "directivity": 1, "fields": {"h": "20"}, "eirpW": 100)" +
           transmitterExtra + "}]}";
}

QString problemOf(const std::variant<k52::Site, QString>& read) {
    return std::holds_alternative<QString>(read) ? std::get<QString>(read) : QString();
}

} // namespace

class SiteFileTest : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void refused_data();
    void refused();
    void readsAHandWrittenFile();
    void readsABudgetOfVersion2();
};

void SiteFileTest::roundTrip_data() {
    QTest::addColumn<k52::Site>("site");
    k52::Site empty;
    QTest::newRow("empty site") << empty;

    k52::Site full;
    full.name = QStringLiteral("Dach 12, \"Nord\" \u00FCber der Stra\u00DFe");
    full.transmitters.push_back(workedExample());
    k52::Transmitter every;
    every.label = QString(100, QLatin1Char('x'));
    every.selection = {3, 4, 3};
    const char* texts[] = {"", "5", "-12,5", "", "30.25", "", "2", "6.5"};
    for (std::size_t i = 0; i < k52::kFieldCount; ++i) {
        every.fields[i] = QString::fromLatin1(texts[i]);
    }
    every.eirpW = 0.1 + 0.2; // needs every digit of a double
    full.transmitters.push_back(every);
    k52::Transmitter tiny = workedExample();
    tiny.eirpW = std::numeric_limits<double>::denorm_min();
    full.transmitters.push_back(tiny);
    full.details.reportNumber = QStringLiteral("R-2026-017");
    full.details.revision = QStringLiteral("B");
    full.details.dateOfIssue = QStringLiteral("2026-12-20");
    full.details.operatorName = QStringLiteral("Netz AG");
    full.details.siteAddress = QStringLiteral("Hauptstra\u00DFe 1\n12345 Stadt");
    full.details.latitude = -89.999999;
    full.details.longitude = 180;
    full.details.notes = QStringLiteral("Line one\nLine two");
    QTest::newRow("every field") << full;

    // EIRPs from Python: repr(20*2*10**((17-3)/10)), repr(100*10**(2.15/10)).
    k52::Site budgets;
    k52::Transmitter fromPower = workedExample();
    fromPower.budget = k52::PowerBudget{20, k52::PowerUnit::W, 2, 3, 17, k52::GainUnit::dBi};
    fromPower.eirpW = 1004.7545726038318;
    budgets.transmitters.push_back(fromPower);
    k52::Transmitter fromErp = workedExample();
    fromErp.budget = k52::ErpBudget{100};
    fromErp.eirpW = 164.05897731995393;
    budgets.transmitters.push_back(fromErp);
    QTest::newRow("budgets") << budgets;
}

void SiteFileTest::roundTrip() {
    QFETCH(k52::Site, site);
    const auto read = k52::readSiteFile(k52::siteFileBytes(site));
    QVERIFY2(std::holds_alternative<k52::Site>(read), qPrintable(problemOf(read)));
    QCOMPARE(std::get<k52::Site>(read), site);
}

void SiteFileTest::refused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("not JSON") << QByteArray("site,h\nroof,20\n")
                              << "not a JSON document (illegal value at byte 1)";
    QTest::newRow("truncated") << validFile().left(60)
                               << "not a JSON document (unterminated string at byte 61)";
    QTest::newRow("a list") << QByteArray("[1, 2]")
                            << "(top level): expected an object, found a list";
    QTest::newRow("another format") << QByteArray(R"({"format": "k52-sites", "version": 1})")
                                    << "format: not a site file (expected \"k52-site\")";
    QTest::newRow("no format") << QByteArray(R"({"version": 1})")
                               << "format: not a site file (expected \"k52-site\")";
    QTest::newRow("newer version")
        << QByteArray(R"({"format": "k52-site", "version": 3, "site": "", "transmitters": []})")
        << "version: version 3 is newer than this program reads (2)";
    QTest::newRow("version as text")
        << QByteArray(R"({"format": "k52-site", "version": "1", "site": "", "transmitters": []})")
        << "version: expected a number, found a text";
    QTest::newRow("no site") << QByteArray(R"({"format": "k52-site", "version": 1,
                                               "transmitters": []})")
                             << "site: missing";
    QTest::newRow("site too long")
        << QByteArray(R"({"format": "k52-site", "version": 1, "transmitters": [], "site": ")" +
                      QByteArray(201, 'x') + "\"}")
        << "site: longer than 200 characters";
    QTest::newRow("unknown key") << validFile({}, R"( "sites": 1,)")
                                 << "sites: not a key of a site file";
    QTest::newRow("transmitters not a list")
        << QByteArray(R"({"format": "k52-site", "version": 1, "site": "", "transmitters": {}})")
        << "transmitters: expected a list, found an object";
    QTest::newRow("range as text")
        << QByteArray(validFile()).replace(R"("frequencyRange": 1)", R"("frequencyRange": "1")")
        << "transmitters[0].frequencyRange: expected a number, found a text";
    QTest::newRow("unknown range")
        << QByteArray(validFile()).replace(R"("frequencyRange": 1)", R"("frequencyRange": 4)")
        << "transmitters[0].frequencyRange: 4 is not a frequency range (1 to 3)";
    QTest::newRow("category not whole")
        << QByteArray(validFile()).replace(R"("accessibility": 1)", R"("accessibility": 1.5)")
        << "transmitters[0].accessibility: 1.5 is not an accessibility category (1 to 4)";
    QTest::newRow("unknown directivity")
        << QByteArray(validFile()).replace(R"("directivity": 1)", R"("directivity": 0)")
        << "transmitters[0].directivity: 0 is not a directivity category (1 to 3)";
    QTest::newRow("missing used field")
        << QByteArray(validFile()).replace(R"("h": "20")", R"("d": "20")")
        << "transmitters[0].fields.h: missing";
    QTest::newRow("number instead of text")
        << QByteArray(validFile()).replace(R"("h": "20")", R"("h": 20)")
        << "transmitters[0].fields.h: expected a text, found a number";
    QTest::newRow("unknown field")
        << QByteArray(validFile()).replace(R"("h": "20")", R"("h": "20", "hh": "1")")
        << "transmitters[0].fields.hh: not a key of a site file";
    QTest::newRow("eirp as text")
        << QByteArray(validFile()).replace(R"("eirpW": 100)", R"("eirpW": "100")")
        << "transmitters[0].eirpW: expected a number, found a text";
    QTest::newRow("negative eirp")
        << QByteArray(validFile()).replace(R"("eirpW": 100)", R"("eirpW": -1)")
        << "transmitters[0].eirpW: an EIRP is never negative";
    QTest::newRow("missing eirp") << QByteArray(validFile()).replace(R"(, "eirpW": 100)", "")
                                  << "transmitters[0].eirpW: missing";
    QTest::newRow("label too long")
        << QByteArray(validFile())
               .replace(R"("label": "a")", "\"label\": \"" + QByteArray(101, 'x') + "\"")
        << "transmitters[0].label: longer than 100 characters";
    QTest::newRow("second transmitter")
        << QByteArray(R"({"format": "k52-site", "version": 1, "site": "",
              "transmitters": [{"label": "a", "frequencyRange": 1, "accessibility": 1,
              "directivity": 1, "fields": {"h": "20"}, "eirpW": 1}, null]})")
        << "transmitters[1]: expected an object, found null";
    QTest::newRow("budget that disagrees")
        << validFile(R"(, "budget": {"erpW": 60})")
        << "transmitters[0].budget: gives an EIRP of 98.435386391972358 W, not the "
           "transmitter's eirpW of 100 W";
    QTest::newRow("budget with a negative loss")
        << validFile(R"(, "budget": {"power": 10, "powerUnit": "W", "carriers": 1,
                         "lossDb": -2, "gain": 10, "gainUnit": "dBi"})")
        << "transmitters[0].budget.lossDb: Losses must not be negative (0 dB or more)";
    QTest::newRow("budget without carriers")
        << validFile(R"(, "budget": {"power": 10, "powerUnit": "W", "lossDb": 0, "gain": 10,
                         "gainUnit": "dBi"})")
        << "transmitters[0].budget.carriers: missing";
    QTest::newRow("budget in an unknown unit")
        << validFile(R"(, "budget": {"power": 10, "powerUnit": "dB", "carriers": 1, "lossDb": 0,
                         "gain": 10, "gainUnit": "dBi"})")
        << "transmitters[0].budget.powerUnit: \"dB\" is not a unit (W, mW, dBm or dBW)";
    QTest::newRow("budget with an unknown key")
        << validFile(R"(, "budget": {"erp": 60})")
        << "transmitters[0].budget.erp: not a key of a site file";
    QTest::newRow("latitude out of range") << validFile({}, R"( "details": {"latitude": 90.5},)")
                                           << "details.latitude: 90.5 is outside -90 to 90 degrees";
    QTest::newRow("longitude as text") << validFile({}, R"( "details": {"longitude": "8.5"},)")
                                       << "details.longitude: expected a number, found a text";
    QTest::newRow("date not ISO") << validFile({}, R"( "details": {"dateOfIssue": "20.12.2026"},)")
                                  << "details.dateOfIssue: \"20.12.2026\" is not a date written "
                                     "YYYY-MM-DD";
    QTest::newRow("unknown detail") << validFile({}, R"( "details": {"assessor": "me"},)")
                                    << "details.assessor: not a key of a site file";
}

void SiteFileTest::refused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const auto read = k52::readSiteFile(bytes);
    QVERIFY(std::holds_alternative<QString>(read));
    QCOMPARE(std::get<QString>(read), message);
}

// Fields the selection does not use may be left out; the keys may come in any order.
void SiteFileTest::readsAHandWrittenFile() {
    const auto read = k52::readSiteFile(R"({"transmitters": [{"eirpW": 1500.5, "fields":
        {"h": "25"}, "directivity": 1, "accessibility": 1, "frequencyRange": 1,
        "label": "DAB"}], "site": "Mast-7", "version": 1, "format": "k52-site"})");
    QVERIFY2(std::holds_alternative<k52::Site>(read), qPrintable(problemOf(read)));
    const k52::Site& site = std::get<k52::Site>(read);
    QCOMPARE(site.name, QStringLiteral("Mast-7"));
    QCOMPARE(site.transmitters.size(), std::size_t{1});
    QCOMPARE(site.transmitters[0].eirpW, 1500.5);
    QCOMPARE(site.transmitters[0].fields[static_cast<std::size_t>(k52::Field::h_txt)],
             QStringLiteral("25"));
    QVERIFY(site.details.isEmpty());
}

// 10 W × 10^((20 − 2) / 10) = 630.9573444801933 W (Python), as another program may write it.
void SiteFileTest::readsABudgetOfVersion2() {
    const QByteArray bytes = QByteArray(validFile(R"(, "budget": {"power": 40, "powerUnit": "dBm",
        "carriers": 1, "lossDb": 2, "gain": 20, "gainUnit": "dBi"})"))
                                 .replace(R"("eirpW": 100)", R"("eirpW": 630.9573444801933)")
                                 .replace(R"("version": 1)", R"("version": 2)");
    const auto read = k52::readSiteFile(bytes);
    QVERIFY2(std::holds_alternative<k52::Site>(read), qPrintable(problemOf(read)));
    const k52::Transmitter& t = std::get<k52::Site>(read).transmitters.at(0);
    QCOMPARE(t.budget, std::optional<k52::EirpBudget>(k52::PowerBudget{40, k52::PowerUnit::dBm, 1,
                                                                       2, 20, k52::GainUnit::dBi}));
}

QTEST_GUILESS_MAIN(SiteFileTest)
#include "sitefile_test.moc"
