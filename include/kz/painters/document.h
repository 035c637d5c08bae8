#pragma once

// A painted object as its painter saves it: whether it has changed, how the painter's questions name it, and the one
// commit that compiles it and stores it into its library. Every painter of an object uses these: the window, user
// object, menu, structure and function painters, the script view, and the SQL, form and report painters.

#include "kz/compiler/compiler.h"
#include "kz/runtime/groups.h"
#include "kz/shared/string_object.h"
#include "kz/shell/compiler_output.h"
#include "kz/shell/message_boxes.h"
#include "support/string_ptr.h"

namespace kz {

enum class CommitOutcome {
    Saved = 0,
    // The compiler's messages have been shown; the library is as it was.
    CompileFailed = 1,
    // The library could not be written; it keeps its old bytes. The painter says so in its own words.
    WriteFailed = 2,
    // It compiled, but the user chose not to change an object that source control holds: nothing was stored.
    Declined = 3,
};

struct CommitRequest {
    GroupId group;
    // Null compiles only, as a preview does.
    const wchar_t* library;
    const wchar_t* comment;
    // Owns the list of compiler messages outside the IDE.
    HWND owner;
};

// Compiles the group and, when it compiles, stores it. The compile is ended on every path.
inline CommitOutcome CommitGroup(tagThis* context, const CommitRequest& request)
{
    CompilerSession* compiler = context->compiler;
    const bool compiled = cmp_CompileGroup(compiler, request.group);
    if (!compiled)
        KZ_UtilCompError(context, request.owner);
    if (!compiled && request.library)
        KZ_UtilShowNotSaved(context);
    cmp_CompileEnd(compiler);
    if (!compiled)
        return CommitOutcome::CompileFailed;
    if (request.library && !vm_GroupSave(context->session, request.group, request.library, request.comment))
        return CommitOutcome::WriteFailed;
    return CommitOutcome::Saved;
}

// What the painter base asks of a painted object before it saves or closes it: IsModified, then, when the user says
// so, Save. MayCloseDocument asks "Save changes to %s?" with the title, under the caption.
struct IKZ_PaintedDocument : IUnknown {
    virtual BOOL KZ_CALL IsModified() = 0;
    // The object's name, or the painter's word for an untitled one.
    virtual HRESULT KZ_CALL GetTitle(IKZ_String** title) = 0;
    // Such as "Window".
    virtual HRESULT KZ_CALL GetQuestionCaption(IKZ_String** caption) = 0;
    // `askName` lets the user choose the name and library first; cancelling that saves nothing and gives S_FALSE.
    virtual HRESULT KZ_CALL Save(BOOL askName, CommitOutcome* outcome) = 0;
};
KZ_INTERFACE_ID(IKZ_PaintedDocument, "{5F1EC463-816F-4BFD-A67E-255588A08C7C}")

// The question before a painted object is closed or replaced. The question is a string of the calling library that
// names the document with "%s", its title, or with two values of the caller's own. `buttons` are MB_YESNOCANCEL, or
// MB_YESNO where the caller goes on either way.
struct SaveQuestion {
    HWND owner;
    UINT buttons;
    UINT question;
    const wchar_t* first = nullptr;
    const wchar_t* second = nullptr;
};

// The one save question of every painter: when the document has changed, asks whether to save it, and saves it when
// the user says so. True when the caller may go on: nothing had changed, the user gave the changes up, or they were
// saved.
inline bool MayCloseDocument(tagThis* context, IKZ_PaintedDocument& document, const SaveQuestion& ask)
{
    if (!document.IsModified())
        return true;
    KZStringPtr title, caption;
    if (!ask.first)
        document.GetTitle(title.Out());
    document.GetQuestionCaption(caption.Out());
    const int button =
        _KZ_UtilMsgBox(context, ask.owner, caption.ToString().c_str(), ask.buttons | MB_ICONQUESTION, ThisModule(),
                       ask.question, ask.first ? ask.first : title.ToString().c_str(), ask.second);
    if (button != IDYES)
        return button == IDNO;
    CommitOutcome outcome = CommitOutcome::WriteFailed;
    return document.Save(FALSE, &outcome) == S_OK && outcome == CommitOutcome::Saved;
}

} // namespace kz
