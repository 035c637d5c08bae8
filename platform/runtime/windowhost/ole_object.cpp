#include "platform/runtime/windowhost/ole_object.h"

namespace kz {
namespace {

constexpr DWORD kExclusive = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
// Where a control that keeps no storage of its own is saved.
constexpr wchar_t kControlStream[] = L"Contents";

// Null for a class that is not a control in this process.
ComPtr<IUnknown> CreateControl(REFCLSID classId)
{
    ComPtr<IOleControl> control;
    CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&control));
    return QueryAs<IUnknown>(control);
}

} // namespace

HRESULT OleObject::NewStorage()
{
    *this = {};
    KZ_RETURN_IF_FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &memory));
    return StgCreateDocfileOnILockBytes(memory.Get(), kExclusive | STGM_CREATE, 0, &storage);
}

HRESULT OleObject::StartControl(IUnknown& control, bool stored)
{
    if (const auto streamed = QueryAs<IPersistStreamInit>(&control)) {
        ComPtr<IStream> stream;
        const bool saved = stored && SUCCEEDED(storage->OpenStream(kControlStream, nullptr, kExclusive, 0, &stream));
        KZ_RETURN_IF_FAILED(saved ? streamed->Load(stream.Get()) : streamed->InitNew());
    } else if (const auto persistent = QueryAs<IPersistStorage>(&control)) {
        KZ_RETURN_IF_FAILED(stored ? persistent->Load(storage.Get()) : persistent->InitNew(storage.Get()));
    }
    return control.QueryInterface(IID_PPV_ARGS(&object));
}

HRESULT OleObject::Create(REFCLSID classId)
{
    KZ_RETURN_IF_FAILED(NewStorage());
    KZ_RETURN_IF_FAILED(WriteClassStg(storage.Get(), classId));
    if (const auto control = CreateControl(classId))
        return StartControl(*control.Get(), false);
    return OleCreate(classId, IID_IOleObject, OLERENDER_DRAW, nullptr, nullptr, storage.Get(), &object);
}

HRESULT OleObject::Load(std::string_view bytes)
{
    *this = {};
    KZ_RETURN_IF_FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &memory));
    KZ_RETURN_IF_FAILED(memory->WriteAt({}, bytes.data(), static_cast<ULONG>(bytes.size()), nullptr));
    KZ_RETURN_IF_FAILED(StgOpenStorageOnILockBytes(memory.Get(), nullptr, kExclusive, nullptr, 0, &storage));
    CLSID classId{};
    KZ_RETURN_IF_FAILED(ReadClassStg(storage.Get(), &classId));
    if (const auto control = CreateControl(classId))
        return StartControl(*control.Get(), true);

    // OLE would load any storage into its default handler, and then save it without its content.
    wchar_t* typeName = nullptr;
    KZ_RETURN_IF_FAILED(OleRegGetUserType(classId, USERCLASSTYPE_FULL, &typeName));
    CoTaskMemFree(typeName);
    return OleLoad(storage.Get(), IID_IOleObject, nullptr, &object);
}

HRESULT OleObject::Save(std::string& bytes) const
{
    if (const auto streamed = IsControl() ? QueryAs<IPersistStreamInit>(object) : nullptr) {
        // A control that does not tell its class keeps the one that the storage was made for.
        CLSID classId{};
        ComPtr<IStream> stream;
        if (SUCCEEDED(streamed->GetClassID(&classId)))
            KZ_RETURN_IF_FAILED(WriteClassStg(storage.Get(), classId));
        else
            KZ_RETURN_IF_FAILED(ReadClassStg(storage.Get(), &classId));
        KZ_RETURN_IF_FAILED(storage->CreateStream(kControlStream, kExclusive | STGM_CREATE, 0, 0, &stream));
        // A control may have nothing to save; its class alone brings it back.
        if (const HRESULT saved = streamed->Save(stream.Get(), TRUE); FAILED(saved)) {
            if (saved != E_NOTIMPL)
                return saved;
            stream = nullptr;
            storage->DestroyElement(kControlStream);
        }
    } else if (const auto persistent = QueryAs<IPersistStorage>(object)) {
        KZ_RETURN_IF_FAILED(OleSave(persistent.Get(), storage.Get(), TRUE));
        persistent->SaveCompleted(nullptr);
    }
    KZ_RETURN_IF_FAILED(storage->Commit(STGC_DEFAULT));
    STATSTG status{};
    KZ_RETURN_IF_FAILED(memory->Stat(&status, STATFLAG_NONAME));
    bytes.resize(status.cbSize.LowPart);
    return memory->ReadAt({}, bytes.data(), status.cbSize.LowPart, nullptr);
}

} // namespace kz
