// tarnvik-server on loopback, against SQLite and PostgreSQL: accounts,
// the protocol's refusals, rated games to their end, refused moves, a
// reconnect and a restart mid-game, clocks, chat, the ranking list and the
// archive.
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>
#include <QWebSocket>

#include <cmath>

#include "GameRecord.h"
#include "GameText.h"
#include "Glicko2.h"
#include "Protocol.h"
#include "ServerFixture.h"

namespace servertest {
namespace {

// Each test here runs the real server as a child process and holds a scripted conversation with it
// through several clients. SetUp chooses a database, starts the server on it, and Connect then
// hands out clients that share that server. A test sends requests with Call, which waits for the
// reply, and reads what the server sends unasked with Next, which takes messages of a type in
// order of arrival, so the order of the reads matters. The tests that change or restart something
// read the state back over the protocol, not from the database.
class ServerTest : public testing::TestWithParam<TDatabaseKind> {
protected:
    // Runs before each test body. A skip or a fatal failure here returns at once, and GoogleTest
    // then leaves the body out, so a test can rely on a running server.
    void SetUp() override {
        if (GetParam() == TDatabaseKind::PostgreSQL) {
            TPostgresCluster& cluster = TPostgresCluster::Get();
            if (!cluster.Available()) {
                // PostgreSQL missing from the machine only skips the test, while a cluster that is
                // installed but does not start fails it, so a broken setup is not mistaken for an
                // absent one.
                if (!cluster.Installed()) GTEST_SKIP() << cluster.Why().toStdString();
                FAIL() << cluster.Why().toStdString();
            }
            // The cluster is shared by the whole program, so each test takes a new database from
            // it and starts with no accounts or games.
            database = cluster.NewDatabase();
            ASSERT_FALSE(database.isEmpty()) << cluster.Why().toStdString();
        } else {
            // The file lies in this test object's own temporary folder, which gives SQLite tests
            // the same empty start.
            database = QStringLiteral("sqlite:") + folder.filePath(QStringLiteral("server.db"));
        }
        // ServerArguments is virtual and called from SetUp, not from a constructor, so a derived
        // fixture's override is the one that runs.
        ASSERT_TRUE(server.Start(database, ServerArguments()));
    }
    // Extra command line arguments for the server. A derived fixture overrides this to run its
    // tests under other settings.
    virtual QStringList ServerArguments() const { return {}; }

    // A connected client, signed in under a new account when a name is given.
    std::unique_ptr<TTestClient> Connect(const QString& name = {}) {
        // The checks below are EXPECT, not ASSERT, because ASSERT needs a function returning void.
        // The caller therefore gets a client, never null, even when connecting failed.
        auto client = std::make_unique<TTestClient>();
        EXPECT_TRUE(client->Connect(server.Url()));
        if (!name.isEmpty()) {
            // Registers with the default password of TTestClient. A test that later signs in under
            // such a name has to use that same password.
            const QJsonObject session = client->Register(name);
            EXPECT_EQ(session.value("type").toString(), "session") << session.value("reason").toString().toStdString();
        }
        return client;
    }

