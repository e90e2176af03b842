// SPDX-License-Identifier: Apache-2.0
// "What would make it comply": opened beside "Show results" while the results are current and
// an EIRP is given, and from a site's row; it states the headroom and the sets of the chosen
// value, charts them with hatched strips, tells them to a screen reader, and puts a chosen value
// back into the pages, which makes the results stale.

#include "app/site/sitewindow.h"
#include "app/tools/compliancechart.h"
#include "app/tools/complywindow.h"
#include "app/widgets/verdictlabel.h"
#include "tests/app/windowtesting.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

const Entry kWorkedExample{2, 3, 2, "freq=900 h_txt=20 h2_txt=15 d_txt=30 Asl_txt=-10"};
const QString kInputsChanged =
    QStringLiteral("Inputs changed since the last results: press \"Show results\" to check again");

// Moves the chart's cursor to the right end of its axis and chooses that value.
void chooseLastValue(ComplianceChart* chart) {
    chart->setFocus();
    QTest::keyClick(chart, Qt::Key_End);
    QTest::keyClick(chart, Qt::Key_Return);
}

} // namespace

class ComplyWindowTest : public ResultsTestCase {
    Q_OBJECT

private slots:
    void buttonWaitsForCurrentResultsAndAnEirp();
    void statesTheHeadroomAndTheSets();
    void weighsTheEirpAsTheSiteCheckDoes();
    void everyValueOfTheCellCanBeVaried();
    void chosenValueGoesIntoThePagesAndMakesTheResultsStale();
    void declinedValueChangesNothing();
    void followsANewPressAndEirp();
    void stripsAreHatchedWhereEachGroupComplies();
    void siteRowOpensItForThatTransmitter();
    void valueOfAnotherCellIsRefused();
    void transmitterChangedSinceIsRefused();

private:
    QPushButton* button() const { return w->control<QPushButton>(QStringLiteral("button7")); }
    ComplyWindow* openWindow(const QString& eirp);
};

ComplyWindow* ComplyWindowTest::openWindow(const QString& eirp) {
    enter(*w, kWorkedExample);
    pressShowResults(*w);
    typeInto(w->control<QLineEdit>(QStringLiteral("eirpField")), eirp);
    clickControl(button());
    return w->window.findChild<ComplyWindow*>();
}

void ComplyWindowTest::buttonWaitsForCurrentResultsAndAnEirp() {
    QVERIFY(!button()->isEnabled());
    enter(*w, kWorkedExample);
    pressShowResults(*w);
    QVERIFY(!button()->isEnabled()); // no EIRP yet
    typeInto(w->control<QLineEdit>(QStringLiteral("eirpField")), QStringLiteral("50000"));
    QVERIFY(button()->isEnabled());
    typeInto(w->control<QLineEdit>(QStringLiteral("h_txt")), QStringLiteral("21"));
    QVERIFY(!button()->isEnabled());
    pressShowResults(*w);
    QVERIFY(button()->isEnabled());
}

// Worked by hand: under range 2, category 3, broad coverage, h' 15, d 30 and -10 dB, the
// general-public threshold is (900 pi / (200 x 0.1)) (h - 2)^2 = 141.37 (h - 2)^2 W as long as
// it is below the D term, which is at least 141.37 x 900 W. 50 000 W needs h - 2 > 18.806
// (h >= 20.81 at 0.01 m) for the public and (h - 2)^2 > 70.74 (h >= 10.42) at five times.
void ComplyWindowTest::statesTheHeadroomAndTheSets() {
    ComplyWindow* window = openWindow(QStringLiteral("50000"));
    QVERIFY(window != nullptr);
    QCOMPARE(window->windowTitle(), QStringLiteral("What would make it comply"));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("publicHeadroom"))->text(),
             QStringLiteral("General public: an EIRP below 45,804.42 W complies; this one is "
                            "4,195.58 W over it"));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("occupationalHeadroom"))->text(),
             QStringLiteral("Occupational: an EIRP below 229,022.1 W complies; this one is "
                            "179,022.1 W below the threshold"));
    QCOMPARE(window->field(), k52::Field::h_txt);
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("publicSet"))->text(),
             QStringLiteral("General public complies at: h \u2265 20.81 m"));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("occupationalSet"))->text(),
             QStringLiteral("Occupational complies at: h \u2265 10.42 m"));
    auto* chart = window->findChild<ComplianceChart*>(QStringLiteral("complianceChart"));
    QCOMPARE(chart->accessibleName(), QStringLiteral("Chart of the thresholds against h"));
    QCOMPARE(chart->accessibleDescription(),
             QStringLiteral("General public complies at: h \u2265 20.81 m. Occupational complies "
                            "at: h \u2265 10.42 m."));
    QVERIFY(chart->focusPolicy() & Qt::TabFocus);
}

