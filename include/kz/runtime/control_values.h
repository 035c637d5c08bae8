// The texts and lists inside a control record. They own their memory and take it from the process heap, so any
// library may copy, change or destroy a record that another one filled.
#pragma once

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "kz/base.h"

namespace kz {

// Gives a class operators new and delete that mean the same in every library.
struct ProcessAllocated {
    static void* operator new(size_t size)
    {
        if (void* memory = HeapAlloc(GetProcessHeap(), 0, size))
            return memory;
        throw std::bad_alloc();
    }
    static void operator delete(void* memory) { HeapFree(GetProcessHeap(), 0, memory); }

    bool operator==(const ProcessAllocated&) const = default;
};

// An array whose length is fixed when it is made.
template <class T>
class ControlList {
public:
    ControlList() = default;
    template <class Iterator>
    ControlList(Iterator first, Iterator last) : m_size(static_cast<size_t>(last - first))
    {
        if (m_size == 0)
            return;
        m_items = static_cast<T*>(ProcessAllocated::operator new(m_size * sizeof(T)));
        std::uninitialized_copy(first, last, m_items);
    }
    ControlList(const ControlList& other) : ControlList(other.begin(), other.end()) {}
    ControlList(ControlList&& other) noexcept { Swap(other); }
    ControlList& operator=(ControlList other) noexcept
    {
        Swap(other);
        return *this;
    }
    ~ControlList()
    {
        std::destroy_n(m_items, m_size);
        ProcessAllocated::operator delete(m_items);
    }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const T* begin() const { return m_items; }
    const T* end() const { return m_items + m_size; }
    const T& operator[](size_t index) const { return m_items[index]; }
    bool operator==(const ControlList& other) const { return std::equal(begin(), end(), other.begin(), other.end()); }

private:
    void Swap(ControlList& other) noexcept
    {
        std::swap(m_items, other.m_items);
        std::swap(m_size, other.m_size);
    }

    T* m_items = nullptr;
    size_t m_size = 0;
};

// A text that is never null.
class ControlText {
public:
    ControlText() = default;
    ControlText(const wchar_t* text)
    {
        if (text && *text)
            m_characters = {text, text + wcslen(text) + 1};
    }

    const wchar_t* c_str() const { return empty() ? L"" : m_characters.begin(); }
    bool empty() const { return m_characters.empty(); }
    bool operator==(const ControlText&) const = default;

private:
    ControlList<wchar_t> m_characters;
};

using TextList = ControlList<ControlText>;
using IntList = ControlList<int>;

} // namespace kz
