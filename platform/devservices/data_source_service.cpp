#include "kz/database/layer.h"
#include "kz/database/request.h"
#include "kz/database/request_codes.h"
#include "kz/devservices/data_sources.h"
#include "kz/shared/item_list.h"
#include "kz/shared/memory.h"
#include "support/com_object.h"
#include "support/string_ptr.h"
#include "support/text.h"

#include <map>
#include <vector>

namespace kz {
namespace {

class DataSource : public ComObject<IKZ_DataSource> {
public:
    DataSource(void* connection, const wchar_t* profile, const wchar_t* connectionName, const wchar_t* database)
        : m_connection(connection),
          m_profile(OrEmpty(profile)),
          m_connectionName(OrEmpty(connectionName)),
          m_database(OrEmpty(database))
    {
    }

    HRESULT KZ_CALL GetProfileName(IKZ_String** name) override { return m_profile.CopyTo(name); }
    HRESULT KZ_CALL GetConnectionName(IKZ_String** name) override { return m_connectionName.CopyTo(name); }
    HRESULT KZ_CALL GetDatabaseName(IKZ_String** name) override { return m_database.CopyTo(name); }
    void* KZ_CALL GetConnection() override { return m_connection; }

    // The databases are those the connection's request lists.
    HRESULT KZ_CALL GetTextList(int, int list, Heap* heap, wchar_t** texts) override
    {
        if (!texts || !heap)
            return E_POINTER;
        *texts = nullptr;
        if (list != data_source_list::Databases)
            return S_FALSE;
        auto* request = static_cast<db::tagDBRequest*>(m_connection);
        if (!request)
            return E_FAIL;
        request->requestCode = db::req::DatabaseList;
        request->result = 0;
        if (db::shr_DbRequest(request) != 0 || !request->result) {
            request->result = 0;
            request->errorCode = 0;
            return E_FAIL;
        }
        auto* names = reinterpret_cast<ItemList*>(request->result);
        request->result = 0;
        std::wstring block;
        for (auto* name = static_cast<const wchar_t*>(shr_ListFirst(names)); name;
             name = static_cast<const wchar_t*>(shr_ListNext(names))) {
            if (*name)
                block.append(name).push_back(L'\0');
        }
        db::shr_DbTextListFree(request, names);
        block.push_back(L'\0');
        *texts = static_cast<wchar_t*>(shr_MemAlloc(heap, block.size() * sizeof(wchar_t)));
        if (!*texts)
            return E_OUTOFMEMORY;
        std::copy(block.begin(), block.end(), *texts);
        return S_OK;
    }

    std::wstring Key() const { return m_profile.ToString() + L":" + m_database.ToString(); }

private:
    void* m_connection;
    KZStringPtr m_profile;
    KZStringPtr m_connectionName;
    KZStringPtr m_database;
};

HRESULT GiveOut(const ComPtr<DataSource>& found, IKZ_DataSource** source)
{
    if (!source)
        return E_POINTER;
    *source = nullptr;
    if (!found)
        return S_FALSE;
    *source = found.Get();
    found->AddRef();
    return S_OK;
}

class DataSourceService : public ComObject<IKZ_DataSourceService> {
public:
    HRESULT KZ_CALL AddConnection(void* connection, const wchar_t* profile, const wchar_t* connectionName,
                                  const wchar_t* database, IKZ_DataSource** source) override
    {
        if (!connection)
            return E_INVALIDARG;
        const ComPtr<DataSource> added = MakeCom<DataSource>(connection, profile, connectionName, database);
        if (ComPtr<DataSource>* known = Find(connection))
            *known = added;
        else
            m_sources.push_back(added);
        return source ? GiveOut(added, source) : S_OK;
    }

    HRESULT KZ_CALL RemoveConnection(void* connection) override
    {
        if (m_default == connection)
            m_default = nullptr;
        m_holders.erase(connection);
        return std::erase_if(m_sources, [connection](const auto& each) { return each->GetConnection() == connection; })
                   ? S_OK
                   : S_FALSE;
    }

    HRESULT KZ_CALL FindByKey(const wchar_t* key, IKZ_DataSource** source) override
    {
        for (const ComPtr<DataSource>& each : m_sources) {
            if (EqualsNoCase(each->Key(), OrEmpty(key)))
                return GiveOut(each, source);
        }
        return GiveOut(nullptr, source);
    }

    HRESULT KZ_CALL SetDefault(void* connection) override
    {
        if (connection && !Find(connection))
            return E_INVALIDARG;
        m_default = connection;
        return S_OK;
    }

    HRESULT KZ_CALL GetDataSource(void* connection, IKZ_DataSource** source) override
    {
        ComPtr<DataSource>* found = connection ? Find(connection) : nullptr;
        return GiveOut(found ? *found : nullptr, source);
    }

    HRESULT KZ_CALL GetCount(int* count) override
    {
        if (!count)
            return E_POINTER;
        *count = static_cast<int>(m_sources.size());
        return S_OK;
    }

    HRESULT KZ_CALL GetDefault(IKZ_DataSource** source) override { return GetDataSource(m_default, source); }

    HRESULT KZ_CALL HoldConnection(void* connection, int* holders) override
    {
        if (holders)
            *holders = 0;
        if (!connection || !Find(connection))
            return S_FALSE;
        const int held = ++m_holders[connection];
        if (holders)
            *holders = held;
        return S_OK;
    }

    HRESULT KZ_CALL ReleaseConnection(void* connection, int* left) override
    {
        if (!left)
            return E_POINTER;
        *left = 0;
        const auto held = m_holders.find(connection);
        if (held == m_holders.end())
            return S_FALSE;
        *left = --held->second;
        if (*left == 0)
            m_holders.erase(held);
        return S_OK;
    }

private:
    ComPtr<DataSource>* Find(void* connection)
    {
        for (ComPtr<DataSource>& each : m_sources) {
            // Not &each: a ComPtr's address operator lets go of what it holds.
            if (each->GetConnection() == connection)
                return std::addressof(each);
        }
        return nullptr;
    }

    std::vector<ComPtr<DataSource>> m_sources;
    void* m_default = nullptr;
    // Sign-ons not given back yet, by connection. A connection added again keeps its count.
    std::map<void*, int> m_holders;
};

} // namespace

HRESULT dev_CreateDataSourceService(IKZ_DataSourceService** service)
{
    return CreateCom<DataSourceService>(service);
}

} // namespace kz
