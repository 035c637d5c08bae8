/*
 * Fills the painter's context with settings from the profile and with what the connected database
 * can do, and finds tables and columns by the names that dialogs and pages use. Profile values and
 * site capabilities are copied into context fields, so a change outside shows only after the
 * matching read function runs again. Database errors come from two places, the layer's request and
 * the site object, each with its own function to show them. Closing the painter writes the hide
 * flags back, commits the pages and frees the model, in that order.
 */
#include "sqlpainter/painter/settings.h"
#include "kz/database/layer.h"
#include "kz/database/request_codes.h"
#include "kz/database/site.h"
#include "kz/database/types.h"
#include "kz/shared/profile.h"
#include "kz/shell/context.h"
#include "kz/shell/util.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/pages/pages.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/syntax/texts.h"
#include "support/string_ptr.h"
#include "support/text.h"

#include <cwchar>
#include <cwctype>

namespace kz {

namespace {

constexpr UINT kNoHoldlockMode = 0x4;
constexpr int kHideFlagsRoom = 80;
constexpr int kDefaultColumns = 8;

// Reading and saving the hide flags both go through this choice, so they meet in the same section.
// Without a shell context it is "SQL PAINTER".
const wchar_t* PainterSection(const tagPDVContext* context)
{
    return context->shellContext && (context->shellContext->modeFlags & mode::EclipseHosted) ? L"SQL" : L"SQL PAINTER";
}

} // namespace

void PDV_ReadTableColors(tagPDVContext* context)
{
    // Each row ties a profile key to the context member it fills, through a pointer to member; a
    // further colour needs only a row here and its field.
    constexpr struct {
        const wchar_t* key;
        int fallback;
        DWORD tagPDVContext::*field;
    } kColors[] = {
        {L"TableHeaderColor", 8421504, &tagPDVContext::tableHeaderColor},
        {L"TableHeaderTextColor", 33554432, &tagPDVContext::tableHeaderTextColor},
        {L"TableDetailColor", 67108864, &tagPDVContext::tableDetailColor},
        {L"TableDetailTextColor", 8388608, &tagPDVContext::tableDetailTextColor},
        {L"TableColumnNameTextColor", 33554432, &tagPDVContext::columnNameTextColor},
    };
    for (const auto& color : kColors)
        context->*color.field = static_cast<DWORD>(shr_ProfileGetInt(L"Database", color.key, color.fallback));
}

void PDV_ReadHideFlags(tagPDVContext* context)
{
    // The array is zeroed and one longer than the room passed on, so a value that fills all 80
    // characters still ends in a terminator.
    wchar_t flags[kHideFlagsRoom + 1] = {};
    shr_ProfileGetString(PainterSection(context), L"HIDEFLAGS", L"", flags, kHideFlagsRoom);
    // Letters count in any order and case: "dl" hides datatypes and labels and shows comments.
    // Other letters are ignored, and an empty value hides nothing.
    const std::wstring upper = PDV_Upper(flags);
    context->hideComments = upper.find(L'C') != std::wstring::npos;
    context->hideDatatypes = upper.find(L'D') != std::wstring::npos;
    context->hideLabels = upper.find(L'L') != std::wstring::npos;
}

void PDV_ReadBackgroundColor(tagPDVContext* context)
{
    context->backgroundColor =
        static_cast<DWORD>(shr_ProfileGetInt(PainterSection(context), L"BackgroundColor", 0x10000000));
}

// Writes the letters PDV_ReadHideFlags looks for, so the two must change together. With nothing
// hidden an empty string is written, which replaces the flags of an earlier session.
void PDV_SaveHideFlags(tagPDVContext* context)
{
    std::wstring flags;
    if (context->hideComments)
        flags += L'C';
    if (context->hideDatatypes)
        flags += L'D';
    if (context->hideLabels)
        flags += L'L';
    shr_ProfilePutString(PainterSection(context), L"HIDEFLAGS", flags.c_str());
}

int PDV_ReadColumnsSetting(tagPDVContext* context)
{
    const int columns = shr_ProfileGetInt(LoadText(PDV_TEXT_DATABASE_SECTION).c_str(), L"Columns", kDefaultColumns);
    // Zero and negative settings fall back to the default: 0 becomes 8, while 12 stays 12.
    context->tableCount = columns < 1 ? kDefaultColumns : columns;
    return context->tableCount;
}

// The caller owns the font and must release it with DeleteObject; the result is null when Windows
// cannot create it.
HFONT PDV_CreateTableFont(int height)
{
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = ANSI_CHARSET;
    std::wcsncpy(font.lfFaceName, L"Tahoma", LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

// With full at 0 only the quoting option is read again and the type list dropped; the capabilities
// and login text stay as they were. PDV_ColumnTypeText loads the list when it next needs it.
void PDV_ReadDatabaseOptions(tagPDVContext* context, int full)
{
    context->autoQuote = shr_ProfileGetInt(L"database", L"Autoquote", 1);
    if (full) {
        const auto capability = [&](int code) { return PDV_SiteCapability(context, code); };
        context->dbCap103 = capability(db::site_property::ViewCatalog);
        context->dbCanCheckOption = capability(db::site_property::ViewCheckOption);
        context->dbCap80 = capability(80);
        context->dbCap82 = capability(82);
        // The shell's mode bit outranks the site: when it is set, the site is not even asked about
        // holdlock.
        const bool noHoldlock = context->shellContext && (context->shellContext->modeFlags & kNoHoldlockMode);
        context->dbHoldlock = noHoldlock ? 0 : capability(db::site_property::Holdlock);
        context->dbMultiTableDml = capability(db::site_property::MultiTableDml);
        context->dbCap105 = capability(105);
        context->dbUnions = capability(db::site_property::Unions);
        context->dbCap135 = capability(db::site_property::Catalogs);
        context->dbMaxNameLength = static_cast<short>(capability(db::site_property::MaxNameLength));
        context->stripOwner = static_cast<short>(capability(db::site_property::OwnerAlwaysWritten));
        context->dbCap384 = capability(db::site_property::TakesFirst);
        context->dbCap385 = capability(db::site_property::TakesTop);
    }
    db::tagDBRequest* request = PDV_Request(context);
    if (full && request) {
        // The login text names the connection's user in owner-qualified references.
        request->requestCode = db::req::LoginText;
        // Cleared first, so that a non-zero result after the call can only come from this request.
        request->result = 0;
        // The text stays the layer's; the painter keeps a copy.
        if (db::shr_DbRequest(request) == 0 && request->result) {
            // The earlier copy is freed only once a new text has arrived; a failed request leaves
            // it in place.
            shr_MemFree(context->heap, context->dbRequest270);
            context->dbRequest270 = shr_StrDup(context->heap, reinterpret_cast<const wchar_t*>(request->result));
        }
        // The request is shared with later work. A login text that could not be had must not leave
        // an error code behind for PDV_ShowDbError to report.
        request->result = 0;
        request->errorCode = 0;
    }
    PDV_FreeTypeList(context);
    if (full)
        PDV_LoadTypeList(context);
}

// True means the user has seen a message. It takes both an error code and a text, and the code is
// not reset here, so a second call shows the same message again.
bool PDV_ShowDbError(tagPDVContext* context)
{
    db::tagDBRequest* request = PDV_Request(context);
    if (!request || request->errorCode == 0 || !request->messageText[0])
        return false;
    PDV_MessageBox(context->painterWindow, 0, request->messageText, MB_OK | MB_ICONWARNING, context);
    return true;
}

std::wstring PDV_SiteErrorText(tagPDVContext* context)
{
    int number = 0;
    KZStringPtr text;
    // The empty string stands for every case without a message: no site, a failed call, or error
    // number 0. The text is asked for only after a non-zero number.
    if (!context->dbSite || FAILED(context->dbSite->GetLastErrorNumber(&number)) || number == 0
        || FAILED(context->dbSite->GetLastErrorText(text.Out())))
        return {};
    return std::wstring(text.View());
}

bool PDV_ShowSiteError(tagPDVContext* context)
{
    const std::wstring text = PDV_SiteErrorText(context);
    if (text.empty())
        return false;
    PDV_MessageBox(context->painterWindow, 0, text.c_str(), MB_OK | MB_ICONWARNING, context);
    return true;
}

tagPDVTable* PDV_FindTableByName(const wchar_t* name, tagPDVContext* context)
{
    for (tagPDVTable* table : PDV_Items<tagPDVTable>(context->statement ? context->statement->tables : nullptr)) {
        // Either name will do, but case must match. The first hit in list order wins, so when two
        // entries share a realName, searching for it gives the earlier one.
        if (std::wcscmp(table->name, name) == 0 || (table->realName && std::wcscmp(table->realName, name) == 0))
            return table;
    }
    return nullptr;
}

namespace {

tagPDVColumn* FindQualified(ItemList* list, const wchar_t* name, tagPDVContext* context)
{
    for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(list)) {
        // The qualified name has to match exactly, while the reference name is compared without
        // regard to case.
        if (PDV_QualifiedColumnName(column, context) == name
            || PDV_EqualNoCase(PDV_ColumnRefName(column, context), name))
            return column;
    }
    return nullptr;
}

} // namespace

tagPDVColumn* PDV_FindSelectedColumn(const wchar_t* name, tagPDVContext* context)
{
    return context->statement ? FindQualified(context->statement->selection, name, context) : nullptr;
}

tagPDVColumn* PDV_FindOrderColumn(const wchar_t* name, tagPDVContext* context)
{
    return context->statement ? FindQualified(context->statement->orderBy, name, context) : nullptr;
}

void PDV_RemoveFromOrder(tagPDVColumn* column, tagPDVContext* context)
{
    tagPDVStatement* statement = context->statement;
    if (!statement || !PDV_ListRemove(statement->orderBy, column))
        return;
    // Removing the last column removes the list as well, so that no empty ORDER BY list stays in
    // the statement.
    if (PDV_ListCount(statement->orderBy) == 0)
        PDV_ListDestroy(&statement->orderBy);
}

std::wstring PDV_ColumnTypeText(const tagPDVColumn* column, tagPDVContext* context)
{
    if (!context->dbTypeList)
        PDV_LoadTypeList(context);
    const db::tagDBTypeEntry* found = nullptr;
    // An entry that matches both runtime type and type code ends the search; until then the first
    // with the same runtime type is held as second best. For a column of type 5 and code 2,
    // entries (5,1) and (5,2) give the second, but (5,1) and (5,3) give the first.
    for (const db::tagDBTypeEntry* type : PDV_Items<db::tagDBTypeEntry>(context->dbTypeList)) {
        if (type->runtimeType == column->dataType && type->typeCode == column->attribute2) {
            found = type;
            break;
        }
        if (!found && type->runtimeType == column->dataType)
            found = type;
    }
    if (!found)
        return {};
    std::wstring text = PDV_Lower(found->name);
    // The scale appears only inside the length's parentheses: length 10 and attribute1 2 make
    // "decimal(10,2)" for a type named decimal that has both. A type without a length shows its
    // bare name.
    if (found->hasLength) {
        text += L"(" + std::to_wstring(column->length);
        if (found->hasScale)
            text += L"," + std::to_wstring(column->attribute1);
        text += L")";
    }
    return text;
}

tagPDVColumn* PDV_ListFindByName(ItemList* columns, const wchar_t* name)
{
    for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(columns)) {
        // A null name finds nothing, and columns without a name are passed over.
        if (name && column->name && std::wcscmp(column->name, name) == 0)
            return column;
    }
    return nullptr;
}

tagPDVColumn* PDV_ColumnFromDlgItem(HWND dialog, int id, tagPDVTable* table)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control || !table)
        return nullptr;
    // A drop-down list's text follows its choice only after the choice is reported: the chosen item counts.
    const LRESULT chosen = SendMessageW(control, CB_GETCURSEL, 0, 0);
    // A control that does not know the combo box messages usually answers 0 rather than CB_ERR, so
    // the item count is needed to tell it from a list whose first item is chosen. A combo box
    // without a choice is read by its window text.
    const bool combo = chosen != CB_ERR && SendMessageW(control, CB_GETCOUNT, 0, 0) > 0;
    const LRESULT length = combo ? SendMessageW(control, CB_GETLBTEXTLEN, chosen, 0) : GetWindowTextLengthW(control);
    if (length < 0)
        return nullptr;
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    if (combo)
        SendMessageW(control, CB_GETLBTEXT, chosen, reinterpret_cast<LPARAM>(text.data()));
    else
        GetWindowTextW(control, text.data(), static_cast<int>(length) + 1);
    // Windows may report a length greater than the text it then copies; the string is cut at the
    // terminator so that the name comparison sees no trailing nulls.
    text.resize(std::wcslen(text.c_str()));
    return PDV_ListFindByName(table->columns, text.c_str());
}

