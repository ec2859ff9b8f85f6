/*
 * Converts the program's stored files to JSON and back for the two "dat" commands. Dumping picks
 * the converter by the class name found in the data, while writing picks it by the "kind" key that
 * dumping put there. Index and contact texts go through field tables shared by both directions, so
 * their names agree. Input is checked strictly, and a problem is thrown as an Error naming its
 * place in the JSON. Update descriptions can only be dumped.
 */
#include "cli/dat.h"

#include "cli/orderedjson.h"
#include "store/componentstream.h"
#include "store/contacts.h"
#include "store/inspections.h"
#include "store/preferences.h"
#include "support/error.h"
#include "support/savefile.h"
#include "update/updatedescription.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cmath>
#include <limits>

namespace tavistra::cli {

namespace {

using Json = OrderedJson;

// ---------------------------------------------------------------------------------------------------
// Stores to JSON

Json header(const char* kind, const QString& name) {
    // Every dump starts with these two keys; streamFromJson later reads "kind" to choose the store
    // to build.
    Json root = Json::object();
    root.add(QStringLiteral("kind"), Json::text(QString::fromLatin1(kind)));
    root.add(QStringLiteral("name"), Json::text(name));
    return root;
}

// Each table entry pairs a JSON name with a pointer to the member holding the text. The object is
// passed by value so that a caller can move in one that already has keys, as indexJson does with
// "Completed".
template <class Item, class Fields> Json textFieldsJson(Json object, const Item& item, const Fields& fields) {
    for (const auto& field : fields)
        object.add(field.name, Json::text(item.*field.member));
    return object;
}

Json indexJson(const TInspections& index) {
    Json items = Json::array();
    for (const auto& item : index.Items) {
        Json object = Json::object();
        // The flag is written on its own because the field table covers only the members that are
        // texts.
        object.add(QStringLiteral("Completed"), Json::boolean(item.Completed));
        items.append(textFieldsJson(std::move(object), item, TInspections::TItem::textFields()));
    }
    return header("index", index.Name).add(QStringLiteral("items"), std::move(items));
}

// Call this only for an item that has a value: a variant holding none of the three types makes the
// last std::get throw.
Json valueJson(const StreamValue& value) {
    if (const auto* flag = std::get_if<bool>(&value))
        return Json::boolean(*flag);
    if (const auto* number = std::get_if<qint32>(&value))
        return Json::integer(*number);
    return Json::text(std::get<QString>(value));
}

Json configJson(const TzvConfig& config) {
    Json items = Json::array();
    for (const auto& item : config.Items) {
        Json object = Json::object();
        object.add(QStringLiteral("Name"), Json::text(item.Name));
        // An item without a value is written without the key, not with an empty text.
        // configFromJson leaves the value unset when the key is missing, so the difference
        // survives a dump and a write.
        if (item.hasValue())
            object.add(QStringLiteral("Value"), valueJson(item.Value));
        items.append(std::move(object));
    }
    return header("config", config.Name)
        .add(QStringLiteral("version"), Json::text(config.Version))
        .add(QStringLiteral("items"), std::move(items));
}

Json contactsJson(const TzvContacts& contacts) {
    Json items = Json::array();
    for (const auto& item : contacts.Items)
        items.append(textFieldsJson(Json::object(), item, TzvContacts::TItem::fields()));
    return header("contacts", contacts.Name).add(QStringLiteral("items"), std::move(items));
}

Json updateJson(const TvrServer& server) {
    Json properties = Json::object();
    // The helper adds to properties through a reference, so it must not be used once properties
    // has been moved into the result.
    const auto text = [&](const char* name, const QString& value) {
        properties.add(QLatin1String(name), Json::text(value));
    };
    text("Protocol", server.Protocol);
    text("FilePath", server.FilePath);
    properties.add(QStringLiteral("Port"), Json::integer(server.Port));
    properties.add(QStringLiteral("Login"), Json::boolean(server.Login));
    text("UserID", server.UserID);
    text("Password", server.Password);
    text("VersionDate", server.VersionDate);
    text("VersionNumber", server.VersionNumber);
    text("UpgradeMsg", server.UpgradeMsg);
    text("UpgradeMethod", enumName(server.UpgradeMethod));
    text("ExeFile", server.ExeFile);
    text("ExtractParams", server.ExtractParams);
    properties.add(QStringLiteral("ExitCode"), Json::integer(server.ExitCode));
    properties.add(QStringLiteral("CloseVantrel"), Json::boolean(server.CloseVantrel));
    text("MiscFilesUpgrade", enumName(server.MiscFilesUpgrade));
    text("SecurityCode", server.SecurityCode);

    Json files = Json::array();
    for (const TServerFile& file : server.ServerFiles) {
        files.append(Json::object()
                         .add(QStringLiteral("FileName"), Json::text(file.FileName))
                         .add(QStringLiteral("FileSize"), Json::integer(file.FileSize))
                         .add(QStringLiteral("TargetDir"), Json::text(enumName(file.TargetDir)))
                         .add(QStringLiteral("SubDir"), Json::text(file.SubDir)));
    }
    return header("update", server.Name)
        .add(QStringLiteral("properties"), std::move(properties))
        .add(QStringLiteral("ServerFiles"), std::move(files));
}

template <class Store> Store readStore(const QByteArray& data, const QString& path) {
    Store store;
    store.read(data, path);
    return store;
}

// The choice rests on the class name inside the data, so a renamed file is still dumped correctly.
// A class not listed here is refused with an error that names it.
Json dumpJson(const QByteArray& data, const QString& path) {
    const QString className = streamClassName(data, path);
    if (className == QLatin1String("TInspections"))
        return indexJson(readStore<TInspections>(data, path));
    if (className == QLatin1String("TzvConfig"))
        return configJson(readStore<TzvConfig>(data, path));
    if (className == QLatin1String("TzvContacts"))
        return contactsJson(readStore<TzvContacts>(data, path));
    if (className == QLatin1String("TvrServer"))
        return updateJson(readStore<TvrServer>(data, path));
    throw Error(
        QStringLiteral("%1 holds a \"%2\", which is not a file this program stores.").arg(path, className));
}

// ---------------------------------------------------------------------------------------------------
// JSON to stores

// Where in the input a value sits, for error messages ("items[3].ReportNo").
QString at(const QString& where, const QString& key) {
    return where.isEmpty() ? key : where + QLatin1Char('.') + key;
}

// Being marked noreturn lets callers use a value right after a failed check, and lets
// streamFromJson end with this call instead of a return.
[[noreturn]] void failJson(const QString& where, const QString& problem) {
    throw Error(QStringLiteral("Invalid JSON input at %1: %2").arg(where, problem));
}

// Unknown keys are refused because ignoring them would silently lose data: a misspelt field would
// otherwise be stored as empty. Keys are visited in the sorted order of QJsonObject, so the one
// reported need not be the first in the input.
void checkKeys(const QJsonObject& object, const QSet<QString>& known, const QString& where) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!known.contains(it.key()))
            failJson(at(where, it.key()), QStringLiteral("unknown key"));
    }
}

