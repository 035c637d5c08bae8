/*
 * Creates the controls of the prototype pane, fills them from a ScriptPrototype, reads them back
 * into one and lays them out. The header and each argument row share one three-column shape, with
 * the header keeping the access level in the column where a row has its passing mode. Rows are
 * made when first needed and later hidden, not destroyed, so m_rowCount and not m_rows.size() says
 * how many are in use. Show sets that count and m_isEvent, on which Read, Place and ContentHeight
 * then depend.
 */
#include "painters/scriptviews/prototype/prototype_fields.h"

#include "kz/runtime/scripts.h"
#include "painters/scriptviews/prototype/prototype_child.h"
#include "painters/scriptviews/prototype/prototype_ids.h"
#include "painters/scriptviews/prototype/prototype_names.h"
#include "support/label.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>

namespace kz {
namespace {

// SortedTypeNames loads each id from the first to the last, so the type names must stay one
// unbroken range of text ids.
constexpr TextId kFirstTypeName = text::TypeAdoresultset;
constexpr TextId kLastTypeName = text::TypeOauthclient;

constexpr int kFontHeight = 13;
constexpr int kMargin = 5;
constexpr int kGap = 4;
constexpr int kRowPitch = 22;
constexpr int kMinColumnWidth = 107;
constexpr int kFooterLabelWidth = 50;
constexpr int kCheckBoxSize = 17;
constexpr int kNarrowestClient = 328;
constexpr int kColumnBaseInset = 344;
// An event's footer is one row pitch taller than a function's, 76 against 54, for the line with
// the external box and the event id.
constexpr int kEventFooter = 76;
constexpr int kFunctionFooter = 54;
constexpr int kOpenListLines = 15;
// CBS_SORT orders only what is added with CB_ADDSTRING. The lists here are filled with
// CB_INSERTSTRING, which keeps the order in which entries are given.
constexpr DWORD kListStyle = WS_VSCROLL | CBS_DISABLENOSCROLL | CBS_SORT;

// A list without a selection answers CB_ERR, which is -1, and is read as its first entry.
int Selection(HWND list)
{
    return std::max(0, static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0)));
}

std::wstring FieldText(HWND field)
{
    return std::wstring(Trim(WindowText(field)));
}

// Leaves a field that is being typed in alone, caret and all.
void SetFieldText(HWND field, const std::wstring& text)
{
    if (WindowText(field) != text)
        SetWindowTextW(field, text.c_str());
}

// The type names as a sorted list has them. Every row's list has them all.
const std::vector<std::wstring>& SortedTypeNames()
{
    // Loaded and sorted once, on the first call, and shared by later lists, so that a new row does
    // not load the texts again.
    static const std::vector<std::wstring> names = [] {
        std::vector<std::wstring> loaded;
        for (TextId name = kFirstTypeName; name <= kLastTypeName; ++name)
            loaded.push_back(LoadText(name));
        std::ranges::sort(loaded);
        return loaded;
    }();
    return names;
}

// Rows that are in the list's order already go in without its comparisons.
void AppendInOrder(HWND list, const std::vector<std::wstring>& rows)
{
    // Index -1 appends at the end of the list.
    for (const std::wstring& row : rows)
        SendMessageW(list, CB_INSERTSTRING, static_cast<WPARAM>(-1), AsParam(row.c_str()));
}

void SetShown(HWND control, bool shown)
{
    // SW_SHOWNA shows the control without activating it.
    ShowWindow(control, shown ? SW_SHOWNA : SW_HIDE);
}

void PlaceControl(HWND control, int x, int y, int width, int height)
{
    // The bits are not copied, so a moved control is painted afresh. Only a combo box with an edit
    // has a child here; its selection is cleared unless that edit has the focus, where the user's
    // own selection must survive.
    SetWindowPos(control, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    // A combo box selects its text whenever it is sized.
    if (const HWND edit = GetWindow(control, GW_CHILD); edit && edit != GetFocus())
        SendMessageW(edit, EM_SETSEL, 0, 0);
}

} // namespace

