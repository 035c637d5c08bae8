#include "plugout/syntax_view.h"

#include "plugout/ravelin_syntax.h"
#include "plugout/resource_ids.h"
#include "support/text.h"

#include <commctrl.h>

namespace kz::plugout {
namespace {

HTREEITEM AddItem(HWND tree, HTREEITEM parent, const wchar_t* text)
{
    TVINSERTSTRUCTW item{};
    item.hParent = parent;
    item.hInsertAfter = TVI_LAST;
    item.item.mask = TVIF_TEXT;
    item.item.pszText = const_cast<wchar_t*>(text);
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

} // namespace

HWND CreateSyntaxView(HWND parent)
{
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    RECT area{};
    GetClientRect(parent, &area);
    const HWND tree = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, LoadText(text::SyntaxTitle).c_str(),
                                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES
                                          | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                                      0, 0, area.right, area.bottom, parent, nullptr, nullptr, nullptr);
    if (!tree)
        return nullptr;
    SendMessageW(tree, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    for (const SyntaxKind& kind : RavelinSyntax()) {
        const HTREEITEM branch = AddItem(tree, TVI_ROOT, kind.kind);
        for (const wchar_t* attribute : kind.attributes)
            AddItem(tree, branch, attribute);
    }
    return tree;
}

} // namespace kz::plugout