QString jsonText(const QJsonObject& object, const QString& key, const QString& where,
                 const QString& fallback = {}) {
    // A missing key is undefined and takes the fallback. An explicit null is not undefined and
    // fails the text check.
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return fallback;
    if (!value.isString())
        failJson(at(where, key), QStringLiteral("a text was expected"));
    return value.toString();
}

bool jsonBoolean(const QJsonObject& object, const QString& key, const QString& where) {
    const QJsonValue value = object.value(key);
    // A missing flag counts as false, but values such as 0, "true" or null are errors, not
    // converted.
    if (value.isUndefined())
        return false;
    if (!value.isBool())
        failJson(at(where, key), QStringLiteral("true or false was expected"));
    return value.toBool();
}

qint32 jsonInteger(const QJsonValue& value, const QString& where) {
    const double number = value.toDouble();
    if (!value.isDouble() || std::floor(number) != number || number < std::numeric_limits<qint32>::min() ||
        number > std::numeric_limits<qint32>::max())
        failJson(where, QStringLiteral("a 32-bit integer was expected"));
    return static_cast<qint32>(number);
}

QJsonArray jsonItems(const QJsonObject& root) {
    const QJsonValue items = root.value(QStringLiteral("items"));
    // Leaving out "items" is allowed and means the same as an empty array: a store without items.
    if (items.isUndefined())
        return {};
    if (!items.isArray())
        failJson(QStringLiteral("items"), QStringLiteral("an array was expected"));
    return items.toArray();
}

