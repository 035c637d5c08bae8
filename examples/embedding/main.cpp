// An environment that embeds Korvane: it registers the plug-out server for its user, creates it by its ProgID, lends
// it its shell, and shows a Korvane painter in a document window of its own, under its own message loop.
//
//   embedding_host --application <name> <library> [--url <entry URL>] [--unregister]
//
// The application is the host's current target, whose objects the painters work on. Without a URL it opens a new
// window in the window painter. Closing the host's window asks the sheet whether it may
// close, then disconnects; --unregister removes the server's registration afterwards.

#include "host_objects.h"

#include <string>

namespace {

constexpr wchar_t kFrameClass[] = L"EmbeddingHostFrame";
constexpr wchar_t kDocumentClass[] = L"EmbeddingHostDocument";
constexpr wchar_t kProgId[] = L"KZVSX_Plugout.KZVSX_PlugOut";

// Each pointer holds one reference: Stop gives back the sheet and the server, then wWinMain the
// document and the shell. They are global because FrameProcedure gets only a window and its
// message.
struct Host {
    IKZVSX_PlugOut* server = nullptr;
    IKZVSX_SheetWindow* sheet = nullptr;
    embedding::HostShell* shell = nullptr;
    embedding::HostWindow* document = nullptr;
    HWND frame = nullptr;
    HWND documentWindow = nullptr;
};

Host g_host;

// The server takes windows as int. Window handles carry 32 significant bits, so the upper half can
// be cut here, and the sign extension in Start restores the handle.
int HandleOf(HWND window)
{
    return static_cast<int>(reinterpret_cast<INT_PTR>(window));
}

// A client area starts at 0,0, so its right and bottom are the width and height. Until OpenWindow
// has made a sheet there is nothing to size.
void FitSheet()
{
    RECT area{};
    GetClientRect(g_host.documentWindow, &area);
    if (g_host.sheet)
        g_host.sheet->Size(area.right, area.bottom);
}

LRESULT CALLBACK FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        // The document window moves first, since FitSheet reads its new client area.
        MoveWindow(g_host.documentWindow, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        FitSheet();
        return 0;
    case WM_CLOSE: {
        // Starts at 1 so that a frame without a sheet closes. A sheet that sets it to 0 keeps the
        // window open; Stop releases the sheet after the message loop.
        LONG goOn = 1;
        if (g_host.sheet)
            g_host.sheet->Close(FALSE, TRUE, &goOn);
        if (goOn)
            DestroyWindow(window);
        return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

std::wstring ServerPath()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    // Keeps the folder with its separator: in C:\bin\host.exe the last one is at index 6, so the
    // text is cut from 7 on. Without a separator, npos + 1 is 0 and nothing stays.
    folder.erase(folder.find_last_of(L"\\/") + 1);
    return folder + L"KZVSX_PlugOut170.dll";
}

HRESULT Start(const std::wstring& url)
{
    // Each call runs only if those before it succeeded, so result holds the first failure. What
    // was obtained by then stays in g_host for Stop to release.
    HRESULT result = embedding::RegisterServer(ServerPath().c_str(), true);
    if (SUCCEEDED(result))
        result = embedding::CreateRegistered(kProgId, IID_IKZVSX_PlugOut, reinterpret_cast<void**>(&g_host.server));
    if (SUCCEEDED(result))
        result = g_host.server->Connect(g_host.shell, HandleOf(g_host.frame));
    BSTR text = SysAllocString(url.c_str());
    if (SUCCEEDED(result))
        result = g_host.server->OpenWindow(HandleOf(g_host.documentWindow), text, &g_host.sheet);
    SysFreeString(text);
    // Success without a sheet also counts as a failure, because the lines below use the sheet
    // unchecked.
    if (FAILED(result) || !g_host.sheet)
        return FAILED(result) ? result : E_FAIL;
    g_host.sheet->put_VSWindow(g_host.document);
    g_host.sheet->Attach(HandleOf(g_host.documentWindow));
    FitSheet();
    ShowWindow(reinterpret_cast<HWND>(static_cast<INT_PTR>([] {
                   int window = 0;
                   g_host.sheet->get_Window(&window);
                   return window;
               }())),
               SW_SHOW);
    BSTR title = nullptr;
    g_host.sheet->get_Title(&title);
    SetWindowTextW(g_host.frame, (L"Embedding host - " + embedding::Text(title)).c_str());
    SysFreeString(title);
    return S_OK;
}

// What the server said about its last failure, or the status when it said nothing.
std::wstring FailureText(HRESULT status)
{
    std::wstring text;
    IErrorInfo* info = nullptr;
    // GetErrorInfo takes the error object off the thread and passes its reference to the caller,
    // so it can be read once and has to be released.
    if (GetErrorInfo(0, &info) == S_OK && info) {
        BSTR description = nullptr;
        if (SUCCEEDED(info->GetDescription(&description)))
            text = embedding::Text(description);
        SysFreeString(description);
        info->Release();
    }
    if (text.empty()) {
        wchar_t number[80];
        wsprintfW(number, L"The plug-out server did not start (0x%08X).", static_cast<unsigned>(status));
        text = number;
    }
    return text;
}

void Stop(bool unregister)
{
    // The sheet lets go of the document before its release, and the server follows.
    // CoFreeUnusedLibraries comes after both, when their library may be unloaded, and the
    // registration goes last. The checks let this run after a Start that failed halfway.
    if (g_host.sheet) {
        g_host.sheet->put_VSWindow(nullptr);
        g_host.sheet->Release();
    }
    if (g_host.server) {
        g_host.server->Disconnect();
        g_host.server->Release();
    }
    CoFreeUnusedLibraries();
    if (unregister)
        embedding::RegisterServer(ServerPath().c_str(), false);
}

// The server may work in another current folder than the one the library was named in.
std::wstring FullPath(const wchar_t* path)
{
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        // On success the length leaves out the null; for a short buffer it is the size needed with
        // it. A path of 300 characters gives 301 against 260, then 300 against 301, and is
        // returned.
        const DWORD length = GetFullPathNameW(path, static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0)
            return path;
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.resize(length);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, wchar_t*, int show)
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::wstring url = L"window://?action=new";
    std::wstring application, library;
    bool unregister = false;
    for (int index = 1; index < count; ++index) {
        // An option without all its values matches no branch and is skipped, as --application is
        // when only a name follows it.
        if (std::wstring(arguments[index]) == L"--url" && index + 1 < count)
            url = arguments[++index];
        else if (std::wstring(arguments[index]) == L"--application" && index + 2 < count) {
            application = arguments[++index];
            library = FullPath(arguments[++index]);
        } else if (std::wstring(arguments[index]) == L"--unregister")
            unregister = true;
    }
    LocalFree(arguments);

    OleInitialize(nullptr);
    const WNDCLASSW frameClass{.lpfnWndProc = FrameProcedure,
                               .hInstance = instance,
                               .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                               .hbrBackground = GetSysColorBrush(COLOR_APPWORKSPACE),
                               .lpszClassName = kFrameClass};
    const WNDCLASSW documentClass{.lpfnWndProc = DefWindowProcW,
                                  .hInstance = instance,
                                  .hbrBackground = GetSysColorBrush(COLOR_WINDOW),
                                  .lpszClassName = kDocumentClass};
    RegisterClassW(&frameClass);
    RegisterClassW(&documentClass);
    g_host.frame = CreateWindowW(kFrameClass, L"Embedding host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                                 CW_USEDEFAULT, 900, 600, nullptr, nullptr, instance, nullptr);
    g_host.documentWindow = CreateWindowW(kDocumentClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0,
                                          g_host.frame, nullptr, instance, nullptr);
    g_host.shell = new embedding::HostShell;
    // Filled in before Start, because Connect hands the shell to the server.
    g_host.shell->libraries->currentTarget = application;
    g_host.shell->libraries->applicationName = application;
    g_host.shell->libraries->applicationLibrary = library;
    g_host.document = new embedding::HostWindow;

    const HRESULT started = Start(url);
    int exitCode = 0;
    if (SUCCEEDED(started)) {
        ShowWindow(g_host.frame, show);
        MSG message;
        // GetMessageW gives 0 for the quit message that WM_DESTROY posts and -1 for an error; both
        // end the loop.
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    } else {
        exitCode = 1;
        MessageBoxW(g_host.frame, FailureText(started).c_str(), L"Embedding host", MB_ICONERROR);
        DestroyWindow(g_host.frame);
    }
    Stop(unregister);
    g_host.document->Release();
    g_host.shell->Release();
    OleUninitialize();
    return exitCode;
}
