#include "scripteditor/breakpoints/source_mapping.h"
#include "scripteditor/debugui/debugger.h"
#include "scripteditor/debugui/resources.h"
#include "scripteditor/debugui/script_tree_view.h"
#include "scripteditor/debugui/source_view.h"
#include "scripteditor/debugui/view_factory.h"
#include "support/text.h"

namespace kz {
namespace {

// The scripts visited so far, marked where a source view shows them now.
class PDSourceHistoryView final : public PDScriptTreeView {
public:
    PDSourceHistoryView() : PDScriptTreeView(text::SourceHistoryCaption, menu::SourceHistory) {}

private:
    HWND CreateControl() override { return CreateTree(Sheet().Images().marks.get(), false); }
    void OnCreated() override { Fill(); }

    void OnNote(EventCode code, const void*) override
    {
        if (code == note::HistoryChanged || code == note::FocusMoved)
            Fill();
    }

    void Fill()
    {
        // An entry is known by its address; the marks change in place, under the mouse that may have caused them to.
        const auto& entries = Sheet().History().Entries();
        std::vector<TreeContent> contents;
        for (const HistoryEntry& entry : entries) {
            contents.push_back({Format(L"%p", entry.get()),
                                RoutineString(Context()->session, entry->owner, entry->script),
                                ImageOf(entry),
                                false,
                                nullptr,
                                {*entry, entry}});
        }
        const auto sameEntry = [](const auto& node, const HistoryEntry& entry) { return node->script.entry == entry; };
        if (!std::ranges::equal(Root().children, entries, sameEntry)) {
            SetChildren(Root(), std::move(contents));
            return;
        }
        for (size_t i = 0; i < contents.size(); ++i)
            Update(*Root().children[i], std::move(contents[i]));
    }

    int ImageOf(const HistoryEntry& entry) const
    {
        for (const PDView* view : Sheet().Views()) {
            if (view->Code() == view_code::Source && static_cast<const PDSourceView*>(view)->Visit() == entry)
                return static_cast<int>(view == Sheet().CurrentSourceView() ? MarkImage::CurrentLine
                                                                            : MarkImage::OuterFrame);
        }
        return I_IMAGENONE;
    }

    bool IsEnabled(CommandId command) const override
    {
        return command == cmd::ClearItem ? !Root().children.empty() : PDScriptTreeView::IsEnabled(command);
    }

    void RunCommand(CommandId command) override
    {
        if (command != cmd::ClearItem)
            return PDScriptTreeView::RunCommand(command);
        Sheet().History().Clear();
        Sheet().NotifyViews(note::HistoryChanged);
    }
};

} // namespace

ComPtr<PDView> MakeSourceHistoryView()
{
    return MakeCom<PDSourceHistoryView>();
}

} // namespace kz