// Besides returning the item, this sets where to its position, such as "items[3]", before checking
// it. Callers pass that text on so that errors in the item's fields name the full place.
QJsonObject jsonItem(const QJsonArray& items, qsizetype i, QString& where) {
    where = QStringLiteral("items[%1]").arg(i);
    if (!items[i].isObject())
        failJson(where, QStringLiteral("an object was expected"));
    return items[i].toObject();
}

// Assigns every text in the table, and a key missing from the JSON makes its member empty.
template <class Item, class Fields>
void readTextFields(const QJsonObject& object, Item& item, const Fields& fields, const QString& where) {
    for (const auto& field : fields)
        item.*field.member = jsonText(object, field.name, where);
}

// Builds the allowed keys from the same table that reads the values, so a field added there is
// accepted without a change here. The second parameter takes keys read separately, such as
// "Completed".
template <class Fields> QSet<QString> fieldNames(const Fields& fields, QStringList more = {}) {
    for (const auto& field : fields)
        more << field.name;
    return QSet<QString>(more.begin(), more.end());
}

// "kind" has been read by the time these keys are checked, but it is still in the root object and
// has to be listed.
const QSet<QString> kIndexOrContactsKeys = {QStringLiteral("kind"), QStringLiteral("name"),
                                            QStringLiteral("items")};

QByteArray indexFromJson(const QJsonObject& root) {
    checkKeys(root, kIndexOrContactsKeys, {});
    TInspections index;
    // The name a new store starts with serves as fallback, so input without "name" keeps it.
    index.Name = jsonText(root, QStringLiteral("name"), {}, index.Name);
    const auto& fields = TInspections::TItem::textFields();
    const QSet<QString> known = fieldNames(fields, {QStringLiteral("Completed")});
    const QJsonArray items = jsonItems(root);
    for (qsizetype i = 0; i < items.size(); ++i) {
        QString where;
        const QJsonObject object = jsonItem(items, i, where);
        // Keys are checked before the item is added, and the reference returned by add is used
        // only within this round of the loop.
        checkKeys(object, known, where);
        auto& item = index.add();
        item.Completed = jsonBoolean(object, QStringLiteral("Completed"), where);
        readTextFields(object, item, fields, where);
    }
    return index.write();
}

QByteArray configFromJson(const QJsonObject& root) {
    checkKeys(
        root,
        {QStringLiteral("kind"), QStringLiteral("name"), QStringLiteral("version"), QStringLiteral("items")},
        {});
    TzvConfig config;
    config.Name = jsonText(root, QStringLiteral("name"), {}, config.Name);
    config.Version = jsonText(root, QStringLiteral("version"), {}, config.Version);
    const QJsonArray items = jsonItems(root);
    for (qsizetype i = 0; i < items.size(); ++i) {
        QString where;
        const QJsonObject object = jsonItem(items, i, where);
        checkKeys(object, {QStringLiteral("Name"), QStringLiteral("Value")}, where);
        TzvConfig::TItem item;
        item.Name = jsonText(object, QStringLiteral("Name"), where);
        // The JSON type decides the stored type: "5" becomes a text, 5 an integer and true a flag.
        // A fraction fails in jsonInteger; null, an array or an object reaches the last branch and
        // is refused.
        const QJsonValue value = object.value(QStringLiteral("Value"));
        if (value.isString())
            item.Value = value.toString();
        else if (value.isBool())
            item.Value = value.toBool();
        else if (value.isDouble())
            item.Value = jsonInteger(value, at(where, QStringLiteral("Value")));
        else if (!value.isUndefined())
            failJson(at(where, QStringLiteral("Value")),
                     QStringLiteral("a text, true, false or an integer was expected"));
        // Items are appended in input order, and repeated names are neither merged nor refused.
        config.Items.push_back(std::move(item));
    }
    return config.write();
}

