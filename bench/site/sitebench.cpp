// SPDX-License-Identifier: Apache-2.0
// The site window at scale: the calculator and its site window as the program builds them,
// with a site of N transmitters open, driven through their own controls: a key in the
// calculator's "Site:" field, "Add to site", "Remove", "Move down" / "Move up", "Save site…",
// "Edit" and "Open site…" (another file of the same size). Each action is timed from the click
// to the end of the paint that shows it (the table's, or the site line's for a key), and
// checked to have done its work: an action that changes nothing fails the run instead of
// timing a no-op.
//
// In the same rounds, two yardsticks at the same size and on the same screen: a bare QTableView
// over a plain model of N × 9 fixed texts, reset and painted (the least a table over N rows
// costs), and a bare QTableWidget filled with the rows in view and painted (the least the texts
// on screen cost). Each action's limit is twice their sum, round by round.
//
//   k52-site-bench [--sizes 10,100,1000,10000] [--rounds N]
//   k52-site-bench --write-site PATH N       writes a site file of N transmitters
//
// Prints per size each action's median, range and paired ratio to its limit, and the aims met or
// missed; exits 2 when an action did not do its work or a wait ran out.

#include "app/site/sitefile.h"
#include "app/site/sitewindow.h"
#include "app/window/dialogs.h"
#include "app/window/form1.h"
#include "app/window/sketchfiles.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const QString& why) {
    std::fprintf(stderr, "k52-site-bench: %s\n", qPrintable(why));
    std::fflush(stderr);
    std::_Exit(2);
}

void check(bool done, const QString& what) {
    if (!done) {
        fail(what);
    }
}

double ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A site of `count` transmitters of two kinds, each with its own label and EIRP.
k52::Site benchSite(int count, const QString& name) {
    k52::Site site;
    site.name = name;
    for (int i = 0; i < count; ++i) {
        k52::Transmitter t;
        t.label = QStringLiteral("Transmitter %1").arg(i + 1);
        const auto set = [&t](k52::Field field, const QString& text) {
            t.fields[static_cast<std::size_t>(field)] = text;
        };
        if (i % 2 == 0) {
            t.selection = {2, 3, 2};
            set(k52::Field::freq, i % 4 == 0 ? QStringLiteral("900") : QStringLiteral("1800"));
            set(k52::Field::h_txt, QStringLiteral("20"));
            set(k52::Field::h2_txt, QStringLiteral("15"));
            set(k52::Field::d_txt, QStringLiteral("30"));
            set(k52::Field::Asl_txt, QStringLiteral("-10"));
        } else {
            t.selection = {1, 1, 1};
            set(k52::Field::h_txt, QStringLiteral("25"));
        }
        t.eirpW = 10.0 + i;
        site.transmitters.push_back(t);
    }
    return site;
}

void writeSite(const QString& path, const k52::Site& site) {
    QFile file(path);
    check(file.open(QIODevice::WriteOnly) && file.write(k52::siteFileBytes(site)) > 0 &&
              file.flush(),
          QStringLiteral("cannot write %1").arg(path));
}

// When the paints of the widgets watched end: the application sees each paint event out.
class PaintWatch {
public:
    void watch(QWidget* widget) { watched_.push_back(widget); }
    void unwatchAll() {
        watched_.clear();
        forget();
    }
    void forget() {
        ends_.clear();
        count_ = 0;
    }
    void ended(QObject* receiver) {
        const auto found = std::find(watched_.begin(), watched_.end(), receiver);
        if (found != watched_.end()) {
            ends_[*found] = Clock::now();
            ++count_;
        }
    }
    bool painted(QWidget* widget) const { return ends_.contains(widget); }
    Clock::time_point end(QWidget* widget) const { return ends_.at(widget); }
    int count() const { return count_; }

private:
    std::vector<QWidget*> watched_;
    std::map<QWidget*, Clock::time_point> ends_;
    int count_ = 0;
};

PaintWatch* paints = nullptr;

