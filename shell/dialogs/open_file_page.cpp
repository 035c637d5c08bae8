#include "kz/shared/keys.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/targets.h"
#include "kz/shell/util.h"
#include "shell/dialogs/browse_host.h"
#include "shell/dialogs/controls.h"
#include "shell/dialogs/open_page.h"
#include "shell/dialogs/resource_ids.h"
#include "shell/dialogs/texts.h"
#include "shell/workspace/object_keys.h"
#include "support/com_object.h"
#include "support/file.h"
#include "support/path.h"
#include "support/string_ptr.h"
#include "support/window.h"

#include <shlobj.h>

namespace kz {
namespace {

using namespace open_control;

// String objects: the folder last browsed without a target (in the root table), and with a web target (in the
// target's table).
constexpr GUID kLastFolder = MakeGuid("{00E541CF-AF00-11D1-BB3E-000086095DDA}");
constexpr GUID kLastTargetFolder = MakeGuid("{00E541CE-AF00-11D1-BB3E-000086095DDA}");
constexpr wchar_t kNoWarningValue[] = L"NoWarningWhenOutsideSourcePath";

// The source folder of a web or JSP target, whose files the page offers; none for any other table.
ComPtr<IKZ_WebTarget> WebTargetOf(IKZ_ServiceTable* services)
{
    // A JSP target answers its own id with the same layout.
    ComPtr<IKZ_WebTarget> web;
    if (const auto target = FindService<IKZ_Target>(services)) {
        if (FAILED(target->QueryInterface(IID_IKZ_WebTarget, reinterpret_cast<void**>(web.GetAddressOf()))))
            target->QueryInterface(IID_IKZ_JSPTarget, reinterpret_cast<void**>(web.GetAddressOf()));
    }
    return web;
}

enum PlaceImage { Computer, FixedDrive, NetworkDrive, RemovableDrive, CdDrive, Folder, OpenFolder, PlaceImageCount };

PlaceImage ImageOfDrive(const std::wstring& root)
{
    switch (GetDriveTypeW(root.c_str())) {
    case DRIVE_REMOVABLE: return RemovableDrive;
    case DRIVE_REMOTE: return NetworkDrive;
    case DRIVE_CDROM: return CdDrive;
    default: return FixedDrive;
    }
}

// Plain files, for when no target with libraries is chosen.
class FilePage : public OpenPage {
public:
    FilePage(HWND dialog, tagThis* root, const RECT& place)
        : OpenPage(dialog),
          m_browse(root->services, BrowseHost::Shape::List, Item(Objects), place,
                   [this](EventCode code) { OnBrowseEvent(code); }),
          m_images(ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, PlaceImageCount, 0))
    {
        for (UINT image = 0; image < PlaceImageCount; ++image) {
            const HANDLE icon =
                LoadImageW(ThisModule(), MAKEINTRESOURCEW(IDI_PLACE_COMPUTER + image), IMAGE_ICON, 16, 16, LR_SHARED);
            ImageList_AddIcon(m_images.get(), static_cast<HICON>(icon));
        }
        ShowWindow(m_browse.Frame(), SW_HIDE);
    }

    void Show(tagThis* context) override
    {
        m_context = context;
        m_webTarget = WebTargetOf(context->services);
        SetLabels(text::LookInLabel, text::FileNameLabel, text::FileTypeLabel);
        ShowItems({LookIn, Up, NewFolder}, true);
        ShowWindow(m_browse.Frame(), SW_SHOWNA);
        RestoreColumns(kColumnsSetting, L"250,100,150,150,100");
        FillFileFilters();
        ShowNames({});
        BrowseTo(StartFolder());
    }

    void Hide() override
    {
        SaveColumns(kColumnsSetting);
        ShowItems({LookIn, Up, NewFolder}, false);
        ShowWindow(m_browse.Frame(), SW_HIDE);
    }

    ListView List() const override { return ListView(m_browse.Control()); }

    void OnCommand(int id, int code) override
    {
        if (id == Name && code == EN_CHANGE)
            UpdateOK();
        else if (id == Types && code == CBN_SELENDOK)
            OnFilterChanged();
        else if (id == LookIn && code == CBN_SELENDOK)
            BrowseTo(m_places.at(Send(LookIn, CB_GETCURSEL)).path);
        else if (id == Up)
            BrowseTo(FileNameOf(m_folder).empty() ? L"" : FolderOf(m_folder));
        else if (id == NewFolder)
            m_browse->NewFolder();
    }

    void DrawItem(const DRAWITEMSTRUCT& item) const override
    {
        constexpr int kLevelIndent = 8;
        if (item.CtlID != LookIn || item.itemID >= m_places.size())
            return PictureItem().Draw(item);
        const Place& place = m_places[item.itemID];
        const bool open = place.image == Folder && (item.itemState & ODS_SELECTED);
        PictureItem{m_images.get(), open ? OpenFolder : place.image,
                    item.itemState & ODS_COMBOBOXEDIT ? 0 : place.level * kLevelIndent}
            .Draw(item);
    }

