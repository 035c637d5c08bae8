#include "kz/devservices/application.h"
#include "kz/library/object_kinds.h"
#include "kz/runtime/toolbar.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/settings.h"
#include "kz/shell/targets.h"
#include "shell/dialogs/controls.h"
#include "shell/dialogs/open_page.h"
#include "shell/dialogs/texts.h"
#include "support/library.h"
#include "support/path.h"
#include "support/window.h"

namespace kz {
namespace {

using namespace open_control;

struct KindRow {
    ObjectKind kind;
    TextId name;
    // When it is not the kind's own painter.
    CommandId command = 0;
};

constexpr KindRow kOpenKinds[] = {
    {ObjectKind::Application, text::Applications},
    {ObjectKind::Ravelin, text::Ravelins},
    {ObjectKind::Function, text::Functions},
    {ObjectKind::Menu, text::Menus},
    {ObjectKind::Pipeline, text::Pipelines},
    {ObjectKind::Project, text::Projects},
    {ObjectKind::Query, text::Queries},
    {ObjectKind::Structure, text::Structures},
    {ObjectKind::UserObject, text::UserObjects},
    {ObjectKind::Window, text::Windows},
    {ObjectKind::All, text::AllObjects},
};
constexpr KindRow kInheritKinds[] = {
    {ObjectKind::Menu, text::Menus},
    {ObjectKind::UserObject, text::UserObjects},
    {ObjectKind::Window, text::Windows},
    {ObjectKind::All, text::AllObjects},
};
constexpr KindRow kRunKinds[] = {
    {ObjectKind::Ravelin, text::Ravelins, cmd::RunReport},
    {ObjectKind::Window, text::Windows, cmd::RunWindow},
    {ObjectKind::All, text::AllObjects},
};

struct ModeInfo {
    std::span<const KindRow> kinds;
    const wchar_t* selectionSetting;
    EntryAction action;
};

// By OpenMode.
constexpr ModeInfo kModes[] = {
    {kOpenKinds, L"OpenSelection", EntryAction::Open},
    {kInheritKinds, L"InheritSelection", EntryAction::Inherit},
    {kRunKinds, L"RunSelection", EntryAction::Run},
};

// A library that has been packed for delivery holds no sources.
bool IsCompiledLibrary(const std::wstring& path)
{
    return EndsWithNoCase(path, L".kzd") || EndsWithNoCase(path, L".dll");
}

// The objects of the chosen kind in the selected libraries of a target.
class ObjectPage : public OpenPage {
public:
    ObjectPage(HWND dialog, OpenMode mode)
        : OpenPage(dialog), m_mode(mode), m_info(kModes[static_cast<size_t>(mode)]), m_list(Item(Objects))
    {
        ListView_SetImageList(m_list, SmallImages(KZ_GetContext()), LVSIL_SMALL);
        m_list.AddColumn(LoadText(text::ObjectColumn), 0);
        m_list.AddColumn(LoadText(text::CommentsColumn), 0);
        for (const TextId editor : {text::UsingPainter, text::UsingSourceEditor})
            Send(Using, CB_ADDSTRING, 0, AsParam(LoadText(editor).c_str()));
        Send(Using, CB_SETCURSEL, 0);
    }

    void Show(tagThis* context) override
    {
        m_context = context;
        SetLabels(text::LibrariesLabel, text::ObjectNameLabel, text::ObjectTypeLabel);
        ShowItems({Libraries, Objects}, true);
        ShowItems({UsingLabel, Using}, m_mode == OpenMode::Open);
        const int rest = ClientRect(m_list).right - GetSystemMetrics(SM_CXVSCROLL) - kNameWidth;
        RestoreColumns(kColumnsSetting, Format(L"%d,%d", kNameWidth, rest));
        FillKinds();
        FillLibraries();
    }

    void Hide() override
    {
        SaveColumns(kColumnsSetting);
        ShowItems({Libraries, Objects, UsingLabel, Using}, false);
    }

    ListView List() const override { return m_list; }

    void OnCommand(int id, int code) override
    {
        if (id == Name && code == EN_CHANGE)
            UpdateOK();
        else if (id == Libraries && code == LBN_SELCHANGE)
            OnLibrariesChanged();
        else if (id == Types && code == CBN_SELENDOK)
            OnKindChanged();
    }

    void OnNotify(const NMHDR& header) override
    {
        const LPARAM notification = AsParam(&header);
        switch (header.idFrom == Objects ? header.code : 0) {
        case LVN_GETDISPINFOW: Describe(FromParam<NMLVDISPINFOW>(notification)->item); break;
        case LVN_ODFINDITEMW: OnTypeAhead(*FromParam<NMLVFINDITEMW>(notification)); break;
        case LVN_COLUMNCLICK: OnColumnClick(FromParam<NMLISTVIEW>(notification)->iSubItem); break;
        case LVN_ITEMCHANGED:
        case LVN_ODSTATECHANGED: OnListSelection(); break;
        case NM_DBLCLK: PostMessageW(m_dialog, WM_COMMAND, IDOK, 0); break;
        }
    }

