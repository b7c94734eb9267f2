#pragma once

#include <QImage>

// The main menu's backdrop: a board in perspective fading into the dark, with
// pieces standing at its sides and a calm middle for the column of buttons.
QImage DrawMenuBackground(int width = 580, int height = 523);
