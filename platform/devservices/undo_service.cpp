/*
 * Keeps the undo and redo history as two stacks of steps whose last element is the next to replay.
 * Items arrive through Add, either as steps of their own or into an open group, which becomes a
 * single step when it is sealed. Successive items can merge into the last step while a run is
 * open. Replaying moves a step from one stack to the other, and a new item empties the redo stack.
 */
#include "kz/devservices/undo.h"
#include "support/com_object.h"
#include "support/string_ptr.h"

#include <ranges>
#include <string>
#include <utility>
#include <vector>

namespace kz {
namespace {

using UndoItems = std::vector<ComPtr<IKZ_Undo>>;

// Newest first, since a later item may refer to an object that an earlier one keeps alive. The list is
// emptied beforehand because a dying item may call back into the service.
void Discard(UndoItems& items)
{
    for (UndoItems dying = std::exchange(items, {}); !dying.empty();)
        dying.pop_back();
}

// Merging needs both items to support IKZ_UndoCombine and the earlier one to agree. On success the
// earlier item stands for both, so the caller drops the later one. A null earlier item counts as a
// refusal.
bool Combine(IKZ_Undo* earlier, IKZ_Undo* item)
{
    ComPtr<IKZ_UndoCombine> last, later;
    BOOL can = FALSE;
    return earlier && SUCCEEDED(earlier->QueryInterface(IID_PPV_ARGS(&last)))
           && SUCCEEDED(item->QueryInterface(IID_PPV_ARGS(&later))) && SUCCEEDED(last->CanCombine(later.Get(), &can))
           && can && SUCCEEDED(last->Combine(later.Get()));
}

bool CombineWithLast(const UndoItems& items, IKZ_Undo* item)
{
    return !items.empty() && Combine(items.back().Get(), item);
}

// The items of one group, as one step.
class GroupStep : public ComObject<IKZ_Undo> {
public:
    GroupStep(std::wstring description, UndoItems items)
        : m_description(std::move(description)), m_items(std::move(items))
    {
    }
    // Left to itself the vector would not promise to release the newest item first.
    ~GroupStep() override { Discard(m_items); }

    HRESULT KZ_CALL Undo() override
    {
        // The items are undone in the reverse of the order in which they were added. The first
        // failure ends the step and is returned, and Replay then leaves the step on its stack.
        for (const auto& item : m_items | std::views::reverse)
            KZ_RETURN_IF_FAILED(item->Undo());
        return S_OK;
    }

    HRESULT KZ_CALL Redo() override
    {
        for (const auto& item : m_items)
            KZ_RETURN_IF_FAILED(item->Redo());
        return S_OK;
    }

    HRESULT KZ_CALL GetDescription(IKZ_String** description) override
    {
        return shr_StrObjCreate(m_description.c_str(), description);
    }

private:
    std::wstring m_description;
    UndoItems m_items;
};

class UndoService : public ComObject<IUndoService> {
public:
    ~UndoService() override { Clear(); }

    HRESULT KZ_CALL Add(IKZ_Undo* item) override
    {
        if (!item)
            return E_POINTER;
        // Undoing a change may make the changed object record it again; such items must not enter
        // the history.
        if (m_suspended || m_replaying)
            return S_FALSE;
        Discard(m_redo);
        const bool grouped = m_groupDepth > 0;
        UndoItems& items = grouped ? m_group : m_undo;
        // Inside a group an item always tries to merge with the one before it, outside only while
        // a run is open. What does not merge is appended.
        if (!(grouped || m_runOpen) || !CombineWithLast(items, item))
            items.emplace_back(item);
        m_runOpen = !grouped;
        // The last step is now a bare item, so there is no group of one for SealGroup to extend.
        if (!grouped)
            m_runItem = nullptr;
        return S_OK;
    }

    HRESULT KZ_CALL CanUndo(BOOL* can) override { return Give(can, !m_undo.empty() || !m_group.empty()); }
    HRESULT KZ_CALL CanRedo(BOOL* can) override { return Give(can, !m_redo.empty()); }

    HRESULT KZ_CALL Clear() override
    {
        // Lets a Replay in progress notice that its stacks were emptied under it.
        ++m_clearCount;
        m_runOpen = false;
        m_runItem = nullptr;
        Discard(m_redo);
        Discard(m_group);
        // The undo steps go last, because the items in the other two lists are later ones and may
        // refer to objects that these keep alive.
        Discard(m_undo);
        return S_OK;
    }

    HRESULT KZ_CALL Undo() override
    {
        // Items of a group that is still open become a step now, so that they are undone first.
        // The group itself stays open for further items.
        SealGroup();
        return Replay(m_undo, m_redo, &IKZ_Undo::Undo);
    }

    HRESULT KZ_CALL Redo() override { return Replay(m_redo, m_undo, &IKZ_Undo::Redo); }

