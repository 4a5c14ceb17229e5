// The program's entry: the environment the toolkit reads is settled, then
// the toolkit creates the application object and runs the event loop.
#include "app/calculatorapp.h"
#include "app/toolkitstart.h"

wxIMPLEMENT_APP_NO_MAIN(CalculatorApp);

int main(int argc, char** argv)
{
    PrepareToolkitStart();
    // As the toolkit's own entry does: no assertion dialogs in a release build.
    wxDISABLE_DEBUG_SUPPORT();
    return wxEntry(argc, argv);
}
