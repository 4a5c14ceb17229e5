#include "app/calculatorapp.h"

#include <wx/frame.h>

bool CalculatorApp::OnInit()
{
    // The base OnInit is not called: the command line is not read.
    wxFrame* frame = new wxFrame(nullptr, 1, "Kelvane");
    SetTopWindow(frame);
    frame->Show();
    return true;
}

int CalculatorApp::OnExit()
{
    return 0;
}
