// The keyed properties of an entry's URL text: the statement's kind by name, its text, its retrieval arguments, the
// kind of the host's parameters, and a statement to edit or a table to start from.

#include "sqlpainter/painter/url_properties.h"
#include "kz/compiler/compiler.h"
#include "kz/database/layer.h"
#include "kz/database/request_codes.h"
#include "kz/database/signon.h"
#include "kz/devservices/data_sources.h"
#include "kz/devservices/selection.h"
#include "kz/shared/collections.h"
#include "kz/shell/context.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/painter/context.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/syntax/sql_parser.h"
#include "sqlpainter/syntax/texts.h"
#include "sqlpainter/tables/tables.h"
#include "sqlpainter/values/resources.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {

namespace {

constexpr wchar_t kHostPrefixAt = L'@';

constexpr std::pair<const wchar_t*, int> kKindsByName[] = {
    {L"query", stmt::Query},
    {L"select", stmt::Select},
    {L"insert", stmt::Insert},
    {L"update", stmt::Update},
    {L"delete", stmt::Delete},
    {L"view", stmt::View},
    {L"selectinto", stmt::SingletonSelect},
    {L"fetchcursor", stmt::FetchCursor},
    {L"declarecursor", stmt::DeclareCursor},
    {L"deletecursor", stmt::DeleteCursor},
    {L"updatecursor", stmt::UpdateCursor},
    {L"fetchproc", stmt::FetchProcedure},
    {L"declareproc", stmt::DeclareProcedure},
};

// The parameter kinds of the host, compared exactly.
constexpr std::pair<const wchar_t*, int> kParameterKinds[] = {
    {L"parameter", 1},
    {L"argument", source_kind::Normal},
    {L"variable", source_kind::Arguments},
    {L"op", source_kind::Parameters},
};

// The services through which a host hears that its painter is ready, in the order they are tried.
constexpr GUID kHostServices[] = {
    MakeGuid("{3365CDEF-2814-46DB-90DA-A350A87DA862}"),
    DesignerHostEvents,
    MakeGuid("{3C96DA2C-2F97-4B9D-8DCA-71EFDC53DEB5}"),
};

IKZ_Collection* Properties(const tagPDVContext* context)
{
    return static_cast<IKZ_Collection*>(context->urlProperties);
}

bool InMode(const tagPDVContext* context, UINT mode)
{
    return context->shellContext && context->shellContext->InMode(mode);
}

// A message of a property that did not read, shown over the sheet.
void ShowParseMessage(tagPDVContext* context, wchar_t* message)
{
    if (!message)
        return;
    if (*message)
        PDV_MessageBox(context->painterWindow, 0, message, MB_OK | MB_ICONWARNING, context);
    shr_MemFree(context->heap, message);
}

} // namespace

int PDV_ReadUrlText(tagPDVContext* context, const wchar_t* url, int kind)
{
    if (InMode(context, mode::EclipseHosted))
        context->conversionOnly = 1;
    else if (InMode(context, mode::PlugOut) && context->callerKind != caller_kind::Script)
        context->dataSetMode = 1;
    PDV_FreeUrlProperties(context);
    IKZ_Collection* keys = nullptr;
    if (!url || FAILED(shr_UrlParse(KZStringPtr(url), &keys)) || !keys)
        return kind;
    context->urlProperties = keys;
    if (const auto name = PDV_UrlProperty(context, L"context"); name && !name->empty()) {
        for (const auto& [text, named] : kKindsByName) {
            if (EqualsNoCase(*name, text))
                kind = named;
        }
    }
    context->startOption = 0;
    if (InMode(context, mode::EclipseHosted)) {
        if (const auto parameters = PDV_UrlProperty(context, L"parameterstype")) {
            context->startOption = 1;
            for (const auto& [text, sourceKind] : kParameterKinds) {
                if (*parameters == text) {
                    context->sourceKind = sourceKind;
                    if (sourceKind == source_kind::Arguments || sourceKind == source_kind::Parameters)
                        context->hostPrefix = kHostPrefixAt;
                }
            }
        }
        if (kind == stmt::Query && PDV_UrlProperty(context, L"forxml") == std::optional<std::wstring>(L"true"))
            context->forXml = 1;
        if (const auto schema = PDV_UrlProperty(context, L"schema"); kind == stmt::View && schema && !schema->empty())
            context->viewText = PDV_HeapText(context, *schema);
    }
    return kind;
}

