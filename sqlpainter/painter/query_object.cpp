/*
 * Turns the painter's statement into the text a library entry stores, and a stored text back into
 * a statement. A save takes its text from PDV_QueryText and hands it to PDV_WriteQueryEntry; a
 * load goes through PDV_ReadQueryEntry and then PDV_LoadQueryText. What the text starts with
 * decides how it is read, and context->syntaxMode decides whether the result ends up in the model
 * or in the caller's editor text. The library functions touch no painter state and report each
 * failing step as its own QueryIo value.
 */
#include "sqlpainter/painter/query_object.h"
#include "kz/database/layer.h"
#include "kz/database/sql_scanner.h"
#include "kz/shared/library_file.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/syntax/parse_state.h"
#include "sqlpainter/syntax/sql_parser.h"
#include "sqlpainter/syntax/sql_writer.h"
#include "sqlpainter/syntax/texts.h"
#include "support/text.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace kz {

namespace {

constexpr size_t kEntryNameRoom = 99;

// Closes the library on every path; an abandoned write commits nothing.
struct OpenLibrary {
    // Non-null means the library is still to be given up. Both entry functions take the pointer
    // out before shr_LibClose, so the destructor never abandons a library that was already passed
    // to the close.
    LibraryFile* file = nullptr;
    ~OpenLibrary()
    {
        if (file)
            shr_LibAbandon(file);
    }
};

} // namespace

std::wstring PDV_QueryEntryName(const wchar_t* name)
{
    // The cut comes before the extension: a name of 120 characters gives 99 + 4 = 103. Two names
    // that differ only after their 99th character therefore share one entry.
    return std::wstring(name ? name : L"").substr(0, kEntryNameRoom) + kPDVQueryExtension;
}

bool PDV_IsKZSelectText(const std::wstring& text)
{
    // The match is exact and at the very start, so a leading blank or lower case makes the text
    // count as SQL. A text shorter than eight characters simply compares unequal.
    return text.compare(0, 8, L"KZSELECT") == 0;
}

std::wstring PDV_QueryText(tagPDVContext* context, const wchar_t* syntaxText)
{
    if (!context->syntaxMode) {
        wchar_t* text = PDV_WriteKZSelect(context, 1);
        std::wstring stored = text ? text : L"";
        shr_MemFree(context->heap, text);
        return stored;
    }
    std::wstring stored = syntaxText ? syntaxText : L"";
    // An empty statement stays empty even when there are arguments; otherwise the mark and the ARG
    // items would get past the save's test for a blank text.
    if (stored.empty())
        return stored;
    if (wchar_t* arguments = PDV_WriteArguments(context)) {
        stored += kPDVArgumentsMark;
        stored += arguments;
        shr_MemFree(context->heap, arguments);
    }
    return stored;
}

std::wstring PDV_SplitArguments(const std::wstring& text, std::wstring* arguments)
{
    // The first mark divides the text and belongs to neither part: with the mark at 8, the
    // statement is characters 0 to 7 and the arguments start at 9.
    const size_t mark = text.find(kPDVArgumentsMark);
    if (mark == std::wstring::npos) {
        if (arguments)
            arguments->clear();
        return text;
    }
    if (arguments)
        *arguments = text.substr(mark + 1);
    return text.substr(0, mark);
}

QueryIo PDV_WriteQueryEntry(const wchar_t* library, const wchar_t* name, const std::wstring& text)
{
    OpenLibrary open{shr_LibOpen(nullptr, library, LibMode::Write, 0)};
    if (!open.file)
        return QueryIo::OpenLibraryFailed;
    const std::wstring entry = PDV_QueryEntryName(name);
    const auto size = static_cast<uint32_t>(text.size() * sizeof(wchar_t));
    if (shr_LibEntryOpen(open.file, entry.c_str(), LibMode::Write, nullptr) != LibStatus::Ok)
        return QueryIo::OpenEntryFailed;
    // The entry is closed even after a short write, and the short write is the failure reported
    // when both go wrong. Either return leaves open.file set, so the destructor abandons the
    // library.
    const bool whole = shr_LibEntryWrite(open.file, text.data(), size) == size;
    const bool entryClosed = shr_LibEntryClose(open.file) == LibStatus::Ok;
    if (!whole)
        return QueryIo::WriteFailed;
    if (!entryClosed)
        return QueryIo::CloseEntryFailed;
    // The pointer is given up before the result is known, so a failed close is not followed by an
    // abandon.
    const LibStatus closed = shr_LibClose(std::exchange(open.file, nullptr));
    return closed == LibStatus::Ok ? QueryIo::Ok : QueryIo::CloseFailed;
}

QueryIo PDV_ReadQueryEntry(const wchar_t* library, const wchar_t* name, std::wstring& text)
{
    OpenLibrary open{shr_LibOpen(nullptr, library, LibMode::Read, 0)};
    if (!open.file)
        return QueryIo::OpenLibraryFailed;
    const std::wstring entry = PDV_QueryEntryName(name);
    LibEntryInfo info{};
    if (shr_LibEntryOpen(open.file, entry.c_str(), LibMode::Read, nullptr) != LibStatus::Ok
        || shr_LibEntryGetInfo(open.file, entry.c_str(), &info) != LibStatus::Ok)
        return QueryIo::OpenEntryFailed;
    // The data is whole characters; an odd byte count is damage.
    if (info.size % sizeof(wchar_t) != 0)
        return QueryIo::ReadFailed;
    std::vector<wchar_t> data(info.size / sizeof(wchar_t));
    if (shr_LibEntryRead(open.file, data.data(), info.size) != info.size)
        return QueryIo::ReadFailed;
    if (shr_LibEntryClose(open.file) != LibStatus::Ok)
        return QueryIo::CloseEntryFailed;
    if (shr_LibClose(std::exchange(open.file, nullptr)) != LibStatus::Ok)
        return QueryIo::CloseFailed;
    // The caller's text is replaced only here, after both closes succeeded; on any failure it
    // keeps what it held.
    text.assign(data.begin(), data.end());
    return QueryIo::Ok;
}

