// The calculator's main window: the point table and its list, the unit
// switch and conversion, the stored-energy results, the data file and the
// graph settings.
#pragma once

#include "app/forcepoint.h"
#include "app/pointlist.h"
#include "app/pointtable.h"
#include "graph/displayframe.h"

#include <wx/frame.h>
#include <wx/weakref.h>

#include <memory>
#include <string>

class wxBoxSizer;
class wxButton;
class wxCommandEvent;
class wxCloseEvent;
class wxDialog;
class wxFileDialog;
class wxListCtrl;
class wxListEvent;
class wxMenuBar;
class wxPanel;
class wxRadioBox;
class wxShowEvent;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

class CalculatorFrame : public wxFrame {
public:
    // Window, menu and control ids.
    enum {
        ID_MENU_NEW = 1001,
        ID_MENU_OPEN = 1002,
        ID_MENU_SAVE = 1003,
        ID_MENU_EXIT = 1004,
        ID_MENU_ABOUT = 1005,
        ID_GENERATE = 1100,
        ID_NEW = 1101,
        ID_SAVE = 1102,
        ID_OPEN = 1103,
        ID_UPDATE = 1104,
        ID_REMOVE = 1105,
        ID_ADD = 1106,
        ID_CONVERT = 1107,
        ID_CALCULATE = 1109,
        ID_EXIT = 1110,
        ID_FORCE_LABEL = 1203,
        ID_DISPLACEMENT_LABEL = 1204,
        ID_GRAPH_TITLE_LABEL = 1205,
        ID_RESOLUTION_LABEL = 1206,
        ID_BY_LABEL = 1207,
        ID_ENERGY_LABEL = 1208,
        ID_ENERGY_PER_FORCE_LABEL = 1209,
        ID_Y_RESOLUTION = 1301,
        ID_X_RESOLUTION = 1302,
        ID_POINT_ENTRY = 1303,  // shared by the displacement and force entries
        ID_TITLE = 1304,
        ID_ENERGY = 1305,
        ID_ENERGY_PER_FORCE = 1306,
        ID_DATA_BOX = 1401,
        ID_DATA_FIELDS_BOX = 1402,
        ID_CONVERT_BOX = 1403,
        ID_GRAPH_BOX = 1404,
        ID_RESULTS_BOX = 1405,
        ID_POINT_LIST = 1501,
        ID_UNITS = 1601,
        ID_PANEL = 1701
    };

    // The initial graph widths and heights "Generate" accepts. The largest is
    // far beyond any screen, and small enough that no size computation of the
    // graph window can overflow an int.
    static constexpr long MIN_X_RESOLUTION = 300;
    static constexpr long MIN_Y_RESOLUTION = 200;
    static constexpr long MAX_RESOLUTION = 10000;

    CalculatorFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                    const wxPoint& pos, const wxSize& size, long style);
    ~CalculatorFrame() override;

    // Length and force conversions between the two unit systems, as the
    // table converts them (PointTable).
    static double ConvertLength(double value, bool towardEnglish);
    static double ConvertForce(double value, bool towardEnglish);

    // Reads a typed number and rounds it to two decimals: outText is the
    // two-decimal text and outValue the double read back from it. False, with
    // nothing changed, when the text is not a finite number.
    static bool NormalizeEntry(const wxString& text, wxString& outText, double& outValue);

    // The table in the units shown, and its copy in the other units (NULL
    // until the first conversion, and again after a change of units, "New"
    // or reading a file).
    const ForcePointMap& GetPoints() const { return m_table.Points(); }
    const ForcePointMap* GetOtherUnitPoints() const { return m_table.OtherUnitPoints(); }
    bool IsMetric() const;

    PointList* GetPointList() const { return m_pointList; }
    wxTextCtrl* GetDisplacementEntry() const { return m_displacementEntry; }
    wxTextCtrl* GetForceEntry() const { return m_forceEntry; }
    wxFileDialog* GetSaveDialog() const { return m_saveDialog; }
    wxFileDialog* GetOpenDialog() const { return m_openDialog; }
    wxDialog* GetAboutDialog() const { return m_aboutDialog; }

