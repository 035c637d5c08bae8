#include "platform/dts/db_parm.h"

#include "kz/database/layer.h"
#include "kz/shared/memory.h"
#include "platform/dts/connections.h"

namespace kz::dts {
namespace {

using namespace db;

// The layer reads and writes the parameters of a record; a profile's text goes through a record of its own.
class ParmRecord {
public:
    explicit ParmRecord(const std::wstring& dbParm) : m_request(shr_DbRequestCreate(SignOnHeap()))
    {
        if (m_request)
            shr_DbSetText(m_request, &m_request->dbParmText, dbParm.c_str());
    }
    ~ParmRecord()
    {
        if (m_request)
            shr_DbRequestFree(m_request);
    }
    ParmRecord(const ParmRecord&) = delete;
    ParmRecord& operator=(const ParmRecord&) = delete;

    std::wstring Value(const std::wstring& name)
    {
        if (!m_request)
            return L"";
        ItemList* parms = nullptr;
        std::wstring value;
        tagDBParm* entry = nullptr;
        if (shr_DbParmParse(m_request, &parms) == 0 && shr_DbParmGet(m_request, parms, name.c_str(), &entry)
            && entry->value)
            value = entry->value;
        shr_DbParmFree(m_request, &parms);
        return value;
    }

    std::wstring With(const std::wstring& name, const std::wstring& value)
    {
        if (!m_request)
            return L"";
        shr_DbParmSet(m_request, name.c_str(), value.c_str());
        return m_request->dbParmText ? m_request->dbParmText : L"";
    }

private:
    tagDBRequest* m_request;
};

} // namespace

std::wstring DbParmValue(const std::wstring& dbParm, const std::wstring& name)
{
    return ParmRecord(dbParm).Value(name);
}

std::wstring WithDbParmValue(const std::wstring& dbParm, const std::wstring& name, const std::wstring& value)
{
    return ParmRecord(dbParm).With(name, value);
}

std::wstring WithoutDbParmValue(const std::wstring& dbParm, const std::wstring& name)
{
    return WithDbParmValue(dbParm, name, L"");
}

} // namespace kz::dts
