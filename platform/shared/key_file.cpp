#include "platform/shared/key_tree.h"
#include "support/file.h"
#include "support/path.h"

namespace kz {
namespace {

// What all keys of one file share.
struct KeyFile {
    std::wstring path;
    std::shared_ptr<KeyTree> root;
    // The keys as they were last read or written. While they are the same the file keeps its own layout and time.
    std::string stored;

    HRESULT Flush()
    {
        std::string text = WriteKeyText(*root);
        if (path.empty() || (text == stored && FileExists(path)))
            return S_OK;
        KZ_RETURN_IF_FAILED(SaveFile(path, text));
        stored = std::move(text);
        return S_OK;
    }
};

class FileKey final : public KeyBase, public IKZ_KeyFlush {
public:
    FileKey(std::shared_ptr<KeyFile> file, std::shared_ptr<KeyTree> key)
        : m_file(std::move(file)), m_key(std::move(key))
    {
    }

    HRESULT KZ_CALL QueryInterface(REFIID id, void** object) override
    {
        if (id == __uuidof(IKZ_KeyFlush))
            return HandOut(this, reinterpret_cast<IKZ_KeyFlush**>(object));
        return KeyBase::QueryInterface(id, object);
    }
    ULONG KZ_CALL AddRef() override { return KeyBase::AddRef(); }
    ULONG KZ_CALL Release() override { return KeyBase::Release(); }

    HRESULT KZ_CALL Flush() override { return m_file->Flush(); }

private:
    HRESULT Subkey(const wchar_t* path, REGSAM, bool create, IKZ_Key** key) override
    {
        const auto subkey = Descend(m_key, path, create);
        return subkey ? CreateCom<FileKey>(key, m_file, subkey) : kKeyNotFound;
    }

    std::optional<std::wstring> KeyName(size_t index) override { return NameAt(m_key->subkeys, index); }
    std::optional<std::wstring> ValueName(size_t index) override { return NameAt(m_key->values, index); }

    std::optional<KeyValue> Read(const wchar_t* name) override
    {
        const auto found = FindNamed(m_key->values, name);
        return found == m_key->values.end() ? std::nullopt : std::optional(found->second);
    }

    HRESULT Write(const wchar_t* name, const KeyValue& value) override
    {
        m_key->Set(name, value);
        return S_OK;
    }

    HRESULT Remove(const wchar_t* name) override { return Erase(m_key->values, name); }

    HRESULT RemoveSubkey(const wchar_t* path) override
    {
        const std::wstring_view steps = path;
        const size_t lastStep = steps.rfind(L'\\') + 1;
        const auto parent = Descend(m_key, steps.substr(0, lastStep), false);
        return parent ? Erase(parent->subkeys, steps.substr(lastStep)) : kKeyNotFound;
    }

    static std::optional<std::wstring> NameAt(const auto& pairs, size_t index)
    {
        return index < pairs.size() ? std::optional(pairs[index].first) : std::nullopt;
    }

    static HRESULT Erase(auto& pairs, std::wstring_view name)
    {
        const auto found = FindNamed(pairs, name);
        if (found == pairs.end())
            return kKeyNotFound;
        pairs.erase(found);
        return S_OK;
    }

    const std::shared_ptr<KeyFile> m_file;
    const std::shared_ptr<KeyTree> m_key;
};

HRESULT Load(KeyFile& file, bool create)
{
    std::string bytes;
    if (!create || FileExists(file.path))
        KZ_RETURN_IF_FAILED(LoadFile(file.path, bytes));
    if (create && bytes.empty())
        return file.Flush();

    file.root = ReadKeyText(bytes);
    if (!file.root)
        return HRESULT_FROM_WIN32(ERROR_FILE_CORRUPT);
    file.stored = WriteKeyText(*file.root);
    return S_OK;
}

} // namespace

KZ_API HRESULT shr_KeyFileOpen(const wchar_t* path, REGSAM access, IKZ_Key** key)
{
    KZ_RETURN_IF_FAILED(Answer(key, nullptr));
    const auto file = std::make_shared<KeyFile>();
    file->root = std::make_shared<KeyTree>();
    if (*OrEmpty(path)) {
        file->path = FullPath(path);
        KZ_RETURN_IF_FAILED(Load(*file, access & KEY_SET_VALUE));
    }
    return CreateCom<FileKey>(key, file, file->root);
}

KZ_API BOOL shr_KeyFileExists(const wchar_t* path)
{
    return FileExists(OrEmpty(path));
}

} // namespace kz