    // Members are destroyed in reverse order: the server is killed first, and the folder with its
    // SQLite file is removed after that. Keep the folder declared before the server.
    QTemporaryDir folder;
    // Kept for the whole test, so that a restart or a second run of the program can open the same
    // data.
    QString database;
    TServerProcess server;
};

// Gives an empty string when the reply has no code, so a success or the empty object of a timeout
// does not pass for an expected refusal.
QString Code(const QJsonObject& reply) { return reply.value("code").toString(); }

// The end of this game, as the client heard it.
QJsonObject EndOf(TTestClient& client, qint64 game) {
    // Matches on the number because one test may play several games with the same clients, and the
    // next "ended" could belong to another. JSON numbers are doubles, so both sides are compared
    // as doubles.
    return client.Next("ended", [&](const QJsonObject& m) { return m.value("game").toDouble() == double(game); });
}

// --- Accounts --------------------------------------------------------------------------

TEST_P(ServerTest, RegisterSignInResumeAndSignOut) {
    auto ann = Connect();
    const QJsonObject session = ann->Register("Ann", "correct horse");
    ASSERT_EQ(session.value("type").toString(), "session");
    EXPECT_EQ(session.value("player").toObject().value("name").toString(), "Ann");
    EXPECT_EQ(session.value("player").toObject().value("rating").toDouble(), 1500);
    const QString firstToken = session.value("token").toString();
    EXPECT_EQ(firstToken.size(), TokenLength);

    // One refused registration: what is sent and the code expected back.
    struct TCase {
        QString Name, Password, Code;
    };
    // A row breaks one rule at a time. "aNN" differs from the existing "Ann" only in case and has
    // an acceptable password, so the name alone is refused; "zed" is a good name, so there it is
    // the password.
    const TCase refused[] = {
        {"aNN", "another password", "name-taken"},
        {"x", "long enough", "bad-name"},
        {"<b>ann</b>", "long enough", "bad-name"},
        {"zed", "short", "weak-password"},
    };
    // One connection serves for all the refusals and the sign-ins after them, which also shows
    // that a refusal leaves the connection usable.
    auto other = Connect();
    for (const TCase& c : refused) EXPECT_EQ(Code(other->Register(c.Name, c.Password)), c.Code) << c.Name.toStdString();

    // Names are found without regard to case; a wrong password is refused.
    EXPECT_EQ(Code(other->Login("ANN", "wrong horse")), "wrong-password");
    // An unknown name gets the same code as a wrong password, so the answer does not tell whether
    // the account exists.
    EXPECT_EQ(Code(other->Login("nobody-here", "correct horse")), "wrong-password");
    const QJsonObject second = other->Login("ANN", "correct horse");
    ASSERT_EQ(second.value("type").toString(), "session");
    // Signing in makes a new token and leaves the earlier one valid: the first token is still
    // accepted by the resume below.
    EXPECT_NE(second.value("token").toString(), firstToken);

    // A token signs in again; after signing out it does not.
    auto third = Connect();
    const QJsonObject resumed = third->Call(QJsonObject{{"type", "resume"}, {"token", firstToken}});
    EXPECT_EQ(resumed.value("type").toString(), "session");
    // The client already holds the token it resumed with, so the reply does not repeat it.
    EXPECT_FALSE(resumed.contains("token"));
    EXPECT_EQ(third->Call(QJsonObject{{"type", "logout"}}).value("type").toString(), "ok");
    // Signing out keeps the connection open. It merely goes back to the state before signing in,
    // where a request such as the ranking is refused.
    EXPECT_EQ(Code(third->Call(QJsonObject{{"type", "ranking"}})), "not-signed-in");
    auto fourth = Connect();
    // Tried from another connection, to show that the session itself has ended and not just the
    // state of the third client.
    EXPECT_EQ(Code(fourth->Call(QJsonObject{{"type", "resume"}, {"token", firstToken}})), "bad-token");
    // A token that was never given out is answered just like one that has ended.
    EXPECT_EQ(Code(fourth->Call(QJsonObject{{"type", "resume"}, {"token", QString(43, 'A')}})), "bad-token");
}

TEST_P(ServerTest, ChangingThePasswordEndsTheOtherSessions) {
    auto ann = Connect();
    // The session that will change the password. It must survive the change, while the one opened
    // next from elsewhere must not.
    const QString kept = ann->Register("ann", "first password").value("token").toString();
    auto elsewhere = Connect();
    const QString dropped = elsewhere->Login("ann", "first password").value("token").toString();
    EXPECT_EQ(Code(ann->Call(QJsonObject{{"type", "password"}, {"old", "not it at all"}, {"new", "second password"}})),
              "wrong-password");
    // The old password is right this time, so the refusal is due to the new one. The success that
    // follows still uses "first password", which proves that neither refused attempt changed
    // anything.
    EXPECT_EQ(Code(ann->Call(QJsonObject{{"type", "password"}, {"old", "first password"}, {"new", "short"}})),
              "weak-password");
    EXPECT_EQ(ann->Call(QJsonObject{{"type", "password"}, {"old", "first password"}, {"new", "second password"}})
                  .value("type")
                  .toString(),
              "ok");
    auto check = Connect();
    // The refused token comes first on purpose: the same connection can then still resume with the
    // good one.
    EXPECT_EQ(Code(check->Call(QJsonObject{{"type", "resume"}, {"token", dropped}})), "bad-token");
    EXPECT_EQ(check->Call(QJsonObject{{"type", "resume"}, {"token", kept}}).value("type").toString(), "session");
    auto login = Connect();
    EXPECT_EQ(Code(login->Login("ann", "first password")), "wrong-password");
    EXPECT_EQ(login->Login("ann", "second password").value("type").toString(), "session");
}

TEST_P(ServerTest, WrongPasswordsAreSlowedAndNothingSecretIsLogged) {
    auto ann = Connect();
    const QString token = ann->Register("ann", "the real one").value("token").toString();
    auto guesser = Connect();
    // Three tries, i = 0 to 2, are each answered as a plain wrong password. The delay shows from
    // the fourth.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Code(guesser->Login("ann", QStringLiteral("guess number %1").arg(i))), "wrong-password");
    // The next try must wait, even with the right password.
    const QJsonObject slowed = guesser->Login("ann", "the real one");
    EXPECT_EQ(Code(slowed), "too-many-tries");
    // The refusal says how long to wait, so a client need not guess when to try again.
    EXPECT_GT(slowed.value("retry").toDouble(), 0);
    // Another name from the same address is not held up by them.
    auto bob = Connect("bob");
    // The guessing connection itself signs in as bob. This shows that the delay follows the name
    // that was tried, not the address or the connection alone.
    EXPECT_EQ(guesser->Login("bob", "password123").value("type").toString(), "session");
    // Covers everything printed on both outputs up to now. The prefix "guess number" stands for
    // all three wrong passwords, since they differ only in their last digit.
    const QString output = server.Output();
    for (const QString& secret : {QStringLiteral("the real one"), QStringLiteral("guess number"), token})
        EXPECT_FALSE(output.contains(secret)) << secret.toStdString();
}

// --- The protocol's refusals -----------------------------------------------------------

TEST_P(ServerTest, BadMessagesAreRefusedWithAReasonAndRepeatedOnesClose) {
    // A bare socket instead of TTestClient, because these frames must go out exactly as written
    // and the hello must be sent by hand.
    QWebSocket socket;
    // Opening only begins the connection; the wait below runs the event loop until it is made.
    socket.open(QUrl(server.Url()));
    ASSERT_TRUE(WaitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    std::vector<QJsonObject> replies;
    // Adds one entry for each text frame, whatever ParseFrame makes of it, so the size of the list
    // counts the server's answers.
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [&](const QString& frame) {
        QJsonObject m;
        ParseFrame(frame, m, nullptr);
        replies.push_back(m);
    });
    // Before hello, a valid message other than hello ends the connection.
    socket.sendTextMessage(R"({"type":"hello","protocol":1,"id":1})");
    // Waits for the answer to hello before going on, so that the list holds exactly one entry when
    // the bad messages begin.
    ASSERT_TRUE(WaitUntil([&] { return replies.size() == 1; }));
    EXPECT_EQ(replies[0].value("type").toString(), "hello");
    // The reply carries the id of its request in "re", which is how a client pairs the two.
    EXPECT_EQ(replies[0].value("re").toInt(), 1);
    // In order: no JSON at all, JSON that is not an object, an unknown type, a field that does not
    // belong, and a game number given as a string. Nobody is signed in, yet the move is refused
    // for its form, so the form is checked before the sign-in.
    const char* bad[] = {
        "not json",
        R"([1,2,3])",
        R"({"type":"fly","id":2})",
        R"({"type":"login","name":"ann","password":"x","admin":true})",
        R"({"type":"move","game":"1","ply":0,"move":"e3e4"})",
    };
    // Sent one at a time, so each answer can be told apart. With the hello reply already in the
    // list, message i brings the size to i + 2: the first bad one makes it 2, the fifth makes it
    // 6.
    for (std::size_t i = 0; i < std::size(bad); ++i) {
        socket.sendTextMessage(QString::fromLatin1(bad[i]));
        ASSERT_TRUE(WaitUntil([&] { return replies.size() == i + 2; })) << bad[i];
        EXPECT_EQ(replies.back().value("type").toString(), "error") << bad[i];
        EXPECT_EQ(Code(replies.back()), "bad-message") << bad[i];
        EXPECT_FALSE(replies.back().value("reason").toString().isEmpty()) << bad[i];
    }
    // The fifth bad message closed the connection.
    EXPECT_TRUE(WaitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
    // The close code names a breach of policy, which lets a client tell this from a lost
    // connection. The fifth message still got its error reply before the close.
    EXPECT_EQ(socket.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
}

TEST_P(ServerTest, AFrameOverTheCapAnotherVersionAndNoHelloAreRefused) {
    // An empty Code means that no error reply is expected and the close code is checked instead.
    struct TCase {
        const char* What;
        QString Frame;
        QString Code;
    };
    // The first frame is a proper hello apart from its length: the filler alone is MaxFrameBytes
    // long and the JSON around it takes the frame over the cap. The other two are short, so only
    // their content can be at fault.
    const TCase cases[] = {
        {"a frame over the cap",
         QStringLiteral(R"({"type":"hello","protocol":1,"client":")") + QString(MaxFrameBytes, QLatin1Char('x')) +
             QStringLiteral("\"}"),
         {}},
        {"another version", R"({"type":"hello","protocol":99})", "version"},
        {"no hello first", R"({"type":"ranking"})", "bad-message"},
    };
    // Every case ends with the server closing the connection, so each needs a socket of its own.
    for (const TCase& c : cases) {
        QWebSocket socket;
        socket.open(QUrl(server.Url()));
        ASSERT_TRUE(WaitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; })) << c.What;
        QJsonObject reply;
        QObject::connect(&socket, &QWebSocket::textMessageReceived,
                         [&](const QString& frame) { ParseFrame(frame, reply, nullptr); });
        socket.sendTextMessage(c.Frame);
        // Waits for the close and not for the reply. A reply sent before the close has arrived by
        // then, so it can be checked right after.
        EXPECT_TRUE(WaitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; })) << c.What;
        if (c.Code.isEmpty()) {
            EXPECT_EQ(socket.closeCode(), QWebSocketProtocol::CloseCodeTooMuchData) << c.What;
        } else {
            EXPECT_EQ(Code(reply), c.Code) << c.What;
        }
    }
    // The server goes on serving others.
    auto ann = Connect("ann");
    EXPECT_EQ(ann->Call(QJsonObject{{"type", "ping"}}).value("type").toString(), "pong");
}

