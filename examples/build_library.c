/* build_library APPLICATION APPLICATION.sra FILE...
 * build_library LIBRARY.kzl FILE...
 * build_library LIBRARY.kzd FILE...
 *
 * Makes APPLICATION.kzl from exported source files in UTF-8, and APPLICATION.exe from that; or a library of objects
 * alone, such as the form styles, which have to compile without an application; or a dynamic library of such
 * objects, made from a library of them that is removed afterwards. */

#define KZKELP_ANSI
#include "kz/libaccess/kzkelp.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { MOST_OBJECTS = 256, LARGEST_SOURCE = 1 << 20 };

static KZKELP_Session* session;

/* The compiler's messages are kept and shown only when a step fails: a first import that cannot compile everything
 * yet is no failure, and a build that succeeds says nothing. */
static char messages[1 << 16];
static size_t kept;

static void CALLBACK keep_message(const KZKELP_CompileMessage* message, void* unused)
{
    (void)unused;
    const int length = snprintf(messages + kept, sizeof messages - kept, "%s\n", message->Text);
    if (length > 0)
        kept = kept + (size_t)length < sizeof messages ? kept + (size_t)length : sizeof messages - 1;
}

static void forget_messages(void)
{
    kept = 0;
    messages[0] = 0;
}

static void check(int code)
{
    char error[256];
    if (code == KZKELP_OK)
        return;
    fputs(messages, stderr);
    KZKELP_SessionGetError(session, error, sizeof error);
    fprintf(stderr, "%s (%d)\n", error, code);
    exit(EXIT_FAILURE);
}

static void open_session(const char* library, const char* application)
{
    const KZKELP_SessionConfig config = {.OverwriteMode = KZKELP_OVERWRITE_ALWAYS, .ImportEncoding = KZKELP_UTF8};
    session = KZKELP_SessionOpenA();
    check(KZKELP_ConfigureSession(session, &config));
    if (!application) {
        KZKELP_LibraryDelete(session, library);
        check(KZKELP_LibraryCreate(session, library, ""));
    }
    check(KZKELP_SessionSetLibraryList(session, &library, 1));
    check(KZKELP_SessionSetCurrentAppl(session, application ? library : NULL, application));
}

/* The last letter of a file's name tells its type: "w_main.srw" is the window w_main. */
static int import_files(const char* library, char** files, int count)
{
    static const char letters[] = "adfmqsuwpjx";
    static const char *libraries[MOST_OBJECTS], *names[MOST_OBJECTS], *comments[MOST_OBJECTS];
    static const void* sources[MOST_OBJECTS];
    static int types[MOST_OBJECTS], sizes[MOST_OBJECTS];
    static char stems[MOST_OBJECTS][_MAX_FNAME];

    for (int i = 0; i < count; ++i) {
        const char* letter = strchr(letters, files[i][strlen(files[i]) - 1]);
        FILE* file = fopen(files[i], "rb");
        if (!letter || !file || i == MOST_OBJECTS) {
            fprintf(stderr, "Cannot import %s\n", files[i]);
            exit(EXIT_FAILURE);
        }
        void* source = malloc(LARGEST_SOURCE);
        sizes[i] = (int)fread(source, 1, LARGEST_SOURCE, file);
        fclose(file);

        _splitpath(files[i], NULL, NULL, stems[i], NULL);
        sources[i] = source;
        libraries[i] = library;
        names[i] = stems[i];
        types[i] = (int)(letter - letters);
    }
    return KZKELP_CompileEntryImportList(session, libraries, names, types, comments, sources, sizes, count,
                                         keep_message, NULL);
}

int main(int argc, char** argv)
{
    char library[MAX_PATH], executable[MAX_PATH];
    const int dynamic = FALSE;
    if (argc < 3) {
        fputs("usage: build_library APPLICATION APPLICATION.sra FILE...\n", stderr);
        return EXIT_FAILURE;
    }
    const size_t length = strlen(argv[1]);
    if (length > 4 && _stricmp(argv[1] + length - 4, ".kzl") == 0) {
        open_session(argv[1], NULL);
        check(import_files(argv[1], argv + 2, argc - 2));
        KZKELP_SessionClose(session);
        return EXIT_SUCCESS;
    }
    if (length > 4 && _stricmp(argv[1] + length - 4, ".kzd") == 0) {
        snprintf(library, sizeof library, "%.*s.kzl", (int)(length - 4), argv[1]);
        open_session(library, NULL);
        check(import_files(library, argv + 2, argc - 2));
        check(KZKELP_DynamicLibraryCreate(session, library, NULL, 0, NULL));
        KZKELP_SessionClose(session);
        DeleteFileA(library);
        return EXIT_SUCCESS;
    }
    snprintf(library, sizeof library, "%s.kzl", argv[1]);
    snprintf(executable, sizeof executable, "%s.exe", argv[1]);

    /* The application object must exist before it can be the current one, whose global variables the others use. */
    open_session(library, NULL);
    const int code = import_files(library, argv + 2, argc - 2);
    check(code == KZKELP_COMPILE_FAILED ? KZKELP_OK : code);
    KZKELP_SessionClose(session);

    /* An application that did not compile is not found; the import's messages say why. */
    open_session(library, argv[1]);
    forget_messages();
    check(KZKELP_ApplicationRebuild(session, KZKELP_REBUILD_FULL, keep_message, NULL));
    forget_messages();
    check(
        KZKELP_ExecutableCreate(session, executable, "", NULL, NULL, NULL, &dynamic, 1, KZKELP_NEW_VISUAL_STYLE, NULL));
    KZKELP_SessionClose(session);
    return EXIT_SUCCESS;
}
