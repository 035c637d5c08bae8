#pragma once

#include "scripteditor/debugui/stop_list.h"
#include "support/winbase/dialog.h"

#include <memory>
#include <optional>
#include <vector>

namespace kz {

class PDDebugger;

// A page of the Edit Breakpoints dialog. It lists copies of the stops of one kind, edits the selected one in its
// fields, and changes the debugger's own stops only when it is applied.
class PDBasePage : public KZDialog {
public:
    PROPSHEETPAGEW Record();

protected:
    struct Fault {
        std::wstring message;
        int field;
    };

    struct Kind {
        UINT templateId;
        UINT helpTopic;
        bool variableStops;
        int firstField;
    };

    PDBasePage(PDDebugger& sheet, const Kind& kind, const PD_StopRecord* first);

    virtual void ShowEntry(const PD_StopRecord& stop) const = 0;
    // Takes the fields into the stop, unless they are at fault.
    virtual std::optional<Fault> Validate(PD_StopRecord& stop) const = 0;
    virtual void EnableFields(bool hasEntry) const = 0;

    PDDebugger& m_sheet;

private:
    struct Entry {
        PD_StopRecord* original; // null for a new stop
        std::unique_ptr<PD_StopRecord> copy;
    };

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Fill(const PD_StopRecord* selected);
    void OnCommand(int id, int code);
    INT_PTR OnNotify(const NMHDR& header);
    void OnRowChosen();
    void SwitchEntry(int row);
    void ShowRows();
    void MakeCurrent(int row);
    bool CommitFields();
    void Apply();
    void MarkChanged() const { PropSheet_Changed(GetParent(m_window), m_window); }
    StopList List() const;

    Kind m_kind;
    const PD_StopRecord* m_first;
    std::vector<Entry> m_entries;
    int m_current = StopList::kNone;
    bool m_fieldsEdited = false;
    bool m_updating = false;
};

} // namespace kz
