/*
 * Holds the forms of the messages a client may send, checks messages against them, and converts
 * between frame text and JSON objects. A frame goes through ParseFrame to become an object, then
 * CheckClientMessage finds the form by its type and tests the fields with CheckField. The first
 * problem ends the check, and its words go to the caller's reason if one was passed. The table is
 * built once and shared. The name rules and PlainText stand apart from the forms and must be
 * called separately.
 */
#include "Protocol.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include <algorithm>

namespace tarnvik::online {

namespace {

// The largest signed 32-bit number, the same bound the client uses when it reads seek and
// challenge ids.
constexpr qint64 MaxId = 2147483647;
constexpr qint64 MaxCount = 100;

// Here min and max bound the length of the text; in Integer they bound the value itself.
TField Text(std::string_view name, qint64 min, qint64 max, bool required = true) {
    return TField{name, TFieldKind::Text, required, min, max};
}
// choices is a list divided by bars, as IsChoice reads it. The length of 1 to 16 is tested first,
// so a choice longer than 16 characters could never be accepted.
TField Choice(std::string_view name, std::string_view choices, bool required = true) {
    return TField{name, TFieldKind::Text, required, 1, 16, choices};
}
TField Integer(std::string_view name, qint64 min, qint64 max, bool required = true) {
    return TField{name, TFieldKind::Integer, required, min, max};
}
TField Boolean(std::string_view name, bool required = true) { return TField{name, TFieldKind::Boolean, required}; }

// Names are checked by their own rule after the form; the form bounds them.
TField NameField(std::string_view name = "name") { return Text(name, 1, MaxNameLength); }
// Looser than IsValidRoomName by 16 characters and without a rule for the characters, so passing
// the form does not make a room name valid.
TField RoomField() { return Text("room", 1, MaxRoomNameLength + 16); }
TField GameField() { return Integer("game", 1, INT64_C(9007199254740991)); }

// Adding a message means adding a line here. CheckClientMessage does not test the second value,
// which is false for hello, register, login, resume and ping; a caller finds it in the returned
// form. Fields are required unless their last argument is false.
std::vector<TMessageForm> MakeForms() {
    const std::vector<TField> timeControl = {
        Integer("time", MinClockSeconds, MaxClockSeconds),
        Integer("increment", 0, MaxIncrementSeconds),
        Boolean("rated"),
        Choice("colour", "white|black|random"),
    };
    std::vector<TField> challenge = timeControl;
    // The name goes first because missing fields are looked for in the form's order, so it is the
    // first to be reported.
    challenge.insert(challenge.begin(), NameField());
    return {
        {"hello", false, {Integer("protocol", 1, 1000), Text("client", 0, 64, false)}},
        {"register", false, {NameField(), Text("password", 0, MaxPasswordLength)}},
        {"login", false, {NameField(), Text("password", 0, MaxPasswordLength)}},
        {"resume", false, {Text("token", 1, 128)}},
        {"logout", true, {}},
        {"password", true, {Text("old", 0, MaxPasswordLength), Text("new", 0, MaxPasswordLength)}},
        {"ping", false, {}},
        {"lobby", true, {Boolean("watch")}},
        {"seek", true, timeControl},
        {"accept", true, {Integer("seek", 1, MaxId)}},
        {"unseek", true, {Integer("seek", 1, MaxId)}},
        {"challenge", true, challenge},
        {"answer", true, {Integer("challenge", 1, MaxId), Boolean("accept")}},
        {"withdraw", true, {Integer("challenge", 1, MaxId)}},
        {"move", true, {GameField(), Integer("ply", 0, 100000), Text("move", 1, 8)}},
        {"draw", true, {GameField()}},
        {"decline", true, {GameField()}},
        {"resign", true, {GameField()}},
        {"abort", true, {GameField()}},
        {"sync", true, {GameField()}},
        {"games", true, {}},
        {"watch", true, {GameField(), Boolean("on")}},
        {"rooms", true, {}},
        {"join", true, {RoomField()}},
        {"leave", true, {RoomField()}},
        {"say", true, {RoomField(), Text("text", 1, MaxChatCharacters)}},
        {"ignore", true, {NameField(), Boolean("on")}},
        {"ranking", true, {Integer("offset", 0, 10000000, false), Integer("count", 1, MaxCount, false)}},
        {"history", true, {NameField()}},
        {"archive", true, {NameField(), Integer("offset", 0, 10000000, false), Integer("count", 1, MaxCount, false)}},
        {"download", true, {GameField(), Choice("format", "text|record")}},
    };
}

// Compares whole pieces between bars. For "black" in "white|black|random" the first bar is at 5,
// "white" differs, 6 characters are removed, and the next piece matches. "whit" matches nothing,
// nor does a text that contains a bar itself.
bool IsChoice(std::string_view choices, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const std::string_view value(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    while (!choices.empty()) {
        const std::size_t bar = choices.find('|');
        if (choices.substr(0, bar) == value) return true;
        if (bar == std::string_view::npos) break;
        choices.remove_prefix(bar + 1);
    }
    return false;
}

// The size is passed along because a string_view need not end in a zero. Latin-1 is enough for the
// ASCII names in the table.
QString FieldName(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// Returns false whatever happens, so a check can refuse and leave in one statement.
bool Refuse(QString* reason, const QString& text) {
    if (reason) *reason = text;
    return false;
}

bool CheckField(const TField& field, const QJsonValue& value, QString* reason) {
    const QString name = FieldName(field.Name);
    switch (field.Kind) {
        case TFieldKind::Text: {
            if (!value.isString()) return Refuse(reason, name + QStringLiteral(" must be a text"));
            const QString text = value.toString();
            // Both ends are allowed. size() counts UTF-16 units, so a character outside the basic
            // plane, such as most emoji, counts as two.
            if (text.size() < field.Min || text.size() > field.Max)
                return Refuse(
                    reason, QStringLiteral("%1 must have %2 to %3 characters").arg(name).arg(field.Min).arg(field.Max));
            if (!field.Choices.empty() && !IsChoice(field.Choices, text))
                return Refuse(reason, QStringLiteral("%1 must be one of %2").arg(name, FieldName(field.Choices)));
            return true;
        }
        case TFieldKind::Integer: {
            // JSON numbers are doubles: whole numbers within the range only.
            if (!value.isDouble()) return Refuse(reason, name + QStringLiteral(" must be a number"));
            const double number = value.toDouble();
            if (number != static_cast<double>(static_cast<qint64>(number)) || number < static_cast<double>(field.Min) ||
                number > static_cast<double>(field.Max))
                return Refuse(
                    reason,
                    QStringLiteral("%1 must be a whole number from %2 to %3").arg(name).arg(field.Min).arg(field.Max));
            return true;
        }
        case TFieldKind::Boolean:
            if (!value.isBool()) return Refuse(reason, name + QStringLiteral(" must be true or false"));
            return true;
    }
    return false;
}

}  // namespace

// Built on the first call, which C++ makes thread-safe, and unchanged afterwards, so references
// and pointers into it stay valid while the program runs.
const std::vector<TMessageForm>& ClientMessageForms() {
    static const std::vector<TMessageForm> forms = MakeForms();
    return forms;
}

// Returns the matching form, owned by the shared table, or nullptr with the reason. It is strict
// both ways: a field the form does not know is refused, and so is a missing required one. An
// optional field may be left out, but if present it must have the right kind, so null is refused.
const TMessageForm* CheckClientMessage(const QJsonObject& message, QString* reason) {
    const QJsonValue type = message.value(QStringLiteral("type"));
    if (!type.isString()) {
        Refuse(reason, QStringLiteral("a message needs a type"));
        return nullptr;
    }
    // Kept in a variable because the string_view in the search points into its bytes.
    const QByteArray typeName = type.toString().toUtf8();
    const std::vector<TMessageForm>& forms = ClientMessageForms();
    const auto form = std::find_if(forms.begin(), forms.end(), [&](const TMessageForm& f) {
        return f.Type == std::string_view(typeName.constData(), static_cast<std::size_t>(typeName.size()));
    });
    if (form == forms.end()) {
        Refuse(reason, QStringLiteral("unknown type '%1'").arg(PlainText(type.toString(), 24)));
        return nullptr;
    }
    for (auto it = message.begin(); it != message.end(); ++it) {
        const QString key = it.key();
        if (key == QStringLiteral("type")) continue;
        // Allowed in each message though no form lists it, and not required.
        if (key == QStringLiteral("id")) {
            if (!CheckField(Integer("id", 1, MaxId), it.value(), reason)) return nullptr;
            continue;
        }
        const QByteArray keyName = key.toUtf8();
        const auto field = std::find_if(form->Fields.begin(), form->Fields.end(), [&](const TField& f) {
            return f.Name == std::string_view(keyName.constData(), static_cast<std::size_t>(keyName.size()));
        });
        if (field == form->Fields.end()) {
            Refuse(reason, QStringLiteral("unknown field '%1'").arg(PlainText(key, 24)));
            return nullptr;
        }
        if (!CheckField(*field, it.value(), reason)) return nullptr;
    }
    // The first loop sees only fields that are present, so absence needs this second one. A move
    // with game and ply but no move passes the first loop and is refused here with "move is
    // missing".
    for (const TField& field : form->Fields) {
        if (field.Required && !message.contains(FieldName(field.Name))) {
            Refuse(reason, FieldName(field.Name) + QStringLiteral(" is missing"));
            return nullptr;
        }
    }
    return &*form;
}

// message is written only on success; after a refusal it still holds what the caller put in.
bool ParseFrame(const QString& frame, QJsonObject& message, QString* reason) {
    const QByteArray bytes = frame.toUtf8();
    // Measured in UTF-8 bytes, not characters, and before parsing, so an overlong text costs no
    // parser work.
    if (bytes.size() > MaxFrameBytes) return Refuse(reason, QStringLiteral("the message is too long"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return Refuse(reason, QStringLiteral("not JSON: ") + error.errorString());
    // An array such as [1,2] is valid JSON but has no fields to check.
    if (!document.isObject()) return Refuse(reason, QStringLiteral("a message must be a JSON object"));
    message = document.object();
    return true;
}

// The compact form has no line breaks or indentation, which keeps frames small.
QString FrameText(const QJsonObject& message) {
    return QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

namespace {
// Compares with ASCII ranges by hand, since QChar::isLetter would also accept the letters of other
// alphabets.
bool IsNameCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-';
}
// all_of is true for an empty name, so only the lower length bound can refuse one.
bool HasNameCharacters(const QString& name, int min, int max) {
    return name.size() >= min && name.size() <= max && std::all_of(name.begin(), name.end(), IsNameCharacter);
}
}  // namespace

bool IsValidName(const QString& name) { return HasNameCharacters(name, MinNameLength, MaxNameLength); }
bool IsValidRoomName(const QString& name) { return HasNameCharacters(name, MinNameLength, MaxRoomNameLength); }
// Names that differ only in case share a key: "Rook_1" and "ROOK_1" both give "rook_1".
QString NameKey(const QString& name) { return name.toLower(); }

// Cuts first and replaces afterwards, one character for one, so the result is never longer than a
// maxCharacters of 0 or more. Line breaks and tabs are control characters and become spaces, which
// keeps the text on one line.
QString PlainText(const QString& text, int maxCharacters) {
    // The cut counts UTF-16 units: four letters and an emoji cut to 5 would end in half of the
    // emoji, so only the four letters remain.
    QString plain = text.left(maxCharacters);
    // A surrogate pair cut in two at the end is dropped.
    if (!plain.isEmpty() && plain.back().isHighSurrogate()) plain.chop(1);
    for (QChar& c : plain) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return plain;
}

}  // namespace tarnvik::online
