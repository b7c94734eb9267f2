/*
 * Turns the command line, and the settings files it names, into a TServerConfig, and supplies the
 * usage text. ReadServerConfig walks the arguments in order and hands each valued option to Apply,
 * while --config sends a whole file through ApplyFile, which calls the same Apply line by line.
 * Names and ranges are therefore the same in both places, and a later setting replaces an earlier
 * one. The first error stops the reading with false and a text; what was applied before it stays
 * in config.
 */
#include "ServerConfig.h"

#include <QFile>
#include <QHostAddress>

namespace tarnvik::server {

namespace {

// The largest config file read.
constexpr qint64 MaxConfigBytes = 65536;

// Returns false so that a caller can report and leave in one statement; error may be null.
bool Fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

// Both ends of the range are allowed. Empty, non-numeric or overflowing text fails in toInt, and
// value is written only on success, so a refused number leaves the old one in place.
bool ReadNumber(const QString& text, int min, int max, int& value) {
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < min || number > max) return false;
    value = number;
    return true;
}

// One setting by its name (the long option without its dashes).
bool Apply(const QString& key, const QString& value, TServerConfig& config, QString* error) {
    if (key == QStringLiteral("listen")) {
        // The last colon separates the port, because an IPv6 host has colons of its own:
        // [::1]:7264 splits into [::1] and 7264, and the brackets come off before QHostAddress
        // parses the host. Without a colon the port keeps its earlier value.
        const int colon = value.lastIndexOf(QLatin1Char(':'));
        QString host = colon < 0 ? value : value.left(colon);
        if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))) host = host.mid(1, host.size() - 2);
        if (QHostAddress(host).isNull())
            return Fail(error, QStringLiteral("listen: '%1' is not an address such as 127.0.0.1:7264").arg(value));
        config.ListenAddress = host;
        if (colon >= 0 && !ReadNumber(value.mid(colon + 1), 0, 65535, config.Port))
            return Fail(error, QStringLiteral("listen: the port must be 0 to 65535"));
    } else if (key == QStringLiteral("database")) {
        config.Database = value;
    } else if (key == QStringLiteral("tls-cert")) {
        config.TlsCertificate = value;
    } else if (key == QStringLiteral("tls-key")) {
        config.TlsKey = value;
    } else if (key == QStringLiteral("instance")) {
        // A longer name is cut to 64 characters without an error.
        config.Instance = value.left(64);
    } else if (key == QStringLiteral("grace")) {
        if (!ReadNumber(value, 1, 3600, config.GraceSeconds))
            return Fail(error, QStringLiteral("grace: seconds from 1 to 3600"));
    } else if (key == QStringLiteral("session-days")) {
        if (!ReadNumber(value, 1, 365, config.SessionDays))
            return Fail(error, QStringLiteral("session-days: days from 1 to 365"));
    } else if (key == QStringLiteral("connections-per-address")) {
        if (!ReadNumber(value, 1, 100000, config.ConnectionsPerAddress))
            return Fail(error, QStringLiteral("connections-per-address: 1 to 100000"));
    } else {
        return Fail(error, QStringLiteral("unknown setting '%1'").arg(key.left(40)));
    }
    return true;
}

bool ApplyFile(const QString& path, TServerConfig& config, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Fail(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
    if (file.size() > MaxConfigBytes) return Fail(error, QStringLiteral("%1: larger than 64 KiB").arg(path));
    const QStringList lines = QString::fromUtf8(file.read(MaxConfigBytes)).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming also removes the carriage return of a CRLF file. A # opens a comment only at
        // the start of a line; after a value it would be part of that value.
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        // The first equals sign splits the line, so a value may contain more of them.
        const int equals = line.indexOf(QLatin1Char('='));
        QString why;
        if (equals < 0)
            why = QStringLiteral("expected 'setting = value'");
        else if (!Apply(line.left(equals).trimmed(), line.mid(equals + 1).trimmed(), config, &why)) {
        }
        // Each failure of Apply fills why, so an empty why means the line was accepted. Lines are
        // reported counting from 1.
        if (!why.isEmpty()) return Fail(error, QStringLiteral("%1:%2: %3").arg(path).arg(i + 1).arg(why));
    }
    return true;
}

}  // namespace

bool ReadServerConfig(const QStringList& arguments, TServerConfig& config, QString* error) {
    for (int i = 0; i < arguments.size(); ++i) {
        QString option = arguments[i];
        // Options without a value are handled first: further down they would take the next
        // argument as theirs, and -h would fail the test for two dashes.
        if (option == QStringLiteral("--help") || option == QStringLiteral("-h")) {
            config.Help = true;
            continue;
        }
        if (option == QStringLiteral("--version")) {
            config.Version = true;
            continue;
        }
        if (option == QStringLiteral("--ranking")) {
            config.PrintRanking = true;
            continue;
        }
        if (!option.startsWith(QStringLiteral("--")))
            return Fail(error, QStringLiteral("unexpected argument '%1'").arg(option.left(40)));
        QString value;
        const int equals = option.indexOf(QLatin1Char('='));
        // Both --grace=90 and --grace 90 give the key grace and the value 90; the second form also
        // steps i past the value, so the loop doesn't read it as an option.
        if (equals >= 0) {
            value = option.mid(equals + 1);
            option = option.left(equals);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            return Fail(error, QStringLiteral("%1 needs a value").arg(option.left(40)));
        }
        const QString key = option.mid(2);
        // Apply doesn't know config, so a settings file can't name another one.
        if (key == QStringLiteral("config")) {
            if (!ApplyFile(value, config, error)) return false;
        } else if (!Apply(key, value, config, error)) {
            return false;
        }
    }
    // Checked after all arguments, since the certificate and the key may come in either order, or
    // one from a file and the other from the command line.
    if (config.TlsCertificate.isEmpty() != config.TlsKey.isEmpty())
        return Fail(error, QStringLiteral("--tls-cert and --tls-key go together"));
    return true;
}

// The defaults in parentheses are plain text, so a changed default has to be changed here too.
QString ServerUsage() {
    return QStringLiteral(
        "Usage: tarnvik-server [OPTION]...\n"
        "Referees online games of Tarnvik, with accounts, a lobby, chat rooms, a ranking list\n"
        "and the archive of finished games.\n"
        "\n"
        "  --listen ADDRESS:PORT     where to listen (127.0.0.1:7264; port 0 picks a free one)\n"
        "  --database URL            sqlite:FILE (sqlite:tarnvik-server.db) or\n"
        "                            postgresql://USER@HOST:PORT/NAME\n"
        "  --tls-cert FILE           the certificate (PEM) for wss://; needed off loopback\n"
        "  --tls-key FILE            its private key (PEM)\n"
        "  --grace SECONDS           how long a player may be gone while their clock runs\n"
        "                            before losing on time (60)\n"
        "  --session-days DAYS       how long a sign-in is remembered (30)\n"
        "  --connections-per-address N   connections one address may hold (50)\n"
        "  --instance NAME           this server's name in the database (host:port)\n"
        "  --config FILE             settings from FILE, one 'setting = value' a line\n"
        "  --ranking                 print the ranking list and exit\n"
        "  --help, --version\n");
}

}  // namespace tarnvik::server