void PDV_FreeUrlProperties(tagPDVContext* context)
{
    if (IUnknown* keys = std::exchange(context->urlProperties, nullptr))
        keys->Release();
}

std::optional<std::wstring> PDV_UrlProperty(const tagPDVContext* context, const wchar_t* key)
{
    IKZ_Collection* keys = Properties(context);
    ComPtr<IUnknown> item;
    if (!keys || FAILED(keys->FindByText(key, item.GetAddressOf())) || !item)
        return std::nullopt;
    ComPtr<IKZ_String> text;
    if (FAILED(item.As(&text)))
        return std::wstring();
    return std::wstring(TextOf(text.Get()));
}

bool PDV_ReadSelectProperty(tagPDVContext* context)
{
    const auto select = PDV_UrlProperty(context, L"select");
    if (!select)
        return false;
    wchar_t* message = PDV_ParseSQL(select->c_str(), context, 0);
    if (message && *message) {
        // What does not read as the design stays as the text, so that nothing of it is lost.
        ShowParseMessage(context, message);
        PDV_FreeQueryModel(context->statement, context);
        PDV_SetMode(context, true);
        PDV_SetSyntaxText(context, *select);
        return true;
    }
    shr_MemFree(context->heap, message);
    PDV_SetMode(context, false);
    PDV_RefreshWorkspace(context);
    return true;
}

void PDV_ReadParametersProperty(tagPDVContext* context)
{
    const auto parameters = PDV_UrlProperty(context, L"parameters");
    if (parameters && !parameters->empty())
        PDV_ReadKZSelect(parameters->c_str(), context, 1);
}

bool PDV_RunActionProperties(tagPDVContext* context)
{
    int proceed = 1;
    HWND sheet = CPDV_SqlPainter::FromContext(context)->Sheet();
    const auto openValues = [&] {
        PostMessageW(sheet, WM_MENUSELECT, PDV_CMD_COLUMN_VALUES, 0);
        PostMessageW(sheet, WM_COMMAND, PDV_CMD_COLUMN_VALUES, 0);
    };
    if (PDV_UrlProperty(context, L"action") == std::optional<std::wstring>(L"edit")) {
        using Parser = wchar_t* (*)(const wchar_t*, tagPDVContext*, int, int*);
        constexpr std::pair<const wchar_t*, Parser> kEdits[] = {
            {L"insert", PDV_ParseInsert}, {L"update", PDV_ParseUpdate}, {L"delete", PDV_ParseDelete}};
        for (const auto& [key, parse] : kEdits) {
            const auto text = PDV_UrlProperty(context, key);
            if (!text)
                continue;
            wchar_t* message = parse(text->c_str(), context, 0, &proceed);
            if (message && *message) {
                // The host lists it among its messages too.
                if (context->shellContext && context->shellContext->compiler)
                    cmp_AddMessage(context->shellContext->compiler, AddedMessage::StatementText, message, nullptr);
                ShowParseMessage(context, message);
            } else {
                shr_MemFree(context->heap, message);
                context->syntaxModified = 1;
                PDV_RefreshWorkspace(context);
                PDV_UpdateCommandState(1, context);
                // The values read are the statement's own from now on: the values dialog shows them, and a host
                // that asks for the statement before it is closed gets them.
                if (parse != PDV_ParseDelete) {
                    PDV_StoreEditList(context);
                    openValues();
                }
            }
            break;
        }
    }
    // A table named by the host stands for Select Tables, even when there is no such table: the values step follows,
    // and asks for nothing without a table.
    if (const auto table = PDV_UrlProperty(context, L"table")) {
        proceed = 0;
        PDV_OpenTableWindow(table->c_str(), 0, context, 1, nullptr);
        context->syntaxModified = 1;
        PDV_RefreshWorkspace(context);
        PDV_UpdateCommandState(1, context);
        if (context->statementKind != stmt::Delete)
            openValues();
    }
    return proceed != 0;
}

void PDV_TellHostReady(tagPDVContext* context)
{
    if (!context->shellContext)
        return;
    HWND sheet = CPDV_SqlPainter::FromContext(context)->Sheet();
    for (const GUID& id : kHostServices) {
        if (const auto host = FindService<ISelectionService>(context->shellContext->services, id)) {
            Publish(*host.Get(), nullptr, pdv_event::PainterReady, sheet);
            return;
        }
    }
}

