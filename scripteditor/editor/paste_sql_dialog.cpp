/*
 * Asks for a kind of SQL statement and opens the SQL painter for it. The dialog's buttons use the
 * statement kinds as their control ids, so the id that DoModal answers goes to the painter as it
 * is. kIconOfKind ties the dialog together: it tells which buttons get the caption font, which
 * commands count as a choice and which picture is drawn. QN_PasteSQL then finds the painter's
 * creation function in a library at run time and hands the new window back through `painter`.
 */
#include "kz/scripteditor/paste.h"
#include "kz/shell/help.h"
#include "kz/shell/messages.h"
#include "kz/shell/target.h"
#include "kz/shell/toolbars.h"
#include "kz/shell/util.h"
#include "kz/shell/workspace.h"
#include "scripteditor/editor/resources.h"
#include "support/handles.h"
#include "support/path.h"
#include "support/services.h"
#include "support/text.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

#include <map>

namespace kz {
namespace {

constexpr UINT kHelpTopic = 539;
constexpr int kIconSize = 16;
constexpr int kCaptionGap = 2;

// A button's id is the kind of statement that the SQL painter is asked for.
const std::map<int, int> kIconOfKind = {
    {stmt::DeclareCursor, editor_picture::DeclareCursor},
    {stmt::FetchCursor, editor_picture::FetchCursor},
    {stmt::UpdateCursor, editor_picture::UpdateCursor},
    {stmt::DeleteCursor, editor_picture::DeleteCursor},
    {stmt::SingletonSelect, editor_picture::SingletonSelect},
    {stmt::Insert, editor_picture::Insert},
    {stmt::Update, editor_picture::Update},
    {stmt::Delete, editor_picture::Delete},
    {stmt::Select, editor_picture::DeclareCursor},
    {stmt::DeclareProcedure, editor_picture::DeclareProcedure},
    {stmt::FetchProcedure, editor_picture::FetchProcedure},
};

using SqlPainterCreate = HWND(HWND requester, int kind, LPARAM value, void* object, tagThis* context, void* request,
                              WORD word);

// Offers the kinds of SQL statement. DoModal answers the chosen one, or 0.
class KZPasteSQLServiceImp : public KZDialog {
public:
    // The two templates hold different sets of buttons, but one class and one map serve both.
    KZPasteSQLServiceImp(tagThis* context, bool nonCursor)
        : KZDialog(context, ThisModule(), nonCursor ? dialog::NonCursorSqlStatementType : dialog::SqlStatementType)
    {
    }

private:
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCommand(int id, int code);
    void DrawButton(const DRAWITEMSTRUCT& button);

    // Stays 0 until a button is clicked or drawn with the focus, so OK before that ends the dialog
    // just as Cancel does.
    int m_selection = 0;
    // WM_SETFONT leaves the font in the caller's ownership, so it has to live as long as the
    // buttons that use it. As a member it outlasts DoModal.
    UniqueFont m_font;
};

INT_PTR KZPasteSQLServiceImp::DialogProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        // The captions stand under the pictures in a small face of their own.
        LOGFONTW face{.lfHeight = 13, .lfWeight = FW_NORMAL, .lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS};
        wcscpy_s(face.lfFaceName, L"Tahoma");
        m_font.reset(CreateFontIndirectW(&face));
        // The map covers the kinds of both templates, so a kind without a button in this one is
        // passed over.
        for (const auto& [kind, icon] : kIconOfKind)
            if (const HWND button = GetDlgItem(m_window, kind))
                SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.get()), FALSE);
        return TRUE;
    }
    case WM_DRAWITEM: DrawButton(*FromParam<DRAWITEMSTRUCT>(lParam)); return TRUE;
    case WM_COMMAND: return OnCommand(LOWORD(wParam), HIWORD(wParam));
    default: return FALSE;
    }
}

bool KZPasteSQLServiceImp::OnCommand(int id, int code)
{
    if (kIconOfKind.contains(id)) {
        m_selection = id;
        // A single click only records the kind and leaves the dialog open. A double click ends it
        // at once with that kind, without the need for OK.
        return code != BN_DOUBLECLICKED || EndDialog(m_window, id);
    }
    if (id == IDOK || id == IDCANCEL)
        return EndDialog(m_window, id == IDOK ? m_selection : 0);
    return id == button::Help && KZ_HelpForDialogEx(m_context, kHelpTopic);
}