bool PDV_LoadQueryText(tagPDVContext* context, const std::wstring& text, std::wstring* syntaxText,
                       std::wstring* message)
{
    message->clear();
    // Empties the model in place, or makes one when there is none. The assignment wipes the kind
    // too, so it has to be set again from the painter's.
    const auto fresh = [&] {
        if (context->statement)
            PDV_FreeQueryModel(context->statement, context);
        else
            context->statement = PDV_NewStatement(context->statementKind, context);
        *context->statement = {};
        context->statement->kind = context->statementKind;
    };
    if (PDV_IsKZSelectText(text)) {
        fresh();
        const int kind = context->statementKind;
        context->statementKind = stmt::Query;
        const int failed = PDV_ReadKZSelect(text.c_str(), context, 0);
        // The painter's own kind goes back before the failure is handled, because fresh() copies
        // statementKind into the emptied model.
        context->statementKind = kind;
        if (failed) {
            // Nothing of a text that does not read stays behind, so that a save cannot store the fragment.
            fresh();
            return false;
        }
        // In syntax mode the model is only a step on the way to SQL: once the text is built and
        // laid out, the model is emptied again and the editor holds the statement.
        if (context->syntaxMode) {
            wchar_t* sql = PDV_BuildSQLText(sql_mode::Lines, context);
            *syntaxText = sql ? PDV_LayoutSelectText(context, sql) : std::wstring();
            shr_MemFree(context->heap, sql);
            fresh();
        }
        return true;
    }
    std::wstring arguments;
    const std::wstring statement = PDV_SplitArguments(text, &arguments);
    fresh();
    // The previous query's arguments go even when the new text brings none, or they would stay
    // with a statement they do not belong to.
    shr_MemFree(context->heap, context->retrievalArgs);
    context->retrievalArgs = nullptr;
    if (!arguments.empty() && PDV_ReadKZSelect(arguments.c_str(), context, 1) != 0)
        return false;
    // SQL for the editor is not parsed, so a statement the parser would refuse can still be opened
    // and corrected as text.
    if (context->syntaxMode) {
        *syntaxText = statement;
        return true;
    }
    wchar_t* failure = PDV_ParseSQL(statement.c_str(), context, 0);
    if (!failure)
        return true;
    *message = failure;
    shr_MemFree(context->heap, failure);
    fresh();
    return false;
}

std::wstring PDV_LayoutSelectText(tagPDVContext* context, const std::wstring& text)
{
    static constexpr wchar_t kBreak[] = L"\r\n        ";
    db::tagDBRequest* request = PDV_Request(context);
    std::vector<size_t> breaks;
    // Without a request, or when the search fails, a keyword counts as absent; a missing FROM
    // leaves only the line feeds after commas.
    const auto find = [&](const wchar_t* keyword) -> std::optional<size_t> {
        BOOL found = FALSE;
        int position = 0;
        if (!request || shr_SqlFindKeyword(request, keyword, text.c_str(), &found, &position, 0) != 0 || !found)
            return std::nullopt;
        return static_cast<size_t>(position);
    };
    const std::optional<size_t> from = find(L"from");
    if (from) {
        const std::optional<size_t> where = find(L"where");
        // A WHERE found ahead of the FROM turns off all clause breaks.
        if (!where || *where > *from) {
            breaks.push_back(*from);
            for (const wchar_t* keyword : {L"where", L"group", L"having", L"order"}) {
                if (const std::optional<size_t> at = find(keyword))
                    breaks.push_back(*at);
            }
            // Positions refer to the unchanged text and are found keyword by keyword. The loop
            // below needs them ascending, since at - start would wrap otherwise. In "select a, b
            // from t where a=1" they are 12 and 19, giving the pieces 0 to 11, 12 to 18 and the
            // rest.
            std::sort(breaks.begin(), breaks.end());
        }
    }
    std::wstring laid;
    size_t start = 0;
    for (const size_t at : breaks) {
        laid += text.substr(start, at - start);
        laid += kBreak;
        start = at;
    }
    laid += text.substr(start);
    // Without its leading blanks, and a line feed after every comma outside literals, quoted names and comments.
    std::wstring out;
    std::wstring_view all = laid;
    // For an empty or all-blank text the search gives npos; the minimum keeps remove_prefix within
    // the view.
    all.remove_prefix(std::min(all.find_first_not_of(L' '), all.size()));
    for (size_t i = 0; i < all.size();) {
        // An unchanged position means nothing quoted starts here. Otherwise the whole stretch is
        // copied at once, so the comma in 'a,b' gets no line feed.
        const size_t end = PDV_SkipQuoted(all, i);
        if (end != i) {
            out += all.substr(i, end - i);
            i = end;
            continue;
        }
        out += all[i];
        if (all[i] == L',')
            out += L'\n';
        ++i;
    }
    return out;
}

} // namespace kz