// Delivers every event as QApplication does, and tells the watch when a paint is done: after
// the view's own handling (its viewport's paint goes through the view's filter first).
class BenchApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        const bool type = event->type() == QEvent::Paint;
        const bool done = QApplication::notify(receiver, event);
        if (type && paints != nullptr) {
            paints->ended(receiver);
        }
        return done;
    }
};

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// Milliseconds from the action to the end of the last paint of `shown` before the window goes
// quiet (a view may paint before its delayed layout and again after it); with no widget, to the
// end of the action.
double timed(QWidget* shown, const std::function<void()>& action, const char* name) {
    settle();
    paints->forget();
    const Clock::time_point start = Clock::now();
    action();
    if (shown == nullptr) {
        return ms(start, Clock::now());
    }
    const QDeadlineTimer deadline(120000);
    int quietPasses = 0;
    int seen = 0;
    while (!paints->painted(shown) || quietPasses < 3) {
        check(!deadline.hasExpired(), QStringLiteral("%1: no paint within 120 s").arg(name));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        quietPasses = paints->count() == seen ? quietPasses + 1 : 0;
        seen = paints->count();
    }
    return ms(start, paints->end(shown));
}

// N rows of nine fixed texts, nothing computed.
class PlainModel : public QAbstractTableModel {
public:
    explicit PlainModel(int rows) : rows_(rows) {}
    void reset() {
        beginResetModel();
        ++generation_;
        endResetModel();
    }
    int rowCount(const QModelIndex& = {}) const override { return rows_; }
    int columnCount(const QModelIndex& = {}) const override { return 9; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) {
            return {};
        }
        return QStringLiteral("%1 %2:%3").arg(generation_).arg(index.row()).arg(index.column());
    }

private:
    int rows_;
    int generation_ = 0;
};

struct Series {
    std::vector<double> times;
    std::vector<double> ratios; // over the round's limit
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

template <typename T> T* control(QWidget* in, const char* name) {
    T* found = in->findChild<T*>(QString::fromLatin1(name));
    check(found != nullptr, QStringLiteral("no control %1").arg(QLatin1String(name)));
    return found;
}

void enterWorkedExample(Form1& window) {
    control<QRadioButton>(&window, "radioButton2")->click();
    control<QLineEdit>(&window, "freq")->setText(QStringLiteral("900"));
    control<QRadioButton>(&window, "acc3")->click();
    control<QLineEdit>(&window, "h_txt")->setText(QStringLiteral("20"));
    control<QLineEdit>(&window, "h2_txt")->setText(QStringLiteral("15"));
    control<QLineEdit>(&window, "d_txt")->setText(QStringLiteral("30"));
    control<QRadioButton>(&window, "dir_2")->click();
    control<QLineEdit>(&window, "Asl_txt")->setText(QStringLiteral("-10"));
    control<QLineEdit>(&window, "eirpField")->setText(QStringLiteral("1000"));
}

// The site window's dialogs as the bench answers them: opens choose the file set before, saves
// the one file, and unsaved changes are discarded; a message or any other dialog ends the run.
class BenchDialogs : public k52::Dialogs {
public:
    explicit BenchDialogs(QString saved) : saved_(std::move(saved)) {}
    QString nextOpen;

