#include "painters/scriptviews/completion/argument_list_service.h"

#include "kz/runtime/session.h"
#include "kz/shared/memory.h"
#include "kz/shell/context.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace kz {
namespace {

constexpr wchar_t kVariableList[] = L"...";

Heap* SessionHeap(tagThis* context)
{
    return context && context->session ? context->session->heap : nullptr;
}

// Appends at most `limit` characters and keeps the field terminated.
void AppendCut(wchar_t* field, size_t capacity, const wchar_t* text, size_t limit)
{
    const size_t used = wcslen(field);
    const size_t copied = std::min({text ? wcslen(text) : 0, limit, capacity - 1 - used});
    std::copy_n(text, copied, field + used);
    field[used + copied] = L'\0';
}

ArgumentPassing PassingOf(Passing passing)
{
    switch (passing) {
    case Passing::Reference: return ArgumentPassing::Reference;
    case Passing::ReadOnly: return ArgumentPassing::ReadOnly;
    default: return ArgumentPassing::Value;
    }
}

void FillEntry(tagArgumentEntry& entry, const ArgumentInfo& argument)
{
    if (argument.passing == Passing::VariableList) {
        AppendCut(entry.name, std::size(entry.name), kVariableList, tagArgumentEntry::kNameLimit);
        return;
    }
    AppendCut(entry.name, std::size(entry.name), argument.name, tagArgumentEntry::kNameLimit);
    if (argument.isArray)
        AppendCut(entry.name, std::size(entry.name), argument.bounds, tagArgumentEntry::kNameLimit);
    AppendCut(entry.typeName, std::size(entry.typeName), argument.typeName, tagArgumentEntry::kTypeLimit);
    entry.passing = PassingOf(argument.passing);
}

} // namespace

tagArgumentList* FuncGetArgsServiceImp::Run(tagThis* context, ArgumentInfo* arguments, int count)
{
    const FuncGetArgsServiceImp service(context, arguments, count);
    return service.m_block;
}

// The bounds texts are the session's, as the records' other texts are: only the array goes back.
FuncGetArgsServiceImp::FuncGetArgsServiceImp(tagThis* context, ArgumentInfo* arguments, int count)
    : KZDialog(context, nullptr)
{
    Heap* heap = SessionHeap(context);
    if (arguments && count > 0) {
        const size_t size = sizeof(tagArgumentList) + (static_cast<size_t>(count) + 1) * sizeof(tagArgumentEntry);
        if (void* block = shr_MemAlloc(heap, size)) {
            std::memset(block, 0, size);
            m_block = static_cast<tagArgumentList*>(block);
            m_block->count = count;
            auto* entries = reinterpret_cast<tagArgumentEntry*>(m_block + 1);
            for (int index = 0; index < count; ++index)
                FillEntry(entries[index], arguments[index]);
        }
    }
    shr_MemFree(heap, arguments);
}

} // namespace kz
