#include "scripteditor/debugui/variable_text.h"

#include "kz/debugger/session.h"
#include "kz/scripteditor/source_mapping.h"
#include "scripteditor/debugui/images.h"
#include "scripteditor/debugui/resources.h"
#include "support/text.h"

#include <algorithm>

namespace kz {
namespace {

constexpr size_t kLongestLabel = 262;
constexpr size_t kLongestItem = 256;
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

VariableImage ImageOf(IKZX_Variable& variable)
{
    if (variable.IsUnevaluated())
        return VariableImage::Unevaluated;
    if (variable.GetKind() == VariableKind::InstantiatedType)
        return ImageOfClass(variable);
    if (variable.GetStorage() == VariableStorage::Field)
        return VariableImage::Field;
    if (variable.GetStorage() == VariableStorage::Element)
        return VariableImage::Element;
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

std::wstring WithType(IKZX_Variable& variable, const std::wstring& name)
{
    const std::wstring type = NameOf(variable.GetType());
    const wchar_t* prefix = variable.GetKind() == VariableKind::SharedHeader ? kSharedHeading
                            : variable.IsConstant()                          ? L"constant "
                                                                             : L"";
    return prefix + (type.empty() ? name : type + L' ' + name);
}

std::wstring ItemText(IKZX_Variable& variable, const std::wstring& fullLabel)
{
    const std::wstring label = fullLabel.substr(0, kLongestLabel);
    const wchar_t* value = variable.GetValueText();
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

std::wstring PathOf(const PDTreeNode& node)
{
    const std::wstring name = OrEmpty(node.variable->GetName());
    if (node.IsTopLevel()) {
        IKZX_Type* owner = name.find(L':') == name.npos ? node.variable->GetOwnerType() : nullptr;
        return owner ? NameOf(owner) + L"::" + name : name;
    }
    // A field whose own name holds a period cannot be joined with one.
    const wchar_t* separator = node.parent->variable->GetKind() == VariableKind::SharedHeader ? L"::"
                               : node.variable->GetStorage() == VariableStorage::Element      ? L""
                               : name.find(L'.') != name.npos                                 ? L" "
                                                                                              : L".";
    return PathOf(*node.parent) + separator + name;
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

TreeContent DescribeVariable(IKZX_Variable& variable)
{
    const std::wstring label = WithType(variable, OrEmpty(variable.GetName()));
    TreeContent content{label, ItemText(variable, label), static_cast<int>(ImageOf(variable)),
                        !variable.IsUnevaluated() && variable.HasChildren(), &variable};
    content.stateImageClass = StateImageClassOf(variable);
    return content;
}

std::wstring FullExpression(const PDTreeNode& node)
{
    return node.variable ? WithType(*node.variable, PathOf(node)) : L"";
}

VariableScope LookupScope(const PDTreeNode& node)
{
    const PDTreeNode* top = &node;
    while (top->parent && !top->IsTopLevel())
        top = top->parent;
    return top->variable ? top->variable->GetScope() : VariableScope::Any;
}

std::wstring BareExpression(const std::wstring& text)
{
    return text.starts_with(kSharedHeading) ? text : std::wstring(Trim(PD_StripPrefixedModifiers(text.c_str())));
}

std::wstring ExpressionInSelection(std::wstring_view selection)
{
    return std::wstring(Trim(selection.substr(0, selection.find_first_of(L"\r\n"))));
}

std::wstring ValueTipText(const std::wstring& word, IKZX_Variable* variable)
{
    if (!variable || variable->IsUnevaluated())
        return {};
    std::wstring value = OrEmpty(variable->GetValueText());
    if (variable->GetKind() == VariableKind::Array) {
        value = L"{...}";
    } else if (variable->GetKind() == VariableKind::Object) {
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
    return AsSimple(variable) && !variable->IsConstant();
}

} // namespace kz
