/* Library access: lists, exports, imports, compiles and builds the objects of Korvane libraries, from a program of your
 * own. Load kzklp170.dll by name, or link against its import library. This header needs only C and <windows.h>.
 *
 * A session opened with KZKELP_SessionOpen takes and gives UTF-16. For one opened with KZKELP_SessionOpenA, define
 * KZKELP_ANSI first: its texts are in the system code page. A record that a callback gets, and its texts, stay valid
 * until the export that called it returns.
 * A function returns 0 or one of the codes below, and KZKELP_SessionGetError has the words for it. */

#ifndef KZKELP_H
#define KZKELP_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef KZKELP_ANSI
typedef char KZKELP_Char;
#else
typedef wchar_t KZKELP_Char;
#endif
typedef const KZKELP_Char* KZKELP_Text;

typedef struct KZKELP_Session KZKELP_Session;

enum KZKELP_Code {
    KZKELP_OK = 0,
    KZKELP_INVALID_ARGUMENT = -1,
    KZKELP_ALREADY_DONE = -2,
    KZKELP_NOT_FOUND = -3,
    KZKELP_CANNOT_OPEN = -4,
    KZKELP_NO_LIBRARY_LIST = -5,
    KZKELP_NOT_IN_LIBRARY_LIST = -6,
    KZKELP_IO_ERROR = -7,
    KZKELP_EXISTS = -8,
    KZKELP_INVALID_NAME = -9,
    KZKELP_BUFFER_TOO_SMALL = -10,
    KZKELP_COMPILE_FAILED = -11,
    KZKELP_LINK_FAILED = -12,
    KZKELP_NO_APPLICATION = -13,
    KZKELP_NO_ANCESTORS = -14,
    KZKELP_NO_REFERENCES = -15,
    KZKELP_FLAG_COUNT = -16,
    KZKELP_DYNAMIC_LIBRARY_FAILED = -17,
    KZKELP_NO_BUILDER = -19,
    KZKELP_BUILDER_REFUSED = -20,
    KZKELP_BUILD_FAILED = -21,
    KZKELP_SCC_FAILED = -22,
    KZKELP_SCC_NO_PROPERTIES = -23,
    KZKELP_SCC_NO_PROVIDER = -24,
    KZKELP_SCC_NOT_INITIALIZED = -25,
    KZKELP_SCC_NO_PROJECT = -26,
    KZKELP_SCC_NO_TARGET = -27,
    KZKELP_SCC_BAD_TARGET = -28,
    KZKELP_SCC_NO_INTERFACE = -29,
    KZKELP_SCC_NEEDS_IMPORT_ONLY = -30,
    KZKELP_SCC_NEEDS_PROPERTIES = -31,
    KZKELP_SCC_NEEDS_PKC = -32,
    KZKELP_NOT_REPRESENTABLE = -33
};

/* Any other number counts as a window. */
enum KZKELP_EntryType {
    KZKELP_APPLICATION,
    KZKELP_RAVELIN,
    KZKELP_FUNCTION,
    KZKELP_MENU,
    KZKELP_QUERY,
    KZKELP_STRUCTURE,
    KZKELP_USER_OBJECT,
    KZKELP_WINDOW,
    KZKELP_PIPELINE,
    KZKELP_PROJECT,
    KZKELP_PROXY,
    KZKELP_BINARY
};

/* ---- Sessions ---- */

enum KZKELP_OverwriteMode {
    KZKELP_OVERWRITE_NEVER,
    KZKELP_OVERWRITE_WRITABLE,
    KZKELP_OVERWRITE_ALWAYS,
    KZKELP_OVERWRITE_DEFAULT /* never for an export, writable files for a build */
};

enum KZKELP_Encoding {
    KZKELP_UTF16,
    KZKELP_UTF8,
    KZKELP_ASCII, /* other characters are written as &#x00E4; */
    KZKELP_CODE_PAGE
};

typedef struct KZKELP_SessionConfig {
    int OverwriteMode;
    int ExportEncoding;
    BOOL ExportHeaders;
    BOOL ExportIncludeBinary;
    BOOL ExportCreateFile; /* into ExportDirectory, in place of the caller's buffer */
    KZKELP_Text ExportDirectory;
    int ImportEncoding;
    BOOL Debug; /* defines the symbol "debug" */
} KZKELP_SessionConfig;

KZKELP_Session* WINAPI KZKELP_SessionOpen(void);
KZKELP_Session* WINAPI KZKELP_SessionOpenA(void);
void WINAPI KZKELP_SessionClose(KZKELP_Session* session);
void WINAPI KZKELP_SessionGetError(KZKELP_Session* session, KZKELP_Char* buffer, int size);
int WINAPI KZKELP_SetDebug(KZKELP_Session* session, BOOL debug);
int WINAPI KZKELP_ConfigureSession(KZKELP_Session* session, const KZKELP_SessionConfig* config);