// --- Games -----------------------------------------------------------------------------

TEST_P(ServerTest, ARatedGameToMateChangesTheRatingsAsGlicko2Says) {
    auto ann = Connect("ann");
    auto bob = Connect("bob");
    auto carol = Connect("carol");
    // Rated, and between two new accounts, so the ratings expected below can be worked out from
    // default values.
    const qint64 game = StartGame(*ann, *bob, 300, 2, true);
    ASSERT_GT(game, 0);
    // A spectator sees the moves too.
    EXPECT_EQ(
        carol->Call(QJsonObject{{"type", "watch"}, {"game", double(game)}, {"on", true}}).value("type").toString(),
        "game");
    // White moves at even plies and Black at odd ones, counting from 0. Carol began to watch
    // before ply 0, which is why she can be expected to have one moved message for each ply.
    for (int ply = 0; ply < MateLine.size(); ++ply) {
        TTestClient& mover = ply % 2 == 0 ? *ann : *bob;
        TTestClient& other = ply % 2 == 0 ? *bob : *ann;
        const QJsonObject answer = PlayMove(mover, other, game, ply, MateLine[ply]);
        ASSERT_EQ(answer.value("type").toString(), "moved") << answer.value("reason").toString().toStdString();
        // Bound to the moves of MateLine: plies 4 and 6 give check and the latter is the mate.
        // Changing the line means changing these numbers.
        EXPECT_EQ(answer.value("check").toBool(), ply == 4 || ply == 6);
    }
    const QJsonObject ended = ann->Next("ended");
    EXPECT_EQ(ended.value("result").toString(), "1-0");
    EXPECT_EQ(ended.value("reason").toString(), "checkmate");
    EXPECT_EQ(bob->Next("ended").value("result").toString(), "1-0");
    EXPECT_EQ(carol->All("moved").size(), static_cast<std::size_t>(MateLine.size()));
    EXPECT_EQ(carol->Next("ended").value("reason").toString(), "checkmate");

    using namespace tarnvik::server;
    // Both results are computed from the ratings before the game. Using the winner's new rating
    // for the loser's update would give other numbers.
    const TGlickoRating fresh;
    const TGlickoRating winner = GlickoUpdate(fresh, {{fresh, 1}});
    const TGlickoRating loser = GlickoUpdate(fresh, {{fresh, 0}});
    const QJsonObject ratings = ended.value("ratings").toObject();
    EXPECT_EQ(ratings.value("white").toObject().value("before").toDouble(), 1500);
    // The server sends whole numbers, while the update gives fractions, so the expected value is
    // rounded before comparing.
    EXPECT_EQ(ratings.value("white").toObject().value("after").toDouble(), std::round(winner.Rating));
    EXPECT_EQ(ratings.value("black").toObject().value("after").toDouble(), std::round(loser.Rating));

    const QJsonArray ranking = ann->Call(QJsonObject{{"type", "ranking"}}).value("players").toArray();
    ASSERT_EQ(ranking.size(), 2);  // carol has played no rated game
    EXPECT_EQ(ranking[0].toObject().value("name").toString(), "ann");
    EXPECT_EQ(ranking[0].toObject().value("rating").toDouble(), std::round(winner.Rating));
    EXPECT_EQ(ranking[0].toObject().value("deviation").toDouble(), std::round(winner.Deviation));
    // One game is too few for a settled rating, so the entry is marked provisional. The command
    // line shows the same mark as a question mark.
    EXPECT_TRUE(ranking[0].toObject().value("provisional").toBool());
    EXPECT_EQ(ranking[1].toObject().value("name").toString(), "bob");
    EXPECT_EQ(ranking[1].toObject().value("place").toInt(), 2);
    // Asked for as "BOB", so the name is found without regard to case here too. One rated game
    // makes one point; the starting rating is not a point of its own.
    const QJsonArray history = bob->Call(QJsonObject{{"type", "history"}, {"name", "BOB"}}).value("points").toArray();
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].toObject().value("rating").toDouble(), std::round(loser.Rating));

    // The archive keeps the game; its record and text replay it.
    const QJsonArray archive = carol->Call(QJsonObject{{"type", "archive"}, {"name", "ann"}}).value("games").toArray();
    ASSERT_EQ(archive.size(), 1);
    const QJsonObject kept = archive[0].toObject();
    EXPECT_EQ(kept.value("white").toString(), "ann");
    EXPECT_EQ(kept.value("black").toString(), "bob");
    EXPECT_EQ(kept.value("reason").toString(), "checkmate");
    EXPECT_EQ(kept.value("plies").toInt(), MateLine.size());
    EXPECT_EQ(kept.value("time").toInt(), 300);
    EXPECT_EQ(kept.value("ratings").toObject().value("black").toObject().value("before").toDouble(), 1500);
    const QJsonObject record =
        carol->Call(QJsonObject{{"type", "download"}, {"game", double(game)}, {"format", "record"}});
    // The record is binary and travels inside JSON as base64, so it is decoded before the replay.
    const QByteArray bytes = QByteArray::fromBase64(record.value("data").toString().toLatin1());
    auto board = std::make_unique<tarnvik::TCBoard>();
    const tarnvik::TRecordReplay replay =
        tarnvik::ReplayRecord(*board, reinterpret_cast<const std::uint8_t*>(bytes.constData()), bytes.size());
    // The replay plays the moves again on a board and finds the mate itself, so this checks the
    // stored moves and not just the stored reason.
    EXPECT_EQ(replay.Outcome, tarnvik::TRecordReplay::TOutcome::GameEnded);
    EXPECT_EQ(replay.GameEnd, tarnvik::TGameEnd::Checkmate);
    EXPECT_EQ(replay.Plies, MateLine.size());
    const QString text = carol->Call(QJsonObject{{"type", "download"}, {"game", double(game)}, {"format", "text"}})
                             .value("data")
                             .toString();
    tarnvik::TPastedKind kind;
    tarnvik::TGameMoves moves;
    std::string why;
    // An ASSERT, because kind has no initial value and must not be read when the text could not be
    // parsed. The board of the replay is used again.
    ASSERT_TRUE(tarnvik::ReadPastedText(text.toStdString(), *board, kind, moves, &why)) << why;
    EXPECT_EQ(kind, tarnvik::TPastedKind::Game);
    EXPECT_EQ(moves.End, tarnvik::TGameEnd::Checkmate);

    // The command line prints the same list.
    QProcess ranked;
    // A second process opens the same database while the server is still running. With --ranking
    // it prints the list and ends instead of serving.
    ranked.start(QStringLiteral(TARNVIK_SERVER_PATH), {"--database", database, "--ranking"});
    ASSERT_TRUE(ranked.waitForFinished(WaitLimitMs));
    const QString printed = QString::fromUtf8(ranked.readAllStandardOutput());
    EXPECT_EQ(ranked.exitCode(), 0) << ranked.readAllStandardError().toStdString();
    // Place, name and rating, separated by any amount of space, so column widths may change
    // freely. The escaped question mark is the provisional mark.
    EXPECT_TRUE(
        printed.contains(QRegularExpression(QStringLiteral("1\\s+ann\\s+%1\\?").arg(std::round(winner.Rating)))))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("2\\s+bob\\s+%1\\?").arg(std::round(loser.Rating)))))
        << printed.toStdString();
}

