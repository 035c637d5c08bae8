#pragma once

// Data sets described by an XML schema: their tables, each table's columns with their types and sizes, and the
// table's keys. A data set's source is the path of its schema file, or of a data set file that holds its schema
// first. Tables, columns and a key's columns are numbered from 1. Texts are BSTRs that the caller frees.

#include "kz/base.h"

#include <oaidl.h>

namespace kz {

// A primary key or a unique constraint of one table.
struct DSI_ADOKey : IUnknown {
    virtual HRESULT KZ_CALL ColumnCount(int* count) = 0;
    // The table's number of the key's column `number`.
    virtual HRESULT KZ_CALL ColumnNumber(int number, int* column) = 0;
    virtual HRESULT KZ_CALL ColumnName(int number, BSTR* name) = 0;
};
KZ_INTERFACE_ID(DSI_ADOKey, "{3E1D5C02-7A41-4F0B-9C63-1B2E8D4A7F10}")

// What the schema says of each column's values; a table answers it.
struct DSI_ADOColumnTypes : IUnknown {
    // S_FALSE and a null name when the schema gives the column no type.
    virtual HRESULT KZ_CALL TypeName(int column, BSTR* name) = 0;
    // 0 for what the schema leaves open: the length of a text, the digits of a number and those after its point.
    virtual HRESULT KZ_CALL Size(int column, int* length, int* precision, int* scale) = 0;
};
KZ_INTERFACE_ID(DSI_ADOColumnTypes, "{9770312E-B3A8-40B8-99F3-E7B93B61BD32}")

struct DSI_ADOTable : IUnknown {
    virtual HRESULT KZ_CALL Name(BSTR* name) = 0;
    virtual HRESULT KZ_CALL ColumnCount(int* count) = 0;
    virtual HRESULT KZ_CALL ColumnName(int column, BSTR* name) = 0;
    // S_FALSE and null when no key of the table is its primary key.
    virtual HRESULT KZ_CALL PrimaryKey(DSI_ADOKey** key) = 0;
    // Every key of the table, the primary key among them, in the schema's order.
    virtual HRESULT KZ_CALL KeyCount(int* count) = 0;
    virtual HRESULT KZ_CALL Key(int number, DSI_ADOKey** key) = 0;
};
KZ_INTERFACE_ID(DSI_ADOTable, "{3E1D5C02-7A41-4F0B-9C63-1B2E8D4A7F11}")

// The data set's tables, in the schema's order.
struct DSI_ADOSchema : IUnknown {
    virtual HRESULT KZ_CALL TableCount(int* count) = 0;
    virtual HRESULT KZ_CALL TableName(int number, BSTR* name) = 0;
};
KZ_INTERFACE_ID(DSI_ADOSchema, "{3E1D5C02-7A41-4F0B-9C63-1B2E8D4A7F12}")

struct DSI_ADOConnection : IUnknown {
    virtual HRESULT KZ_CALL GetSchema(DSI_ADOSchema** schema) = 0;
    // Fails for a name that no table of the data set has (names are compared exactly, as the schema's are).
    virtual HRESULT KZ_CALL GetTable(const wchar_t* name, DSI_ADOTable** table) = 0;
};
KZ_INTERFACE_ID(DSI_ADOConnection, "{3E1D5C02-7A41-4F0B-9C63-1B2E8D4A7F13}")

// Opens the data set of that source: the one named `dataSetName` when the schema describes several, else its only
// one. On failure the connection is null and `errorText` (256 characters) says why.
KZ_API HRESULT shr_AdoConnect(const wchar_t* source, const wchar_t* dataSetName, wchar_t* errorText,
                              DSI_ADOConnection** connection);
// Ends a use that shr_AdoConnect began, once its objects are released.
KZ_API void shr_AdoDone();

} // namespace kz
