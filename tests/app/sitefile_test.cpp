// SPDX-License-Identifier: Apache-2.0
// Site files: what is written reads back as the same site, and every kind of damaged or foreign
// file is refused with the JSON path of what is wrong.

#include "app/site/sitefile.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <limits>
#include <variant>

namespace {

// Base transmitter for the round trip and clean-up tests, which copy it and then change what they
// are about. The remaining fields are left as they are by default, and a decimal comma ("20,5")
// stands in one text.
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
    // Both extras are pasted in as they are, so they bring their own comma: topExtra stands before
    // "transmitters" and ends with one, transmitterExtra follows "eirpW" and starts with one.
    // Tests also swap pieces such as "h": "20" by exact spelling, and QByteArray::replace changes
    // nothing when the piece is not found; respacing this text therefore means changing them too.
    return R"({"format": "k52-site", "version": 1, "site": "roof-12",)" + topExtra +
           R"( "transmitters": [{"label": "a", "frequencyRange": 1, "accessibility": 1,
               "directivity": 1, "fields": {"h": "20"}, "eirpW": 100)" +
           transmitterExtra + "}]}";
}

// Gives the reader's message for a refused file and an empty text for a site, so it can be called
// on either outcome without std::get throwing.
QString problemOf(const std::variant<k52::Site, QString>& read) {
    return std::holds_alternative<QString>(read) ? std::get<QString>(read) : QString();
}

} // namespace

// Qt Test runs the private slots as tests; a slot named like another plus "_data" fills the table
// whose rows the other is run on, one at a time. The class has no fields, so no test depends on
// what another left behind. Two kinds of check meet here: sites and bytes sent through
// siteFileBytes() and readSiteFile(), and the list from siteFileKeys() held against the fuzzer's
// dictionary and the written description.
class SiteFileTest : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void writesWhatItReads();
    void keysInsideTextsAreText();
    void fuzzDictionaryHoldsEveryKey();
    void formatDescriptionHoldsEveryKey();
    void refused_data();
    void refused();
    void readsAHandWrittenFile();
    void readsABudgetOfVersion2();
};

