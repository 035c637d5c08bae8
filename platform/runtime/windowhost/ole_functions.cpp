// The exports of the OLE container, and its dialogs.
#include <oledlg.h>
#include <shellapi.h>

#include "platform/runtime/windowhost/control_kinds.h"
#include "platform/runtime/windowhost/control_resources.h"
#include "platform/runtime/windowhost/insert_object.h"
#include "platform/runtime/windowhost/ole_container.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr wchar_t kHostClass[] = L"AtlAxWin100";
constexpr wchar_t kHostRecordProperty[] = L"KZHostedControl";

HRESULT CreateChosen(const OLEUIINSERTOBJECTW& dialog, OleObject& chosen)
{
    if (!(dialog.dwFlags & IOF_SELECTCREATEFROMFILE))
        return chosen.Create(dialog.clsid);
    KZ_RETURN_IF_FAILED(chosen.NewStorage());
    IStorage* storage = chosen.storage.Get();
    if (dialog.dwFlags & IOF_CHECKLINK)
        return OleCreateLinkToFile(dialog.lpszFile, IID_IOleObject, OLERENDER_DRAW, nullptr, nullptr, storage,
                                   &chosen.object);
    return OleCreateFromFile(CLSID_NULL, dialog.lpszFile, IID_IOleObject, OLERENDER_DRAW, nullptr, nullptr, storage,
                             &chosen.object);
}

HRESULT RunInsertDialog(HWND owner, DWORD flags, OleObject& chosen)
{
    wchar_t file[MAX_PATH] = L"";
    OLEUIINSERTOBJECTW dialog{};
    dialog.cbStruct = sizeof dialog;
    dialog.dwFlags = flags | IOF_SELECTCREATENEW;
    dialog.hWndOwner = owner;
    dialog.lpszFile = file;
    dialog.cchFile = MAX_PATH;
    const UINT answer = OleUIInsertObjectW(&dialog);
    if (answer == OLEUI_CANCEL)
        return S_FALSE;
    if (answer != OLEUI_OK) {
        // The system's chooser could not be shown: offer the registered classes instead.
        CLSID classId{};
        const HRESULT result = vm::ChooseRegisteredObject(owner, flags & IOF_SHOWINSERTCONTROL, classId);
        return result == S_OK ? chosen.Create(classId) : result;
    }
    KZ_RETURN_IF_FAILED(CreateChosen(dialog, chosen));
    chosen.aspect = dialog.dwFlags & IOF_CHECKDISPLAYASICON ? DVASPECT_ICON : DVASPECT_CONTENT;
    return S_OK;
}

OleDisplayType DisplayTypeOf(DWORD aspect)
{
    return aspect == DVASPECT_ICON ? OleDisplayType::Icon : OleDisplayType::Content;
}

HRESULT Insert(OleContainer& container, OleObject object)
{
    KZ_RETURN_IF_FAILED(container.Take(std::move(object)));
    container.Tell(OleNotice::Inserted);
    return S_OK;
}

OLEUIPASTEENTRYW PasteEntry(const wchar_t* format, const wchar_t* name, DWORD medium, DWORD flags)
{
    const auto id = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(format));
    return {{id, nullptr, DVASPECT_CONTENT, -1, medium}, name, name, flags, 0};
}

