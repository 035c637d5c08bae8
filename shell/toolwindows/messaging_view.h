#pragma once

#include "kz/shell/context.h"
#include "kz/shell/messaging.h"
#include "support/com_object.h"
#include "support/handles.h"

#include <string>

namespace kz {

class COutput;

// A UTF-8 copy of the output. One that could not be opened, or is closed, takes nothing.
class OutputLogFile {
public:
    explicit OutputLogFile(const wchar_t* path);

    bool IsOpen() const { return m_file != nullptr; }
    void WriteLine(std::wstring_view text) const;
    void Close() { m_file.reset(); }

private:
    UniqueHandle m_file;
};

// Writes the lines of one tab, and brackets its operations and their steps.
class CKZ_MessagingView : public ComObject<IKZ_MessagingView> {
public:
    CKZ_MessagingView(IKZ_ServiceTable* services, std::wstring tabName, std::shared_ptr<OutputLogFile> log);

    const std::wstring& TabName() const { return m_tabName; }

    HRESULT KZ_CALL Clear() override;
    HRESULT KZ_CALL AddLine(IKZ_String* text) override;
    HRESULT KZ_CALL AddLinkedLine(IKZ_String* text, IKZ_String* link, RuntimeContext* context) override;
    HRESULT KZ_CALL AddDataLine(IKZ_String* text, int value) override;
    HRESULT KZ_CALL OpenLink(const OutputLineRecord* line, BOOL editSource) override;
    HRESULT KZ_CALL IsSkipRequested(BOOL* requested) override;
    HRESULT KZ_CALL IsStopRequested(BOOL* requested) override;
    HRESULT KZ_CALL GetTabName(IKZ_String** name) override;
    HRESULT KZ_CALL BeginOperation(IKZ_String* title, IKZ_String* subtitle) override;
    HRESULT KZ_CALL IsInOperation(BOOL* running) override;
    HRESULT KZ_CALL GetOperationTitle(IKZ_String** title) override;
    HRESULT KZ_CALL EndOperation() override;
    HRESULT KZ_CALL BeginStep(IKZ_String* title, IKZ_String* detail) override;
    HRESULT KZ_CALL IsInStep(BOOL* running) override;
    HRESULT KZ_CALL GetStepTitle(IKZ_String** title) override;
    HRESULT KZ_CALL EndStep() override;
    HRESULT KZ_CALL UpdateNavigationMenu() override;
    HRESULT KZ_CALL SetHasLinks(BOOL hasLinks) override;
    HRESULT KZ_CALL Prepare() override;

private:
    // An operation or a step. Only one with a subject writes lines.
    struct Bracket {
        bool open = false;
        std::wstring title;
        std::optional<std::wstring> subject;
    };

    COutput* AttachedWindow() const;
    COutput* Attach();
    HRESULT Write(IKZ_String* text, const OutputLineRecord* record);
    void WriteSeparator(const std::wstring& text);
    bool IsDefaultTab() const;
    void ClearMessageTabs(COutput& window) const;
    void ShowOutcome(COutput& window) const;
    void RefreshCommands() const;
    tagThis* ContextForLink(RuntimeContext* stored) const;

    ComPtr<IKZ_ServiceTable> m_services;
    std::wstring m_tabName;
    std::shared_ptr<OutputLogFile> m_log;
    bool m_attached = false;
    bool m_hasLinks = false;
    Bracket m_operation;
    Bracket m_step;
    int m_beginLine = -1;
};

} // namespace kz
