// A window built on a generated program folder, with scripted dialogs.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "MainWindow.h"
#include "ProgramFolder.h"
#include "ScriptedDialogs.h"
#include "WindowProbe.h"

namespace tarnvik::test {

class WindowTest : public ::testing::Test {
protected:
    TestProgramFolder folder{TestProgramFolder::TSource::Generated};
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;

    // Builds the window; a failure is a test failure.
    MainWindow& Open() {
        window = MakeWindow(folder, dialogs);
        return *window;
    }
    // Closes the window as the title bar's close button does.
    void Close() {
        window->close();
        window.reset();
    }
};

}  // namespace tarnvik::test