    void showError(QWidget*, const QString& text) override { fail(text); }
    QMessageBox::StandardButton ask(QWidget*, const k52::Question&) override {
        return QMessageBox::Discard;
    }
    QString openFileName(QWidget*, const k52::FileDialog&, const QString&) override {
        return nextOpen;
    }
    QString saveFileName(QWidget*, const k52::FileDialog&, const QString&) override {
        return saved_;
    }
    bool setUpPrinter(QWidget*, QPrinter&) override { fail(QStringLiteral("print dialog")); }
    std::optional<k52::ReportDetails> editDetails(QWidget*, const k52::ReportDetails&) override {
        fail(QStringLiteral("\"Report details\" dialog"));
    }

private:
    QString saved_;
};

void runSize(int count, int rounds) {
    QTemporaryDir dir;
    check(dir.isValid(), QStringLiteral("no temporary folder"));
    const QString files[2] = {dir.filePath(QStringLiteral("a.k52site")),
                              dir.filePath(QStringLiteral("b.k52site"))};
    const QString names[2] = {QStringLiteral("Bench A"), QStringLiteral("Bench B")};
    for (int i = 0; i < 2; ++i) {
        writeSite(files[i], benchSite(count, names[i]));
    }
    const QString saved = dir.filePath(QStringLiteral("saved.k52site"));
    BenchDialogs dialogs(saved);
    k52::Dialogs* const previous = k52::setDialogs(&dialogs);

    Form1 window(k52::defaultSketchFolders(), nullptr, Form1::Building::whole);
    window.show();
    check(QTest::qWaitForWindowExposed(&window), QStringLiteral("calculator not shown"));
    enterWorkedExample(window);
    check(window.openSiteFile(files[0]), QStringLiteral("site file not opened"));
    auto* site = control<SiteWindow>(&window, "siteWindow");
    check(QTest::qWaitForWindowExposed(site), QStringLiteral("site window not shown"));
    auto* table = control<QTableView>(site, "transmitters");
    QWidget* rows = table->viewport();
    auto* siteLine = control<QLabel>(site, "siteLabel");
    auto* siteField = control<QLineEdit>(&window, "siteNameField");
    auto* press = control<QPushButton>(&window, "button1");
    auto* add = control<QPushButton>(&window, "addToSiteButton");
    const auto button = [site](const char* name) { return control<QPushButton>(site, name); };

    // The yardsticks, each in a window of the table's size.
    const QSize size = rows->size();
    PlainModel plain(count);
    QTableView bare;
    bare.setModel(&plain);
    bare.resize(table->size());
    bare.show();
    const int visible = size.height() / table->verticalHeader()->defaultSectionSize() + 1;
    QTableWidget filled(0, 9);
    filled.resize(table->size());
    filled.show();
    check(QTest::qWaitForWindowExposed(&bare) && QTest::qWaitForWindowExposed(&filled),
          QStringLiteral("yardsticks not shown"));
    for (QWidget* w : {rows, static_cast<QWidget*>(siteLine), bare.viewport(), filled.viewport()}) {
        paints->watch(w);
    }

    std::map<std::string, Series> series;
    const char* order[] = {"model reset", "fill visible", "key in Site:", "Add to site", "Remove",
                           "Move",        "Save",         "Edit",         "Open"};
    for (int round = 0; round < rounds; ++round) {
        std::map<std::string, double> t;
        t["model reset"] = timed(
            bare.viewport(), [&] { plain.reset(); }, "model reset");
        t["fill visible"] = timed(
            filled.viewport(),
            [&] {
                filled.setRowCount(0);
                filled.setRowCount(visible);
                for (int r = 0; r < visible; ++r) {
                    for (int c = 0; c < 9; ++c) {
                        filled.setItem(r, c,
                                       new QTableWidgetItem(
                                           QStringLiteral("%1 %2:%3").arg(round).arg(r).arg(c)));
                    }
                }
            },
            "fill visible");

        const QString name = siteField->text();
        t["key in Site:"] = timed(
            siteLine,
            [&] { QTest::keyClick(siteField, round % 2 == 0 ? Qt::Key_X : Qt::Key_Backspace); },
            "key in Site:");
        check(site->site().name == siteField->text() && siteField->text() != name &&
                  siteLine->text().endsWith(siteField->text()),
              QStringLiteral("the key did not rename the site"));

        press->click();
        check(add->isEnabled(), QStringLiteral("\"Add to site\" not enabled after a press"));
        t["Add to site"] = timed(
            rows, [&] { add->click(); }, "Add to site");
        check(static_cast<int>(site->site().transmitters.size()) == count + 1,
              QStringLiteral("\"Add to site\" added no row"));

        table->selectRow(count);
        t["Remove"] = timed(
            rows, [&] { button("removeButton")->click(); }, "Remove");
        check(static_cast<int>(site->site().transmitters.size()) == count,
              QStringLiteral("\"Remove\" removed no row"));

        const int from = count / 2 - (round % 2);
        table->selectRow(from);
        table->scrollTo(table->model()->index(from, 0));
        const QString moved = site->site().transmitters[static_cast<std::size_t>(from)].label;
        const int to = round % 2 == 0 ? from - 1 : from + 1;
        t["Move"] = timed(
            rows, [&] { button(round % 2 == 0 ? "upButton" : "downButton")->click(); }, "Move");
        check(site->site().transmitters[static_cast<std::size_t>(to)].label == moved,
              QStringLiteral("the move moved nothing"));

        QFile::remove(saved);
        t["Save"] = timed(
            nullptr, [&] { button("saveButton")->click(); }, "Save");
        check(QFileInfo(saved).size() > 0 && !site->hasUnsavedChanges(),
              QStringLiteral("\"Save site…\" saved nothing"));

        const int edited = (round * 7) % count;
        table->selectRow(edited);
        table->scrollTo(table->model()->index(edited, 0));
        t["Edit"] = timed(
            rows, [&] { button("editButton")->click(); }, "Edit");
        check(site->editing() == static_cast<std::size_t>(edited) &&
                  control<QLineEdit>(&window, "transmitterField")->text() ==
                      site->site().transmitters[static_cast<std::size_t>(edited)].label,
              QStringLiteral("\"Edit\" loaded nothing"));

        const int other = (round + 1) % 2;
        dialogs.nextOpen = files[other];
        t["Open"] = timed(
            rows, [&] { button("openButton")->click(); }, "Open");
        check(site->site().name == names[other] &&
                  static_cast<int>(site->site().transmitters.size()) == count,
              QStringLiteral("\"Open site…\" opened nothing"));

        const double limit = 2.0 * (t["model reset"] + t["fill visible"]);
        for (const auto& [action, time] : t) {
            series[action].times.push_back(time);
            series[action].ratios.push_back(time / limit);
        }
    }
    paints->unwatchAll(); // the widgets go at the end of this size
    k52::setDialogs(previous);

    std::printf("\n%d transmitters, %d rounds (ms; limit = 2 x (model reset + fill visible))\n",
                count, rounds);
    std::printf("%-14s %10s %10s %10s %14s\n", "", "median", "min", "max", "/ limit");
    for (const char* action : order) {
        const Series& s = series[action];
        const auto [low, high] = std::minmax_element(s.times.begin(), s.times.end());
        const bool yardstick =
            std::string(action) == "model reset" || std::string(action) == "fill visible";
        std::printf("%-14s %10.2f %10.2f %10.2f", action, median(s.times), *low, *high);
        if (yardstick) {
            std::printf("\n");
        } else {
            std::printf(" %9.2f %4s\n", median(s.ratios), median(s.ratios) <= 1.0 ? "ok" : "OVER");
        }
    }
    if (count >= 10000) {
        const auto aim = [&series](const char* action, double limit) {
            const double m = median(series[action].times);
            std::printf("aim: %-14s under %6.0f ms: %8.2f ms %s\n", action, limit, m,
                        m < limit ? "met" : "MISSED");
        };
        aim("key in Site:", 16);
        aim("Edit", 50);
        aim("Move", 50);
        aim("Open", 1000);
    }
    std::fflush(stdout);
}

std::vector<int> parseSizes(const QString& text) {
    std::vector<int> sizes;
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int n = part.toInt(&ok);
        check(ok && n >= 2, QStringLiteral("bad size %1").arg(part));
        sizes.push_back(n);
    }
    return sizes;
}

} // namespace

int main(int argc, char* argv[]) {
    PaintWatch watch; // outlives the application, which reports to it until its end
    paints = &watch;
    BenchApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--write-site")) {
        writeSite(args[2], benchSite(args[3].toInt(), QStringLiteral("Bench")));
        return 0;
    }
    std::vector<int> sizes = {10, 100, 1000, 10000};
    int rounds = 11;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--sizes")) {
            sizes = parseSizes(args[i + 1]);
        } else if (args[i] == QLatin1String("--rounds")) {
            rounds = std::max(1, args[i + 1].toInt());
        } else {
            fail(QStringLiteral("unknown option %1").arg(args[i]));
        }
    }
    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    for (const int count : sizes) {
        runSize(count, rounds);
    }
    return 0;
}