/* Each once a session, the list first. Two nulls choose the default application. */
int WINAPI KZKELP_SessionSetLibraryList(KZKELP_Session* session, const KZKELP_Text* libraries, int count);
int WINAPI KZKELP_SessionSetCurrentAppl(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text application);

/* ---- Libraries and their entries ---- */

typedef struct KZKELP_EntryRecord {
    KZKELP_Char Comment[256];
    DWORD TimeStamp; /* seconds since 1970 */
    DWORD EntrySize;
    KZKELP_Text Name;
    int EntryType;
} KZKELP_EntryRecord;

typedef struct KZKELP_EntryInfo {
    KZKELP_Char Comment[256];
    DWORD TimeStamp;
    DWORD ObjectSize;
    DWORD ExportSize; /* in bytes, as UTF-16 and without a terminator */
} KZKELP_EntryInfo;

typedef void(CALLBACK* KZKELP_EntryCallback)(const KZKELP_EntryRecord* entry, void* userData);

int WINAPI KZKELP_LibraryCreate(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text comment);
int WINAPI KZKELP_LibraryDelete(KZKELP_Session* session, KZKELP_Text library);
int WINAPI KZKELP_LibraryCommentModify(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text comment);
int WINAPI KZKELP_LibraryDirectory(KZKELP_Session* session, KZKELP_Text library, KZKELP_Char* comment, int commentSize,
                                   KZKELP_EntryCallback callback, void* userData);
/* The step of KZKELP_LibraryDirectory's walk over a library file's directory: it is given each directory record of
 * the file, and the session. Outside that walk it does nothing. */
typedef struct KZKELP_DirectoryRecord KZKELP_DirectoryRecord;
void KZKELP_EntryList(const KZKELP_DirectoryRecord* record, void* session);

int WINAPI KZKELP_LibraryEntryCopy(KZKELP_Session* session, KZKELP_Text from, KZKELP_Text to, KZKELP_Text name,
                                   int type);
int WINAPI KZKELP_LibraryEntryMove(KZKELP_Session* session, KZKELP_Text from, KZKELP_Text to, KZKELP_Text name,
                                   int type);
int WINAPI KZKELP_LibraryEntryDelete(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text name, int type);
int WINAPI KZKELP_LibraryEntryInformation(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text name, int type,
                                          KZKELP_EntryInfo* info);
int WINAPI KZKELP_PropertiesCopy(KZKELP_Session* session, KZKELP_Text from, KZKELP_Text to, KZKELP_Text name);

/* Sizes are in bytes. The second also tells the size that was written, or is needed. */
int WINAPI KZKELP_LibraryEntryExport(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text name, int type,
                                     void* buffer, int bufferSize);
int WINAPI KZKELP_LibraryEntryExportEx(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text name, int type,
                                       void* buffer, int bufferSize, int* size);

/* ---- Compiling ---- */

typedef struct KZKELP_CompileMessage {
    int Level; /* 1 information, 2 obsolete, 3 warning, 4 error, 5 fatal, 6 database warning */
    KZKELP_Text Number;
    KZKELP_Text Text;
    int Column;
    int Line;
} KZKELP_CompileMessage;

typedef void(CALLBACK* KZKELP_CompileCallback)(const KZKELP_CompileMessage* message, void* userData);

enum KZKELP_RebuildType {
    KZKELP_REBUILD_FULL,
    KZKELP_REBUILD_INCREMENTAL,
    KZKELP_REBUILD_MIGRATE,
    KZKELP_REBUILD_THREE_PASS
};

/* The source is in the session's ImportEncoding. It stays in the library when it does not compile. */
int WINAPI KZKELP_CompileEntryImport(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text name, int type,
                                     KZKELP_Text comment, const void* source, int sourceSize,
                                     KZKELP_CompileCallback callback, void* userData);
/* For objects that refer to each other: all are stored before any is compiled. */
int WINAPI KZKELP_CompileEntryImportList(KZKELP_Session* session, const KZKELP_Text* libraries,
                                         const KZKELP_Text* names, const int* types, const KZKELP_Text* comments,
                                         const void* const* sources, const int* sourceSizes, int count,
                                         KZKELP_CompileCallback callback, void* userData);
int WINAPI KZKELP_CompileEntryRegenerate(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text name, int type,
                                         KZKELP_CompileCallback callback, void* userData);
/* The user data is also read as a number: a units digit of 1 prints the progress, and a tens digit of 1 warns of unused
 * variables. */
int WINAPI KZKELP_ApplicationRebuild(KZKELP_Session* session, int type, KZKELP_CompileCallback callback,
                                     void* userData);
/* Makes the library the session's whole library list. */
int WINAPI KZKELP_ImportKZeXtension(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text module);

