#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kz/devservices/type_model.h"
#include "kz/runtime/types.h"
#include "support/com_object.h"

namespace kz {

class CDS_Object;
class CKZWS_MenuDocument;
class CKZWS_MenuItemInfo;

using MenuItems = std::vector<CKZWS_MenuItemInfo*>;

// One item of the menu being edited, or as the root the menu itself. It is bound to a class of the runtime, whose
// type description holds its properties, and tells the document when one of them changes.
class CKZWS_MenuItemInfo : public ComObject<IMT_VariableCallback> {
public:
    explicit CKZWS_MenuItemInfo(CKZWS_MenuDocument& document) : m_document(document) {}
    ~CKZWS_MenuItemInfo() override { UnadviseVariables(); }

    // Takes the class's values from the instance. False when there is no such class.
    bool BindToClass(ClassHandle handle, RuntimeObject* instance);
    // A control on the menu's toolbars: the item stands for its design object, which the painter's surface owns.
    bool BindToControl(CDS_Object& control);
    // Makes a record for each element of the instance's Item array, and so on down.
    void LoadChildren(RuntimeObject* instance);
    // After a save: finds the classes of the subtree again, by name.
    void Rebind(GroupId group);

    ClassHandle Class() const { return m_class; }
    IMT_TypeQuery& Type() const { return *m_type.Get(); }
    bool IsInherited() const { return m_inherited; }
    // "MENU", "MENUCASCADE" or "CONTROL", as binding found the class. A menu item may be told the other kind before
    // it is made again of it; until then its source already declares it from that kind.
    const std::wstring& KindText() const { return m_kindText; }
    void SetKindText(std::wstring_view kind);
    // The kind of the class again. A class that is no menu item leaves the kind as it was.
    void ResetKindText();
    bool IsCascade() const;
    // A control's design object keeps its name.
    const std::wstring& Name() const;
    bool Rename(const std::wstring& newName);

    // The Text property is the label and, after its last tab, the name of the shortcut.
    std::wstring GetDisplayText() const;
    std::wstring GetShortcutText() const;
    void SetDisplayText(const std::wstring& label);
    bool IsSeparator() const { return GetDisplayText() == L"-"; }

    // 0 or empty for a property that the class lacks.
    int GetPropertyInt(IKZ_String* property) const;
    bool GetPropertyBool(IKZ_String* property) const;
    std::wstring GetPropertyString(IKZ_String* property) const;
    // Each records an undo item, unless the property has that value already.
    void SetPropertyInt(IKZ_String* property, int value);
    void SetPropertyBool(IKZ_String* property, bool value);
    void SetPropertyText(IKZ_String* property, const std::wstring& value);

    CKZWS_MenuItemInfo* Parent() const { return m_parent; }
    // Control items hang beside the root, in no parent.
    bool IsRoot() const { return !m_parent && !m_control; }
    CDS_Object* Control() const { return m_control; }
    bool IsOnBar() const { return m_parent && m_parent->IsRoot(); }
    bool HasChildren() const { return !m_children.empty(); }
    // Also true for the item itself.
    bool IsWithin(const CKZWS_MenuItemInfo& other) const;

    // As the menu shows them: in an inherited menu the items with ShiftToRight stay behind the others.
    MenuItems Children() const;
    CKZWS_MenuItemInfo* Previous() const { return Neighbor(-1); }
    CKZWS_MenuItemInfo* Next() const { return Neighbor(1); }
    // The item, then the subtree of each child.
    MenuItems Subtree();

    // As the Item array has them: the inherited ones first.
    const std::vector<ComPtr<CKZWS_MenuItemInfo>>& SourceOrder() const { return m_children; }
    size_t SourceIndex() const;
    void Adopt(ComPtr<CKZWS_MenuItemInfo> child, size_t sourceIndex);
    void LeaveParent();

    HRESULT KZ_CALL OnValueChanged(IMT_VariableQuery* variable) override;

    // Whether the name follows the text: that of a new item does once, that of an unlocked one always.
    enum class Naming { New, Unlocked, Locked };
    Naming naming = Naming::Locked;

private:
    CKZWS_MenuItemInfo* Neighbor(int direction) const;
    template <class Interface>
    ComPtr<Interface> Variable(IKZ_String* property) const;
    void AdviseVariables();
    void UnadviseVariables();

    CKZWS_MenuDocument& m_document;
    ClassHandle m_class;
    ComPtr<IMT_TypeQuery> m_type;
    std::wstring m_name;
    std::wstring m_kindText;
    bool m_inherited = false;
    CKZWS_MenuItemInfo* m_parent = nullptr;
    CDS_Object* m_control = nullptr;
    std::vector<ComPtr<CKZWS_MenuItemInfo>> m_children;
    std::vector<std::pair<ComPtr<IMT_Notify>, IMT_Notify::Cookie>> m_advice;
};

// The elements of a menu instance's Item array.
std::vector<RuntimeObject*> ItemInstancesOf(RuntimeSession* session, RuntimeObject* instance);

} // namespace kz
