// What completion and the prototype pane read out of half-written text.
#include <gtest/gtest.h>

#include "painters/scriptviews/completion/call_template.h"
#include "painters/scriptviews/completion/local_declarations.h"
#include "painters/scriptviews/completion/qualifier_chain.h"
#include "painters/scriptviews/keywords.h"
#include "painters/scriptviews/prototype/prototype_names.h"
#include "painters/scriptviews/prototype/prototype_undo.h"
#include "support/string_ptr.h"

#include <map>

namespace kz {
namespace {

std::wstring LocalsOf(std::wstring_view script)
{
    const auto isType = [](std::wstring_view word) {
        return word == L"long" || word == L"string" || word == L"dec" || word == L"System.Text.StringBuilder";
    };
    std::wstring text;
    for (const LocalDeclaration& local : FindLocalDeclarations(script, isType))
        text.append(local.type).append(L" ").append(local.name).append(L";");
    return text;
}

TEST(LocalDeclarations, AreFoundAmongOtherStatements)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"long a, b[2, 3], c = f(x, y), d", L"long a;long b;long c;long d;"},
        {L"long a; string b\r\nc = 1", L"long a;string b;"},
        {L"long a, &\r\n  b", L"long a;long b;"},
        {L"dec{2} price", L"dec price;"},
        {L"long a[] = {x, y}", L"long a;"},
        {L"constant string s = 'long a, ~' b', t", L"string s;string t;"},
        {L"// long a\r\n/* long b /* nested */ long c */ long d", L"long d;"},
        {L"x = long(y)\r\nreturn x\r\nunknown z", L""},
        {L"string s = \"never closed", L"string s;"},
        {L"long a\r\nf((( /* never closed", L"long a;"},
        // A name followed by a colon, even after a blank, is no declared name.
        {L"long a, b :", L"long a;"},
        // A type that only its namespaces name.
        {L"System.Text.StringBuilder sb, sb2\r\nOther.StringBuilder x",
         L"System.Text.StringBuilder sb;System.Text.StringBuilder sb2;"},
    };
    for (const auto& [script, locals] : cases)
        EXPECT_EQ(LocalsOf(script), locals) << script;
}

TEST(CallTemplate, HasAPlaceholderForEachArgument)
{
    EXPECT_EQ(MakeCallTemplate(L"f ( ) returns long"), L"f( )");
    const std::wstring call = MakeCallTemplate(L"f ( long a[2, 3], ref string b ) returns long");
    EXPECT_EQ(call, L"f( /*long a[2, 3]*/, /*ref string b */)");

    const auto first = FindPlaceholder(call);
    ASSERT_TRUE(first);
    EXPECT_EQ(call.substr(first->start, first->end - first->start), L"/*long a[2, 3]*/");
    EXPECT_EQ(FindPlaceholder(call, first->end)->end, call.size() - 1);
    EXPECT_FALSE(FindPlaceholder(L"f( /*/ )"));
}

TEST(Keywords, MatchWholeWordsInAnyCase)
{
    EXPECT_TRUE(IsKeyword(L"CHOOSE"));
    EXPECT_FALSE(IsKeyword(L"chooser"));
    EXPECT_EQ(LookupPronoun(L"Parent"), Pronoun::Parent);
    EXPECT_TRUE(IsKeyword(L"create"));
    EXPECT_FALSE(IsPrototypeReservedWord(L"create"));
    EXPECT_TRUE(IsPrototypeReservedWord(L"Return"));
    for (const wchar_t* keyword : {L"Post", L"reference", L"null", L"ELSEIF", L"progma_pack", L"_debug"})
        EXPECT_TRUE(IsKeyword(keyword)) << keyword;
    for (const wchar_t* name : {L"pragma_pack", L"if ", L"", L"try"})
        EXPECT_FALSE(IsKeyword(name)) << name;
    EXPECT_EQ(LookupPronoun(L"THIS"), Pronoun::This);
    EXPECT_EQ(LookupPronoun(L"null"), Pronoun::None);
    EXPECT_EQ(LookupPronoun(L""), Pronoun::None);
}

