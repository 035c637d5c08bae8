#pragma once

#include "painters/framework/view.h"
#include "painters/scriptviews/script_host.h"
#include "support/handles.h"

#include <vector>

namespace kz {

struct ScriptDefinition;

// Where the code of a listed script is. The first three are also the order of the list's pictures.
enum class CodeMark { Here, HereAndAncestor, AncestorOnly, None };

struct ScriptRow {
    ScriptIndex script = kNoScript;
    bool inherited = false; // not the listed class's to cut or delete
    CodeMark mark = CodeMark::None;
    std::wstring text;
};

// The bits of the setting "SortAlphabeticallyByText".
namespace list_order {
constexpr int ScriptedFirst = 1;
constexpr int InheritedLast = 2;
} // namespace list_order

// The order of the rows by the bits of list_order, as KZWS_FunctionCompare gives it.
int CompareRows(const ScriptRow& first, const ScriptRow& second, int order);

// What the event list and the function list have in common: the scripts of one class, to open, add, copy and delete.
// A list edits nothing itself; it asks the script view.
class ScriptListView : public CKZWS_View {
public:
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    HRESULT KZ_CALL Refresh() override;

protected:
    struct Kind {
        SectionKind section;
        const wchar_t* viewCode;
        TextId caption;
        UINT menu;
        UINT (*clipboardFormat)();
        TextId undoDelete;
        TextId undoCreate;
    };

    ScriptListView(IKZ_ServiceTable* services, IVS_ViewPane* pane, const Kind& kind);

    virtual std::vector<ScriptRow> ReadRows() const = 0;
    // The script that a drag or a delete of the row works on, looked up again: none when it is gone.
    virtual ScriptIndex ScriptOfRow(const ScriptRow& row) const { return row.script; }
    static CodeMark MarkOf(bool codeHere, bool codeInAncestor);
    void ListClass(ClassHandle object);

    ScriptHost m_host;
    ClassHandle m_class;

private:
    LRESULT OnCreate() override;
    LRESULT OnCommand(CommandId command, HWND control, UINT notification) override;
    void GetEditCommandStates(KZWS_CommandStateList& list) override;
    bool DoEditCommand(CommandId command) override;
    bool IsEnabled(CommandId command) const;
    void OnListNotification(NMHDR& header);
    void DescribeRow(LVITEMW& item) const;
    void ShowContextMenu();
    void Fill();
    void FitColumn() const;

    const ScriptRow* SelectedRow() const;
    ScriptSelection SelectedScript() const;
    LONG AskScriptView(EventCode code, const void* data);
    void Duplicate();
    bool Copy();
    void Delete();
    void Paste();
    void RecordUndo(const ScriptDefinition& definition, bool created);

    const Kind& m_kind;
    HWND m_list = nullptr;
    std::vector<ScriptRow> m_rows;
    bool m_stale = true;           // a list behind another tab is filled when it comes forward
    std::wstring m_nameDuringSave; // of a listed control
};

} // namespace kz