    void DrawItem(const DRAWITEMSTRUCT& item) const override
    {
        UINT shown = item.itemState & ODS_SELECTED ? picture::SelectedLibrary : picture::Library;
        if (item.CtlID == Types) {
            const auto* kind =
                item.itemID < m_info.kinds.size() ? FindObjectKind(m_info.kinds[item.itemID].kind) : nullptr;
            shown = kind ? kind->picture : 0;
        }
        PictureItem{SmallImages(m_context->services), PictureIndex(m_context->services, shown)}.Draw(item);
    }

    std::vector<tagLibEntry> Accept() override
    {
        std::vector<tagLibEntry> entries;
        const bool asSource = m_mode == OpenMode::Open && Send(Using, CB_GETCURSEL) == 1;
        for (const Object* object : NamedObjects()) {
            if (object->kind->kind == ObjectKind::Application
                && !EqualsNoCase(object->name, m_context->appRecord->name)) {
                ShowMessage(m_context, m_dialog, MB_ICONERROR, text::NotTheTargetsApplication, object->name);
                return {};
            }
            tagLibEntry& entry = entries.emplace_back();
            CopyText(entry.name, object->name);
            CopyText(entry.library, m_libraries[object->library]);
            entry.action = asSource ? EntryAction::OpenSource : m_info.action;
            entry.painterCommand = object->command;
        }
        return entries;
    }

private:
    static constexpr int kNameWidth = 160;
    static constexpr wchar_t kColumnsSetting[] = L"KZColumns";
    static constexpr wchar_t kKindSetting[] = L"KZFilter";

    struct Object {
        std::wstring name;
        std::wstring comment;
        size_t library;
        // Rows of the table of kinds compare by their rank.
        const ObjectKindInfo* kind;
        CommandId command;
    };

    void FillKinds() const
    {
        Send(Types, CB_RESETCONTENT);
        for (const KindRow& row : m_info.kinds)
            Send(Types, CB_ADDSTRING, 0, AsParam(LoadText(row.name).c_str()));

        // With nothing remembered, or a damaged number, the first kind.
        const int last = static_cast<int>(m_info.kinds.size()) - 1;
        const LRESULT named = Send(Types, CB_FINDSTRINGEXACT, 0, AsParam(OpenSetting(m_context, kKindSetting).c_str()));
        const int stored = ParseInt(OpenSetting(m_context, m_info.selectionSetting)).value_or(0);
        Send(Types, CB_SETCURSEL, named != CB_ERR ? named : stored < 0 || stored > last ? 0 : stored);
    }

    void FillLibraries()
    {
        m_libraries = LibrariesOf(FindService<IKZ_Target>(m_context->services).Get());
        if (m_mode != OpenMode::Inherit && m_libraries.size() > 1)
            std::erase_if(m_libraries, IsCompiledLibrary);

        KZStringPtr remembered;
        dev_GetSelectedLibraries(m_context, remembered.Out());
        if (remembered.View().empty())
            dev_GetDefaultLibrary(m_context, remembered.Out());
        const std::vector<std::wstring> selected = SplitLibraryList(remembered.View());

        Send(Libraries, LB_RESETCONTENT);
        for (const std::wstring& library : m_libraries)
            Send(Libraries, LB_SETSEL, std::ranges::count(selected, library),
                 Send(Libraries, LB_ADDSTRING, 0, AsParam(library.c_str())));
        FitListBoxWidth(Item(Libraries), PictureItem::kTextIndent);
        OnLibrariesChanged();
    }

    bool IsLibrarySelected(size_t index) const { return Send(Libraries, LB_GETSEL, index) > 0; }

    void OnLibrariesChanged()
    {
        std::vector<std::wstring> selected;
        for (size_t i = 0; i < m_libraries.size(); ++i) {
            if (IsLibrarySelected(i))
                selected.push_back(m_libraries[i]);
        }
        if (selected.empty())
            return;
        dev_SetSelectedLibraries(m_context, Join(selected, L";").c_str());
        OnKindChanged();
    }

    void OnKindChanged()
    {
        const size_t index = Send(Types, CB_GETCURSEL);
        const KindRow& chosen = m_info.kinds[index];
        PutOpenSetting(m_context, m_info.selectionSetting, std::to_wstring(index));
        PutOpenSetting(m_context, kKindSetting, LoadText(chosen.name));

        const WaitCursor wait;
        m_list.Select(-1);
        m_objects.clear();
        for (size_t library = 0; library < m_libraries.size(); ++library) {
            if (IsLibrarySelected(library))
                FillFromLibrary(library,
                                chosen.kind == ObjectKind::All ? m_info.kinds.first(index) : std::span(&chosen, 1));
        }
        ListView_SetItemCountEx(m_list, m_objects.size(), 0);
        SortList(0);
        SelectRecentObject(FindObjectKind(chosen.kind));
        UpdateOK();
    }

