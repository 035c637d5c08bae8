#pragma once

#include "scripteditor/editor/option_page.h"

namespace kz {

// The Script page: tab size, indenting, compiler messages and the order of the script lists.
class GeneralPageServiceImp final : public EditorOptionPage {
public:
    // Which options the host's text has a use for; the tab size is always offered.
    struct Scope {
        const wchar_t* caption;
        bool indenting;
        bool compiler;
    };

    GeneralPageServiceImp(CQN_Editor& editor, Scope scope, BYTE messageFlags);

private:
    void OnInit() override;
    bool IsValid() override;
    void Apply() override;
    void ApplyMessageOptions();
    void ApplyDashes();
    void ApplyListOrder();
    int TabSize() const;

    Scope m_scope;
    BYTE m_messageFlags;
};

} // namespace kz
