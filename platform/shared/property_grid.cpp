// The property grid: the page its sink is handed, shown as a heading per group and a row per property, a label on
// the left and on the right the editor that the property's style asks for. Editing writes the value back into the
// property at once.

#include "kz/shared/property_page.h"

#include "support/com_object.h"
#include "support/label.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kz {
namespace {

constexpr wchar_t kGridClass[] = L"KZPropertyGrid";
constexpr int kMargin = 6;
constexpr int kGap = 4;
constexpr int kFirstEditorId = 100;
constexpr int kListRowsShown = 5;

enum class Style { EditText, SingleChoice, MultiChoice };

struct Row {
    ComPtr<IKZ_PropDesc> property;
    Style style = Style::EditText;
    std::wstring group;
    HWND label = nullptr;
    HWND editor = nullptr;
};

std::wstring Attribute(IKZ_PropDesc* property, const wchar_t* key)
{
    KZStringPtr value;
    property->GetAttribute(key, value.Out());
    return value.ToString();
}

bool IsOn(IKZ_PropDesc* property, const wchar_t* key)
{
    return EqualsNoCase(Attribute(property, key), L"true");
}

std::wstring ValueOf(IKZ_PropDesc* property)
{
    ComPtr<IUnknown> value;
    if (property->GetValue(value.GetAddressOf()) != S_OK)
        return {};
    const ComPtr<IKZ_String> text = QueryAs<IKZ_String>(value);
    return std::wstring(TextOf(text.Get()));
}

std::vector<std::wstring> ChoicesOf(IKZ_PropDesc* property)
{
    KZStringPtr choices;
    int count = 0;
    property->GetChoices(choices.Out(), &count);
    if (count <= 0)
        return {};
    return Split(choices.View(), L'|');
}

class Grid;

class GridSink final : public ComObject<IKZ_PropPageSink> {
public:
    explicit GridSink(Grid* grid) : m_grid(grid) {}
    HRESULT KZ_CALL ShowPage(IKZ_PropPage* page) override;
    void Detach() { m_grid = nullptr; }

private:
    Grid* m_grid;
};

class Grid {
public:
    explicit Grid(HWND window) : m_window(window), m_sink(MakeCom<GridSink>(this)) {}
    ~Grid()
    {
        m_sink->Detach();
        Clear();
    }
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    GridSink* Sink() const { return m_sink.Get(); }

