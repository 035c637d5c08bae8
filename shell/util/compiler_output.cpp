#include "kz/shell/compiler_output.h"

#include "kz/compiler/compiler.h"
#include "kz/runtime/build.h"
#include "kz/shared/dialogs.h"
#include "kz/shell/help.h"
#include "kz/shell/messaging.h"
#include "kz/shell/util.h"
#include "shell/core/texts.h"
#include "shell/util/dialog_ids.h"
#include "shell/util/message_list_dialog.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

std::span<const CompilerMessage> CompilerMessagesOf(tagThis* context)
{
    const CompilerMessages* messages = cmp_GetErrors(context->compiler);
    return messages ? std::span(messages->items, messages->count) : std::span<const CompilerMessage>();
}

std::wstring OnOneLine(std::wstring text)
{
    std::ranges::replace_if(
        text, [](wchar_t c) { return c == L'\r' || c == L'\n'; }, L' ');
    return text;
}

std::vector<std::wstring> LinkErrors(tagThis* context)
{
    int count = 0;
    const wchar_t* const* errors = context->session ? vm_GetLinkErrors(context->session, &count) : nullptr;
    return {errors, errors + count};
}

// Without the place before the first blank, and without the link.
std::vector<std::wstring> CompilerLines(tagThis* context)
{
    std::vector<std::wstring> lines;
    for (const CompilerMessage& message : CompilerMessagesOf(context)) {
        std::wstring text = OnOneLine(message.text);
        text.erase(std::min(text.find(L'\t'), text.size()));
        lines.push_back(text.substr(std::min(text.find(L' '), text.size() - 1) + 1));
    }
    return lines;
}

// A tab of the output window that is written to. It is opened at the first line.
class OutputTab {
public:
    OutputTab(tagThis* context, TextId name, TextId source = 0, TextId heading = 0)
        : m_context(context), m_name(name), m_source(source), m_heading(heading)
    {
    }

    // A tab in the message separates its text from its link.
    void Add(const std::wstring& message)
    {
        const std::wstring line = OnOneLine(message);
        const size_t end = std::min(line.find(L'\t'), line.size());
        const std::wstring link = end < line.size() ? line.substr(end + 1) : L"";
        if (Open())
            m_view->AddLinkedLine(KZStringPtr(line.substr(0, end)), KZStringPtr(link), m_context);
    }

    bool Open()
    {
        const auto output = FindService<IKZ_MessagingService>(m_context->services);
        if (m_view || !output || FAILED(output->GetView(KZStringPtr(LoadText(m_name)), nullptr, &m_view)))
            return m_view;
        BOOL running = FALSE;
        m_view->IsInOperation(&running);
        m_startedHere = m_source && !running;
        if (m_startedHere) {
            m_view->BeginOperation(KZStringPtr(LoadText(m_source)), KZStringPtr(LoadText(m_heading)));
            m_view->BeginStep(KZStringPtr(LoadText(m_source)), nullptr);
        }
        return true;
    }

    bool StartedHere() const { return m_startedHere; }

    void End()
    {
        if (m_view) {
            m_view->EndStep();
            m_view->EndOperation();
        }
    }

private:
    tagThis* m_context;
    TextId m_name;
    TextId m_source;
    TextId m_heading;
    ComPtr<IKZ_MessagingView> m_view;
    bool m_startedHere = false;
};

bool ShowInDialog(tagThis* context, HWND owner, DLGPROC procedure)
{
    if (!context->InMode(mode::Ide))
        shr_DialogBoxParam(ThisModule(), util_dialog::MessageList, owner ? owner : context->hwndFrame, procedure,
                           AsParam(context));
    return !context->InMode(mode::Ide);
}

void ShowInTabs(tagThis* context, bool isFinal)
{
    // Copied, because the output window runs pending messages, which may compile something else.
    std::vector<std::pair<bool, std::wstring>> lines;
    for (const CompilerMessage& message : CompilerMessagesOf(context))
        lines.emplace_back(message.IsError(), message.text);

    OutputTab warnings(context, text::WarningsTab, text::CompilerSource, text::WarningsHeading);
    OutputTab errors(context, text::ErrorsTab, text::CompilerSource, text::ErrorsHeading);
    OutputTab copy(context, text::DefaultTab);
    const bool copies = isFinal && SettingInt(L"OutputToDefaultTabAlso", 0);
    // The tab that is opened last is the one in front.
    if (std::ranges::any_of(lines, [](const auto& line) { return !line.first; }))
        warnings.Open();
    for (const auto& [isError, text] : lines) {
        if (copies)
            copy.Add(text);
        (isError ? errors : warnings).Add(text);
    }
    if (isFinal) {
        warnings.End();
        errors.End();
    }
}

