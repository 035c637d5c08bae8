/*
 * Keeps a list of named text clips that are pasted in, dropped in or dragged out, and stores them
 * in the registry. m_clips is the data and the list view mirrors it by index; a new clip lives in
 * m_clips alone until its name is accepted, when Rename stores it. Naming runs through the list's
 * label editing: Add opens the edit box, OnLabelEdited judges the result, and a posted kEditLabel
 * carries on with a message, another try or the description dialog. Until the new clip has a name,
 * AllAreNamed holds up the buttons and drops.
 */
#include "kz/devservices/drag_drop.h"
#include "kz/devservices/selection.h"
#include "kz/runtime/commands.h"
#include "kz/shared/list_controls.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/workspace.h"
#include "shell/toolwindows/clip_description_dialog.h"
#include "shell/toolwindows/clip_store.h"
#include "shell/toolwindows/dropped_data.h"
#include "shell/toolwindows/pane_window.h"
#include "shell/toolwindows/panes.h"
#include "shell/toolwindows/texts.h"
#include "support/clipboard.h"
#include "support/list_view.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr GUID kClipService = MakeGuid("{F884D166-7CA3-11D3-8079-00C04F7947B2}");
// Counted in UTF-16 units: a text of 2048 is accepted, one of 2049 is refused.
constexpr size_t kMaxClipLength = 2048;
constexpr int kButtonSize = 20;
constexpr int kButtonPitch = 22;
constexpr int kIconSize = 16;
// Posted by OnLabelEdited to OnEditLabel: wParam is the row, lParam the text id of the objection
// or 0.
constexpr UINT kEditLabel = WM_APP;

// The order is that of FieldOf's array and of the titles in CreateList; ColumnCount sizes
// m_descending.
enum Column { NameColumn, PreviewColumn, DescriptionColumn, ColumnCount };

struct Button {
    int id;
    TextId tip;
};

// Button i shows picture i of the strip.
constexpr Button kButtons[] = {
    {clip_window::Paste, text::ClipPasteTip},   {clip_window::Copy, text::ClipCopyTip},
    {clip_window::Rename, text::ClipRenameTip}, {clip_window::Delete, text::ClipDeleteTip},
    {clip_window::Modify, text::ClipModifyTip},
};

HIMAGELIST LoadPictures(UINT id, COLORREF clear)
{
    return ImageList_LoadImageW(ThisModule(), MAKEINTRESOURCEW(id), kIconSize, 0, clear, IMAGE_BITMAP,
                                LR_CREATEDIBSECTION);
}

// One list serves every clip window; it lives as long as the library.
HIMAGELIST ButtonPictures()
{
    static const HIMAGELIST pictures = LoadPictures(tool_window_res::ClipButtonPictures, RGB(255, 0, 255));
    return pictures;
}

const std::wstring& FieldOf(const tagClipEntry& clip, int column)
{
    const std::wstring* texts[] = {&clip.name, &clip.text, &clip.description};
    return *texts[column];
}

std::wstring CellText(const tagClipEntry& clip, int column)
{
    return FieldOf(clip, column).substr(0, kMaxClipCellLength);
}

// Names and descriptions sort whole, texts on what their preview shows.
std::wstring_view SortKey(const tagClipEntry& clip, int column)
{
    // Two texts that differ after the first 255 characters look the same in the list and compare
    // as equal. A view avoids copying them for each comparison.
    const std::wstring_view field = FieldOf(clip, column);
    return column == PreviewColumn ? field.substr(0, kMaxClipCellLength) : field;
}

// What a drop on the clip window offers beyond the drop target's own operations.
struct ClipDropTarget : IKZ_DropTarget {
    // The effect of a drag over the window, by the keys held and the effects the source allows.
    virtual DWORD KZ_CALL DropEffect(DWORD keys, DWORD allowed) = 0;
    // Adds a clip from the text of an OLE data object; false when none was added.
    virtual BOOL KZ_CALL DropDataObject(IDataObject* data) = 0;
};

// The clip window: named snippets of text. Row i of its list shows clip i.
class CClip : public ComObject<IKZ_Subscriber>, public ClipDropTarget, public PaneWindow {
public:
    explicit CClip(tagThis* context)
        : PaneWindow(context, L"CClip"),
          m_store(context->services),
          m_events(FindService<ISelectionService>(context->services, service::WorkspaceEvents)),
          m_dragDrop(FindService<IDragDropService>(context->services, kShellDragDropService))
    {
    }

