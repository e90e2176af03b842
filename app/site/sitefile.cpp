// SPDX-License-Identifier: Apache-2.0
// The site file: a site and its transmitters read from and written to JSON.
#include "app/site/sitefile.h"

#include "calc/numberreading.h"
#include "calc/thresholds.h"
#include "calc/verdict.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLocale>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace k52 {

namespace {

const QString kFormat = QStringLiteral("k52-site");

constexpr std::array<Field, kFieldCount> kAllFields = {
    Field::freq,  Field::a_txt,  Field::Asl_txt,   Field::d_txt,
    Field::h_txt, Field::h2_txt, Field::Alpha_txt, Field::Obw_txt,
};

// The keys of each object of a site file, as the reader knows them.
QStringList topKeys() {
    return {QStringLiteral("format"), QStringLiteral("version"), QStringLiteral("site"),
            QStringLiteral("details"), QStringLiteral("transmitters")};
}

QStringList transmitterKeys() {
    return {QStringLiteral("label"),         QStringLiteral("frequencyRange"),
            QStringLiteral("accessibility"), QStringLiteral("directivity"),
            QStringLiteral("fields"),        QStringLiteral("eirpW"),
            QStringLiteral("eirpWritten"),   QStringLiteral("budget")};
}

QStringList budgetKeys() {
    return {QStringLiteral("power"),  QStringLiteral("powerUnit"), QStringLiteral("carriers"),
            QStringLiteral("lossDb"), QStringLiteral("gain"),      QStringLiteral("gainUnit"),
            QStringLiteral("erpW")};
}

QStringList fieldKeys() {
    QStringList keys;
    for (const Field field : kAllFields) {
        keys << fieldKey(field);
    }
    return keys;
}

QStringList detailKeys() {
    QStringList keys;
    for (const SiteDetailKey& entry : kSiteDetailKeys) {
        keys << QString::fromLatin1(entry.key);
    }
    return keys;
}

// A refusal on its way out of the reader, with the path of the value it is about.
struct Refusal {
    QString message;
};

QString typeName(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("true or false");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a text");
    case QJsonValue::Array:
        return QStringLiteral("a list");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

[[noreturn]] void refuse(const QString& path, const QString& problem) {
    throw Refusal{path + QStringLiteral(": ") + problem};
}

[[noreturn]] void refuseType(const QString& path, const QString& expected,
                             const QJsonValue& value) {
    refuse(path, QStringLiteral("expected %1, found %2").arg(expected, typeName(value)));
}

QString member(const QString& path, const QString& key) {
    return path.isEmpty() ? key : path + QLatin1Char('.') + key;
}

// Whether a text may hold line breaks, as the site address and the notes do.
enum class Lines { one, several };

// A control character has no place in a text a field shows; a tab stays, as fields keep it.
bool isControl(QChar c, Lines lines) {
    const char16_t u = c.unicode();
    if (u == u'\t' || (u == u'\n' && lines == Lines::several)) {
        return false;
    }
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

// Embeddings, overrides and isolates: one of them in a label can make "LTE 1800" read as
// another text in the table and the report.
bool isDirectionControl(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

QString codePoint(QChar c) {
    return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
}

// A key as a message quotes it: a control or direction character, which would break or reorder
// the message around it, by its code point.
QString shownKey(const QString& key) {
    QString shown;
    for (const QChar c : key) {
        shown += isControl(c, Lines::one) || isDirectionControl(c)
                     ? QStringLiteral("<%1>").arg(codePoint(c))
                     : QString(c);
    }
    return shown;
}

// An object whose keys are all among `known`.
QJsonObject objectAt(const QString& path, const QJsonValue& value, const QStringList& known) {
    if (!value.isObject()) {
        refuseType(path.isEmpty() ? QStringLiteral("(top level)") : path,
                   QStringLiteral("an object"), value);
    }
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!known.contains(it.key())) {
            refuse(member(path, shownKey(it.key())), QStringLiteral("not a key of a site file"));
        }
    }
    return object;
}

QJsonValue required(const QJsonObject& object, const QString& path, const QString& key) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined()) {
        refuse(member(path, key), QStringLiteral("missing"));
    }
    return value;
}

