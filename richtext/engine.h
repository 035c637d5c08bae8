#pragma once

// The typed wrappers of the word-processing controls: each member is one call by name through IDispatch, with a
// fixed answer when the control is missing or the call fails.

#include "support/com_object.h"

#include <oaidl.h>

#include <optional>

#include <string>
#include <vector>

namespace kz::rtc {

class CKZTxTextEventsSink;

class CKZTXBase {
public:
    CKZTXBase();
    virtual ~CKZTXBase();
    CKZTXBase(const CKZTXBase&) = delete;
    CKZTXBase& operator=(const CKZTXBase&) = delete;

    virtual bool PreInitialize() { return true; }
    virtual bool PostCreate() { return true; }
    virtual const CLSID& GetClassId() const = 0;

    bool GetPropertyWithArguments(const wchar_t* name, VARIANT* result, VARIANT* arguments, UINT count);
    bool GetProperty(const wchar_t* name, VARIANT* result, VARIANT* argument = nullptr);
    bool PutProperty(const wchar_t* name, VARIANT* values, UINT count);
    bool CallMethod(const wchar_t* name, VARIANT* arguments, UINT count, VARIANT* result);

    // Scalar, boolean and text members of every family.
    int GetInt(const wchar_t* name, int fallback);
    short GetShort(const wchar_t* name, short fallback);
    bool GetBool(const wchar_t* name, bool nonzero = false);
    // Valid until the next text read on this wrapper.
    const wchar_t* GetText(const wchar_t* name);
    // True when the control took the value.
    bool PutInt(const wchar_t* name, int value, VARTYPE type);
    void PutText(const wchar_t* name, const wchar_t* text);

    void Attach(IDispatch* dispatch);
    IDispatch* Dispatch() const { return m_dispatch.Get(); }
    bool valid = false;

protected:
    const wchar_t* KeepText(BSTR text);
    std::wstring m_text;
    ComPtr<IDispatch> m_dispatch;
};

// An argument list for a call, in call order; it goes to the control last first.
class CallArguments {
public:
    CallArguments& Int(int value, VARTYPE type = VT_I4);
    CallArguments& Bool(bool value);
    CallArguments& Text(const wchar_t* text);
    VARIANT* Data() { return m_values.data(); }
    UINT Count() const { return static_cast<UINT>(m_values.size()); }
    ~CallArguments();

private:
    void Push(const VARIANT& value);
    std::vector<VARIANT> m_values;
};

class CKZTxText : public CKZTXBase {
public:
    CKZTxText();
    ~CKZTxText() override;

    const CLSID& GetClassId() const override;
    bool PostCreate() override { return ConnectEvents(); }
    bool ConnectEvents();
    bool SetEventWindow(HWND window);
    bool HasWindow() { return GetInt(L"hWnd", 0) != 0; }

    // Host state the control does not keep.
    bool modified = false;
    COLORREF inputFieldBackColor = RGB(255, 255, 0);
    bool fieldNamesVisible = false;
    bool fieldsVisible = true;
    bool switchingParts = false;

    int SelStart();
    int SelLength() { return GetInt(L"SelLength", -1); }
    void SetSelStart(int value) { PutInt(L"SelStart", value, VT_I4); }
    void SetSelLength(int value) { PutInt(L"SelLength", value, VT_I4); }
    // Puts the caret after the last character with nothing selected and answers where that is: the text's length.
    int CaretToEnd()
    {
        SetSelLength(0);
        SetSelStart(-1);
        return SelStart();
    }
    int PartAtInput() { return GetShort(L"HeaderFooterAtInputPos", 16); }
    void WriteScrollBars(short mode);

    bool ActivateHeaderFooter(int part);
    bool SelectHeaderFooter(int part, bool leave);
    bool HeaderFooterSelect(int part);
    void PaintInputFields();
    void SetInputFieldBackColor(COLORREF color);

    int Load(const wchar_t* path, int value, int format, int intoSelection);
    bool LoadFromMemory(const std::wstring& data, int format, int intoSelection);
    void Clip(short operation);
    int Find(const wchar_t* text, int start, int flags);
    // The document as the control saves it to memory; null on failure. Free it with GlobalFree.
    HGLOBAL SaveToMemory(int format, bool selectionOnly);
    int Save(const wchar_t* path, int format);

    int FieldNext(int id) { return CallShort(L"FieldNext", {id, 0}, -1); }
    int FieldStart() { return GetInt(L"FieldStart", -1); }
    int FieldEnd() { return GetInt(L"FieldEnd", -1); }
    int FieldCurrent() { return GetShort(L"FieldCurrent", -1); }
    void SetFieldCurrent(int id) { PutInt(L"FieldCurrent", id, VT_I2); }
    int GetIndexedShort(const wchar_t* name, int id, short fallback);
    void PutIndexedShort(const wchar_t* name, int id, int value);
    std::wstring GetIndexedText(const wchar_t* name, int id);
    void PutIndexedText(const wchar_t* name, int id, const wchar_t* text);
    bool FieldInsert(const wchar_t* text);
    bool FieldDelete(bool withText);
    bool FieldSetInputPos(int position);
    bool CallBool(const wchar_t* name, std::initializer_list<int> arguments, VARTYPE type = VT_I4);
    int CallShort(const wchar_t* name, std::initializer_list<int> arguments, int fallback);
    int CallInt(const wchar_t* name, std::initializer_list<int> arguments, int fallback, VARTYPE type = VT_I4);
    // page, line, column
    bool ReadInputPosition(int position[3]);
    bool WriteInputPosition(const int position[3]);
    int GetLineFromChar(int position);
    int GetCharFromLine(int line) { return CallInt(L"GetCharFromLine", {line}, 0); }
    int InsertObject(const wchar_t* path, int position, int scaleX, int scaleY, int mode);
    // The attributes of loading and saving, of four kinds: each id holds one kind, and a write of another kind
    // answers false without reaching the control. A read answers -1 (a text read null) when the control gives
    // back another kind; a flag read tells through isFlag whether it gave back a flag.
    bool SetLoadSaveInt(int attribute, int value);
    bool SetLoadSaveShort(int attribute, short value);
    bool SetLoadSaveFlag(int attribute, bool value);
    bool SetLoadSaveText(int attribute, const wchar_t* value);
    int GetLoadSaveInt(int attribute);
    int GetLoadSaveShort(int attribute);
    bool GetLoadSaveFlag(int attribute, bool* isFlag);
    std::optional<std::wstring> GetLoadSaveText(int attribute);
    // The width and height of the laid-out text; empty when the control cannot tell.
    std::vector<int> GetTextExtent();
    // The number of a page-number, date or time field (types 3, 5 and 6); -1, or nothing written, for another type.
    int GetFieldTypeDataNumber(int field);
    void SetFieldTypeDataNumber(int field, int value);
    // The text of a field of types 1, 2, 4, 7 and 8; of type 7 the name of its merge field. Empty for none.
    std::wstring GetFieldTypeDataText(int field, int type);
    // Writes the text of a field. With checkType only a field of types 1, 2, 4, 7 and 8 takes it (a merge field
    // keeps its type); any other field is left as it is.
    void SetFieldTypeDataText(int field, const wchar_t* text, bool checkType);

private:
    CKZTxTextEventsSink* m_sink = nullptr;
};

class CKZTxBar : public CKZTXBase {
public:
    explicit CKZTxBar(const CLSID& id) : m_id(id) {}
    const CLSID& GetClassId() const override { return m_id; }

private:
    CLSID m_id;
};

} // namespace kz::rtc
