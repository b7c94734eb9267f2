// The online protocol shared by the server and its clients: JSON objects in
// WebSocket text frames, each with a "type" and a fixed set of fields
// (docs/online-protocol.md). The forms of the messages a client sends are
// listed here; the server refuses anything else, and the client library
// checks its own requests against the same table.
#pragma once

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

namespace tarnvik::online {

// The version a client names in its first message; a server answers a
// version it does not speak with an error and closes.
constexpr int ProtocolVersion = 1;

// The largest frame (one message) the server accepts, in bytes.
constexpr qint64 MaxFrameBytes = 16384;
// The largest frame a client accepts: a game of 2000 plies with its clocks
// and players, or a page of the archive, fits many times.
constexpr qint64 MaxServerFrameBytes = 1 << 20;
// Chat messages: at most this many characters, plain text.
constexpr int MaxChatCharacters = 500;
// Account names: 3 to 20 letters, digits, '_' or '-'.
constexpr int MinNameLength = 3;
constexpr int MaxNameLength = 20;
constexpr int MinPasswordLength = 8;
constexpr int MaxPasswordLength = 256;
// Room names follow the rule of account names, a little longer.
constexpr int MaxRoomNameLength = 24;
// A session token as the server hands it out: 32 random bytes in base64url.
constexpr int TokenLength = 43;
// Time controls: seconds on each clock at the start and added per move.
constexpr int MinClockSeconds = 1;
constexpr int MaxClockSeconds = 3 * 60 * 60;
constexpr int MaxIncrementSeconds = 180;
// The names of the rooms every player may join.
inline const QString LobbyRoom = QStringLiteral("lobby");

enum class TFieldKind { Text, Integer, Boolean };

// One field of a message form. Text: Min and Max bound its length in
// characters (UTF-16 code units, as JSON strings count them); Integer: its
// value. Choices, when given, lists the only texts allowed (separated by '|').
struct TField {
    std::string_view Name;
    TFieldKind Kind = TFieldKind::Text;
    bool Required = true;
    qint64 Min = 0;
    qint64 Max = 0;
    std::string_view Choices = {};
};

// A message a client may send. NeedsSession: only after a login.
struct TMessageForm {
    std::string_view Type;
    bool NeedsSession = true;
    std::vector<TField> Fields;
};

// The forms of every client message, in the order of the protocol document.
const std::vector<TMessageForm>& ClientMessageForms();

// Checks a message against its form: an object with a known "type", an
// optional request "id" (1..2^31-1), every required field, the kinds, lengths
// and ranges of the fields, and no field the form does not list. Returns the
// form, or null with the reason in *reason.
const TMessageForm* CheckClientMessage(const QJsonObject& message, QString* reason);

// Reads one frame as a JSON object; false with the reason for anything else
// (not JSON, not an object, over MaxFrameBytes).
bool ParseFrame(const QString& frame, QJsonObject& message, QString* reason);
// The message as compact JSON for a text frame.
QString FrameText(const QJsonObject& message);

// The rules of names: 3-20 letters (A-Z, a-z), digits, '_' or '-'.
bool IsValidName(const QString& name);
// Room names: the same characters, 3-24 of them.
bool IsValidRoomName(const QString& name);
// A name's key: names are unique without regard to case.
QString NameKey(const QString& name);

// Text from the other side as plain text: control characters (line breaks
// and tabs included) become spaces, and it is cut to at most maxCharacters.
QString PlainText(const QString& text, int maxCharacters);

// The error codes of the protocol (the "code" of an error message).
namespace codes {
inline constexpr char BadMessage[] = "bad-message";
inline constexpr char Version[] = "version";
inline constexpr char NotSignedIn[] = "not-signed-in";
inline constexpr char SignedIn[] = "signed-in";
inline constexpr char NameTaken[] = "name-taken";
inline constexpr char BadName[] = "bad-name";
inline constexpr char WeakPassword[] = "weak-password";
inline constexpr char WrongPassword[] = "wrong-password";
inline constexpr char TooManyTries[] = "too-many-tries";
inline constexpr char BadToken[] = "bad-token";
inline constexpr char RateLimit[] = "rate-limit";
inline constexpr char NotFound[] = "not-found";
inline constexpr char NotAllowed[] = "not-allowed";
inline constexpr char IllegalMove[] = "illegal-move";
inline constexpr char NotYourTurn[] = "not-your-turn";
inline constexpr char GameOver[] = "game-over";
inline constexpr char Busy[] = "busy";
inline constexpr char ServerError[] = "server-error";
}  // namespace codes

}  // namespace tarnvik::online
