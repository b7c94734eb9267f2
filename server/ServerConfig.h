// The settings of tarnvik-server, from its command line and a config file.
#pragma once

#include <QString>
#include <QStringList>

namespace tarnvik::server {

struct TServerConfig {
    // Where to listen: an address and a port (0: a free one, printed at the start).
    QString ListenAddress = QStringLiteral("127.0.0.1");
    int Port = 7264;
    QString Database = QStringLiteral("sqlite:tarnvik-server.db");
    QString TlsCertificate;
    QString TlsKey;
    // The name of this server in the database (the referee of its games).
    QString Instance;
    // How long a player may be gone with their clock running before they lose on time.
    int GraceSeconds = 60;
    // How long a session token signs in.
    int SessionDays = 30;
    // How many connections one address may hold at once.
    int ConnectionsPerAddress = 50;
    // Print the ranking list and exit.
    bool PrintRanking = false;
    bool Help = false;
    bool Version = false;
};

// Reads the command line (without the program's name) and the config file it
// names with --config; a later setting wins. False with the reason on error.
bool ReadServerConfig(const QStringList& arguments, TServerConfig& config, QString* error);

// The text of --help.
QString ServerUsage();

}  // namespace tarnvik::server
