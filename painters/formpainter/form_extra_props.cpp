#include "painters/formpainter/form_extra_props.h"

#include "painters/formpainter/form_painter.h"

namespace kz {
namespace {

// A form runs as a sheet of the environment: it has no menu of its own, no icon, no toolbar and no drag settings.
constexpr const wchar_t* kHidden[] = {L"bitmapname",  L"HideSnaked", L"Name",        L"Protect",
                                      L"Tag",         L"DragIcon",   L"DragAuto",    L"DragIcon_Divider",
                                      L"Enabled",     L"MaxBox",     L"MinBox",      L"Resizable",
                                      L"ControlMenu", L"Icon",       L"DisabledName"};

} // namespace

CKZWS_FormExtraProps::CKZWS_FormExtraProps(CKZWS_FormPainter& painter)
    : CKZWS_WinExtraProps(*painter.GetSurface()), m_painter(painter)
{
}

void CKZWS_FormExtraProps::Bind(PropertiesViewRecord& record)
{
    CKZWS_WinExtraProps::Bind(record);
    for (const wchar_t* name : kHidden) {
        ComPtr<IKZ_PropertyItem> item;
        if (SUCCEEDED(record.list->FindProperty(name, &item)) && item)
            item->Show(FALSE);
    }
    record.list->ShowGroup(L"Toolbar", FALSE);
}

HRESULT CKZWS_FormExtraProps::PropertyChanged(IKZ_PropertyItem* item)
{
    CKZWS_WinExtraProps::PropertyChanged(item);
    // The engine's settings of a control are written straight to it; the engine tells that they changed.
    m_painter.SyncModified();
    return S_OK;
}

} // namespace kz