PrototypeFields::PrototypeFields(HWND pane, RuntimeSession* session)
    : m_pane(pane),
      m_session(session),
      m_font(CreateFontW(kFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, L"Tahoma"))
{
    // The text height has to be measured before the first control is made, because MakeControl
    // uses it for the size and hands out the same font.
    const WindowDC dc(nullptr);
    const SelectedObject font(dc, m_font.get());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    m_textHeight = metrics.tmHeight;

    m_headerLabels = {MakeLabel(text::AccessLabel), MakeLabel(text::ReturnTypeLabel), MakeLabel(text::EventNameLabel)};
    // The position of an access level in this list is its value in Access, since Show and Read
    // cast between the two. Reordering the entries would change what is stored.
    m_header = {MakeList(prototype_field::Access, {L"public", L"private", L"protected"}),
                MakeTypeList(prototype_field::ReturnType), MakeEdit(prototype_field::Name, kMaxIdentifierLength)};
    // Only the return type offers the choice for no value; it goes after the sorted type names.
    SendMessageW(m_header[TypeColumn], CB_INSERTSTRING, static_cast<WPARAM>(-1), AsParam(kNoneChoice));
    m_rowLabels = {MakeLabel(text::PassByLabel), MakeLabel(text::ArgumentTypeLabel),
                   MakeLabel(text::ArgumentNameLabel)};
    m_throwsLabel = MakeLabel(text::ThrowsLabel);
    // A limit of zero lets the edit take as much text as the control can hold, which suits a list
    // of names.
    m_throws = MakeEdit(prototype_field::Throws, 0);
    m_external = MakeControl(WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, prototype_field::External);
    // MakeControl does not attach the subclass, and the check box has no maker of its own that
    // would.
    CKZWS_PrototypeChild::Attach(m_external);
    m_externalLabel = MakeLabel(text::ExternalLabel);
    m_eventIdLabel = MakeLabel(text::EventIdLabel);
    // The choice for no event id must stay at position 0, because ShowEventId falls back to that
    // position and Read takes it as no id.
    m_eventId = MakeList(prototype_field::EventId, {kNoneChoice});
    std::vector<std::wstring> eventIds;
    for (int id = 0; id < vm_EventIdCount(m_session); ++id)
        eventIds.push_back(vm_EventIdName(m_session, static_cast<EventId>(id)));
    // Sorting by name means that a list position is not an EventId, so the id is found and read
    // back by its text.
    std::ranges::sort(eventIds);
    AppendInOrder(m_eventId, eventIds);
}

HWND PrototypeFields::MakeControl(const wchar_t* className, DWORD style, int id, const std::wstring& text) const
{
    // Fields are sunken; an edit also has a border.
    const bool isEdit = std::wstring_view(className) == WC_EDITW;
    const DWORD edge = isEdit || std::wstring_view(className) == WC_COMBOBOXW ? WS_EX_CLIENTEDGE : 0;
    // Size and position are provisional until Place runs. For a child window the menu parameter
    // carries the control id.
    const HWND control = CreateWindowExW(
        edge, className, text.c_str(), WS_CHILD | WS_VISIBLE | (isEdit ? WS_BORDER : 0) | style, 0, 0, kMinColumnWidth,
        kOpenListLines * m_textHeight, m_pane, FromParam<HMENU__>(INT_PTR{id}), ThisModule(), nullptr);
    SendMessageW(control, WM_SETFONT, AsParam(m_font.get()), FALSE);
    return control;
}

HWND PrototypeFields::MakeLabel(TextId text) const
{
    // SS_NOPREFIX shows an ampersand in the text as it is. Labels share the id -1, as they are
    // reached by handle.
    return MakeControl(LabelClass(), SS_NOPREFIX, -1, LoadText(text));
}

HWND PrototypeFields::MakeList(int id, std::initializer_list<const wchar_t*> choices) const
{
    // At the end, in their order, although the list sorts what is added to it.
    const HWND list = MakeControl(WC_COMBOBOXW, kListStyle | CBS_DROPDOWNLIST, id);
    for (const wchar_t* choice : choices)
        SendMessageW(list, CB_INSERTSTRING, static_cast<WPARAM>(-1), AsParam(choice));
    CKZWS_PrototypeChild::Attach(list);
    return list;
}

HWND PrototypeFields::MakeTypeList(int id) const
{
    // A type name longer than the field can still be typed.
    const HWND list = MakeControl(WC_COMBOBOXW, kListStyle | CBS_DROPDOWN | CBS_AUTOHSCROLL, id);
    AppendInOrder(list, SortedTypeNames());
    CKZWS_PrototypeChild::Attach(list);
    return list;
}

HWND PrototypeFields::MakeEdit(int id, size_t limit) const
{
    const HWND edit = MakeControl(WC_EDITW, ES_AUTOHSCROLL, id);
    SendMessageW(edit, EM_LIMITTEXT, limit, 0);
    CKZWS_PrototypeChild::Attach(edit);
    return edit;
}

// Creates the rows that are missing and hides the surplus, so m_rows never shrinks and a hidden
// row keeps its old text.
void PrototypeFields::SetRowCount(size_t count)
{
    while (m_rows.size() < count) {
        // Each row takes ColumnCount consecutive ids, so row 2 starts at FirstRow + 2 *
        // ColumnCount and its type field is TypeColumn further on.
        const int id = prototype_field::FirstRow + static_cast<int>(m_rows.size()) * ColumnCount;
        // As with the access levels, the order of the passing modes must match the values of
        // PassBy.
        m_rows.push_back({MakeList(id + PassByColumn, {L"value", L"reference", L"readonly"}),
                          MakeTypeList(id + TypeColumn), MakeEdit(id + NameColumn, kMaxIdentifierLength)});
    }
    m_rowCount = count;
    for (size_t row = 0; row < m_rows.size(); ++row) {
        for (const HWND field : m_rows[row])
            SetShown(field, row < count);
    }
}

