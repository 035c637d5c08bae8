#include "libaccess/entry_names.h"
#include "libaccess/export_text.h"
#include "libaccess/session.h"
#include "support/file.h"
#include "support/library.h"
#include "support/path.h"

namespace kz::libaccess {
namespace {

// One export of one object, to a file or to the caller's buffer.
class Export {
public:
    Export(const Session& session, std::wstring name, int type, int* size)
        : m_session(session), m_config(session.Config()), m_name(std::move(name)), m_type(type), m_size(size)
    {
    }

    Outcome Read(const std::wstring& path)
    {
        const Library library(path, LibMode::Read);
        if (!library)
            return failure::CannotOpen(path);
        if (!IsBinary())
            KZ_RETURN_FAILURE(ReadSource(library, path));
        if (!IsBinary() && !m_config.ExportIncludeBinary)
            return {};

        std::string data;
        const LibStatus status = library.Read(BinaryEntry(m_name), data);
        if (status == LibStatus::Ok)
            m_text += BinarySection(BinaryEntry(m_name), data);
        return status == LibStatus::Ok || status == LibStatus::NoEntry ? Outcome() : failure::IoError(path);
    }

    Outcome ToFile()
    {
        // A library may come from anywhere, so a name in it must not choose the folder.
        const std::wstring fileName = IsBinary() ? BinaryEntry(m_name) : SourceEntry(m_name, m_type);
        if (FileNameOf(fileName) != fileName)
            return failure::InvalidObjectName();

        std::string bytes;
        KZ_RETURN_FAILURE(Encode(bytes));
        const std::wstring path = JoinPath(m_session.ExportDirectory(), fileName);
        if (FileExists(path) && !MayReplace(path))
            return failure::ExportExists();
        if (FAILED(SaveFile(path, std::string(ExportFileMark(m_config.ExportEncoding)) + bytes)))
            return failure::ExportNotWritten();
        TellSize(bytes.size());
        return {};
    }

    Outcome ToBuffer(std::span<char> buffer)
    {
        const size_t terminator = ExportFileMark(m_config.ExportEncoding) == ByteOrderMark(Encoding::Utf16LE) ? 2 : 1;
        // A caller that is not told the size relies on the terminator.
        if (!m_size && (m_text.size() + 1) * terminator > buffer.size())
            return failure::BufferTooSmall(m_name);

        std::string bytes;
        const Outcome encoded = Encode(bytes);
        TellSize(bytes.size());
        if (encoded.code == KZKELP_NOT_REPRESENTABLE)
            return encoded;
        // An encoded character may take more than one byte, so the text is measured again once encoded.
        const bool needsTerminator = !m_size || (IsBinary() && !bytes.empty());
        if (bytes.size() + (needsTerminator ? terminator : 0) > buffer.size())
            return failure::BufferTooSmall(m_name);
        bytes.append(terminator, 0).copy(buffer.data(), buffer.size());
        return encoded;
    }

private:
    bool IsBinary() const { return m_type == KZKELP_BINARY; }

    Outcome ReadSource(const Library& library, const std::wstring& path)
    {
        LibraryEntry entry;
        if (library.Find(SourceEntry(m_name, m_type), entry) != LibStatus::Ok)
            return failure::NotFound(m_name);
        if (library.ReadSource(entry.name, m_text) != LibStatus::Ok)
            return failure::IoError(path);
        if (m_config.ExportHeaders)
            m_text.insert(0, ExportHeader(entry.name, entry.comment));
        return {};
    }

    Outcome Encode(std::string& bytes) const
    {
        TellSize(0);
        if (IsBinary() && m_text.empty())
            return failure::NotFound(BinaryEntry(m_name));
        auto encoded = EncodeExport(m_text, m_config.ExportEncoding);
        if (!encoded)
            return failure::NotRepresentable();
        bytes = std::move(*encoded);
        return {};
    }

    bool MayReplace(const std::wstring& path) const
    {
        if (m_config.OverwriteMode == KZKELP_OVERWRITE_ALWAYS)
            MakeWritable(path);
        else if (m_config.OverwriteMode != KZKELP_OVERWRITE_WRITABLE)
            return false;
        return !IsFileReadOnly(path);
    }

    void TellSize(size_t size) const
    {
        if (m_size)
            *m_size = static_cast<int>(size);
    }

    const Session& m_session;
    const KZKELP_SessionConfig& m_config;
    const std::wstring m_name;
    const int m_type;
    int* const m_size;
    std::wstring m_text;
};

} // namespace

KZ_API int WINAPI KZKELP_LibraryEntryExportEx(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text name, int type,
                                              void* buffer, int bufferSize, int* size)
{
    if (!session || !library || !name)
        return KZKELP_INVALID_ARGUMENT;
    const bool toFile = session->Config().ExportCreateFile;
    if (!toFile && (!buffer || bufferSize <= 0))
        return KZKELP_INVALID_ARGUMENT;

    const auto text = session->Convertor();
    Export work(*session, text.In(name), type, size);
    if (const Outcome read = work.Read(text.In(library)); read.Failed())
        return session->Finish(read);
    return session->Finish(toFile ? work.ToFile() : work.ToBuffer(std::span(static_cast<char*>(buffer), bufferSize)));
}

KZ_API int WINAPI KZKELP_LibraryEntryExport(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text name, int type,
                                            void* buffer, int bufferSize)
{
    return KZKELP_LibraryEntryExportEx(session, library, name, type, buffer, bufferSize, nullptr);
}

} // namespace kz::libaccess
