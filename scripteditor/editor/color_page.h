#pragma once

#include "kz/runtime/units.h"
#include "scripteditor/editor/option_page.h"

namespace kz {

// The Coloring page: the text and background colour of each style of scripts or of SQL.
class ColorPageServiceImp final : public EditorOptionPage {
public:
    ColorPageServiceImp(CQN_Editor& editor, bool sql);

private:
    struct StyleColors {
        RuntimeColor text;
        RuntimeColor back;
    };

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnInit() override;
    void Apply() override;
    void OnSelectionChanged(int list);
    void OnDrawItem(const DRAWITEMSTRUCT& item);
    StyleColors ReadStyle(int style) const;

    bool m_sql;
    std::vector<StyleColors> m_styles;
    size_t m_current = 0;
};

} // namespace kz
