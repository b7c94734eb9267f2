// The program's files under faults and hostile input, through the real window:
// every start-up file spoiled the ways files get spoiled (missing, empty,
// short, junk, numbers that are no numbers), a full disk, symbolic links,
// named pipes and devices, files beyond their size limits, markup in language
// lines, languages that fail to load, the bytes of the seventh settings line,
// hostile bitmaps and record names. Each row spoils something and does what a
// player does; then every file that was there must be byte for byte as it was
// (apart from what the row lets change), nothing new may appear outside the
// program folder, the window must have answered within a few seconds, and the
// message must name the file. The full-disk rows mount a small tmpfs and run
// only as root. Damaged game records have their own table in the replay tests.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Controls.h"
#include "FileAccess.h"
#include "MainWindow.h"
#include "Picture.h"
#include "ProgramFolder.h"
#include "ScriptedDialogs.h"
#include "TkError.h"
#include "WindowProbe.h"

using namespace tarnvik;
using namespace tarnvik::test;

namespace {

// How long a player may wait for an answer.
constexpr qint64 AnswerMs = 5000;

std::string Std(const QString& path) { return NativePath(path).toStdString(); }

// What a folder tree holds: for each path its type and content (regular
// files by their bytes, or by size and time when too large to read), links by
// their target, devices by their number.
using Snapshot = std::map<std::string, std::string>;

void Walk(const std::string& path, Snapshot& out) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return;
    std::string what;
    if (S_ISDIR(st.st_mode)) {
        out[path] = "folder";
        if (DIR* dir = opendir(path.c_str())) {
            std::vector<std::string> names;
            while (const dirent* entry = readdir(dir))
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                    names.emplace_back(entry->d_name);
            closedir(dir);
            for (const std::string& name : names) Walk(path + "/" + name, out);
        }
        return;
    }
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        const ssize_t n = readlink(path.c_str(), target, sizeof target);
        what = "link " + std::string(target, n > 0 ? static_cast<std::size_t>(n) : 0);
    } else if (S_ISREG(st.st_mode)) {
        what = "file " + std::to_string(st.st_size) + " ";
        if (st.st_size > (std::int64_t{16} << 20)) {
            what += std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
        } else {
            QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
            if (file.open(QIODevice::ReadOnly))
                what += QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex().toStdString();
        }
    } else if (S_ISFIFO(st.st_mode)) {
        what = "pipe";
    } else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
        what = "device " + std::to_string(st.st_rdev);
    } else {
        what = "other";
    }
    out[path] = what;
}

// Removes a tree without following links (self-referring links included).
void RemoveTree(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        Snapshot inside;
        if (DIR* dir = opendir(path.c_str())) {
            while (const dirent* entry = readdir(dir))
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                    inside[path + "/" + entry->d_name];
            closedir(dir);
        }
        for (const auto& [child, unused] : inside) RemoveTree(child);
        rmdir(path.c_str());
    } else {
        unlink(path.c_str());
    }
}

// The named pipes of a tree.
void FindPipes(const std::string& path, std::vector<std::string>& pipes) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return;
    if (S_ISFIFO(st.st_mode)) pipes.push_back(path);
    if (!S_ISDIR(st.st_mode)) return;
    std::vector<std::string> names;
    if (DIR* dir = opendir(path.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.emplace_back(entry->d_name);
        closedir(dir);
    }
    for (const std::string& name : names) FindPipes(path + "/" + name, pipes);
}

// Once the time is up, opens every named pipe of a tree for reading and
// writing from a second thread, every second, so that a window blocked in
// opening one comes free and the test can report the hang.
class Watchdog {
public:
    Watchdog(const std::string& root, std::chrono::milliseconds budget) {
        thread_ = std::thread([this, root, budget] {
            std::unique_lock lock(mutex_);
            if (wake_.wait_for(lock, budget, [this] { return done_; })) return;
            fired_ = true;
            do {
                std::vector<std::string> pipes;
                FindPipes(root, pipes);
                for (const std::string& pipe : pipes) {
                    const int fd = open(pipe.c_str(), O_RDWR | O_NONBLOCK);
                    if (fd >= 0) close(fd);
                }
            } while (!wake_.wait_for(lock, std::chrono::seconds(1), [this] { return done_; }));
        });
    }
    ~Watchdog() { Stop(); }
    // True when the time ran out.
    bool Stop() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
        return fired_;
    }

private:
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    bool fired_ = false;
};