// Several rows sit exactly on a limit that refused_data() oversteps by one, so the two tables
// together pin down where the limit lies. Move a limit and both need changing.
void SiteFileTest::roundTrip_data() {
    QTest::addColumn<k52::Site>("site");
    // The reader refuses a file without "site", so the writer has to write that key even when the
    // name is empty.
    k52::Site empty;
    QTest::newRow("empty site") << empty;

    k52::Site full;
    // The quotation marks have to be escaped in JSON, and the umlaut and the sharp s take two
    // bytes each in UTF-8.
    full.name = QStringLiteral("Dach 12, \"Nord\" \u00FCber der Stra\u00DFe");
    full.transmitters.push_back(workedExample());
    k52::Transmitter every;
    every.label = QString(100, QLatin1Char('x'));
    // The top category of each choice: the refusals give the ranges as 1 to 3, 1 to 4 and 1 to 3.
    every.selection = {3, 4, 3};
    // Read by field index without a bounds check, so the list needs at least kFieldCount entries.
    // Empty texts stand between filled ones, and both decimal marks occur, to show that the texts
    // come back as typed and in their own fields.
    const char* texts[] = {"", "5", "-12,5", "", "30.25", "", "2", "6.5"};
    for (std::size_t i = 0; i < k52::kFieldCount; ++i) {
        every.fields[i] = QString::fromLatin1(texts[i]);
    }
    // The sum is 0.30000000000000004; written with 15 significant digits it would read back as
    // 0.3, which is another double.
    every.eirpW = 0.1 + 0.2; // needs every digit of a double
    full.transmitters.push_back(every);
    k52::Transmitter tiny = workedExample();
    // The smallest positive double, about 4.9e-324: a writer using a fixed number of decimals
    // would turn it into 0.
    tiny.eirpW = std::numeric_limits<double>::denorm_min();
    full.transmitters.push_back(tiny);
    full.details.reportNumber = QStringLiteral("R-2026-017");
    full.details.revision = QStringLiteral("B");
    full.details.dateOfIssue = QStringLiteral("2026-12-20");
    full.details.operatorName = QStringLiteral("Netz AG");
    // The address may hold a line break, unlike the operator's name, in which writesWhatItReads()
    // expects a space instead.
    full.details.siteAddress = QStringLiteral("Hauptstra\u00DFe 1\n12345 Stadt");
    full.details.latitude = -89.999999;
    // Exactly 180 has to be accepted: the end of the range belongs to it.
    full.details.longitude = 180;
    full.details.notes = QStringLiteral("Line one\nLine two");
    QTest::newRow("every field") << full;

    k52::Site longest;
    // 200 characters but 400 bytes in UTF-8, so a limit counted in bytes would refuse this name.
    longest.name = QString(200, QChar(u'\u00FC'));
    k52::Transmitter tabbed = workedExample();
    // Nine characters and 91 more make the label's limit of 100. The tab is a control character
    // that is kept, even in a text of one line.
    tabbed.label = QStringLiteral("LTE\t1800 ") + QString(91, QLatin1Char('x'));
    tabbed.fields[static_cast<std::size_t>(k52::Field::h_txt)] = QString(32767, QLatin1Char('2'));
    // Doubles of this size are 0.125 apart. Rounded to 15 digits the value would become 1e15,
    // which the reader refuses.
    tabbed.eirpW = 999999999999999.875; // the last double below 1e15
    longest.transmitters.push_back(tabbed);
    longest.details.reportNumber = QString(200, QLatin1Char('R'));
    longest.details.revision = QString(200, QLatin1Char('B'));
    longest.details.operatorName = QString(200, QLatin1Char('o'));
    // 499 letters and the line break make 500, so a break counts towards the limit like any other
    // character.
    longest.details.siteAddress = QString(499, QLatin1Char('a')) + QLatin1Char('\n');
    // 1 + 3998 + 1 = 4000 characters. The tab in front and the break at the end would be lost if
    // the text were trimmed on the way.
    longest.details.notes =
        QStringLiteral("\t") + QString(3998, QLatin1Char('n')) + QLatin1Char('\n');
    QTest::newRow("every text at its limit") << longest;

    // EIRPs from Python: repr(20*2*10**((17-3)/10)), repr(100*10**(2.15/10)).
    k52::Site budgets;
    k52::Transmitter fromPower = workedExample();
    // Two carriers of 20 W, 3 dB of loss and 17 dBi of gain: 20 × 2 × 10^1.4 is about 1004.75 W.
    fromPower.budget = k52::PowerBudget{20, k52::PowerUnit::W, 2, 3, 17, k52::GainUnit::dBi};
    // Has to be set along with the budget: the reader works out the budget's EIRP and refuses a
    // file whose eirpW disagrees, as the 10000.5 W of workedExample() would.
    fromPower.eirpW = 1004.7545726038318;
    budgets.transmitters.push_back(fromPower);
    k52::Transmitter fromErp = workedExample();
    // ERP is taken against a half-wave dipole, 2.15 dB above isotropic, so 100 W ERP gives about
    // 164.06 W EIRP.
    fromErp.budget = k52::ErpBudget{100};
    fromErp.eirpW = 164.05897731995393;
    budgets.transmitters.push_back(fromErp);
    QTest::newRow("budgets") << budgets;

    // The digits a double cannot hold, which the verdicts are taken on: 157.08 W is the
    // threshold shown, and the double nearest these digits is 157.08 itself.
    k52::Site written;
    k52::Transmitter justBelow = workedExample();
    justBelow.eirpW = 157.08;
    // Has to read as the same double as eirpW, or the reader refuses the pair. Doubles near 157
    // lie about 2.8e-14 apart, and these digits are much closer to 157.08 than half of that.
    justBelow.eirpWritten = QStringLiteral("157.07999999999999999");
    written.transmitters.push_back(justBelow);
    QTest::newRow("EIRP with more digits than a double") << written;
}