ISelectionService* PDV_HostServiceOfMode(tagPDVContext* context)
{
    constexpr UINT kModes[] = {mode::EclipseHosted, mode::DesignerPlugin, mode::PlugOut};
    for (size_t i = 0; i < std::size(kModes); ++i) {
        if (InMode(context, kModes[i]))
            return FindService<ISelectionService>(context->shellContext->services, kHostServices[i]).Detach();
    }
    return nullptr;
}

bool PDV_HostSignOn(tagPDVContext* context, const wchar_t* caption)
{
    tagThis* shell = context->shellContext;
    if (!shell)
        return false;
    const std::wstring profile = PDV_UrlProperty(context, L"profile").value_or(L"-1");
    const std::wstring database = PDV_UrlProperty(context, L"database").value_or(L"");
    const auto sources = FindService<IKZ_DataSourceService>(shell->services);
    db::tagDBRequest* connection = nullptr;
    ComPtr<IKZ_DataSource> source;
    const auto known = [&sources] {
        int count = 0;
        if (sources)
            sources->GetCount(&count);
        return count;
    };
    const int knownBefore = known();
    if (profile == L"<kz_default_connection>") {
        connection = db::dts_Signon(shell, caption, shell->hwndFrame, 0);
        if (connection && sources)
            sources->GetDefault(source.GetAddressOf());
    } else if (FAILED(db::dts_SignonWithCaption(shell, sources.Get(), caption, shell->hwndFrame, profile.c_str(),
                                                database.c_str(), &connection, 0, 1))) {
        connection = nullptr;
    } else if (connection && sources) {
        sources->GetDataSource(connection, source.GetAddressOf());
    }
    context->signOnFailed = connection == nullptr;
    if (!connection)
        return false;
    const bool made = known() > knownBefore;
    // A connection signed on with a profile may be shared with other painters of that profile: each counts itself
    // in, and the last to go ends it. One that the sign-on found and no painter holds is another's, the IDE's.
    PDV_ReleaseSignOn(context);
    int holders = 0;
    if (profile != L"<kz_default_connection>" && sources && sources->HoldConnection(connection, &holders) == S_OK) {
        if (made || holders > 1)
            context->signedOnConnection = connection;
        else
            sources->ReleaseConnection(connection, &holders);
    }
    shell->transaction = connection;
    if (context->dataSource)
        context->dataSource->Release();
    context->dataSource = source.Detach();
    return true;
}

void PDV_TakeDataSource(tagPDVContext* context, IUnknown* source)
{
    ComPtr<IKZ_DataSource> taken;
    if (!source || FAILED(source->QueryInterface(IID_IKZ_DataSource, reinterpret_cast<void**>(taken.GetAddressOf()))))
        return;
    void* connection = taken->GetConnection();
    if (connection && context->shellContext && FindService<IKZ_DataSourceService>(context->shellContext->services))
        context->shellContext->transaction = connection;
    // The results view shows the rows of the data source now in force.
    if (tagPDVResultsInfo* results = context->resultsInfo) {
        if (results->dataSource)
            results->dataSource->Release();
        results->dataSource = taken.Get();
        results->dataSource->AddRef();
    }
    if (context->dataSource)
        context->dataSource->Release();
    context->dataSource = taken.Detach();
}

IUnknown* PDV_GetDataSource(tagPDVContext* context)
{
    if (context->dataSource || !context->shellContext || !context->shellContext->transaction)
        return context->dataSource;
    const auto sources = FindService<IKZ_DataSourceService>(context->shellContext->services);
    ComPtr<IKZ_DataSource> source;
    if (sources && sources->GetDataSource(context->shellContext->transaction, source.GetAddressOf()) == S_OK)
        context->dataSource = source.Detach();
    return context->dataSource;
}

std::vector<std::wstring> PDV_DataSourceDatabases(tagPDVContext* context)
{
    std::vector<std::wstring> names;
    ComPtr<IKZ_DataSource> source;
    IUnknown* known = PDV_GetDataSource(context);
    wchar_t* list = nullptr;
    if (!known || FAILED(known->QueryInterface(IID_IKZ_DataSource, reinterpret_cast<void**>(source.GetAddressOf())))
        || source->GetTextList(1, data_source_list::Databases, context->heap, &list) != S_OK || !list)
        return names;
    for (const wchar_t* name = list; *name; name += wcslen(name) + 1)
        names.emplace_back(name);
    shr_MemFree(context->heap, list);
    return names;
}

void PDV_ReadMultiDatabase(tagPDVContext* context)
{
    context->multiDatabase = PDV_DataSourceDatabases(context).size() > 1 ? 1 : 0;
}

} // namespace kz