// Fills the fields without rewriting those that already hold the right text. The rows must exist
// before they are filled, and Enable comes last so that rows just created get their state too.
void PrototypeFields::Show(const ScriptPrototype& prototype, const FieldAccess& access)
{
    m_isEvent = access.kind == SectionKind::Event;
    SetFieldText(m_headerLabels[NameColumn], LoadText(m_isEvent ? text::EventNameLabel : text::FunctionNameLabel));
    SendMessageW(m_header[PassByColumn], CB_SETCURSEL, static_cast<WPARAM>(prototype.access), 0);
    SetFieldText(m_header[TypeColumn], prototype.returnType);
    SetFieldText(m_header[NameColumn], prototype.name);

    SetRowCount(prototype.arguments.size());
    for (size_t row = 0; row < m_rowCount; ++row) {
        const PrototypeArgument& argument = prototype.arguments[row];
        SendMessageW(m_rows[row][PassByColumn], CB_SETCURSEL, static_cast<WPARAM>(argument.passBy), 0);
        SetFieldText(m_rows[row][TypeColumn], argument.type);
        SetFieldText(m_rows[row][NameColumn], argument.name);
    }

    SetFieldText(m_throws, prototype.throws);
    SendMessageW(m_external, BM_SETCHECK, prototype.external, 0);
    ShowEventId(prototype.eventId);
    // These four controls belong to events alone and are hidden for functions, although Place
    // still positions them.
    for (const HWND control : {m_external, m_externalLabel, m_eventIdLabel, m_eventId})
        SetShown(control, m_isEvent);
    Enable(prototype, access);
}

void PrototypeFields::ShowEventId(const std::wstring& eventId)
{
    // An id that is not in the list gives CB_ERR, which the next line turns into position 0, the
    // choice for no id.
    const LRESULT position = SendMessageW(m_eventId, CB_FINDSTRINGEXACT, 0, AsParam(eventId.c_str()));
    SendMessageW(m_eventId, CB_SETCURSEL, std::max<LRESULT>(position, 0), 0);
}

void PrototypeFields::Enable(const ScriptPrototype& prototype, const FieldAccess& access) const
{
    // An event id fixes the arguments, the return type and the throws list, so these are locked
    // while one is set. The name, the external box and the id itself do not depend on it.
    const bool signatureFree = access.editable && prototype.eventId.empty();
    EnableWindow(m_header[PassByColumn], access.editable && access.kind == SectionKind::ObjectFunction);
    EnableWindow(m_header[TypeColumn], signatureFree);
    EnableWindow(m_header[NameColumn], access.editable && access.renamable);
    // Goes through the hidden rows as well, so their state matches that of the visible ones.
    for (const Row& row : m_rows) {
        for (const HWND field : row)
            EnableWindow(field, signatureFree);
    }
    EnableWindow(m_throws, signatureFree);
    EnableWindow(m_external, access.editable && m_isEvent);
    EnableWindow(m_eventId, access.editable && m_isEvent);
}

// The reverse of Show, with the blanks around texts removed. The return type can come back as
// kNoneChoice, which PrototypeChecks::ValidateReturnType accepts.
ScriptPrototype PrototypeFields::Read() const
{
    ScriptPrototype prototype{FieldText(m_header[NameColumn]), FieldText(m_header[TypeColumn]),
                              static_cast<Access>(Selection(m_header[PassByColumn]))};
    // Stops at m_rowCount, because the hidden rows beyond it still hold old arguments.
    for (size_t index = 0; index < m_rowCount; ++index) {
        const Row& row = m_rows[index];
        prototype.arguments.push_back({FieldText(row[NameColumn]), FieldText(row[TypeColumn]),
                                       static_cast<PassBy>(Selection(row[PassByColumn]))});
    }
    prototype.throws = FieldText(m_throws);
    if (const int eventId = Selection(m_eventId); eventId > 0)
        prototype.eventId = ComboBoxText(m_eventId, eventId);
    prototype.external = SendMessageW(m_external, BM_GETCHECK, 0, 0) == BST_CHECKED;
    return prototype;
}

// Gives the extra width that the three columns share: a client 644 wide yields 300, or 100 for
// each column. A client below kNarrowestClient yields 0, and the columns stay at their minimum
// width.
int PrototypeFields::ColumnBase(int clientWidth)
{
    return clientWidth < kNarrowestClient ? 0 : clientWidth - kColumnBaseInset;
}