QString textAt(const QString& path, const QJsonValue& value, int maxLength,
               Lines lines = Lines::one) {
    if (!value.isString()) {
        refuseType(path, QStringLiteral("a text"), value);
    }
    const QString text = value.toString();
    if (text.size() > maxLength) {
        refuse(path, QStringLiteral("longer than %1 characters").arg(maxLength));
    }
    for (const QChar c : text) {
        if (isControl(c, lines)) {
            refuse(path, QStringLiteral("holds a control character (%1)").arg(codePoint(c)));
        }
        if (isDirectionControl(c)) {
            refuse(path,
                   QStringLiteral("holds a direction control (%1), which would reorder the text")
                       .arg(codePoint(c)));
        }
    }
    return text;
}

// A text as a site file can hold it: the window's fields take what a paste brings, and show a
// control character as a space.
QString writableText(const QString& text, Lines lines = Lines::one) {
    QString written;
    written.reserve(text.size());
    for (const QChar c : text) {
        if (!isDirectionControl(c)) {
            written += isControl(c, lines) ? QChar(u' ') : c;
        }
    }
    return written;
}

double numberAt(const QString& path, const QJsonValue& value) {
    if (!value.isDouble()) {
        refuseType(path, QStringLiteral("a number"), value);
    }
    const double number = value.toDouble();
    if (!std::isfinite(number)) {
        refuse(path, QStringLiteral("not a finite number"));
    }
    return number;
}

// A whole number from `lowest` to `highest`; `what` names the choice in the message.
int choiceAt(const QString& path, const QJsonValue& value, int lowest, int highest,
             const QString& what) {
    const double number = numberAt(path, value);
    if (number != std::floor(number) || number < lowest || number > highest) {
        refuse(path, QStringLiteral("%1 is not %2 (%3 to %4)")
                         .arg(QString::number(number, 'g', 17), what)
                         .arg(lowest)
                         .arg(highest));
    }
    return static_cast<int>(number);
}

std::optional<double> coordinateAt(const QJsonObject& object, const QString& path,
                                   const QString& key, double limit) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined()) {
        return std::nullopt;
    }
    const double degrees = numberAt(member(path, key), value);
    if (degrees < -limit || degrees > limit) {
        refuse(member(path, key), QStringLiteral("%1 is outside -%2 to %2 degrees")
                                      .arg(QString::number(degrees, 'g', 17))
                                      .arg(limit));
    }
    return degrees;
}

QString optionalText(const QJsonObject& object, const QString& path, const QString& key,
                     int maxLength, Lines lines = Lines::one) {
    const QJsonValue value = object.value(key);
    return value.isUndefined() ? QString() : textAt(member(path, key), value, maxLength, lines);
}

void putText(QJsonObject& object, const QString& key, const QString& text,
             Lines lines = Lines::one) {
    if (!text.isEmpty()) {
        object.insert(key, writableText(text, lines));
    }
}

// An ISO 8601 date, YYYY-MM-DD, or empty.
QString dateAt(const QJsonObject& object, const QString& path, const QString& key, int maxLength) {
    const QString date = optionalText(object, path, key, maxLength);
    if (!date.isEmpty() && !QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid()) {
        refuse(member(path, key),
               QStringLiteral("\"%1\" is not a date written YYYY-MM-DD").arg(date));
    }
    return date;
}

ReportDetails readDetails(const QString& path, const QJsonValue& value) {
    const QJsonObject object = objectAt(path, value, detailKeys());
    ReportDetails details;
    for (const SiteDetailKey& entry : kSiteDetailKeys) {
        const QString key = QString::fromLatin1(entry.key);
        switch (entry.kind) {
        case DetailKind::line:
        case DetailKind::lines:
            details.*entry.text =
                optionalText(object, path, key, entry.maxLength,
                             entry.kind == DetailKind::lines ? Lines::several : Lines::one);
            break;
        case DetailKind::date:
            details.*entry.text = dateAt(object, path, key, entry.maxLength);
            break;
        case DetailKind::latitude:
            details.*entry.coordinate = coordinateAt(object, path, key, 90);
            break;
        case DetailKind::longitude:
            details.*entry.coordinate = coordinateAt(object, path, key, 180);
            break;
        }
    }
    return details;
}

QJsonObject detailsJson(const ReportDetails& details) {
    QJsonObject object;
    for (const SiteDetailKey& entry : kSiteDetailKeys) {
        const QString key = QString::fromLatin1(entry.key);
        if (entry.text != nullptr) {
            putText(object, key, details.*entry.text,
                    entry.kind == DetailKind::lines ? Lines::several : Lines::one);
        } else if (const std::optional<double>& degrees = details.*entry.coordinate; degrees) {
            object.insert(key, *degrees);
        }
    }
    return object;
}

