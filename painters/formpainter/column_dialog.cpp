// Select Column: a column of a form control's data source that the control does not show yet, and its placing as a
// column with its heading.

#include "kz/formpainter/dialogs.h"
#include "kz/ravelin/control.h"
#include "kz/runtime/system_types.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "painters/designobjects/design_object.h"
#include "painters/formpainter/exported_dialog.h"
#include "painters/formpainter/form_create.h"
#include "painters/formpainter/form_painter.h"
#include "painters/formpainter/formpainter_resources.h"
#include "painters/surface/object_names.h"
#include "painters/surface/surface_resources.h"
#include "support/ravelin_text.h"
#include "support/text.h"
#include "support/winbase/dialog.h"

#include <set>

namespace kz {
namespace {

using namespace form;

constexpr UINT kHelpTopic = 46;

int Number(HWND control, const std::wstring& property)
{
    return _wtoi(RavelinValue(control, property).c_str());
}

std::set<std::wstring> ObjectNames(HWND control)
{
    std::set<std::wstring> names;
    const std::wstring objects = RavelinValue(control, L"ravelin.objects");
    size_t start = 0;
    while (start <= objects.size()) {
        const size_t tab = objects.find(L'\t', start);
        const std::wstring name = objects.substr(start, tab == std::wstring::npos ? std::wstring::npos : tab - start);
        if (!name.empty())
            names.insert(ToLower(name));
        if (tab == std::wstring::npos)
            break;
        start = tab + 1;
    }
    return names;
}

using HiddenColumn = CKZWS_FormPainter::ChosenColumn;

// The columns of the control's table that it shows no object of, and where its shown ones end.
struct ColumnsShown {
    std::vector<HiddenColumn> hidden;
    int bottom = 0;
    int left = 0;
};

ColumnsShown ColumnsOf(HWND window)
{
    const std::set<std::wstring> shown = ObjectNames(window);
    ColumnsShown columns;
    int id = 0;
    for (const form::TableColumn& column :
         TableColumns(StatementOf(RavelinValue(window, L"ravelin.syntax"), L"table"))) {
        ++id;
        const std::wstring name = column.name.empty() ? Format(L"column_%d", id) : column.name;
        if (shown.count(ToLower(name))) {
            columns.bottom = std::max(columns.bottom, Number(window, name + L".y") + Number(window, name + L".height"));
            columns.left = Number(window, name + L".x");
            continue;
        }
        columns.hidden.push_back({id, name, column.dbName});
    }
    return columns;
}

// The choice is the painter's, for the column it places next.
class ColumnDialog : public KZDialog {
public:
    ColumnDialog(CKZWS_FormPainter& painter, std::vector<HiddenColumn> columns)
        : KZDialog(painter.Context(), ThisModule(), dlg::Column), m_painter(painter), m_columns(std::move(columns))
    {
        SetOwner(painter.windows.painter);
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM /*lParam*/) override
    {
        if (message == WM_INITDIALOG) {
            KZ_UtilDlgBoxCenter(nullptr, Window());
            for (const HiddenColumn& column : m_columns)
                SendItem(ctl::Columns, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(column.name.c_str()));
            SendItem(ctl::Columns, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(WidestName()));
            SendItem(ctl::Columns, LB_SETCURSEL, 0);
            EnableItem(IDOK, !m_columns.empty());
            return TRUE;
        }
        if (message != WM_COMMAND)
            return FALSE;
        const int id = LOWORD(wParam);
        if (id == ctl::Columns && HIWORD(wParam) == LBN_DBLCLK) {
            PostMessageW(Window(), WM_COMMAND, IDOK, 0);
        } else if (id == IDOK) {
            const LRESULT at = SendItem(ctl::Columns, LB_GETCURSEL);
            if (at < 0 || static_cast<size_t>(at) >= m_columns.size())
                return TRUE;
            m_painter.ChooseColumn(m_columns[static_cast<size_t>(at)]);
            EndDialog(Window(), IDOK);
        } else if (id == IDCANCEL) {
            EndDialog(Window(), IDCANCEL);
        } else if (id == ctl::Help) {
            KZ_HelpForDialogEx(m_painter.Context(), kHelpTopic);
        } else {
            return FALSE;
        }
        return TRUE;
    }

private:
    // A name longer than the list is wide scrolls into view.
    int WidestName() const
    {
        const HWND list = Item(ctl::Columns);
        const HDC dc = GetDC(list);
        const HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
        int widest = 0;
        for (const HiddenColumn& column : m_columns) {
            SIZE size{};
            GetTextExtentPoint32W(dc, column.name.c_str(), static_cast<int>(column.name.size()), &size);
            widest = std::max<int>(widest, size.cx);
        }
        SelectObject(dc, oldFont);
        ReleaseDC(list, dc);
        return widest;
    }

