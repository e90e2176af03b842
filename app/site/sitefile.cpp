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

enum class Need { required, optional };

// A key of one object of a site file: its name, what it holds and its limits. The object's
// reader takes its keys in the order of its table, which is the order of its messages, and its
// reader and writer switch on the key, so that a key without either is a compiler error.
template <typename Key> struct KeyRow {
    Key key;
    const char* name;
    SiteKeyKind kind;
    Need need;
    int lowest = 0;
    int highest = 0;
    const char* what = nullptr;
};

enum class TopKey { format, version, site, details, transmitters };
constexpr auto kTopKeys = std::to_array<KeyRow<TopKey>>({
    {TopKey::format, "format", SiteKeyKind::format, Need::required},
    {TopKey::version, "version", SiteKeyKind::version, Need::required, 1, kSiteFileVersion},
    {TopKey::site, "site", SiteKeyKind::text, Need::required, 0, kSiteNameMaxLength},
    {TopKey::details, "details", SiteKeyKind::object, Need::optional},
    {TopKey::transmitters, "transmitters", SiteKeyKind::list, Need::required},
});

enum class TransmitterKey {
    label,
    frequencyRange,
    accessibility,
    directivity,
    fields,
    eirpW,
    eirpWritten,
    budget
};
constexpr auto kTransmitterKeys = std::to_array<KeyRow<TransmitterKey>>({
    {TransmitterKey::label, "label", SiteKeyKind::text, Need::required, 0,
     kTransmitterLabelMaxLength},
    {TransmitterKey::frequencyRange, "frequencyRange", SiteKeyKind::choice, Need::required, 1,
     kFrequencyRanges, "a frequency range"},
    {TransmitterKey::accessibility, "accessibility", SiteKeyKind::choice, Need::required, 1,
     kAccessibilityCategories, "an accessibility category"},
    {TransmitterKey::directivity, "directivity", SiteKeyKind::choice, Need::required, 1,
     kDirectivityCategories, "a directivity category"},
    {TransmitterKey::fields, "fields", SiteKeyKind::object, Need::required},
    {TransmitterKey::eirpW, "eirpW", SiteKeyKind::eirp, Need::required},
    {TransmitterKey::eirpWritten, "eirpWritten", SiteKeyKind::digits, Need::optional, 0,
     kFieldTextMaxLength},
    {TransmitterKey::budget, "budget", SiteKeyKind::object, Need::optional},
});

// A budget holds erpW, or else every other key.
enum class BudgetKey { power, powerUnit, carriers, lossDb, gain, gainUnit, erpW };
constexpr auto kBudgetKeys = std::to_array<KeyRow<BudgetKey>>({
    {BudgetKey::power, "power", SiteKeyKind::number, Need::required},
    {BudgetKey::powerUnit, "powerUnit", SiteKeyKind::unit, Need::required},
    {BudgetKey::carriers, "carriers", SiteKeyKind::number, Need::required},
    {BudgetKey::lossDb, "lossDb", SiteKeyKind::number, Need::required},
    {BudgetKey::gain, "gain", SiteKeyKind::number, Need::required},
    {BudgetKey::gainUnit, "gainUnit", SiteKeyKind::unit, Need::required},
    {BudgetKey::erpW, "erpW", SiteKeyKind::number, Need::optional},
});

template <typename Key, std::size_t N> QStringList namesOf(const std::array<KeyRow<Key>, N>& rows) {
    QStringList names;
    for (const KeyRow<Key>& row : rows) {
        names << QString::fromLatin1(row.name);
    }
    return names;
}

// A key's name as written, found by its enumerator; each table lists its keys in that order.
template <typename Key, std::size_t N>
QString nameOf(const std::array<KeyRow<Key>, N>& rows, Key key) {
    return QString::fromLatin1(rows[static_cast<std::size_t>(key)].name);
}

// An object of the keys of `rows` that `value` gives a value for.
template <typename Key, std::size_t N, typename Value>
QJsonObject objectOf(const std::array<KeyRow<Key>, N>& rows, Value value) {
    QJsonObject object;
    for (const KeyRow<Key>& row : rows) {
        if (const QJsonValue v = value(row.key); !v.isUndefined()) {
            object.insert(QString::fromLatin1(row.name), v);
        }
    }
    return object;
}

template <typename Key, std::size_t N>
constexpr bool inEnumeratorOrder(const std::array<KeyRow<Key>, N>& rows) {
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(rows[i].key) != i) {
            return false;
        }
    }
    return true;
}
static_assert(inEnumeratorOrder(kTopKeys) && inEnumeratorOrder(kTransmitterKeys) &&
                  inEnumeratorOrder(kBudgetKeys),
              "a key table lists its keys in the order of their enumeration");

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

