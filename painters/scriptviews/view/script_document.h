#pragma once

#include <functional>

#include "kz/painters/document.h"
#include "painters/scriptviews/routines.h"
#include "painters/scriptviews/script_host.h"

namespace kz {

// The script or declaration section that a script view shows, as the runtime session keeps it. The editor holds only
// the body; this puts header and end line around it to compile and store it.
class ScriptDocument {
public:
    explicit ScriptDocument(const ScriptHost& host) : m_host(host) {}

    // Turns to a script and gives its body. An event or function without an index is a new one.
    std::wstring Open(SectionKind section, ClassHandle object, ScriptIndex routine);
    // The same script under another class handle or index.
    void Rebind(ClassHandle object, ScriptIndex routine);

    SectionKind Section() const { return m_section; }
    ClassHandle Object() const { return m_object; }
    ScriptIndex Index() const { return m_routine; }
    ScriptSelection Selection() const { return m_host.Select(m_section, m_object, m_routine); }
    Routine Script() const { return {m_host.Session(), m_object, m_routine}; }
    bool Is(const ScriptSelection& script) const;
    bool IsDeclaration() const { return !IsRoutine(m_section); }
    bool IsUntitled() const { return m_object && !IsDeclaration() && m_routine == kNoScript; }

    // The class descends from a user-defined one, whose scripts its own may extend or override.
    bool IsInherited() const;
    // The ancestors whose version of this can be looked at, nearest first.
    std::vector<ClassHandle> Ancestors() const;
    bool ExtendsAncestor() const { return m_extendsAncestor; }
    void SetExtendsAncestor(bool extends) { m_extendsAncestor = extends; }
    bool PrototypeChangedInAncestor() const;

    std::wstring StoredBody() const;
    // The global sections are saved straight into the application object, which source control may be holding.
    bool ConfirmApplicationEdit() const;
    // Compiles the body and, when it compiles and `review` accepts the compiler's messages, stores it; a blank event
    // or override is removed instead. The global variables are stored only once the user has confirmed an edit that
    // source control holds against. `review` reads the messages while they last; the compile is ended on every
    // path before this returns.
    CommitOutcome Commit(std::wstring_view body, const std::function<bool()>& review) const;
    // Stores the body as it is, uncompiled, as undo and a deleted control's script need.
    bool Store(std::wstring_view body) const;
    // Storing that body takes the object's own version of an inherited function out of the class.
    bool RemovesOverride(std::wstring_view body) const { return IsFunction(m_section) && RemovesScript(body); }

    std::wstring Caption() const;
    std::wstring TabText() const;

private:
    std::wstring_view StoredText() const;
    enum class Purpose { Store, Compile };
    std::wstring Compose(std::wstring_view body, Purpose purpose = Purpose::Store) const;
    std::wstring ComposeEvent(std::wstring_view body, Purpose purpose) const;
    bool RemovesScript(std::wstring_view body) const;
    // Leaves the compiler's messages for the review.
    bool Compile(std::wstring_view body) const;
    bool SaveApplication() const;
    std::wstring ObjectTitle() const;

    const ScriptHost& m_host;
    SectionKind m_section = SectionKind::Event;
    ClassHandle m_object = kNoClass;
    ScriptIndex m_routine = kNoScript;
    bool m_extendsAncestor = true;
};

// A declaration section's entry in the drop-down lists, and back.
const wchar_t* SectionName(SectionKind section);
std::optional<SectionKind> SectionNamed(std::wstring_view name);

} // namespace kz
