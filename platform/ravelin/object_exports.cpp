// The exports that work on objects and their source, without a control.

#include <memory>

#include "kz/ravelin/control.h"
#include "kz/ravelin/object.h"
#include "kz/shared/memory.h"
#include "platform/ravelin/data/database_rows.h"
#include "platform/ravelin/data/values.h"
#include "platform/ravelin/engine_text.h"
#include "platform/ravelin/object/ravelin_object.h"
#include "support/library.h"

namespace kz {
namespace ravelin {

// Allocated with new[], so the result goes back through rve_FreeString, while texts from HeapText
// belong to a heap and go back through shr_MemFree. Mixing the two pairs would corrupt memory. An
// empty text still gives an allocation of one character, which leaves null free to mean "no value"
// in the callers.
wchar_t* NewString(std::wstring_view text)
{
    auto* copy = new wchar_t[text.size() + 1];
    CopyText(copy, text.size() + 1, text);
    return copy;
}

void ReportError(wchar_t* buffer, int size, std::wstring_view text)
{
    // A caller that wants no reason passes a null buffer or size 0, as rve_ObjectLoad does. The
    // test of the size also protects the cast below, where a negative int would become a huge
    // size_t.
    if (buffer && size > 0)
        CopyText(buffer, static_cast<size_t>(size), text);
}

} // namespace ravelin

namespace {

// The built-in objects are written in ASCII.
std::optional<std::wstring> BuiltInSource(const wchar_t* name)
{
    const HRSRC resource = FindResourceW(ThisModule(), name, RT_RCDATA);
    if (!resource)
        return std::nullopt;
    const auto* source = static_cast<const char*>(LockResource(LoadResource(ThisModule(), resource)));
    // The end comes from the size of the resource, not from a terminator. Each byte becomes one
    // wchar_t, which is right for ASCII only.
    return std::wstring(source, source + SizeofResource(ThisModule(), resource));
}

// Nullopt stands for a library that does not open as well as for one without the entry, so a
// search can simply go on to the next library.
std::optional<std::wstring> LibrarySource(const wchar_t* library, const std::wstring& name)
{
    const Library file(library, LibMode::Read);
    std::wstring source;
    // The order decides when a library holds both: for "d_list", "d_list.rvo" is taken before
    // "d_list.srd".
    for (const wchar_t* extension : {L".rvo", L".srd"}) {
        if (file && file.ReadSource(name + extension, source) == LibStatus::Ok)
            return source;
    }
    return std::nullopt;
}

// Made when first asked for and removed when the process ends, so that nothing run unsaved outlives it.
class TemporaryLibrary {
public:
    TemporaryLibrary()
    {
        wchar_t folder[MAX_PATH] = L"";
        GetTempPathW(MAX_PATH, folder);
        // The process id keeps running processes apart: process 4312 uses kzrv4312.kzl in the
        // temporary folder.
        m_path = std::wstring(folder) + L"kzrv" + std::to_wstring(GetCurrentProcessId()) + L".kzl";
        // Windows reuses process ids, so a process that ended without running the destructor can
        // have left a file of this name.
        DeleteFileW(m_path.c_str());
        // An empty path marks the failure: the destructor then deletes nothing, rve_ObjectLoad
        // skips this library and rve_TemporaryLibrary answers null.
        if (shr_LibCreate(nullptr, m_path.c_str(), L"") != LibStatus::Ok)
            m_path.clear();
    }
    ~TemporaryLibrary()
    {
        if (!m_path.empty())
            DeleteFileW(m_path.c_str());
    }
    // A copy would delete the file while the first object still names it.
    TemporaryLibrary(const TemporaryLibrary&) = delete;
    TemporaryLibrary& operator=(const TemporaryLibrary&) = delete;

