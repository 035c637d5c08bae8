// A rich text edit's document goes to a file, comes from one and goes to the printer. Each function gives 1 when it
// worked and -1 when it did not. A file's kind comes from its extension: .docx and .doc are word-processing
// documents, .htm and .html pages, .txt text in UTF-8, and any other is rich text.
#include "platform/runtime/windowhost/rich_text_functions.h"

#include "kz/runtime/rich_text_record.h"
#include "platform/runtime/windowhost/live_control.h"
#include "support/path.h"
#include "support/text.h"
#include "support/window.h"

namespace kz::vm {
namespace {

constexpr int kFailed = -1;

// The document types of the rich text window's messages.
int DocumentType(const std::wstring& file)
{
    constexpr struct {
        const wchar_t* extension;
        int type;
    } kTypes[] = {{L".docx", 8}, {L".doc", 8}, {L".htm", 7}, {L".html", 7}, {L".txt", 4}};
    const std::wstring extension = ExtensionOf(file);
    for (const auto& [known, type] : kTypes)
        if (EqualsNoCase(extension, known))
            return type;
    return 3;
}

// Makes a function of an operation on the control's window; a control that is not shown gives -1.
template <int (*Operation)(HWND, const NativeCall&)>
void OnRichText(NativeCall& call)
{
    const auto control = LiveControl::Of(call.self);
    const HWND window = control ? control->Window() : nullptr;
    call.result = Value::Whole(window ? Operation(window, call) : kFailed);
}

int SaveDocument(HWND window, const NativeCall& call)
{
    const std::wstring& file = call.arguments[0].AsText();
    return SendMessageW(window, rtcmsg::SaveDocument, static_cast<WPARAM>(DocumentType(file)), AsParam(file.c_str()))
                   == 1
               ? 1
               : kFailed;
}

// With the clear flag the file's document takes the place of what the edit held; without it, it goes in at the
// cursor.
int InsertDocument(HWND window, const NativeCall& call)
{
    const std::wstring& file = call.arguments[0].AsText();
    if (GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES)
        return kFailed;
    if (call.arguments[1].AsBoolean())
        SendMessageW(window, rtcmsg::ResetContents, 0, 0);
    return SendMessageW(window, rtcmsg::InsertDocument, static_cast<WPARAM>(DocumentType(file)), AsParam(file.c_str()))
                   == 1
               ? 1
               : kFailed;
}

int Print(HWND window, const NativeCall&)
{
    return SendMessageW(window, rtcmsg::Print, 0, 0) > 0 ? 1 : kFailed;
}

constexpr SystemFunction kFunctions[] = {
    {L"integer SaveDocument(string filename)", OnRichText<SaveDocument>},
    {L"integer InsertDocument(string filename, boolean clearflag)", OnRichText<InsertDocument>},
    {L"integer Print()", OnRichText<Print>},
};

} // namespace

std::span<const SystemFunction> RichTextFunctions()
{
    return kFunctions;
}

} // namespace kz::vm
