#pragma once

#include "kz/shell/entry.h"
#include "support/list_view.h"

namespace kz {

enum class OpenMode { Open, Inherit, Run };

// The Open dialog's controls. Its two pages share most of them.
namespace open_control {
constexpr int UsingLabel = 1083;
constexpr int Using = 1084;
constexpr int Name = 10056;
constexpr int Libraries = 10070;
constexpr int Types = 10153;
constexpr int Targets = 10154;
constexpr int LookIn = 10156;
constexpr int PlaceLabel = 10157;
constexpr int Objects = 10158;
constexpr int NameLabel = 10162;
constexpr int TypeLabel = 10163;
constexpr int Up = 10165;
constexpr int NewFolder = 10166;
constexpr int DetailsView = 10171;
constexpr int PlainView = 10172;
constexpr int Help = 10173;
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