    std::vector<tagLibEntry> Accept() override
    {
        if (WindowText(Item(Name)).empty() && IsFolderSelected())
            BrowseTo(m_browse.Selection().front().path);

        std::vector<tagLibEntry> entries;
        for (const std::wstring& name : Split(WindowText(Item(Name)), L'"')) {
            if (Trim(name).empty())
                continue;
            const std::wstring path = MakeAbsolute(std::wstring(Trim(name)), m_folder);
            if (FileExists(path) && !IsInSourceFolder(path))
                continue;
            if (!IsFileToOpen(path))
                return {};
            CopyText(entries.emplace_back(tagLibEntry{.action = EntryAction::File}).library, path);
        }
        return entries;
    }

private:
    static constexpr wchar_t kColumnsSetting[] = L"WebColumns";
    static constexpr wchar_t kFilterSetting[] = L"WebFilter";

    // An item of the Look In box.
    struct Place {
        std::wstring path;
        int level;
        PlaceImage image;
    };

    const GUID& FolderId() const { return m_webTarget ? kLastTargetFolder : kLastFolder; }

    std::wstring SourceFolder() const
    {
        KZStringPtr root;
        return m_webTarget && SUCCEEDED(m_webTarget->GetRoot(root.Out())) ? root.ToString() : L"";
    }

    std::wstring StartFolder() const
    {
        if (const auto last = FindService<IKZ_String>(m_context->services, FolderId()))
            return std::wstring(TextOf(last.Get()));
        if (m_webTarget)
            return SourceFolder();
        const std::wstring workspace = PathOf(FindService<IKZ_Workspace>(m_context->services).Get());
        return workspace.empty() ? L"c:\\" : FolderOf(workspace);
    }

    void FillFileFilters()
    {
        m_filters = Split(LoadText(text::AllFilesFilter), L',');
        Send(Types, CB_RESETCONTENT);
        for (size_t name = 0; name + 1 < m_filters.size(); name += 2)
            Send(Types, CB_ADDSTRING, 0, AsParam(m_filters[name].c_str()));
        const LRESULT stored =
            Send(Types, CB_FINDSTRINGEXACT, 0, AsParam(OpenSetting(m_context, kFilterSetting).c_str()));
        Send(Types, CB_SETCURSEL, std::max<LRESULT>(stored, 0));
        OnFilterChanged();
    }

    void OnFilterChanged() const
    {
        const size_t name = 2 * Send(Types, CB_GETCURSEL);
        m_browse->SetFilter(m_filters.at(name + 1).c_str());
        PutOpenSetting(m_context, kFilterSetting, m_filters[name]);
    }

    // By value: it may be one of the places, which are made anew.
    void BrowseTo(std::wstring folder)
    {
        const WaitCursor wait;
        m_folder = m_browse.ShowFolder(folder) ? std::move(folder) : L"";
        if (m_folder.empty())
            m_browse.ShowFolder(m_folder);
        m_context->services->Register(FolderId(), KZStringPtr(m_folder));
        FillLookIn();
        UpdateOK();
    }

    void FillLookIn()
    {
        m_places.clear();
        Send(LookIn, CB_RESETCONTENT);
        AddPlace(LoadText(text::MyComputer), {L"", 0, Computer});
        const std::wstring ownDrive = ToUpper(m_folder.substr(0, 2)) + L"\\";
        for (const std::wstring& root : Drives()) {
            AddPlace(root, {root, 1, ImageOfDrive(root)});
            if (!EqualsNoCase(root, ownDrive))
                continue;
            for (const std::wstring& name : Split(m_folder.substr(std::min(root.size(), m_folder.size())), L'\\')) {
                const std::wstring path = JoinPath(m_places.back().path, name);
                AddPlace(NameOnDisk(path, name), {path, m_places.back().level + 1, Folder});
            }
        }
    }

