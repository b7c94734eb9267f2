// The server's database: SQLite or PostgreSQL through Qt SQL, the versioned
// schema, and every query the server runs (all with bound parameters). One
// TDatabase is one connection and is used on the thread that opened it.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tarnvik::server {

// A fault of the database (it cannot be opened, a query failed); the text
// never holds a password.
class TDatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the database is: "sqlite:PATH" or
// "postgresql://[USER[:PASSWORD]@][HOST][:PORT]/NAME[?host=SOCKETDIR&sslmode=...]".
struct TDatabaseUrl {
    enum class TKind { SQLite, PostgreSQL };
    TKind Kind = TKind::SQLite;
    QString Path;  // SQLite's file
    QString Host;  // PostgreSQL: a host name, or a folder holding its socket
    int Port = 5432;
    QString Name;
    QString User;
    QString Password;
    QString Options;  // libpq options (sslmode, connect_timeout), ';'-separated

    // False, with the reason, for a text of neither form.
    static bool Parse(const QString& text, TDatabaseUrl& url, QString* reason);
    // The address without its password, for messages.
    QString Shown() const;
};

// The schema version this server writes; Migrate brings an older database up to it.
constexpr int SchemaVersion = 1;

// Time in milliseconds since 1970 (UTC), as every stamp in the database.
using TMillis = std::int64_t;

struct TAccountRow {
    std::int64_t Id = 0;
    QString Name;
    QString PasswordHash;
    double Rating = 1500;
    double Deviation = 350;
    double Volatility = 0.06;
    int RatedGames = 0;
    TMillis LastRatedAt = 0;
    int FailedLogins = 0;
    TMillis LastFailedLogin = 0;
};

struct TGameRow {
    std::int64_t Id = 0;
    std::int64_t White = 0;
    std::int64_t Black = 0;
    QString WhiteName;
    QString BlackName;
    TMillis InitialMs = 0;
    TMillis IncrementMs = 0;
    bool Rated = false;
    QString StartPosition;
    QString Status;  // "active" or "ended"
    QString Result;  // "1-0", "0-1", "1/2-1/2"; empty while active or aborted
    QString Reason;  // the end's words, or "aborted"
    TMillis CreatedAt = 0;
    TMillis EndedAt = 0;
    // The clocks at ClockStamp: the time each side had left then.
    TMillis WhiteMs = 0;
    TMillis BlackMs = 0;
    TMillis ClockStamp = 0;
    // The clocks stood still from ClockStamp (a clean stop of the server).
    bool ClockPaused = false;
    int DrawOffer = -1;  // the side that offers a draw, -1 for none
    QString Referee;     // the server instance that referees it
    int Plies = 0;
    // Ratings before and after a rated game: -1 where there are none.
    double WhiteBefore = -1, WhiteAfter = -1, BlackBefore = -1, BlackAfter = -1;
};

struct TMoveRow {
    int Ply = 0;
    QString Move;
    TMillis MadeAt = 0;
    TMillis ClockMs = 0;  // the mover's time left after the move
};

struct TRatingPoint {
    TMillis At = 0;
    std::int64_t Game = 0;
    double Rating = 0, Deviation = 0, Volatility = 0;
};

struct TChatRow {
    std::int64_t Account = 0;
    QString Room;
    QString From;
    QString Text;
    TMillis At = 0;
};

class TDatabase {
public:
    // Opens a connection under a name of its own (one per thread); throws
    // TDatabaseError when the database cannot be opened.
    TDatabase(const TDatabaseUrl& url, const QString& connectionName);
    ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    bool IsPostgreSQL() const { return url_.Kind == TDatabaseUrl::TKind::PostgreSQL; }

    // Creates the schema or upgrades it step by step to SchemaVersion, each
    // step in one transaction; throws when the database is newer than this
    // program.
    void Migrate();
    int Version();

    void Begin();
    void Commit();
    void Rollback();

    // --- Accounts -------------------------------------------------------------
    // The new account's id, or 0 when the name is taken (without regard to case).
    std::int64_t CreateAccount(const QString& name, const QString& passwordHash, TMillis now);
    std::optional<TAccountRow> FindAccount(const QString& name);
    std::optional<TAccountRow> AccountById(std::int64_t id);
    void SetPasswordHash(std::int64_t account, const QString& passwordHash);
    void SetLoginFailures(std::int64_t account, int failures, TMillis at);

    // --- Sessions (only a hash of each token is kept) ----------------------------
    void AddSession(const QString& tokenHash, std::int64_t account, TMillis now, TMillis expires);
    // The session's account, when the token is known and not expired.
    std::int64_t SessionAccount(const QString& tokenHash, TMillis now);
    void DeleteSession(const QString& tokenHash);
    // Every session of the account but the one kept (empty: all).
    void DeleteSessionsOf(std::int64_t account, const QString& keptTokenHash);
    void DeleteExpiredSessions(TMillis now);

    // --- Games ------------------------------------------------------------------
    std::int64_t CreateGame(const TGameRow& game);
    // Stores a move with the clocks after it (and the draw offer it clears).
    void AddMove(std::int64_t game, const TMoveRow& move, TMillis whiteMs, TMillis blackMs, TMillis stamp);
    void SetDrawOffer(std::int64_t game, int side);
    // Ends the game with its result, reason and the clocks at the end.
    void EndGame(const TGameRow& game);
    // The clocks of the game stand still from stamp (a clean stop).
    void PauseClock(std::int64_t game, TMillis whiteMs, TMillis blackMs, TMillis stamp);
    // This instance referees the game from now, with the clocks as they stand at stamp.
    void ClaimGame(std::int64_t game, const QString& referee, TMillis whiteMs, TMillis blackMs, TMillis stamp);
    std::optional<TGameRow> Game(std::int64_t id);
    std::vector<TGameRow> ActiveGames();
    std::vector<TMoveRow> Moves(std::int64_t game);
    // Finished games of a player, newest first.
    std::vector<TGameRow> GamesOf(std::int64_t account, int offset, int count);

    // --- Ratings ----------------------------------------------------------------
    void SetRating(std::int64_t account, double rating, double deviation, double volatility, TMillis at,
                   std::int64_t game);
    std::vector<TRatingPoint> RatingHistory(std::int64_t account);
    // Accounts with at least one rated game, best first.
    std::vector<TAccountRow> Ranking(int offset, int count);

    // --- Chat --------------------------------------------------------------------
    void AddChat(const TChatRow& line);
    // The last `count` lines of a room, oldest first.
    std::vector<TChatRow> LastChat(const QString& room, int count);
    // False when a room of that name (without regard to case) exists already.
    bool CreateRoom(const QString& name, std::int64_t account, TMillis now);
    bool RoomExists(const QString& name);
    QStringList Rooms();
    void SetIgnored(std::int64_t account, std::int64_t ignored, bool on);
    std::vector<std::int64_t> IgnoredBy(std::int64_t account);

private:
    QSqlDatabase Connection() const;

    TDatabaseUrl url_;
    QString name_;
};

}  // namespace tarnvik::server
