#pragma once

#include "painters/scriptviews/script_prototype.h"
#include "painters/scriptviews/script_selection.h"
#include "support/handles.h"

#include <array>
#include <optional>

namespace kz {

// Which of the fields the developer may change.
struct FieldAccess {
    SectionKind kind = SectionKind::Event;
    bool editable = false;
    bool renamable = false;
};

// The controls of the prototype pane: a header row, a row for each argument and a footer. They show a prototype and
// read it back; what a change means is the pane's business.
class PrototypeFields {
public:
    PrototypeFields(HWND pane, RuntimeSession* session);

    void Show(const ScriptPrototype& prototype, const FieldAccess& access);
    // Trimmed, with every row: also a last one that has no name yet.
    ScriptPrototype Read() const;

    // Puts the controls in place, scrolled by `origin`, and gives the height that they need.
    int Place(int clientWidth, POINT origin, bool labelsShown) const;
    int ContentHeight(bool labelsShown) const;
    // The width by which each column outgrows its narrowest width three times over.
    static int ColumnBase(int clientWidth);

    std::optional<size_t> RowOf(HWND field) const;
    HWND FirstFieldOfRow(size_t row) const { return m_rows[row][PassByColumn]; }
    HWND TypeFieldOfRow(size_t row) const { return m_rows[row][TypeColumn]; }
    HWND NameFieldOfRow(size_t row) const { return m_rows[row][NameColumn]; }
    HWND AccessField() const { return m_header[PassByColumn]; }
    HWND ReturnTypeField() const { return m_header[TypeColumn]; }
    HWND NameField() const { return m_header[NameColumn]; }
    HWND ThrowsField() const { return m_throws; }
    HWND EventIdField() const { return m_eventId; }
    bool AreArgumentsEditable() const { return IsWindowEnabled(m_header[TypeColumn]); }
    bool AreThrowsEditable() const { return IsWindowEnabled(m_throws); }
    HWND ExternalBox() const { return m_external; }
    bool IsNameEdit(HWND field) const;
    size_t RowCount() const { return m_rowCount; }

private:
    // The header's columns are the access, the return type and the name.
    enum Column { PassByColumn, TypeColumn, NameColumn, ColumnCount };
    using Row = std::array<HWND, ColumnCount>;

    HWND MakeControl(const wchar_t* className, DWORD style, int id, const std::wstring& text = {}) const;
    HWND MakeLabel(TextId text) const;
    HWND MakeList(int id, std::initializer_list<const wchar_t*> choices) const;
    HWND MakeTypeList(int id) const;
    HWND MakeEdit(int id, size_t limit) const;
    void SetRowCount(size_t count);
    void ShowEventId(const std::wstring& eventId);
    void Enable(const ScriptPrototype& prototype, const FieldAccess& access) const;

    HWND m_pane;
    RuntimeSession* m_session;
    UniqueFont m_font;
    int m_textHeight = 0;
    bool m_isEvent = true;

    Row m_headerLabels{};
    Row m_header{};
    Row m_rowLabels{};
    std::vector<Row> m_rows; // hidden beyond m_rowCount, to be used again
    size_t m_rowCount = 0;
    HWND m_throwsLabel = nullptr;
    HWND m_throws = nullptr;
    HWND m_external = nullptr;
    HWND m_externalLabel = nullptr;
    HWND m_eventIdLabel = nullptr;
    HWND m_eventId = nullptr;
};

// The controls' ids. A row has three, from FirstRow on.
namespace prototype_field {
constexpr int Access = 100;
constexpr int ReturnType = 101;
constexpr int Name = 102;
constexpr int Throws = 103;
constexpr int External = 104;
constexpr int EventId = 105;
constexpr int FirstRow = 200;
} // namespace prototype_field

} // namespace kz
