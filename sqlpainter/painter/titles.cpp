#include "kz/database/site.h"
#include "kz/shell/context.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/target.h"
#include "kz/shell/workspace.h"
#include "kz/sqlpainter/host_services.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/resources.h"
#include "support/dispatch_call.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {

namespace {

struct KindTitle {
    int kind;
    const wchar_t* prefix;
    bool names;    // the data source's names follow
    bool untitled; // then "(Untitled)"
};

constexpr KindTitle kTitles[] = {
    {stmt::DeclareCursor, L"Declare Cursor - ", true, true},
    {stmt::FetchCursor, L"Fetch From Cursor - ", true, true},
    {stmt::UpdateCursor, L"Update From Cursor - ", true, true},
    {stmt::DeleteCursor, L"Delete From Cursor - ", true, true},
    {stmt::SingletonSelect, L"Singleton Select - ", true, false},
    {stmt::Insert, L"Insert - ", true, false},
    {stmt::Update, L"Update - ", true, false},
    {stmt::Delete, L"Delete - ", true, false},
    {stmt::View, L"View - ", true, false},
    {stmt::Select, L"Select - ", true, false},
    {stmt::NestedSelect, L"( Nested Select )", false, false},
    {stmt::UnionMember, L"Union", false, false},
    {stmt::DeclareProcedure, L"Declare Procedure - ", true, true},
    {stmt::FetchProcedure, L"Fetch From Procedure - ", true, true},
};

std::wstring SiteName(tagPDVContext* context, int which)
{
    if (!context->dbSite)
        return {};
    IKZ_String* name = nullptr;
    if (FAILED(context->dbSite->GetName(which, &name)) || !name)
        return {};
    std::wstring text(TextOf(name));
    name->Release();
    return text;
}

bool InEclipseHost(const tagPDVContext* context)
{
    return context->shellContext && context->shellContext->InMode(mode::EclipseHosted);
}

// A host's service of the shell context, when the host offers it under that id with that interface.
template <typename Interface>
ComPtr<Interface> HostService(const tagPDVContext* context, REFGUID id)
{
    ComPtr<IUnknown> service;
    ComPtr<Interface> typed;
    if (context->shellContext && context->shellContext->services
        && SUCCEEDED(context->shellContext->services->Query(id, service.GetAddressOf())) && service)
        service.As(&typed);
    return typed;
}

// What the host that names painters calls one of this kind; empty without such a host.
std::wstring HostTitle(const tagPDVContext* context)
{
    const auto host = HostService<IKZ_HostTitle>(context, HostTitleService);
    KZStringPtr title;
    if (!host || FAILED(host->GetTitle(context->statementKind, title.Out())) || !title)
        return {};
    return title.ToString();
}

// The statement's own name as a title shows it.
constexpr size_t kTitledNameLength = 40;

std::wstring TitledName(const tagPDVContext* context)
{
    return std::wstring(context->untitledName ? context->untitledName : L"").substr(0, kTitledNameLength);
}

// The connection's names as a title shows them, joined by "."; the catalog comes first only where the site names
// catalogs (a file database's is its main database, which says nothing of the data). An OData service's owner
// is followed by what its host calls it. The Eclipse host names the schema of a view it has painted, which stands
// last in place of the user.
std::wstring SiteNames(tagPDVContext* context, bool withCatalog)
{
    std::wstring names;
    for (int which : {db::site_name::Catalog, db::site_name::Owner, db::site_name::DataSource, db::site_name::User}) {
        if (which == db::site_name::Catalog
            && (!withCatalog
                || !(PDV_SiteCapability(context, db::site_property::CatalogInTitle)
                     || PDV_SiteCapability(context, db::site_property::Catalogs))))
            continue;
        const bool schema =
            which == db::site_name::User && context->statementKind == stmt::View && InEclipseHost(context);
        std::wstring name =
            schema ? std::wstring(context->viewText ? context->viewText : L"") : SiteName(context, which);
        if (which == db::site_name::Owner && context->dbSite && PDV_SiteCapability(context, db::site_property::OData))
            name += L" " + HostTitle(context);
        if (!name.empty())
            names += (names.empty() ? L"" : L".") + name;
    }
    return names;
}

// A host that shows the query as its own document marks it as changed: the plug-out's document window and the
// Eclipse host's status service when the mark is set, a designer's document whatever it is.
void TellHostModified(tagPDVContext* context)
{
    if (!context->shellContext)
        return;
    const HWND sheet = context->painterWindow ? GetParent(context->painterWindow) : nullptr;
    if (context->shellContext->InMode(mode::EclipseHosted) && context->titleModified) {
        if (const auto status = HostService<IKZ_HostStatus>(context, HostStatusService))
            status->StateChanged(sheet, TRUE);
    }
    if (context->shellContext->InMode(mode::PlugOut) && context->titleModified) {
        ComPtr<IUnknown> document;
        if (SUCCEEDED(context->shellContext->services->Query(service::HostDocumentWindow, document.GetAddressOf())))
            CallByName(document.Get(), L"SetDirty", {LongArgument(1)});
    }
    if (context->shellContext->InMode(mode::DesignerPlugin)) {
        if (const auto document = HostService<IKZ_DesignerDocument>(context, DesignerDocumentService))
            document->SetModified(sheet, context->titleModified ? TRUE : FALSE);
    }
}

} // namespace

