#pragma once

#include "kz/shell/entry.h"
#include "shell/dialogs/resource_ids.h"
#include "support/list_view.h"

namespace kz {

enum class OpenMode { Open, Inherit, Run };

// The Open dialog's controls, by their names in the pages' code. Its two pages share most of them.
namespace open_control {
constexpr int UsingLabel = IDC_OPEN_USING_LABEL;
constexpr int Using = IDC_OPEN_USING;
constexpr int Name = IDC_OPEN_NAME;
constexpr int Libraries = IDC_OPEN_LIBRARIES;
constexpr int Types = IDC_OPEN_TYPES;
constexpr int Targets = IDC_OPEN_TARGETS;
constexpr int LookIn = IDC_OPEN_LOOK_IN;
constexpr int PlaceLabel = IDC_OPEN_PLACE_LABEL;
constexpr int Objects = IDC_OPEN_OBJECTS;
constexpr int NameLabel = IDC_OPEN_NAME_LABEL;
constexpr int TypeLabel = IDC_OPEN_TYPE_LABEL;
constexpr int Up = IDC_OPEN_UP;
constexpr int NewFolder = IDC_OPEN_NEW_FOLDER;
constexpr int DetailsView = IDC_OPEN_DETAILS_VIEW;
constexpr int PlainView = IDC_OPEN_PLAIN_VIEW;
constexpr int Help = IDC_OPEN_HELP;
} // namespace open_control

// What the Open dialog shows for the chosen target: its objects, or files.
class OpenPage {
public:
    virtual ~OpenPage() = default;

    // Takes the shared controls over, and gives them back.
    virtual void Show(tagThis* context) = 0;
    virtual void Hide() = 0;
    virtual ListView List() const = 0;

    virtual void OnCommand(int id, int code) = 0;
    virtual void OnNotify(const NMHDR&) {}
    virtual void DrawItem(const DRAWITEMSTRUCT& item) const = 0;

    // What OK opens. Empty keeps the dialog up.
    virtual std::vector<tagLibEntry> Accept() = 0;

protected:
    explicit OpenPage(HWND dialog) : m_dialog(dialog) {}

    HWND Item(int id) const { return GetDlgItem(m_dialog, id); }
    LRESULT Send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void ShowItems(std::initializer_list<int> ids, bool show) const;
    void SetLabels(TextId place, TextId name, TextId type) const;

    // Several names are each put in quotes.
    void ShowNames(const std::vector<std::wstring>& names) const;

    // The widths are one setting, separated by commas.
    void RestoreColumns(const wchar_t* setting, const std::wstring& defaults) const;
    void SaveColumns(const wchar_t* setting) const;

    HWND m_dialog;
    // The chosen target's block, or without one the root block.
    tagThis* m_context = nullptr;
};

// What the dialog remembers in the registry.
std::wstring OpenSetting(tagThis* context, const wchar_t* name, const wchar_t* fallback = L"");
void PutOpenSetting(tagThis* context, const wchar_t* name, const std::wstring& value);

std::unique_ptr<OpenPage> MakeObjectPage(HWND dialog, OpenMode mode);
// Its list takes that place, in the dialog's coordinates.
std::unique_ptr<OpenPage> MakeFilePage(HWND dialog, tagThis* root, const RECT& place);

} // namespace kz
