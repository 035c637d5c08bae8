/*
 * Reads a path from left to right and keeps the variable reached so far in one record. A qualifier
 * may fix the scope and the class. The first name is then searched scope by scope, a name after a
 * dot is searched among the fields of the object in the record, and subscripts replace the record
 * with one element. The unread text shrinks as parts are taken, and the first failure ends the
 * walk. A resolver serves a single Resolve call, which uses up the text and moves the record out.
 */
#include "debugger/name_resolution.h"

#include "debugger/debug_session.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/objects.h"
#include "support/text.h"

namespace kz {
namespace {

// The words are in lower case because the path is lowered before it is read. Without a kind word
// the kinds are tried in this order, and the first group found wins.
constexpr std::pair<std::wstring_view, TypeId> kQualifierKinds[] = {
    {L"app", objectkind::Application},
    {L"win", objectkind::Window},
    {L"men", objectkind::Menu},
    {L"udo", objectkind::UserObject},
};

using Failure = std::optional<PathError>;

class PathResolver {
public:
    PathResolver(RuntimeSession* session, std::wstring_view path, VariableScope preference)
        : m_session(session), m_text(ToLower(path)), m_rest(m_text), m_preference(preference)
    {
    }

    std::variant<tagDebugVar, PathError> Resolve()
    {
        TakeQualifier();
        Failure failure = Term(true);
        while (!failure && Accept(L'.'))
            failure = Term(false);
        // Text left behind a complete path is an error, as in "a b".
        if (!failure && !AtEnd())
            failure = PathError::UnexpectedCharacter;
        if (failure)
            return *failure;
        return std::move(m_record);
    }

private:
    // "::name" is global, "class::name" and "class(kind)::name" are shared.
    void TakeQualifier()
    {
        // For "w_main(win)::orders" the colons are at 11, so the class is "w_main", the kind "win"
        // and the rest "orders".
        const size_t colons = m_rest.find(L"::");
        const VariableScope implied = colons == 0 ? VariableScope::Global : VariableScope::Shared;
        // When another scope is preferred, the qualifier stays unread and the path fails, since a
        // name cannot contain a colon.
        if (colons == m_rest.npos || (m_preference != VariableScope::Any && m_preference != implied))
            return;
        const std::wstring_view qualifier = m_rest.substr(0, colons);
        const size_t open = qualifier.find(L'(');
        m_className = Trim(qualifier.substr(0, open));
        if (open != qualifier.npos)
            m_kindWord = Trim(qualifier.substr(open + 1, qualifier.find(L')', open) - open - 1));
        m_preference = implied;
        m_rest.remove_prefix(colons + 2);
    }

    bool AtEnd()
    {
        // The trimming is a lasting effect that callers rely on: after a false result, front() is
        // the next character that is not blank.
        m_rest = Trim(m_rest);
        return m_rest.empty();
    }

    bool Accept(wchar_t character)
    {
        const bool found = !AtEnd() && m_rest.front() == character;
        // A character that does not match stays unread, so the caller can try another one.
        m_rest.remove_prefix(found ? 1 : 0);
        return found;
    }

    template <typename Test>
    std::wstring TakeWhile(Test test)
    {
        const std::wstring taken(m_rest.begin(), std::ranges::find_if_not(m_rest, test));
        m_rest.remove_prefix(taken.size());
        return taken;
    }

    Failure Term(bool isFirst)
    {
        if (AtEnd())
            return PathError::IdentifierExpected;
        // A name starts with a letter. Digits and the signs in the list below may follow, so "a-b"
        // is one name and not a subtraction.
        if (!IsCharAlphaW(m_rest.front()))
            return PathError::UnexpectedCharacter;
        const std::wstring name = TakeWhile([](wchar_t c) {
            return IsCharAlphaNumericW(c) || std::wstring_view(L"-_$#%").find(c) != std::wstring_view::npos;
        });
        if (!(isFirst ? FindFirst(name) : FindField(name)))
            return PathError::NotFound;
        // A name takes one pair of brackets; in "a[1][2]" the second bracket is an unexpected
        // character.
        return Accept(L'[') ? Subscripts() : std::nullopt;
    }

