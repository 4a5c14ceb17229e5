#pragma once

#include <wx/app.h>

// The application object: creates the calculator window at start-up.
class CalculatorApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
};
