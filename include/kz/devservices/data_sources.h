#pragma once

// The connections that sign-on made, and which of them is the development connection: the one that the painters use
// when they are not told another, and that the frame's caption names.

#include "kz/shared/string_object.h"

namespace kz {

struct Heap;

// One connection. It does not own the transaction record; sign-off ends both.
struct IKZ_DataSource : IUnknown {
    virtual HRESULT KZ_CALL GetProfileName(IKZ_String** name) = 0;
    // What the connection reaches through: its database interface.
    virtual HRESULT KZ_CALL GetConnectionName(IKZ_String** name) = 0;
    // Empty when the profile names none.
    virtual HRESULT KZ_CALL GetDatabaseName(IKZ_String** name) = 0;
    // The transaction record.
    virtual void* KZ_CALL GetConnection() = 0;
    // One of the data source's lists of texts by its number (data_source_list): the texts each ended by a zero and
    // the list by an empty text, one block on the heap that the caller frees there. S_FALSE and null for a list it
    // does not have, a failure when its connection cannot give it. `flags` is 1.
    virtual HRESULT KZ_CALL GetTextList(int flags, int list, Heap* heap, wchar_t** texts) = 0;
};
namespace data_source_list {
constexpr int Databases = 20; // the databases the connection offers
} // namespace data_source_list

KZ_INTERFACE_ID(IKZ_DataSource, "{23871940-A1EB-44AC-AC18-ADE4CB2013F7}")

struct IKZ_DataSourceService : IUnknown {
    // A second call for the same connection replaces what was known of it.
    virtual HRESULT KZ_CALL AddConnection(void* connection, const wchar_t* profile, const wchar_t* connectionName,
                                          const wchar_t* database, IKZ_DataSource** source) = 0;
    // It stops being the development connection too.
    virtual HRESULT KZ_CALL RemoveConnection(void* connection) = 0;
    // The key is the profile's name, ":" and the database's. S_FALSE, and null, when none has it.
    virtual HRESULT KZ_CALL FindByKey(const wchar_t* key, IKZ_DataSource** source) = 0;
    // Null makes none the development connection.
    virtual HRESULT KZ_CALL SetDefault(void* connection) = 0;
    // S_FALSE, and null, when the service does not know it.
    virtual HRESULT KZ_CALL GetDataSource(void* connection, IKZ_DataSource** source) = 0;
    virtual HRESULT KZ_CALL GetCount(int* count) = 0;
    // S_FALSE, and null, when there is no development connection.
    virtual HRESULT KZ_CALL GetDefault(IKZ_DataSource** source) = 0;
    // Who signed on with a known connection counts itself in, and out again when it lets go of it; `holders` (may
    // be null) and `left` are how many hold it then. The last to let go ends the connection. S_FALSE when the
    // service does not know it, or (on release) when nobody held it.
    virtual HRESULT KZ_CALL HoldConnection(void* connection, int* holders) = 0;
    virtual HRESULT KZ_CALL ReleaseConnection(void* connection, int* left) = 0;
};
KZ_INTERFACE_ID(IKZ_DataSourceService, "{CCA4C700-FB24-11D1-AC3F-006097558E28}")

KZ_API HRESULT dev_CreateDataSourceService(IKZ_DataSourceService** service);

} // namespace kz
