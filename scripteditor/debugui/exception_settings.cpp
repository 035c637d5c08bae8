#include "scripteditor/debugui/exception_settings.h"

#include "kz/runtime/system_types.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "scripteditor/debugui/resources.h"
#include "support/handles.h"
#include "support/profile.h"
#include "support/text.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

#include <algorithm>
#include <map>

namespace kz {
namespace {

constexpr wchar_t kSection[] = L"ExceptionSetting";
constexpr wchar_t kAllExceptions[] = L"Quillon Native";

struct Row {
    const wchar_t* name;
    const wchar_t* parent;
};

// In the order of the table: the dialog and the sessions take them so.
const Row kRows[] = {
    {kAllExceptions, nullptr},
    {L"throwable", kAllExceptions},
    {L"exception", L"throwable"},
    {L"corbauserexception", L"exception"},
    {L"runtimeerror", L"throwable"},
    {L"dividebyzeroerror", L"runtimeerror"},
    {L"rvruntimeerror", L"runtimeerror"},
    {L"nullobjecterror", L"runtimeerror"},
    {L"oleruntimeerror", L"runtimeerror"},
    {L"kzxruntimeerror", L"runtimeerror"},
    {L"corbasystemexception", L"runtimeerror"},
};

struct Mode {
    ExceptionMode mode;
    const wchar_t* stored;
    int button;
    UINT icon;
};

// The dialog's pictures are these icons, in this order.
constexpr Mode kModes[] = {
    {ExceptionMode::Break, L"break", exception_setting::Break, debug_picture::Stop},
    {ExceptionMode::Continue, L"continue", exception_setting::Continue, debug_picture::Continue},
    {ExceptionMode::UseParent, L"useparent", exception_setting::UseParent, debug_picture::UseParent},
};
constexpr const Mode* kContinue = &kModes[1];
constexpr const Mode* kUseParent = &kModes[2];

struct Setting {
    const wchar_t* name;
    const wchar_t* parent;
    const Mode* mode;
};

// Parents come before their children.
std::vector<Setting> LoadExceptionSettings()
{
    std::vector<Setting> settings;
    const auto add = [&settings](const wchar_t* parent, const wchar_t* name) {
        const Mode* mode = std::ranges::find(kModes, ReadProfileText(kSection, name), &Mode::stored);
        settings.push_back({name, parent, mode != std::end(kModes) ? mode : parent ? kUseParent : kContinue});
    };
    for (const auto& [name, parent] : kRows)
        add(parent, name);
    for (const wchar_t* name : systype::kCorbaSystemExceptions)
        add(L"corbasystemexception", name);
    return settings;
}

// Works on a copy of the settings, which only OK stores.
class PDExceptionDialog : public KZDialog {
public:
    explicit PDExceptionDialog(tagThis* context) : KZDialog(context, ThisModule(), dialog::ExceptionSetting)
    {
        for (const Mode& mode : kModes) {
            const UniqueIcon icon(static_cast<HICON>(
                LoadImageW(ThisModule(), MAKEINTRESOURCEW(mode.icon), IMAGE_ICON, kIconSize, kIconSize, 0)));
            ImageList_AddIcon(m_marks.get(), icon.get());
        }
    }

private:
    static constexpr UINT kHelpTopic = 506;
    static constexpr int kIconSize = 16;

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Fill();
    bool OnCommand(int id);
    void OnSelected(const TVITEMW& item);
    void ShowMode(HTREEITEM item, const Mode& mode) const;

    UniqueImageList m_marks{ImageList_Create(kIconSize, kIconSize, ILC_COLOR32 | ILC_MASK, 2, 1)};
    std::vector<Setting> m_settings = LoadExceptionSettings();
    Setting* m_selected = nullptr;
};

INT_PTR PDExceptionDialog::DialogProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: Fill(); return TRUE;
    case WM_COMMAND: return OnCommand(LOWORD(wParam));
    case WM_NOTIFY:
        if (FromParam<NMHDR>(lParam)->code == TVN_SELCHANGEDW)
            OnSelected(FromParam<NMTREEVIEWW>(lParam)->itemNew);
        return FALSE;
    default: return FALSE;
    }
}

