#pragma once

// The blocks and records in which the exports hand out what the model holds.

#include "kz/shared/memory.h"
#include "platform/runtime/interpreter/runtime.h"

namespace kz::vm {

// Null when there are no items. `count` may be null.
template <typename T>
T* ListBlock(RuntimeSession* session, const std::vector<T>& items, int* count)
{
    T* block = items.empty() ? nullptr : static_cast<T*>(shr_MemAlloc(session->heap, items.size() * sizeof(T)));
    if (block)
        std::ranges::uninitialized_copy(items, std::span(block, items.size()));
    if (count)
        *count = block ? static_cast<int>(items.size()) : 0;
    return block;
}

template <typename T>
T* RecordBlock(RuntimeSession* session, const T& record)
{
    return ListBlock(session, std::vector{record}, nullptr);
}

const wchar_t** NameBlock(RuntimeSession* session, const std::vector<std::wstring>& names, int* count);
// Null for an empty text.
const wchar_t* TextOrNull(const std::wstring& text);
ClassHandle HandleOf(const Class* cls);
ClassHandle HandleOf(const Type& type);

tagValueCell CellOf(Runtime& runtime, const Value& value);
Value ValueOf(const tagValueCell& cell);

// Without a value.
tagVariableInfo DescribeVariable(Session& session, const Field& field, int id);
// With the values that they hold; that of an indirect field comes from its getter, or carries the message why not.
tagVariableInfo DescribeField(Runtime& runtime, Object& object, int field);
// What an indirect field's getter gives now, converted to the field's type. Nothing, with the reason, when the call
// fails; the stop's pending exception stays as it was.
std::optional<Value> ReadIndirect(Runtime& runtime, Object& object, const Field& field, std::wstring& failure);
tagVariableInfo DescribeStatic(Runtime& runtime, Group& group, int slot);

} // namespace kz::vm