TEST_P(ServerTest, MovesThatAreNotThePlayersToMakeAreRefused) {
    auto ann = Connect("ann");
    auto bob = Connect("bob");
    auto carol = Connect("carol");
    const qint64 game = StartGame(*ann, *bob);
    // After this move it is Black's turn at ply 1, and every case below is judged against that
    // position.
    ASSERT_EQ(PlayMove(*ann, *bob, game, 0, "e3e4").value("type").toString(), "moved");
    struct TCase {
        const char* What;
        TTestClient* Sender;
        qint64 Game;
        int Ply;
        QString Move;
        QString Code;
    };
    // Each row is wrong in one way. Thus e6e5 is a good move for Black, but it fails when White
    // sends it, when Carol does, or when Bob sends it with ply 0, which has already been played.
    const TCase cases[] = {
        {"an illegal move", bob.get(), game, 1, "e6e4", "illegal-move"},
        {"a drop from an empty hand", bob.get(), game, 1, "P@e5", "illegal-move"},
        {"a move out of turn", ann.get(), game, 1, "e4e5", "not-your-turn"},
        {"a move for the other side", ann.get(), game, 1, "e6e5", "not-your-turn"},
        {"a move in someone else's game", carol.get(), game, 1, "e6e5", "not-allowed"},
        {"a move of a ply gone by", bob.get(), game, 0, "e6e5", "not-your-turn"},
        {"a game that does not exist", bob.get(), game + 1000, 1, "e6e5", "not-found"},
    };
    for (const TCase& c : cases) {
        const QJsonObject reply =
            c.Sender->Call(QJsonObject{{"type", "move"}, {"game", double(c.Game)}, {"ply", c.Ply}, {"move", c.Move}});
        EXPECT_EQ(Code(reply), c.Code) << c.What << ": " << reply.value("reason").toString().toStdString();
    }
    // A client that is not playing may still ask for the state. One move in the list shows that
    // none of the refused ones was played.
    const QJsonObject state = carol->Call(QJsonObject{{"type", "sync"}, {"game", double(game)}});
    EXPECT_EQ(state.value("moves").toArray().size(), 1);
    // The refusals did not use up Black's turn: the same ply is still open to him.
    EXPECT_EQ(PlayMove(*bob, *ann, game, 1, "e6e5").value("type").toString(), "moved");
    EXPECT_EQ(Code(carol->Call(QJsonObject{{"type", "resign"}, {"game", double(game)}})), "not-allowed");
}