tagPDVColumn* PDV_FindTableColumn(const wchar_t* name, tagPDVContext* context)
{
    // The null test must come first, since comparing a std::wstring with a null pointer is
    // undefined. Unlike the two searches above, this one covers all columns of the statement's
    // tables, selected or not.
    if (!name || !context->statement)
        return nullptr;
    for (tagPDVTable* table : PDV_Items<tagPDVTable>(context->statement->tables)) {
        for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns)) {
            if (PDV_QualifiedColumnName(column, context) == name
                || PDV_EqualNoCase(PDV_ColumnRefName(column, context), name))
                return column;
        }
    }
    return nullptr;
}

void PDV_ClosePainter(tagPDVContext* context)
{
    // Moving the focus first lets a control that is being edited lose it before the pages are
    // committed.
    if (context->painterWindow)
        SetFocus(context->painterWindow);
    PDV_SaveHideFlags(context);
    // The pages are committed while the model still exists; freeing it first would leave them
    // nothing to commit to.
    PDV_CommitPages(context);
    PDV_FreeQueryModel(context->statement, context);
    PDV_RefreshWorkspace(context);
    // Posted, not sent, so the parent handles the close only after this function and its callers
    // have finished with the context.
    if (context->painterWindow)
        PostMessageW(GetParent(context->painterWindow), WM_CLOSE, 1, 0);
}

} // namespace kz
