// tarnvik-server: the entry point, its command line, the ranking list on
// standard output, and a clean stop on SIGTERM and SIGINT.
#include <QCoreApplication>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>
#include <cmath>
#include <csignal>
#include <cstdio>

#include "Glicko2.h"
#include "Server.h"

using namespace tarnvik::server;

namespace {

int signalPipe[2] = {-1, -1};

// Only write is called, as a signal handler may use it; the stop itself happens in the event loop,
// when main's notifier sees the byte.
void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// Returns the exit status: 2 for a database setting that does not parse, 1 for a database error, 0
// once the list is printed.
int PrintRanking(const TServerConfig& config) {
    TDatabaseUrl url;
    QString why;
    if (!TDatabaseUrl::Parse(config.Database, url, &why)) {
        std::fprintf(stderr, "tarnvik-server: %s\n", qPrintable(why));
        return 2;
    }
    try {
        TDatabase db(url, QStringLiteral("ranking"));
        db.Migrate();
        std::printf("%5s  %-20s %7s %5s %6s\n", "place", "name", "rating", "dev", "games");
        int place = 0;
        for (const TAccountRow& a : db.Ranking(0, 1000000)) {
            const bool provisional = IsProvisional(TGlickoRating{a.Rating, a.Deviation, a.Volatility});
            // The mark fills the seventh column of the rating: 1503.6 prints as 1504 in six
            // columns, then ? if provisional or a blank.
            std::printf("%5d  %-20s %6.0f%s %5.0f %6d\n", ++place, qPrintable(a.Name), std::round(a.Rating),
                        provisional ? "?" : " ", std::round(a.Deviation), a.RatedGames);
        }
    } catch (const TDatabaseError& e) {
        std::fprintf(stderr, "tarnvik-server: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();
    arguments.removeFirst();
    TServerConfig config;
    QString error;
    if (!ReadServerConfig(arguments, config, &error)) {
        std::fprintf(stderr, "tarnvik-server: %s\nTry 'tarnvik-server --help'.\n", qPrintable(error));
        return 2;
    }
    if (config.Help) {
        std::fputs(qPrintable(ServerUsage()), stdout);
        return 0;
    }
    if (config.Version) {
        std::puts("tarnvik-server " TARNVIK_VERSION);
        return 0;
    }
    if (config.PrintRanking) return PrintRanking(config);

    // Made before the handlers are installed, so that OnSignal has a descriptor to write to.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        std::perror("tarnvik-server: socketpair");
        return 1;
    }
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // Writing to a connection the other end has closed then fails with EPIPE instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    TServer server(config);
    if (!server.Start(&error)) {
        std::fprintf(stderr, "tarnvik-server: %s\n", qPrintable(error));
        return 1;
    }
    // A signal that came during Start has left its byte in the socket, so the notifier still
    // reports it once the event loop runs.
    QSocketNotifier stopNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&stopNotifier, &QSocketNotifier::activated, &app, [&] {
        char byte;
        [[maybe_unused]] const ssize_t got = ::read(signalPipe[0], &byte, 1);
        server.Stop();
        app.quit();
    });
    const bool secure = !config.TlsCertificate.isEmpty();
    QString host = server.Address().toString();
    // Brackets keep the colons of an IPv6 address apart from the one before the port: ::1 becomes
    // [::1].
    if (host.contains(QLatin1Char(':'))) host = QLatin1Char('[') + host + QLatin1Char(']');
    std::printf("tarnvik-server listening on %s://%s:%u\n", secure ? "wss" : "ws", qPrintable(host),
                static_cast<unsigned>(server.Port()));
    // Standard output into a pipe or file is buffered, so without the flush a program waiting to
    // read the port would not see this line yet.
    std::fflush(stdout);
    const int code = app.exec();
    // After a signal this is the second call, so Stop must bear being repeated.
    server.Stop();
    std::printf("tarnvik-server stopped\n");
    return code;
}
