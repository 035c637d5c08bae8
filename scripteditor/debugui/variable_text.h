#pragma once

// How the engine's variables are named and pictured in the trees.

#include "scripteditor/debugui/tree_view.h"

namespace kz {

// What a node of the variable at that level shows; the short form of its label.
TreeContent DescribeVariable(IKZX_Variable& variable, int level, bool launch);

// The node's type and its path from the top, such as "string w_main.title". Empty when a node of the path has no
// variable, as once the stop has ended.
std::wstring FullExpression(const PDTreeNode& node);
// Where the engine is to look first for the node's expression: the scope of its top-level variable.
VariableScope LookupScope(const PDTreeNode& node);
// What the engine is asked for a text that may begin with a type.
std::wstring BareExpression(const std::wstring& text);
// The first line of a selected text, trimmed.
std::wstring ExpressionInSelection(std::wstring_view selection);

// "name = value" for the source view's tip; empty when there is no value.
std::wstring ValueTipText(const std::wstring& word, IKZX_Variable* variable);

// Null unless the variable holds one plain value.
IKZX_SimpleVariable* AsSimple(IKZX_Variable* variable);
bool IsWatchable(IKZX_Variable* variable);

} // namespace kz
