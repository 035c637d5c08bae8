/*
 * Turns the engine's variables into what the trees and the source view's tip show, and tree nodes
 * into expressions the engine can look up. DescribeVariable and FullExpression both go through
 * NodeText: the first gives it a path of one variable and asks for the short form, the second
 * collects the path from the node's parents and asks for the full one. BareExpression goes the
 * other way and strips the leading type from such a text before it is evaluated.
 */
#include "scripteditor/debugui/variable_text.h"

#include "kz/debugger/session.h"
#include "kz/scripteditor/source_mapping.h"
#include "scripteditor/debugui/debugger.h"
#include "scripteditor/debugui/images.h"
#include "scripteditor/debugui/resources.h"
#include "support/text.h"

#include <algorithm>

namespace kz {
namespace {

constexpr size_t kLongestLabel = 262;
constexpr size_t kLongestItem = 256;
// The marker that ItemText appends has 7 characters, so a shortened item comes to 249 + 7 = 256,
// the longest allowed.
constexpr size_t kShortenedItem = 249;
constexpr wchar_t kSharedHeading[] = L"For ";

constexpr std::pair<const wchar_t*, VariableImage> kClassImages[] = {
    {L"application", VariableImage::Application},
    {L"ravelin", VariableImage::Ravelin},
    {L"window", VariableImage::Window},
    {L"userobject", VariableImage::UserObject},
    {L"nonvisualobject", VariableImage::UserObject},
    {L"menu", VariableImage::Menu},
    {L"systemfunctions", VariableImage::Function},
    {L"structure", VariableImage::Structure},
};

std::wstring NameOf(IKZX_Type* type)
{
    return type ? OrEmpty(type->GetName()) : L"";
}

// Looks up the class by the variable's own name, then climbs its ancestors to the nearest system
// type, so a class derived from window gets the window picture. When no type is found, or the
// system type has no row in the table, the name matches nothing and the picture is that of an
// unevaluated variable.
VariableImage ImageOfClass(IKZX_Variable& instances)
{
    IKZX_Type* type = instances.GetSession()->FindType(instances.GetName());
    while (type && !type->IsSystemType())
        type = type->GetAncestor();
    for (const auto& [name, image] : kClassImages) {
        if (NameOf(type) == name)
            return image;
    }
    return VariableImage::Unevaluated;
}

// The tests run from the most particular to the most general. An object at level 1 in instance
// scope gets the instance picture even if it is stored as a field; otherwise fields and elements
// are pictured by their storage, and only roots and list members by their scope. The level matters
// because the same kind of variable is pictured differently deeper in the tree.
VariableImage ImageOf(IKZX_Variable& variable, int level)
{
    if (variable.IsUnevaluated())
        return VariableImage::Unevaluated;
    if (variable.GetScope() == VariableScope::Instance) {
        if (variable.GetKind() == VariableKind::InstantiatedType && level == 0)
            return ImageOfClass(variable);
        if (variable.GetKind() == VariableKind::Object && level == 1)
            return VariableImage::Instance;
    }
    switch (variable.GetStorage()) {
    case VariableStorage::Field: return VariableImage::Field;
    case VariableStorage::Element: return VariableImage::Element;
    default: break;
    }
    switch (variable.GetScope()) {
    case VariableScope::Global: return VariableImage::Global;
    case VariableScope::Shared: return VariableImage::Shared;
    case VariableScope::This: return VariableImage::This;
    case VariableScope::Parent: return VariableImage::Parent;
    case VariableScope::Expression: return VariableImage::Expression;
    case VariableScope::Instance: return VariableImage::Instance;
    default: return VariableImage::Local;
    }
}

// Gives the label alone, the label with a count of instances, or the label with its value. A label
// of 100 characters and a value of 300 make 103 with the " = ", so 146 characters of the value
// follow, up to 249, and then the marker. A label that already reaches 249 gets the marker with
// nothing of the value, and the item may then pass 256.
std::wstring ItemText(IKZX_Variable& variable, const std::wstring& fullLabel, const wchar_t* value)
{
    const std::wstring label = fullLabel.substr(0, kLongestLabel);
    if (!value && variable.GetKind() == VariableKind::InstantiatedType) {
        const int count = static_cast<IKZX_InstantiatedType&>(variable).GetChildCount();
        return label + L' ' + FormatText(count == 1 ? text::OneInstance : text::ManyInstances, count);
    }
    if (!value)
        return label;
    std::wstring text = label + (variable.GetKind() == VariableKind::Array ? L" " : L" = ");
    const std::wstring_view valueText(value);
    if (text.size() + valueText.size() <= kLongestItem)
        return text + value;
    // The label stays whole; the value gives way to the marker.
    if (text.size() < kShortenedItem)
        text += valueText.substr(0, kShortenedItem - text.size());
    return text + L"\"(more)";
}

// The variables from the top-level ancestor down to the node; empty when one of them has none.
std::vector<IKZX_Variable*> PathOf(const PDTreeNode& node)
{
    std::vector<IKZX_Variable*> path;
    for (const PDTreeNode* step = &node; step; step = step->parent) {
        if (!step->variable)
            return {};
        // Walking upwards and inserting at the front leaves the top-level variable first and the
        // node's own last, as PathText expects.
        path.insert(path.begin(), step->variable);
        // Level 0 is the top of a path; whatever node stands above it is not asked for a variable.
        if (step->level <= 0)
            break;
    }
    return path;
}

// A shared header alone: its heading, the kind of its class and the class.
std::wstring HeadingText(IKZX_Variable& header, bool topLevel, bool launch)
{
    // BareExpression recognizes a text by this heading and passes it on whole, so the two must use
    // the same constant.
    return (launch && !topLevel ? L"" : kSharedHeading) + NameOf(header.GetType()) + L' ' + OrEmpty(header.GetName());
}

// "constant " and the type of the node's own variable; then, in the full form, the class that owns a top-level
// shared variable; then the names along the path, each joined to the one before it as its storage asks.
std::wstring PathText(const std::vector<IKZX_Variable*>& path, bool full, bool topLevel, bool launch)
{
    // The path must not be empty here; NodeText turns an empty one away. The type comes from the
    // last variable, the qualifying owner from the first.
    IKZX_Variable& own = *path.back();
    std::wstring text = own.IsConstant() ? L"constant " : L"";
    if (IKZX_Type* type = own.GetType())
        text += NameOf(type);
    IKZX_Variable& first = *path.front();
    bool blank = true;
    bool afterColons = false;
    // Null unless the owner is to be written. A name that already holds a colon is left as it is,
    // so that it does not get a second qualifier.
    IKZX_Type* owner = full && topLevel && first.GetScope() == VariableScope::Shared
                               && first.GetKind() != VariableKind::SharedHeader
                               && std::wstring_view(OrEmpty(first.GetName())).find(L':') == std::wstring_view::npos
                           ? first.GetOwnerType()
                           : nullptr;
    if (owner) {
        // With a launch record, a lone plain variable whose owner is also its type gets just the
        // space, not the owner's name.
        const bool bare =
            launch && path.size() == 1 && first.GetKind() == VariableKind::Simple && owner == first.GetType();
        text += bare ? L" " : L' ' + NameOf(owner) + L"::";
        // The separating space is already written, so the first name follows directly: type
        // "string", owner "w_main" and name "title" give "string w_main::title".
        blank = false;
        afterColons = !bare;
    }
    for (size_t i = 0; i < path.size(); ++i) {
        const std::wstring name = OrEmpty(path[i]->GetName());
        const bool isFirst = i == 0;
        const wchar_t* lead = isFirst && blank ? L" " : L"";
        if (path[i]->GetKind() == VariableKind::SharedHeader) {
            // A header within a longer path acts as a qualifier. With a launch record, a field
            // right after the colons is joined without a period, as in "long w_main::count".
            text += L' ' + name + L"::";
            afterColons = true;
            continue;
        }
        switch (path[i]->GetStorage()) {
        case VariableStorage::Root:
        case VariableStorage::List: text += lead + name; break;
        case VariableStorage::Field:
            // A field whose own name holds a period cannot be joined with one.
            if (isFirst)
                text += lead + name;
            else if (name.find(L'.') != name.npos)
                text += L' ' + name;
            else
                text += (launch && afterColons ? L"" : L".") + name;
            break;
        case VariableStorage::Element:
            // A name in brackets attaches to its array, so "names" and "[3]" give "names[3]"; an
            // element named otherwise is set off by a space.
            text += isFirst ? lead + name : name.starts_with(L'[') ? name : L' ' + name;
            break;
        }
        // The colons count only for the name directly after them; later fields are joined with a
        // period again.
        afterColons = false;
    }
    return text;
}

std::wstring NodeText(const std::vector<IKZX_Variable*>& path, bool full, bool topLevel, bool launch)
{
    if (path.empty())
        return {};
    if (path.size() == 1 && path.front()->GetKind() == VariableKind::SharedHeader)
        return HeadingText(*path.front(), topLevel, launch);
    return PathText(path, full, topLevel, launch);
}

// How the variable is held, which tells apart variables of one name and picture.
uint8_t StateImageClassOf(IKZX_Variable& variable)
{
    if (variable.IsUnevaluated())
        return 0;
    switch (variable.GetStorage()) {
    case VariableStorage::Root:
        return variable.GetScope() == VariableScope::This ? 6 : variable.GetScope() == VariableScope::Parent ? 7 : 0;
    case VariableStorage::List: return 2;
    case VariableStorage::Field: return 1;
    case VariableStorage::Element: return 3;
    }
    return 0;
}

} // namespace

// The label is built from the variable alone, without owner or parents, since the tree itself
// shows where it belongs. Only the item text is shortened; the content's label and value stay
// whole. A null value text is kept as an absent value, distinct from an empty one.
TreeContent DescribeVariable(IKZX_Variable& variable, int level, bool launch)
{
    const std::wstring label = NodeText({&variable}, false, level == 0, launch);
    const wchar_t* value = variable.GetValueText();
    TreeContent content{.label = label,
                        .text = ItemText(variable, label, value),
                        .image = static_cast<int>(ImageOf(variable, level)),
                        .hasChildren = variable.HasChildren(),
                        .variable = &variable,
                        .value = value ? std::optional<std::wstring>(value) : std::nullopt};
    content.stateImageClass = StateImageClassOf(variable);
    return content;
}

std::wstring FullExpression(const PDTreeNode& node)
{
    // A node without a sheet is treated as having no launch record.
    return NodeText(PathOf(node), true, node.level == 0, node.sheet && node.sheet->HasLaunchRecord());
}

// Climbs to the node's ancestor at level 0, because a field or element is found through the
// variable that holds it. Without a variable there, the engine may look in any scope.
VariableScope LookupScope(const PDTreeNode& node)
{
    const PDTreeNode* top = &node;
    while (top->parent && top->level > 0)
        top = top->parent;
    return top->variable ? top->variable->GetScope() : VariableScope::Any;
}

std::wstring BareExpression(const std::wstring& text)
{
    // A heading such as "For window w_main" has no type in front that could be stripped. Anything
    // else loses its leading modifiers and then the blanks around it.
    return text.starts_with(kSharedHeading) ? text : std::wstring(Trim(PD_StripPrefixedModifiers(text.c_str())));
}

std::wstring ExpressionInSelection(std::wstring_view selection)
{
    // Without a line break the search gives npos and the whole text is taken; a text that begins
    // with a break gives an empty result.
    return std::wstring(Trim(selection.substr(0, selection.find_first_of(L"\r\n"))));
}

// Arrays and objects are summarized instead of listed: a live object of type w_main in ref reads
// "ref = w_main {...}", a null or invalid one "ref = w_main (null)". Both therefore have a text,
// and only other kinds can end up empty, in which case no name is shown either.
std::wstring ValueTipText(const std::wstring& word, IKZX_Variable* variable)
{
    if (!variable || variable->IsUnevaluated())
        return {};
    std::wstring value = OrEmpty(variable->GetValueText());
    if (variable->GetKind() == VariableKind::Array) {
        value = L"{...}";
    } else if (variable->GetKind() == VariableKind::Object) {
        // IsValid is asked only of an object that is not null.
        const bool valid = !variable->IsNull() && static_cast<IKZX_ObjectVariable*>(variable)->IsValid();
        value = NameOf(variable->GetType()) + (valid ? L" {...}" : L" (null)");
    }
    if (value.empty())
        return value;
    // A tooltip ends its text at a tab, and a selected word may hold one too.
    std::wstring text = word + L" = " + value;
    std::ranges::replace(text, L'\t', L'\1');
    return text;
}

IKZX_SimpleVariable* AsSimple(IKZX_Variable* variable)
{
    return variable && variable->GetKind() == VariableKind::Simple ? static_cast<IKZX_SimpleVariable*>(variable)
                                                                   : nullptr;
}

bool IsWatchable(IKZX_Variable* variable)
{
    // AsSimple answers null for a null variable, so IsConstant is reached only with a real one.
    return AsSimple(variable) && !variable->IsConstant();
}

} // namespace kz