// The degrees a coordinate stays within, either side of 0; none for a text.
int coordinateLimit(DetailKind kind) {
    switch (kind) {
    case DetailKind::latitude:
        return 90;
    case DetailKind::longitude:
        return 180;
    case DetailKind::line:
    case DetailKind::lines:
    case DetailKind::date:
        break;
    }
    return 0;
}

SiteKeyKind detailKeyKind(DetailKind kind) {
    switch (kind) {
    case DetailKind::line:
        return SiteKeyKind::text;
    case DetailKind::lines:
        return SiteKeyKind::lines;
    case DetailKind::date:
        return SiteKeyKind::date;
    case DetailKind::latitude:
    case DetailKind::longitude:
        return SiteKeyKind::coordinate;
    }
    return SiteKeyKind::text;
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
        case DetailKind::longitude:
            details.*entry.coordinate =
                coordinateAt(object, path, key, coordinateLimit(entry.kind));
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

// The value of a key of `object`: refused when a required key is missing, undefined when an
// optional one is.
template <typename Key>
QJsonValue valueOf(const QJsonObject& object, const QString& path, const KeyRow<Key>& row) {
    const QString key = QString::fromLatin1(row.name);
    return row.need == Need::required ? required(object, path, key) : object.value(key);
}

template <typename Key>
QString textOf(const QString& path, const QJsonValue& value, const KeyRow<Key>& row) {
    return textAt(path, value, row.highest);
}

template <typename Key>
int choiceOf(const QString& path, const QJsonValue& value, const KeyRow<Key>& row) {
    return choiceAt(path, value, row.lowest, row.highest, QString::fromLatin1(row.what));
}

// An EIRP worked out again on another machine may differ in its last bits; a budget that
// disagrees by more than that is not the one the EIRP came from.
constexpr double kBudgetAgreement = 1e-12;

// The key of a budget's entry that a message of the budget's check is about; none for the EIRP
// it gives.
std::optional<BudgetKey> budgetKeyOf(BudgetEntry entry) {
    switch (entry) {
    case BudgetEntry::power:
        return BudgetKey::power;
    case BudgetEntry::carriers:
        return BudgetKey::carriers;
    case BudgetEntry::loss:
        return BudgetKey::lossDb;
    case BudgetEntry::gain:
        return BudgetKey::gain;
    case BudgetEntry::erp:
        return BudgetKey::erpW;
    case BudgetEntry::eirp:
        break;
    }
    return std::nullopt;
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
QString eirpWrittenAt(const QString& path, const QJsonValue& value, int maxLength, double eirpW) {
    const QString text = textAt(path, value, maxLength);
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

double eirpAt(const QString& path, const QJsonValue& value) {
    const double eirpW = numberAt(path, value);
    if (eirpW < 0) {
        refuse(path, QStringLiteral("an EIRP is never negative"));
    }
    if (eirpW >= kEirpLimit) {
        refuse(path, QStringLiteral("%1 W is not below 1e15 W, the most the window takes")
                         .arg(QString::number(eirpW, 'g', QLocale::FloatingPointShortest)));
    }
    return eirpW;
}

// A budget of the data sheet's figures, every key but erpW.
PowerBudget readPowerBudget(const QString& path, const QJsonObject& object) {
    PowerBudget b;
    for (const KeyRow<BudgetKey>& row : kBudgetKeys) {
        if (row.key == BudgetKey::erpW) {
            continue;
        }
        const QString at = member(path, QString::fromLatin1(row.name));
        const QJsonValue value = valueOf(object, path, row);
        switch (row.key) {
        case BudgetKey::power:
            b.power = numberAt(at, value);
            break;
        case BudgetKey::powerUnit:
            b.powerUnit =
                unitAt<PowerUnit>(at, value, &powerUnitNamed, QStringLiteral("W, mW, dBm or dBW"));
            break;
        case BudgetKey::carriers:
            b.carriers = numberAt(at, value);
            break;
        case BudgetKey::lossDb:
            b.lossDb = numberAt(at, value);
            break;
        case BudgetKey::gain:
            b.gain = numberAt(at, value);
            break;
        case BudgetKey::gainUnit:
            b.gainUnit = unitAt<GainUnit>(at, value, &gainUnitNamed, QStringLiteral("dBi or dBd"));
            break;
        case BudgetKey::erpW:
            break;
        }
    }
    return b;
}

// A transmitter's "budget": the data sheet's figures or an ERP, which must give its EIRP.
EirpBudget readBudget(const QString& path, const QJsonValue& value, double eirpW) {
    const QJsonObject object = objectAt(path, value, namesOf(kBudgetKeys));
    const QString erpKey = nameOf(kBudgetKeys, BudgetKey::erpW);
    const EirpBudget budget =
        object.contains(erpKey)
            ? EirpBudget(ErpBudget{numberAt(member(path, erpKey), object.value(erpKey))})
            : EirpBudget(readPowerBudget(path, object));
    const BudgetOutcome outcome = computeEirp(budget);
    if (!outcome.messages.empty()) {
        const BudgetMessage& first = outcome.messages.front();
        const std::optional<BudgetKey> key = budgetKeyOf(first.entry);
        refuse(key ? member(path, nameOf(kBudgetKeys, *key)) : path,
               QString::fromStdString(first.text));
    }
    if (std::fabs(*outcome.eirpW - eirpW) > kBudgetAgreement * std::fabs(eirpW)) {
        refuse(path,
               QStringLiteral("gives an EIRP of %1 W, not the transmitter's eirpW of %2 W")
                   .arg(QString::number(*outcome.eirpW, 'g', 17), QString::number(eirpW, 'g', 17)));
    }
    return budget;
}

// A key's value in a power budget; none for erpW, which such a budget does not hold.
QJsonValue powerBudgetValue(BudgetKey key, const PowerBudget& b) {
    switch (key) {
    case BudgetKey::power:
        return b.power;
    case BudgetKey::powerUnit:
        return QString::fromUtf8(unitText(b.powerUnit));
    case BudgetKey::carriers:
        return b.carriers;
    case BudgetKey::lossDb:
        return b.lossDb;
    case BudgetKey::gain:
        return b.gain;
    case BudgetKey::gainUnit:
        return QString::fromUtf8(unitText(b.gainUnit));
    case BudgetKey::erpW:
        break;
    }
    return QJsonValue::Undefined;
}

QJsonObject budgetJson(const EirpBudget& budget) {
    if (const auto* erp = std::get_if<ErpBudget>(&budget)) {
        return {{nameOf(kBudgetKeys, BudgetKey::erpW), erp->erpW}};
    }
    return objectOf(kBudgetKeys, [&budget](BudgetKey key) {
        return powerBudgetValue(key, std::get<PowerBudget>(budget));
    });
}

// A transmitter's "fields": the texts of the fields, those its selection reads required.
std::array<QString, kFieldCount> fieldsAt(const QString& path, const QJsonValue& value,
                                          const choice& selection) {
    const QJsonObject fields = objectAt(path, value, fieldKeys());
    const std::vector<Field> used = fieldsUsed(selection);
    std::array<QString, kFieldCount> texts;
    for (const Field field : kAllFields) {
        const QString key = fieldKey(field);
        const bool isUsed = std::find(used.begin(), used.end(), field) != used.end();
        const QJsonValue text = isUsed ? required(fields, path, key) : fields.value(key);
        if (!text.isUndefined()) {
            texts[static_cast<std::size_t>(field)] =
                textAt(member(path, key), text, kFieldTextMaxLength);
        }
    }
    return texts;
}

QJsonObject fieldsJson(const Transmitter& transmitter) {
    QJsonObject fields;
    const std::vector<Field> used = fieldsUsed(transmitter.selection);
    for (const Field field : kAllFields) {
        const QString& text = transmitter.fields[static_cast<std::size_t>(field)];
        if (!text.isEmpty() || std::find(used.begin(), used.end(), field) != used.end()) {
            fields.insert(fieldKey(field), writableText(text));
        }
    }
    return fields;
}

Transmitter readTransmitter(const QString& path, const QJsonValue& value) {
    const QJsonObject object = objectAt(path, value, namesOf(kTransmitterKeys));
    Transmitter t;
    for (const KeyRow<TransmitterKey>& row : kTransmitterKeys) {
        const QString at = member(path, QString::fromLatin1(row.name));
        const QJsonValue v = valueOf(object, path, row);
        if (v.isUndefined()) {
            continue;
        }
        switch (row.key) {
        case TransmitterKey::label:
            t.label = textOf(at, v, row);
            break;
        case TransmitterKey::frequencyRange:
            t.selection.frequencyRange = choiceOf(at, v, row);
            break;
        case TransmitterKey::accessibility:
            t.selection.accessibilityCategory = choiceOf(at, v, row);
            break;
        case TransmitterKey::directivity:
            t.selection.directivityCategory = choiceOf(at, v, row);
            break;
        case TransmitterKey::fields:
            t.fields = fieldsAt(at, v, t.selection);
            break;
        case TransmitterKey::eirpW:
            t.eirpW = eirpAt(at, v);
            break;
        case TransmitterKey::eirpWritten:
            t.eirpWritten = eirpWrittenAt(at, v, row.highest, t.eirpW);
            break;
        case TransmitterKey::budget:
            t.budget = readBudget(at, v, t.eirpW);
            break;
        }
    }
    return t;
}

// A key's value in a transmitter's object; none for a key left out.
QJsonValue transmitterValue(TransmitterKey key, const Transmitter& t) {
    switch (key) {
    case TransmitterKey::label:
        return writableText(t.label);
    case TransmitterKey::frequencyRange:
        return t.selection.frequencyRange;
    case TransmitterKey::accessibility:
        return t.selection.accessibilityCategory;
    case TransmitterKey::directivity:
        return t.selection.directivityCategory;
    case TransmitterKey::fields:
        return fieldsJson(t);
    case TransmitterKey::eirpW:
        return t.eirpW;
    case TransmitterKey::eirpWritten:
        return t.eirpWritten.isEmpty() ? QJsonValue(QJsonValue::Undefined) : t.eirpWritten;
    case TransmitterKey::budget:
        return t.budget ? budgetJson(*t.budget) : QJsonValue(QJsonValue::Undefined);
    }
    return QJsonValue::Undefined;
}

// The format and its version come first: a file that is not a site file, or one of a newer
// version, says so before anything else is checked.
void checkFormat(const QJsonObject& object) {
    const QString formatKey = nameOf(kTopKeys, TopKey::format);
    const QJsonValue format = object.value(formatKey);
    if (!format.isString() || format.toString() != kFormat) {
        refuse(formatKey, QStringLiteral("not a site file (expected \"%1\")").arg(kFormat));
    }
}

void checkVersion(const QString& path, const QJsonValue& value, const KeyRow<TopKey>& row) {
    const double version = numberAt(path, value);
    if (version != std::floor(version) || version < row.lowest) {
        refuse(path, QStringLiteral("not a version number"));
    }
    if (version > row.highest) {
        refuse(path, QStringLiteral("version %1 is newer than this program reads (%2)")
                         .arg(QString::number(version, 'g', 17))
                         .arg(row.highest));
    }
}

std::vector<Transmitter> transmittersAt(const QString& path, const QJsonValue& value) {
    if (!value.isArray()) {
        refuseType(path, QStringLiteral("a list"), value);
    }
    const QJsonArray list = value.toArray();
    std::vector<Transmitter> transmitters;
    for (qsizetype i = 0; i < list.size(); ++i) {
        transmitters.push_back(
            readTransmitter(QStringLiteral("%1[%2]").arg(path).arg(i), list.at(i)));
    }
    return transmitters;
}

Site readSite(const QJsonValue& top) {
    const QJsonObject object = objectAt(QString(), top, namesOf(kTopKeys));
    checkFormat(object);
    Site site;
    for (const KeyRow<TopKey>& row : kTopKeys) {
        const QString at = QString::fromLatin1(row.name);
        const QJsonValue value = valueOf(object, QString(), row);
        if (value.isUndefined()) {
            continue;
        }
        switch (row.key) {
        case TopKey::format:
            break; // checked first
        case TopKey::version:
            checkVersion(at, value, row);
            break;
        case TopKey::site:
            site.name = textOf(at, value, row);
            break;
        case TopKey::details:
            site.details = readDetails(at, value);
            break;
        case TopKey::transmitters:
            site.transmitters = transmittersAt(at, value);
            break;
        }
    }
    return site;
}

// A key's value at the top of a site file; none for a key left out.
QJsonValue topValue(TopKey key, const Site& site) {
    switch (key) {
    case TopKey::format:
        return kFormat;
    case TopKey::version:
        return kSiteFileVersion;
    case TopKey::site:
        return writableText(site.name);
    case TopKey::details:
        if (QJsonObject details = detailsJson(site.details); !details.isEmpty()) {
            return details;
        }
        break;
    case TopKey::transmitters: {
        QJsonArray transmitters;
        for (const Transmitter& transmitter : site.transmitters) {
            transmitters.append(objectOf(kTransmitterKeys, [&transmitter](TransmitterKey key) {
                return transmitterValue(key, transmitter);
            }));
        }
        return transmitters;
    }
    }
    return QJsonValue::Undefined;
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

std::vector<SiteFileKey> siteFileKeys() {
    std::vector<SiteFileKey> keys;
    const auto add = [&keys](const auto& rows) {
        for (const auto& row : rows) {
            keys.push_back({QString::fromLatin1(row.name), row.kind, row.lowest, row.highest});
        }
    };
    add(kTopKeys);
    add(kTransmitterKeys);
    for (const Field field : kAllFields) {
        keys.push_back({fieldKey(field), SiteKeyKind::fieldText, 0, kFieldTextMaxLength});
    }
    add(kBudgetKeys);
    for (const SiteDetailKey& entry : kSiteDetailKeys) {
        keys.push_back({QString::fromLatin1(entry.key), detailKeyKind(entry.kind),
                        -coordinateLimit(entry.kind),
                        entry.text ? entry.maxLength : coordinateLimit(entry.kind)});
    }
    return keys;
}

QByteArray siteFileBytes(const Site& site) {
    const QJsonObject top = objectOf(kTopKeys, [&site](TopKey key) { return topValue(key, site); });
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