    // What follows CreatePane relies on the window. If that call fails, no reference is added, and
    // the object goes with the caller's pointer.
    HRESULT Create(int id)
    {
        KZ_RETURN_IF_FAILED(CreatePane(id));
        // The window's reference.
        AddRef();
        CreateList();
        CreateButtons();
        m_context->services->Register(kClipService, static_cast<IKZ_Subscriber*>(this));
        if (m_events)
            m_events->Subscribe(this);
        if (m_dragDrop) {
            m_dragDrop->RegisterTarget(m_window, this);
            m_dragDrop->RegisterOleTarget(m_window, this);
        }
        Show(m_store.Load());
        return S_OK;
    }

    // Closing the workspace clears the window and not the registry, so the stored clips come back
    // when one is opened.
    HRESULT KZ_CALL Notify(EventCode code, void*, LONG*) override
    {
        if (code == event::WorkspaceOpened)
            Show(m_store.Load());
        else if (code == event::WorkspaceClosing)
            Show({});
        return S_OK;
    }

    // The subscriber part is the object's identity; the drop-target id answers the drop-target part.
    HRESULT KZ_CALL QueryInterface(REFIID id, void** object) override
    {
        if (!object || id != IID_IKZ_DropTarget)
            return ComObject::QueryInterface(id, object);
        *object = static_cast<IKZ_DropTarget*>(this);
        AddRef();
        return S_OK;
    }
    // Both interface bases declare these, so one override serves both and counts in the same
    // place.
    ULONG KZ_CALL AddRef() override { return ComObject::AddRef(); }
    ULONG KZ_CALL Release() override { return ComObject::Release(); }

    HRESULT KZ_CALL DragEnter(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                              DWORD* effect) override
    {
        // The data is examined once on entering; DragOver then answers from m_textOffered as the
        // mouse moves.
        m_textOffered = TextOfDrag(kind, data).has_value();
        return DragOver(kind, data, keys, x, y, allowed, effect);
    }

    HRESULT KZ_CALL DragOver(DragKind, void*, DWORD keys, int, int, DWORD allowed, DWORD* effect) override
    {
        return Answer(effect, DropEffect(keys, allowed));
    }

    HRESULT KZ_CALL Drop(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed, DWORD* effect) override
    {
        // A refused text must not be taken from its source by a move.
        if (kind == drag::OleData) {
            m_textOffered = DropDataObject(static_cast<IDataObject*>(data));
        } else {
            const auto text = TextOfDrag(kind, data);
            // AllAreNamed comes before Add, so a second unnamed clip cannot arise. The result then
            // decides the effect that DragOver reports: none if nothing was added.
            m_textOffered = text && AllAreNamed() && Add(*text);
        }
        return DragOver(kind, data, keys, x, y, allowed, effect);
    }

    DWORD KZ_CALL DropEffect(DWORD keys, DWORD allowed) override
    {
        // Copy unless Shift asks for a move, then whatever the source allows: with Shift and a
        // source that allows just copying, the answer is copy.
        const DWORD preferred = keys & MK_SHIFT ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
        for (const DWORD candidate :
             std::initializer_list<DWORD>{preferred, DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK}) {
            if (m_textOffered && (allowed & candidate))
                return candidate;
        }
        return DROPEFFECT_NONE;
    }

    BOOL KZ_CALL DropDataObject(IDataObject* data) override
    {
        const auto text = TextOfDrag(drag::OleData, data);
        return text && AllAreNamed() && Add(*text);
    }

private:
    // Gives back the reference taken in Create. It may be the last, so nothing may touch the
    // object afterwards.
    void OnFinalMessage() override { Release(); }

    void CreateList()
    {
        constexpr DWORD kStyle = WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_EDITLABELS;
        m_list = ListView(CreateChild(kSharedListClass, kStyle, WS_EX_CLIENTEDGE, clip_window::List));
        SendMessageW(m_list, WM_SETFONT, AsParam(InterfaceFont()), FALSE);
        for (const TextId title : {text::ClipNameColumn, text::ClipPreviewColumn, text::ClipDescriptionColumn})
            m_list.AddColumn(LoadText(title), 0);

        // The list owns it.
        ListView_SetImageList(m_list, LoadPictures(tool_window_res::ClipRowPictures, RGB(192, 192, 192)), LVSIL_SMALL);
    }