    HRESULT Show(IKZ_PropPage* page)
    {
        if (!page)
            return E_INVALIDARG;
        int count = 0;
        page->GetCount(&count);
        std::vector<Row> rows;
        for (int i = 0; i < count; ++i) {
            Row row;
            if (FAILED(page->GetProperty(i, row.property.GetAddressOf())))
                return E_FAIL;
            const std::wstring style = Attribute(row.property.Get(), L"Style");
            row.style = EqualsNoCase(style, L"SingleChoice")  ? Style::SingleChoice
                        : EqualsNoCase(style, L"MultiChoice") ? Style::MultiChoice
                                                              : Style::EditText;
            row.group = Attribute(row.property.Get(), L"Group");
            rows.push_back(std::move(row));
        }
        Clear();
        m_page = page;
        // The rows of a group stand together, under its heading, in the order the groups first come.
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i].property)
                continue;
            const std::wstring group = rows[i].group;
            for (size_t j = i; j < rows.size(); ++j)
                if (rows[j].property && rows[j].group == group)
                    m_rows.push_back(std::move(rows[j]));
        }
        m_filling = true;
        for (size_t i = 0; i < m_rows.size(); ++i)
            MakeRow(m_rows[i], kFirstEditorId + static_cast<int>(i));
        m_filling = false;
        Layout();
        return S_OK;
    }

    void Layout()
    {
        const RECT client = ClientRect(m_window);
        HDC dc = GetDC(m_window);
        HGDIOBJ old = SelectObject(dc, InterfaceFont());
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        int labelWidth = 0;
        for (const Row& row : m_rows) {
            const std::wstring text = WindowText(row.label);
            SIZE size{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            labelWidth = std::max(labelWidth, static_cast<int>(size.cx));
        }
        SelectObject(dc, old);
        ReleaseDC(m_window, dc);
        labelWidth = std::min(labelWidth + kGap, Width(client) / 2);
        const int lineHeight = metrics.tmHeight + 8;
        const int editorLeft = kMargin + labelWidth + kGap;
        const int editorWidth = std::max(Width(client) - editorLeft - kMargin, 20);
        int top = kMargin;
        size_t heading = 0;
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const Row& row = m_rows[i];
            if (i == 0 || row.group != m_rows[i - 1].group) {
                MoveWindow(m_headings[heading++], kMargin, top, Width(client) - 2 * kMargin, lineHeight - 4, TRUE);
                top += lineHeight;
            }
            int height = lineHeight;
            if (row.style == Style::MultiChoice) {
                const int shown =
                    std::clamp(static_cast<int>(SendMessageW(row.editor, LB_GETCOUNT, 0, 0)), 1, kListRowsShown);
                height = shown * static_cast<int>(SendMessageW(row.editor, LB_GETITEMHEIGHT, 0, 0)) + 6;
            }
            MoveWindow(row.label, kMargin, top + 3, labelWidth, metrics.tmHeight + 2, TRUE);
            // A drop-down list's height is that of its list when dropped.
            const int editorHeight = row.style == Style::SingleChoice ? lineHeight * 8 : height - 2;
            MoveWindow(row.editor, editorLeft, top, editorWidth, editorHeight, TRUE);
            top += height + kGap;
        }
    }

    void OnCommand(int id, int notification)
    {
        if (m_filling || id < kFirstEditorId || static_cast<size_t>(id - kFirstEditorId) >= m_rows.size())
            return;
        const Row& row = m_rows[static_cast<size_t>(id - kFirstEditorId)];
        std::wstring value;
        switch (row.style) {
        case Style::EditText:
            if (notification != EN_CHANGE)
                return;
            value = WindowText(row.editor);
            break;
        case Style::SingleChoice: {
            if (notification != CBN_SELCHANGE)
                return;
            const LRESULT at = SendMessageW(row.editor, CB_GETCURSEL, 0, 0);
            value = at == CB_ERR ? std::wstring() : ComboBoxText(row.editor, static_cast<int>(at));
            break;
        }
        case Style::MultiChoice: {
            if (notification != LBN_SELCHANGE)
                return;
            std::vector<std::wstring> chosen;
            const int count = static_cast<int>(SendMessageW(row.editor, LB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i)
                if (SendMessageW(row.editor, LB_GETSEL, i, 0) > 0)
                    chosen.push_back(ListBoxText(row.editor, i));
            value = Join(chosen, L"|");
            break;
        }
        }
        row.property->SetValue(KZStringPtr(std::wstring_view(value)));
        SendMessageW(GetParent(m_window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_window), prop_grid::Changed),
                     reinterpret_cast<LPARAM>(m_window));
    }

