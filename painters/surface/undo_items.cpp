#include "painters/surface/undo_items.h"

#include "kz/painters/events.h"
#include "painters/surface/control_list.h"
#include "painters/surface/invalidate.h"
#include "painters/surface/nvo_list.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/object_services.h"
#include "painters/surface/selection.h"
#include "painters/surface/type_access.h"
#include "painters/surface/undo_base.h"
#include "painters/surface/z_order.h"
#include "support/services.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr GUID kPropertyKind = MakeGuid("00E541BD-AF00-11D1-BB3E-000086095DDA");
constexpr GUID kBracketKind = MakeGuid("00E541BF-AF00-11D1-BB3E-000086095DDA");

// An item that takes in a later item of its own class when `Item::Continues` says so.
template <class Item, const GUID& Kind>
class CombiningUndo : public CKZWS_Undo<IKZ_UndoCombine> {
public:
    HRESULT KZ_CALL GetKind(GUID* kind) override { return Answer(kind, Kind); }

    HRESULT KZ_CALL CanCombine(IKZ_UndoCombine* later, BOOL* can) override
    {
        GUID kind{};
        if (FAILED(later->GetKind(&kind)) || kind != Kind)
            return E_FAIL;
        return Answer(can, static_cast<Item*>(later)->Continues(*static_cast<Item*>(this)));
    }

    HRESULT KZ_CALL Combine(IKZ_UndoCombine* later) override
    {
        BOOL can = FALSE;
        if (FAILED(CanCombine(later, &can)) || !can)
            return E_FAIL;
        static_cast<Item*>(this)->TakeIn(*static_cast<Item*>(later));
        return S_OK;
    }
};

class CKZWS_UndoProperty : public CombiningUndo<CKZWS_UndoProperty, kPropertyKind> {
public:
    CKZWS_UndoProperty(SurfaceContext* surface, IMT_VariableModify* property, IKZ_String* oldValue,
                       IKZ_String* newValue)
        : m_property(property), m_old(oldValue), m_new(newValue), m_selection(surface)
    {
    }

    HRESULT KZ_CALL Undo() override { return Set(m_old); }
    HRESULT KZ_CALL Redo() override { return Set(m_new); }

    bool Continues(const CKZWS_UndoProperty& earlier) const { return m_property == earlier.m_property; }
    void TakeIn(const CKZWS_UndoProperty& later) { m_new = later.m_new; }

private:
    // The undo service records nothing while it replays.
    HRESULT Set(IKZ_String* value)
    {
        m_selection.Restore();
        m_property->SetFromString(value);
        return S_OK;
    }

    ComPtr<IMT_VariableModify> m_property;
    KZStringPtr m_old;
    KZStringPtr m_new;
    CKZWS_SelectionState m_selection;
};

// A group is undone from its end, so both directions begin deferring before the geometry changes.
class CKZWS_UndoDeferWindowPos : public CombiningUndo<CKZWS_UndoDeferWindowPos, kBracketKind> {
public:
    CKZWS_UndoDeferWindowPos(CDS_Object& object, bool opening) : m_object(object), m_opening(opening) {}

    HRESULT KZ_CALL Undo() override { return Defer(!m_opening); }
    HRESULT KZ_CALL Redo() override { return Defer(m_opening); }
    HRESULT KZ_CALL GetDescription(IKZ_String**) override { return E_FAIL; }

    bool Continues(const CKZWS_UndoDeferWindowPos& earlier) const
    {
        return &m_object == &earlier.m_object && m_opening == earlier.m_opening;
    }
    void TakeIn(const CKZWS_UndoDeferWindowPos&) {}

private:
    HRESULT Defer(bool begin) { return begin ? m_object.BeginTracking() : m_object.EndTracking(); }

    CDS_Object& m_object;
    bool m_opening;
};

class CKZWS_UndoClassName : public CKZWS_Undo<> {
public:
    CKZWS_UndoClassName(SurfaceContext& surface, CDS_Object& control, std::wstring oldName, std::wstring newName)
        : m_control(control), m_old(std::move(oldName)), m_new(std::move(newName)), m_selection(&surface)
    {
    }

    HRESULT KZ_CALL Undo() override { return Rename(m_old); }
    HRESULT KZ_CALL Redo() override { return Rename(m_new); }

private:
    HRESULT Rename(const std::wstring& name)
    {
        m_selection.Restore();
        return m_control.ApplyTypeChange(KZStringPtr(name));
    }

    CDS_Object& m_control;
    std::wstring m_old;
    std::wstring m_new;
    CKZWS_SelectionState m_selection;
};

class CKZWS_UndoNVOClassName : public CKZWS_Undo<> {
public:
    CKZWS_UndoNVOClassName(SurfaceContext& surface, IMT_TypeQuery* object, std::wstring oldName, std::wstring newName)
        : m_surface(surface), m_object(object), m_old(std::move(oldName)), m_new(std::move(newName))
    {
    }

    HRESULT KZ_CALL Undo() override { return Rename(m_old); }
    HRESULT KZ_CALL Redo() override { return Rename(m_new); }

private:
    HRESULT Rename(const std::wstring& name)
    {
        KZ_RETURN_IF_FAILED(RenameType(*m_object.Get(), name));
        PublishToViews(m_surface, event::NonVisualObjectsChanged);
        PublishToViews(m_surface, event::Modified);
        return S_OK;
    }

    SurfaceContext& m_surface;
    ComPtr<IMT_TypeQuery> m_object;
    std::wstring m_old;
    std::wstring m_new;
};

TextId DescriptionOf(ListChange change)
{
    return change == ListChange::Added ? text::UndoControlAdd : text::UndoControlDelete;
}