// The window owns the record of the control that it holds.
LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* record = static_cast<ControlRecord*>(GetPropW(window, kHostRecordProperty));
    if (record && message == WM_SIZE)
        record->ole->FitToWindow();
    if (record && message == WM_DESTROY) {
        RemovePropW(window, kHostRecordProperty);
        vm_ControlDestroy(nullptr, record);
        delete record;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

HRESULT vm_OleChooseObject(HWND owner, bool* isControl, OleObject** chosen)
{
    auto object = std::make_unique<OleObject>();
    const HRESULT result = RunInsertDialog(owner, IOF_SHOWINSERTCONTROL, *object);
    *isControl = object->IsControl();
    *chosen = result == S_OK ? object.release() : nullptr;
    return result;
}

HRESULT vm_OleCreateControlObject(REFCLSID classId, OleObject** object)
{
    auto created = std::make_unique<OleObject>();
    const HRESULT result = created->Create(classId);
    *object = SUCCEEDED(result) ? created.release() : nullptr;
    return result;
}

void vm_OleDescribeObject(const OleObject* object, OleBlock* block)
{
    if (!object)
        return;
    block->aspect = object->aspect;
    block->displayType = DisplayTypeOf(object->aspect);
}

void vm_OleRelease(OleObject* object)
{
    delete object;
}

HRESULT vm_OleTakeObject(OleContainer* container, OleObject* object, ClassHandle owner)
{
    if (!container || !object)
        return E_POINTER;
    container->NameAfter(owner);
    return Insert(*container, std::exchange(*object, {}));
}

bool vm_OleHasObject(const OleContainer* container)
{
    return container && container->HasObject();
}

bool vm_OleQueryState(const OleContainer* container)
{
    return container && container->IsOpen();
}

bool vm_OleCanPasteSpecial(const OleContainer* container)
{
    ComPtr<IDataObject> data;
    if (!container || FAILED(OleGetClipboard(&data)))
        return false;
    const OleContents allowed = container->Block().contentsAllowed;
    return (allowed != OleContents::Linked && OleQueryCreateFromData(data.Get()) == S_OK)
           || (allowed != OleContents::Embedded && OleQueryLinkFromData(data.Get()) == S_OK);
}

HRESULT vm_OleClear(OleContainer* container)
{
    if (!container)
        return E_POINTER;
    container->Clear();
    return S_OK;
}

HRESULT vm_OleInsertDialog(OleContainer* container, HWND owner, OleDisplayType* displayType)
{
    if (!container)
        return E_POINTER;
    // By OleContents.
    constexpr DWORD kLinkFlags[] = {IOF_DISABLELINK, IOF_CHECKLINK, 0};
    OleObject chosen;
    const auto allowed = static_cast<size_t>(container->Block().contentsAllowed) % std::size(kLinkFlags);
    if (const HRESULT result = RunInsertDialog(owner, kLinkFlags[allowed], chosen); result != S_OK)
        return result;
    *displayType = DisplayTypeOf(chosen.aspect);
    return Insert(*container, std::move(chosen));
}

HRESULT vm_OlePasteSpecial(OleContainer* container, HWND owner)
{
    if (!container)
        return E_POINTER;
    OLEUIPASTEENTRYW entries[] = {
        PasteEntry(L"Embed Source", L"%s", TYMED_ISTORAGE, OLEUIPASTE_PASTE),
        PasteEntry(L"Embedded Object", L"%s", TYMED_ISTORAGE, OLEUIPASTE_PASTE),
        PasteEntry(L"Link Source", L"%s", TYMED_ISTREAM, OLEUIPASTE_LINKTYPE1),
    };
    UINT linkFormat = entries[2].fmtetc.cfFormat;
    OLEUIPASTESPECIALW dialog{};
    dialog.cbStruct = sizeof dialog;
    dialog.dwFlags = PSF_SELECTPASTE;
    dialog.hWndOwner = owner;
    dialog.arrPasteEntries = entries;
    dialog.cPasteEntries = std::size(entries);
    dialog.arrLinkTypes = &linkFormat;
    dialog.cLinkTypes = container->Block().contentsAllowed == OleContents::Embedded ? 0 : 1;
    const UINT answer = OleUIPasteSpecialW(&dialog);
    ComPtr<IDataObject> data;
    *data.GetAddressOf() = dialog.lpSrcDataObj;
    if (answer != OLEUI_OK)
        return answer == OLEUI_CANCEL ? S_FALSE : E_FAIL;

    OleObject pasted;
    KZ_RETURN_IF_FAILED(pasted.NewStorage());
    KZ_RETURN_IF_FAILED((dialog.fLink ? OleCreateLinkFromData : OleCreateFromData)(
        data.Get(), IID_IOleObject, OLERENDER_DRAW, nullptr, nullptr, pasted.storage.Get(), &pasted.object));
    return Insert(*container, std::move(pasted));
}

HRESULT vm_OleOpen(OleContainer* container, HWND owner)
{
    return container ? container->Open(owner) : OLE_E_BLANK;
}

// The control's type library names its help file.
HRESULT vm_OleShowHelp(OleContainer* container, HWND owner)
{
    const auto described = QueryAs<IProvideClassInfo>(container ? container->Object() : nullptr);
    ComPtr<ITypeInfo> type;
    BSTR file = nullptr;
    KZ_RETURN_IF_FAILED(described ? described->GetClassInfo(&type) : E_NOINTERFACE);
    KZ_RETURN_IF_FAILED(type->GetDocumentation(MEMBERID_NIL, nullptr, nullptr, nullptr, &file));
    const Unique<BSTR, SysFreeString> owned(file);
    return file && AsParam(ShellExecuteW(owner, L"open", file, nullptr, nullptr, SW_SHOWNORMAL)) > HINSTANCE_ERROR
               ? S_OK
               : E_FAIL;
}

void vm_OleGetControlName(const OleContainer* container, wchar_t* name, int capacity)
{
    CopyText(name, capacity, container ? container->TypeName() : L"");
}

HRESULT vm_OleGetData(OleContainer* container, OleData* data)
{
    *data = {};
    std::string bytes;
    KZ_RETURN_IF_FAILED(container ? container->Save(bytes) : S_OK);
    *data = {new BYTE[bytes.size()], static_cast<DWORD>(bytes.size())};
    std::ranges::copy(bytes, data->bytes);
    return S_OK;
}

void vm_OleReleaseData(OleData* data)
{
    delete[] std::exchange(*data, {}).bytes;
}

void vm_OleRestoreState(OleContainer* container, DWORD aspect)
{
    if (container)
        container->SetAspect(container->Block().aspect = aspect);
}

void vm_OleSetContentsAllowed(OleContainer* container, OleContents contents)
{
    if (container)
        container->Block().contentsAllowed = contents;
}

void vm_OleSetDisplayType(OleContainer* container, OleDisplayType displayType)
{
    if (container)
        container->SetAspect(displayType == OleDisplayType::Icon ? DVASPECT_ICON : DVASPECT_CONTENT);
}

void vm_OleSetSizeMode(OleContainer* container, OleSizeMode sizeMode)
{
    if (!container)
        return;
    container->Block().sizeMode = sizeMode;
    container->Tell(OleNotice::ViewChanged);
}

void vm_OleSetDesignMode(OleContainer* container, bool designMode)
{
    if (container)
        container->SetDesignMode(designMode);
}

void vm_OleUpdateTransparency(OleContainer* container)
{
    if (container)
        container->OnAmbientChanged();
}

void vm_OleSetNotify(OleContainer* container, OleNotifyProc notify)
{
    if (container)
        container->notify = notify;
}

void vm_OleSetSite(OleContainer* container, IROIControlSite* site)
{
    if (container)
        container->site = site;
}

HRESULT vm_OleCreateControlWindow(HWND parent, const wchar_t* progId, HWND* window, IUnknown** control)
{
    CLSID classId{};
    OleObject object;
    KZ_RETURN_IF_FAILED(CLSIDFromProgID(progId, &classId));
    KZ_RETURN_IF_FAILED(object.Create(classId));

    const WNDCLASSW hostClass{0,       HostProc,  0, 0, ThisModule(), nullptr, nullptr, GetSysColorBrush(COLOR_WINDOW),
                              nullptr, kHostClass};
    RegisterClassW(&hostClass);
    const RECT area = ClientRect(parent);
    *window = CreateWindowW(kHostClass, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, area.right, area.bottom,
                            parent, nullptr, ThisModule(), nullptr);
    if (!*window)
        return LastErrorResult();
    auto* record = new ControlRecord;
    record->window = *window;
    record->backColor = color::Window;
    record->block = vm::NewOleBlock();
    record->ole = new OleContainer(*record);
    SetPropW(*window, kHostRecordProperty, record);
    KZ_RETURN_IF_FAILED(record->ole->Take(object));
    return object.object->QueryInterface(IID_PPV_ARGS(control));
}

} // namespace kz
