// The program's entry: the environment the toolkit reads is settled, then
// the toolkit creates the application object and runs the event loop.
#include "app/calculatorapp.h"
#include "app/toolkitstart.h"

#include <csignal>

wxIMPLEMENT_APP_NO_MAIN(CalculatorApp);

int main(int argc, char** argv)
{
    PrepareToolkitStart();
    // A write beyond the file size limit would end the program by SIGXFSZ
    // and take the user's table with it; ignored, the write fails with
    // EFBIG, which every save reports. The plot kit's writer survives the
    // signal on its own; this covers whatever else the program writes.
    std::signal(SIGXFSZ, SIG_IGN);
    // As the toolkit's own entry does: no assertion dialogs in a release build.
    wxDISABLE_DEBUG_SUPPORT();
    return wxEntry(argc, argv);
}
