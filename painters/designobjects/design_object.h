// The base of everything that a painter shows. A design object is bound to one class of the runtime, reads and
// writes that class's property values through its type description, and reacts when one of them changes.
#pragma once

#include <string>
#include <vector>

#include "kz/devservices/type_model.h"
#include "kz/runtime/control_blocks.h"
#include "painters/designobjects/names.h"
#include "painters/designobjects/object_flags.h"
#include "support/com_object.h"
#include "support/winbase/window.h"

namespace kz {

struct IKZ_PropertyItem;
struct IKZ_PropertyList;
struct IKZ_ServiceTable;
struct IUndoService;
struct SurfaceContext;
struct WindowHost;

// Where the class of a new design object is looked for. A control made from a class of `ancestorGroup` is bound to
// the class of the same name in `group`, the painted object's; `explicitClass` overrules both.
struct ClassBinding {
    GroupId ancestorGroup = kNoGroup;
    GroupId group = kNoGroup;
    ClassHandle explicitClass = kNoClass;
};

// Starts with one reference; the last Release deletes it.
class CDS_Object : public KZWnd, public IMT_VariableCallback {
public:
    explicit CDS_Object(IKZ_ServiceTable* services, TypeId type = kNoType, DWORD kind = 0);
    ~CDS_Object() override;

    // Takes over the record. `withDefaults` gives a newly placed object its first values.
    virtual HRESULT InitFromRecord(ControlRecord* record, bool withDefaults, const ClassBinding& binding);
    virtual HRESULT InitFromClass(RuntimeObject* instance, bool withDefaults, const ClassBinding& binding);
    virtual HRESULT InitNew(bool withDefaults, const ClassBinding& binding);
    virtual HRESULT BindClass(ClassHandle instanceClass, const ClassBinding& binding);
    virtual HRESULT CreateControl(HWND /*parent*/) { return S_OK; }
    virtual HRESULT DestroyControl() { return S_OK; }
    virtual HRESULT QueryType(REFIID iid, void** type);
    // Between the two, geometry properties change only the record.
    virtual HRESULT BeginTracking() { return S_OK; }
    virtual HRESULT EndTracking() { return S_OK; }
    virtual void AddExtraProperties(IKZ_PropertyList& /*list*/, bool /*several*/) {}
    virtual void OnExtraPropertyChanged(IKZ_PropertyList& /*list*/, IKZ_PropertyItem& /*item*/, bool /*several*/) {}
    virtual void OnExtraPropertyDialog(IKZ_PropertyList& /*list*/, IKZ_PropertyItem& /*item*/, bool /*several*/,
                                       bool /*button*/, IKZ_String** /*value*/)
    {
    }
    // Renames the class.
    virtual HRESULT ApplyTypeChange(IKZ_String* /*newName*/) { return E_NOTIMPL; }
    // Brings the window in line with the record, which was `previous` before a change.
    virtual HRESULT ApplyStyle(const ControlSettings& /*previous*/) { return S_OK; }
    virtual HRESULT NewSystemInstance(RuntimeObject** instance);
    virtual HRESULT AttachInstance(RuntimeObject* instance, const ClassBinding& binding);
    virtual HRESULT ReadStyle(ControlRecord* /*record*/) { return S_OK; }
    virtual HRESULT OnClassAttached(RuntimeObject* /*instance*/) { return S_OK; }
    virtual HRESULT CreateControlRecord(RuntimeObject* /*instance*/) { return S_OK; }
    virtual HRESULT SetDefaultProperties() { return S_OK; }
    virtual HRESULT ReadGeometry();
    // S_FALSE refuses the value.
    virtual HRESULT OnPropertyChanged(IMT_VariableQuery& /*variable*/, IKZ_String* /*property*/) { return S_OK; }

    HRESULT KZ_CALL QueryInterface(REFIID iid, void** object) override;
    ULONG KZ_CALL AddRef() override;
    ULONG KZ_CALL Release() override;
    HRESULT KZ_CALL OnChanging(IMT_VariableQuery* variable) override;
    HRESULT KZ_CALL OnValueChanged(IMT_VariableQuery* variable) override;

    void SetTypeQuery(IMT_TypeQuery* type) { m_pType = type; }
    // What the properties view and the other design tools show of the object, in place of its own type; values
    // are still read and written, and the object saved, through its own. Null gives the own type back.
    void ShowTypeAs(IMT_TypeQuery* shown)
    {
        m_pShownType = shown;
        m_pShownOver = shown ? m_pType.Get() : nullptr;
    }
    // The shown type lapses when the object gets another type of its own, as a save gives it.
    IMT_TypeQuery* ShownType() const
    {
        return m_pShownType && m_pShownOver == m_pType.Get() ? m_pShownType.Get() : m_pType.Get();
    }
    void AdviseVariables();
    void UnadviseVariables();
    void ClearAdviseList() { m_advise.clear(); }