    Failure Subscripts()
    {
        // Tells text that stops too early from text that is wrong: "a[1," is incomplete, "a[1;"
        // has an unexpected character.
        const auto unexpected = [&] {
            return AtEnd() ? PathError::IncompleteSubscripts : PathError::UnexpectedCharacter;
        };
        std::vector<std::int32_t> subscripts;
        do {
            const bool negative = Accept(L'-');
            if (!negative)
                Accept(L'+');
            const auto number =
                AtEnd() ? std::nullopt : ParseInt(TakeWhile([](wchar_t c) { return c >= L'0' && c <= L'9'; }));
            if (!number)
                return unexpected();
            subscripts.push_back(negative ? -*number : *number);
        } while (Accept(L','));
        if (!Accept(L']'))
            return unexpected();

        tagArrayBounds bounds{};
        vm_ArrayGetInfo(m_session, &m_record.info.value, &bounds);
        // The flat index counts from 0 and Element counts from 1, hence the added one.
        auto element = m_record.Element(
            m_session, vm_ArrayFlatIndex(&bounds, subscripts.data(), static_cast<int>(subscripts.size())) + 1);
        if (!element)
            return PathError::NotFound;
        m_record = std::move(*element);
        return std::nullopt;
    }

    bool Take(tagVariableInfo* found, VariableScope scope, VariableStorage storage)
    {
        // The record gets a copy of what the block holds. A null result leaves the record as it
        // was, so the next scope can be tried.
        const HeapBlock<tagVariableInfo> block(found);
        if (block)
            m_record = {*block, scope, storage};
        return block != nullptr;
    }

    bool FindFirst(const std::wstring& name)
    {
        // These two names are taken before the scopes are searched, so a variable with such a name
        // is not found here.
        if (name == L"this" || name == L"parent")
            return Take(vm_FindSpecialVariable(m_session, name.c_str()),
                        name == L"this" ? VariableScope::This : VariableScope::Parent, VariableStorage::Root);
        using enum VariableScope;
        // The search stops at the first hit, so this order decides which of several variables with
        // the same name is meant. A preference of Any finds nothing in FindIn and leaves the
        // choice to the scopes after it.
        return std::ranges::any_of(
            std::array{m_preference, Local, Shared, Global, This, Parent}, [&](VariableScope scope) {
                return Take(FindIn(scope, name.c_str()), scope,
                            scope == This || scope == Parent ? VariableStorage::Root : VariableStorage::List);
            });
    }

    bool FindField(const std::wstring& name)
    {
        const tagValueCell& value = m_record.info.value;
        // The field is found before Take overwrites m_record, to which value refers. The field
        // keeps the scope of the variable that the path began with.
        return value.isObject
               && Take(vm_ObjectFindField(m_session, value.object, name.c_str()), m_record.scope,
                       VariableStorage::Field);
    }

    tagVariableInfo* FindIn(VariableScope scope, const wchar_t* name) const
    {
        switch (scope) {
        case VariableScope::Global: return vm_FindGlobalVariable(m_session, name);
        case VariableScope::Shared: return vm_FindSharedVariable(m_session, SharingGroup(), name);
        case VariableScope::Local: return vm_FindLocalVariable(m_session, name);
        case VariableScope::This: return vm_ObjectFindField(m_session, m_session->currentObject, name);
        case VariableScope::Parent:
            return vm_ObjectFindField(m_session, vm_ObjectGetParent(m_session, m_session->currentObject), name);
        default: return nullptr;
        }
    }

    GroupId SharingGroup() const
    {
        // Without a class name, the shared variables are those of the current object's class.
        if (m_className.empty())
            return vm_ObjectGetClass(m_session, m_session->currentObject).group;
        // A kind word that is not in the table is ignored, and all four kinds are tried.
        const bool isKindNamed =
            std::ranges::count(kQualifierKinds, m_kindWord, &std::pair<std::wstring_view, TypeId>::first) > 0;
        for (const auto& [word, kind] : kQualifierKinds) {
            const GroupId group = !isKindNamed || word == m_kindWord
                                      ? vm_GroupFind(m_session, nullptr, m_className.c_str(), kind)
                                      : kNoGroup;
            if (group != kNoGroup)
                return group;
        }
        return kNoGroup;
    }

    RuntimeSession* m_session;
    // Must be declared before m_rest, which is a view of it and is initialised after it.
    const std::wstring m_text;
    std::wstring_view m_rest;
    VariableScope m_preference;
    std::wstring m_className;
    std::wstring_view m_kindWord;
    tagDebugVar m_record;
};

} // namespace

std::variant<tagDebugVar, PathError> ResolvePath(RuntimeSession* session, std::wstring_view path,
                                                 VariableScope preference)
{
    return PathResolver(session, path, preference).Resolve();
}

} // namespace kz