/* ---- Questions about an object ---- */

typedef struct KZKELP_HierarchyInfo {
    KZKELP_Text AncestorName;
} KZKELP_HierarchyInfo;

typedef struct KZKELP_ReferenceInfo {
    KZKELP_Text Name;
    KZKELP_Text Library;
    int EntryType;
    BOOL RefFlag; /* inherited from, or placed as a control */
} KZKELP_ReferenceInfo;

typedef void(CALLBACK* KZKELP_HierarchyCallback)(const KZKELP_HierarchyInfo* ancestor, void* userData);
typedef void(CALLBACK* KZKELP_ReferenceCallback)(const KZKELP_ReferenceInfo* reference, void* userData);

int WINAPI KZKELP_ObjectQueryHierarchy(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text name, int type,
                                       KZKELP_HierarchyCallback callback, void* userData);
int WINAPI KZKELP_ObjectQueryReference(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text name, int type,
                                       KZKELP_ReferenceCallback callback, void* userData);

/* ---- Executables and dynamic libraries ---- */

/* Any of them may be null. A version number is written "1,0,0,1". */
typedef struct KZKELP_ExeInfo {
    KZKELP_Text CompanyName;
    KZKELP_Text ProductName;
    KZKELP_Text Description;
    KZKELP_Text Copyright;
    KZKELP_Text FileVersion;
    KZKELP_Text FileVersionNumber;
    KZKELP_Text ProductVersion;
    KZKELP_Text ProductVersionNumber;
    KZKELP_Text Manifest; /* "description;asInvoker;false" */
} KZKELP_ExeInfo;

enum KZKELP_BuildFlag {
    KZKELP_MACHINE_CODE = 0x1,
    KZKELP_OPEN_SERVER = 0x4,
    KZKELP_TRACE_INFORMATION = 0x10,
    KZKELP_ERROR_CONTEXT = 0x20,
    KZKELP_OPTIMIZE = 0x100,
    KZKELP_OPTIMIZE_SPACE = 0x200,
    KZKELP_NEW_VISUAL_STYLE = 0x400,
    KZKELP_X64 = 0x800,
    KZKELP_TEMPORARY_OUTPUT = 0x8000
};

/* A project's settings. The texts are UTF-16 in either kind of session, and a flag is "y" or "n". */
typedef struct KZKELP_BuildOptions {
    DWORD Reserved1;
    wchar_t Reserved2[256];
    wchar_t ProjectName[256]; /* unless one of the three project texts is set, only BuildNumber counts */
    wchar_t ProjectLibrary[256];
    wchar_t Reserved3[2][256];
    wchar_t ProjectTarget[256];
    wchar_t OutputFile[256];
    wchar_t Reserved4[256];
    wchar_t Platform[256]; /* "32" or "64" */
    wchar_t CompanyName[256];
    wchar_t ProductName[256];
    wchar_t Description[256];
    wchar_t Copyright[256];
    wchar_t ProductVersion[256];
    wchar_t Reserved5[256];
    wchar_t ClassicStyle[256];
    wchar_t MachineCode[256];
    DWORD BuildNumber;
    wchar_t TraceInformation[256];
    wchar_t ErrorContext[256];
    wchar_t Optimization[256]; /* "0" speed, "1" space, "2" none */
    wchar_t Reserved6[2][256];
    wchar_t ManifestBase[256];
    wchar_t ExecutionLevel[256]; /* "1" highest available, "2" administrator */
    wchar_t UiAccess[256];
    wchar_t Reserved7[2][256];
} KZKELP_BuildOptions;

typedef struct KZKELP_BuildMessage {
    KZKELP_Text Text;
} KZKELP_BuildMessage;

typedef void(CALLBACK* KZKELP_BuildCallback)(const KZKELP_BuildMessage* message, void* userData);

int WINAPI KZKELP_SetExeInfo(KZKELP_Session* session, const KZKELP_ExeInfo* info);
/* One flag for each library of the list: set, its objects are left to a dynamic library. The resource file lists, a
 * line each, the files to pack. The icon may be empty. */
int WINAPI KZKELP_ExecutableCreate(KZKELP_Session* session, KZKELP_Text executable, KZKELP_Text icon,
                                   KZKELP_Text resourceFile, KZKELP_BuildCallback callback, void* userData,
                                   const int* dynamicFlags, int flagCount, DWORD flags,
                                   const KZKELP_BuildOptions* options);
int WINAPI KZKELP_DynamicLibraryCreate(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text resourceFile,
                                       DWORD flags, const KZKELP_BuildOptions* options);
/* The folder against which projects resolve their relative paths. It holds for every session. */
int WINAPI KZKELP_SetReferenceDirectory(KZKELP_Session* session, KZKELP_Text directory);

/* ---- Projects ---- */