    static int GetShort(IMT_VariableQuery& variable);
    static int GetLong(IMT_VariableQuery& variable);
    static bool GetFlag(IMT_VariableQuery& variable);
    static DWORD GetUnsignedFromText(IMT_VariableQuery& variable);
    static std::wstring GetText(IMT_VariableQuery& variable);

    // The present value of a property; 0 or empty when the class has no such property.
    int IntProperty(IKZ_String* property) const;
    bool BoolProperty(IKZ_String* property) const;
    std::wstring StringProperty(IKZ_String* property) const;

    // Each records an undo item and makes the object react.
    HRESULT SetIntProperty(IKZ_String* property, int value);
    HRESULT SetShortProperty(IKZ_String* property, int value);
    HRESULT SetUnsignedProperty(IKZ_String* property, DWORD value);
    HRESULT SetBoolProperty(IKZ_String* property, bool value);
    HRESULT SetStringProperty(IKZ_String* property, const std::wstring& value);

    bool HasStyle(DWORD bits) const { return (m_style & bits) != 0; }
    bool HasState(DWORD bits) const { return (m_state & bits) != 0; }
    bool HasKind(DWORD bits) const { return (m_kind & bits) != 0; }
    bool IsPaintedObject() const;
    HWND ControlWindow() const { return m_pRecord ? m_pRecord->window : nullptr; }
    SurfaceContext& Surface() const { return *m_pSurface; }
    IUndoService& Undo() const { return *m_pUndo.Get(); }
    WindowHost* Host() const;
    void Publish(DWORD eventCode) const;
    // False while a change is being undone or redone, pasted or set up. Whatever followed from the change when it
    // was first made is in the history or on the clipboard too, and must not be worked out again.
    bool IsUserEdit() const;

    // While one exists, changed values neither mark a painter modified nor make an object react.
    class MuteCallbacks {
    public:
        MuteCallbacks() : m_wasMuted(std::exchange(s_muteCallbacks, true)) {}
        ~MuteCallbacks() { s_muteCallbacks = m_wasMuted; }
        MuteCallbacks(const MuteCallbacks&) = delete;
        MuteCallbacks& operator=(const MuteCallbacks&) = delete;

    private:
        bool m_wasMuted;
    };

    static inline bool s_muteCallbacks = false;

    std::wstring m_szName;
    DWORD m_style = 0;                  // style_bit
    DWORD m_state = 0;                  // state_bit
    DWORD m_kind = 0;                   // kind_bit
    ControlRecord* m_pRecord = nullptr; // owned; null for an object that is not visual
    std::wstring m_pszDragIcon;
    std::wstring m_pszPointer;
    std::wstring m_pszTag;
    TypeId m_typeId = kNoType;
    ClassHandle m_hClass = kNoClass;
    GroupId m_groupId = kNoGroup;
    GroupId m_ancestorGroup = kNoGroup; // opened by the surface, closed by the destructor
    std::wstring m_pszLibrary;
    std::wstring m_szGroupName;
    std::wstring m_szAncestorName;
    CDS_Object* m_pAncestorObject = nullptr; // the same control in the ancestor
    CDS_Object* m_pParent = nullptr;
    RECT m_trackRect{}; // the surface's; for a line, its two end points

    // Of a top-level object only.
    std::wstring m_szTitle;
    std::wstring m_szMenuName;
    RuntimeColor m_backColor = color::Window;
    RuntimeColor m_mdiColor = color::AppWorkspace;
    HBRUSH m_hbrBack = nullptr; // owned
    DWORD m_wndStyle = 0;
    DWORD m_wndExStyle = 0;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    ScrollUnits m_scrollUnits;
    WindowToolbar m_toolbar;
    int m_binaryIndex = 0;       // counts the OLE controls while the source is written
    bool m_hasOleData = false;   // one of them has data to be stored
    std::wstring m_szClassText;  // the proxy name of a non-visual class
    std::wstring m_pszClassText; // the library of a C++ class
    bool m_autoInstantiate = false;
    bool m_ownsAutoInstantiate = true; // the ancestor is not auto-instantiated

    SurfaceContext* m_pSurface = nullptr;
    ComPtr<IKZ_ServiceTable> m_pServices;
    RuntimeSession* m_pSession = nullptr;
    ComPtr<IMT_TypeQuery> m_pType;

private:
    struct Advice {
        ComPtr<IMT_Notify> notifier;
        IMT_Notify::Cookie cookie;
    };

    ClassHandle ChooseClass(ClassHandle instanceClass, const ClassBinding& binding) const;
    void ReadClassFlags();
    HRESULT FinishInit(bool withDefaults);
    template <class Interface>
    HRESULT FindVariable(IKZ_String* property, ComPtr<Interface>& variable) const;

    ComPtr<IUndoService> m_pUndo;
    ComPtr<IMT_TypeQuery> m_pShownType;
    const IMT_TypeQuery* m_pShownOver = nullptr; // the own type it was shown over
    std::vector<Advice> m_advise;
    LONG m_refs = 1;
};

} // namespace kz
