#pragma once

// The application that a context block works on: its record, its library list and its builds.

#include "kz/shared/library_file.h"
#include "kz/shared/string_object.h"

namespace kz {

struct RuntimeContext;

// Why a target could not be opened.
constexpr HRESULT kTargetNeedsMigration = static_cast<HRESULT>(0x80040409);
constexpr HRESULT kTargetFileMissing = static_cast<HRESULT>(0x8004040A);
constexpr HRESULT kTargetBadLibrary = static_cast<HRESULT>(0x8004040B);
constexpr HRESULT kTargetAlreadyOpen = static_cast<HRESULT>(0x8004040C);
constexpr HRESULT kTargetMigrationStopped = static_cast<HRESULT>(0x8004040D);
constexpr HRESULT kTargetWebFormsUnsupported = static_cast<HRESULT>(0x8004040F);

// What opening may do with an application of an earlier version.
enum class Migration { Ask, Refuse, Silent };

struct AppFont {
    // Points, negative.
    int16_t height;
    int16_t weight;
    int16_t italic;
    int16_t underline;
    uint8_t charSet;
    uint8_t pitchAndFamily;
    wchar_t face[LF_FACESIZE];
};

// The rich text editor that the application uses, and what each of them needs to know.
struct AppRichText {
    int32_t editor;
    int32_t textIndex;
    wchar_t texts[16][32];
};

// The context block points at one, and the application painter edits a copy of its own.
struct AppRecord {
    enum Font { TextFont, ColumnFont, HeaderFont, LabelFont, FontCount };

    wchar_t name[256];
    wchar_t icon[MAX_PATH];
    wchar_t library[MAX_PATH];
    AppFont fonts[FontCount];
    uint32_t textColor;
    uint32_t backColor;
    // Of the application object; its low word is the application's group.
    uint32_t classHandle;
    AppRichText richText;
    // The classes of the five predefined global variables.
    wchar_t errorType[256];
    wchar_t messageType[256];
    wchar_t transactionType[256];
    wchar_t descriptionAreaType[256];
    wchar_t stagingAreaType[256];
};
static_assert(sizeof(AppRecord) == 5452);

// Makes the application the block's current one and fills its appRecord. A null library list means the one that the
// target stores; a target that named another application names this one afterwards. Unless it is quiet, it tells the
// user why it failed.
KZ_API HRESULT dev_ApplicationOpen(RuntimeContext* context, const wchar_t* name, const wchar_t* library,
                                   const wchar_t* libraryList = nullptr, BOOL quiet = FALSE,
                                   Migration migration = Migration::Ask);

// Creates the library if it is missing, and in it an application object without scripts.
KZ_API LibStatus dev_ApplicationCreate(const wchar_t* name, const wchar_t* library);

// The icon, fonts, colours and rich text settings, which are kept in the library beside the application object.
KZ_API HRESULT dev_AppLoadInfo(RuntimeContext* context, const wchar_t* name, const wchar_t* library, AppRecord* record);
KZ_API HRESULT dev_AppStoreInfo(RuntimeContext* context, const AppRecord* record);

// Full paths, each followed by ";", on the context's heap. Null when no application is open.
KZ_API wchar_t* dev_LibListGet(RuntimeContext* context, const wchar_t* library, const wchar_t* name);
// Checks a list before it is set: fails, after a message, when one of its libraries cannot be read.
KZ_API HRESULT dev_LibListPrepare(RuntimeContext* context, const wchar_t* library, const wchar_t* name,
                                  const wchar_t* list);
// Gives the session the list, with the application's library in it, and stores it in the target.
KZ_API HRESULT dev_LibListSet(RuntimeContext* context, const wchar_t* library, const wchar_t* name, const wchar_t* list,
                              BOOL syncProjects);

// The editor of a list in an edit control: Fill shows the text (null: the session's list), Validate answers the edited
// list on the context's heap, or null with *ok false after telling the user why it is refused; Browse lets the user
// pick a library and adds it, *ok true when the edit changed.
namespace LibListEdit {
constexpr int Fill = 0;
constexpr int Validate = 1;
constexpr int Browse = 2;
} // namespace LibListEdit
KZ_API wchar_t* dev_LibListEditDialog(RuntimeContext* context, int mode, HWND parent, HWND edit, const wchar_t* initial,
                                      BOOL* ok);
// Sets the list of the variants that open objects without an application; its first library leads it.
KZ_API HRESULT dev_SetLibListNoApp(RuntimeContext* context, const wchar_t* list);

// Where new objects go: the library last saved into, or else the application's. Fails without an application.
KZ_API HRESULT dev_GetDefaultLibrary(RuntimeContext* context, IKZ_String** library);
KZ_API HRESULT dev_SetDefaultLibrary(RuntimeContext* context, const wchar_t* library);

// The libraries last selected in the Open dialog, separated by ";".
KZ_API HRESULT dev_GetSelectedLibraries(RuntimeContext* context, IKZ_String** libraries);
KZ_API HRESULT dev_SetSelectedLibraries(RuntimeContext* context, const wchar_t* libraries);

// Compiles all objects of the library list, or those that are out of date, reporting in the output window. False when
// there were errors or the user stopped it.
KZ_API BOOL dev_BuildTarget(RuntimeContext* context, BOOL full, int reserved);

// Frees the block's application record.
KZ_API void dev_ContextEnd(RuntimeContext* context);

} // namespace kz