TEST_P(ServerTest, AReconnectingPlayerGetsTheWholeGameAndPlaysOn) {
    auto ann = Connect();
    const QString token = ann->Register("ann").value("token").toString();
    auto bob = Connect("bob");
    const qint64 game = StartGame(*ann, *bob);
    ASSERT_EQ(PlayMove(*ann, *bob, game, 0, MateLine[0]).value("type").toString(), "moved");
    ASSERT_EQ(PlayMove(*bob, *ann, game, 1, MateLine[1]).value("type").toString(), "moved");
    // Black makes the offer while White is to move, so it is still unanswered when White goes
    // away.
    ASSERT_EQ(bob->Call(QJsonObject{{"type", "draw"}, {"game", double(game)}}).value("type").toString(), "ok");
    ann->Next("offer");
    // Destroying the client drops its connection. The offer was awaited first, so it had certainly
    // been made by then.
    ann.reset();
    // The default of true makes an empty object, as a timeout gives, fail the check. The later
    // check for true uses the default of false for the same reason.
    EXPECT_FALSE(bob->Next("presence").value("connected").toBool(true));

    auto back = Connect();
    EXPECT_EQ(back->Call(QJsonObject{{"type", "resume"}, {"token", token}}).value("type").toString(), "session");
    // The server sends the whole game by itself after the resume; nothing was asked for.
    const QJsonObject snapshot = back->Next("game");
    EXPECT_EQ(snapshot.value("game").toDouble(), game);
    EXPECT_EQ(snapshot.value("side").toString(), "white");
    EXPECT_EQ(snapshot.value("moves").toArray(), QJsonArray({MateLine[0], MateLine[1]}));
    // Names the side that made the offer, which has outlived the absence of the player it was made
    // to.
    EXPECT_EQ(snapshot.value("offer").toString(), "black");
    const QJsonObject clocks = snapshot.value("clocks").toObject();
    EXPECT_EQ(clocks.value("running").toString(), "white");
    // Clocks are in milliseconds: 300 seconds are 300000, and without an increment White cannot
    // have more than that.
    EXPECT_LE(clocks.value("white").toDouble(), 300000);
    EXPECT_GT(clocks.value("white").toDouble(), 0);
    EXPECT_TRUE(bob->Next("presence").value("connected").toBool());
    // Goes on from ply 2 with the new client in White's place. The mate at the end shows that no
    // move was lost or doubled.
    for (int ply = 2; ply < MateLine.size(); ++ply) {
        TTestClient& mover = ply % 2 == 0 ? *back : *bob;
        TTestClient& other = ply % 2 == 0 ? *bob : *back;
        ASSERT_EQ(PlayMove(mover, other, game, ply, MateLine[ply]).value("type").toString(), "moved");
    }
    EXPECT_EQ(back->Next("ended").value("reason").toString(), "checkmate");
}