private:
    void Clear()
    {
        for (Row& row : m_rows) {
            DestroyWindow(row.label);
            DestroyWindow(row.editor);
        }
        for (HWND heading : m_headings)
            DestroyWindow(heading);
        m_rows.clear();
        m_headings.clear();
        m_page.Reset();
    }

    HWND Child(const wchar_t* className, const std::wstring& text, DWORD style, DWORD exStyle, int id)
    {
        HWND child =
            CreateWindowExW(exStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, m_window,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ThisModule(), nullptr);
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(InterfaceFont()), FALSE);
        return child;
    }

    void MakeRow(Row& row, int id)
    {
        IKZ_PropDesc* property = row.property.Get();
        if (m_headings.empty() || (&row != &m_rows.front() && row.group != (&row - 1)->group))
            m_headings.push_back(Child(LabelClass(), row.group, SS_LEFT | SS_SUNKEN | SS_NOPREFIX, 0, -1));
        row.label = Child(LabelClass(), Attribute(property, L"Label"), SS_LEFT | SS_NOPREFIX, 0, -1);
        const std::wstring value = ValueOf(property);
        const bool readOnly = IsOn(property, L"ReadOnly");
        const bool sorted = IsOn(property, L"Sort");
        switch (row.style) {
        case Style::EditText: {
            DWORD style = WS_TABSTOP | ES_AUTOHSCROLL;
            if (IsOn(property, L"Password"))
                style |= ES_PASSWORD;
            if (readOnly)
                style |= ES_READONLY;
            row.editor = Child(L"EDIT", value, style, WS_EX_CLIENTEDGE, id);
            break;
        }
        case Style::SingleChoice: {
            row.editor =
                Child(L"COMBOBOX", L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | (sorted ? CBS_SORT : 0), 0, id);
            for (const std::wstring& choice : ChoicesOf(property))
                SendMessageW(row.editor, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.c_str()));
            if (!value.empty())
                SendMessageW(row.editor, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(value.c_str()));
            EnableWindow(row.editor, !readOnly);
            break;
        }
        case Style::MultiChoice: {
            row.editor = Child(L"LISTBOX", L"",
                               WS_TABSTOP | WS_VSCROLL | LBS_MULTIPLESEL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT
                                   | (sorted ? LBS_SORT : 0),
                               WS_EX_CLIENTEDGE, id);
            for (const std::wstring& choice : ChoicesOf(property))
                SendMessageW(row.editor, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.c_str()));
            for (const std::wstring& chosen : Split(value, L'|')) {
                const LRESULT at = SendMessageW(row.editor, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>(chosen.c_str()));
                if (!chosen.empty() && at != LB_ERR)
                    SendMessageW(row.editor, LB_SETSEL, TRUE, at);
            }
            EnableWindow(row.editor, !readOnly);
            break;
        }
        }
    }

    HWND m_window;
    ComPtr<GridSink> m_sink;
    ComPtr<IKZ_PropPage> m_page; // keeps the shown properties alive
    std::vector<Row> m_rows;
    std::vector<HWND> m_headings;
    bool m_filling = false;
};

HRESULT KZ_CALL GridSink::ShowPage(IKZ_PropPage* page)
{
    return m_grid ? m_grid->Show(page) : E_UNEXPECTED;
}

Grid* GridOf(HWND window)
{
    return reinterpret_cast<Grid*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK GridProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new Grid(window))); break;
    case WM_NCDESTROY:
        delete GridOf(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        break;
    case WM_SIZE:
        if (Grid* grid = GridOf(window))
            grid->Layout();
        return 0;
    case WM_COMMAND:
        if (Grid* grid = GridOf(window))
            grid->OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_CTLCOLORSTATIC:
        // Labels on the grid's own background.
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterGridClass()
{
    static const bool registered = [] {
        WNDCLASSEXW windowClass{sizeof windowClass};
        windowClass.lpfnWndProc = GridProcedure;
        windowClass.hInstance = ThisModule();
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
        windowClass.lpszClassName = kGridClass;
        return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

} // namespace

KZ_API HWND shr_PropGridCreate(HWND parent, int id, const RECT* bounds)
{
    if (!parent || !bounds || !RegisterGridClass())
        return nullptr;
    return CreateWindowExW(WS_EX_CONTROLPARENT, kGridClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, bounds->left,
                           bounds->top, Width(*bounds), Height(*bounds), parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ThisModule(), nullptr);
}

KZ_API HRESULT shr_PropGridGetSink(HWND grid, IKZ_PropPageSink** sink)
{
    if (!sink)
        return E_POINTER;
    *sink = nullptr;
    if (!IsWindow(grid) || WindowClassName(grid) != kGridClass)
        return E_INVALIDARG;
    Grid* state = GridOf(grid);
    return state ? HandOut(state->Sink(), sink) : E_INVALIDARG;
}

} // namespace kz
