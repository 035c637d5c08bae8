// The sample plug-in: one service object that offers the shell its commands, and answers them.
//
// Registering it (regsvr32 kzsample_plugin.dll, or a call of DllRegisterServer) names this file's full path as the
// server of its class, and lists the plug-in below the product's "kzplugins\services" key as a "user" plug-in.

#include "examples/plugin/resource.h"
#include "kz/plugins/generic.h"
#include "kz/plugins/host.h"
#include "kz/plugins/services.h"
#include "kz/runtime/commands.h"
#include "kz/shell/context.h"
#include "kz/shell/entry.h"
#include "kz/shell/messages.h"
#include "kz/shell/sheets.h"
#include "support/untyped_dispatch.h"

#include <ocidl.h>
#include <olectl.h>

#include <string>
#include <vector>

namespace sample {
namespace {

using kz::ComObject;
using kz::ComPtr;
using kz::UntypedDispatch;

// {5C3E8A71-2B94-4D06-9F1A-7E6B0C4D2A58}
constexpr CLSID kServiceClass = {0x5C3E8A71, 0x2B94, 0x4D06, {0x9F, 0x1A, 0x7E, 0x6B, 0x0C, 0x4D, 0x2A, 0x58}};
// The same id as kServiceClass, as text. The registration writes this one and DllGetClassObject
// compares the other, so they have to change together.
constexpr wchar_t kServiceClassText[] = L"{5C3E8A71-2B94-4D06-9F1A-7E6B0C4D2A58}";
constexpr wchar_t kRegistrationName[] = L"KZSample.Plugin";
constexpr wchar_t kDisplayName[] = L"Sample plug-in";
constexpr wchar_t kProductKey[] = L"Software\\Orlwick\\Korvane\\17.0";

// This library's own handle, set in DllMain. ModulePath needs it to get the library's path and not
// the program's, and the sheet and list windows are created with it.
HMODULE g_module = nullptr;
// The live objects of the classes that count themselves in their constructors and destructors.
// DllCanUnloadNow reads it.
LONG g_objects = 0;

// The caller owns the result. The length is passed on, so nulls inside the text survive, and an
// empty text gives an empty string of its own, not a null.
BSTR Copy(const std::wstring& text)
{
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// The commands that the plug-in offers, as the lists and items that the shell walks.
constexpr long kSayHello = 1;
constexpr long kShowRuns = 2;
// Lists every target, library and entry of the workspace in the output window.
constexpr long kWalkWorkspace = 3;
// Writes the sources of every library into a folder: the command's text, or "sources" beside the first library.
constexpr long kExportSources = 4;
// Shows or hides the sample's docked view.
constexpr long kToggleView = 5;
// The toolbar's combo box of greetings.
constexpr long kGreetings = 6;
// Greets the user through the generic services, which the IDE gives the sample as a tools component.
constexpr long kToolsHello = 7;
// Opens the sample's own sheet.
constexpr long kOpenSheet = 8;

// The sheet, as the IDE's sheet queries see it: a plug-in sheet of the sample's, showing its greetings.
constexpr wchar_t kSheetEntry[] = L"Greetings";
// The link of the sheet, by which the IDE finds it among the plug-ins' sheets.
constexpr wchar_t kSheetLink[] = L"plugin://?entry=Greetings";

// The docked view, as its registration below the view service names it.
constexpr wchar_t kViewName[] = L"SampleView";
// The number that DllRegisterServer stores for the view, and by which Exec toggles it and Refresh
// finds its pane. All three have to agree.
constexpr long kViewDockId = 2101;
constexpr long kViewSide = 3;
// The registration names this class in text form, as kz::plugin::kViewService, while
// DllGetClassObject compares this value; both have to stand for one class.
constexpr CLSID kViewServiceClass = {0x7344FE0A, 0x45FE, 0x4650, {0x89, 0xD3, 0xDF, 0xE2, 0xB5, 0x11, 0x40, 0x2A}};

// A null system string is a valid empty one, so it becomes an empty text. The length is read from
// the string itself, which keeps nulls inside it.
std::wstring TextOf(BSTR text)
{
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

// A text that a call hands out, freed when the holder goes.
class Text {
public:
    Text() = default;
    explicit Text(const std::wstring& text) : m_text(Copy(text)) {}
    ~Text() { SysFreeString(m_text); }
    // Not copyable: two holders of one string would both free it.
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    // Frees the old text before the address goes out, since the called method overwrites the
    // pointer without looking at it. A holder can so be used for several calls.
    BSTR* Out()
    {
        SysFreeString(m_text);
        m_text = nullptr;
        return &m_text;
    }
    BSTR Get() const { return m_text; }
    std::wstring String() const { return TextOf(m_text); }

private:
    BSTR m_text = nullptr;
};

// One class for both roles of the shell's interface: an item with caption and id, and the list
// that walks its children. Plugin builds a tree of these for the menu and the toolbar; each parent
// holds references to its children, so the root keeps the whole tree alive.
class CommandNode final : public UntypedDispatch<kz::IKZPCommandNode> {
public:
    // A key of 0 means no shortcut. The other constructor takes a caption alone and leaves the id
    // at 0, which is how the popup, the toolbar and the unnamed root lists are made.
    CommandNode(long id, std::wstring caption, std::wstring description, bool picture = false, WORD key = 0)
        : m_id(id),
          m_caption(std::move(caption)),
          m_description(std::move(description)),
          m_hasPicture(picture),
          m_key(key)
    {
        InterlockedIncrement(&g_objects);
    }
    // A list, or an item with children.
    explicit CommandNode(std::wstring caption = L"") : m_caption(std::move(caption))
    {
        InterlockedIncrement(&g_objects);
    }

    void Add(ComPtr<CommandNode> child) { m_children.push_back(std::move(child)); }
    // A command whose children are the entries of a combo box on the toolbar.
    void MakeComboBox() { m_kind = kz::item::ComboBoxList; }

    // Hands out the next child with a reference for the caller. At the end the item is null and
    // the result S_FALSE, and it stays so until GetChildren rewinds the list.
    HRESULT STDMETHODCALLTYPE Next(kz::IKZPCommandNode** item) override
    {
        if (!item)
            return E_POINTER;
        *item = nullptr;
        if (m_cursor >= m_children.size())
            return S_FALSE;
        return m_children[m_cursor++].CopyTo(item);
    }
    HRESULT STDMETHODCALLTYPE GetCommandId(long* id) override
    {
        if (!id)
            return E_POINTER;
        *id = m_id;
        return S_OK;
    }
    // The node is its own list, so it returns itself with one more reference. The cursor is
    // rewound, which means that two walks of the same node disturb each other. An item without
    // children gives S_FALSE and no list.
    HRESULT STDMETHODCALLTYPE GetChildren(kz::IKZPCommandNode** list) override
    {
        if (!list)
            return E_POINTER;
        *list = nullptr;
        if (m_children.empty())
            return S_FALSE;
        m_cursor = 0;
        AddRef();
        *list = this;
        return S_OK;
    }
    // Fills in just the fields whose bits the mask sets and leaves the rest as they came. The
    // strings and the picture pass to the caller. The S_FALSE for style and height comes last, so
    // a mixed request still gets its other fields.
    HRESULT STDMETHODCALLTYPE GetInfo(kz::KZPItemInfo* info) override
    {
        if (!info)
            return E_POINTER;
        if (info->mask & kz::item::Caption)
            info->caption = Copy(m_caption);
        if (info->mask & kz::item::Description)
            info->description = Copy(m_description);
        if ((info->mask & kz::item::Picture) && m_hasPicture)
            info->picture = MakePicture(m_id == kToggleView);
        if (info->mask & kz::item::Key) {
            // For the greeting the key is 'H', so the flags say virtual key with Ctrl and Shift.
            // Without a key both fields are cleared, in case the caller's structure held
            // something.
            info->keyFlags = m_key ? FVIRTKEY | FCONTROL | FSHIFT : 0;
            info->key = m_key;
        }
        // The node does not know whether its command is checked; Plugin::QueryState answers that
        // for the view.
        if (info->mask & kz::item::Checked)
            info->checked = 0;
        // No style or height of its own: a combo box takes the IDE's.
        if (info->mask & (kz::item::ControlStyle | kz::item::ControlHeight))
            return S_FALSE;
        return S_OK;
    }
    // The id becomes the first field of the GUID and the rest is zero: command 5 is
    // {00000005-0000-0000-0000-000000000000}. The menu item and the toolbar button of one command
    // therefore have the same identity, as do the entries of the greetings box.
    HRESULT STDMETHODCALLTYPE GetIdentity(GUID* identity) override
    {
        if (!identity)
            return E_POINTER;
        *identity = GUID{static_cast<unsigned long>(m_id), 0, 0, {}};
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetKind(long* kind) override
    {
        if (!kind)
            return E_POINTER;
        *kind = m_kind;
        return S_OK;
    }

private:
    ~CommandNode() override { InterlockedDecrement(&g_objects); }

    // The button's picture, owned by the picture object: a green square with a white bar, or for the view a blue one
    // with a white pane.
    static IUnknown* MakePicture(bool view)
    {
        constexpr int kSize = 16;
        const HDC screen = GetDC(nullptr);
        // Made to match the screen and not the new memory context: that one starts with a
        // monochrome bitmap, and a bitmap made to match it would have no colours.
        const HBITMAP bitmap = CreateCompatibleBitmap(screen, kSize, kSize);
        const HDC drawing = CreateCompatibleDC(screen);
        const HGDIOBJ old = SelectObject(drawing, bitmap);
        // Right and bottom lie outside a filled rectangle, so the bar is 10 pixels wide and 3
        // high, and the pane 10 by 8.
        const RECT all{0, 0, kSize, kSize}, bar{3, 7, 13, 10}, pane{3, 5, 13, 13};
        const HBRUSH ground = CreateSolidBrush(view ? RGB(40, 90, 170) : RGB(40, 150, 60));
        FillRect(drawing, &all, ground);
        FillRect(drawing, view ? &pane : &bar, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DeleteObject(ground);
        // The bitmap has to leave the drawing context before the context is deleted and before the
        // picture takes the bitmap over.
        SelectObject(drawing, old);
        DeleteDC(drawing);
        ReleaseDC(nullptr, screen);
        PICTDESC description{sizeof description, PICTYPE_BITMAP};
        description.bmp.hbitmap = bitmap;
        IUnknown* picture = nullptr;
        // TRUE makes the picture delete the bitmap with itself. If no picture was made, nobody
        // else owns the bitmap, so it is deleted here and the result is null.
        if (FAILED(OleCreatePictureIndirect(&description, IID_IUnknown, TRUE, reinterpret_cast<void**>(&picture))))
            DeleteObject(bitmap);
        return picture;
    }

    long m_id = 0;
    std::wstring m_caption;
    std::wstring m_description;
    bool m_hasPicture = false;
    WORD m_key = 0;
    long m_kind = 0;
    std::vector<ComPtr<CommandNode>> m_children;
    // Index of the child that the next call of Next hands out.
    size_t m_cursor = 0;
};

template <typename... Arguments>
ComPtr<CommandNode> Node(Arguments&&... arguments)
{
    // Writing through GetAddressOf stores the pointer without adding a reference, so the new
    // object's first reference becomes the holder's. The other places that create counted objects
    // in this way do it for the same reason.
    ComPtr<CommandNode> node;
    *node.GetAddressOf() = new CommandNode(std::forward<Arguments>(arguments)...);
    return node;
}

ComPtr<CommandNode> SayHello()
{
    // Ctrl+Shift+H
    return Node(kSayHello, L"Say &Hello", L"Greets the user from the sample plug-in", true, WORD{'H'});
}

ComPtr<CommandNode> ToggleView()
{
    // Built anew for the menu and for the toolbar. Both nodes carry the same id, so Exec and
    // QueryState treat them as one command.
    return Node(kToggleView, L"Sample &View", L"Shows or hides the sample plug-in's view", true);
}

// Hears the environment's events: here, that an object was saved.
class EventSink final : public UntypedDispatch<kz::IKZPApplicationEvents> {
public:
    EventSink() { InterlockedIncrement(&g_objects); }

    HRESULT STDMETHODCALLTYPE OnIdle(long) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnFontChanged(LONG_PTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnObjectSaved(BSTR url) override
    {
        // A save without an address is still recorded, as "(none)", so that it shows in the
        // plug-in's description.
        m_heard.push_back(url ? TextOf(url) : L"(none)");
        return S_OK;
    }

    const std::vector<std::wstring>& Heard() const { return m_heard; }

private:
    ~EventSink() override { InterlockedDecrement(&g_objects); }

    std::vector<std::wstring> m_heard;
};

// The sample is a tools component too. Its table of services, which the IDE finds through the plug-in host, holds the
// sample's web build service; the IDE adds its own generic services to it when it takes the table up.
std::wstring IdText(REFGUID id)
{
    // A GUID in braces is 38 characters, which with the null makes 39 and fits.
    wchar_t text[40] = {};
    StringFromGUID2(id, text, static_cast<int>(std::size(text)));
    return text;
}

class ToolsTable;

// Hears the environment's events through the generic library: here, that an object was saved.
class ToolsSink final : public UntypedDispatch<kz::IGSApplicationEvents> {
public:
    ToolsSink() { InterlockedIncrement(&g_objects); }

    HRESULT STDMETHODCALLTYPE OnIdle(long) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnFontChanged(LONG_PTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnObjectSaved(BSTR url) override
    {
        m_heard.push_back(TextOf(url));
        return S_OK;
    }

    const std::vector<std::wstring>& Heard() const { return m_heard; }

private:
    ~ToolsSink() override { InterlockedDecrement(&g_objects); }

    std::vector<std::wstring> m_heard;
};

// Builds a web target's enabled configurations: here, it counts the files of each and says so in the output window.
class WebBuild final : public UntypedDispatch<kz::IGSBuildService> {
public:
    explicit WebBuild(ToolsTable& table) : m_table(table) { InterlockedIncrement(&g_objects); }

    // There is nothing to set up, so a target is all it asks for; the work is in Build.
    HRESULT STDMETHODCALLTYPE Prepare(kz::ITarget* target) override { return target ? S_OK : E_POINTER; }
    HRESULT STDMETHODCALLTYPE Build(kz::ITarget* target, kz::IGSConfiguration* configuration, long full,
                                    kz::IEnumTargetObjects* files, long) override;

    const std::vector<std::wstring>& Builds() const { return m_builds; }

private:
    ~WebBuild() override { InterlockedDecrement(&g_objects); }

    // Not counted: the table holds this service, and a counted reference back would keep both
    // alive for good. Build reaches the output window through it, so the table has to be there
    // while a build runs.
    ToolsTable& m_table;
    std::vector<std::wstring> m_builds;
};

// Keeps two lists: the services of the sample, put in by the constructor, and those that the IDE
// registers. Revoking and Shutdown touch only the second. A lookup goes through the sample's
// first, so a registered service with the same id does not replace it.
class ToolsTable final : public UntypedDispatch<kz::IGSServiceTable> {
public:
    ToolsTable()
    {
        InterlockedIncrement(&g_objects);
        *m_build.GetAddressOf() = new WebBuild(*this);
        // The cast picks one interface of the object, through which the entry gets its IDispatch.
        m_own.push_back({IdText(kz::generic::BuildService), static_cast<kz::IGSBuildService*>(m_build.Get())});
    }

    HRESULT STDMETHODCALLTYPE CountServices(long* count) override
    {
        if (!count)
            return E_POINTER;
        *count = static_cast<long>(m_own.size() + m_given.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE RevokeService(BSTR id) override
    {
        // Removes only what was registered from outside. An id that is null, unknown or one of the
        // sample's own erases nothing and gives E_INVALIDARG.
        return std::erase_if(m_given, [id](const Entry& entry) { return Is(entry, id); }) ? S_OK : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE RegisterService(BSTR id, IDispatch* service) override
    {
        if (!id || !service)
            return E_INVALIDARG;
        // A second registration replaces the first. The result is not looked at, because for a new
        // id there is nothing to revoke.
        RevokeService(id);
        m_given.push_back({TextOf(id), service});
        // The application service is the source of the environment's events, so its arrival is the
        // moment to connect the sink.
        if (TextOf(id) == IdText(kz::generic::ApplicationService))
            Listen(service);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE HasService(BSTR id, VARIANT_BOOL* registered) override
    {
        if (!registered)
            return E_POINTER;
        *registered = Find(id) ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetService(BSTR id, IUnknown** service) override
    {
        if (!service)
            return E_POINTER;
        *service = nullptr;
        // Find lends the pointer; the reference for the caller is added below. For an unknown id
        // the caller gets null.
        IDispatch* found = Find(id);
        if (!found)
            return REGDB_E_CLASSNOTREG;
        found->AddRef();
        *service = found;
        return S_OK;
    }
    // The IDE's services go; the sample's own stay for the next time the IDE takes the table up.
    HRESULT STDMETHODCALLTYPE Shutdown() override
    {
        // The sink is disconnected before the IDE's services are let go. It is kept itself, so
        // Report still tells what it heard.
        StopListening();
        m_given.clear();
        return S_OK;
    }

    // One of the IDE's generic services, while the IDE has the table.
    template <typename Interface>
    ComPtr<Interface> Service(REFGUID id)
    {
        // An unknown id and a service without the wanted interface end alike, in an empty pointer,
        // so callers have one thing to test.
        ComPtr<IUnknown> service;
        ComPtr<Interface> typed;
        const std::wstring text = IdText(id);
        Text name(text);
        if (SUCCEEDED(GetService(name.Get(), service.GetAddressOf())))
            service.As(&typed);
        return typed;
    }
    // Empty when the IDE has not registered its message service or the service has no output to
    // give; callers then do without.
    ComPtr<kz::IGSMessageOutput> Output()
    {
        ComPtr<kz::IGSMessageOutput> output;
        if (const auto messages = Service<kz::IGSMessageService>(kz::generic::MessageService))
            messages->GetMessageOutput(0, 0, output.GetAddressOf());
        return output;
    }
    // Each part starts with "; " because Plugin::GetDescription appends the whole to its own text.
    // With no save heard and nothing built the report is empty.
    std::wstring Report() const
    {
        std::wstring report;
        // Both branches yield a temporary vector, a copy of what was heard or an empty one, and
        // the loop keeps it alive until it ends.
        for (const std::wstring& url : m_sink ? m_sink->Heard() : std::vector<std::wstring>())
            report += L"; tools heard " + url;
        for (const std::wstring& build : m_build->Builds())
            report += L"; built " + build;
        return report;
    }

private:
    struct Entry {
        std::wstring id;
        ComPtr<IDispatch> service;
    };

    ~ToolsTable() override
    {
        StopListening();
        InterlockedDecrement(&g_objects);
    }

    // Ids are compared without regard to case, since the hexadecimal digits of a GUID may be
    // written either way. A null id matches nothing.
    static bool Is(const Entry& entry, BSTR id) { return id && _wcsicmp(entry.id.c_str(), id) == 0; }
    // Returns a pointer without a reference of its own: it is good only as long as its entry stays
    // in the list.
    IDispatch* Find(BSTR id) const
    {
        for (const auto* entries : {&m_own, &m_given}) {
            for (const Entry& entry : *entries) {
                if (Is(entry, id))
                    return entry.service.Get();
            }
        }
        return nullptr;
    }

    // Connects the sink to the application's events and drops an earlier connection first, so that
    // a save is not heard twice. If a step fails, m_point ends up empty, which tells StopListening
    // that there is nothing to undo.
    void Listen(IDispatch* application)
    {
        StopListening();
        ComPtr<IConnectionPointContainer> points;
        if (FAILED(application->QueryInterface(IID_IConnectionPointContainer,
                                               reinterpret_cast<void**>(points.GetAddressOf())))
            || FAILED(points->FindConnectionPoint(__uuidof(kz::IGSApplicationEvents), m_point.GetAddressOf())))
            return;
        // One sink serves every later connection too, so what it heard before is kept.
        if (!m_sink)
            *m_sink.GetAddressOf() = new ToolsSink;
        if (FAILED(m_point->Advise(static_cast<kz::IGSApplicationEvents*>(m_sink.Get()), &m_cookie)))
            m_point.Reset();
    }
    // May be called at any time: the connection point is set only while the sink is connected, and
    // just then is the cookie valid. Clearing it makes a second call do nothing.
    void StopListening()
    {
        if (m_point)
            m_point->Unadvise(m_cookie);
        m_point.Reset();
    }

    ComPtr<WebBuild> m_build;
    std::vector<Entry> m_own;
    std::vector<Entry> m_given;
    ComPtr<IConnectionPoint> m_point;
    ComPtr<ToolsSink> m_sink;
    DWORD m_cookie = 0;
};

// Defined below ToolsTable because it calls the table's Output. It builds nothing: it reads the
// target's name and the configuration's "Output" property, counts the files and reports one line.
HRESULT WebBuild::Build(kz::ITarget* target, kz::IGSConfiguration* configuration, long full,
                        kz::IEnumTargetObjects* files, long)
{
    if (!target || !configuration || !files)
        return E_POINTER;
    Text name, output;
    target->GetName(name.Out());
    ComPtr<kz::IPropertySet> properties;
    // A configuration without properties is no error: the output text stays empty and the line
    // just ends after "into".
    if (SUCCEEDED(configuration->GetProperties(properties.GetAddressOf())) && properties) {
        Text key(L"Output");
        properties->GetString(key.Get(), output.Out());
    }
    size_t count = 0;
    ComPtr<kz::ITargetObject> file;
    // The holder lets go of the last file before it takes the next one, so the walk leaks no
    // reference. Any result but S_OK ends it, a failure as well as the end of the list.
    while (files->NextObject(file.ReleaseAndGetAddressOf()) == S_OK)
        ++count;
    // A full build of a target Shop with 12 files and the output bin gives "Built Shop: 12 files
    // into bin".
    const std::wstring line = std::wstring(full ? L"Built " : L"Brought up to date ") + name.String() + L": "
                              + std::to_wstring(count) + L" files into " + output.String();
    // Recorded before the output window is tried, so the report has the build even when there is
    // no window, which is not an error either.
    m_builds.push_back(line);
    if (const auto out = m_table.Output()) {
        Text text(line);
        out->WriteLine(text.Get(), nullptr);
    }
    return S_OK;
}

// The sample's sheet: a list of greetings that its menu adds to. Its work window answers the IDE's question of what
// the sheet shows.
LRESULT CALLBACK SheetProcedure(HWND work, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The list is the sheet's only child, so it needs no id or stored handle. Messages that come
    // before OpenSheet has made it find null here.
    const HWND list = GetWindow(work, GW_CHILD);
    switch (message) {
    case kz::msg::GetEntry: {
        if (!lParam)
            return 0;
        // The caller owns the structure. wcsncpy fills the rest of its count with nulls, so these
        // short names are terminated. The link is not copied: the argument points at the constant,
        // which is to be neither written nor freed.
        auto& entry = *reinterpret_cast<kz::tagLibEntry*>(lParam);
        wcsncpy(entry.name, kSheetEntry, MAX_PATH - 1);
        wcsncpy(entry.library, kRegistrationName, MAX_PATH - 1);
        entry.argument = const_cast<wchar_t*>(kSheetLink);
        entry.painterCommand = kz::cmd::PluginPainter;
        return TRUE;
    }
    // Nothing of the sheet needs saving: it lets the workspace close, and with it the IDE. A sheet that answers 0
    // keeps every sheet open and the workspace with them.
    case kz::msg::MayCloseWorkspace:
        // The pointer is optional; the answer itself is the TRUE below.
        if (lParam)
            *reinterpret_cast<kz::tagThis**>(lParam) = kz::KZ_GetKzThis();
        return TRUE;
    case WM_SIZE: MoveWindow(list, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE); return 0;
    case WM_COMMAND:
        // Other commands fall through to the 0 below.
        if (LOWORD(wParam) == IDM_SHEET_HELLO)
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Hello from the sample's sheet"));
        return 0;
    default: return 0;
    }
}

// The object that the class factory makes for the shell. SetSite connects it: from the site come
// the shell's services, the events and the place to offer the tools table. The shell then walks
// the menu and toolbar trees and sends the ids it finds there to Exec. Commands that need a
// service return E_FAIL when there is none.
class Plugin final : public UntypedDispatch<kz::IKZPPluginCommands, IObjectWithSite> {
public:
    Plugin() { InterlockedIncrement(&g_objects); }

    HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override
    {
        if (!name)
            return E_POINTER;
        *name = SysAllocString(kDisplayName);
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    // What the plug-in has been asked to do so far.
    HRESULT STDMETHODCALLTYPE GetDescription(BSTR* description) override
    {
        if (!description)
            return E_POINTER;
        // The parts after the first sentence appear only when they have something to say. After
        // one greeting with the text "menu" and nothing else, the whole is: 1 commands run; the
        // last 1 from "menu".
        std::wstring heard;
        for (const std::wstring& url : m_sink ? m_sink->Heard() : std::vector<std::wstring>())
            heard += L"; heard " + url;
        *description =
            Copy(std::to_wstring(m_runs) + L" commands run; the last " + std::to_wstring(m_lastCommand) + L" from \""
                 + m_lastText + L"\"" + (m_lastSaved.empty() ? L"" : L"; saved " + m_lastSaved) + heard
                 + (m_tools ? m_tools->Report() : L"") + (m_result.empty() ? L"" : L"; result " + m_result));
        return *description ? S_OK : E_OUTOFMEMORY;
    }
    // One popup, "Sample", with the greeting and the count of commands run.
    HRESULT STDMETHODCALLTYPE GetMenuItems(kz::IKZPCommandNode** list) override
    {
        if (!list)
            return E_POINTER;
        const auto popup = Node(L"Sa&mple");
        popup->Add(SayHello());
        popup->Add(Node(0L, L"", L""));
        popup->Add(Node(kShowRuns, L"&Commands Run...", L"Shows how many commands the sample plug-in has run"));
        popup->Add(Node(kWalkWorkspace, L"&Walk the Workspace",
                        L"Lists the targets, libraries and entries of the workspace in the output window"));
        popup->Add(Node(kExportSources, L"&Export Sources", L"Writes the source of every entry into files"));
        popup->Add(ToggleView());
        popup->Add(Node(kOpenSheet, L"Sample &Sheet", L"Opens the sample plug-in's sheet"));
        popup->Add(Node(kToolsHello, L"Greet as a &Tools Component",
                        L"Greets the user in the output window, or in the status bar, through the generic services"));
        // The shell gets an unnamed list whose only child is the popup. The local holders go at
        // the end of the method; the reference from CopyTo keeps the root, and the root keeps the
        // rest.
        const auto menu = Node();
        menu->Add(popup);
        return menu.CopyTo(list);
    }
    // One toolbar with the greeting's button.
    HRESULT STDMETHODCALLTYPE GetToolbarItems(kz::IKZPCommandNode** toolbars) override
    {
        if (!toolbars)
            return E_POINTER;
        const auto toolbar = Node(L"Sample");
        toolbar->Add(SayHello());
        toolbar->Add(ToggleView());
        // The entries carry the same id as the box, so Exec can tell one greeting from another
        // only by the text that comes with the command.
        const auto greetings = Node(kGreetings, L"Greetings", L"Chooses a greeting");
        greetings->MakeComboBox();
        for (const wchar_t* greeting : {L"Hello", L"Good morning", L"Good evening"})
            greetings->Add(Node(kGreetings, greeting, L""));
        toolbar->Add(greetings);
        const auto all = Node();
        all->Add(toolbar);
        return all.CopyTo(toolbars);
    }
    HRESULT STDMETHODCALLTYPE Exec(long id, BSTR text, long* result) override
    {
        // Counted and noted before the command runs, so one that fails is in the description too.
        // Ids without a branch below, such as the greeting's, are only noted and succeed.
        ++m_runs;
        m_lastCommand = id;
        m_lastText = text ? text : L"";
        if (result)
            *result = 0;
        // The box counts its own command: shown as the very first, it says 1 commands run; the
        // last 2.
        if (id == kShowRuns) {
            BSTR description = nullptr;
            GetDescription(&description);
            MessageBoxW(GetActiveWindow(), description, kDisplayName, MB_OK | MB_ICONINFORMATION);
            SysFreeString(description);
        }
        if (id == kWalkWorkspace)
            return Walk();
        // The text "service" counts as no folder, so Export then chooses its own beside the first
        // library.
        if (id == kExportSources)
            return Export(m_lastText == L"service" ? L"" : m_lastText);
        if (id == kToolsHello)
            return ToolsHello();
        if (id == kOpenSheet)
            return OpenSheet();
        if (id == kToggleView) {
            // The new state is not stored here. Refresh asks the IDE for it, which also catches a
            // view that was closed in another way.
            const auto application = Service<kz::IKZPApplicationService>(kz::plugin::kApplicationService);
            return application ? application->ToggleToolWindow(kViewDockId) : E_FAIL;
        }
        return S_OK;
    }
    // The view's button is checked while the view shows.
    HRESULT STDMETHODCALLTYPE QueryState(const GUID*, long id, long* state) override
    {
        if (!state)
            return E_POINTER;
        *state = id == kToggleView && m_viewShown ? kz::plugin::kStateChecked : 0;
        return S_OK;
    }
    // The IDE asks for the buttons' states after this: the view may have been closed by its pane's button.
    HRESULT STDMETHODCALLTYPE Refresh() override
    {
        // Starts at 0, so a call that succeeds without giving a pane counts as hidden. A missing
        // service or a failed call counts the same.
        LONG_PTR pane = 0;
        const auto application = Service<kz::IKZPApplicationService>(kz::plugin::kApplicationService);
        m_viewShown = application && SUCCEEDED(application->GetToolWindow(kViewDockId, &pane)) && pane
                      && IsWindowVisible(reinterpret_cast<HWND>(pane));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnObjectSaved(long, BSTR url) override
    {
        // Only the last save is kept here, while the sink keeps a list. Without an address the
        // text is empty and the description leaves it out.
        m_lastSaved = url ? url : L"";
        return S_OK;
    }

    // The host's service container, through which the shell's services are found. The plug-in listens to the
    // environment while it is sited.
    HRESULT STDMETHODCALLTYPE SetSite(IUnknown* site) override
    {
        // The old connection is closed before the site changes. A null site ends there, and a new
        // one is listened to and offered the tools table. Failures of either are not reported, so
        // the plug-in can still be sited when the shell lacks a service.
        StopListening();
        m_site = site;
        if (m_site) {
            Listen();
            OfferTools();
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetSite(REFIID id, void** site) override
    {
        if (!site)
            return E_POINTER;
        *site = nullptr;
        // The query gives the caller a reference of its own, in the interface it asked for.
        return m_site ? m_site->QueryInterface(id, site) : E_FAIL;
    }

private:
    ~Plugin() override
    {
        // Covers a plug-in that is released without its site having been set to null first.
        StopListening();
        InterlockedDecrement(&g_objects);
    }

    // One of the shell's services, by the class id under which the shell handed it to the host.
    template <typename Interface>
    ComPtr<Interface> Service(const wchar_t* classId) const
    {
        // Looks the service up at each call and keeps nothing, so it follows a change of site.
        // Without a site, a container, the service or the wanted interface, the result is empty.
        ComPtr<kz::IKZPServiceContainer> container;
        ComPtr<IUnknown> service;
        ComPtr<Interface> typed;
        Text name(classId);
        if (m_site && SUCCEEDED(m_site.As(&container))
            && SUCCEEDED(container->GetService(name.Get(), service.GetAddressOf())))
            service.As(&typed);
        return typed;
    }

    void Listen()
    {
        // Asks for the application service directly as a container of connection points, since
        // only its events matter here.
        const auto application = Service<IConnectionPointContainer>(kz::plugin::kApplicationService);
        if (!application
            || FAILED(application->FindConnectionPoint(__uuidof(kz::IKZPApplicationEvents), m_point.GetAddressOf())))
            return;
        *m_sink.GetAddressOf() = new EventSink;
        // Without a connection the point is dropped, so that StopListening does not use a cookie
        // that was not given.
        if (FAILED(m_point->Advise(static_cast<kz::IKZPApplicationEvents*>(m_sink.Get()), &m_cookie)))
            m_point.Reset();
    }

    void StopListening()
    {
        if (m_point)
            m_point->Unadvise(m_cookie);
        m_point.Reset();
    }

    ComPtr<kz::IKZPMessageOutput> Output() const
    {
        ComPtr<kz::IKZPMessageOutput> output;
        if (const auto messages = Service<kz::IKZPMessageService>(kz::plugin::kMessageService))
            messages->GetOutput(0, 0, output.GetAddressOf());
        return output;
    }

    // Each target with its path, and each library file with its entries.
    struct Library {
        std::wstring target;
        std::wstring path;
        // Each as its name with its type in brackets, in the order of the library.
        std::vector<std::wstring> entries;
    };

    // Goes down from the workspace service through the workspace, its targets and their files to
    // the entries. A failure above the targets ends it with E_FAIL; further down it costs only its
    // own part: a target whose files cannot be listed is left out, and a library without readable
    // entries is still listed, empty.
    HRESULT Libraries(std::vector<Library>& libraries) const
    {
        const auto service = Service<kz::IKZPWorkspaceService>(kz::plugin::kWorkspaceService);
        ComPtr<kz::IKZPWorkspace> workspace;
        ComPtr<kz::IKZPEnumTargets> targets;
        if (!service || FAILED(service->GetWorkspace(workspace.GetAddressOf()))
            || FAILED(workspace->GetTargets(0, targets.GetAddressOf())))
            return E_FAIL;
        ComPtr<kz::IKZPTarget> target;
        while (targets->Next(target.ReleaseAndGetAddressOf()) == S_OK) {
            Text targetPath;
            target->GetPath(targetPath.Out());
            ComPtr<kz::IKZPEnumTargetObjects> files;
            if (FAILED(target->GetObjects(files.GetAddressOf())))
                continue;
            ComPtr<kz::IKZPTargetObject> file;
            while (files->Next(file.ReleaseAndGetAddressOf()) == S_OK) {
                // Made afresh for each file, because the push at the end of the round moves it
                // away.
                Library library{targetPath.String()};
                Text path;
                file->GetPath(path.Out());
                library.path = path.String();
                ComPtr<kz::IKZPEnumKZObjects> entries;
                ComPtr<kz::IKZPKZObject> entry;
                if (SUCCEEDED(file->GetObjects(entries.GetAddressOf()))) {
                    while (entries->Next(entry.ReleaseAndGetAddressOf()) == S_OK) {
                        Text name, type;
                        entry->GetName(name.Out());
                        entry->GetType(type.Out());
                        library.entries.push_back(name.String() + L" (" + type.String() + L")");
                    }
                }
                libraries.push_back(std::move(library));
            }
        }
        return S_OK;
    }

    // Writes the lines to the output window and keeps them for the description. The status of the
    // search is returned only at the end, so after a failure m_result is emptied and does not show
    // the walk before.
    HRESULT Walk()
    {
        std::vector<Library> libraries;
        const HRESULT found = Libraries(libraries);
        const auto output = Output();
        std::wstring lines;
        const auto say = [&](const std::wstring& line) {
            // The same lines, joined with " | ", become m_result. This does not depend on the
            // output window, so the walk leaves a trace without one.
            lines += (lines.empty() ? L"" : L" | ") + line;
            if (output) {
                Text text(line);
                output->AddMessage(text.Get(), nullptr);
            }
        };
        // An operation shows the output window, and brackets the lines.
        Text title(L"Walking the workspace");
        if (output)
            output->BeginOperation(title.Get(), nullptr);
        for (const Library& library : libraries) {
            say(L"Library " + library.path + L" of " + library.target);
            for (const std::wstring& entry : library.entries)
                say(L"  " + entry);
        }
        if (output)
            output->EndOperation();
        m_result = lines;
        return found;
    }

    // The folder is taken by value because an empty one is replaced below.
    HRESULT Export(std::wstring folder)
    {
        std::vector<Library> libraries;
        KZ_RETURN_IF_FAILED(Libraries(libraries));
        const auto application = Service<kz::IKZPApplicationService>(kz::plugin::kApplicationService);
        if (!application || libraries.empty())
            return E_FAIL;
        if (folder.empty()) {
            const std::wstring& first = libraries.front().path;
            // For a first library C:\work\app.lib the last separator is at index 7, so 8
            // characters stay and the folder is C:\work\sources\.
            folder = first.substr(0, first.find_last_of(L"\\/") + 1) + L"sources\\";
            // The result is ignored, as the folder exists already after a first export. A folder
            // named by the caller is not created here.
            CreateDirectoryW(folder.c_str(), nullptr);
        }
        // One failing library does not stop the others; the last failure is returned. With
        // libraries of 10, 4 and 6 entries of which the second fails, the description says 16 and
        // the command still fails. The count comes from the walk, not from files on disk.
        HRESULT result = S_OK;
        size_t written = 0;
        for (const Library& library : libraries) {
            Text target(library.target), path(library.path), into(folder);
            const HRESULT exported = application->ExportLibrarySources(target.Get(), path.Get(), into.Get());
            if (FAILED(exported))
                result = exported;
            else
                written += library.entries.size();
        }
        m_result = L"exported " + std::to_wstring(written) + L" entries";
        return result;
    }

    // The table goes to the host once, under its own id; the IDE looks for it there.
    void OfferTools()
    {
        ComPtr<kz::IKZPServiceContainer> container;
        if (FAILED(m_site.As(&container)))
            return;
        // The table outlives a change of site and is offered again to the next host, with the
        // builds and saves it has recorded.
        if (!m_tools)
            *m_tools.GetAddressOf() = new ToolsTable;
        const std::wstring id = IdText(kz::generic::ServiceTable);
        Text name(id);
        // The cast chooses the interface under which the host keeps the table.
        container->RegisterService(name.Get(), static_cast<kz::IGSServiceTable*>(m_tools.Get()));
    }

    HRESULT ToolsHello()
    {
        // The table has this service only after the IDE has taken it up and registered its own, so
        // until then the command fails.
        const auto application =
            m_tools ? m_tools->Service<kz::IGSApplicationService>(kz::generic::ApplicationService) : nullptr;
        if (!application)
            return E_FAIL;
        Text title;
        application->GetTitle(title.Out());
        Text line(L"Hello from the sample tools component in " + title.String());
        const auto output = m_tools->Output();
        const HRESULT written = output ? output->WriteLine(line.Get(), nullptr) : E_FAIL;
        // Until the user has opened the output window once, there is none to write to: the greeting itself then goes
        // to the status bar, so that the command is never silent.
        const auto status = m_tools->Service<kz::IGSStatusText>(kz::generic::MessageService);
        Text said(SUCCEEDED(written) ? L"The sample tools component said hello" : line.String());
        const HRESULT shown = status ? status->SetText(said.Get(), 0) : E_NOINTERFACE;
        // One of the two places is enough. Only when both failed does the command, with the
        // output's error, and m_result then keeps its earlier text.
        if (FAILED(written) && FAILED(shown))
            return written;
        m_result = line.String();
        return S_OK;
    }

    // One sheet: a second request brings the first to the front.
    HRESULT OpenSheet()
    {
        kz::tagThis* context = kz::KZ_GetKzThis();
        // Sheets are children of the shell's MDI client window, so without it there is nowhere to
        // open one.
        if (!context || !context->hwndClient)
            return E_FAIL;
        // The handle is not cleared when the user closes the sheet, so IsWindow decides whether it
        // still stands for a window. If not, a new sheet is made below.
        if (m_sheet && IsWindow(m_sheet)) {
            // The message wants the MDI child, which is the parent of the work window kept in
            // m_sheet.
            SendMessageW(context->hwndClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(GetParent(m_sheet)), 0);
            return S_OK;
        }
        // Zeroed, so the fields that are not set below have a defined value.
        kz::tagSheetCreate request{};
        request.title = L"Sample Sheet";
        request.menuId = IDR_SAMPLE_SHEET;
        request.backgroundIndex = COLOR_WINDOW;
        request.procedure = SheetProcedure;
        request.instance = g_module;
        request.kind = kz::SheetKind::Plugin;
        m_sheet = kz::KZ_SheetCreateEx(context, &request);
        if (!m_sheet)
            return E_FAIL;
        // The procedure finds this list as the first child of the work window, so further child
        // windows would have to respect that.
        const HWND list = CreateWindowExW(0, L"LISTBOX", nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 0, 0,
                                          m_sheet, nullptr, g_module, nullptr);
        SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        for (const wchar_t* greeting : {L"Hello", L"Good morning", L"Good evening"})
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(greeting));
        // The sheet got its size before the list existed, so the list is fitted once by hand.
        // Later changes arrive as WM_SIZE.
        RECT area{};
        GetClientRect(m_sheet, &area);
        MoveWindow(list, 0, 0, area.right, area.bottom, TRUE);
        return S_OK;
    }

    ComPtr<IUnknown> m_site;
    ComPtr<ToolsTable> m_tools;
    // The work window of the sheet, which belongs to the shell. It may name a window that is gone.
    HWND m_sheet = nullptr;
    ComPtr<IConnectionPoint> m_point;
    ComPtr<EventSink> m_sink;
    // Valid only while m_point is set.
    DWORD m_cookie = 0;
    // What the last walk, export or tools greeting came to, for the description.
    std::wstring m_result;
    long m_runs = 0;
    // Set by Refresh and read by QueryState.
    bool m_viewShown = false;
    long m_lastCommand = 0;
    std::wstring m_lastText;
    std::wstring m_lastSaved;
};

// The docked view: a list of what it was made for.
class View final : public UntypedDispatch<kz::IKZPView, IOleWindow> {
public:
    View(HWND parent, const std::wstring& name)
    {
        InterlockedIncrement(&g_objects);
        m_window = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 0,
                                   0, parent, nullptr, g_module, nullptr);
        SendMessageW(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        // Both elements have to be of one type for the loop to accept the list, so the first is
        // spelled out as a std::wstring like the joined second.
        for (const std::wstring& line : {std::wstring(L"The sample plug-in's view"), L"Docked as " + name})
            SendMessageW(m_window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }

    HRESULT STDMETHODCALLTYPE GetCaption(BSTR* caption) override
    {
        if (!caption)
            return E_POINTER;
        *caption = SysAllocString(L"Sample View");
        return *caption ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE GetPicture(IUnknown** picture) override
    {
        // The pointer is cleared although the call fails, so that the caller has no stray value to
        // release.
        if (picture)
            *picture = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Show(long show) override
    {
        ShowWindow(m_window, show ? SW_SHOW : SW_HIDE);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Activate() override
    {
        SetFocus(m_window);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Refresh() override
    {
        InvalidateRect(m_window, nullptr, TRUE);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE QueryCommandState(long, long* state) override
    {
        if (state)
            *state = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Exec(long) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE TranslateKey(LONG_PTR, long* handled) override
    {
        if (handled)
            *handled = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Close() override
    {
        // The member is cleared before the window is destroyed, so a second call, such as the
        // destructor's after an explicit Close, does nothing. From then on GetWindow gives null
        // and E_FAIL.
        if (m_window)
            DestroyWindow(std::exchange(m_window, nullptr));
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override
    {
        if (!window)
            return E_POINTER;
        *window = m_window;
        return m_window ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

private:
    ~View() override
    {
        Close();
        InterlockedDecrement(&g_objects);
    }

    HWND m_window = nullptr;
};

// Makes the views that the registration lists below the view service. It keeps no record of them:
// each belongs to its caller.
class ViewService final : public UntypedDispatch<kz::IKZPViewService> {
public:
    ViewService() { InterlockedIncrement(&g_objects); }

    // The parent is the IDE's pane, as an IOleWindow.
    HRESULT STDMETHODCALLTYPE CreateView(BSTR name, IUnknown* parent, long, kz::IKZPView** view) override
    {
        if (!view)
            return E_POINTER;
        *view = nullptr;
        ComPtr<IOleWindow> window;
        HWND pane = nullptr;
        // The view needs a window to live in, so a parent that is null or cannot name its window
        // is refused before anything is made.
        if (!parent || FAILED(parent->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(window.GetAddressOf())))
            || FAILED(window->GetWindow(&pane)))
            return E_INVALIDARG;
        // Compared exactly, with the same constant that DllRegisterServer uses for the view's
        // subkey.
        if (TextOf(name) != kViewName)
            return E_INVALIDARG;
        *view = new (std::nothrow) View(pane, TextOf(name));
        return *view ? S_OK : E_OUTOFMEMORY;
    }

private:
    ~ViewService() override { InterlockedDecrement(&g_objects); }
};

template <typename Made>
class Factory final : public ComObject<IClassFactory> {
public:
    // The query adds the caller's reference and the local holder drops the first one on return. If
    // the object lacks the interface asked for, that last release destroys it. Making an object as
    // part of another is refused.
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID id, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        ComPtr<Made> made;
        *made.GetAddressOf() = new (std::nothrow) Made;
        return made ? made->QueryInterface(id, object) : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

// The size is in bytes and includes the null that the registry expects of a text: "Apartment" has
// 9 characters, so (9 + 1) * 2 = 20 bytes are written. A null name stands for the key's default
// value.
LSTATUS SetText(HKEY key, const wchar_t* name, const std::wstring& text)
{
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

// Creates the key with any missing parents and writes the values in turn. After the first failure
// the rest are skipped, but the key is still closed. What was written before stays.
HRESULT WriteKey(HKEY root, const std::wstring& path,
                 std::initializer_list<std::pair<const wchar_t*, std::wstring>> values)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    LSTATUS status = ERROR_SUCCESS;
    for (const auto& [name, text] : values) {
        if (status == ERROR_SUCCESS)
            status = SetText(key, name, text);
    }
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}

std::wstring ModulePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // A buffer that is too short gives its own size as the length, so only a smaller length is
        // a whole path. A path of 300 characters fills 260, then comes out as 300 of 520. Zero
        // means failure, and the empty text makes DllRegisterServer stop.
        const DWORD length = GetModuleFileNameW(g_module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size())
            return path.substr(0, length);
        path.resize(path.size() * 2);
    }
}

// Relative to the root it is used with, here the current user's. Registering and unregistering
// both build the path here, so they meet the same key.
std::wstring ClassKey(const wchar_t* classId = kServiceClassText)
{
    return std::wstring(L"Software\\Classes\\CLSID\\") + classId;
}

// With its default name this is the plug-in's own entry in the list of services; with
// kViewServiceKey it is the entry of the view service, below which the views are named.
std::wstring ServiceKey(const wchar_t* name = kRegistrationName)
{
    return std::wstring(kProductKey) + L"\\kzplugins\\services\\" + name;
}

// The counterpart of WriteKey for one number, which is stored as a REG_DWORD of four bytes.
HRESULT WriteNumber(HKEY root, const std::wstring& path, const wchar_t* name, DWORD number)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    const LSTATUS status =
        RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}

template <typename Made>
HRESULT MakeFactory(REFIID id, void** object)
{
    // As in CreateInstance, the caller keeps the reference from the query and the local one ends
    // on return.
    ComPtr<Factory<Made>> factory;
    *factory.GetAddressOf() = new (std::nothrow) Factory<Made>;
    return factory ? factory->QueryInterface(id, object) : E_OUTOFMEMORY;
}

} // namespace
} // namespace sample

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) {
        // Stored when the library is loaded, before one of its entry points can need it.
        sample::g_module = module;
        // Nothing here depends on threads starting or ending, so those notices are turned off.
        DisableThreadLibraryCalls(module);
    }
    return TRUE;
}

extern "C" HRESULT STDMETHODCALLTYPE DllGetClassObject(REFCLSID classId, REFIID id, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // The library serves two classes: the plug-in with its commands, and the service that makes
    // its docked view. Both are registered with the path of this same file.
    if (classId == sample::kServiceClass)
        return sample::MakeFactory<sample::Plugin>(id, object);
    if (classId == sample::kViewServiceClass)
        return sample::MakeFactory<sample::ViewService>(id, object);
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT STDMETHODCALLTYPE DllCanUnloadNow()
{
    // COM may unload the library on S_OK, which here means that the counted objects are gone.
    return sample::g_objects == 0 ? S_OK : S_FALSE;
}

// Stops at the first failure and leaves what is already written, which DllUnregisterServer can
// remove. The classes go below the current user, the plug-in lists below the local machine, where
// writing normally needs raised rights. The plug-in's own entry comes last, so it is listed only
// after everything else is in place.
extern "C" HRESULT STDMETHODCALLTYPE DllRegisterServer()
{
    const std::wstring path = sample::ModulePath();
    if (path.empty())
        return SELFREG_E_CLASS;
    // The null name writes the library's path as the default value, where COM looks for it.
    // "Apartment" has COM call each object on the thread that made it, so the objects keep their
    // state without locks.
    if (const HRESULT written = sample::WriteKey(HKEY_CURRENT_USER, sample::ClassKey() + L"\\InprocServer32",
                                                 {{nullptr, path}, {L"ThreadingModel", L"Apartment"}});
        FAILED(written))
        return written;
    KZ_RETURN_IF_FAILED(sample::WriteKey(HKEY_CURRENT_USER,
                                         sample::ClassKey(kz::plugin::kViewService) + L"\\InprocServer32",
                                         {{nullptr, path}, {L"ThreadingModel", L"Apartment"}}));
    // The view service serves the views that its subkeys name.
    const std::wstring views = sample::ServiceKey(kz::plugin::kViewServiceKey);
    KZ_RETURN_IF_FAILED(
        sample::WriteKey(HKEY_LOCAL_MACHINE, views, {{L"Type", L"dockable"}, {L"SRVCID", kz::plugin::kViewService}}));
    // The subkey's name is the one that CreateView accepts.
    const std::wstring view = views + L"\\" + sample::kViewName;
    KZ_RETURN_IF_FAILED(sample::WriteNumber(HKEY_LOCAL_MACHINE, view, L"ID", sample::kViewDockId));
    KZ_RETURN_IF_FAILED(sample::WriteNumber(HKEY_LOCAL_MACHINE, view, L"Side", sample::kViewSide));
    return sample::WriteKey(
        HKEY_LOCAL_MACHINE, sample::ServiceKey(),
        {{L"Type", kz::plugin::kUserType}, {L"Name", sample::kDisplayName}, {L"SRVCID", sample::kServiceClassText}});
}

extern "C" HRESULT STDMETHODCALLTYPE DllUnregisterServer()
{
    // Each tree goes with all its subkeys, the view's among them. The results are ignored, so a
    // registration that was cut short can be removed too, and a second call succeeds although
    // nothing is left.
    RegDeleteTreeW(HKEY_CURRENT_USER, sample::ClassKey().c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, sample::ClassKey(kz::plugin::kViewService).c_str());
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, sample::ServiceKey().c_str());
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, sample::ServiceKey(kz::plugin::kViewServiceKey).c_str());
    return S_OK;
}
