// A library file held whole in memory for a plug-in, written back to the file when committed or, after a change, when
// the last reference goes.

#include "shell/plugins/plugin_objects.h"
#include "support/handles.h"

namespace kz {
namespace {

DWORD AccessOf(long mode)
{
    return (mode & (STGM_WRITE | STGM_READWRITE)) ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
}

DWORD SharingOf(long mode)
{
    switch (mode & 0x70) {
    case STGM_SHARE_EXCLUSIVE: return 0;
    case STGM_SHARE_DENY_WRITE: return FILE_SHARE_READ;
    case STGM_SHARE_DENY_READ: return FILE_SHARE_WRITE;
    default: return FILE_SHARE_READ | FILE_SHARE_WRITE;
    }
}

class CKZP_Stream final : public ComObject<IStream> {
public:
    CKZP_Stream(IKZ_ServiceTable* owner, HANDLE file) : m_owner(owner), m_file(file) {}

    HRESULT Load()
    {
        LARGE_INTEGER size{};
        if (m_file && !GetFileSizeEx(m_file.get(), &size))
            return E_FAIL;
        if (size.QuadPart > MAXDWORD)
            return E_OUTOFMEMORY;
        const auto bytes = static_cast<DWORD>(size.QuadPart);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        if (!memory)
            return E_OUTOFMEMORY;
        if (bytes > 0) {
            void* data = GlobalLock(memory);
            DWORD read = 0;
            const bool whole = data && ReadFile(m_file.get(), data, bytes, &read, nullptr) && read == bytes;
            GlobalUnlock(memory);
            if (!whole) {
                GlobalFree(memory);
                return E_FAIL;
            }
        }
        if (FAILED(CreateStreamOnHGlobal(memory, TRUE, m_memory.GetAddressOf()))) {
            GlobalFree(memory);
            return E_FAIL;
        }
        ULARGE_INTEGER length{};
        length.QuadPart = bytes;
        return m_memory->SetSize(length);
    }

    HRESULT KZ_CALL Read(void* data, ULONG size, ULONG* read) override { return m_memory->Read(data, size, read); }
    HRESULT KZ_CALL Write(const void* data, ULONG size, ULONG* written) override
    {
        return Changed(m_memory->Write(data, size, written));
    }
    HRESULT KZ_CALL Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override
    {
        return m_memory->Seek(move, origin, position);
    }
    HRESULT KZ_CALL SetSize(ULARGE_INTEGER size) override { return Changed(m_memory->SetSize(size)); }
    HRESULT KZ_CALL CopyTo(IStream* to, ULARGE_INTEGER size, ULARGE_INTEGER* read, ULARGE_INTEGER* written) override
    {
        return m_memory->CopyTo(to, size, read, written);
    }
    HRESULT KZ_CALL Commit(DWORD) override
    {
        if (!m_file) {
            m_changed = false;
            return S_FALSE;
        }
        HGLOBAL memory = nullptr;
        KZ_RETURN_IF_FAILED(GetHGlobalFromStream(m_memory.Get(), &memory));
        const void* data = GlobalLock(memory);
        if (!data)
            return E_FAIL;
        STATSTG stat{};
        HRESULT result = m_memory->Stat(&stat, STATFLAG_NONAME);
        if (SUCCEEDED(result)) {
            const auto size = static_cast<DWORD>(stat.cbSize.QuadPart);
            DWORD written = 0;
            const LARGE_INTEGER start{};
            if (!SetFilePointerEx(m_file.get(), start, nullptr, FILE_BEGIN)
                || !WriteFile(m_file.get(), data, size, &written, nullptr) || written != size
                || !SetEndOfFile(m_file.get()))
                result = E_FAIL;
        }
        GlobalUnlock(memory);
        if (SUCCEEDED(result))
            m_changed = false;
        return result;
    }
    HRESULT KZ_CALL Revert() override { return m_memory->Revert(); }
    HRESULT KZ_CALL LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD type) override
    {
        return m_memory->LockRegion(offset, size, type);
    }
    HRESULT KZ_CALL UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD type) override
    {
        return m_memory->UnlockRegion(offset, size, type);
    }
    HRESULT KZ_CALL Stat(STATSTG* stat, DWORD flags) override { return m_memory->Stat(stat, flags); }
    HRESULT KZ_CALL Clone(IStream** clone) override { return m_memory->Clone(clone); }

private:
    ~CKZP_Stream() override
    {
        if (m_changed && m_memory)
            Commit(STGC_DEFAULT);
    }

    HRESULT Changed(HRESULT result)
    {
        if (SUCCEEDED(result))
            m_changed = true;
        return result;
    }

    ComPtr<IKZ_ServiceTable> m_owner;
    UniqueHandle m_file;
    ComPtr<IStream> m_memory;
    bool m_changed = false;
};

} // namespace

HRESULT CreatePluginStream(IKZ_ServiceTable* owner, const std::wstring& path, long mode, IStream** stream)
{
    return CreateFileStream(owner, path, AccessOf(mode), SharingOf(mode), stream);
}

HRESULT CreateFileStream(IKZ_ServiceTable* owner, const std::wstring& path, DWORD access, DWORD sharing,
                         IStream** stream)
{
    if (!stream)
        return E_POINTER;
    *stream = nullptr;
    HANDLE file = nullptr;
    if (!path.empty()) {
        file = CreateFileW(path.c_str(), access, sharing, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return E_FAIL;
    }
    ComPtr<CKZP_Stream> made;
    *made.GetAddressOf() = new (std::nothrow) CKZP_Stream(owner, file);
    if (!made) {
        if (file)
            CloseHandle(file);
        return E_OUTOFMEMORY;
    }
    KZ_RETURN_IF_FAILED(made->Load());
    *stream = made.Detach();
    return S_OK;
}

} // namespace kz
