#include "platform/shared/key_tree.h"
#include "support/file.h"
#include "support/path.h"

namespace kz {
namespace {

// What all keys of one file share.
struct KeyFile {
    std::wstring path;
    std::shared_ptr<KeyTree> root;
    // Whether the keys differ from those last read or written. While they do not, the file keeps its own layout and
    // time.
    bool changed = false;

    HRESULT Flush()
    {
        if (path.empty() || (!changed && FileExists(path)))
            return S_OK;
        KZ_RETURN_IF_FAILED(SaveFile(path, WriteKeyText(*root)));
        changed = false;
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
        const bool existed = !create || Descend(m_key, path, false);
        const auto subkey = Descend(m_key, path, create);
        m_file->changed |= subkey && !existed;
        return subkey ? CreateCom<FileKey>(key, m_file, subkey) : kKeyNotFound;
    }

    std::optional<std::wstring> KeyName(size_t index) override { return NameAt(m_key->subkeys, index); }
    std::optional<std::wstring> ValueName(size_t index) override { return NameAt(m_key->values, index); }

    std::optional<KeyValue> Read(const wchar_t* name) override
    {
        const KeyValue* found = m_key->values.Find(OrEmpty(name));
        return found ? std::optional(*found) : std::nullopt;
    }

    HRESULT Write(const wchar_t* name, const KeyValue& value) override
    {
        const KeyValue* old = m_key->values.Find(OrEmpty(name));
        m_file->changed |= !old || old->type != value.type || old->data != value.data;
        m_key->Set(OrEmpty(name), value);
        return S_OK;
    }

    HRESULT Remove(const wchar_t* name) override { return Erase(m_key->values, OrEmpty(name)); }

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

    HRESULT Erase(auto& pairs, std::wstring_view name) const
    {
        if (!pairs.Erase(name))
            return kKeyNotFound;
        m_file->changed = true;
        return S_OK;
    }

    const std::shared_ptr<KeyFile> m_file;
    const std::shared_ptr<KeyTree> m_key;
};

HRESULT Load(KeyFile& file, bool create)
{
    FileView view;
    if (!create || FileExists(file.path))
        KZ_RETURN_IF_FAILED(view.Open(file.path));
    if (create && view.Bytes().empty())
        return file.Flush();

    file.root = ReadKeyText(view.Bytes());
    return file.root ? S_OK : HRESULT_FROM_WIN32(ERROR_FILE_CORRUPT);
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