std::wstring Counted(ptrdiff_t count, TextId one, TextId several)
{
    return std::to_wstring(count) + L' ' + LoadText(count == 1 ? one : several);
}

// Loaded again at each call, into the same buffer.
template <TextId Name, size_t Size>
const wchar_t* TabName()
{
    static wchar_t s_name[Size];
    CopyText(s_name, LoadText(Name));
    return s_name;
}

} // namespace

void KZ_UtilCompError(tagThis* context, HWND owner)
{
    if (!ShowInDialog(context, owner, KZ_CompErrorDlg))
        ShowInTabs(context, true);
}

void KZ_UtilShowNotSaved(tagThis* context)
{
    ShowStatus(context, micro::Alert, text::NotSavedForErrors);
}

void KZ_UtilCompMessages(tagThis* context, HWND owner)
{
    if (!ShowInDialog(context, owner, KZ_CompMessagesDlg))
        ShowInTabs(context, false);
}

void KZ_UtilLinkError(tagThis* context, HWND owner)
{
    if (ShowInDialog(context, owner, KZ_LinkErrorDlg))
        return;
    OutputTab errors(context, text::ErrorsTab, text::LinkerSource, text::ErrorsHeading);
    for (const std::wstring& error : LinkErrors(context))
        errors.Add(error);
    if (errors.StartedHere())
        errors.End();
}

INT_PTR CALLBACK KZ_CompErrorDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return MessageListProc(dialog, message, wParam, lParam, 0, CompilerLines);
}

INT_PTR CALLBACK KZ_CompMessagesDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return MessageListProc(dialog, message, wParam, lParam, text::CompilerMessagesTitle, CompilerLines);
}

INT_PTR CALLBACK KZ_LinkErrorDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return MessageListProc(dialog, message, wParam, lParam, text::LinkErrorsTitle, LinkErrors);
}

void KZ_UtilGetCompStatusMsg(tagThis* context, IKZ_String** status)
{
    if (!context->InMode(mode::Ide))
        return;
    const std::span<const CompilerMessage> messages = CompilerMessagesOf(context);
    std::vector<std::wstring> parts;
    if (const auto errors = std::ranges::count_if(messages, &CompilerMessage::IsError))
        parts.push_back(Counted(errors, text::OneError, text::SeveralErrors));
    if (const auto warnings = std::ranges::count(messages, MessageKind::Warning, &CompilerMessage::kind))
        parts.push_back(Counted(warnings, text::OneWarning, text::SeveralWarnings));
    ReturnText(parts.empty() ? LoadText(text::Succeeded) : Join(parts, L' ' + LoadText(text::And) + L' ') + L'.',
               status);
}

void KZ_UtilClear(tagThis* context)
{
    if (const auto output = FindService<IKZ_MessagingService>(context->services);
        output && SettingInt(L"AutoClearOutput", 1))
        output->ClearAll();
}

void KZ_UtilClearAndCloseOutputTabs(tagThis* context, CloseTabs which)
{
    const bool autoClear = SettingInt(L"AutoClearOutput", 1);
    if (!autoClear && which == CloseTabs::IfAutoClear)
        return;
    const auto output = FindService<IKZ_MessagingService>(context->services);
    if (!output)
        return;
    if (autoClear)
        output->ClearAll();
    if (const KZStringPtr search(LoadText(text::SearchTab));
        which == CloseTabs::SearchToo && output->HasTab(search) == S_OK)
        output->CloseTab(search);
    for (const TextId tab : {text::ErrorsTab, text::WarningsTab, text::UnsupportedFeaturesTab})
        output->CloseTab(KZStringPtr(LoadText(tab)));
}

const wchar_t* KZ_UtilGetDefaultMessageTabName()
{
    return TabName<text::DefaultTab, 32>();
}

const wchar_t* KZ_UtilGetErrorMessageTabName()
{
    return TabName<text::ErrorsTab, 100>();
}

const wchar_t* KZ_UtilGetWarningMessageTabName()
{
    return TabName<text::WarningsTab, 100>();
}

const wchar_t* KZ_UtilGetUnsupportedFeatureMessageTabName()
{
    return TabName<text::UnsupportedFeaturesTab, 100>();
}

const wchar_t* KZ_UtilGetSearchMessageTabName()
{
    return TabName<text::SearchTab, 100>();
}

} // namespace kz
