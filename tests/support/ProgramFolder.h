// A temporary program folder for running the real window in tests: Tarnvik.ini,
// Docs/ (index.dat and language files), Pics/ (0..19.bmp, BackG.bmp) and an
// empty Replays/. Single files can be overwritten or removed for bad-input cases.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace tarnvik {
class MainWindow;
}

namespace tarnvik::test {

class ScriptedDialogs;

class TestProgramFolder {
public:
    enum class TSource {
        // The staged game data when the build has staged it, generated otherwise.
        StagedIfAvailable,
        // Small generated files with known content (see below).
        Generated,
    };

    // Generated content: index.dat lists "English~en.txt" and "Čeština~cs.txt";
    // line n of en.txt is "EN n", of cs.txt "CS n" (67 lines each); their
    // guides are Guideen..html and Guidecs..html;
    // Tarnvik.ini holds -1, -1, 0, 0, 0, -1. Pictures are 40 x 40 with a
    // magenta (255, 0, 255) bottom-left pixel; BackG.bmp is 320 x 320 with
    // pure white and pure black squares.
    explicit TestProgramFolder(TSource source = TSource::StagedIfAvailable);
    // The same, created inside parentFolder instead of the system's temporary folder.
    TestProgramFolder(TSource source, const QString& parentFolder);

    QString Path() const { return dir_.path(); }
    QString FilePath(const QString& relative) const;
    bool UsesStagedData() const { return staged_; }

    // Writes lines, each followed by lineEnd, as UTF-8 (the system code page here).
    void WriteLines(const QString& relative, const QStringList& lines, const QByteArray& lineEnd = "\r\n") const;
    void WriteBytes(const QString& relative, const QByteArray& bytes) const;
    QByteArray ReadBytes(const QString& relative) const;
    // The file's lines, split at CR LF, CR or LF.
    QStringList ReadLines(const QString& relative) const;
    void Remove(const QString& relative) const;

    // The settings file with the given lines.
    void WriteSettings(const QStringList& lines) const { WriteLines("Tarnvik.ini", lines); }
    // A language file of count lines, line n reading prefix + " " + n.
    void WriteLanguage(const QString& fileName, const QString& prefix, int count = 67) const;

    // Generated picture files.
    static QByteArray PieceBitmap(int index);
    static QByteArray BackgroundBitmap();

private:
    void Fill(TSource source);
    void Generate() const;
    bool CopyStaged() const;

    QTemporaryDir dir_;
    bool staged_ = false;
};

// The window on a folder, answering through dialogs. Raises what the constructor raises.
std::unique_ptr<MainWindow> MakeWindow(const TestProgramFolder& folder, ScriptedDialogs& dialogs);

}  // namespace tarnvik::test
