#pragma once

// A compiler session: the messages of the last compile, in the form in which views and tools read them.

#include "kz/compiler/compiler.h"
#include "platform/compiler/checker.h"
#include "platform/runtime/model/session.h"

#include <deque>

namespace kz::vm {

class Compiler : public CompilerSession {
public:
    // Of the one text that a view has handed in.
    void Report(const Diagnostics& diagnostics);
    // Of a whole object: each names its place and links to it.
    void Report(const Group& group, const Findings& findings);
    void Add(MessageKind kind, int number, std::wstring text, int line = 0, int column = 0);
    void Clear();
    const CompilerMessages* Messages();

    bool warnsOfUnused = false;

private:
    std::deque<std::wstring> m_texts;
    std::vector<CompilerMessage> m_messages;
    CompilerMessages m_list{};
};

inline Compiler* CompilerOf(CompilerSession* session)
{
    return static_cast<Compiler*>(session);
}

// "w_main.cb_ok.clicked.3: Error C0015: Undefined variable: x"
std::wstring Describe(const Group& group, const Finding& finding);

} // namespace kz::vm