void PDExceptionDialog::Fill()
{
    const HWND tree = Item(exception_setting::Tree);
    TreeView_SetImageList(tree, m_marks.get(), TVSIL_NORMAL);
    std::map<std::wstring, HTREEITEM> items;
    for (Setting& setting : m_settings) {
        TVINSERTSTRUCTW insert{setting.parent ? items[setting.parent] : TVI_ROOT, TVI_LAST};
        insert.item = {
            .mask = TVIF_TEXT | TVIF_PARAM, .pszText = const_cast<wchar_t*>(setting.name), .lParam = AsParam(&setting)};
        ShowMode(items[setting.name] = TreeView_InsertItem(tree, &insert), *setting.mode);
    }
    for (const auto& [name, item] : items)
        TreeView_Expand(tree, item, TVE_EXPAND);
    TreeView_SelectItem(tree, items[kAllExceptions]);
    TreeView_EnsureVisible(tree, items[kAllExceptions]);
}

void PDExceptionDialog::ShowMode(HTREEITEM item, const Mode& mode) const
{
    const auto image = static_cast<int>(&mode - kModes);
    const TVITEMW change{
        .mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE, .hItem = item, .iImage = image, .iSelectedImage = image};
    TreeView_SetItem(Item(exception_setting::Tree), &change);
}

void PDExceptionDialog::OnSelected(const TVITEMW& item)
{
    m_selected = item.hItem ? FromParam<Setting>(item.lParam) : nullptr;
    if (!m_selected)
        return;
    EnableItem(kUseParent->button, m_selected->parent != nullptr);
    for (const Mode& mode : kModes)
        SetChecked(mode.button, &mode == m_selected->mode);
}

bool PDExceptionDialog::OnCommand(int id)
{
    if (const Mode* mode = std::ranges::find(kModes, id, &Mode::button); mode != std::end(kModes) && m_selected) {
        m_selected->mode = mode;
        ShowMode(TreeView_GetSelection(Item(exception_setting::Tree)), *mode);
        return true;
    }
    if (id == IDOK) {
        for (const Setting& setting : m_settings)
            KZ_UtilPutProfStr(m_context, kSection, setting.name, setting.mode->stored);
    }
    if (id == IDOK || id == IDCANCEL)
        return EndDialog(m_window, id);
    return id == exception_setting::Help && KZ_HelpForDialogEx(m_context, kHelpTopic);
}

class PDExceptionThrownDialog : public KZDialog {
public:
    PDExceptionThrownDialog(tagThis* context, IKZX_ExceptionBreak& exception)
        : KZDialog(context, ThisModule(), dialog::ExceptionThrown), m_exception(exception)
    {
        SetOwner(context->hwndFrame);
    }

private:
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_INITDIALOG) {
            Describe();
            KZ_UtilDlgBoxCenter(m_context, m_window);
        }
        if (message == WM_COMMAND && (wParam == exception_thrown::Ignore || wParam == exception_thrown::Break))
            return EndDialog(m_window, wParam);
        return message == WM_INITDIALOG;
    }

    void Describe() const
    {
        const bool canIgnore = m_exception.CanIgnore();
        SetWindowTextW(m_window, canIgnore ? L"Korvane Exception Thrown Out" : L"Unhandled Korvane Exception");
        EnableItem(exception_thrown::Ignore, canIgnore);
        SendItem(exception_thrown::Icon, STM_SETICON, AsParam(LoadIconW(nullptr, IDI_WARNING)));
        IKZX_ObjectVariable* object = m_exception.GetExceptionObject();
        if (IKZX_Type* type = object ? object->GetType() : nullptr)
            SetItemText(exception_thrown::Type, type->GetName());
        if (IKZX_Variable* text = object ? object->FindChild(L"text") : nullptr)
            SetItemText(exception_thrown::Text, OrEmpty(text->GetValueText()));
    }

    IKZX_ExceptionBreak& m_exception;
};

} // namespace

void ApplyExceptionSettings(IKZX_DebugSession& session)
{
    for (const Setting& setting : LoadExceptionSettings())
        session.SetExceptionBreak(Format(L"Quillon/%s", setting.parent ? setting.name : L"").c_str(),
                                  setting.mode->mode);
}

bool EditExceptionSettings(tagThis* context)
{
    return PDExceptionDialog(context).DoModal() == IDOK;
}

bool ShowExceptionStop(tagThis* context, IKZX_ExceptionBreak& exception)
{
    if (PDExceptionThrownDialog(context, exception).DoModal() == exception_thrown::Ignore)
        return false;
    exception.RequestBreak();
    return true;
}

} // namespace kz
