/*
 * Carries the contents of the OLE controls through a save of the painted object. CollectOleData
 * takes them from the running containers or from the old entry, and KZWS_SaveOleBinaryData later
 * writes them in the new BinaryIndex order. The map between the two is keyed by control pointers,
 * so the controls must stay alive from one call to the other.
 */
#include "painters/surface/ole_data.h"

#include "kz/devservices/undo.h"
#include "kz/runtime/ole.h"
#include "painters/designobjects/object_source.h"
#include "painters/surface/captions.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/surface_resources.h"
#include "support/bytes.h"
#include "support/library.h"

namespace kz {
namespace {

constexpr wchar_t kEntrySuffix[] = L".bin";

ObjectList ControlsWithKey(const SurfaceContext& surface, const std::wstring& key)
{
    ObjectList controls;
    std::ranges::copy_if(surface.document.Controls(), std::back_inserter(controls), [&](const CDS_Object* object) {
        return IsOleControl(*object) && IsDeclaredHere(*object)
               && EqualsNoCase(object->StringProperty(name::BinaryKey), key);
    });
    return controls;
}

int BinaryIndex(const CDS_Object* control)
{
    return control->IntProperty(name::BinaryIndex);
}

std::string LiveData(OleContainer* container)
{
    OleData data;
    if (FAILED(vm_OleGetData(container, &data)))
        return {};
    // The bytes are copied before the data is released. A failure gives an empty string.
    std::string bytes(reinterpret_cast<const char*>(data.bytes), data.size);
    vm_OleReleaseData(&data);
    return bytes;
}

std::string StoredData(const CDS_Object& painted, int index)
{
    std::string entry;
    Library(painted.m_pszLibrary, LibMode::Read).Read(painted.m_szName + kEntrySuffix, entry);
    ByteReader reader(entry);
    std::string_view bytes;
    // The entry has no table of offsets, so the blocks before the wanted one are read in turn.
    // Index 2 reads three lengths and blocks and keeps the third.
    for (int i = 0; i <= index; ++i)
        bytes = reader.GetBytes(reader.Get<uint32_t>());
    return std::string(bytes);
}

} // namespace

OleDataByControl CollectOleData(const SurfaceContext& surface)
{
    // A control that has had no window, for want of a layout view, has never loaded its object.
    OleDataByControl contents;
    for (const CDS_Object* control : ControlsWithKey(surface, PaintedObjectBinaryKey(surface))) {
        if (!control->m_pRecord->ole)
            contents[control] = StoredData(*surface.document.Main(), BinaryIndex(control));
    }
    // Here the key is not asked for: a running container holds the latest contents, whatever key
    // its control bears.
    for (const CDS_Object* control : surface.document.Controls()) {
        if (IsOleControl(*control) && control->m_pRecord->ole)
            contents[control] = LiveData(control->m_pRecord->ole);
    }
    return contents;
}

void KZWS_SaveOleBinaryData(const SurfaceContext& surface, const OleDataByControl& contents)
{
    const CDS_Object& painted = *surface.document.Main();
    const std::wstring entry = painted.m_szName + kEntrySuffix;
    ObjectList controls = ControlsWithKey(surface, PaintedObjectBinaryKey(surface));
    // With nothing to store and no old entry, the library is not opened for writing.
    if (controls.empty() && !Library(painted.m_pszLibrary, LibMode::Read).Has(entry))
        return;

    std::ranges::stable_sort(controls, {}, BinaryIndex);
    ByteWriter writer;
    for (const CDS_Object* control : controls) {
        const auto found = contents.find(control);
        // A control without collected contents still gets a length of 0. Leaving it out would
        // shift the blocks behind it away from their index.
        const std::string_view bytes = found == contents.end() ? std::string_view() : found->second;
        writer.Put(static_cast<uint32_t>(bytes.size()));
        writer.PutBytes(bytes);
    }

    Library library(painted.m_pszLibrary, LibMode::Write);
    controls.empty() ? library.Delete(entry) : library.Write(entry, writer.Bytes());
    // A failed deletion is passed over in silence, since no contents were lost.
    if (library.Commit() != LibStatus::Ok && !controls.empty())
        Warn(surface, text::OleSaveFailed);
}

void ReplaceBinaryKeys(SurfaceContext& surface, const std::wstring& oldKey, const std::wstring& newKey)
{
    // Keeps the change of key out of the undo record.
    const UndoSuspension unrecorded(*surface.undo);
    for (CDS_Object* control : ControlsWithKey(surface, oldKey))
        control->SetStringProperty(name::BinaryKey, newKey);
}

} // namespace kz