    CKZWS_FormPainter& m_painter;
    std::vector<HiddenColumn> m_columns;
};

} // namespace

// A grid gets the column at its left edge, as high as its rows less their margins, with a heading above it; a
// freeform control at the click, or below its last field.
bool CKZWS_FormPainter::PlaceColumn(CDS_Object& control, std::optional<POINT> at)
{
    const FormRecord* record = RecordOf(&control);
    const HWND window = control.ControlWindow();
    if (!record || !record->hasContent || !window) {
        MessageBeep(MB_OK);
        return false;
    }
    const auto [hidden, bottom, left] = ColumnsOf(window);
    m_chosenColumn.reset();
    ColumnDialog dialog(*this, hidden);
    if (dialog.DoModal() != IDOK || !m_chosenColumn)
        return false;
    const HiddenColumn column = *m_chosenColumn;

    // A column of the update table takes part in the tab order.
    const std::wstring updateTable = RavelinValue(window, L"ravelin.table.updatetable");
    const std::wstring table = column.dbName.substr(0, column.dbName.find(L'.'));
    const bool grid = (record->kind & kind::Grid) != 0;
    constexpr int kGridTop = 8;
    constexpr int kRowMargin = 16;
    NewInnerObject placed{.tool = DrawingTool::Column,
                          .name = column.name,
                          .x = grid ? 0
                               : at ? at->x
                                    : left,
                          .y = grid ? kGridTop
                               : at ? at->y
                                    : bottom + 8,
                          .width = 4 * GetSystemMetrics(SM_CXSIZE),
                          .height = grid ? Number(window, L"ravelin.detail.height") - kRowMargin
                                         : GetSystemMetrics(SM_CYSIZE),
                          .columnId = column.id,
                          .tabSequence = !updateTable.empty() && EqualsNoCase(table, updateTable) ? 999 : 0};
    std::wstring statement = CreateStatement(placed);
    // A new column stands on a transparent background in the colour and border set for new columns; a grid's
    // columns have no border of their own.
    const wchar_t* name = column.name.c_str();
    statement +=
        Format(L" %s.color='%lu' %s.background.mode='1' %s.background.color='%lu' %s.border='%i'", name,
               ProfileColor(L"new_form_column_color", tools.Colors(ColorKind::Input).text), name, name,
               form::kTransparentValue, name, grid ? 0 : form::BorderByName(ProfileText(L"new_form_column_border")));
    statement += NewObjectFont(column.name);
    if (grid) {
        NewInnerObject heading{.tool = DrawingTool::Text,
                               .name = KZWS_ObjectUniqueName(*this, systype::StaticText, L"statictext"),
                               .x = placed.x,
                               .y = kGridTop,
                               .width = placed.width,
                               .height = GetSystemMetrics(SM_CYSIZE),
                               .band = L"header",
                               .text = ColumnHeading(column.name)};
        const wchar_t* text = heading.name.c_str();
        statement += L" " + CreateStatement(heading)
                     + Format(L" %s.color='%lu' %s.background.mode='1' %s.background.color='%lu' %s.border='%i'", text,
                              ProfileColor(L"new_form_text_color", tools.Colors(ColorKind::Input).text), text, text,
                              form::kTransparentValue, text, form::BorderByName(ProfileText(L"new_form_text_border")))
                     + NewObjectFont(heading.name);
    }
    if (!ApplyEdit(control, statement, kz::text::UndoControlAdd))
        return false;
    // The new column is the object whose properties the view shows.
    PickInnerObject(control, column.name);
    return true;
}

INT_PTR CALLBACK PF_DlgColProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunExportedDialog(dialog, message, wParam, lParam, [](CKZWS_FormPainter& painter) {
        CDS_Object* control = painter.CurrentFormControl();
        const FormRecord* record = control ? painter.RecordOf(control) : nullptr;
        return record && record->hasContent && control->ControlWindow()
                   ? std::make_unique<ColumnDialog>(painter, ColumnsOf(control->ControlWindow()).hidden)
                   : nullptr;
    });
}

} // namespace kz