TEST_P(ServerTest, AfterARestartTheGameGoesOnWithItsClocks) {
    auto ann = Connect();
    const QString annToken = ann->Register("ann").value("token").toString();
    auto bob = Connect();
    const QString bobToken = bob->Register("bob").value("token").toString();
    const qint64 game = StartGame(*ann, *bob, 600, 5, true);
    // Three plies, White, Black, White, so Black is on the move when the server stops.
    for (int ply = 0; ply < 3; ++ply) {
        TTestClient& mover = ply % 2 == 0 ? *ann : *bob;
        TTestClient& other = ply % 2 == 0 ? *bob : *ann;
        ASSERT_EQ(PlayMove(mover, other, game, ply, MateLine[ply]).value("type").toString(), "moved");
    }
    // Black to move: its clock runs. Its time left as the server last said.
    const QJsonObject before =
        ann->Call(QJsonObject{{"type", "sync"}, {"game", double(game)}}).value("clocks").toObject();
    // Started before the stop and read after the new snapshot, so the span covers the whole time
    // the server was away.
    QElapsedTimer away;
    away.start();
    // Also checks that SIGTERM brings an orderly exit with code 0, not a crash or a hang.
    EXPECT_EQ(server.Stop(), 0);
    ann.reset();
    bob.reset();
    // Given the same database, which is all that carries over: accounts, tokens and the game must
    // come from it. The old clients are gone and new ones connect to the address of the new
    // process.
    ASSERT_TRUE(server.Start(database));
    auto annBack = Connect();
    auto bobBack = Connect();
    EXPECT_EQ(annBack->Call(QJsonObject{{"type", "resume"}, {"token", annToken}}).value("type").toString(), "session");
    EXPECT_EQ(bobBack->Call(QJsonObject{{"type", "resume"}, {"token", bobToken}}).value("type").toString(), "session");
    const QJsonObject snapshot = bobBack->Next("game");
    ASSERT_EQ(snapshot.value("game").toDouble(), game);
    EXPECT_EQ(snapshot.value("moves").toArray().size(), 3);
    const QJsonObject after = snapshot.value("clocks").toObject();
    EXPECT_EQ(after.value("running").toString(), "black");
    // White's clock stood; Black's ran at most for the time the test saw
    // pass (the server's stop stood it still meanwhile).
    EXPECT_EQ(after.value("white").toDouble(), before.value("white").toDouble());
    EXPECT_LE(after.value("black").toDouble(), before.value("black").toDouble());
    // If Black had 604000 ms before and the test saw 1500 ms pass, the new value must lie between
    // 602500 and 604000. The upper end is checked just above.
    EXPECT_GE(after.value("black").toDouble(), before.value("black").toDouble() - double(away.elapsed()));
    for (int ply = 3; ply < MateLine.size(); ++ply) {
        TTestClient& mover = ply % 2 == 0 ? *annBack : *bobBack;
        TTestClient& other = ply % 2 == 0 ? *bobBack : *annBack;
        ASSERT_EQ(PlayMove(mover, other, game, ply, MateLine[ply]).value("type").toString(), "moved");
    }
    EXPECT_EQ(annBack->Next("ended").value("reason").toString(), "checkmate");
}

TEST_P(ServerTest, DrawsAbortsAndTheFlag) {
    auto ann = Connect("ann");
    auto bob = Connect("bob");
    // An offer is declined, a second one accepted.
    qint64 game = StartGame(*ann, *bob, 300, 0, true);
    ASSERT_EQ(PlayMove(*ann, *bob, game, 0, "e3e4").value("type").toString(), "moved");
    ASSERT_EQ(PlayMove(*bob, *ann, game, 1, "e6e5").value("type").toString(), "moved");
    // Both sides have moved, so the game can no longer be aborted.
    EXPECT_EQ(Code(ann->Call(QJsonObject{{"type", "abort"}, {"game", double(game)}})), "not-allowed");
    ann->Call(QJsonObject{{"type", "draw"}, {"game", double(game)}});
    EXPECT_EQ(bob->Next("offer").value("by").toString(), "white");
    EXPECT_EQ(bob->Call(QJsonObject{{"type", "decline"}, {"game", double(game)}}).value("type").toString(), "ok");
    EXPECT_EQ(ann->Next("declined").value("game").toDouble(), game);
    ann->Call(QJsonObject{{"type", "draw"}, {"game", double(game)}});
    bob->Next("offer");
    // Asking for a draw while the other side's offer stands accepts it; there is no separate
    // message for that.
    bob->Call(QJsonObject{{"type", "draw"}, {"game", double(game)}});
    QJsonObject ended = EndOf(*ann, game);
    EXPECT_EQ(ended.value("result").toString(), "1/2-1/2");
    EXPECT_EQ(ended.value("reason").toString(), "agreed draw");

    // An abort before each side has moved changes no rating.
    game = StartGame(*ann, *bob, 300, 0, true);
    ASSERT_EQ(PlayMove(*ann, *bob, game, 0, "e3e4").value("type").toString(), "moved");
    // Black has not moved yet, so he may abort although White has.
    EXPECT_EQ(bob->Call(QJsonObject{{"type", "abort"}, {"game", double(game)}}).value("type").toString(), "ok");
    ended = EndOf(*ann, game);
    EXPECT_EQ(ended.value("reason").toString(), "aborted");
    EXPECT_EQ(ended.value("result").toString(), "");
    // The game was started as rated, so the missing field shows that aborting is what kept the
    // ratings out.
    EXPECT_FALSE(ended.contains("ratings"));

    // A clock of one second: White, to move, loses on time.
    game = StartGame(*ann, *bob, 1, 0, false);
    ended = EndOf(*bob, game);
    EXPECT_EQ(ended.value("game").toDouble(), game);
    EXPECT_EQ(ended.value("result").toString(), "0-1");
    EXPECT_EQ(ended.value("reason").toString(), "lost on time");
    // The clock is reported as exactly 0 and not as a negative number, however late the server
    // noticed.
    EXPECT_EQ(ended.value("clocks").toObject().value("white").toDouble(), 0);

    // A resignation out of turn is lost by the one who resigns.
    game = StartGame(*ann, *bob, 300, 0, false);
    ASSERT_EQ(PlayMove(*ann, *bob, game, 0, "e3e4").value("type").toString(), "moved");
    // White has just moved, so it is Black's turn. The loser is the one who resigns, not the side
    // to move.
    ann->Call(QJsonObject{{"type", "resign"}, {"game", double(game)}});
    ended = EndOf(*bob, game);
    EXPECT_EQ(ended.value("result").toString(), "0-1");
    EXPECT_EQ(ended.value("reason").toString(), "resignation");

    // Four games were started and one was aborted, which leaves three. The two unrated ones are
    // kept like the rated one.
    const QJsonArray archive = ann->Call(QJsonObject{{"type", "archive"}, {"name", "ann"}}).value("games").toArray();
    EXPECT_EQ(archive.size(), 3);  // the aborted game is not in it
}

