#pragma once

#include "scripteditor/editor/editor.h"
#include "support/winbase/dialog.h"

namespace kz {

// What the editor's own property pages share: the record, the notifications and the help topic.
class EditorOptionPage : public KZDialog, public ComObject<IUnknown> {
public:
    PROPSHEETPAGEW Record();

protected:
    // Once applied, the page sends `changedQuery` to all sheets.
    EditorOptionPage(CQN_Editor& editor, UINT templateId, UINT helpTopic, UINT changedQuery);

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual void OnInit() = 0;
    virtual bool IsValid() { return true; }
    virtual void Apply() = 0;

    // Stores a check box's state; true when that changed the setting.
    bool StoreIfChanged(int box, const wchar_t* key, bool stored) const;

    ComPtr<CQN_Editor> m_editor;

private:
    INT_PTR OnNotify(UINT code);

    UINT m_helpTopic;
    UINT m_changedQuery;
    bool m_ready = false;
};

} // namespace kz