int PrototypeFields::ContentHeight(bool labelsShown) const
{
    const int footer = m_isEvent ? kEventFooter : kFunctionFooter;
    // One line of labels belongs to the header and a second one to the arguments, if there are
    // any. An event with two arguments and a text height of 13 needs 2 * 22 + 76 + 26 = 146.
    const int labels = labelsShown ? m_textHeight * (m_rowCount > 0 ? 2 : 1) : 0;
    return static_cast<int>(m_rowCount) * kRowPitch + footer + labels;
}

// Positions are worked out in content coordinates, and origin, the content point at the client's
// top left corner, is subtracted only on placing. The result is the content height.
int PrototypeFields::Place(int clientWidth, POINT origin, bool labelsShown) const
{
    // Every column grows by a third of what the client has beyond its narrowest width.
    const int third = ColumnBase(clientWidth) / 3;
    // The columns adjoin without a gap. At a client width of 644, third is 100 and column 207, so
    // they start at 5, 212 and 419; the offsets 112 and 219 below are the margin plus one and two
    // minimum widths.
    const int column = third + kMinColumnWidth;
    const int H = m_textHeight;
    // The height given to a combo box includes its open list, so this sets how far the list drops
    // and not how tall the closed field is.
    const int listHeight = kOpenListLines * H;
    const int editHeight = H + 10;
    const auto place = [&](HWND control, int x, int y, int width, int height) {
        PlaceControl(control, x - origin.x, y - origin.y, width, height);
    };
    // typeLabel is not a position: its x is the left edge of the type label and its y is the
    // label's width.
    const auto placeLabels = [&](const Row& labels, int y, POINT typeLabel, bool shown) {
        for (const HWND label : labels)
            SetShown(label, shown);
        place(labels[PassByColumn], 9, y, column, H);
        place(labels[TypeColumn], typeLabel.x, y, typeLabel.y, H);
        place(labels[NameColumn], 2 * third + 223, y, column, H);
    };
    const auto placeRow = [&](const Row& row, int y) {
        place(row[PassByColumn], kMargin, y, column, listHeight);
        place(row[TypeColumn], third + 112, y, column, listHeight);
        place(row[NameColumn], 2 * third + 219, y - 1, column, editHeight);
    };

    // The return type's label is a little narrower than its column; the argument type's stands one pixel further in.
    placeLabels(m_headerLabels, kGap, {third + 115, third + 103}, labelsShown);
    // With labels and a text height of 13, the header fields stand at 21, the argument labels at
    // 43 and the first row at 60. Without labels the header stands at 4 and the first row at 26.
    const int y = labelsShown ? H + 8 : kGap;
    placeRow(m_header, y);

    int rowsTop = y + kRowPitch;
    const bool rowLabels = labelsShown && m_rowCount > 0;
    placeLabels(m_rowLabels, rowsTop, {third + 116, column}, rowLabels);
    if (rowLabels)
        rowsTop = y + H + 26;
    // Rows beyond m_rowCount are hidden and keep their old place until they are used again.
    for (size_t row = 0; row < m_rowCount; ++row)
        placeRow(m_rows[row], rowsTop + kRowPitch * static_cast<int>(row));

    // With two rows starting at 60 the footer begins at 104, and its controls are offset from
    // there.
    const int footer = rowsTop + kRowPitch * static_cast<int>(m_rowCount);
    place(m_throwsLabel, kMargin, footer + 8, kFooterLabelWidth, H);
    place(m_throws, 55, footer + 4, third + 214, editHeight);
    place(m_external, kMargin, footer + 32, kCheckBoxSize, kCheckBoxSize);
    place(m_externalLabel, 22, footer + 34, kFooterLabelWidth, H);
    place(m_eventIdLabel, third + 57, footer + 34, kFooterLabelWidth, H);
    place(m_eventId, third + 112, footer + 30, column, listHeight);
    return ContentHeight(labelsShown);
}

std::optional<size_t> PrototypeFields::RowOf(HWND field) const
{
    for (size_t row = 0; row < m_rowCount; ++row) {
        // The focus of a type list lies in the edit inside the combo box, so children count as
        // well. Header and footer fields give no row, and neither do hidden rows.
        if (std::ranges::any_of(m_rows[row], [field](HWND own) { return own == field || IsChild(own, field); }))
            return row;
    }
    return std::nullopt;
}

bool PrototypeFields::IsNameEdit(HWND field) const
{
    const std::optional<size_t> row = RowOf(field);
    // Outside the argument rows only the header's name edit qualifies. Name fields are plain
    // edits, so comparing the handles is enough.
    return field == (row ? m_rows[*row][NameColumn] : m_header[NameColumn]);
}

} // namespace kz