// Texts pasted into the window's fields may bring characters a site file does not keep: the
// file has a space for a control character, as the field shows it, and no direction control.
void SiteFileTest::writesWhatItReads() {
    // Each text mixes characters that become a space with ones that are dropped, so the expected
    // results show which rule applied to which.
    k52::Site pasted;
    pasted.name = QStringLiteral("roof\n12\u202E");
    k52::Transmitter t = workedExample();
    t.label = QStringLiteral("\u2066LTE\r\n1800\u2069\x01");
    t.fields[static_cast<std::size_t>(k52::Field::h_txt)] = QStringLiteral("20\n");
    pasted.transmitters.push_back(t);
    // Notes keep their line breaks and tabs, but the carriage return and the NUL become a space
    // each. QStringLiteral takes its length from the literal, so the text does not end at the NUL.
    pasted.details.notes = QStringLiteral("one\ntwo\r\u0000\u202Dthree\tfour");
    pasted.details.operatorName = QStringLiteral("Netz\nAG");
    // The reader refuses such characters itself, so that the file is read at all already shows
    // that the writer replaced or dropped them.
    const auto read = k52::readSiteFile(k52::siteFileBytes(pasted));
    QVERIFY2(std::holds_alternative<k52::Site>(read), qPrintable(problemOf(read)));
    const k52::Site& site = std::get<k52::Site>(read);
    QCOMPARE(site.name, QStringLiteral("roof 12"));
    // The two direction controls are gone without a trace; carriage return and line feed give one
    // space each, hence two in the middle, and U+0001 gives the one at the end.
    QCOMPARE(site.transmitters[0].label, QStringLiteral("LTE  1800 "));
    QCOMPARE(site.transmitters[0].fields[static_cast<std::size_t>(k52::Field::h_txt)],
             QStringLiteral("20 "));
    QCOMPARE(site.details.notes, QStringLiteral("one\ntwo  three\tfour"));
    // The same line feed that stays in the notes becomes a space here, since this text has a
    // single line.
    QCOMPARE(site.details.operatorName, QStringLiteral("Netz AG"));
}