std::wstring Described(const std::vector<LocalDeclaration>& locals)
{
    std::wstring text;
    for (const LocalDeclaration& local : locals)
        text.append(local.type).append(L" ").append(local.name).append(L";");
    return text;
}

// Each text follows the one before it, as a script changes while it is typed.
TEST(LocalDeclarations, AreFoundAgainAfterEachChangeAsInAFreshScan)
{
    const auto isType = [](std::wstring_view word) { return word == L"long" || word == L"string"; };
    const std::vector<std::wstring> steps = {
        L"long a\r\nlong b\r\nx = 1\r\n",
        L"long a\r\nlong b\r\nx = 1\r\nstring c",
        L"long a\r\nlong b\r\nx = 1\r\nstring c, d\r\n",
        L"long a\r\nstring z\r\nlong b\r\nx = 1\r\nstring c, d\r\n",
        L"long a\r\nstring z\r\n",
        L"long a\r\nstring z\r\nlong e // a note",
        L"long a\r\nstring z\r\nlong e // a note long f",
        L"long a\r\nstring z\r\nlong e // a note\r\nlong f",
        L"long a\r\n/*",
        L"long a\r\n/* long b */ long c",
        L"long a, &",
        L"long a, &\r\n  b\r\n",
        L"",
        L"string s = 'long x;\r\nlong y;",
        L"string s = 'long x;\r\nlong y;'\r\nlong t",
    };
    LocalDeclarationCache cache;
    for (const std::wstring& step : steps) {
        SCOPED_TRACE(testing::PrintToString(step));
        EXPECT_EQ(Described(cache.Find(step, isType)), Described(FindLocalDeclarations(step, isType)));
    }
}

ScriptPrototype Prototype(std::wstring name, ArgumentList arguments, Access access = Access::Public)
{
    ScriptPrototype prototype;
    prototype.name = std::move(name);
    prototype.arguments = std::move(arguments);
    prototype.access = access;
    return prototype;
}

// An undo or redo step changes what it changed, and leaves what was typed since into other fields.
TEST(PrototypeUndo, AStepChangesOnlyWhatItChanged)
{
    const PrototypeArgument a{L"a", L"long"}, b{L"b", L"string"}, c{L"c", L"int"};
    const PrototypeArgument typed{L"a2", L"long"};
    struct Case {
        const char* what;
        ScriptPrototype target, from, to, expected;
    };
    const Case cases[] = {
        {"access", Prototype(L"fg", {a}), Prototype(L"f", {a}, Access::Private), Prototype(L"f", {a}),
         Prototype(L"fg", {a})},
        {"name", Prototype(L"g", {typed}), Prototype(L"g", {a}), Prototype(L"f", {a}), Prototype(L"f", {typed})},
        {"row added undone", Prototype(L"f", {typed, b}), Prototype(L"f", {a, b}), Prototype(L"f", {a}),
         Prototype(L"f", {typed})},
        {"row deleted undone", Prototype(L"f", {typed, c}), Prototype(L"f", {a, c}), Prototype(L"f", {a, b, c}),
         Prototype(L"f", {typed, b, c})},
        {"type of a row", Prototype(L"f", {typed, b}), Prototype(L"f", {a, {L"b", L"blob"}}), Prototype(L"f", {a, b}),
         Prototype(L"f", {typed, b})},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(ApplyStep(step.target, step.from, step.to), step.expected);
    }

    // An event id brings its own arguments and return type.
    ScriptPrototype mapped = Prototype(L"ue", {{L"x", L"long"}, {L"y", L"long"}});
    mapped.eventId = L"kzm_mousemove";
    mapped.returnType = L"long";
    const ScriptPrototype own = Prototype(L"ue", {{L"n", L"integer"}});
    EXPECT_EQ(ApplyStep(mapped, mapped, own), own);
    EXPECT_EQ(ApplyStep(own, own, mapped), mapped);
}