    HRESULT KZ_CALL BreakRun() override
    {
        // Called outside a group, this makes the next item or group start a step of its own.
        m_runOpen = false;
        return S_OK;
    }

    HRESULT KZ_CALL Suspend(BOOL suspend) override
    {
        m_suspended = suspend;
        return S_OK;
    }

    HRESULT KZ_CALL IsSuspended(BOOL* suspended) override { return Give(suspended, m_suspended || m_replaying); }

    HRESULT KZ_CALL BeginGroup(const wchar_t* description) override
    {
        // Only the outermost group counts: nested ones add their items to it, and their
        // descriptions are ignored.
        if (m_groupDepth++ == 0) {
            m_groupDescription = description ? description : L"";
            // Add closes the run while a group is open, so the state from before is kept for
            // SealGroup.
            m_runOpenBeforeGroup = m_runOpen;
        }
        return S_OK;
    }

    HRESULT KZ_CALL EndGroup() override
    {
        if (m_groupDepth == 0)
            return E_UNEXPECTED;
        if (--m_groupDepth == 0)
            SealGroup();
        return S_OK;
    }

    HRESULT KZ_CALL InGroup(BOOL* open) override { return Give(open, m_groupDepth > 0); }

    HRESULT KZ_CALL GetStepCount(uint32_t* undoSteps) override
    {
        *undoSteps = static_cast<uint32_t>(m_undo.size());
        return S_OK;
    }

    HRESULT KZ_CALL GetUndoItem(IKZ_Undo** item) override
    {
        // An open group is shown as the step it would become. The temporary step shares the items,
        // and the group stays as it is.
        if (m_group.empty())
            return GiveTop(m_undo, item);
        *item = MakeCom<GroupStep>(m_groupDescription, m_group).Detach();
        return S_OK;
    }

    HRESULT KZ_CALL GetRedoItem(IKZ_Undo** item) override { return GiveTop(m_redo, item); }

private:
    static HRESULT Give(BOOL* out, bool value)
    {
        *out = value;
        return S_OK;
    }

    static HRESULT GiveTop(const UndoItems& items, IKZ_Undo** item)
    {
        *item = nullptr;
        return items.empty() ? E_FAIL : items.back().CopyTo(item);
    }

    // A group of one item goes on a run as a bare item would: the properties view opens one round every value.
    void SealGroup()
    {
        // An empty group leaves no step behind and does not end the run.
        if (m_group.empty())
            return;
        const bool single = m_group.size() == 1;
        // Two groups that each hold one change of the same value can thus become one step. The
        // second change is merged into m_runItem, which the step on the stack also holds, so the
        // step count stays the same. A group of two or more items always makes a new step and
        // closes the run.
        if (single && m_runOpenBeforeGroup && Combine(m_runItem.Get(), m_group.front().Get())) {
            m_group.clear();
        } else {
            m_runItem = single ? m_group.front() : nullptr;
            m_undo.push_back(MakeCom<GroupStep>(m_groupDescription, std::exchange(m_group, {})));
        }
        m_runOpen = single;
    }

    HRESULT Replay(UndoItems& from, UndoItems& to, HRESULT (KZ_CALL IKZ_Undo::*replay)())
    {
        if (from.empty() || m_replaying)
            return S_FALSE;
        // Holds the step while it runs, since a Clear from inside would otherwise destroy it.
        const ComPtr<IKZ_Undo> step = from.back();
        const unsigned clearCount = m_clearCount;
        // An item may switch suspension while it runs; the caller's setting is put back
        // afterwards.
        const bool wasSuspended = m_suspended;
        m_replaying = true;
        const HRESULT result = (step.Get()->*replay)();
        m_replaying = m_runOpen = false;
        m_suspended = wasSuspended;
        // An item may empty the history while it runs.
        if (SUCCEEDED(result) && clearCount == m_clearCount) {
            // Only a step that succeeded changes stacks, so a failed one stays next in line. If
            // the history was cleared meanwhile, there is nothing left to pop, and the step must
            // not come back.
            from.pop_back();
            to.push_back(step);
        }
        return result;
    }

    UndoItems m_undo;
    UndoItems m_redo;
    UndoItems m_group;
    std::wstring m_groupDescription;
    int m_groupDepth = 0;
    unsigned m_clearCount = 0;
    bool m_suspended = false;
    bool m_replaying = false;
    bool m_runOpen = false; // the last step may take in the next item
    bool m_runOpenBeforeGroup = false;
    ComPtr<IKZ_Undo> m_runItem; // the item of the last step, when that is a group of one
};

} // namespace

HRESULT dev_CreateUndoService(IUndoService** service)
{
    *service = MakeCom<UndoService>().Detach();
    return S_OK;
}

} // namespace kz