// Only keys count: a text that reads like a second key is a text.
void SiteFileTest::keysInsideTextsAreText() {
    // After unescaping, the name is A", "site": "B. A search for duplicate keys that did not
    // follow the escapes would find a second "site" inside it and refuse the file.
    const auto read = k52::readSiteFile(
        QByteArray(validFile()).replace(R"("site": "roof-12")", R"("site": "A\", \"site\": \"B")"));
    QVERIFY2(std::holds_alternative<k52::Site>(read), qPrintable(problemOf(read)));
    QCOMPARE(std::get<k52::Site>(read).name, QStringLiteral("A\", \"site\": \"B"));
}

void SiteFileTest::roundTrip() {
    QFETCH(k52::Site, site);
    const auto read = k52::readSiteFile(k52::siteFileBytes(site));
    // QVERIFY2 leaves the function when it fails, so std::get below is not reached with a message
    // in the variant.
    QVERIFY2(std::holds_alternative<k52::Site>(read), qPrintable(problemOf(read)));
    QCOMPARE(std::get<k52::Site>(read), site);
}

// The second column is the whole message, compared character by character: a path made of keys
// joined by dots, with list positions counted from 0, then a colon and the reason. Rewording a
// message in the reader means changing its row here. Rows built on validFile() start from a file
// the reader accepts, so the refusal comes from the pasted change.
void SiteFileTest::refused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("not JSON") << QByteArray("site,h\nroof,20\n")
                              << "not a JSON document (illegal value at line 1, column 1)";
    // The first 60 bytes end inside a key, after "tra; the column given is the one just past the
    // last byte.
    QTest::newRow("truncated") << validFile().left(60)
                               << "not a JSON document (unterminated string at line 1, column 61)";
    // Columns count characters: each "\u00DF" is two bytes.
    QTest::newRow("fault after a line break")
        << QByteArray("{\"\xC3\x9F\": 1\n,\"\xC3\x9F\xC3\x9F\" 2}")
        << "not a JSON document (missing name separator at line 2, column 7)";
    QTest::newRow("fault found before its byte")
        << QByteArray("{\"site\":\n  @}")
        << "not a JSON document (illegal number at line 2, column 3)";
    QTest::newRow("garbage after the end")
        << QByteArray("{}\n\n   x")
        << "not a JSON document (garbage at the end of the document at "
           "line 3, column 4)";
    // A fault in the document itself has no key to name, so the message has (top level) where the
    // path would be.
    QTest::newRow("a list") << QByteArray("[1, 2]")
                            << "(top level): expected an object, found a list";
    QTest::newRow("another format") << QByteArray(R"({"format": "k52-sites", "version": 1})")
                                    << "format: not a site file (expected \"k52-site\")";
    // A missing format gets the same message as a wrong one, not the plain "missing" that other
    // keys get.
    QTest::newRow("no format") << QByteArray(R"({"version": 1})")
                               << "format: not a site file (expected \"k52-site\")";
    // One above the highest version the reader takes; when that rises, this row and its message
    // have to follow.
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
    // A key's control and direction characters would break or reorder the message around it.
    QTest::newRow("unknown key with an override")
        << validFile({}, R"( "\u202Eeman\n": 1,)")
        << "<U+202E>eman<U+000A>: not a key of a site file";
    QTest::newRow("key twice with an override")
        << validFile({}, R"( "x\u2067": 1, "x\u2067": 2,)") << "x<U+2067>: given more than once";
    QTest::newRow("key twice") << validFile({}, R"( "site": "B",)") << "site: given more than once";
    QTest::newRow("key twice, once escaped")
        << validFile({}, R"( "s\u0069te": "B",)") << "site: given more than once";
    // The text ends in an escaped backslash, and the quotation mark after it closes the text.
    // Taking that mark for an escaped one would run on into the next key and miss the second
    // "site".
    QTest::newRow("key twice after a text ending in a backslash")
        << QByteArray(validFile({}, R"( "site": "B",)")).replace(R"("roof-12")", R"("roof\\")")
        << "site: given more than once";
    QTest::newRow("field twice")
        << QByteArray(validFile()).replace(R"("h": "20")", R"("h": "20", "d": "1", "h": "30")")
        << "transmitters[0].fields.h: given more than once";
    // Both transmitters also lack required keys, the first one before the doubled label is
    // reached, so doubled keys are looked for in the whole document before the contents are
    // checked.
    QTest::newRow("key twice in the second transmitter")
        << QByteArray(R"({"format": "k52-site", "version": 1, "site": "",
              "transmitters": [{"label": "a"}, {"label": "a", "label": "b"}]})")
        << "transmitters[1].label: given more than once";
    QTest::newRow("transmitters not a list")
        << QByteArray(R"({"format": "k52-site", "version": 1, "site": "", "transmitters": {}})")
        << "transmitters: expected a list, found an object";
    QTest::newRow("range as text")
        << QByteArray(validFile()).replace(R"("frequencyRange": 1)", R"("frequencyRange": "1")")
        << "transmitters[0].frequencyRange: expected a number, found a text";
    QTest::newRow("unknown range")
        << QByteArray(validFile()).replace(R"("frequencyRange": 1)", R"("frequencyRange": 4)")
        << "transmitters[0].frequencyRange: 4 is not a frequency range (1 to 3)";
    // 1.5 lies within 1 to 4, so a check of the range alone would let it through.
    QTest::newRow("category not whole")
        << QByteArray(validFile()).replace(R"("accessibility": 1)", R"("accessibility": 1.5)")
        << "transmitters[0].accessibility: 1.5 is not an accessibility category (1 to 4)";
    QTest::newRow("unknown directivity")
        << QByteArray(validFile()).replace(R"("directivity": 1)", R"("directivity": 0)")
        << "transmitters[0].directivity: 0 is not a directivity category (1 to 3)";
    // "d" is a known key that may be present, which leaves the missing "h" as the fault; the
    // category choices of validFile() need that field.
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
    // The comma goes too, so that what is left is still valid JSON and the reader gets as far as
    // the missing key.
    QTest::newRow("missing eirp") << QByteArray(validFile()).replace(R"(, "eirpW": 100)", "")
                                  << "transmitters[0].eirpW: missing";
    // The limit itself is already refused. The round trip holds the other side, with the last
    // double below 1e15.
    QTest::newRow("EIRP of the window's limit")
        << QByteArray(validFile()).replace(R"("eirpW": 100)", R"("eirpW": 1e15)")
        << "transmitters[0].eirpW: 1e+15 W is not below 1e15 W, the most the window takes";
    QTest::newRow("EIRP far beyond")
        << QByteArray(validFile()).replace(R"("eirpW": 100)", R"("eirpW": 1e308)")
        << "transmitters[0].eirpW: 1e+308 W is not below 1e15 W, the most the window takes";
    QTest::newRow("NUL in a label, escaped")
        << QByteArray(validFile()).replace(R"("label": "a")", R"("label": "a\u0000b")")
        << "transmitters[0].label: holds a control character (U+0000)";
    // The literal is split after \x01 because a hex escape takes in every hex digit that follows:
    // unsplit, the b would belong to it and give 0x1B. The message shows that the raw byte gets
    // through the JSON parser and is caught by the reader's own check.
    QTest::newRow("control character in a label, raw")
        << QByteArray(validFile())
               .replace(R"("label": "a")", "\"label\": \"a\x01"
                                           "b\"")
        << "transmitters[0].label: holds a control character (U+0001)";
    QTest::newRow("line break in a number field")
        << QByteArray(validFile()).replace(R"("h": "20")", R"("h": "20\nghost-site,x")")
        << "transmitters[0].fields.h: holds a control character (U+000A)";
    QTest::newRow("line break in the site's name")
        << QByteArray(validFile()).replace(R"("site": "roof-12")", R"("site": "roof\n12")")
        << "site: holds a control character (U+000A)";
    // A line feed is allowed in the notes, a carriage return is not, so Windows line ends are
    // refused and the message names U+000D.
    QTest::newRow("carriage return in the notes")
        << validFile({}, R"( "details": {"notes": "one\r\ntwo"},)")
        << "details.notes: holds a control character (U+000D)";
    QTest::newRow("delete in the operator")
        << validFile({}, R"( "details": {"operator": "Netz\u007F"},)")
        << "details.operator: holds a control character (U+007F)";
    QTest::newRow("C1 control in the revision")
        << validFile({}, R"( "details": {"revision": "B\u0085"},)")
        << "details.revision: holds a control character (U+0085)";
    QTest::newRow("override in a label")
        << QByteArray(validFile()).replace(R"("label": "a")", R"("label": "LTE\u202E0081 ETL")")
        << "transmitters[0].label: holds a direction control (U+202E), which would reorder the "
           "text";
    // Two direction controls are in the text; the message names the first.
    QTest::newRow("isolate in the address")
        << validFile({}, R"( "details": {"siteAddress": "\u2066Dach\u2069"},)")
        << "details.siteAddress: holds a direction control (U+2066), which would reorder the "
           "text";
    QTest::newRow("embedding in a field")
        << QByteArray(validFile()).replace(R"("h": "20")", R"("h": "\u202A20")")
        << "transmitters[0].fields.h: holds a direction control (U+202A), which would reorder "
           "the text";
    QTest::newRow("report number too long")
        << validFile({}, R"( "details": {"reportNumber": ")" + QByteArray(201, 'R') + "\"},")
        << "details.reportNumber: longer than 200 characters";
    // 201 digits are no date either, but the message is about the length, so the length is checked
    // before the form.
    QTest::newRow("date too long")
        << validFile({}, R"( "details": {"dateOfIssue": ")" + QByteArray(201, '1') + "\"},")
        << "details.dateOfIssue: longer than 200 characters";
    QTest::newRow("address too long")
        << validFile({}, R"( "details": {"siteAddress": ")" + QByteArray(501, 'a') + "\"},")
        << "details.siteAddress: longer than 500 characters";
    QTest::newRow("notes too long")
        << validFile({}, R"( "details": {"notes": ")" + QByteArray(4001, 'n') + "\"},")
        << "details.notes: longer than 4000 characters";
    QTest::newRow("number text too long")
        << QByteArray(validFile())
               .replace(R"("h": "20")", "\"h\": \"" + QByteArray(32768, '2') + "\"")
        << "transmitters[0].fields.h: longer than 32767 characters";
    QTest::newRow("label too long")
        << QByteArray(validFile())
               .replace(R"("label": "a")", "\"label\": \"" + QByteArray(101, 'x') + "\"")
        << "transmitters[0].label: longer than 100 characters";
    // The first transmitter is complete, so the refusal has to come from the second, whose index
    // is 1.
    QTest::newRow("second transmitter")
        << QByteArray(R"({"format": "k52-site", "version": 1, "site": "",
              "transmitters": [{"label": "a", "frequencyRange": 1, "accessibility": 1,
              "directivity": 1, "fields": {"h": "20"}, "eirpW": 1}, null]})")
        << "transmitters[1]: expected an object, found null";
    // Doubles near 100 lie about 1.4e-14 apart. These digits are 1e-14 above 100, more than half a
    // step, so they read as the next double and not as 100.
    QTest::newRow("EIRP digits that are not eirpW")
        << validFile(R"(, "eirpWritten": "100.00000000000001")")
        << "transmitters[0].eirpWritten: 100.00000000000001 W does not read as the transmitter's "
           "eirpW of 100 W";
    QTest::newRow("EIRP digits with a group mark")
        << validFile(R"(, "eirpWritten": "1,000")")
        << "transmitters[0].eirpWritten: expected the EIRP's digits, such as 157.07999999999999999";
    // 60 W ERP × 10^0.215 is about 98.44 W, while validFile() says 100 W.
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
    // dB is a ratio and not a power, unlike dBm and dBW, which carry their reference.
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