TEST(PrototypeNames, FollowTheGrammar)
{
    for (const wchar_t* valid :
         {L"a", L"_x-1#", L"a[]", L"a[ 3 ]", L"grid[3, -5 to 5]", L"grid[3,4]", L"row[-5 to 5]", L"m[1 TO 10, 0 to 2]"})
        EXPECT_TRUE(IsValidPrototypeName(valid)) << valid;
    for (const wchar_t* invalid : {L"", L"1a", L"a b", L"a;b", L"a[", L"[3]", L"a[3,]", L"a[5 to 2]", L"a[3]x",
                                   L"a[-3]", L"a[5 to 5]", L"a[1to5]", L"a[1 to x]"})
        EXPECT_FALSE(IsValidPrototypeName(invalid)) << invalid;
    // The fields take 40 characters; a longer stored name is checked and kept whole.
    EXPECT_TRUE(IsValidPrototypeName(std::wstring(40, L'a') + L"[10]"));
    EXPECT_TRUE(IsValidPrototypeName(std::wstring(41, L'a')));
    EXPECT_FALSE(IsValidPrototypeName(std::wstring(41, L'a') + L"!"));
}

// A type known by its name, with a parent type.
class NamedType final : public ComObject<IMT_TypeQuery> {
public:
    NamedType(const wchar_t* name, IMT_TypeQuery* parent = nullptr) : m_name(name), m_parent(parent) {}
    HRESULT KZ_CALL GetName(IKZ_String** name) override { return m_name.CopyTo(name); }
    HRESULT KZ_CALL GetParentType(REFIID iid, void** type) override
    {
        *type = nullptr;
        return m_parent ? m_parent->QueryInterface(iid, type) : E_FAIL;
    }

private:
    KZStringPtr m_name;
    TypePtr m_parent;
};

// "lw" is a window with the control "cb_1"; the class's parent is "w_parent".
class Names final : public NameResolver {
public:
    TypePtr ThisType() override { return m_this; }
    std::optional<TypePtr> TypeOfName(std::wstring_view name) override
    {
        return name == L"lw" ? std::optional(m_window) : std::nullopt;
    }
    std::optional<TypePtr> TypeOfMember(const TypePtr& owner, std::wstring_view name) override
    {
        if (owner == m_window && name == L"cb_1")
            return m_button;
        return std::nullopt;
    }
    bool IsTypeName(std::wstring_view name) override { return name == L"long"; }

private:
    TypePtr m_window = MakeCom<NamedType>(L"w_other");
    TypePtr m_button = MakeCom<NamedType>(L"commandbutton");
    TypePtr m_this = MakeCom<NamedType>(L"cb_this", MakeCom<NamedType>(L"w_parent").Get());
};

std::wstring NameOf(const TypePtr& type)
{
    KZStringPtr name;
    if (type)
        type->GetName(name.Out());
    return name.ToString();
}

// What is offered for the text in front of the caret: "off", or the qualifier's name and the word.
TEST(QualifierChain, FollowsTheChainToTheCaret)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"this.", L"cb_this:"},     {L"parent.", L"w_parent:"}, {L"lw.cb_1.tab", L"commandbutton:tab"},
        {L"lw.nothing.tab", L"off"}, {L"il_", L":il_"},          {L"if il_", L":il_"},
        {L"x = f(lw.", L"w_other:"}, {L"f(lw.cb_1).ta", L"off"}, {L"long il_", L"off"},
        {L"return", L"off"},         {L"this.  ", L"off"},       {L"il_ = 12:30:00.5", L"off"},
        {L"this.\u00e9", L"off"},    {L"lw.`cb_1", L"off"},
    };
    Names names;
    for (const auto& [line, offered] : cases) {
        const std::wstring_view text(line);
        const CompletionContext context = AnalyseQualifierChain(text, text.size(), names);
        const std::wstring shown =
            context.offersLists ? NameOf(context.qualifier) + L':' + std::wstring(context.word) : L"off";
        EXPECT_EQ(shown, offered) << line;
    }

    // A word that the caret stands in is read whole.
    const CompletionContext inside = AnalyseQualifierChain(L"x = lw.cb_1.tabor + 1", 14, names);
    EXPECT_EQ(NameOf(inside.qualifier), L"commandbutton");
    EXPECT_EQ(inside.word, L"tabor");
    EXPECT_EQ(inside.wordStart, 12u);
    EXPECT_EQ(inside.wordEnd, 17u);
}

} // namespace
} // namespace kz