// The same setup with a short grace for a player who is gone, so that the loss comes well within
// the bounded waits.
class ShortGraceTest : public ServerTest {
protected:
    QStringList ServerArguments() const override { return {"--grace", "1"}; }
};

TEST_P(ShortGraceTest, APlayerGoneWithTheirClockRunningLosesOnTime) {
    auto ann = Connect("ann");
    auto bob = Connect("bob");
    const qint64 game = StartGame(*ann, *bob, 600, 0, false);
    ASSERT_EQ(PlayMove(*ann, *bob, game, 0, "e3e4").value("type").toString(), "moved");
    // Gone on the opponent's turn: nothing happens until their own clock runs.
    ann.reset();
    // Waits until the server has noticed that White is gone. Otherwise Black's move could come
    // first and the order under test would be lost.
    bob->Next("presence");
    bool moved = false;
    // Sent directly because PlayMove waits for both players to get the move, and White's client no
    // longer exists.
    bob->Client().Move(game, 1, "e6e5", [&](const QJsonObject& reply) { moved = reply.value("type") == "moved"; });
    ASSERT_TRUE(WaitUntil([&] { return moved; }));
    const QJsonObject ended = bob->Next("ended");
    EXPECT_EQ(ended.value("result").toString(), "0-1");
    EXPECT_EQ(ended.value("reason").toString(), "lost on time");
    // White has over 500000 of 600000 ms left, so the loss came from being away and not from the
    // clock running out.
    EXPECT_GT(ended.value("clocks").toObject().value("white").toDouble(), 500000);
}

// --- Chat --------------------------------------------------------------------------------

TEST_P(ServerTest, ChatIsPlainTextKeptForNewcomersAndIgnoredOnRequest) {
    auto ann = Connect("ann");
    auto bob = Connect("bob");
    EXPECT_EQ(ann->Call(QJsonObject{{"type", "join"}, {"room", "lobby"}}).value("type").toString(), "joined");
    // A room must be joined before speaking in it.
    EXPECT_EQ(Code(ann->Call(QJsonObject{{"type", "say"}, {"room", "Chess_Club"}, {"text", "hi"}})), "not-allowed");
    // The reply names the room in lower case, whatever case was asked for, while the list of rooms
    // further down shows the name as first written.
    EXPECT_EQ(ann->Call(QJsonObject{{"type", "join"}, {"room", "Chess_Club"}}).value("room").toString(), "chess_club");
    // Markup has to come back unchanged, as plain characters, while the line break turns into a
    // space. The next message shows that outer spaces are cut off.
    const QString markup = QStringLiteral("<b>bold</b> <a href=\"http://x\">link</a>\nsecond line");
    EXPECT_EQ(
        ann->Call(QJsonObject{{"type", "say"}, {"room", "chess_club"}, {"text", markup}}).value("type").toString(),
        "ok");
    ann->Call(QJsonObject{{"type", "say"}, {"room", "chess_club"}, {"text", "  second  "}});
    // A newcomer gets the room's last lines, as plain text.
    const QJsonObject joined = bob->Call(QJsonObject{{"type", "join"}, {"room", "CHESS_CLUB"}});
    const QJsonArray lines = joined.value("messages").toArray();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].toObject().value("text").toString(),
              QStringLiteral("<b>bold</b> <a href=\"http://x\">link</a> second line"));
    EXPECT_EQ(lines[0].toObject().value("from").toString(), "ann");
    EXPECT_EQ(lines[1].toObject().value("text").toString(), "second");
    const QJsonArray rooms = bob->Call(QJsonObject{{"type", "rooms"}}).value("rooms").toArray();
    // The lobby comes first and the new room second, with both ann and bob present in it.
    ASSERT_EQ(rooms.size(), 2);
    EXPECT_EQ(rooms[1].toObject().value("room").toString(), "Chess_Club");
    EXPECT_EQ(rooms[1].toObject().value("present").toInt(), 2);

    // Bob ignores ann: her lines no longer reach him, nor her challenges.
    EXPECT_EQ(bob->Call(QJsonObject{{"type", "ignore"}, {"name", "ANN"}, {"on", true}}).value("type").toString(), "ok");
    ann->Call(QJsonObject{{"type", "say"}, {"room", "chess_club"}, {"text", "are you there?"}});
    // Sent after ann's line so that its arrival marks a point in time: once bob has it, hers would
    // have reached him too. This proves that a message was left out without waiting for a timeout.
    bob->Call(QJsonObject{{"type", "say"}, {"room", "chess_club"}, {"text", "quiet here"}});
    // Ignoring works in one direction: ann still hears bob.
    EXPECT_EQ(ann->Next("said", [](const QJsonObject& m) { return m.value("text") == "quiet here"; }).value("from"),
              "bob");
    bob->Next("said", [](const QJsonObject& m) { return m.value("text") == "quiet here"; });
    for (const QJsonObject& m : bob->All("said")) EXPECT_NE(m.value("text").toString(), "are you there?");
    EXPECT_EQ(Code(ann->Call(QJsonObject{{"type", "challenge"},
                                         {"name", "bob"},
                                         {"time", 60},
                                         {"increment", 0},
                                         {"rated", false},
                                         {"colour", "random"}})),
              "not-allowed");

    // A game's room is for its two players.
    auto carol = Connect("carol");
    const qint64 game = StartGame(*ann, *carol);
    // The room of a game is named after its number. Bob is refused because the game is between ann
    // and carol.
    const QString room = QStringLiteral("game:%1").arg(game);
    EXPECT_EQ(Code(bob->Call(QJsonObject{{"type", "join"}, {"room", room}})), "not-allowed");
    EXPECT_EQ(carol->Call(QJsonObject{{"type", "join"}, {"room", room}}).value("type").toString(), "joined");
    // Carol may speak in this room, so it is the length of the text that is refused.
    EXPECT_EQ(Code(carol->Call(QJsonObject{{"type", "say"}, {"room", room}, {"text", QString(501, 'x')}})),
              "bad-message");
}

