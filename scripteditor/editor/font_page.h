#pragma once

#include "kz/shared/font_page.h"
#include "scripteditor/editor/editor.h"

namespace kz {

// The Editor Font or the Printer Font page: the shared font page over the editor's settings.
class FontPageServiceImp final : public ComObject<IUnknown> {
public:
    FontPageServiceImp(CQN_Editor& editor, bool printer);

    PROPSHEETPAGEW Record();
    void Apply() const;

private:
    const wchar_t* ColorKey() const;

    ComPtr<CQN_Editor> m_editor;
    bool m_printer;
    FontPageRecord m_description{};
    LOGFONTW m_font{};
};

} // namespace kz