    const std::wstring& Path() const { return m_path; }

private:
    std::wstring m_path;
};

const TemporaryLibrary& Temporary()
{
    // A local static is built once, by the first call, even when threads race for it. A search in
    // rve_ObjectLoad that gets past the given libraries is such a call too, and so creates the
    // file.
    static const TemporaryLibrary library;
    return library;
}

// The texts are copied, so the caller's array is not needed after the call. A null array gives an
// empty list whatever the count.
std::vector<std::wstring> Texts(const wchar_t* const* texts, int count)
{
    std::vector<std::wstring> copies;
    for (int i = 0; texts && i < count; ++i)
        copies.emplace_back(OrEmpty(texts[i]));
    return copies;
}

} // namespace

RavelinObject* rve_ObjectCreate(const wchar_t* source, wchar_t* error, int errorSize)
{
    std::wstring problem;
    auto object = RavelinObject::Parse(OrEmpty(source), &problem);
    ravelin::ReportError(error, errorSize, problem);
    // The parsed object moves to the heap and belongs to the caller, who ends it with
    // rve_ObjectDestroy.
    return object ? new RavelinObject(std::move(*object)) : nullptr;
}

// Looks in the given libraries in their order, then in the temporary library, then among the
// built-in objects. The first source found decides: if it does not parse, the answer is null and
// the later places are not tried.
RavelinObject* rve_ObjectLoad(const wchar_t* const* libraries, int count, const wchar_t* name)
{
    if (!name || !*name)
        return nullptr;
    for (int i = 0; libraries && i < count; ++i) {
        if (const auto source = LibrarySource(libraries[i], name)) {
            RavelinObject* object = rve_ObjectCreate(source->c_str(), nullptr, 0);
            // The object keeps the whole search list, not just the library it was found in.
            if (object)
                object->libraries = Texts(libraries, count);
            return object;
        }
    }
    if (const std::wstring& temporary = Temporary().Path(); !temporary.empty()) {
        if (const auto source = LibrarySource(temporary.c_str(), name)) {
            RavelinObject* object = rve_ObjectCreate(source->c_str(), nullptr, 0);
            if (object)
                object->libraries = Texts(libraries, count);
            return object;
        }
    }
    // An object from here keeps an empty library list until rve_ObjectSetLibList gives it one.
    const auto source = BuiltInSource(name);
    return source ? rve_ObjectCreate(source->c_str(), nullptr, 0) : nullptr;
}

const wchar_t* rve_TemporaryLibrary()
{
    // The pointer belongs to the static library object, so the caller must not free it.
    return Temporary().Path().empty() ? nullptr : Temporary().Path().c_str();
}

void rve_ObjectDestroy(RavelinObject* object)
{
    delete object;
}

BOOL rve_ObjectSetLibList(RavelinObject* object, const wchar_t* const* libraries, int count)
{
    if (!object)
        return FALSE;
    // Replaces the earlier list as a whole; a null array clears it.
    object->libraries = Texts(libraries, count);
    return TRUE;
}

BOOL rve_ObjectSaveToLibrary(RavelinObject* object, const wchar_t* library, const wchar_t* entry,
                             const wchar_t* comment)
{
    if (!object || !library || !entry || !*entry)
        return FALSE;
    Library file(library, LibMode::Write);
    // The chain stops at the first failure, so nothing is committed after a failed write, and TRUE
    // means that the commit succeeded too. The entry's name is used as given: rve_ObjectLoad finds
    // it again only if it ends in ".rvo" or ".srd".
    return file && file.WriteSource(entry, object->Source(), comment) == LibStatus::Ok
           && file.Commit() == LibStatus::Ok;
}

// Takes several properties parted by tabs and answers them in the same order, parted by newlines:
// two properties with the values 10 and 20 give "10\n20". Without an object each answer is "?".
wchar_t* rve_ObjectDescribe(const RavelinObject* object, const wchar_t* properties)
{
    std::vector<std::wstring> values = Split(OrEmpty(properties), L'\t');
    for (std::wstring& value : values)
        value = object ? object->Describe(value) : L"?";
    return ravelin::NewString(Join(values, L"\n"));
}

int rve_GetStyleKind(const RavelinObject* object)
{
    return object ? static_cast<int>(object->Style()) : 0;
}

wchar_t* rve_FormatValue(RavelinType type, const wchar_t* value, const wchar_t* format)
{
    const auto cell = ravelin::ToColumnValue(type, value ? value : L"");
    // A value that does not convert to the type gives null, which a caller can tell from a value
    // that formats to an empty text.
    if (!cell)
        return nullptr;
    return ravelin::NewString(ravelin::FormatValue(type, *cell, format ? format : L""));
}

void rve_FreeString(wchar_t* text)
{
    delete[] text;
}

namespace {

wchar_t* HeapText(Heap* heap, std::wstring_view text)
{
    // The size is in bytes: a text of three characters takes (3 + 1) * 2 = 8 with the two-byte
    // wchar_t of Windows.
    auto* copy = static_cast<wchar_t*>(shr_MemAlloc(heap, (text.size() + 1) * sizeof(wchar_t)));
    if (copy)
        CopyText(copy, text.size() + 1, text);
    return copy;
}

std::vector<ravelin::GeneratedArgument> ArgumentList(const RavelinArgument* arguments, int count)
{
    std::vector<ravelin::GeneratedArgument> list;
    for (int i = 0; arguments && i < count; ++i)
        list.push_back({OrEmpty(arguments[i].name), arguments[i].type, OrEmpty(arguments[i].value)});
    return list;
}

} // namespace

wchar_t* rve_SyntaxFromSelect(Heap* heap, db::tagDBRequest* transaction, const wchar_t* select,
                              const RavelinArgument* arguments, int argumentCount, const wchar_t* style, wchar_t* error,
                              int errorSize)
{
    std::wstring problem;
    std::wstring updateTable;
    // A query description stands for the SELECT of its columns, which is described without fetching a row.
    const auto described = ravelin::SelectOfDescription(OrEmpty(select));
    const std::wstring sql = described ? *described : OrEmpty(select);
    // The condition goes only into the text that is described. The variable sql stays without it,
    // so the generated source does not carry a WHERE that excludes every row. A SELECT given by
    // the caller is described unchanged.
    const auto columns =
        ravelin::DescribeSelect(transaction, described ? sql + L" WHERE 1 = 0" : sql, &updateTable, &problem);
    const std::wstring source =
        columns ? ravelin::GenerateSource(OrEmpty(style), sql, *columns, ArgumentList(arguments, argumentCount),
                                          updateTable, &problem)
                : L"";
    // Covers both failures, a SELECT that could not be described and a source that could not be
    // generated; each was given the same variable for its reason.
    if (source.empty()) {
        ravelin::ReportError(error, errorSize, problem);
        return nullptr;
    }
    return HeapText(heap, source);
}

void rve_FreeSyntax(Heap* heap, wchar_t* source)
{
    shr_MemFree(heap, source);
}

wchar_t* rve_SqlBindArguments(Heap* heap, const wchar_t* statement, db::tagDBRequest*, const RavelinArgument* arguments,
                              int argumentCount, short* status)
{
    // Values and argument list are built from the same array under the same condition, so they
    // agree in length and order.
    std::vector<std::wstring> values;
    for (int i = 0; arguments && i < argumentCount; ++i)
        values.emplace_back(OrEmpty(arguments[i].value));
    const auto bound =
        ravelin::BindArguments(OrEmpty(statement), ArgumentList(arguments, argumentCount), values, nullptr);
    if (status)
        *status = bound ? 0 : -2;
    return bound ? HeapText(heap, bound->sql) : nullptr;
}

void rve_FreeSqlText(Heap* heap, wchar_t* statement)
{
    shr_MemFree(heap, statement);
}

} // namespace kz
