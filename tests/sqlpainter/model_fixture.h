#pragma once

// A painter context on a heap of its own, and a way to put tables into its statement without a database.

#include "kz/sqlpainter/context.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace kz::test {

class ModelFixture : public ::testing::Test {
protected:
    ModelFixture();
    ~ModelFixture() override;

    // A table of the current statement with columns of the given names, character-typed.
    tagPDVTable* AddTable(const wchar_t* name, std::initializer_list<const wchar_t*> columns);
    tagPDVColumn* Column(tagPDVTable* table, const wchar_t* name);
    void Select(tagPDVColumn* column);
    tagPDVColumn* Compute(const wchar_t* expression);
    tagPDVJoin* Join(tagPDVColumn* left, tagPDVColumn* right, const wchar_t* op = L"=", int outer = 0);
    tagPDVCriterion* Where(const wchar_t* left, const wchar_t* op, const wchar_t* right,
                           const wchar_t* logic = nullptr);
    tagPDVCriterion* Having(const wchar_t* left, const wchar_t* op, const wchar_t* right,
                            const wchar_t* logic = nullptr);
    void Order(tagPDVColumn* column, bool ascending);
    void Argument(const wchar_t* name, BYTE type, const wchar_t* value = L"");

    // The text of a heap block, which is freed.
    std::wstring Take(wchar_t* text);

    Heap* m_heap = nullptr;
    tagPDVContext m_context{};
};

} // namespace kz::test
