// A window built on a generated program folder, with scripted dialogs.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "ProgramFolder.h"
#include "ScriptedDialogs.h"
#include "UnitKS1.h"

namespace tarnvik::test {

class WindowTest : public ::testing::Test {
protected:
    TestProgramFolder folder{TestProgramFolder::Source::Generated};
    ScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form;

    // Builds the window; a failure is a test failure.
    TForm1& Open() {
        form = MakeForm(folder, dialogs);
        return *form;
    }
    // Closes the window as the title bar's close button does.
    void Close() {
        form->close();
        form.reset();
    }
};

}  // namespace tarnvik::test
