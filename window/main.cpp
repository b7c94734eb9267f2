// Entry point: the application titled "Tarnvik" and its one window. An error
// during start-up is shown in a box and the program ends; it always returns 0.
#include "Application.h"
#include "UnitKS1.h"

int main(int argc, char** argv) {
    tarnvik::TkApplication app(argc, argv);
    tarnvik::TkApplication::setApplicationName(QStringLiteral("Tarnvik"));
    return tarnvik::TForm1::Run();
}