// A small tmpfs mounted over a folder for as long as it lives.
class SmallFileSystem {
public:
    // Empty when mounted; otherwise why not.
    QString Mount(const QString& folder, const char* size) {
        if (geteuid() != 0) return QStringLiteral("not running as root, so no file system can be mounted");
        const std::string options = std::string("size=") + size + ",mode=0755";
        if (mount("tarnvik-test", Std(folder).c_str(), "tmpfs", 0, options.c_str()) != 0)
            return QStringLiteral("mounting a tmpfs failed: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        folder_ = Std(folder);
        return QString();
    }
    ~SmallFileSystem() {
        if (!folder_.empty()) umount2(folder_.c_str(), MNT_DETACH);
    }

private:
    std::string folder_;
};

// Writes into path until the file system holding it has no room left.
void FillTheDisk(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const int fd = open(Std(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::vector<char> block(1 << 16, 'f');
    for (std::size_t size = block.size(); size > 0; size /= 2)
        while (write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    close(fd);
    // A new file beside it can be made, but cannot hold a byte.
    const std::string probe = Std(path) + ".probe";
    const int test = open(probe.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(test, 0);
    EXPECT_EQ(write(test, "x", 1), -1);
    EXPECT_EQ(errno, ENOSPC);
    close(test);
    unlink(probe.c_str());
}

QByteArray Junk(int size, unsigned seed) {
    std::mt19937 rng(seed);
    QByteArray bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

QByteArray Encoded(const QImage& image, const char* format = "BMP") {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A bitmap with the older 12-byte header, 24 bits a pixel.
QByteArray CoreHeaderBitmap(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    const int rowBytes = (image.width() * 3 + 3) / 4 * 4;
    QByteArray bytes(26, '\0');
    const auto put = [&](int offset, int value, int size) {
        for (int i = 0; i < size; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, 26 + rowBytes * image.height(), 4);
    put(10, 26, 4);
    put(14, 12, 4);
    put(18, image.width(), 2);
    put(20, image.height(), 2);
    put(22, 1, 2);
    put(24, 24, 2);
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            row[3 * x] = static_cast<char>(c.blue());
            row[3 * x + 1] = static_cast<char>(c.green());
            row[3 * x + 2] = static_cast<char>(c.red());
        }
        bytes += row;
    }
    return bytes;
}

// One row's world: a parent folder with the program folder and a folder
// outside it, the window and its dialogs.
struct Trial {
    QTemporaryDir root;
    SmallFileSystem disk;
    std::unique_ptr<TestProgramFolder> folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;
    QString startError;

    ~Trial() {
        window.reset();
        RemoveTree(Std(root.path() + "/outside"));
        if (folder) RemoveTree(Std(folder->Path()));
        folder.reset();
    }
    // A path named "prog/..." (the program folder) or "outside/...".
    QString P(const QString& relative) const {
        if (relative == "prog") return folder->Path();
        if (relative.startsWith("prog/")) return folder->FilePath(relative.mid(5));
        return QDir(root.path()).filePath(relative);
    }
    void Write(const QString& relative, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(P(relative)).absolutePath());
        QFile file(P(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QByteArray Read(const QString& relative) const {
        QFile file(P(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void Remove(const QString& relative) const { unlink(Std(P(relative)).c_str()); }
    void Link(const QString& relative, const QString& target) const {
        Remove(relative);
        ASSERT_EQ(symlink(Std(target).c_str(), Std(P(relative)).c_str()), 0) << strerror(errno);
    }
    void Fifo(const QString& relative) const {
        Remove(relative);
        ASSERT_EQ(mkfifo(Std(P(relative)).c_str(), 0600), 0) << strerror(errno);
    }
    void Sparse(const QString& relative, qint64 size) const {
        Write(relative, "");
        ASSERT_EQ(truncate(Std(P(relative)).c_str(), size), 0);
    }
    TFileType Type(const QString& relative) const { return FileTypeOf(Std(P(relative))); }

    void Start() {
        try {
            window = MakeWindow(*folder, dialogs);
        } catch (const TkError& error) {
            startError = error.Message();
        }
    }
    // The start as the program makes it, its error in the real message box,
    // whose buttons take their captions through the translator of Qt's
    // dialogs; the box is read and closed.
    QStringList realBoxButtons;
    void StartWithTheRealBox() {
        int polls = 0;
        std::function<void()> poll = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                // No box after a few seconds: the window has started; end it.
                if (++polls < 500) return QTimer::singleShot(10, poll);
                return QApplication::closeAllWindows();
            }
            startError = box->text();
            for (QAbstractButton* button : box->buttons()) realBoxButtons << button->text();
            box->reject();
        };
        QTimer::singleShot(0, poll);
        EXPECT_EQ(MainWindow::Run(GameFolders::Portable(folder->Path()), nullptr), 0);
    }
    // Ends a two-player game at once (White resigns) and answers the name
    // query as given; the record holds the one byte of the resignation.
    void FinishGame(std::initializer_list<std::optional<QString>> answers) {
        for (const auto& answer : answers) dialogs.InputAnswers.push_back(answer);
        Click(window.get(), "twoPlayersButton");
        Click(window.get(), "resignButton");
    }
    // Lists the records and releases the mouse over the item shown as text.
    void OpenRecord(const QString& text, const std::function<void()>& afterListing = {}) {
        Click(window.get(), "recordsButton");
        if (afterListing) afterListing();
        auto* list = Child<QListWidget>(window.get(), "recordList");
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        list->setCurrentItem(found.front());
        MouseEvent(list->viewport(), QEvent::MouseButtonRelease, QPoint(1, 1), Qt::LeftButton);
    }
    // Every message of a fault: the start-up error and every box but the
    // end-of-game message.
    QStringList Errors() const {
        QStringList errors;
        if (!startError.isEmpty()) errors << startError;
        for (const auto& message : dialogs.Messages)
            if (message.Caption != "EN 20") errors << message.Text;
        return errors;
    }
};

struct Row {
    const char* name;
    // Before the window is made; spoil after it was made (skipped for rows
    // whose action is the start itself).
    std::function<void(Trial&)> prepare = {};
    std::function<void(Trial&)> spoil = {};
    std::function<void(Trial&)> act = {};
    // The file every message must name ("prog/..." or "outside/..."); empty
    // when nothing may be reported.
    QString names = {};
    // Paths that may change or appear.
    QStringList changes = {};
    std::function<void(Trial&)> check = {};
    bool fullDisk = false;
    bool startIsTheAct = false;
    // A text every message must hold as well (the line, the value), or that
    // names the fault when the message names no file of the program.
    QString says = {};
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

void Close(Trial& r) { EXPECT_TRUE(r.window->close()) << "the window did not close"; }

const QStringList TwoSettingsLines{"-1", "-1", "0", "0", "0", "-1"};
const QByteArray SeventhLine("\xff\xfe caf\xe9 \x80~ text", 15);

std::vector<Row> Rows() {
    std::vector<Row> rows;
    const auto start = [](Trial& r) { r.Start(); };
    const auto add = [&](Row row) { rows.push_back(std::move(row)); };
    const auto startRow = [&](const char* name, std::function<void(Trial&)> prepare, QString names,
                              std::function<void(Trial&)> check = {}) {
        Row row{name, std::move(prepare), {}, start, std::move(names), {}, std::move(check)};
        row.startIsTheAct = true;
        add(std::move(row));
    };
    // A spoiled start-up file: the start is refused with a message that names
    // the file (when given) and says what is wrong, or, with neither, the
    // window starts and a game can begin.
    const auto startFile = [&](const char* name, std::function<void(Trial&)> prepare, QString names,
                               QString says = {}) {
        Row row{name, std::move(prepare), {}, start, std::move(names)};
        row.says = std::move(says);
        row.startIsTheAct = true;
        if (row.names.isEmpty() && row.says.isEmpty())
            row.check = [](Trial& r) {
                ASSERT_TRUE(r.window);
                r.window->show();
                Click(r.window.get(), "twoPlayersButton");
                EXPECT_EQ(r.window->Game().Board().RootMoveCount(), 25);
            };
        add(std::move(row));
    };
    const auto settings = [](QStringList lines) { return [lines](Trial& r) { r.folder->WriteSettings(lines); }; };
    const auto bytes = [](QString file, QByteArray content) {
        return [file, content](Trial& r) { r.Write(file, content); };
    };
    const auto remove = [](QString file) { return [file](Trial& r) { r.Remove(file); }; };

    // --- Every start-up file spoiled.
    const QString ini = QStringLiteral("prog/Tarnvik.ini");
    startFile("SettingsMissing", remove(ini), ini);
    startFile("SettingsEmpty", bytes(ini, ""), ini, "line 0 is missing");
    startFile("SettingsOfFiveLines", settings({"-1", "-1", "0", "0", "0"}), ini, "line 5 is missing");
    startFile("SettingsColourNotANumber", settings({"black", "-1", "0", "0", "0", "-1"}), ini, "line 0: 'black'");
    startFile("SettingsColourWithABlank", settings({"-1", " -1", "0", "0", "0", "-1"}), ini, "line 1: ' -1'");
    startFile("SettingsColourInHex", settings({"-1", "-1", "0", "0", "0", "0xFF"}), ini, "line 5: '0xFF'");
    startFile("SettingsColourPast32Bits", settings({"4294967296", "-1", "0", "0", "0", "-1"}), ini,
              "line 0: '4294967296'");
    startFile("SettingsLanguageNotANumber", settings({"-1", "-1", "one", "0", "0", "-1"}), ini, "line 2: 'one'");
    startFile("SettingsCarriedNumberNotANumber", settings({"-1", "-1", "0", "0", "1.5", "-1"}), ini, "line 4: '1.5'");
    startFile("SettingsCarriedNumberTooLarge", settings({"-1", "-1", "0", "0", "99999999999999999999", "-1"}), ini,
              "line 4: '99999999999999999999'");
    startFile("SettingsOfBinaryJunk", bytes(ini, Junk(4096, 1)), ini);
    startFile("SettingsWithJunkInALine", bytes(ini, "-1\r\n-1\r\n\x01\xff\r\n0\r\n0\r\n-1\r\n"), ini, "line 2");
    startFile(
        "SettingsOfManyLines",
        [](Trial& r) {
            QStringList lines{"-1", "-1", "0", "0", "0", "-1"};
            for (int i = 0; i < 10000; ++i) lines << "x";
            r.folder->WriteSettings(lines);
        },
        "");

    const QString list = QStringLiteral("prog/Docs/index.dat");
    startFile("LanguageListMissing", remove(list), list);
    startFile("LanguageListOfEmptyLines", bytes(list, "\r\n\r\n"), "", "The language list names no file");
    startFile("LanguageWithoutAFileField", bytes(list, "English\r\n"), "", "The language list names no file");
    startFile("LanguageFileUpTheTree", bytes(list, "English~../Tarnvik.ini\r\n"), "", "\"../Tarnvik.ini\" is refused");
    startFile("LanguageFileAbsolute", bytes(list, "English~/etc/passwd\r\n"), "", "\"/etc/passwd\" is refused");
    startFile("LanguageListOfBinaryJunk", bytes(list, Junk(2048, 2)), "", "Docs");

    const QString english = QStringLiteral("prog/Docs/en.txt");
    startFile("LanguageFileMissing", remove(english), english);
    // The box of a failed start asks the translator for its button's caption
    // once the window that failed is gone: the built-in English.
    {
        Row row{"ALanguageFileMissingInTheRealBox",
                remove(english),
                {},
                [](Trial& r) { r.StartWithTheRealBox(); },
                english,
                {},
                [](Trial& r) { EXPECT_EQ(r.realBoxButtons, QStringList{"OK"}); }};
        row.startIsTheAct = true;
        add(std::move(row));
    }
    startFile(
        "LanguageFileOf66Lines", [](Trial& r) { r.folder->WriteLanguage("en.txt", "EN", 66); }, english,
        "line 66 is missing");
    startFile("LanguageFileOfBinaryJunk", bytes(english, Junk(3000, 3)), english, "is missing");
    startFile(
        "LanguageFileOfJunkLines",
        [](Trial& r) {
            QByteArray junk;
            for (int i = 0; i < 80; ++i) junk += Junk(40, 100 + i).replace('\r', 'r').replace('\n', 'n') + "\r\n";
            r.Write("prog/Docs/en.txt", junk);
        },
        "");

    startFile("PiecePictureMissing", remove("prog/Pics/7.bmp"), "prog/Pics/7.bmp");
    startFile("PiecePictureTruncated", bytes("prog/Pics/3.bmp", TestProgramFolder::PieceBitmap(3).left(70)),
              "prog/Pics/3.bmp");
    startFile("PiecePictureEmpty", bytes("prog/Pics/19.bmp", ""), "prog/Pics/19.bmp");
    startFile("PiecePictureThatIsNoBitmap",
              bytes("prog/Pics/4.bmp", Encoded(QImage(40, 40, QImage::Format_RGB32), "PNG")), "prog/Pics/4.bmp");
    startFile(
        "PiecePictureOfAnotherDepth",
        [](Trial& r) {
            QImage image(40, 40, QImage::Format_Indexed8);
            image.setColorCount(2);
            image.setColor(0, qRgb(255, 0, 255));
            image.setColor(1, qRgb(10, 200, 10));
            image.fill(0);
            r.Write("prog/Pics/8.bmp", Encoded(image));
        },
        "");
    startFile("BackgroundMissing", remove("prog/Pics/BackG.bmp"), "prog/Pics/BackG.bmp");
    startFile("BackgroundOfBinaryJunk", bytes("prog/Pics/BackG.bmp", Junk(5000, 4)), "prog/Pics/BackG.bmp");
    startFile(
        "BackgroundOfOnePixel",
        [](Trial& r) {
            QImage image(1, 1, QImage::Format_RGB888);
            image.fill(Qt::white);
            r.Write("prog/Pics/BackG.bmp", Encoded(image));
        },
        "");

    // --- A full disk: every save keeps the old file and tells the player.
    add({"FullDiskKeepsTheSettings",
         {},
         [](Trial& r) { FillTheDisk(r.P("outside/filler")); },
         Close,
         "prog/Tarnvik.ini",
         {},
         {},
         true});
    add({"FullDiskKeepsAnOldRecordAndAsksAgain",
         [](Trial& r) { r.Write("prog/Replays/old.gam", QByteArray(40, '\x07')); },
         [](Trial& r) { FillTheDisk(r.P("outside/filler")); },
         [](Trial& r) {
             r.FinishGame({QStringLiteral("old"), std::nullopt});
         },
         "prog/Replays/old.gam",
         {},
         [](Trial& r) { EXPECT_EQ(r.dialogs.Queries.size(), 2u); },
         true});
    add({"FullDiskLeavesNoNewRecordBehind",
         {},
         [](Trial& r) { FillTheDisk(r.P("outside/filler")); },
         [](Trial& r) {
             r.FinishGame({QStringLiteral("new"), std::nullopt});
         },
         "prog/Replays/new.gam",
         {},
         [](Trial& r) { EXPECT_EQ(r.dialogs.Queries.size(), 2u); },
         true});

    // --- Symbolic links.
    add({"ARecordIsNeverWrittenThroughALink",
         [](Trial& r) {
             r.Write("outside/victim.gam", "victim");
             r.Link("prog/Replays/linked.gam", r.P("outside/victim.gam"));
         },
         {},
         [](Trial& r) {
             r.FinishGame({QStringLiteral("linked"), QStringLiteral("other")});
         },
         "prog/Replays/linked.gam",
         {"prog/Replays/other.gam"},
         [](Trial& r) {
             EXPECT_EQ(r.dialogs.Queries.size(), 2u);
             EXPECT_EQ(r.Read("prog/Replays/other.gam"), "c");
         }});
    add({"ADanglingRecordLinkCreatesNothingOutside",
         [](Trial& r) {
             QDir().mkpath(r.P("outside"));
             r.Link("prog/Replays/dangling.gam", r.P("outside/created.gam"));
         },
         {},
         [](Trial& r) {
             r.FinishGame({QStringLiteral("dangling"), std::nullopt});
         },
         "prog/Replays/dangling.gam"});
    add({"SettingsLinkedToARegularFileAreWrittenThere",
         [](Trial& r) {
             r.Write("outside/Tarnvik.ini", r.Read("prog/Tarnvik.ini"));
             r.Link("prog/Tarnvik.ini", r.P("outside/Tarnvik.ini"));
         },
         {},
         Close,
         "",
         {"outside/Tarnvik.ini"},
         [](Trial& r) {
             EXPECT_EQ(r.Type("prog/Tarnvik.ini"), TFileType::Link);
             EXPECT_TRUE(r.Read("outside/Tarnvik.ini").startsWith("0\r\n16777215\r\n0\r\n0\r\n0\r\n65280\r\n"));
         }});
    add({"SettingsLinkedToADeviceAreNotWritten",
         {},
         [](Trial& r) {
             QDir().mkpath(r.P("outside"));
             if (mknod(Std(r.P("outside/null")).c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                 GTEST_SKIP() << "cannot make a device node here: " << strerror(errno);
             r.Link("prog/Tarnvik.ini", r.P("outside/null"));
         },
         Close,
         "prog/Tarnvik.ini",
         {},
         [](Trial& r) { EXPECT_EQ(r.Type("outside/null"), TFileType::Device); }});
    add({"SettingsLinkedToANamedPipeAreNotWritten",
         {},
         [](Trial& r) {
             QDir().mkpath(r.P("outside"));
             r.Fifo("outside/pipe");
             r.Link("prog/Tarnvik.ini", r.P("outside/pipe"));
         },
         Close,
         "prog/Tarnvik.ini"});
    add({"ADanglingSettingsLinkCreatesNothingOutside",
         {},
         [](Trial& r) {
             QDir().mkpath(r.P("outside"));
             r.Link("prog/Tarnvik.ini", r.P("outside/none.ini"));
         },
         Close,
         "prog/Tarnvik.ini"});

    // --- Named pipes and devices are refused at once.
    startRow(
        "SettingsThatAreANamedPipe", [](Trial& r) { r.Fifo("prog/Tarnvik.ini"); }, "prog/Tarnvik.ini");
    startRow(
        "ALanguageFileThatIsANamedPipe", [](Trial& r) { r.Fifo("prog/Docs/en.txt"); }, "prog/Docs/en.txt");
    startRow(
        "ALanguageListThatIsANamedPipe", [](Trial& r) { r.Fifo("prog/Docs/index.dat"); }, "prog/Docs/index.dat");
    startRow(
        "APictureThatIsANamedPipe", [](Trial& r) { r.Fifo("prog/Pics/7.bmp"); }, "prog/Pics/7.bmp");
    startRow(
        "ALanguageFileLinkedToDevZero", [](Trial& r) { r.Link("prog/Docs/en.txt", "/dev/zero"); }, "prog/Docs/en.txt");
    add({"ALanguageChosenAtRunTimeThatIsANamedPipe",
         {},
         [](Trial& r) { r.Fifo("prog/Docs/cs.txt"); },
         [](Trial& r) { Child<QComboBox>(r.window.get(), "languageBox")->setCurrentIndex(1); },
         "prog/Docs/cs.txt",
         {},
         [](Trial& r) { EXPECT_EQ(Child<QComboBox>(r.window.get(), "languageBox")->currentText(), "English"); }});
    add({"ARecordThatIsANamedPipe",
         [](Trial& r) { r.Fifo("prog/Replays/pipe.gam"); },
         {},
         [](Trial& r) { r.OpenRecord("pipe"); },
         "prog/Replays/pipe.gam",
         {},
         [](Trial& r) { EXPECT_FALSE(r.window->Game().IsReplay()); }});
    add({"ARecordSwappedForANamedPipeAfterListing",
         [](Trial& r) { r.Write("prog/Replays/game.gam", "c"); },
         {},
         [](Trial& r) { r.OpenRecord("game", [&r] { r.Fifo("prog/Replays/game.gam"); }); },
         "prog/Replays/game.gam",
         {"prog/Replays/game.gam"},
         [](Trial& r) { EXPECT_FALSE(r.window->Game().IsReplay()); }});

    // --- Size limits, checked before reading.
    startRow(
        "SettingsOfThreeGigabytes", [](Trial& r) { r.Sparse("prog/Tarnvik.ini", qint64{3} << 30); }, "prog/Tarnvik.ini",
        [](Trial& r) { EXPECT_TRUE(r.startError.contains("65536")) << r.startError.toStdString(); });
    startRow(
        "ALanguageFileOfThreeGigabytes", [](Trial& r) { r.Sparse("prog/Docs/en.txt", qint64{3} << 30); },
        "prog/Docs/en.txt");
    startRow(
        "ALanguageListOverItsLimit", [](Trial& r) { r.Sparse("prog/Docs/index.dat", 1 << 20); }, "prog/Docs/index.dat");
    startRow(
        "APictureOverItsLimit", [](Trial& r) { r.Sparse("prog/Pics/BackG.bmp", qint64{200} << 20); },
        "prog/Pics/BackG.bmp");
    add({"ARecordOverItsLimit",
         [](Trial& r) { r.Sparse("prog/Replays/huge.gam", (1 << 20) + 1); },
         {},
         [](Trial& r) { r.OpenRecord("huge"); },
         "prog/Replays/huge.gam"});

    // --- Language lines are plain text wherever they are shown.
    startRow(
        "MarkupInLanguageLinesIsShownAsItStands",
        [](Trial& r) {
            QStringList lines;
            for (int n = 0; n < 67; ++n) lines << QStringLiteral("<b>%1</b><img src=\"/dev/zero\"><h1>x</h1>").arg(n);
            r.folder->WriteLines("Docs/en.txt", lines);
        },
        "",
        [](Trial& r) {
            ASSERT_TRUE(r.window);
            for (QLabel* label : r.window->findChildren<QLabel*>())
                EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
            EXPECT_EQ(Child<QLabel>(r.window.get(), "coloursHeading")->text(),
                      "<b>25</b><img src=\"/dev/zero\"><h1>x</h1>");
        });

    // --- A language that fails to load at run time leaves the one in use.
    add({"AShortLanguageChosenAtRunTimeIsNotKept",
         [](Trial& r) { r.folder->WriteLanguage("cs.txt", "CS", 66); },
         {},
         [](Trial& r) {
             Child<QComboBox>(r.window.get(), "languageBox")->setCurrentIndex(1);
             r.FinishGame({std::nullopt});
             Close(r);
         },
         "prog/Docs/cs.txt",
         {"prog/Tarnvik.ini"},
         [](Trial& r) {
             EXPECT_TRUE(r.dialogs.Messages.back().Text.startsWith("EN 19EN 16\n"));
             EXPECT_EQ(r.folder->ReadLines("Tarnvik.ini").value(2), "0");
         }});

    // --- The seventh settings line is copied byte for byte.
    add({"TheSeventhSettingsLineIsKeptByteForByte",
         [](Trial& r) {
             r.Write("prog/Tarnvik.ini", "-1\r\n-1\r\n0\r\n0\r\n0\r\n-1\r\n" + SeventhLine + "\r\ndropped\r\n");
         },
         {},
         Close,
         "",
         {"prog/Tarnvik.ini"},
         [](Trial& r) {
             // The later lines follow the seventh.
             EXPECT_TRUE(r.Read("prog/Tarnvik.ini")
                             .startsWith("0\r\n16777215\r\n0\r\n0\r\n0\r\n65280\r\n" + SeventhLine + "\r\n"));
         }});

    // --- Start-up errors name the file, the line and the value.
    const auto namesTheListToo = [](const char* value) {
        return [value](Trial& r) {
            EXPECT_TRUE(r.startError.contains("line 2: " + QString(value) + " names no language"))
                << r.startError.toStdString();
            EXPECT_TRUE(r.startError.contains(r.P("prog/Docs/index.dat"))) << r.startError.toStdString();
        };
    };
    startRow(
        "ALanguageNumberPastTheList",
        [](Trial& r) {
            r.folder->WriteSettings({"-1", "-1", "2", "0", "0", "-1"});
        },
        "prog/Tarnvik.ini", namesTheListToo("2"));
    startRow(
        "ANegativeLanguageNumber",
        [](Trial& r) {
            r.folder->WriteSettings({"-1", "-1", "-1", "0", "0", "-1"});
        },
        "prog/Tarnvik.ini", namesTheListToo("-1"));
    startRow(
        "AnEmptyLanguageList", [](Trial& r) { r.Write("prog/Docs/index.dat", ""); }, "prog/Tarnvik.ini",
        namesTheListToo("0"));

    // --- Hostile and old bitmaps.
    startRow(
        "ABitmapClaimingTheLargestSizes",
        [](Trial& r) {
            QByteArray bytes = TestProgramFolder::PieceBitmap(5).left(118);
            for (int offset : {18, 22}) bytes.replace(offset, 4, QByteArray("\xff\xff\xff\x7f", 4));
            bytes.replace(28, 2, QByteArray("\xff\xff", 2));
            r.Write("prog/Pics/5.bmp", bytes);
        },
        "prog/Pics/5.bmp");
    startRow(
        "BitmapsWithTheOlderHeader",
        [](Trial& r) {
            for (int i : {0, 10})
                r.Write(QStringLiteral("prog/Pics/%1.bmp").arg(i),
                        CoreHeaderBitmap(QImage::fromData(TestProgramFolder::PieceBitmap(i), "BMP")));
        },
        "",
        [](Trial& r) {
            ASSERT_TRUE(r.window);
            // The black pawn's picture control shows the picture as drawn from the original pixels.
            TkPicture expected;
            expected.Assign(QImage::fromData(TestProgramFolder::PieceBitmap(10), "BMP"));
            expected.SetTransparent(true);
            EXPECT_EQ(Child<TkImage>(r.window.get(), "blackPawnImage")->Image(), expected.Drawable());
        });

    // --- The new files of saves cut short go at the next start, and nothing else.
    add({"FilesLeftBySavesCutShortAreRemovedAtStart",
         [](Trial& r) {
             r.Write("prog/.Tarnvik.ini.ab12cd34", "left");
             r.Write("prog/Replays/.game 1.gam.ab12cd34", "left");
             r.Write("prog/Replays/.notes.txt.ab12cd34", "kept");
             r.Write("outside/.x.gam.ab12cd34", "outside");
             r.Link("prog/Replays/.y.gam.ab12cd34", r.P("outside/.x.gam.ab12cd34"));
         },
         {},
         start,
         "",
         {"prog/.Tarnvik.ini.ab12cd34", "prog/Replays/.game 1.gam.ab12cd34"},
         [](Trial& r) {
             ASSERT_TRUE(r.window) << r.startError.toStdString();
             EXPECT_EQ(r.Type("prog/.Tarnvik.ini.ab12cd34"), TFileType::Missing);
             EXPECT_EQ(r.Type("prog/Replays/.game 1.gam.ab12cd34"), TFileType::Missing);
         },
         false,
         true});

    // --- Every record is listed, readably, and an unreadable folder is reported.
    add({"RecordNamesInAnyEncodingAreListedAndOpen",
         [](Trial& r) {
             for (const QByteArray& name : {QByteArray("caf\xe9.gam"), QByteArray("one\ntwo.gam")}) {
                 const int fd =
                     open((NativePath(r.P("prog/Replays")) + "/" + name).constData(), O_WRONLY | O_CREAT, 0644);
                 ASSERT_GE(fd, 0);
                 ASSERT_EQ(write(fd, "c", 1), 1);
                 close(fd);
             }
         },
         {},
         [](Trial& r) {
             Click(r.window.get(), "recordsButton");
             auto* list = Child<QListWidget>(r.window.get(), "recordList");
             ASSERT_EQ(list->count(), 2);
             EXPECT_EQ(list->findItems(QStringLiteral("one\u240Atwo"), Qt::MatchExactly).size(), 1);
             r.OpenRecord(QStringLiteral("caf\\xe9"));
             EXPECT_TRUE(r.window->Game().IsReplay());
         },
         ""});
    add({"AnUnreadableReplaysFolderIsReported",
         [](Trial& r) {
             QDir(r.P("prog/Replays")).removeRecursively();
             r.Link("prog/Replays", r.P("prog/Replays"));
         },
         {},
         [](Trial& r) { Click(r.window.get(), "recordsButton"); },
         "prog/Replays",
         {},
         [](Trial& r) { EXPECT_TRUE(Child(r.window.get(), "recordList")->isVisibleTo(r.window.get())); }});
    return rows;
}

class FileFault : public ::testing::TestWithParam<Row> {};

TEST_P(FileFault, OldFilesStayNothingIsWrittenOutsideAndTheMessageNamesTheFile) {
    const Row& row = GetParam();
    Trial r;
    ASSERT_TRUE(r.root.isValid());
    if (row.fullDisk) {
        const QString why = r.disk.Mount(r.root.path(), "2m");
        if (!why.isEmpty()) GTEST_SKIP() << "a full disk needs a small file system of its own: " << why.toStdString();
    }
    r.folder = std::make_unique<TestProgramFolder>(TestProgramFolder::TSource::Generated, r.root.path());
    if (row.prepare) row.prepare(r);
    if (HasFatalFailure() || IsSkipped()) return;
    if (!row.startIsTheAct) {
        r.Start();
        ASSERT_TRUE(r.window) << r.startError.toStdString();
        if (row.spoil) row.spoil(r);
        if (HasFatalFailure() || IsSkipped()) return;
    }

    Snapshot before;
    Walk(Std(r.root.path()), before);
    QElapsedTimer clock;
    clock.start();
    Watchdog watchdog(Std(r.root.path()), std::chrono::milliseconds(AnswerMs * 2));
    // Temporary files would land beside the program folder, where they show.
    const QByteArray systemTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", r.root.path().toLocal8Bit());
    row.act(r);
    if (systemTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", systemTemp);
    const bool hung = watchdog.Stop();
    const qint64 elapsed = clock.elapsed();
    EXPECT_FALSE(hung) << "the window blocked";
    EXPECT_LT(elapsed, AnswerMs) << "the window took " << elapsed << " ms";
    Snapshot after;
    Walk(Std(r.root.path()), after);

    // Old files byte for byte; nothing new but what the row allows.
    std::vector<std::string> allowed;
    for (const QString& change : row.changes) allowed.push_back(Std(r.P(change)));
    const auto mayChange = [&](const std::string& path) {
        return std::find(allowed.begin(), allowed.end(), path) != allowed.end();
    };
    for (const auto& [path, what] : before) {
        if (mayChange(path)) continue;
        const auto now = after.find(path);
        EXPECT_TRUE(now != after.end() && now->second == what) << "changed or removed: " << path;
    }
    for (const auto& [path, what] : after) EXPECT_TRUE(before.count(path) || mayChange(path)) << "appeared: " << path;

    const QStringList errors = r.Errors();
    if (row.names.isEmpty() && row.says.isEmpty()) {
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    } else {
        EXPECT_FALSE(errors.isEmpty()) << "nothing was reported";
        for (const QString& error : errors) {
            if (!row.names.isEmpty()) {
                EXPECT_TRUE(error.contains('"' + r.P(row.names) + '"')) << error.toStdString();
            }
            EXPECT_TRUE(error.contains(row.says)) << error.toStdString();
        }
    }
    if (row.check) row.check(r);
}

INSTANTIATE_TEST_SUITE_P(Rows, FileFault, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