QByteArray contactsFromJson(const QJsonObject& root) {
    checkKeys(root, kIndexOrContactsKeys, {});
    TzvContacts contacts;
    contacts.Name = jsonText(root, QStringLiteral("name"), {}, contacts.Name);
    const auto& fields = TzvContacts::TItem::fields();
    // Contact items consist of texts alone, so the table supplies all the allowed keys.
    const QSet<QString> known = fieldNames(fields);
    const QJsonArray items = jsonItems(root);
    for (qsizetype i = 0; i < items.size(); ++i) {
        QString where;
        const QJsonObject object = jsonItem(items, i, where);
        checkKeys(object, known, where);
        readTextFields(object, contacts.add(), fields, where);
    }
    return contacts.write();
}

// Returns the finished bytes only after the whole input was accepted; the first problem throws and
// nothing partial comes out.
QByteArray streamFromJson(const QByteArray& input) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(input, &error);
    if (error.error != QJsonParseError::NoError)
        throw Error(QStringLiteral("Invalid JSON input at character %1: %2")
                        .arg(QString::number(error.offset), error.errorString()));
    if (!document.isObject())
        throw Error(QStringLiteral("Invalid JSON input: an object was expected."));
    const QJsonObject root = document.object();
    // A missing kind becomes an empty text and ends at the last check below; one that is not a
    // text fails here already.
    const QString kind = jsonText(root, QStringLiteral("kind"), {});
    if (kind == QLatin1String("index"))
        return indexFromJson(root);
    if (kind == QLatin1String("config"))
        return configFromJson(root);
    if (kind == QLatin1String("contacts"))
        return contactsFromJson(root);
    // Dumps do carry this kind, so it gets a message of its own instead of being reported as an
    // unknown one.
    if (kind == QLatin1String("update"))
        throw Error(QStringLiteral("An update description can be dumped but not written."));
    failJson(QStringLiteral("kind"),
             QStringLiteral("one of \"index\", \"config\" or \"contacts\" was expected"));
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    return file.readAll();
}

// Reads until the end of the input, so the command waits until the sender closes its side.
QByteArray readStandardInput() {
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot read the standard input."));
    return in.readAll();
}

const Argument kFile{
    QStringLiteral("FILE"),
    QStringLiteral("a stored file: reports.dat, config.dat, contacts.dat or an update description")};

} // namespace

DatDump::DatDump()
    : Subcommand(QStringLiteral("dat dump"), QStringLiteral("print a stored file as JSON"), {{kFile}, {}}) {}

int DatDump::run(const QCommandLineParser& parser, Io& io) const {
    // Taking the first argument requires that one is present; on an empty list constFirst is
    // undefined.
    const QString path = parser.positionalArguments().constFirst();
    io.out << dumpJson(readFile(path), path).toText();
    return 0;
}

DatWrite::DatWrite()
    : Subcommand(QStringLiteral("dat write"),
                 QStringLiteral("write a stored file from JSON on standard input"), {{kFile}, {}}) {}

int DatWrite::run(const QCommandLineParser& parser, Io&) const {
    // The JSON is read and converted before the write function is entered, so invalid input throws
    // while the existing file is still untouched.
    writeFileAtomically(parser.positionalArguments().constFirst(), streamFromJson(readStandardInput()));
    return 0;
}

} // namespace tavistra::cli
