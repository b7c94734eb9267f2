// The settings kept from run to run and the file Tarnvik.ini that holds them:
// read at start-up, written back when the window closes. The rest of the
// window sees values, not lines.
//
// Lines: 0 dark-square colour, 1 light-square colour, 2 language index,
// 3 computer-move button ("1" = shown), 4 a number carried unchanged,
// 5 selection colour, 6 optional text copied byte for byte. A colour line of
// exactly "-1" keeps the default colour. The lines after them were added
// later: a file without them, or with a value that does not fit, loads
// with the defaults: 7 the computer's depth, 8 its seconds per move,
// 9 Animate ("1" = on), 10 the clock's minutes per side (0 = no clock),
// 11 its increment in seconds, 12 the side last chosen against the computer
// (0 White, 1 Black), 13 the computer's level (0..3 the beginners, 4 classic,
// 5 strong), 14 the strong player's seconds per move.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

#include "TextLines.h"

namespace tarnvik {

struct Settings {
    QColor DarkSquares{0, 0, 0};
    QColor LightSquares{255, 255, 255};
    // The marks of the board: the frame, the grid lines, the targets, the last move.
    QColor Selection{0, 255, 0};
    // Index into the language list.
    int Language = 0;
    // The computer-move button is offered in games of two players.
    bool ComputerMoveButtonShown = false;
    // Line 4, written back as read.
    int KeptNumber = 0;
    // Moves slide for a second (the menu's box).
    bool Animate = true;
    // The computer's limits as the side choice shows them.
    int ComputerDepth = 12;
    int ComputerSeconds = 7;
    // The time control of new games: minutes per side (0: none) and seconds added per move.
    int ClockMinutes = 0;
    int ClockIncrement = 0;
    // The player's side last chosen against the computer.
    int PlayerSide = 0;
    // The computer's level as the side choice lists it, and the strong player's seconds.
    int ComputerLevel = 4;
    int StrongSeconds = 5;
};

// The ranges of the values of the lines after line 6.
constexpr int MinComputerDepth = 1;
constexpr int MaxComputerDepth = 32;
constexpr int MaxComputerSeconds = 999999;
constexpr int MaxClockMinutes = 600;
constexpr int MaxClockIncrement = 600;

// The settings file as read at start-up.
class SettingsFile {
public:
    // Reads the file. Raises TkError naming it when it cannot be read.
    explicit SettingsFile(const QString& path);
    // Lines 0, 1, 3, 4 and 5 into settings. Raises TkError naming the file
    // and the line when a line is missing or not a number. The later lines
    // are read when present and fitting, and left at their defaults otherwise.
    void ReadValues(Settings& settings) const;
    // Line 2: the index of one of the `languages` languages of the list at
    // listPath. Raises TkError naming both files when it is not.
    int Language(int languages, const QString& listPath) const;

private:
    QString path_;
    TkTextLines lines_;
};

// The file as written at close: six values, the bytes of line6 unchanged
// (an empty line when not given), then the later values.
QByteArray SettingsFileBytes(const Settings& settings, const QByteArray* line6);

// Writes the settings over the file at path, keeping the bytes of its seventh
// line. A file that has gone is written afresh; one that is there but cannot
// be read is left alone. The new content replaces the old file in one step or
// not at all; a link to a regular file elsewhere has that file replaced.
// Raises TkError naming the file on failure.
void WriteSettingsFile(const QString& path, const Settings& settings);

}  // namespace tarnvik