TEST_P(ServerTest, ChallengesAreAnsweredOrWithdrawn) {
    auto ann = Connect("ann");
    auto bob = Connect("bob");
    // Sent three times, to be declined, withdrawn and accepted. The colour is the one the
    // challenger wants for herself.
    const QJsonObject challenge{{"type", "challenge"}, {"name", "BOB"},  {"time", 120},
                                {"increment", 1},      {"rated", false}, {"colour", "black"}};
    int id = ann->Call(challenge).value("challenge").toObject().value("id").toInt();
    EXPECT_EQ(bob->Next("challenge").value("challenge").toObject().value("from").toObject().value("name"), "ann");
    EXPECT_EQ(bob->Call(QJsonObject{{"type", "answer"}, {"challenge", id}, {"accept", false}}).value("type"), "ok");
    // The same message type as for a declined draw, but it carries the challenge's number instead
    // of a game's.
    EXPECT_EQ(ann->Next("declined").value("challenge").toInt(), id);
    id = ann->Call(challenge).value("challenge").toObject().value("id").toInt();
    EXPECT_EQ(ann->Call(QJsonObject{{"type", "withdraw"}, {"challenge", id}}).value("type"), "ok");
    EXPECT_EQ(bob->Next("withdrawn").value("challenge").toInt(), id);
    // A withdrawn challenge is gone for good, so an answer that comes too late starts no game.
    EXPECT_EQ(Code(bob->Call(QJsonObject{{"type", "answer"}, {"challenge", id}, {"accept", true}})), "not-found");
    // Each sending makes a new challenge, so its number is read again from the reply.
    id = ann->Call(challenge).value("challenge").toObject().value("id").toInt();
    bob->Call(QJsonObject{{"type", "answer"}, {"challenge", id}, {"accept", true}});
    const QJsonObject game = ann->Next("game");
    EXPECT_EQ(game.value("side").toString(), "black");
    EXPECT_EQ(game.value("time").toInt(), 120);
    EXPECT_FALSE(game.value("rated").toBool());
    EXPECT_EQ(Code(ann->Call(QJsonObject{{"type", "challenge"},
                                         {"name", "nobody"},
                                         {"time", 60},
                                         {"increment", 0},
                                         {"rated", false},
                                         {"colour", "random"}})),
              "not-found");
    const QJsonObject lobby = bob->Call(QJsonObject{{"type", "lobby"}, {"watch", true}});
    EXPECT_EQ(lobby.value("players").toArray().size(), 2);
    // Counts the games a player is in. Both players are in the same one, so it does not matter who
    // is listed first.
    EXPECT_EQ(lobby.value("players").toArray()[0].toObject().value("playing").toInt(), 1);
    const QJsonArray games = bob->Call(QJsonObject{{"type", "games"}}).value("games").toArray();
    ASSERT_EQ(games.size(), 1);
    // Ann asked for black, so bob has White.
    EXPECT_EQ(games[0].toObject().value("white").toString(), "bob");
}

// Runs every test of ServerTest once for each kind of database, with the kind as part of the
// test's name.
INSTANTIATE_TEST_SUITE_P(Databases, ServerTest, testing::Values(TDatabaseKind::SQLite, TDatabaseKind::PostgreSQL),
                         KindName);
// Only the tests declared with ShortGraceTest run here, not the inherited fixture's, and SQLite
// alone is used for them.
INSTANTIATE_TEST_SUITE_P(Databases, ShortGraceTest, testing::Values(TDatabaseKind::SQLite), KindName);

}  // namespace
}  // namespace servertest