enum KZKELP_DeployKind { KZKELP_DEPLOY_ERROR, KZKELP_DEPLOY_WARNING, KZKELP_DEPLOY_PROGRESS };

typedef struct KZKELP_DeployMessage {
    int Kind;
    KZKELP_Text Text;
} KZKELP_DeployMessage;

typedef void(CALLBACK* KZKELP_DeployCallback)(const KZKELP_DeployMessage* message, void* userData);

int WINAPI KZKELP_BuildProject(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text project,
                               KZKELP_BuildCallback callback, void* userData);
int WINAPI KZKELP_BuildProjectEx(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text project, KZKELP_Text server,
                                 int port, KZKELP_BuildCallback callback, void* userData);
int WINAPI KZKELP_BuildProjectWithOverrides(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text project,
                                            KZKELP_BuildCallback callback, KZKELP_Text server, int port,
                                            KZKELP_Text user, KZKELP_Text password, void* userData);
int WINAPI KZKELP_DeployWinFormProject(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text project,
                                       KZKELP_Text icon, KZKELP_DeployCallback callback, void* userData);

/* ---- Libraries whose source is 8-bit text. These take UTF-16 in either kind of session. ---- */

typedef struct KZKELP_AnsiEntries {
    void(CALLBACK* Callback)(const wchar_t* entry, void* userData);
    void* UserData;
} KZKELP_AnsiEntries;

int WINAPI KZKELP_ListAnsiEntries(KZKELP_Session* session, const wchar_t* library, const KZKELP_AnsiEntries* receiver);
/* Lists what it converted in "~~olwMigrate.txt". */
int WINAPI KZKELP_ConvertUnicodeSource(KZKELP_Session* session, const wchar_t* const* libraries, int count,
                                       void* reserved);
/* Also compiles the application, and changes nothing when that fails. */
int WINAPI KZKELP_ConvertUnicode(KZKELP_Session* session, const wchar_t* application, const wchar_t* applicationLibrary,
                                 const wchar_t* const* libraries, int count, KZKELP_CompileCallback callback);

/* ---- Source control: a target whose libraries are kept as object sources beside its workspace. ---- */

/* Refresh options of KZKELP_SccSetTarget and KZKELP_SccRefreshTarget. The first two exclude each other. */
#define KZKELP_SCC_REFRESH_ALL 1
#define KZKELP_SCC_OUTOFDATE 2
#define KZKELP_SCC_IMPORTONLY 4
#define KZKELP_SCC_EXCLUDE_CHECKOUT 8

typedef struct KZKELP_SccConnectProperties {
    long PassThrough0;
    KZKELP_Char Provider[32];
    long PassThrough1;
    KZKELP_Char UserID[32];
    KZKELP_Char Project[301];
    KZKELP_Char LocalRoot[301];
    KZKELP_Char AuxProject[301];
    KZKELP_Char LogFile[301];
    long PassThrough2;
    long PassThrough3;
    long PassThrough4;
    long LogAppend;
    /* Set by a connect. */
    INT_PTR Session;
    long DeleteGeneratedFiles;
} KZKELP_SccConnectProperties;

typedef struct KZKELP_SccTargetEntry {
    KZKELP_Text Text;
} KZKELP_SccTargetEntry;

typedef void(CALLBACK* KZKELP_SccTargetCallback)(const KZKELP_SccTargetEntry* entry, void* userData);

/* From the settings that the development environment keeps for the workspace. */
int WINAPI KZKELP_SccGetConnectProperties(KZKELP_Session* session, KZKELP_Text workspace,
                                          KZKELP_SccConnectProperties* properties);
int WINAPI KZKELP_SccConnect(KZKELP_Session* session, KZKELP_SccConnectProperties* properties);
/* Works on the object sources already in the local root. */
int WINAPI KZKELP_SccConnectOffline(KZKELP_Session* session, KZKELP_SccConnectProperties* properties);
/* Sets the session's library list and current application from the target, and refreshes its libraries. */
int WINAPI KZKELP_SccSetTarget(KZKELP_Session* session, KZKELP_Text target, long refreshFlags,
                               KZKELP_SccTargetCallback callback, void* userData);
int WINAPI KZKELP_SccRefreshTarget(KZKELP_Session* session, long refreshFlags);
int WINAPI KZKELP_SccExcludeLibraryList(KZKELP_Session* session, const KZKELP_Text* libraries, int count);
int WINAPI KZKELP_SccGetLatestVer(KZKELP_Session* session, int count, const KZKELP_Text* names);
int WINAPI KZKELP_SccSetPassword(KZKELP_Session* session, KZKELP_Text password);
int WINAPI KZKELP_SccResetRevisionNumber(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text entry, int type,
                                         KZKELP_Text revision);
int WINAPI KZKELP_SccClose(KZKELP_Session* session);

#ifdef __cplusplus
}
#endif

#endif