void KZPasteSQLServiceImp::DrawButton(const DRAWITEMSTRUCT& button)
{
    const bool focused = button.itemState & ODS_FOCUS;
    // Moving the focus by keyboard sends no click, but it does redraw the button. Taking the
    // selection over here makes OK answer the highlighted button in that case too.
    if (focused)
        m_selection = static_cast<int>(button.CtlID);

    const HGDIOBJ oldFont = SelectObject(button.hDC, m_font.get());
    RECT bounds = button.rcItem;
    // The picture stands centred above the caption, which is one dialog text line high.
    const int textHeight = HIWORD(KZ_UtilDlgBaseUnits(m_context, m_window));
    // The halves of `bottom` and `right` are the centre because a button's item rectangle starts
    // at 0, 0. With a height of 60 and a text line of 13, the picture starts at 30 - 8 - 6 + 1 =
    // 17 and the caption at 17 + 16 + 2 = 35.
    const int iconTop = bounds.bottom / 2 - kIconSize / 2 - textHeight / 2 + 1;
    // `at` throws for an id that the map lacks, so an owner-drawn button added to either template
    // needs an entry there. LR_SHARED leaves the icon to the system, which is why it isn't
    // destroyed here.
    const HANDLE icon = LoadImageW(m_module, MAKEINTRESOURCEW(kIconOfKind.at(button.CtlID)), IMAGE_ICON, kIconSize,
                                   kIconSize, LR_SHARED);
    FillRect(button.hDC, &bounds, GetSysColorBrush(COLOR_BTNFACE));
    DrawIconEx(button.hDC, bounds.right / 2 - kIconSize / 2, iconTop, static_cast<HICON>(icon), kIconSize, kIconSize, 0,
               nullptr, DI_NORMAL);

    bounds.top = iconTop + kIconSize + kCaptionGap;
    SetBkColor(button.hDC, GetSysColor(focused ? COLOR_ACTIVECAPTION : COLOR_BTNFACE));
    // On the face the caption is white or black, whichever stands out from it.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // A face of RGB(240, 240, 240) is 0xF0F0F0, not below the middle value, and gets black;
    // RGB(32, 32, 32) is 0x202020 and gets white.
    SetTextColor(button.hDC, focused ? GetSysColor(COLOR_CAPTIONTEXT) : face < 0x808080 ? RGB(255, 255, 255) : 0);
    DrawTextW(button.hDC, WindowText(button.hwndItem).c_str(), -1, &bounds, DT_CENTER | DT_SINGLELINE);
    // The device context must be handed back with the font it came with.
    SelectObject(button.hDC, oldFont);
}

// A statement of the non-cursor kinds is painted in the context of the workspace's current target.
tagThis* CurrentTargetContext(tagThis* context)
{
    // Each step may fail: no workspace, no current target, no services, or no context among them.
    // The caller's own context then serves instead, so the result is null only if that was.
    const auto workspace = FindService<IKZ_Workspace>(context->services);
    ComPtr<IKZ_Target> target;
    ComPtr<IKZ_ServiceTable> services;
    if (!workspace || FAILED(workspace->GetCurrentTarget(target.GetAddressOf())) || !target
        || FAILED(target->GetServiceContainer(services.GetAddressOf())) || !services)
        return context;
    const auto block = FindService<tagThis>(services.Get());
    return block ? block.Get() : context;
}

} // namespace

HRESULT QN_PasteSQL(tagThis* context, HWND requester, LPARAM painterValue, BOOL nonCursor, WORD painterWord,
                    HWND* painter)
{
    *painter = nullptr;
    const int kind = static_cast<int>(KZPasteSQLServiceImp(context, nonCursor).DoModal());
    // Covers both the 0 of a cancelled dialog and the negative result of one that could not be
    // shown.
    if (kind <= 0)
        return S_OK;
    auto* create = FindExport<SqlPainterCreate>(LoadProductLibrary(L"kzsql170.dll"), "PDV_Create");
    if (!create) {
        ShowError(context, text::NoSqlPainter);
        return S_OK;
    }
    KZ_ToolBarReset(context, requester);
    *painter = nonCursor ? create(requester, kind, painterValue, nullptr, CurrentTargetContext(context), nullptr, 0)
                         : create(requester, kind, 0, nullptr, context, nullptr, painterWord);
    // A null window is not reported as an error. The function answers S_OK on every path, so
    // callers have to look at `*painter` to learn whether a painter was opened.
    if (*painter)
        SendMessageW(*painter, msg::SheetLinked, AsParam(requester), 0);
    return S_OK;
}

} // namespace kz
