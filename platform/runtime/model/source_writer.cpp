/*
 * Rebuilds an object's source text from the classes of its group. The constructor settles which
 * classes get a block, and Write then puts out the sections in a fixed order, with AddClass
 * turning one class into its type block, prototypes, variables and scripts. Each piece of text
 * goes through Add, which alone handles trimming and the blank line between blocks. Write moves
 * the finished text out of the writer, so a writer serves for one call.
 */
#include "platform/runtime/model/declaration_parser.h"
#include "platform/runtime/model/group.h"
#include "platform/runtime/model/object_source.h"

namespace kz::vm {
namespace {

constexpr wchar_t kLineEnd[] = L"\r\n";

// Makes up the type block of a class that has no stored one. A class other than the main one must
// have an enclosing class here, as its name is read without a check.
std::wstring BareTypeBlock(const Class& cls)
{
    const std::wstring& ancestor = cls.Content().ancestorName;
    if (cls.IsMain())
        return Format(L"global type %s from %s\r\nend type", cls.Name(), ancestor);
    return Format(L"type %s from %s within %s\r\nend type", cls.Name(), ancestor, cls.Enclosing()->Name());
}

// A header names its class and event as they were when it was stored; either may have been renamed since.
std::wstring WithCurrentNames(const Class& cls, const Script& script)
{
    Diagnostics ignored;
    const auto parts = SplitScript(script.source, ignored);
    // A script that cannot be split, or that is a function, goes out exactly as stored.
    if (!parts || !script.prototype.IsEvent())
        return script.source;
    std::wstring name = script.prototype.name;
    // The character after the old qualifier tells which separator was used. With the stored header
    // name "w_old::clicked" the qualifier has 5 characters and index 5 is a colon, so class w_new
    // gives "w_new::clicked".
    if (!parts->qualifier.empty())
        name = cls.Name() + (parts->qualifiedName[parts->qualifier.size()] == L'.' ? L"." : L"::") + name;
    // The offset comes from subtracting pointers, so qualifiedName has to be a view into
    // script.source itself; the replacement is done on a copy.
    return std::wstring(script.source)
        .replace(parts->qualifiedName.data() - script.source.data(), parts->qualifiedName.size(), name);
}

// Functions in the order they were written, then create and destroy, then the events by name.
std::vector<const Script*> ScriptsInOrder(const Class& cls)
{
    std::vector<const Script*> scripts;
    for (const Script& script : cls.Content().scripts) {
        if (!script.source.empty())
            scripts.push_back(&script);
    }
    // Functions all get the key (0, ""), so it is the stable sort that keeps them in their written
    // order. An event "Open" gets (2, "open") and sorts by its lower-case name.
    std::ranges::stable_sort(scripts, {}, [](const Script* script) {
        const std::wstring name = script->prototype.IsEvent() ? ToLower(script->prototype.name) : std::wstring();
        return std::pair(name.empty() ? 0 : name == kCreateScriptName || name == kDestroyScriptName ? 1 : 2, name);
    });
    return scripts;
}

// Strips the enclosing keywords if they are there, so that AddWrapped can add them exactly once. A
// section that holds nothing but the keywords comes out empty and is then not written.
std::wstring_view NamespaceContent(std::wstring_view section)
{
    constexpr std::wstring_view kFirst = L"namespace";
    constexpr std::wstring_view kLast = L"end namespace";
    section = Trim(section);
    if (StartsWithNoCase(section, kFirst))
        section.remove_prefix(kFirst.size());
    if (EndsWithNoCase(section, kLast))
        section.remove_suffix(kLast.size());
    return Trim(section);
}

class SourceWriter {
public:
    explicit SourceWriter(Group& group) : m_group(group), m_classes(group.ClassesInUse())
    {
        for (Class* cls : m_classes) {
            if (HasContent(*cls))
                m_written.insert(cls);
        }
        // A block names its enclosing class after "within", so the whole chain outwards from a
        // written class is written too, even where an outer class has no content of its own.
        for (Class* cls : m_classes) {
            for (Class* outer = cls->Enclosing(); outer && m_written.contains(cls); outer = outer->Enclosing())
                m_written.insert(outer);
        }
    }

    std::wstring Write()
    {
        const GroupContent& content = m_group.Content();
        AddWrapped(L"namespace", NamespaceContent(content.namespaceSource));
        AddWrapped(L"forward", Trim(content.forwardSource));
        for (Class* cls : m_classes) {
            if (!cls->IsMain() && cls->IsStructure())
                AddClass(*cls);
        }
        Add(content.sharedSource);
        Add(content.globalSource);
        for (Class* cls : m_classes) {
            // This condition is the exact opposite of the one in the loop above, so no class is
            // written twice. A main class that is itself a structure is written here.
            if (m_written.contains(cls) && (cls->IsMain() || !cls->IsStructure()))
                AddClass(*cls);
        }
        return std::move(m_text);
    }

private:
    // A control that is only inherited needs no block.
    static bool HasContent(const Class& cls)
    {
        return !cls.IsCounterpart() || !cls.Content().typeSource.empty() || !cls.Content().scripts.empty();
    }

    void Add(std::wstring_view block)
    {
        // A blank block must leave no trace, not even the separating line end.
        if (Trim(block).empty())
            return;
        if (!m_text.empty())
            m_text += kLineEnd;
        m_text.append(Trim(block)).append(kLineEnd);
    }

    // Tests for emptiness without trimming, so callers pass text that is already trimmed.
    void AddWrapped(const wchar_t* word, std::wstring_view lines)
    {
        if (!lines.empty())
            Add(Format(L"%s\r\n%s\r\nend %s", word, std::wstring(lines), word));
    }

    void AddClass(Class& cls)
    {
        const ClassContent& content = cls.Content();
        std::wstring type(Trim(content.typeSource.empty() ? BareTypeBlock(cls) : content.typeSource));
        // The variable of the object's own name follows the type block, as in "global w_main
        // w_main". It is added just when the block ends in "end type".
        if (cls.IsMain() && m_group.HasOwnVariable() && EndsWithNoCase(type, L"end type"))
            type += Format(L"\r\nglobal %s %s", cls.Name(), cls.Name());
        Add(type);
        Add(content.prototypesSource);
        Add(content.variablesSource);
        for (const Script* script : ScriptsInOrder(cls))
            Add(WithCurrentNames(cls, *script));
    }

    Group& m_group;
    std::vector<Class*> m_classes;
    std::set<Class*> m_written;
    std::wstring m_text;
};

} // namespace

std::wstring WriteObjectSource(Group& group)
{
    return SourceWriter(group).Write();
}

} // namespace kz::vm
