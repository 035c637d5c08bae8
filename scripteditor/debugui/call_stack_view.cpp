/*
 * Shows the frames of the stopped application as a flat list and lets the user choose the one that
 * serves as context. New frames or the end of a stop refill the list, while a change of location
 * only moves the picture that marks the chosen frame. A row's position is the frame's index
 * throughout, which ties the rows to the sheet's frames.
 */
#include "scripteditor/debugui/debugger.h"
#include "scripteditor/debugui/resources.h"
#include "scripteditor/debugui/tree_view.h"
#include "scripteditor/debugui/view_factory.h"
#include "support/text.h"

namespace kz {
namespace {

// The frames of the stopped application, the executing one first. The one chosen here is what the other views show.
class PDCallStackView final : public PDTreeView {
public:
    PDCallStackView() : PDTreeView(text::CallStackCaption, menu::CallStack) {}

private:
    HWND CreateControl() override { return CreateTree(Sheet().Images().frames.get(), false); }
    void OnCreated() override { Fill(); }

    void OnNote(EventCode code, const void*) override
    {
        if (code == note::FramesFetched || code == note::Resumed || code == note::RunEnded)
            Fill();
        else if (code == note::LocationChanged)
            MoveMark();
    }

    // The executing frame keeps its picture; the one chosen as the context has its own.
    void MoveMark()
    {
        const auto mark = [&](int index, int image) {
            // Row 0 is the executing frame and is left alone, so 0 also stands for "nothing
            // marked". The upper bound covers an index that the rows no longer reach.
            if (index <= 0 || index >= std::ssize(Root().children))
                return;
            PDTreeNode& node = *Root().children[index];
            TreeContent content = node.Content();
            content.image = image;
            Update(node, std::move(content));
        };
        // The old mark goes first. Moving from frame 2 to frame 0 clears row 2 and sets nothing
        // new.
        mark(m_marked, I_IMAGENONE);
        m_marked = Sheet().GetFrameIndex();
        mark(m_marked, static_cast<int>(FrameImage::Context));
    }

    // The items are kept by position, since a recursion repeats their texts.
    void Fill()
    {
        // The rows are described afresh without the context picture, so no earlier mark is left to
        // take off.
        m_marked = 0;
        // While the application runs there are no frames to show, and the empty vector clears the
        // list.
        const std::vector<IKZX_StackFrame*> frames =
            Sheet().IsWaiting() ? Sheet().Frames() : std::vector<IKZX_StackFrame*>();
        // With an equal count the rows are updated in place. Going from three frames to four
        // clears the list, and the loop then appends all four.
        if (frames.size() != Root().children.size())
            SetChildren(Root(), {});
        for (size_t i = 0; i < frames.size(); ++i) {
            if (i < Root().children.size())
                Update(*Root().children[i], Describe(frames[i], static_cast<int>(i)));
            else
                Append(Root(), Describe(frames[i], static_cast<int>(i)));
        }
    }

    static TreeContent Describe(IKZX_StackFrame* frame, int index)
    {
        // Frames outside the scripts get a prefix, as they have no script to show.
        const std::wstring text =
            std::wstring(frame->IsScriptFrame() ? L"" : L"<Non-Quillon>") + OrEmpty(frame->GetLocation());
        TreeContent content{.label = text, .text = text, .frameIndex = index};
        if (index == 0)
            content.image = static_cast<int>(FrameImage::Executing);
        return content;
    }

    bool OnActivateItem(PDTreeNode& node) override
    {
        // The picture is not moved here; that happens when the change of location is reported.
        Sheet().ShowFrame(node.Index());
        return true;
    }

    void OnBeginDrag(PDTreeNode& node) override
    {
        IKZX_DebugSession* session = Sheet().Session();
        // Carries the dragged frame and the chosen one, so that the receiver can tell them apart.
        // The context is null without a session.
        const FrameDrag frame{node.Index(), Sheet().GetFrameIndex(), session ? session->GetContext() : nullptr};
        StartDrag(drag::Frame, &frame, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
    }

    bool IsEnabled(CommandId command) const override
    {
        return command == cmd::SetContext ? SelectedNode() != nullptr : PDView::IsEnabled(command);
    }

    void RunCommand(CommandId command) override
    {
        // Relies on IsEnabled, which offers the command only while a row is selected.
        if (command == cmd::SetContext)
            OnActivateItem(*SelectedNode());
        else
            PDView::RunCommand(command);
    }

    int m_marked = 0;
};

} // namespace

ComPtr<PDView> MakeCallStackView()
{
    return MakeCom<PDCallStackView>();
}

} // namespace kz
