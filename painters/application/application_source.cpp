/*
 * Writes the application's own parts of the object source and passes its settings on when it is
 * saved. The three writers walk the same table of predefined globals; type names come from the
 * painter's record and the object's name from the document's main object. The remaining functions
 * serve the save: one brings the record in line with the document and stores it, the others see to
 * the target library and the library list of a newly named application.
 */
#include "painters/application/application_source.h"

#include "painters/application/application_ids.h"
#include "painters/application/application_painter.h"
#include "painters/application/predefined_globals.h"
#include "painters/designobjects/design_object.h"
#include "painters/surface/nvo_list.h"
#include "support/library.h"
#include "support/path.h"
#include "support/text.h"

#include <algorithm>

namespace kz {
namespace {

// Gives the painter's own record by reference, so what KZWS_AppStoreInfo writes changes the
// painter too. The painter must be registered in the surface's service table.
AppRecord& RecordOf(const SurfaceContext& surface)
{
    return PainterOf<CKZWS_ApplicationPainter>(surface.services)->Record();
}

} // namespace

std::wstring KZWS_AppWriteGlobals(const SurfaceContext& surface)
{
    std::wstring source;
    // An unchanged sqlca gives "global transaction sqlca". The unary plus turns the 256-character
    // array member into a pointer for Format.
    for (const PredefinedGlobal& global : kPredefinedGlobals)
        source += Format(L"global %s %s\r\n", +(RecordOf(surface).*global.type), global.name);
    return source;
}

std::wstring KZWS_AppWriteCreateEvent(const SurfaceContext& surface)
{
    const std::wstring& name = surface.document.Main()->m_szName;
    std::wstring source = Format(L"on %s.create\r\nappname=\"%s\"\r\n", name, name);
    // The message object comes first, for the constructors of the others.
    std::vector<PredefinedGlobal> globals(std::begin(kPredefinedGlobals), std::end(kPredefinedGlobals));
    // The last entry moves to the front and the rest keep their order: message, sqlca, sqlda,
    // sqlsa, error. This works on a copy and relies on message being last in the table.
    std::ranges::rotate(globals, globals.end() - 1);
    for (const PredefinedGlobal& global : globals)
        source += Format(L"%s=create %s\r\n", global.name, +(RecordOf(surface).*global.type));
    // The non-visual objects follow the globals, which therefore exist when their constructors
    // run.
    NonVisualObjects(surface).WriteCreateLines(source);
    return source + L"end on\r\n";
}

std::wstring KZWS_AppWriteDestroyEvent(const SurfaceContext& surface)
{
    std::wstring source = Format(L"on %s.destroy\r\n", surface.document.Main()->m_szName);
    // The table's own order is used here, without the rotation of the create event.
    for (const PredefinedGlobal& global : kPredefinedGlobals)
        source += Format(L"destroy(%s)\r\n", global.name);
    NonVisualObjects(surface).WriteDestroyLines(source);
    return source + L"end on\r\n";
}

bool KZWS_AppStoreInfo(SurfaceContext& surface)
{
    AppRecord& record = RecordOf(surface);
    // Name, library and class are taken from the document before the record is handed over, since
    // a save may have changed them.
    CopyText(record.name, surface.document.Main()->m_szName);
    CopyText(record.library, surface.document.Main()->m_pszLibrary);
    record.classHandle = surface.document.Main()->m_hClass.Pack();
    if (FAILED(dev_AppStoreInfo(surface.context, &record))) {
        KZWS_AppMessage(surface.context, surface.windows.sheet, text::ApplicationCaption, text::SettingsNotStored,
                        nullptr, MB_ICONWARNING);
        return false;
    }
    // The context's record receives the fonts only after the settings were stored.
    std::ranges::copy(record.fonts, surface.context->appRecord->fonts);
    return true;
}

bool KZWS_AppEnsureLibrary(const SurfaceContext& surface, const std::wstring& library)
{
    // Being able to open the library for writing is the test; creating it is tried only when that
    // fails.
    if (Library(library, LibMode::Write) || shr_LibCreate(nullptr, library.c_str(), L"") == LibStatus::Ok)
        return true;
    KZWS_AppMessage(surface.context, surface.windows.sheet, text::ApplicationCaption, text::LibraryNotCreated, nullptr,
                    MB_ICONWARNING);
    return false;
}

bool KZWS_AppAddToLibraryList(const SurfaceContext& surface, const std::wstring& oldName,
                              const std::wstring& oldLibrary, const std::wstring& newName,
                              const std::wstring& newLibrary)
{
    // Without a stored list for the old application there is nothing to extend, and the answer is
    // false.
    const HeapBlock<wchar_t> stored(dev_LibListGet(surface.context, oldLibrary.c_str(), oldName.c_str()));
    if (!stored)
        return false;
    std::wstring list = stored.get();
    if (std::ranges::any_of(Split(list, L';'),
                            [&](const std::wstring& listed) { return EqualsNoCase(listed, newLibrary); }))
        return true;
    // A separator is added only when needed: "a;b" and "a;b;" both become "a;b;c" for the new
    // library c.
    list += (list.ends_with(L';') ? L"" : L";") + newLibrary;
    // The list is set only if preparing it succeeded.
    return SUCCEEDED(dev_LibListPrepare(surface.context, newLibrary.c_str(), newName.c_str(), list.c_str()))
           && SUCCEEDED(dev_LibListSet(surface.context, newLibrary.c_str(), newName.c_str(), list.c_str(), FALSE));
}

} // namespace kz