    // As the shell's drives folder lists them, each "X:\".
    static std::vector<std::wstring> Drives()
    {
        std::vector<std::wstring> drives;
        ComPtr<IShellFolder> desktop;
        PIDLIST_ABSOLUTE computer = nullptr;
        if (FAILED(SHGetDesktopFolder(&desktop))
            || FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer)))
            return drives;
        ComPtr<IShellFolder> folder;
        ComPtr<IEnumIDList> items;
        if (SUCCEEDED(desktop->BindToObject(computer, nullptr, IID_PPV_ARGS(&folder)))
            && folder->EnumObjects(nullptr, SHCONTF_FOLDERS, &items) == S_OK) {
            for (PITEMID_CHILD item = nullptr; items->Next(1, &item, nullptr) == S_OK;) {
                STRRET name{};
                wchar_t text[MAX_PATH] = L"";
                if (SUCCEEDED(folder->GetDisplayNameOf(item, SHGDN_FORPARSING, &name))
                    && SUCCEEDED(StrRetToBufW(&name, item, text, MAX_PATH)) && std::wstring_view(text).ends_with(L'\\'))
                    drives.emplace_back(text);
                CoTaskMemFree(item);
            }
        }
        CoTaskMemFree(computer);
        return drives;
    }

    // The folder's name as the file system spells it.
    static std::wstring NameOnDisk(const std::wstring& path, const std::wstring& name)
    {
        WIN32_FIND_DATAW found{};
        const HANDLE search = FindFirstFileW(path.c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return name;
        FindClose(search);
        return found.cFileName;
    }

    void AddPlace(const std::wstring& label, Place place)
    {
        const bool current = EqualsNoCase(place.path, m_folder);
        m_places.push_back(std::move(place));
        const LRESULT index = Send(LookIn, CB_ADDSTRING, 0, AsParam(label.c_str()));
        if (current)
            Send(LookIn, CB_SETCURSEL, index);
    }

    bool IsFolderSelected() const
    {
        const std::vector<BrowsePlace> selection = m_browse.Selection();
        return selection.size() == 1 && selection.front().IsFolder();
    }

    void UpdateOK() const { EnableWindow(Item(IDOK), GetWindowTextLengthW(Item(Name)) > 0 || IsFolderSelected()); }

    void OnBrowseEvent(EventCode code) const
    {
        std::vector<std::wstring> names;
        for (const BrowsePlace& place : m_browse.Selection()) {
            if (!place.IsFolder())
                names.push_back(place.label);
        }
        ShowNames(names);
        UpdateOK();
        if (code == event::BrowseItemActivated)
            PostMessageW(m_dialog, WM_COMMAND, IDOK, 0);
    }

    // A file outside a web target's source folder is opened when the user agrees, or has said not to ask.
    bool IsInSourceFolder(const std::wstring& path) const
    {
        if (!m_webTarget)
            return true;
        const std::wstring root = SourceFolder();
        if (root.empty())
            return false;
        if (StartsWithNoCase(JoinPath(FolderOf(path), L""), JoinPath(root, L"")))
            return true;
        const Key settings = FindKeyService(m_context->services, service::TargetKeyRead);
        if (!settings)
            return false;
        if (settings.Text(kNoWarningValue) == L"1")
            return true;
        FileNotInTargetWarning warning{m_context, FALSE};
        DialogBoxParamW(ThisModule(), MAKEINTRESOURCEW(IDD_OUTSIDE_SOURCE), m_dialog, KZ_FileNotInTarget,
                        AsParam(&warning));
        return warning.accepted;
    }

    // A folder is entered instead, and a pattern becomes the filter.
    bool IsFileToOpen(const std::wstring& path)
    {
        if (FileExists(path))
            return KZ_OpenFile(path.c_str(), FALSE);

        const bool isPattern = path.find_first_of(L"*?") != std::wstring::npos;
        const std::wstring folder = isPattern ? FolderOf(path) : path;
        if (!FolderExists(folder)) {
            ShowMessage(m_context, m_dialog, MB_ICONERROR, text::FileNotFound, path);
            return false;
        }
        if (isPattern)
            m_browse->SetFilter(FileNameOf(path).c_str());
        BrowseTo(folder);
        ShowNames({});
        return false;
    }

    BrowseHost m_browse;
    ComPtr<IKZ_WebTarget> m_webTarget;
    UniqueImageList m_images;
    std::wstring m_folder;
    std::vector<Place> m_places;
    // Names and their patterns, in turn.
    std::vector<std::wstring> m_filters;
};

} // namespace

std::unique_ptr<OpenPage> MakeFilePage(HWND dialog, tagThis* root, const RECT& place)
{
    return std::make_unique<FilePage>(dialog, root, place);
}

INT_PTR CALLBACK KZ_FileNotInTarget(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        KZ_UtilDlgBoxCenter(nullptr, dialog);
        return TRUE;
    }
    if (message != WM_COMMAND || (wParam != IDOK && wParam != IDCANCEL))
        return FALSE;

    auto& warning = *FromParam<FileNotInTargetWarning>(GetWindowLongPtrW(dialog, DWLP_USER));
    FindKeyService(warning.targetContext->services, service::TargetKeyWrite)
        .SetText(L"NoWarningWhenOutsideSourcePath",
                 IsDlgButtonChecked(dialog, IDC_OUTSIDE_SOURCE_NOT_AGAIN) ? L"1" : L"0");
    warning.accepted = wParam == IDOK;
    return EndDialog(dialog, 0);
}

} // namespace kz