private:
    void CreateControls();
    void CreateMenus();
    void CreateAboutDialog();
    void BuildLayout();
    void ApplyNaturalSizes();
    void OnFirstShow(wxShowEvent& event);

    void OnClose(wxCloseEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnEnterPressed(wxCommandEvent& event);
    void OnNew(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnUnitsChanged(wxCommandEvent& event);
    void OnGenerate(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnUpdate(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);
    void OnConvert(wxCommandEvent& event);
    void OnCalculate(wxCommandEvent& event);
    void OnListItemSelected(wxListEvent& event);

    void ShowMessage(const wxString& text);

    // Reads both entries; shows the message of the first one that is not a
    // number and returns false.
    bool ReadEntries(double& x, double& y, wxString& xText, wxString& yText);
    // Puts the normalised texts into the entries and says the displacement is
    // taken.
    void RefuseTakenDisplacement(const wxString& xText, const wxString& yText);
    // The first selected row, or -1 after saying that none is selected.
    long SelectedRow();
    // Inserts a point into the table and its row into the list, then empties
    // the entries for the next point.
    void AddPointAndRow(double x, double y);

    long InsertListRow(long row, const wxString& text);
    void SetListCell(long row, int column, const wxString& text);
    double GetListValue(long row, int column) const;
    void RefreshList();

    void UpdateUnitLabels();
    void ClearResults();

    // The file's bytes for the table and the units shown.
    std::string FileBytes() const;

    // Opens a graph window of the given initial client size on a snapshot of
    // the table.
    void OpenGraphWindow(int width, int height);

    wxPanel* m_panel = nullptr;
    wxFileDialog* m_saveDialog = nullptr;
    wxFileDialog* m_openDialog = nullptr;
    wxDialog* m_aboutDialog = nullptr;
    // Cleared by the toolkit when the user closes that window, so it never
    // points at a window that is gone.
    wxWeakRef<DisplayFrame> m_lastDisplayFrame;
    wxMenuBar* m_menuBar = nullptr;
    wxButton* m_newButton = nullptr;
    wxButton* m_saveButton = nullptr;
    wxButton* m_openButton = nullptr;
    wxButton* m_updateButton = nullptr;
    wxButton* m_removeButton = nullptr;
    wxButton* m_addButton = nullptr;
    wxButton* m_convertButton = nullptr;
    wxButton* m_generateButton = nullptr;
    wxButton* m_calculateButton = nullptr;
    wxButton* m_exitButton = nullptr;
    wxStaticText* m_forceLabel = nullptr;
    wxStaticText* m_displacementLabel = nullptr;
    wxStaticText* m_graphTitleLabel = nullptr;
    wxStaticText* m_resolutionLabel = nullptr;
    wxStaticText* m_byLabel = nullptr;
    wxStaticText* m_energyLabel = nullptr;
    wxStaticText* m_energyPerForceLabel = nullptr;
    wxTextCtrl* m_yResolutionEntry = nullptr;
    wxTextCtrl* m_xResolutionEntry = nullptr;
    wxTextCtrl* m_forceEntry = nullptr;
    wxTextCtrl* m_displacementEntry = nullptr;
    wxTextCtrl* m_titleEntry = nullptr;
    wxTextCtrl* m_energyField = nullptr;
    wxTextCtrl* m_energyPerForceField = nullptr;
    PointList* m_pointList = nullptr;
    wxRadioBox* m_unitsRadio = nullptr;
    wxStaticBox* m_dataBox = nullptr;
    wxStaticBox* m_dataFieldsBox = nullptr;
    wxStaticBox* m_convertBox = nullptr;
    wxStaticBox* m_resultsBox = nullptr;
    wxStaticBox* m_graphBox = nullptr;
    PointTable m_table;

    wxDECLARE_EVENT_TABLE();
};
