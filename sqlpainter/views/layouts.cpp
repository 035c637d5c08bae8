// Where the painter's layout is kept, what it is when nothing is kept, and the View menu over the views it holds.

#include "kz/shell/context.h"
#include "kz/shell/util.h"
#include "sqlpainter/pages/pages.h"
#include "sqlpainter/pages/resources.h"
#include "sqlpainter/tables/resources.h"
#include "sqlpainter/views/resources.h"
#include "sqlpainter/views/views.h"
#include "support/services.h"
#include "support/string_ptr.h"

#include <algorithm>

namespace kz {

namespace {

constexpr UINT kPlugOut = 0x20000;
constexpr UINT kStatementHosts = mode::EclipseHosted | mode::PlugOut;

constexpr wchar_t kPlugOutOData[] = L"KZTR{0 TBL{1 }50 KZTB{0 DLG{0 1}DLG{0 5}RVPR{0 }0 }50 }";
constexpr wchar_t kPlugOutLayout[] =
    L"KZTR{0 TBL{1 }50 KZTB{0 DLG{0 0}DLG{0 1}DLG{0 2}DLG{0 3}DLG{0 4}DLG{0 5}RVPR{0 }0 }50 }";
constexpr wchar_t kHosted[] = L"KZTR{0 TBL{1 }58 KZTV{0 KZTB{1 DLG{0 1}DLG{0 4}DLG{0 0}DLG{0 2}DLG{0 3}XML{0 }0 }63 "
                              L"KZTB{1 DLG{0 5}RVPR{0 }0 }37 }42 }";
constexpr wchar_t kOData[] = L"KZTR{0 TBL{1 }65 KZTB{0 DLG{0 1}DLG{0 5}0 }35 }";
constexpr wchar_t kPlain[] = L"KZTR{0 TBL{1 }65 KZTB{0 DLG{0 0}DLG{0 1}DLG{0 2}DLG{0 3}DLG{0 4}DLG{0 5}0 }35 }";

// The longest layout text that is read back.
constexpr int kLayoutLength = 2047;

bool InMode(const tagPDVContext* context, UINT mode)
{
    return context->shellContext && (context->shellContext->modeFlags & mode);
}

// The View menu's items, and the event by which the view of each answers that it is shown.
struct ViewItem {
    UINT command;
    EventCode presence;
    const wchar_t* code;
    const wchar_t* state;
};

constexpr ViewItem kViewItems[] = {
    {PDV_CMD_VIEW_TABLE, pdv_event::HasTableView, L"TBL", L""},
    {PDV_CMD_VIEW_SORT, pdv_event::HasSortPage, L"DLG", L"0"},
    {PDV_CMD_VIEW_WHERE, pdv_event::HasWherePage, L"DLG", L"1"},
    {PDV_CMD_VIEW_GROUP, pdv_event::HasGroupPage, L"DLG", L"2"},
    {PDV_CMD_VIEW_HAVING, pdv_event::HasHavingPage, L"DLG", L"3"},
    {PDV_CMD_VIEW_COMPUTE, pdv_event::HasComputePage, L"DLG", L"4"},
    {PDV_CMD_VIEW_SYNTAX, pdv_event::HasSyntaxPage, L"DLG", L"5"},
    {PDV_CMD_VIEW_XML, pdv_event::HasXmlView, L"XML", L""},
    {PDV_CMD_VIEW_RESULTS, event::IsViewPresent, L"RVPR", L""},
};

} // namespace

const wchar_t* PDV_LayoutValueName(const tagPDVContext* context)
{
    if (context->odataSource)
        return L"SQLODATA";
    return InMode(context, kPlugOut) ? L"SQLD" : L"SQL";
}

const wchar_t* PDV_DefaultLayout(const tagPDVContext* context)
{
    if (InMode(context, kPlugOut))
        return context->odataSource ? kPlugOutOData : kPlugOutLayout;
    if (InMode(context, mode::EclipseHosted))
        return kHosted;
    return context->odataSource ? kOData : kPlain;
}

void PDV_LoadLayout(IViewService& views, tagPDVContext* context)
{
    const wchar_t* fallback = PDV_DefaultLayout(context);
    std::wstring layout = RegistryText(context->shellContext, kSheetLayoutKey, PDV_LayoutValueName(context), L"");
    if (layout.size() > kLayoutLength)
        layout.resize(kLayoutLength);
    // The design is the painter: a layout without it is not the painter's.
    if (layout.empty() || layout.find(L"TBL{") == std::wstring::npos)
        layout = fallback;
    views.SetLayout(L"Layout\\SQL", fallback);
    if (FAILED(views.LoadLayout(layout.c_str())))
        views.LoadLayout(fallback);
}

void PDV_StoreLayout(IViewService& views, tagPDVContext* context)
{
    KZStringPtr layout;
    if (SUCCEEDED(views.GetLayout(layout.Out())) && layout.Text())
        KZ_UtilPutRegStr(context->shellContext, kSheetLayoutKey, PDV_LayoutValueName(context), layout.Text());
}

LONG PDV_AskViews(tagPDVContext* context, EventCode code, const void* data)
{
    const auto events = FindService<ISelectionService>(context->services);
    return events ? Publish(*events.Get(), nullptr, code, data) : 0;
}

bool PDV_HasView(tagPDVContext* context, const wchar_t* code)
{
    return PDV_AskViews(context, event::IsViewPresent, code) != 0;
}

void PDV_UpdateViewMenu(HMENU menu, IViewService* views, tagPDVContext* context)
{
    if (!menu)
        return;
    for (const ViewItem& item : kViewItems) {
        // The results and XML views are those of the hosts that edit statements in their own windows.
        const bool hostView = item.command == PDV_CMD_VIEW_RESULTS || item.command == PDV_CMD_VIEW_XML;
        if (hostView && !InMode(context, kStatementHosts))
            continue;
        const bool shown = PDV_AskViews(context, item.presence, item.code) != 0;
        EnableMenuItem(menu, item.command, MF_BYCOMMAND | (shown || context->syntaxMode ? MF_GRAYED : MF_ENABLED));
    }
    if (views)
        views->UpdateLayoutsMenu(menu);
}

bool PDV_ShowViewCommand(UINT command, IViewService* views, tagPDVContext* context)
{
    // Defining the criteria of a statement is its Where or Having page, shown or brought to the front.
    const bool define = command == PDV_CMD_DEFINE_WHERE || command == PDV_CMD_DEFINE_HAVING;
    const UINT shown = command == PDV_CMD_DEFINE_WHERE    ? PDV_CMD_VIEW_WHERE
                       : command == PDV_CMD_DEFINE_HAVING ? PDV_CMD_VIEW_HAVING
                                                          : command;
    const auto* item = std::ranges::find(kViewItems, shown, &ViewItem::command);
    if (item == std::end(kViewItems))
        return false;
    if (!views || context->syntaxMode)
        return true;
    if (PDV_AskViews(context, item->presence, item->code) != 0) {
        // A view that is shown comes to the front of its pane: a page asks for its own, a view of its own is the
        // only one of its code.
        if (define)
            PDV_AskViews(context, pdv_event::BringForward, &item->presence);
        else if (!*item->state)
            views->ShowView(item->code, ViewPlacement::Main, nullptr);
        return true;
    }
    if (!*item->state) {
        views->ShowView(item->code, ViewPlacement::Main, nullptr);
        return true;
    }
    // The panes are known by their code alone: a page joins the tabs of the other pages in a new layout.
    PDV_CommitPages(context);
    KZStringPtr current;
    std::wstring layout = SUCCEEDED(views->GetLayout(current.Out())) ? current.ToString() : std::wstring();
    const std::wstring page = std::wstring(item->code) + L"{0 " + item->state + L"}";
    if (const size_t first = layout.find(L"DLG{"); first != std::wstring::npos)
        layout.insert(first, page);
    else
        layout = PDV_DefaultLayout(context);
    views->LoadLayout(layout.c_str());
    return true;
}

} // namespace kz
