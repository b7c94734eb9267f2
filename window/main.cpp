// Entry point: the application titled "Tarnvik" and its one window. An error
// during start-up is shown in a box and the program ends; it always returns 0.
#include <memory>

#include "Application.h"
#include "Dialogs.h"
#include "TkError.h"
#include "UnitKS1.h"

int main(int argc, char** argv) {
    using namespace tarnvik;
    TkApplication app(argc, argv);
    TkApplication::setApplicationName(QStringLiteral("Tarnvik"));
    try {
        auto form = std::make_unique<TForm1>();
        form->showMaximized();
        TkApplication::exec();
    } catch (const std::exception& error) {
        TkQtDialogs().MessageBox(QStringLiteral("Tarnvik"), ErrorMessage(error));
    } catch (...) {
        TkQtDialogs().MessageBox(QStringLiteral("Tarnvik"), QStringLiteral("Unknown error."));
    }
    return 0;
}