// Runs once for each row. A row whose replacement found nothing to replace still holds a valid
// file and fails at the first check, before std::get could throw.
void SiteFileTest::refused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const auto read = k52::readSiteFile(bytes);
    QVERIFY(std::holds_alternative<QString>(read));
    QCOMPARE(std::get<QString>(read), message);
}

// Fields the selection does not use may be left out; the keys may come in any order.
void SiteFileTest::readsAHandWrittenFile() {
    // "format" and "version" come last here, so the reader cannot count on meeting them before the
    // keys they govern.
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
    // The file has no "details" at all, which has to give the same as details left at their
    // defaults.
    QCOMPARE(site.details, k52::ReportDetails{});
}

// 10 W × 10^((20 − 2) / 10) = 630.9573444801933 W (Python), as another program may write it.
void SiteFileTest::readsABudgetOfVersion2() {
    // The EIRP is replaced along with the budget, since 100 W would be refused as disagreeing with
    // it. 40 dBm is 10 W.
    const QByteArray bytes = QByteArray(validFile(R"(, "budget": {"power": 40, "powerUnit": "dBm",
        "carriers": 1, "lossDb": 2, "gain": 20, "gainUnit": "dBi"})"))
                                 .replace(R"("eirpW": 100)", R"("eirpW": 630.9573444801933)")
                                 .replace(R"("version": 1)", R"("version": 2)");
    const auto read = k52::readSiteFile(bytes);
    QVERIFY2(std::holds_alternative<k52::Site>(read), qPrintable(problemOf(read)));
    const k52::Transmitter& t = std::get<k52::Site>(read).transmitters.at(0);
    // The budget keeps the number and unit it was written with, 40 dBm, and is not turned into 10
    // W.
    QCOMPARE(t.budget, std::optional<k52::EirpBudget>(k52::PowerBudget{40, k52::PowerUnit::dBm, 1,
                                                                       2, 20, k52::GainUnit::dBi}));
}

