#include "app/calculatorapp.h"

#include "app/calculatorframe.h"

bool CalculatorApp::OnInit()
{
    // The base OnInit is not called: the command line is not read.
    CalculatorFrame* frame = new CalculatorFrame(
        nullptr, 1, "Kelvane", wxDefaultPosition, wxDefaultSize,
        wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    SetTopWindow(frame);
    frame->Show();
    return true;
}

int CalculatorApp::OnExit()
{
    return 0;
}