// 45804.41999999999999999 W reads as the double 45804.42 but is below the threshold shown as
// 45,804.42 W, as the site check says: the window agrees, by less than a cent, and h = 20 m, the
// press's own value, is in the general public's set (at 19.99 m the threshold is lower).
void ComplyWindowTest::weighsTheEirpAsTheSiteCheckDoes() {
    ComplyWindow* window = openWindow(QStringLiteral("45804.41999999999999999"));
    QVERIFY(window != nullptr);
    const QString heading = window->findChild<QLabel*>(QStringLiteral("complyHeading"))->text();
    QVERIFY2(heading.contains(QStringLiteral("an EIRP of 45,804.41999999999999999 W")),
             qPrintable(heading));
    QVERIFY(w->control<VerdictLabel>(QStringLiteral("publicVerdictLine"))
                ->text()
                .startsWith(QStringLiteral("General public: compliant")));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("publicHeadroom"))->text(),
             QStringLiteral("General public: an EIRP below 45,804.42 W complies; this one is 0 W "
                            "below the threshold"));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("publicSet"))->text(),
             QStringLiteral("General public complies at: h \u2265 20.00 m"));
}

// The box offers the values of the cell in reading order; each shows its own sets.
void ComplyWindowTest::everyValueOfTheCellCanBeVaried() {
    ComplyWindow* window = openWindow(QStringLiteral("50000"));
    auto* box = window->findChild<QComboBox*>(QStringLiteral("fieldBox"));
    QStringList items;
    for (int i = 0; i < box->count(); ++i) {
        items.append(box->itemText(i).section(QLatin1Char(','), 0, 0));
    }
    QCOMPARE(items, (QStringList{"f", "A", "d", "h", "h\u2032"}));
    // The threshold grows with f: 45 804.42 W at 900 MHz is 50 000 W at 982.4 MHz.
    box->setCurrentIndex(0);
    QCOMPARE(window->field(), k52::Field::freq);
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("publicSet"))->text(),
             QStringLiteral("General public complies at: f \u2265 982.5 MHz"));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("occupationalSet"))->text(),
             QStringLiteral("Occupational complies at: every value of f"));
}

void ComplyWindowTest::chosenValueGoesIntoThePagesAndMakesTheResultsStale() {
    w->dialogs.setNextAnswer(QMessageBox::Yes);
    ComplyWindow* window = openWindow(QStringLiteral("50000"));
    auto* chart = window->findChild<ComplianceChart*>(QStringLiteral("complianceChart"));
    // The axis of h ends at 50 m: 1.5 times the last bound and the press's 20 m, rounded up.
    QCOMPARE(chart->data().viewHigh, 5000);
    chooseLastValue(chart);
    QCOMPARE(w->dialogs.questions,
             QStringList{"Put h = 50.00 m into the pages? The results then need \"Show results\" "
                         "again."});
    QCOMPARE(w->control<QLineEdit>(QStringLiteral("h_txt"))->text(), QStringLiteral("50.00"));
    QCOMPARE(w->control<VerdictLabel>(QStringLiteral("publicVerdictLine"))->text(), kInputsChanged);
    QVERIFY(!button()->isEnabled());
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("complyStatus"))->text(),
             QStringLiteral("h = 50.00 m is in the pages: press \"Show results\" to check."));
}

void ComplyWindowTest::declinedValueChangesNothing() {
    w->dialogs.setNextAnswer(QMessageBox::No);
    ComplyWindow* window = openWindow(QStringLiteral("50000"));
    chooseLastValue(window->findChild<ComplianceChart*>(QStringLiteral("complianceChart")));
    QCOMPARE(w->dialogs.questions.size(), 1);
    QCOMPARE(w->control<QLineEdit>(QStringLiteral("h_txt"))->text(), QStringLiteral("20"));
    QVERIFY(button()->isEnabled());
}

// After a value is put into the pages the window stays with the press it names; the next press,
// and a new EIRP, bring it up to date, the value on show kept.
void ComplyWindowTest::followsANewPressAndEirp() {
    w->dialogs.setNextAnswer(QMessageBox::Yes);
    ComplyWindow* window = openWindow(QStringLiteral("50000"));
    auto* publicSet = window->findChild<QLabel*>(QStringLiteral("publicSet"));
    chooseLastValue(window->findChild<ComplianceChart*>(QStringLiteral("complianceChart")));
    QCOMPARE(publicSet->text(), QStringLiteral("General public complies at: h \u2265 20.81 m"));
    pressShowResults(*w); // h = 50: 141.37 x 48^2 = 325 720.3 W
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("publicHeadroom"))->text(),
             QStringLiteral("General public: an EIRP below 325,720.33 W complies; this one is "
                            "275,720.33 W below the threshold"));
    QCOMPARE(publicSet->text(), QStringLiteral("General public complies at: h \u2265 20.81 m"));
    typeInto(w->control<QLineEdit>(QStringLiteral("eirpField")), QStringLiteral("5000"));
    // 141.37 (h - 2)^2 > 5 000 from h - 2 = 5.947: 7.95 m.
    QCOMPARE(publicSet->text(), QStringLiteral("General public complies at: h \u2265 7.95 m"));
    QVERIFY(window->findChild<QLabel*>(QStringLiteral("complyHeading"))
                ->text()
                .contains(QStringLiteral("an EIRP of 5,000 W")));
}

