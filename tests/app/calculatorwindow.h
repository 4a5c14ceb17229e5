// The calculator window as the tests and the benchmarks open and drive it:
// made with the program's own style, its buttons pressed as a click presses
// them.
#pragma once

#include "app/calculatorframe.h"

#include <wx/textctrl.h>

namespace calculatortest {

const long FRAME_STYLE =
    wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL;

// A new calculator window, not shown yet.
inline CalculatorFrame* NewCalculatorFrame()
{
    return new CalculatorFrame(nullptr, 1, "Kelvane", wxDefaultPosition, wxDefaultSize, FRAME_STYLE);
}

// Presses the button with the id in the window, as a click does.
inline void Click(wxWindow* window, int id)
{
    wxWindow* button = window->FindWindow(id);
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

// Types a point into the two entries and presses "Add".
inline void AddPoint(CalculatorFrame* frame, const wxString& displacement, const wxString& force)
{
    frame->GetDisplacementEntry()->ChangeValue(displacement);
    frame->GetForceEntry()->ChangeValue(force);
    Click(frame, CalculatorFrame::ID_ADD);
}

}  // namespace calculatortest
