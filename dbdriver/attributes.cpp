// The product's attribute tables on the server: what the server's catalog cannot hold of a table and its columns
// (fonts, comment, labels, headings, masks, patterns, edit styles), kept in tables of the catalog owner.

#include "dbdriver/driver.h"

#include "kz/database/catalog.h"
#include "kz/database/layer.h"
#include "kz/shared/item_list.h"
#include "kz/shared/memory.h"
#include "support/text.h"

#include <cstring>
#include <vector>

namespace kz::qvj {

using namespace db;

std::wstring CatalogOwner(const tagDBRequest* request)
{
    const std::wstring owner =
        request->connection && request->connection->catalogOwner[0] ? request->connection->catalogOwner : L"dbo";
    if (request->connection && request->connection->delimitIdentifier)
        return L"\"" + ReplaceAll(owner, L"\"", L"\"\"") + L"\"";
    return QuoteName(owner);
}

namespace {

constexpr int32_t kInsertOnly = 42;

std::wstring Owner(const tagDBRequest* request)
{
    return CatalogOwner(request);
}

std::wstring Table(const tagDBRequest* request, const wchar_t* name)
{
    return Owner(request) + L"." + name;
}

// The name by which the server resolves the table's object id.
std::wstring ServerName(const tagDBTableInfo* table)
{
    return QuoteOwnerName(OrEmpty(table->owner), table->name);
}

// The object id of the table as the server resolves its owner and name, written into a statement that is run or
// logged as text.
// The table as an object id's lookup names it: "owner.table", each in quotes of its own while identifiers are
// delimited.
std::wstring ObjectName(const tagDBRequest* request, const tagDBTableInfo* table)
{
    const std::wstring owner = OrEmpty(table->owner), name = table->name;
    if (!owner.empty() && request->connection && request->connection->delimitIdentifier)
        return L"\"" + ReplaceAll(owner, L"\"", L"\"\"") + L"\".\"" + ReplaceAll(name, L"\"", L"\"\"") + L"\"";
    // A name that is not a plain one is quoted all the same, or the server could not read it.
    return ServerName(table);
}

std::wstring ObjectIdOf(const tagDBRequest* request, const tagDBTableInfo* table)
{
    return L"object_id(" + QuoteText(ObjectName(request, table)) + L")";
}

std::wstring Text(const wchar_t* text)
{
    return QuoteText(OrEmpty(text));
}

std::wstring TrimmedEnd(std::wstring text)
{
    while (!text.empty() && text.back() == L' ')
        text.pop_back();
    return text;
}

struct FontColumns {
    const wchar_t* prefix;
    LOGFONTW tagDBTableInfo::*font;
};

constexpr FontColumns kFonts[] = {
    {L"kzd", &tagDBTableInfo::dataFont},
    {L"kzh", &tagDBTableInfo::headingFont},
    {L"kzl", &tagDBTableInfo::labelFont},
};

const wchar_t* const kFormats[][2] = {
    {L"81", L"[General]"},
    {L"81", L"0"},
    {L"81", L"0.00"},
    {L"81", L"#,##0"},
    {L"81", L"#,##0.00"},
    {L"81", L"$#,##0;($#,##0)"},
    {L"81", L"$#,##0;[RED]($#,##0)"},
    {L"81", L"$#,##0.00;($#,##0.00)"},
    {L"81", L"$#,##0.00;[RED]($#,##0.00)"},
    {L"81", L"0%"},
    {L"81", L"0.00%"},
    {L"81", L"0.00E+00"},
    {L"84", L"m/d/yy"},
    {L"84", L"d-mmm-yy"},
    {L"84", L"d-mmm"},
    {L"84", L"mmm-yy"},
    {L"84", L"h:mm AM/PM"},
    {L"84", L"h:mm:ss AM/PM"},
    {L"84", L"h:mm:ss"},
    {L"84", L"m/d/yy h:mm"},
};

const wchar_t* const kEditStyles[][2] = {
    {L"###,###.00", L"10"},
    {L"#####", L"10"},
    {L"###-##-####", L"00"},
    {L"MM/DD/YY", L"20"},
    {L"DD/MM/YY", L"20"},
    {L"MM/DD/YYYY", L"20"},
    {L"DD/MM/YYYY", L"20"},
    {L"DD/MMM/YY", L"20"},
    {L"JJJ/YY", L"20"},
    {L"JJJ/YYYY", L"20"},
    {L"HH:MM:SS", L"30"},
    {L"HH:MM:SS:FFF", L"30"},
    {L"HH:MM:SS:FFFFFF", L"30"},
    {L"MM/DD/YY HH:MM:SS", L"40"},
    {L"DD/MM/YY HH:MM:SS", L"40"},
    {L"MM/DD/YYYY HH:MM:SS", L"40"},
    {L"DD/MM/YYYY HH:MM:SS", L"40"},
    {L"DD/MMM/YY HH:MM:SS", L"40"},
    {L"JJJ/YY HH:MM:SS", L"40"},
    {L"JJJ/YYYY HH:MM:SS", L"40"},
    {L"DD/MM/YY HH:MM:SS:FFFFFF", L"40"},
};

struct AttributeTable {
    const wchar_t* name;
    const wchar_t* columns;
    const wchar_t* index;
};

constexpr AttributeTable kTables[] = {
    {L"kzcattbl",
     L".kzcattbl (kzt_tnam char(30) not null,kzt_tid int   not null,kzt_ownr char(30) not null,kzd_fhgt smallint "
     L"null,kzd_fwgt smallint null,kzd_fitl char(1) null,kzd_funl char(1) null,kzd_fchr smallint null,kzd_fptc "
     L"smallint null,kzd_ffce char(32) null,kzh_fhgt smallint null,kzh_fwgt smallint null,kzh_fitl char(1) "
     L"null,kzh_funl char(1) null,kzh_fchr smallint null,kzh_fptc smallint null,kzh_ffce char(32) null,kzl_fhgt "
     L"smallint null,kzl_fwgt smallint null,kzl_fitl char(1) null,kzl_funl char(1) null,kzl_fchr smallint "
     L"null,kzl_fptc smallint null,kzl_ffce char(32) null,kzt_cmnt varchar(254) null ) ",
     L"create unique index kzcattbl_idx on %s.kzcattbl(kzt_tid) "},
    {L"kzcatcol",
     L".kzcatcol ( kzc_tnam char(30) not null,kzc_tid int not null,kzc_ownr char(30) not null,kzc_cnam char(30) "
     L"not null,kzc_cid smallint not null,kzc_labl varchar(254) null,kzc_lpos smallint null,kzc_hdr varchar(254) "
     L"null,kzc_hpos smallint null,kzc_jtfy smallint null,kzc_mask varchar(31) null,kzc_case smallint "
     L"null,kzc_hght smallint null,kzc_wdth smallint null,kzc_ptrn varchar(31) null,kzc_bmap char(1) "
     L"null,kzc_init varchar(254) null,kzc_cmnt varchar(254) null,kzc_edit varchar(31) null,kzc_tag varchar(254) "
     L"null ) ",
     L"create unique index kzcatcol_idx on %s.kzcatcol (kzc_tid, kzc_cid) "},
    {L"kzcatfmt",
     L".kzcatfmt ( kzf_name varchar(30) not null, kzf_frmt varchar(254) not null, kzf_type smallint not null, "
     L"kzf_cntr int null ) ",
     L"create unique index kzcatfmt_idx on %s.kzcatfmt (kzf_name) "},
    {L"kzcatvld",
     L".kzcatvld ( kzv_name varchar(30) not null, kzv_vald varchar(254) not null, kzv_type smallint not null, "
     L"kzv_cntr int  null, kzv_msg varchar(254) null ) ",
     L"create unique clustered index kzcatvld_idx on %s.kzcatvld (kzv_name) "},
    {L"kzcatedt",
     L".kzcatedt ( kze_name varchar(30) not null, kze_edit varchar(254) not null, kze_type smallint not null, "
     L"kze_cntr int null, kze_seqn smallint not null, kze_flag int null, kze_work char(32) null ) ",
     L"create unique clustered index kzcatedt_idx on %s.kzcatedt (kze_name, kze_seqn) "},
};

bool Run(tagDBRequest* request, const std::wstring& text)
{
    return RunDefinition(request, text);
}

void ReadColumnAttributes(tagDBRequest* request, int32_t tableId, tagDBColumnInfo* column)
{
    const std::wstring where = request->byNameFlag ? L" and kzc_cnam = " + QuoteText(OrEmpty(column->name)) + L" "
                                                   : L" and kzc_cid = " + std::to_wstring(column->columnId) + L" ";
    Rows rows(14);
    if (!Select(request,
                L"select kzc_labl, kzc_lpos, kzc_hdr, kzc_hpos, kzc_jtfy, kzc_mask, kzc_case, kzc_hght, kzc_wdth, "
                L"kzc_ptrn, kzc_bmap, kzc_cmnt, kzc_init, kzc_edit from "
                    + Table(request, L"kzcatcol") + L" where kzc_tid = " + std::to_wstring(tableId) + where,
                rows))
        return;
    for (size_t r = 0; r < rows.values.size(); ++r) {
        const auto& row = rows.values[r];
        const auto& nulls = rows.nulls[r];
        const auto text = [&](size_t i, wchar_t*& field, bool blankStarts) {
            if (nulls[i] || row[i].empty() || (blankStarts ? row[i][0] == L' ' : row[i] == L" "))
                return;
            if (field)
                shr_MemFree(request->heap, field);
            field = shr_StrDup(request->heap, row[i].c_str());
        };
        const auto number = [&](size_t i, int32_t& field) {
            if (!nulls[i])
                field = ParseInt(row[i]).value_or(field);
        };
        text(0, column->label, false);
        number(1, column->labelPosition);
        text(2, column->heading, false);
        number(3, column->headingPosition);
        number(4, column->justify);
        text(5, column->editMask, true);
        number(6, column->letterCase);
        number(7, column->height);
        number(8, column->width);
        text(9, column->pattern, true);
        if (!nulls[10])
            column->bitmap = row[10] == L"Y";
        if (!nulls[11] && !row[11].empty()) {
            if (column->comment)
                shr_MemFree(request->heap, column->comment);
            column->comment = shr_StrDup(request->heap, row[11].c_str());
        }
        text(12, column->initialValue, false);
        text(13, column->editStyle, true);
    }
}

void ReadTableAttributes(tagDBRequest* request, tagDBTableInfo* table)
{
    std::wstring columns;
    for (const auto& font : kFonts)
        for (const wchar_t* part : {L"fhgt", L"fwgt", L"fitl", L"funl", L"fchr", L"fptc", L"ffce"})
            columns += std::wstring(font.prefix) + L"_" + part + L", ";
    Rows rows(22);
    if (!Select(request,
                L"select " + columns + L"kzt_cmnt  from " + Table(request, L"kzcattbl") + L" where kzt_tid = "
                    + std::to_wstring(table->objectId) + L" ",
                rows))
        return;
    for (size_t r = 0; r < rows.values.size(); ++r) {
        const auto& row = rows.values[r];
        for (size_t f = 0; f < std::size(kFonts); ++f) {
            LOGFONTW& font = table->*kFonts[f].font;
            const size_t at = f * 7;
            font.lfHeight = ParseInt(row[at]).value_or(0);
            font.lfWeight = ParseInt(row[at + 1]).value_or(0);
            font.lfItalic = row[at + 2] == L"Y";
            font.lfUnderline = row[at + 3] == L"Y";
            font.lfCharSet = static_cast<BYTE>(ParseInt(row[at + 4]).value_or(0));
            font.lfPitchAndFamily = static_cast<BYTE>(ParseInt(row[at + 5]).value_or(0));
            CopyText(font.lfFaceName, TrimmedEnd(row[at + 6]).substr(0, 31));
        }
        if (!rows.nulls[r][21] && !row[21].empty()) {
            if (table->comment)
                shr_MemFree(request->heap, table->comment);
            table->comment = shr_StrDup(request->heap, row[21].c_str());
        }
    }
    table->attributesRead = 1;
}

bool RowExists(tagDBRequest* request, const std::wstring& text)
{
    Rows rows(1);
    return Select(request, text, rows) && !rows.values.empty();
}

// The seven columns of each font, a line end after each group.
std::wstring FontAssignments(const tagDBTableInfo* table)
{
    std::wstring text;
    for (const auto& font : kFonts) {
        const LOGFONTW& value = table->*font.font;
        const std::wstring p = font.prefix;
        // The weights of the heading and label fonts have a blank before their comma.
        const wchar_t* weightEnd = p == L"kzd" ? L", " : L" , ";
        text += Format(L"%s_fhgt = %d, %s_fwgt = %u%s%s_fitl = '%s', %s_funl = '%s', %s_fchr = %u, %s_fptc = %u, "
                       L"%s_ffce = %s, \r\n",
                       p.c_str(), static_cast<int>(value.lfHeight), p.c_str(), static_cast<unsigned>(value.lfWeight),
                       weightEnd, p.c_str(), value.lfItalic ? L"Y" : L"N", p.c_str(), value.lfUnderline ? L"Y" : L"N",
                       p.c_str(), static_cast<unsigned>(value.lfCharSet), p.c_str(),
                       static_cast<unsigned>(value.lfPitchAndFamily), p.c_str(), QuoteText(value.lfFaceName).c_str());
    }
    return text;
}

bool AnyFont(const tagDBTableInfo* table)
{
    return table->dataFont.lfWeight || table->headingFont.lfWeight || table->labelFont.lfWeight;
}

std::wstring Number(int32_t value)
{
    return std::to_wstring(value);
}

} // namespace

bool AttributesWanted(const tagDBRequest* request, const tagDBTableInfo* table)
{
    return !request->attributeTablesMissing && table && table->name[0] != L'#';
}

void ReadTableAttributesOf(tagDBRequest* request, tagDBTableInfo* table)
{
    ReadTableAttributes(request, table);
}

void ReadColumnAttributesOf(tagDBRequest* request, const tagDBTableInfo* table, ItemList* columns)
{
    for (void* item = shr_ListFirst(columns); item && !request->errorCode; item = shr_ListNext(columns))
        ReadColumnAttributes(request, table->objectId, static_cast<tagDBColumnInfo*>(item));
}

void ReadAttributesOf(tagDBRequest* request, tagDBTableInfo* table, ItemList* columns)
{
    ReadTableAttributesOf(request, table);
    ReadColumnAttributesOf(request, table, columns);
}

void EnsureAttributeTables(tagDBRequest* request)
{
    if (!EnsureCatalog(request))
        return;
    // The owner and each table in quotes of their own while identifiers are delimited.
    const bool delimited = request->connection && request->connection->delimitIdentifier;
    const std::wstring owner = OrEmpty(
        request->connection && request->connection->catalogOwner[0] ? request->connection->catalogOwner : L"dbo");
    std::wstring query = L"select ";
    for (size_t i = 0; i < std::size(kTables); ++i) {
        const std::wstring name =
            delimited ? L"\"" + owner + L"\".\"" + kTables[i].name + L"\"" : owner + L"." + kTables[i].name;
        query += (i ? L", " : L"") + std::wstring(L"object_id(") + QuoteText(name) + L")";
    }
    query += L" ";
    Rows rows(static_cast<int>(std::size(kTables)));
    if (!Select(request, query, rows) || rows.values.empty())
        return;
    request->errorCode = 0;
    request->messageText[0] = 0;
    std::vector<bool> missing;
    for (const auto& id : rows.values[0])
        missing.push_back(id == L"0" || id.empty());
    const bool anyMissing = std::find(missing.begin(), missing.end(), true) != missing.end();
    if (request->attributeCheckOnly) {
        if (anyMissing)
            request->attributeTablesMissing = 1;
        return;
    }
    // The catalog owner is a schema of this server, which every login must reach to read and write the attribute
    // tables. Made ready as the driver's own catalog is, it is no statement of the caller's and is not traced.
    // Only logged, the caller's script makes it.
    if (anyMissing) {
        for (const std::wstring& text : {L"create schema if not exists " + Owner(request),
                                         L"grant usage on schema " + Owner(request) + L" to public"}) {
            if (request->logOnly)
                shr_DbLogStatement(request, text.c_str());
            else
                ExecuteNonSelect(request, text, false);
            if (request->errorCode)
                return;
        }
    }
    for (size_t i = 0; i < std::size(kTables); ++i) {
        if (!missing[i])
            continue;
        const std::wstring table = Table(request, kTables[i].name);
        if (!Run(request, L"create table " + Owner(request) + kTables[i].columns)
            || !Run(request, Format(kTables[i].index, Owner(request).c_str())))
            return;
        if (std::wstring(kTables[i].name) == L"kzcatfmt") {
            for (const auto& format : kFormats)
                if (!Run(request, L"insert " + table + L" values (" + QuoteText(format[1]) + L", "
                                      + QuoteText(format[1]) + L", " + format[0] + L", 0)"))
                    return;
        }
        if (std::wstring(kTables[i].name) == L"kzcatedt") {
            for (const auto& style : kEditStyles)
                if (!Run(request, L"insert " + table + L" values (" + QuoteText(style[0]) + L", " + QuoteText(style[0])
                                      + L", 90, 1, 1, 32, " + QuoteText(style[1]) + L")"))
                    return;
        }
        if (!Run(request, L"grant select, update, insert, delete on " + table + L" to public "))
            return;
    }
}

void WriteAttributes(tagDBRequest* request)
{
    auto* list = reinterpret_cast<ItemList*>(request->data);
    auto* table = static_cast<tagDBTableInfo*>(shr_ListFirst(list));
    if (!table || table->name[0] == L'#' || !EnsureCatalog(request))
        return;
    const std::wstring id = ObjectIdOf(request, table);
    const bool look = request->clientConnection && request->mode != kInsertOnly;
    const std::wstring tables = Table(request, L"kzcattbl");
    const bool exists = look && RowExists(request, L"select kzt_tid from " + tables + L" where kzt_tid = " + id + L" ");
    if (request->errorCode)
        return;
    if (exists) {
        if (!Run(request, L"update " + tables + L" set \r\n" + (AnyFont(table) ? FontAssignments(table) : L"")
                              + L"kzt_cmnt = " + Text(table->comment) + L" where kzt_tid = " + id + L" "))
            return;
    } else {
        // A new row starts with the product's face name in all three fonts; an update stores the record's.
        std::wstring names = L" (kzt_tnam, kzt_tid, kzt_ownr, ";
        std::wstring fonts;
        for (const auto& font : kFonts) {
            const std::wstring p = font.prefix;
            names += Format(L"%s_fhgt, %s_fwgt, %s_fitl, %s_funl, %s_fchr, %s_fptc, %s_ffce, ", p.c_str(), p.c_str(),
                            p.c_str(), p.c_str(), p.c_str(), p.c_str(), p.c_str());
            const LOGFONTW& value = table->*font.font;
            fonts += Format(L" %d,  %u,  '%s',  '%s',  %u,  %u,  %s, \r\n", static_cast<int>(value.lfHeight),
                            static_cast<unsigned>(value.lfWeight), value.lfItalic ? L"Y" : L"N",
                            value.lfUnderline ? L"Y" : L"N", static_cast<unsigned>(value.lfCharSet),
                            static_cast<unsigned>(value.lfPitchAndFamily), QuoteText(L"Tahoma").c_str());
        }
        names += L"kzt_cmnt)   \r\n";
        if (!Run(request, L"insert into " + tables + L" " + names + L"values  ( " + Text(table->name) + L", " + id
                              + L",  " + Text(table->owner) + L", \r\n" + fonts + Text(table->comment) + L")"))
            return;
    }
    const std::wstring columns = Table(request, L"kzcatcol");
    auto* columnList = static_cast<ItemList*>(table->columnList);
    for (void* item = shr_ListFirst(columnList); item; item = shr_ListNext(columnList)) {
        const auto* column = static_cast<tagDBColumnInfo*>(item);
        const std::wstring cid = Number(column->columnNumber);
        const bool columnExists = look
                                  && RowExists(request, L"select kzc_tid from " + columns + L" where kzc_tid = " + id
                                                            + L"  and  kzc_cid = " + cid);
        if (request->errorCode)
            return;
        const wchar_t* bitmap = column->bitmap ? L"'Y'" : L"'N'";
        std::wstring text;
        if (columnExists) {
            text = L"update " + columns + L"  set kzc_cnam = " + Text(column->name) + L", kzc_labl = "
                   + Text(column->label) + Format(L", kzc_lpos = %u , kzc_hdr = ", unsigned(column->labelPosition))
                   + Text(column->heading)
                   + Format(L", kzc_hpos = %u , kzc_jtfy = %u , kzc_mask = ", unsigned(column->headingPosition),
                            unsigned(column->justify))
                   + Text(column->editMask)
                   + Format(L", kzc_case = %u , kzc_hght = %u , kzc_wdth = %u , kzc_ptrn = ",
                            unsigned(column->letterCase), unsigned(column->height), unsigned(column->width))
                   + Text(column->pattern) + L", kzc_bmap = " + bitmap + L", kzc_init = " + Text(column->initialValue)
                   + L", kzc_cmnt = " + Text(column->comment) + L", kzc_edit = " + Text(column->editStyle)
                   + L" where kzc_tid = " + id + L"  and kzc_cid = " + cid;
        } else {
            text = L"insert into " + columns
                   + L" (kzc_tnam, kzc_tid, kzc_ownr, kzc_cnam, kzc_cid, kzc_labl, kzc_lpos, kzc_hdr, kzc_hpos, "
                     L"kzc_jtfy, kzc_mask, kzc_case, kzc_hght, kzc_wdth, kzc_ptrn, kzc_bmap, kzc_init, kzc_cmnt, "
                     L"kzc_edit, kzc_tag)  values  ( "
                   + Text(table->name) + L",  " + id + L",  " + Text(table->owner) + L",  " + Text(column->name) + L", "
                   + cid + L",  " + Text(column->label) + Format(L", %u , ", unsigned(column->labelPosition))
                   + Text(column->heading)
                   + Format(L", %u, %u , ", unsigned(column->headingPosition), unsigned(column->justify))
                   + Text(column->editMask)
                   + Format(L", %u , %u , %u ,  ", unsigned(column->letterCase), unsigned(column->height),
                            unsigned(column->width))
                   + Text(column->pattern) + L", " + bitmap + L",  " + Text(column->initialValue) + L",  "
                   + Text(column->comment) + L",  " + Text(column->editStyle) + L", '') ";
        }
        if (!Run(request, text))
            return;
    }
}

void DeleteAttributes(tagDBRequest* request)
{
    auto* list = reinterpret_cast<ItemList*>(request->data);
    auto* table = static_cast<tagDBTableInfo*>(shr_ListFirst(list));
    if (!table || !EnsureCatalog(request))
        return;
    // The rows are the table's by name and owner, compared as plain texts, so that they go also when the table is
    // gone already.
    const std::wstring tables =
        L"  where kzt_tnam = (" + Text(table->name) + L")  AND kzt_ownr = (" + Text(table->owner) + L") ";
    const std::wstring columns =
        L"  where kzc_tnam = (" + Text(table->name) + L")  AND kzc_ownr = (" + Text(table->owner) + L") ";
    const bool first = Run(request, L"delete from " + Table(request, L"kzcattbl") + tables);
    const int32_t code = request->errorCode;
    const std::wstring message = request->messageText;
    // Both statements run; the first failure is the one reported.
    Run(request, L"delete from " + Table(request, L"kzcatcol") + columns);
    if (!first) {
        request->errorCode = code;
        SetMessage(request, message);
    }
}

void ColumnAttributes(tagDBRequest* request)
{
    auto* column = reinterpret_cast<tagDBColumnInfo*>(request->data);
    if (!column || !EnsureCatalog(request))
        return;
    const std::wstring tableName = std::wstring(OrEmpty(request->statementText));
    int32_t tableId = 0;
    int32_t columnId = column->columnId;
    if (!tableName.empty()) {
        tableId = ObjectId(request, tableName, request->ownerName);
        if (!tableId)
            return;
        Rows rows(1);
        Select(request,
               L"select colid from syscolumns where name = " + QuoteText(OrEmpty(column->name)) + L" and id = "
                   + Number(tableId),
               rows);
        if (rows.values.empty())
            return;
        columnId = ParseInt(rows.values.back()[0]).value_or(0);
    }
    tagDBColumnInfo* copy = shr_DbColumnCopy(request->heap, column);
    copy->columnId = columnId;
    CopyText(copy->tableName, tableName);
    if (!request->attributeTablesMissing && !tableName.empty() && tableName[0] != L'#')
        ReadColumnAttributes(request, tableId, copy);
    if (request->errorCode)
        return;
    ItemList* list = shr_ListCreate(request->heap, request->memoryGroup);
    shr_ListAppend(list, copy);
    request->result = reinterpret_cast<intptr_t>(list);
}

void TableWithAttributes(tagDBRequest* request)
{
    ListTables(request);
    auto* list = reinterpret_cast<ItemList*>(request->result);
    auto* table = static_cast<tagDBTableInfo*>(shr_ListFirst(list));
    if (table && AttributesWanted(request, table))
        ReadTableAttributes(request, table);
    if (request->errorCode)
        request->result = 0;
}

void ReadAttributesRequest(tagDBRequest* request)
{
    auto* table = reinterpret_cast<tagDBTableInfo*>(request->data);
    if (!request->byNameFlag || !table || !EnsureCatalog(request))
        return;
    if (!table->objectId)
        table->objectId = ObjectId(request, table->name, table->owner);
    request->result = 0;
    ReadAttributesOf(request, table, static_cast<ItemList*>(table->columnList));
}

// Rows of tables that are gone, and the column rows of tables that have no columns any more. Both statements run;
// the first failure is the one reported.
void RemoveOrphanAttributes(tagDBRequest* request)
{
    if (!EnsureCatalog(request))
        return;
    const std::wstring tables = Table(request, L"kzcattbl"), columns = Table(request, L"kzcatcol");
    Run(request, L"delete from " + tables + L"  where not exists (select name from sysobjects where " + tables
                     + L".kzt_tid =   sysobjects.id) ");
    const int code = request->errorCode;
    const std::wstring message = request->messageText;
    Run(request, L"delete from " + columns + L"  where not exists (select colid from syscolumns where " + columns
                     + L".kzc_tid =   syscolumns.id) ");
    if (code) {
        request->errorCode = code;
        CopyText(request->messageText, message);
    }
}

} // namespace kz::qvj