    void FillFromLibrary(size_t index, std::span<const KindRow> kinds)
    {
        const std::wstring& path = m_libraries[index];
        const auto extension =
            IsCompiledLibrary(path) ? &ObjectKindInfo::compiledExtension : &ObjectKindInfo::sourceExtension;
        for (const LibraryEntry& entry : Library(path, LibMode::Read).Entries()) {
            for (const KindRow& row : kinds) {
                const ObjectKindInfo* kind = FindObjectKind(row.kind);
                if (EndsWithNoCase(entry.name, kind->*extension) && MayList(*kind, StemOf(entry.name), path))
                    m_objects.push_back({StemOf(entry.name), entry.comment, index, kind,
                                         row.command ? row.command : kind->painterCommand});
            }
        }
    }

    bool MayList(const ObjectKindInfo& kind, const std::wstring& name, const std::wstring& library) const
    {
        BOOL deployable = TRUE;
        if (kind.kind == ObjectKind::Project) {
            const auto target = FindService<IKZ_KZTarget>(m_context->services, IID_IKZ_Target);
            target->IsDeployableProject(nullptr, KZStringPtr(name), KZStringPtr(library), &deployable);
        }
        return deployable;
    }

    void OnColumnClick(int column)
    {
        m_clicks = (m_clicks + 1) % 4;
        const std::wstring names = WindowText(Item(Name));
        m_list.Select(-1);
        SortList(column);
        SetWindowTextW(Item(Name), names.c_str());
    }

    // Clicks on a column go round: by kind and name, the reverse, by name alone, the reverse.
    void SortList(int column)
    {
        const int phase = column == std::exchange(m_sortColumn, column) ? m_clicks : 0;
        const auto less = [&](const Object& left, const Object& right) {
            if (column == 1)
                return CompareNoCase(left.comment, right.comment) < 0;
            return phase < 2 && left.kind != right.kind ? left.kind < right.kind
                                                        : CompareNoCase(left.name, right.name) < 0;
        };
        std::ranges::stable_sort(m_objects,
                                 [&](const Object& a, const Object& b) { return phase % 2 ? less(b, a) : less(a, b); });

        m_rowsByName.clear();
        for (int row = 0; const Object& object : m_objects)
            m_rowsByName.emplace(ToLower(object.name), row++);
        InvalidateRect(m_list, nullptr, TRUE);
    }

    void SelectRecentObject(const ObjectKindInfo* kind) const
    {
        wchar_t name[MAX_PATH] = {};
        KZ_ObjectGetRecent(m_context, name, MAX_PATH, kind ? kind->painterCommand : 0);
        const auto recent = m_rowsByName.find(ToLower(name));
        m_list.Select(recent == m_rowsByName.end() ? 0 : recent->second);
    }

    void Describe(LVITEMW& item) const
    {
        const Object& object = m_objects.at(item.iItem);
        if (item.mask & LVIF_TEXT)
            CopyText(item.pszText, item.cchTextMax, item.iSubItem == 0 ? object.name : object.comment);
        if (item.mask & LVIF_IMAGE)
            item.iImage = PictureIndex(m_context->services, object.kind->picture);
    }

    void OnTypeAhead(const NMLVFINDITEMW& search) const
    {
        LRESULT found = -1;
        for (size_t step = 0; found < 0 && step < m_objects.size(); ++step) {
            const size_t row = (search.iStart + step) % m_objects.size();
            if (StartsWithNoCase(m_objects[row].name, OrEmpty(search.lvfi.psz)))
                found = static_cast<LRESULT>(row);
        }
        SetWindowLongPtrW(m_dialog, DWLP_MSGRESULT, found);
    }

    void OnListSelection() const
    {
        std::vector<std::wstring> names;
        for (const int row : m_list.SelectedRows())
            names.push_back(m_objects.at(row).name);
        ShowNames(names);
    }

    // Empty unless every name in the field is in the list. Of two objects of one name, the selected one is meant.
    std::vector<const Object*> NamedObjects() const
    {
        std::unordered_map<std::wstring, int> selected;
        for (const int row : m_list.SelectedRows())
            selected.emplace(ToLower(m_objects.at(row).name), row);

        std::vector<const Object*> objects;
        for (const std::wstring& name : Split(ToLower(ReplaceAll(WindowText(Item(Name)), L"\"", L" ")), L' ')) {
            const auto& rows = selected.contains(name) ? selected : m_rowsByName;
            if (const auto found = rows.find(name); found != rows.end() && found->second < std::ssize(m_objects))
                objects.push_back(&m_objects[found->second]);
            else if (!name.empty())
                return {};
        }
        return objects;
    }

    void UpdateOK() const { EnableWindow(Item(IDOK), !NamedObjects().empty()); }

    OpenMode m_mode;
    const ModeInfo& m_info;
    ListView m_list;
    std::vector<std::wstring> m_libraries;
    // Row by row.
    std::vector<Object> m_objects;
    std::unordered_map<std::wstring, int> m_rowsByName;
    int m_clicks = 0;
    int m_sortColumn = 0;
};

} // namespace

std::unique_ptr<OpenPage> MakeObjectPage(HWND dialog, OpenMode mode)
{
    return std::make_unique<ObjectPage>(dialog, mode);
}

} // namespace kz