// An EIRP worked out again on another machine may differ in its last bits; a budget that
// disagrees by more than that is not the one the EIRP came from.
constexpr double kBudgetAgreement = 1e-12;

QString budgetEntryKey(BudgetEntry entry) {
    switch (entry) {
    case BudgetEntry::power:
        return QStringLiteral("power");
    case BudgetEntry::carriers:
        return QStringLiteral("carriers");
    case BudgetEntry::loss:
        return QStringLiteral("lossDb");
    case BudgetEntry::gain:
        return QStringLiteral("gain");
    case BudgetEntry::erp:
        return QStringLiteral("erpW");
    case BudgetEntry::eirp:
        break;
    }
    return {};
}

template <typename Unit>
Unit unitAt(const QString& path, const QJsonValue& value,
            std::optional<Unit> (*named)(std::string_view), const QString& choices) {
    // Long enough for any misspelt unit to be quoted back in full.
    const QString text = textAt(path, value, 32);
    const std::optional<Unit> unit = named(text.toStdString());
    if (!unit) {
        refuse(path, QStringLiteral("\"%1\" is not a unit (%2)").arg(text, choices));
    }
    return *unit;
}

// A transmitter's "eirpWritten": the EIRP's digits as typed, where they are more than eirpW
// holds; plain digits with at most one '.', which must read as eirpW.
QString eirpWrittenAt(const QString& path, const QJsonValue& value, double eirpW) {
    const QString text = textAt(path, value, kFieldTextMaxLength);
    const bool digits = !text.isEmpty() && text.count(QLatin1Char('.')) <= 1 &&
                        std::all_of(text.begin(), text.end(),
                                    [](QChar c) {
                                        return c == QLatin1Char('.') ||
                                               (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
                                    }) &&
                        text != QStringLiteral(".");
    if (!digits) {
        refuse(path, QStringLiteral("expected the EIRP's digits, such as 157.07999999999999999"));
    }
    if (readFieldValue(text.toStdString()) != eirpW) {
        refuse(path, QStringLiteral("%1 W does not read as the transmitter's eirpW of %2 W")
                         .arg(text, QString::number(eirpW, 'g', 17)));
    }
    return text;
}

// A transmitter's "budget": the data sheet's figures or an ERP, which must give its EIRP.
EirpBudget readBudget(const QString& path, const QJsonValue& value, double eirpW) {
    const QJsonObject object = objectAt(path, value, budgetKeys());
    const auto number = [&](const QString& key) {
        return numberAt(member(path, key), required(object, path, key));
    };
    EirpBudget budget;
    if (object.contains(QStringLiteral("erpW"))) {
        budget = ErpBudget{number(QStringLiteral("erpW"))};
    } else {
        PowerBudget b;
        b.power = number(QStringLiteral("power"));
        b.powerUnit = unitAt<PowerUnit>(member(path, QStringLiteral("powerUnit")),
                                        required(object, path, QStringLiteral("powerUnit")),
                                        &powerUnitNamed, QStringLiteral("W, mW, dBm or dBW"));
        b.carriers = number(QStringLiteral("carriers"));
        b.lossDb = number(QStringLiteral("lossDb"));
        b.gain = number(QStringLiteral("gain"));
        b.gainUnit = unitAt<GainUnit>(member(path, QStringLiteral("gainUnit")),
                                      required(object, path, QStringLiteral("gainUnit")),
                                      &gainUnitNamed, QStringLiteral("dBi or dBd"));
        budget = b;
    }
    const BudgetOutcome outcome = computeEirp(budget);
    if (!outcome.messages.empty()) {
        const BudgetMessage& first = outcome.messages.front();
        const QString key = budgetEntryKey(first.entry);
        refuse(key.isEmpty() ? path : member(path, key), QString::fromStdString(first.text));
    }
    if (std::fabs(*outcome.eirpW - eirpW) > kBudgetAgreement * std::fabs(eirpW)) {
        refuse(path,
               QStringLiteral("gives an EIRP of %1 W, not the transmitter's eirpW of %2 W")
                   .arg(QString::number(*outcome.eirpW, 'g', 17), QString::number(eirpW, 'g', 17)));
    }
    return budget;
}

QJsonObject budgetJson(const EirpBudget& budget) {
    if (const auto* erp = std::get_if<ErpBudget>(&budget)) {
        return {{QStringLiteral("erpW"), erp->erpW}};
    }
    const PowerBudget& b = std::get<PowerBudget>(budget);
    return {
        {QStringLiteral("power"), b.power},
        {QStringLiteral("powerUnit"), QString::fromUtf8(unitText(b.powerUnit))},
        {QStringLiteral("carriers"), b.carriers},
        {QStringLiteral("lossDb"), b.lossDb},
        {QStringLiteral("gain"), b.gain},
        {QStringLiteral("gainUnit"), QString::fromUtf8(unitText(b.gainUnit))},
    };
}

Transmitter readTransmitter(const QString& path, const QJsonValue& value) {
    const QJsonObject object = objectAt(path, value, transmitterKeys());
    Transmitter transmitter;
    transmitter.label =
        textAt(member(path, QStringLiteral("label")),
               required(object, path, QStringLiteral("label")), kTransmitterLabelMaxLength);
    transmitter.selection.frequencyRange =
        choiceAt(member(path, QStringLiteral("frequencyRange")),
                 required(object, path, QStringLiteral("frequencyRange")), 1, kFrequencyRanges,
                 QStringLiteral("a frequency range"));
    transmitter.selection.accessibilityCategory =
        choiceAt(member(path, QStringLiteral("accessibility")),
                 required(object, path, QStringLiteral("accessibility")), 1,
                 kAccessibilityCategories, QStringLiteral("an accessibility category"));
    transmitter.selection.directivityCategory =
        choiceAt(member(path, QStringLiteral("directivity")),
                 required(object, path, QStringLiteral("directivity")), 1, kDirectivityCategories,
                 QStringLiteral("a directivity category"));

    const QString fieldsPath = member(path, QStringLiteral("fields"));
    const QJsonObject fields =
        objectAt(fieldsPath, required(object, path, QStringLiteral("fields")), fieldKeys());
    const std::vector<Field> used = fieldsUsed(transmitter.selection);
    for (const Field field : kAllFields) {
        const QString key = fieldKey(field);
        const bool isUsed = std::find(used.begin(), used.end(), field) != used.end();
        const QJsonValue text = isUsed ? required(fields, fieldsPath, key) : fields.value(key);
        if (!text.isUndefined()) {
            transmitter.fields[static_cast<std::size_t>(field)] =
                textAt(member(fieldsPath, key), text, kFieldTextMaxLength);
        }
    }

    const QString eirpPath = member(path, QStringLiteral("eirpW"));
    transmitter.eirpW = numberAt(eirpPath, required(object, path, QStringLiteral("eirpW")));
    if (transmitter.eirpW < 0) {
        refuse(eirpPath, QStringLiteral("an EIRP is never negative"));
    }
    if (transmitter.eirpW >= kEirpLimit) {
        refuse(eirpPath,
               QStringLiteral("%1 W is not below 1e15 W, the most the window takes")
                   .arg(QString::number(transmitter.eirpW, 'g', QLocale::FloatingPointShortest)));
    }
    if (const QJsonValue written = object.value(QStringLiteral("eirpWritten"));
        !written.isUndefined()) {
        transmitter.eirpWritten =
            eirpWrittenAt(member(path, QStringLiteral("eirpWritten")), written, transmitter.eirpW);
    }
    if (const QJsonValue budget = object.value(QStringLiteral("budget")); !budget.isUndefined()) {
        transmitter.budget =
            readBudget(member(path, QStringLiteral("budget")), budget, transmitter.eirpW);
    }
    return transmitter;
}

Site readSite(const QJsonValue& top) {
    const QJsonObject object = objectAt(QString(), top, topKeys());
    const QJsonValue format = object.value(QStringLiteral("format"));
    if (!format.isString() || format.toString() != kFormat) {
        refuse(QStringLiteral("format"),
               QStringLiteral("not a site file (expected \"%1\")").arg(kFormat));
    }
    const QJsonValue versionValue = required(object, QString(), QStringLiteral("version"));
    const double version = numberAt(QStringLiteral("version"), versionValue);
    if (version != std::floor(version) || version < 1) {
        refuse(QStringLiteral("version"), QStringLiteral("not a version number"));
    }
    if (version > kSiteFileVersion) {
        refuse(QStringLiteral("version"),
               QStringLiteral("version %1 is newer than this program reads (%2)")
                   .arg(QString::number(version, 'g', 17))
                   .arg(kSiteFileVersion));
    }
    Site site;
    site.name = textAt(QStringLiteral("site"), required(object, QString(), QStringLiteral("site")),
                       kSiteNameMaxLength);
    if (const QJsonValue details = object.value(QStringLiteral("details"));
        !details.isUndefined()) {
        site.details = readDetails(QStringLiteral("details"), details);
    }
    const QJsonValue list = required(object, QString(), QStringLiteral("transmitters"));
    if (!list.isArray()) {
        refuseType(QStringLiteral("transmitters"), QStringLiteral("a list"), list);
    }
    const QJsonArray transmitters = list.toArray();
    for (qsizetype i = 0; i < transmitters.size(); ++i) {
        site.transmitters.push_back(
            readTransmitter(QStringLiteral("transmitters[%1]").arg(i), transmitters.at(i)));
    }
    return site;
}

// A JSON string's text from `p`, just after its opening quote, to its closing quote, which `p`
// is left after. The document has been read, so the string is well formed.
QString jsonString(const char*& p, const char* end) {
    QString text;
    const char* run = p;
    const auto takeRun = [&] { text += QString::fromUtf8(run, static_cast<qsizetype>(p - run)); };
    while (p < end && *p != '"') {
        if (*p != '\\') {
            ++p;
            continue;
        }
        takeRun();
        if (++p == end) {
            break;
        }
        switch (const char escaped = *p++) {
        case 'b':
            text += QChar(u'\b');
            break;
        case 'f':
            text += QChar(u'\f');
            break;
        case 'n':
            text += QChar(u'\n');
            break;
        case 'r':
            text += QChar(u'\r');
            break;
        case 't':
            text += QChar(u'\t');
            break;
        case 'u':
            if (end - p >= 4) {
                text += QChar(static_cast<char16_t>(
                    QByteArray(p, 4).toUShort(nullptr, 16))); // a pair's halves compare alike
                p += 4;
            }
            break;
        default:
            text += QLatin1Char(escaped); // '"', '\\' or '/'
            break;
        }
        run = p;
    }
    takeRun();
    if (p < end) {
        ++p;
    }
    return text;
}

// The path of the first key that an object of the document names twice, which QJsonDocument
// reads as the last of them alone; empty when there is none. `bytes` is a document it read.
QString repeatedKeyPath(const QByteArray& bytes) {
    struct Level {
        QString path{};
        bool isObject = false;
        qsizetype index = 0; // in a list, the value's
        QString key{};       // in an object, the value's
        QSet<QString> keys{};
    };
    std::vector<Level> levels;
    const auto valuePath = [&levels] {
        if (levels.empty()) {
            return QString();
        }
        const Level& level = levels.back();
        return level.isObject ? member(level.path, shownKey(level.key))
                              : QStringLiteral("%1[%2]").arg(level.path).arg(level.index);
    };
    bool keyNext = false;
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    // Numbers, words and white space hold none of these bytes, so only strings need reading.
    while (p < end) {
        switch (*p++) {
        case '{':
            levels.push_back(Level{.path = valuePath(), .isObject = true});
            keyNext = true;
            break;
        case '[':
            levels.push_back(Level{.path = valuePath()});
            break;
        case '}':
        case ']':
            if (!levels.empty()) {
                levels.pop_back();
            }
            keyNext = false;
            break;
        case ',':
            if (!levels.empty()) {
                keyNext = levels.back().isObject;
                levels.back().index += levels.back().isObject ? 0 : 1;
            }
            break;
        case '"': {
            const QString text = jsonString(p, end);
            if (keyNext && !levels.empty()) {
                Level& object = levels.back();
                object.key = text;
                if (object.keys.contains(text)) {
                    return member(object.path, shownKey(text));
                }
                object.keys.insert(text);
                keyNext = false;
            }
            break;
        }
        default:
            break;
        }
    }
    return {};
}

// Where a parse fault lies, as an editor counts: lines from 1, columns in characters from 1.
// Qt's offset points one byte past the fault, except for the faults it finds before taking the
// byte: inside a number or a string, and after the end.
QString faultPlace(const QByteArray& bytes, const QJsonParseError& error) {
    const bool atFault = error.error == QJsonParseError::IllegalNumber ||
                         error.error == QJsonParseError::IllegalEscapeSequence ||
                         error.error == QJsonParseError::IllegalUTF8String ||
                         error.error == QJsonParseError::GarbageAtEnd;
    const qsizetype fault =
        std::clamp<qsizetype>(atFault ? error.offset : error.offset - 1, 0, bytes.size());
    qsizetype line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < fault; ++i) {
        if (bytes[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    qsizetype column = 1;
    for (qsizetype i = lineStart; i < fault; ++i) {
        column += (bytes[i] & 0xC0) != 0x80 ? 1 : 0; // not a UTF-8 continuation byte
    }
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

} // namespace

QString fieldKey(Field field) {
    switch (field) {
    case Field::freq:
        return QStringLiteral("freq");
    case Field::a_txt:
        return QStringLiteral("a");
    case Field::Asl_txt:
        return QStringLiteral("sideLobe");
    case Field::d_txt:
        return QStringLiteral("d");
    case Field::h_txt:
        return QStringLiteral("h");
    case Field::h2_txt:
        return QStringLiteral("h2");
    case Field::Alpha_txt:
        return QStringLiteral("tilt");
    case Field::Obw_txt:
        return QStringLiteral("beamwidth");
    }
    return {};
}

ReportDetails siteDetailsOf(const ReportDetails& details) {
    ReportDetails kept;
    for (const SiteDetailKey& entry : kSiteDetailKeys) {
        if (entry.text != nullptr) {
            kept.*entry.text = details.*entry.text;
        } else {
            kept.*entry.coordinate = details.*entry.coordinate;
        }
    }
    return kept;
}

QStringList siteFileKeys() {
    return topKeys() + transmitterKeys() + fieldKeys() + budgetKeys() + detailKeys();
}

QByteArray siteFileBytes(const Site& site) {
    QJsonArray transmitters;
    for (const Transmitter& transmitter : site.transmitters) {
        QJsonObject fields;
        const std::vector<Field> used = fieldsUsed(transmitter.selection);
        for (const Field field : kAllFields) {
            const QString& text = transmitter.fields[static_cast<std::size_t>(field)];
            if (!text.isEmpty() || std::find(used.begin(), used.end(), field) != used.end()) {
                fields.insert(fieldKey(field), writableText(text));
            }
        }
        QJsonObject entry{
            {QStringLiteral("label"), writableText(transmitter.label)},
            {QStringLiteral("frequencyRange"), transmitter.selection.frequencyRange},
            {QStringLiteral("accessibility"), transmitter.selection.accessibilityCategory},
            {QStringLiteral("directivity"), transmitter.selection.directivityCategory},
            {QStringLiteral("fields"), fields},
            {QStringLiteral("eirpW"), transmitter.eirpW},
        };
        if (!transmitter.eirpWritten.isEmpty()) {
            entry.insert(QStringLiteral("eirpWritten"), transmitter.eirpWritten);
        }
        if (transmitter.budget) {
            entry.insert(QStringLiteral("budget"), budgetJson(*transmitter.budget));
        }
        transmitters.append(entry);
    }
    QJsonObject top{
        {QStringLiteral("format"), kFormat},
        {QStringLiteral("version"), kSiteFileVersion},
        {QStringLiteral("site"), writableText(site.name)},
        {QStringLiteral("transmitters"), transmitters},
    };
    if (const QJsonObject details = detailsJson(site.details); !details.isEmpty()) {
        top.insert(QStringLiteral("details"), details);
    }
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

std::variant<Site, QString> readSiteFile(const QByteArray& bytes) {
    if (bytes.size() > kMaxSiteFileBytes) {
        return QStringLiteral("larger than %1 MiB, far beyond any site")
            .arg(kMaxSiteFileBytes >> 20);
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        return QStringLiteral("not a JSON document (%1 at %2)")
            .arg(error.errorString(), faultPlace(bytes, error));
    }
    if (const QString repeated = repeatedKeyPath(bytes); !repeated.isEmpty()) {
        return repeated + QStringLiteral(": given more than once");
    }
    try {
        return readSite(document.isObject() ? QJsonValue(document.object())
                                            : QJsonValue(document.array()));
    } catch (const Refusal& refusal) {
        return refusal.message;
    }
}

} // namespace k52