std::wstring PDV_TitleForKind(tagPDVContext* context)
{
    if (context->statementKind == stmt::Query)
        TellHostModified(context);
    // In the Eclipse host a query object is the host's SELECT, and titled as one.
    const int kind =
        context->statementKind == stmt::Query && InEclipseHost(context) ? stmt::Select : context->statementKind;
    if (kind == stmt::Query) {
        std::wstring title = context->objectEntry.name && *context->objectEntry.name ? context->objectEntry.name
                                                                                     : LoadText(PDV_TEXT_UNTITLED);
        if (context->titleModified)
            title += L" *";
        // The active target by name, and the library the query is in.
        std::wstring target;
        bool active = false;
        if (context->shellContext) {
            if (const auto workspace = FindService<IKZ_Workspace>(context->shellContext->services)) {
                ComPtr<IKZ_Target> current;
                ComPtr<IKZ_TargetUI> ui;
                KZStringPtr name;
                if (workspace->GetActiveTarget(&current) == S_OK && current) {
                    active = true;
                    if (SUCCEEDED(current.As(&ui)) && SUCCEEDED(ui->GetName(name.Out())))
                        target = name.ToString();
                }
            }
        }
        // Without an active target the title names neither target nor library.
        if (active) {
            title += L" (" + target;
            if (context->objectEntry.library && *context->objectEntry.library)
                title += L") (" + std::wstring(context->objectEntry.library);
            title += L")";
        }
        return title + LoadText(PDV_TEXT_QUERY_TITLE);
    }
    // A kind of no painter of its own takes the title its host gives it, else it is titled as a view still to be
    // named.
    constexpr KindTitle kOtherKind{0, L"View - ", true, true};
    const KindTitle* entry = &kOtherKind;
    for (const KindTitle& t : kTitles) {
        if (t.kind == kind)
            entry = &t;
    }
    if (entry == &kOtherKind) {
        if (std::wstring hosted = HostTitle(context); !hosted.empty())
            return hosted;
    }
    std::wstring title =
        kind == stmt::Select && context->callerKind == caller_kind::Insert ? L"Insert From Select" : entry->prefix;
    // A nested select is named by the criteria row it stands in.
    if (kind == stmt::NestedSelect && context->nestedRowText)
        title = context->nestedRowText + title;
    // Union members go by their number.
    if (kind == stmt::UnionMember && context->painterNumber > 0)
        title += L" " + std::to_wstring(context->painterNumber);
    bool appended = false;
    if (entry->names && title != L"Insert From Select") {
        const std::wstring names = SiteNames(context, true);
        title += names;
        appended = !names.empty();
    }
    if (entry->untitled)
        title += (appended ? L"." : L"") + LoadText(PDV_TEXT_OPEN_PARENTHESIS) + TitledName(context)
                 + LoadText(PDV_TEXT_CLOSE_PARENTHESIS);
    return title;
}

void PDV_TellHostState(tagPDVContext* context)
{
    if (!context->shellContext || !context->shellContext->InMode(mode::EclipseHosted))
        return;
    if (const auto status = HostService<IKZ_HostStatus>(context, HostStatusService))
        status->StateChanged(context->painterWindow ? GetParent(context->painterWindow) : nullptr,
                             context->titleModified ? TRUE : FALSE);
}

void PDV_SetStatementTitle(const wchar_t* name, tagPDVContext* context)
{
    // The name is kept whole, as the statement names it (a cut one would name another cursor, view or procedure);
    // the title shows its first 40 characters.
    shr_MemFree(context->heap, context->untitledName);
    context->untitledName = shr_StrDup(context->heap, name ? name : L"");
    const KindTitle* entry = &kTitles[8];
    for (const KindTitle& t : kTitles) {
        if (t.kind == context->statementKind)
            entry = &t;
    }
    std::wstring title = entry->prefix;
    if (const std::wstring names = SiteNames(context, false); !names.empty())
        title += names + L".";
    title += TitledName(context);
    if (context->painterWindow)
        SetWindowTextW(GetParent(context->painterWindow), title.c_str());
}

void PDV_MarkQueryTitle(tagPDVContext* context)
{
    if (context->statementKind == stmt::Query && context->titleModified != 1) {
        context->titleModified = 1;
        PDV_Retitle(context);
    }
}

void PDV_Retitle(tagPDVContext* context)
{
    if (!context->painterWindow)
        return;
    SetWindowTextW(GetParent(context->painterWindow), PDV_TitleForKind(context).c_str());
}

std::wstring PDV_GetPainterTitle(tagPDVContext* context)
{
    if (!context->painterWindow)
        return {};
    wchar_t caption[389] = {};
    GetWindowTextW(GetParent(context->painterWindow), caption, 389);
    std::wstring title = caption;
    const size_t dash = title.find(L'-');
    if (dash == std::wstring::npos)
        return title;
    return title.substr(0, dash == 0 ? 0 : dash - 1);
}

int PDV_MessageBox(HWND owner, UINT textId, const wchar_t* text, UINT type, tagPDVContext* context)
{
    MessageBeep(MB_OK);
    const std::wstring shown = textId ? LoadText(textId) : std::wstring(text ? text : L"");
    const std::wstring caption = PDV_GetPainterTitle(context);
    if (!context->shellContext)
        return MessageBoxW(owner, shown.c_str(), caption.c_str(), type);
    return _KZ_UtilMsgBox(context->shellContext, owner, caption.c_str(), type, ThisModule(), PDV_TEXT_PLAIN,
                          shown.c_str());
}

} // namespace kz
