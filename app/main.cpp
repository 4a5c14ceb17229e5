// The program's entry: the toolkit's usual application macro creates the
// application object and runs the event loop.
#include "app/calculatorapp.h"

wxIMPLEMENT_APP(CalculatorApp);