// The fuzzer finds the reader's paths through its keys; a key the dictionary lacks is one it
// must guess letter by letter.
void SiteFileTest::fuzzDictionaryHoldsEveryKey() {
    QFile file(QStringLiteral(K52_SITEFILE_DICT));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    // Lines are compared whole, so an entry with a trailing blank or a carriage return does not
    // count as present.
    const QByteArrayList lines = file.readAll().split('\n');
    // Checked in one direction: a key without an entry fails, an entry without a key does not.
    for (const k52::SiteFileKey& key : k52::siteFileKeys()) {
        // For the key site this builds "\"site\"": the dictionary's own quotation marks outside,
        // and the key's JSON ones inside, escaped by a backslash.
        const QByteArray entry = "\"\\\"" + key.name.toUtf8() + "\\\"\"";
        QVERIFY2(lines.contains(entry), entry.constData());
    }
}

// docs/site-file.md is what people write site files by: every key has its row there, which
// states the limits the reader holds its value to.
void SiteFileTest::formatDescriptionHoldsEveryKey() {
    QFile file(QStringLiteral(K52_SITEFILE_DOC));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QString text = QString::fromUtf8(file.readAll());
    const QStringList lines = text.split(QLatin1Char('\n'));
    // 4000 as the description writes it, "4 000".
    const auto grouped = [](int n) {
        // The remainder is padded with zeros to three places: 4000 gives 4 and 000, 32767 gives 32
        // and 767. With a single split, this is right for numbers below a million.
        return n < 1000
                   ? QString::number(n)
                   : QStringLiteral("%1 %2").arg(n / 1000).arg(n % 1000, 3, 10, QLatin1Char('0'));
    };
    for (const k52::SiteFileKey& key : k52::siteFileKeys()) {
        // The closing backtick and bar belong to the search, so a key is not taken for a longer
        // one that begins the same way. The first row that fits is used.
        const QString start = QStringLiteral("| `%1` |").arg(key.name);
        const auto row = std::find_if(lines.begin(), lines.end(),
                                      [&](const QString& line) { return line.startsWith(start); });
        QVERIFY2(row != lines.end(), qPrintable(start));
        // Stays empty for kinds without a limit of their own in the row; every text contains the
        // empty text, so the check after the switch then passes and the row's existence is what
        // counts.
        QString stated;
        // There is no default, so a compiler that checks switches over enums can point out a kind
        // added later.
        switch (key.kind) {
        case k52::SiteKeyKind::version:
            stated = QStringLiteral("`%1`").arg(key.highest);
            break;
        case k52::SiteKeyKind::text:
        case k52::SiteKeyKind::lines:
            stated = QStringLiteral("up to %1 characters").arg(grouped(key.highest));
            break;
        case k52::SiteKeyKind::date:
            stated = QStringLiteral("`YYYY-MM-DD`");
            break;
        case k52::SiteKeyKind::choice:
            // The description has an en dash between the two numbers; a hyphen there would not be
            // found.
            stated = QStringLiteral("whole number %1\u2013%2").arg(key.lowest).arg(key.highest);
            break;
        case k52::SiteKeyKind::coordinate:
            // The sign is the typographic minus U+2212, so the number is negated before it is put
            // in: -90 becomes 90 and then −90. This works for a negative lowest value only.
            stated = QStringLiteral("\u2212%1 to %2").arg(-key.lowest).arg(key.highest);
            break;
        case k52::SiteKeyKind::eirp:
            // Written out here and not taken from the key, so it has to be changed by hand
            // together with the reader's limit.
            stated = QStringLiteral("below 1e15");
            break;
        // Searched for in the whole text, not in the key's row; the row itself still has to exist.
        case k52::SiteKeyKind::fieldText: // stated once for all the fields, below their table
            QVERIFY(text.contains(
                QStringLiteral("each up to %1 characters").arg(grouped(key.highest))));
            break;
        case k52::SiteKeyKind::format:
        case k52::SiteKeyKind::number:
        case k52::SiteKeyKind::digits:
        case k52::SiteKeyKind::unit:
        case k52::SiteKeyKind::object:
        case k52::SiteKeyKind::list:
            break;
        }
        // The row was found above, or the function has already returned, so the iterator can be
        // used.
        QVERIFY2(row->contains(stated), qPrintable(*row + QStringLiteral(" lacks ") + stated));
        // Reads as "if the kind is lines, the row must mention line breaks"; other kinds pass by
        // the first half.
        QVERIFY2(key.kind != k52::SiteKeyKind::lines ||
                     row->contains(QStringLiteral("line breaks")),
                 qPrintable(*row));
    }
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc file is
// included below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(SiteFileTest)
#include "sitefile_test.moc"
