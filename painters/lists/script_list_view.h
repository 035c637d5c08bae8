#pragma once

#include "kz/painters/exports.h"
#include "painters/framework/view.h"
#include "painters/scriptviews/script_host.h"
#include "support/handles.h"

#include <vector>

namespace kz {

struct ScriptDefinition;
class Routine;

// Where the code of a listed script is. The first three are also the order of the list's pictures.
enum class CodeMark { Here, HereAndAncestor, AncestorOnly, None };

// A row of the event list, as the list keeps it for each of its items.
#pragma pack(push, 2)
struct EventListItem {
    BOOL otherClass; // the event is declared by another class than the listed one
    ScriptIndex script;
    BOOL noCode;         // neither the class nor an ancestor holds code for it
    const wchar_t* text; // as the row shows it
};
#pragma pack(pop)

struct ScriptRow {
    ScriptIndex script = kNoScript;
    bool inherited = false; // not the listed class's to cut or delete
    CodeMark mark = CodeMark::None;
    std::wstring text;  // whole
    std::wstring shown; // as the row shows it, cut where it is long
    // What the list's item of the row points to; the texts are the row's own.
    ScriptListRow functionItem{};
    EventListItem eventItem{};
};

// The bits of the setting "SortAlphabeticallyByText".
namespace list_order {
constexpr int ScriptedFirst = 1;
constexpr int InheritedLast = 2;
} // namespace list_order

// What the event list and the function list have in common: the scripts of one class, to open, add, copy and delete.
// A list edits nothing itself; it asks the script view.
class ScriptListView : public CKZWS_View {
public:
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    struct Kind {
        SectionKind section;
        const wchar_t* viewCode;
        TextId caption;
        UINT menu;
        UINT (*clipboardFormat)();
        TextId undoDelete;
        TextId undoCreate;
        DWORD listStyle;        // besides the styles of both lists
        PFNLVCOMPARE compare;   // of the items' records, by the bits of list_order
        std::int32_t newScript; // new_script::Event or new_script::Function
        std::int32_t addPane;   // what the prototype pane is asked to be ready for when a script is added
    };

    ScriptListView(IKZ_ServiceTable* services, IVS_ViewPane* pane, const Kind& kind);

    virtual std::vector<ScriptRow> ReadRows() const = 0;
    // The record that the row's item points to.
    virtual LPARAM ItemOf(const ScriptRow& row) const = 0;
    // The script that a drag or a delete of the row works on, looked up again: none when it is gone.
    virtual ScriptIndex ScriptOfRow(const ScriptRow& row) const { return row.script; }
    static CodeMark MarkOf(bool codeHere, bool codeInAncestor);
    // The prototype as a row shows it: one that says nothing of what it returns says that it returns nothing.
    static std::wstring RowText(const Routine& routine);
    void ListClass(ClassHandle object);

    ScriptHost m_host;
    ClassHandle m_class;
    // Sent back in the requests: the event list takes them from the last request that gave it a class.
    std::int32_t m_location = 0;
    ScriptKind m_painterCode = ScriptKind::None;

private:
    LRESULT OnCreate() override;
    LRESULT OnCommand(CommandId command, HWND control, UINT notification) override;
    void GetEditCommandStates(KZWS_CommandStateList& list) override;
    bool DoEditCommand(CommandId command) override;
    void OnListNotification(NMHDR& header);
    void ShowContextMenu();
    void Fill();
    void FitColumn() const;

    const ScriptRow* SelectedRow() const;
    // The request that opens or drags the row's script.
    ScriptSelection OpenRequest(const ScriptRow& row) const;
    LONG AskScriptView(EventCode code, const void* data, bool repeatedBySelf = false);
    void Open(bool duplicate);
    void Add();
    bool Copy();
    void Delete(bool recordUndo);
    void Remove(const ScriptDefinition& definition, ScriptIndex script);
    std::vector<ScriptIndex> OtherListScripts() const;
    void Paste();
    void RecordUndo(const ScriptDefinition& definition, bool created);
    bool SelectRowOf(const ScriptDefinition& definition);

    const Kind& m_kind;
    HWND m_list = nullptr;
    std::vector<ScriptRow> m_rows; // not moved while the list's items point into them

protected:
    std::wstring m_nameDuringSave; // of a listed control
};

} // namespace kz
