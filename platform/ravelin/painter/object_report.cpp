// The library report of a Ravelin object: its style, data source, columns and source text, printed on the job of
// the report that asks for it.

#include "kz/ravelin/control.h"
#include "kz/ravelin/painter.h"
#include "kz/shared/printing.h"
#include "support/library.h"
#include "support/text.h"

#include <memory>
#include <string>
#include <vector>

namespace kz {
namespace {

struct ObjectDeleter {
    void operator()(RavelinObject* object) const { rve_ObjectDestroy(object); }
};
using UniqueObject = std::unique_ptr<RavelinObject, ObjectDeleter>;

// The answer to one property; empty for none.
std::wstring Describe(const RavelinObject* object, const std::wstring& property)
{
    wchar_t* answer = rve_ObjectDescribe(object, property.c_str());
    std::wstring value = answer ? answer : L"";
    rve_FreeString(answer);
    if (value.starts_with(L'?'))
        return {};
    if (value.size() >= 2 && value.front() == L'"' && value.back() == L'"')
        value = value.substr(1, value.size() - 2);
    return value;
}

class ObjectReport {
public:
    ObjectReport(PrintJob* job, const RavelinObject* object) : m_job(job), m_object(object) {}

    bool Print(const std::wstring& name)
    {
        Line(L"Ravelin Object:  " + name);
        Field(L"Style:", Describe(m_object, L"ravelin.style"));
        Field(L"Update Table:", Describe(m_object, L"ravelin.table.updatetable"));
        const std::wstring select = Describe(m_object, L"ravelin.table.select");
        if (!select.empty()) {
            Line(L"\r\nData Source");
            Line(select);
        }
        Columns();
        Line(L"\r\nSource");
        for (const std::wstring& line : SplitLines(Describe(m_object, L"ravelin.syntax")))
            Line(line);
        Line(L"\r\nEnd of Ravelin Object");
        return !shr_PrintIsCancelled(m_job);
    }

private:
    static constexpr int kValueColumn = 1600;
    static constexpr int kColumnStops[] = {300, 2100, 3300, 5200};

    void Line(const std::wstring& text) { shr_PrintText(m_job, (text + L"\r\n").c_str()); }

    void Field(const wchar_t* label, const std::wstring& value)
    {
        if (value.empty())
            return;
        shr_PrintTextAtColumn(m_job, 0, label, 0);
        shr_PrintTextAtColumn(m_job, kValueColumn, value.c_str(), -1);
        shr_PrintText(m_job, L"\r\n");
    }

    void Row(const std::vector<std::wstring>& cells)
    {
        for (size_t cell = 0; cell < cells.size() && cell < std::size(kColumnStops); ++cell)
            shr_PrintTextAtColumn(m_job, kColumnStops[cell], cells[cell].c_str(), 0);
        shr_PrintText(m_job, L"\r\n");
    }

    void Columns()
    {
        const int count = _wtoi(Describe(m_object, L"ravelin.column.count").c_str());
        if (count <= 0)
            return;
        Line(L"\r\nColumns");
        Row({L"Name", L"Type", L"Database Name", L"Key / Update"});
        for (int id = 1; id <= count && !shr_PrintIsCancelled(m_job); ++id) {
            const std::wstring column = L"#" + std::to_wstring(id) + L".";
            std::wstring name = Describe(m_object, column + L"name");
            if (name.empty())
                name = L"(column " + std::to_wstring(id) + L", not shown)";
            std::wstring flags;
            if (Describe(m_object, column + L"key") == L"yes")
                flags = L"key";
            if (Describe(m_object, column + L"update") == L"yes")
                flags += flags.empty() ? L"update" : L", update";
            Row({name, Describe(m_object, column + L"type"), Describe(m_object, column + L"dbname"), flags});
        }
    }

    PrintJob* m_job;
    const RavelinObject* m_object;
};

} // namespace

KZ_API BOOL rvp_PrintObjectReport(tagThis*, const wchar_t* library, const wchar_t* entry, HWND, HDC job)
{
    PrintJob* printing = shr_PrintJobOfHandle(job);
    if (!printing || !library || !entry)
        return FALSE;
    std::wstring name = entry;
    if (const size_t dot = name.rfind(L'.'); dot != name.npos)
        name.resize(dot);
    // The report of an entry that cannot be read, or is no object, says so; the reports of the others go on.
    std::wstring source;
    const Library file(library, LibMode::Read);
    if (const LibStatus status = file ? file.ReadSource(entry, source) : file.Status(); status != LibStatus::Ok) {
        shr_PrintText(printing, (L"Ravelin Object:  " + name + L"\r\n" + DescribeLibStatus(status) + L"\r\n").c_str());
        return FALSE;
    }
    wchar_t error[256] = L"";
    const UniqueObject object(rve_ObjectCreate(source.c_str(), error, static_cast<int>(std::size(error))));
    if (!object) {
        shr_PrintText(printing, (L"Ravelin Object:  " + name + L"\r\n" + error + L"\r\n").c_str());
        return FALSE;
    }
    return ObjectReport(printing, object.get()).Print(name);
}

} // namespace kz