// Painted in black and white, the public's strip is hatched only right of 20.81 m (0.416 of the
// 50 m axis) and the occupational one only right of 10.42 m (0.208).
void ComplyWindowTest::stripsAreHatchedWhereEachGroupComplies() {
    ComplyWindow* window = openWindow(QStringLiteral("50000"));
    auto* chart = window->findChild<ComplianceChart*>(QStringLiteral("complianceChart"));
    QImage image(640, 360, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        chart->paintChart(painter, image.rect());
    }
    for (std::size_t g = 0; g < 2; ++g) {
        const QRect strip = chart->stripArea(image.rect(), g);
        const double bound = g == 0 ? 0.416 : 0.208;
        const auto darkIn = [&](double from, double to) {
            int dark = 0;
            for (int x = strip.left() + static_cast<int>(from * strip.width());
                 x < strip.left() + static_cast<int>(to * strip.width()); ++x) {
                for (int y = strip.top() + 2; y < strip.bottom() - 1; ++y) {
                    dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
                }
            }
            return dark;
        };
        QCOMPARE(darkIn(0.02, bound - 0.02), 0);
        QVERIFY(darkIn(bound + 0.02, 0.98) > strip.width() / 4);
    }
}

// From the site's row, for that transmitter alone: the chosen value loads its inputs into the
// calculator as "Edit" does, so that "Add to site" replaces the row.
void ComplyWindowTest::siteRowOpensItForThatTransmitter() {
    w->dialogs.setNextAnswer(QMessageBox::Yes);
    enter(*w, kWorkedExample);
    pressShowResults(*w);
    typeInto(w->control<QLineEdit>(QStringLiteral("eirpField")), QStringLiteral("50000"));
    clickControl(w->control<QPushButton>(QStringLiteral("addToSiteButton")));
    auto* site = w->window.findChild<SiteWindow*>();
    QVERIFY(site != nullptr);
    auto* comply = site->findChild<QPushButton*>(QStringLiteral("complyButton"));
    site->findChild<QTableView*>(QStringLiteral("transmitters"))->selectRow(0);
    QVERIFY(comply->isEnabled());
    QTest::mouseClick(comply, Qt::LeftButton);
    auto* window = site->findChild<ComplyWindow*>();
    QVERIFY(window != nullptr);
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("publicSet"))->text(),
             QStringLiteral("General public complies at: h \u2265 20.81 m"));
    chooseLastValue(window->findChild<ComplianceChart*>(QStringLiteral("complianceChart")));
    QCOMPARE(w->control<QLineEdit>(QStringLiteral("h_txt"))->text(), QStringLiteral("50.00"));
    QCOMPARE(site->editing(), std::optional<std::size_t>(0));
}

// Once the pages hold other choices, a value of the press's cell could land in a field they have
// closed: it is refused with a message, and the pages stay as they are.
void ComplyWindowTest::valueOfAnotherCellIsRefused() {
    w->dialogs.setNextAnswer(QMessageBox::Yes);
    ComplyWindow* window = openWindow(QStringLiteral("50000"));
    clickControl(w->control<QWidget>(QStringLiteral("acc2")));
    auto* h = w->control<QLineEdit>(QStringLiteral("h_txt"));
    const QString before = h->text();
    chooseLastValue(window->findChild<ComplianceChart*>(QStringLiteral("complianceChart")));
    QCOMPARE(w->dialogs.messages,
             QStringList{"The choices have changed since the last press: press "
                         "\"Show results\" first"});
    QCOMPARE(h->text(), before);
}

// A site window's chart belongs to the transmitter it was opened for: once that transmitter is
// gone (here removed), a value chosen on it loads nothing.
void ComplyWindowTest::transmitterChangedSinceIsRefused() {
    w->dialogs.setNextAnswer(QMessageBox::Yes);
    enter(*w, kWorkedExample);
    pressShowResults(*w);
    typeInto(w->control<QLineEdit>(QStringLiteral("eirpField")), QStringLiteral("50000"));
    clickControl(w->control<QPushButton>(QStringLiteral("addToSiteButton")));
    auto* site = w->window.findChild<SiteWindow*>();
    site->findChild<QTableView*>(QStringLiteral("transmitters"))->selectRow(0);
    QTest::mouseClick(site->findChild<QPushButton*>(QStringLiteral("complyButton")),
                      Qt::LeftButton);
    auto* window = site->findChild<ComplyWindow*>();
    QTest::mouseClick(site->findChild<QPushButton*>(QStringLiteral("removeButton")),
                      Qt::LeftButton);
    QCOMPARE(site->site().transmitters.size(), std::size_t{0});
    chooseLastValue(window->findChild<ComplianceChart*>(QStringLiteral("complianceChart")));
    QCOMPARE(w->dialogs.messages,
             QStringList{"The transmitter has changed since this window opened: open it again"});
    QCOMPARE(w->control<QLineEdit>(QStringLiteral("h_txt"))->text(), QStringLiteral("20"));
    QCOMPARE(site->editing(), std::nullopt);
}

QTEST_MAIN(ComplyWindowTest)
#include "complywindow_test.moc"