// Each replay takes the control off the surface or puts it back. While it is off, the item owns it.
class CKZWS_UndoControl : public CKZWS_Undo<> {
public:
    CKZWS_UndoControl(SurfaceContext& surface, CDS_Object& control, ListChange change)
        : CKZWS_Undo(DescriptionOf(change)), m_surface(surface), m_control(control), m_selection(&surface)
    {
        if (change == ListChange::Delete) {
            TakeOff();
            m_selection.Recapture();
        }
    }

    ~CKZWS_UndoControl() override
    {
        if (!m_taken)
            return;
        if (IsDeclaredHere(m_control))
            DropClass(m_surface, m_control.m_hClass);
        m_taken.reset();
    }

    HRESULT KZ_CALL Undo() override
    {
        m_selection.Restore();
        m_taken ? PutBack() : TakeOff();
        m_selection.Recapture();
        PublishToViews(m_surface, event::ControlsChanged);
        return S_OK;
    }

    HRESULT KZ_CALL Redo() override { return Undo(); }

private:
    void Rename(std::wstring name)
    {
        if (!IsDeclaredHere(m_control))
            return;
        RenameType(*m_control.m_pType.Get(), name);
        m_control.m_szName = std::move(name);
    }

    void TakeOff()
    {
        if (IsSelected(m_surface, m_control))
            KZWS_SelectObject(&m_surface, &m_control, false);
        m_surface.selection.Forget(m_control);
        m_control.DestroyControl();
        m_control.m_pRecord->Unlink();

        m_name = m_control.m_szName;
        Rename(NextHiddenName());
        m_follower = m_surface.document.Follower(m_control);
        m_taken = m_surface.document.Take(m_control);
        m_surface.document.MarkModified();
    }

    void PutBack()
    {
        Rename(m_name);
        m_surface.document.Insert(std::move(m_taken), m_follower);
        if (const HWND parent = ParentWindowOf(m_surface, m_control))
            m_control.CreateControl(parent);
        KZWS_ObjectFixZOrder(m_surface, m_control);
        m_surface.document.MarkModified();

        const auto holdsControl = [this](const CDS_Object* selected) { return IsInside(m_control, *selected); };
        if (IsShown(m_surface, m_control) && std::ranges::none_of(m_surface.selection.Objects(), holdsControl))
            KZWS_SelectObject(&m_surface, &m_control, true);
    }

    SurfaceContext& m_surface;
    CDS_Object& m_control;
    ControlPtr m_taken; // while the control is off the surface
    const CDS_Object* m_follower = nullptr;
    std::wstring m_name;
    CKZWS_SelectionState m_selection;
};

class CKZWS_UndoNVO : public CKZWS_Undo<> {
public:
    CKZWS_UndoNVO(SurfaceContext& surface, IMT_TypeQuery* object, ListChange change)
        : CKZWS_Undo(DescriptionOf(change)), m_surface(surface), m_object(object)
    {
        if (change == ListChange::Delete)
            TakeOff();
    }

    ~CKZWS_UndoNVO() override
    {
        if (!m_present)
            DropClass(m_surface, HandleOf(*m_object.Get()));
    }

    HRESULT KZ_CALL Undo() override
    {
        m_present ? TakeOff() : PutBack();
        m_surface.document.MarkModified();
        PublishToViews(m_surface, event::NonVisualObjectsChanged);
        return S_OK;
    }

    HRESULT KZ_CALL Redo() override { return Undo(); }

private:
    void TakeOff()
    {
        m_name = NameOf(*m_object.Get());
        RenameType(*m_object.Get(), L"\adel" + m_name);
        NonVisualObjects(m_surface).Remove(m_object.Get());
        m_present = false;
    }

    void PutBack()
    {
        RenameType(*m_object.Get(), m_name);
        NonVisualObjects(m_surface).Insert(m_object.Get());
        m_present = true;
    }

    SurfaceContext& m_surface;
    ComPtr<IMT_TypeQuery> m_object;
    bool m_present = true;
    std::wstring m_name;
};

} // namespace

ComPtr<IKZ_Undo> KZWS_UndoPropertyCreate(IKZ_ServiceTable* services, IMT_VariableModify* property, IKZ_String* oldValue,
                                         IKZ_String* newValue)
{
    return MakeCom<CKZWS_UndoProperty>(SurfaceOf(services), property, oldValue, newValue);
}

ComPtr<IKZ_Undo> KZWS_UndoClassNameCreate(SurfaceContext& surface, CDS_Object& control, std::wstring oldName,
                                          std::wstring newName)
{
    return MakeCom<CKZWS_UndoClassName>(surface, control, std::move(oldName), std::move(newName));
}

ComPtr<IKZ_Undo> KZWS_UndoNVOClassNameCreate(SurfaceContext& surface, IMT_TypeQuery* object, std::wstring oldName,
                                             std::wstring newName)
{
    return MakeCom<CKZWS_UndoNVOClassName>(surface, object, std::move(oldName), std::move(newName));
}

ComPtr<IKZ_Undo> KZWS_UndoDeferWindowPosCreate(CDS_Object& object, bool opening)
{
    return MakeCom<CKZWS_UndoDeferWindowPos>(object, opening);
}

ComPtr<IKZ_Undo> KZWS_UndoControlCreate(SurfaceContext& surface, CDS_Object& control, ListChange change)
{
    return MakeCom<CKZWS_UndoControl>(surface, control, change);
}

ComPtr<IKZ_Undo> KZWS_UndoNVOCreate(SurfaceContext& surface, IMT_TypeQuery* object, ListChange change)
{
    return MakeCom<CKZWS_UndoNVO>(surface, object, change);
}

} // namespace kz