    void CreateButtons() const
    {
        HWND tips = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, ProductTipClass(), nullptr,
                                    WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, m_window, nullptr, ThisModule(), nullptr);
        for (const Button& row : kButtons) {
            HWND button = CreateChild(WC_BUTTONW, WS_VISIBLE | BS_OWNERDRAW, 0, row.id);
            std::wstring tip = LoadText(row.tip);
            SetWindowTextW(button, tip.c_str());
            const TOOLINFOW tool{.cbSize = TTTOOLINFOW_V1_SIZE,
                                 .uFlags = TTF_IDISHWND | TTF_SUBCLASS,
                                 .hwnd = m_window,
                                 .uId = reinterpret_cast<UINT_PTR>(button),
                                 .lpszText = tip.data()};
            SendMessageW(tips, TTM_ADDTOOLW, 0, AsParam(&tool));
        }
    }

    void Layout() override
    {
        // Nothing can be placed before CreateList has run.
        if (!m_list)
            return;
        RECT area = ContentRect();
        for (LONG x = area.left; const Button& row : kButtons) {
            MoveTo(GetDlgItem(m_window, row.id), {x, area.top, x + kButtonSize, area.top + kButtonSize});
            x += kButtonPitch;
        }
        area.top += kButtonSize;
        MoveTo(m_list, area);

        // At a width of 301 a third is 100, so preview and description get 100 each and the name
        // gets 301 - 200 - 4 = 97. The name column thus takes up the remainder of the division,
        // and no width goes below 0.
        const int third = Width(area) / 3;
        ListView_SetColumnWidth(m_list, NameColumn, std::max(Width(area) - 2 * third - 4, 0));
        ListView_SetColumnWidth(m_list, PreviewColumn, std::max(third, 0));
        ListView_SetColumnWidth(m_list, DescriptionColumn, std::max(third, 0));
    }

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_COMMAND: OnCommand(LOWORD(wParam)); return 0;
        case WM_NOTIFY: return wParam == clip_window::List ? OnListNotify(lParam) : 0;
        case WM_DRAWITEM: DrawButton(*FromParam<DRAWITEMSTRUCT>(lParam)); return TRUE;
        case kEditLabel: OnEditLabel(static_cast<int>(wParam), lParam); return 0;
        case WM_DESTROY: OnDestroy(); return 0;
        default: return PaneWindow::OnMessage(message, wParam, lParam);
        }
    }

    void OnDestroy()
    {
        // The window's own reference is held until OnFinalMessage, so the object outlives the
        // references given up here.
        m_context->services->Revoke(kClipService);
        if (m_events)
            m_events->Unsubscribe(this);
        if (m_dragDrop) {
            m_dragDrop->RevokeTarget(m_window);
            m_dragDrop->RevokeOleTarget(m_window);
        }
    }

    static void DrawButton(const DRAWITEMSTRUCT& item)
    {
        const bool pressed = item.itemState & ODS_SELECTED;
        RECT face = item.rcItem;
        DrawEdge(item.hDC, &face, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER,
                 BF_RECT | BF_SOFT | BF_MIDDLE | BF_ADJUST);
        // Centres the picture: (20 - 16) / 2 is 2, and a pressed button shifts it to 3, right and
        // down.
        const int offset = (kButtonSize - kIconSize) / 2 + pressed;
        // Button ids must be consecutive from Paste on, in the order of kButtons, because the
        // difference is the picture's index.
        ImageList_Draw(ButtonPictures(), static_cast<int>(item.CtlID - clip_window::Paste), item.hDC, offset, offset,
                       ILD_TRANSPARENT);
        if (item.itemState & ODS_FOCUS)
            DrawFocusRect(item.hDC, &face);
    }

    LRESULT OnListNotify(LPARAM notification)
    {
        switch (FromParam<NMHDR>(notification)->code) {
        case LVN_ENDLABELEDITW: OnLabelEdited(FromParam<NMLVDISPINFOW>(notification)->item); break;
        case LVN_COLUMNCLICK: SortBy(FromParam<NMLISTVIEW>(notification)->iSubItem); break;
        case LVN_BEGINDRAG:
        case LVN_BEGINRDRAG: DragOut(FromParam<NMLISTVIEW>(notification)->iItem); break;
        case LVN_KEYDOWN:
            // The keys take the buttons' way, so an unnamed clip holds them up as well.
            if (const WORD key = FromParam<NMLVKEYDOWN>(notification)->wVKey; key == VK_F2 || key == VK_DELETE)
                OnCommand(key == VK_F2 ? clip_window::Rename : clip_window::Delete);
        }
        // For an ended label edit, FALSE makes the list discard the typed text; ShowRow has
        // already written the name that counts.
        return FALSE;
    }

    void OnCommand(int id)
    {
        // A new clip is named before anything else is done, deleting it included.
        if (id < clip_window::Paste || id > clip_window::Modify || !AllAreNamed())
            return;
        const int row = m_list.Selected();
        if (id == clip_window::Paste) {
            if (const auto text = Clipboard(m_window).GetText())
                Add(*text);
        } else if (row >= 0) {
            RunOnClip(id, row);
        }
    }

    void RunOnClip(int id, int row)
    {
        switch (id) {
        case clip_window::Copy:
            // The clipboard must hold the text before the frame gets the command to paste it.
            CopyTextToClipboard(m_window, m_clips[row].text);
            SendMessageW(m_context->hwndFrame, cmd::Paste, 0, 0);
            break;
        case clip_window::Rename: EditLabel(row); break;
        case clip_window::Delete: Delete(row); break;
        case clip_window::Modify: Describe(row); break;
        }
    }

    int Tell(TextId message) const
    {
        return MessageBoxW(m_context->hwndFrame, LoadText(message).c_str(), WindowText(m_context->hwndFrame).c_str(),
                           MB_TASKMODAL | MB_ICONWARNING);
    }

    // Replaces data and rows together. The rows are added in the order of m_clips, which keeps row
    // i on clip i.
    void Show(std::vector<tagClipEntry> clips)
    {
        ListView_DeleteAllItems(m_list);
        m_clips = std::move(clips);
        for (size_t i = 0; i < m_clips.size(); ++i)
            ShowRow(m_list.AddRow(L"", 0));
    }

    void ShowRow(int row) const
    {
        for (int column = 0; column < ColumnCount; ++column)
            m_list.SetText(row, column, CellText(m_clips[row], column));
    }

    // The clip exists in memory alone until it is named. It must be in m_clips before ShowRow
    // reads it. True means that it was added, not that it has a name.
    bool Add(const std::wstring& text)
    {
        if (text.size() > kMaxClipLength) {
            Tell(text::ClipTooLong);
            return false;
        }
        m_clips.push_back({.text = text});
        const int row = m_list.AddRow(L"", 0);
        ShowRow(row);
        EditLabel(row);
        return true;
    }

    // Otherwise it sends the user back to the clip that is not.
    bool AllAreNamed() const
    {
        // At most one clip is unnamed, since the callers of Add ask here first, so the first one
        // found is the one to go back to.
        const auto unnamed = std::ranges::find(m_clips, L"", &tagClipEntry::name);
        if (unnamed == m_clips.end())
            return true;
        Tell(text::ClipNameMissing);
        EditLabel(static_cast<int>(unnamed - m_clips.begin()));
        return false;
    }

    void EditLabel(int row) const
    {
        m_list.Select(row);
        // A list view must have the focus before it opens its edit box.
        SetFocus(m_list);
        ListView_EditLabel(m_list, row);
    }

    // The list is still busy with its edit box here, so whatever needs the user waits for a posted message.
    void OnLabelEdited(const LVITEMW& item)
    {
        tagClipEntry& clip = m_clips.at(item.iItem);
        // Read before Rename, which fills in the name.
        const bool isNew = clip.name.empty();
        // A null text means that the edit was cancelled: that is no objection, but a new clip then
        // still has no name.
        const TextId objection = item.pszText ? Rename(clip, item.pszText) : 0;
        ShowRow(item.iItem);
        if (objection || isNew)
            PostMessageW(m_window, kEditLabel, item.iItem, objection);
    }

    void OnEditLabel(int row, LPARAM objection)
    {
        // The clips may have been replaced between posting and arrival.
        if (row >= std::ssize(m_clips))
            return;
        const bool unnamed = m_clips[row].name.empty();
        if (objection) {
            Tell(static_cast<TextId>(objection));
            // An empty name typed for a clip that has one is dropped and the old name stays; other
            // objections open the edit box again.
            if (unnamed || objection != text::ClipNameMissing)
                EditLabel(row);
        } else if (!unnamed) {
            // A new clip was just given its name, so the description is asked for next.
            Describe(row);
        } else if (GetFocus() == m_list) {
            // Cancelled without a name: asked again while the list has the focus, left alone once
            // the user has gone elsewhere.
            EditLabel(row);
        }
    }

    // Why the name is refused, or 0.
    TextId Rename(tagClipEntry& clip, const std::wstring& name) const
    {
        if (name.empty())
            return text::ClipNameMissing;
        // The name becomes a registry key's name, where a backslash would divide a path.
        if (name.find_first_of(L"\\/=' \"") != std::wstring::npos)
            return text::ClipNameInvalid;
        // Registry keys ignore case. From Loop to loop the old key is the same key, so Has would
        // report it as taken, and saving over it would keep the old spelling; it is removed first.
        if (EqualsNoCase(name, clip.name))
            m_store.Remove(clip.name);
        else if (m_store.Has(name))
            return text::ClipNameExists;

        if (FAILED(m_store.Save({name, clip.text, clip.description})))
            return text::ClipNameInvalid;
        // The old key goes after the new one is stored, so a failed save leaves it. A new clip has
        // an empty old name, which Remove ignores.
        if (!EqualsNoCase(name, clip.name))
            m_store.Remove(clip.name);
        clip.name = name;
        return 0;
    }

    void Describe(int row)
    {
        if (EditClipDescription(m_context, m_clips[row])) {
            m_store.Save(m_clips[row]);
            ShowRow(row);
        }
    }

    void Delete(int row)
    {
        const std::wstring name = m_clips[row].name;
        if (!name.empty()
            && MessageBoxW(m_context->hwndFrame, FormatText(text::AskDeleteClip, name).c_str(),
                           LoadText(text::ClipPane).c_str(), MB_TASKMODAL | MB_ICONQUESTION | MB_YESNO)
                   != IDYES)
            return;
        m_store.Remove(name);
        // Row and clip go together, so the rows below keep their clips.
        ListView_DeleteItem(m_list, row);
        m_clips.erase(m_clips.begin() + row);
    }

    void SortBy(int column)
    {
        // std::exchange returns the old flag: the first click on a column sorts upwards, the next
        // downwards, each column for itself.
        const int sign = std::exchange(m_descending[column], !m_descending[column]) ? -1 : 1;
        std::vector<tagClipEntry> clips = m_clips;
        std::ranges::stable_sort(clips, [&](const tagClipEntry& left, const tagClipEntry& right) {
            // Equal keys give 0 in both directions, so the stable sort keeps their order.
            return sign * CompareNoCase(SortKey(left, column), SortKey(right, column)) < 0;
        });
        Show(std::move(clips));
    }

    void DragOut(int row)
    {
        // While this is set TextOfDrag refuses, so a clip dropped back on its own window is not
        // added again.
        const ScopedValue dragging(m_dragging, true);
        DWORD effect = DROPEFFECT_NONE;
        // The resulting effect is not looked at: a move does not delete the clip.
        dev_DragText(m_clips.at(row).text.c_str(), DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, &effect);
    }

    // Library text is taken as it is, while text from an OLE object also has its character
    // references decoded. Other kinds of drag offer nothing.
    std::optional<std::wstring> TextOfDrag(DragKind kind, void* data) const
    {
        if (!data || m_dragging)
            return std::nullopt;
        if (kind == drag::LibraryEntry && static_cast<LibraryEntryDrag*>(data)->text)
            return std::wstring(TextOf(static_cast<LibraryEntryDrag*>(data)->text));
        const auto text = kind == drag::OleData ? DroppedText(*static_cast<IDataObject*>(data)) : std::nullopt;
        return text ? std::optional(DecodeCharacterReferences(*text)) : std::nullopt;
    }

    ClipStore m_store;
    ComPtr<ISelectionService> m_events;
    ComPtr<IDragDropService> m_dragDrop;
    ListView m_list;
    std::vector<tagClipEntry> m_clips;
    bool m_descending[ColumnCount] = {};
    bool m_dragging = false;
    bool m_textOffered = false;
};

} // namespace

// After success the window's reference keeps the object; the temporary pointer goes at once.
HRESULT KZ_CreateClipWindow(tagThis* context, int id)
{
    return MakeCom<CClip>(context)->Create(id);
}

} // namespace kz
