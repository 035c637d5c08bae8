#pragma once

// The values that scripts compute with, and the types that variables are declared with.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kz/runtime/debug.h"

namespace kz::vm {

class Class;
using Object = RuntimeObject;
using Array = RuntimeArray;

// Sorts of values beyond the built-in types.
constexpr TypeId kEnumValue = datatype::Last + 1;
constexpr TypeId kObjectValue = datatype::Last + 2;
constexpr TypeId kArrayValue = datatype::Last + 3;

// Base of what values share by reference count. The runtime has one thread.
class Counted {
public:
    Counted() = default;
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

    void AddRef() { ++m_references; }
    void Release()
    {
        if (--m_references == 0)
            Free();
    }

protected:
    virtual ~Counted() = default;

private:
    void Free();

    unsigned m_references = 0;
    Counted* m_nextToFree = nullptr;
};

template <typename T>
class Ref {
public:
    Ref(T* target = nullptr) : m_target(target)
    {
        if (m_target)
            m_target->AddRef();
    }
    Ref(const Ref& other) : Ref(other.m_target) {}
    Ref(Ref&& other) noexcept : m_target(std::exchange(other.m_target, nullptr)) {}
    ~Ref()
    {
        if (m_target)
            m_target->Release();
    }
    Ref& operator=(Ref other) noexcept
    {
        std::swap(m_target, other.m_target);
        return *this;
    }

    T* Get() const { return m_target; }
    T* operator->() const { return m_target; }
    T& operator*() const { return *m_target; }
    explicit operator bool() const { return m_target != nullptr; }

private:
    T* m_target;
};
using ObjectRef = Ref<Object>;

constexpr bool IsWholeType(TypeId type)
{
    using namespace datatype;
    constexpr unsigned kWhole = 1u << Integer | 1u << Long | 1u << UnsignedInteger | 1u << UnsignedLong
                                | 1u << ObjHandle | 1u << LongLong | 1u << Byte;
    return type <= Last && (kWhole >> type & 1u) != 0;
}

constexpr bool IsFloatType(TypeId type)
{
    return type == datatype::Real || type == datatype::Double;
}

constexpr bool IsNumberType(TypeId type)
{
    return IsWholeType(type) || IsFloatType(type) || type == datatype::Decimal;
}

constexpr bool IsTextType(TypeId type)
{
    return type == datatype::String || type == datatype::Character;
}

constexpr bool IsMomentType(TypeId type)
{
    return type == datatype::Date || type == datatype::Time || type == datatype::DateTime;
}

namespace value_tag {

// The type, whether null, whether counted, a decimal's scale and an enumeration's type, in one word that is copied
// whole: values are copied and moved at every step of a script.
using Tag = std::uint64_t;
constexpr int kNullShift = 8;
constexpr int kCountedShift = 16;
constexpr int kScaleShift = 24;
constexpr int kEnumerationShift = 32;

constexpr Tag Make(TypeId type, bool null, bool counted, int scale, TypeId enumeration)
{
    return Tag{static_cast<std::uint8_t>(type)} | Tag{null} << kNullShift | Tag{counted} << kCountedShift
           | Tag{static_cast<std::uint8_t>(scale)} << kScaleShift | Tag{enumeration} << kEnumerationShift;
}

constexpr Tag kNull = Make(datatype::Void, true, false, 0, 0);

} // namespace value_tag

// A nullable value of any type. The readers never fail: another sort reads as 0, empty or null.
class Value {
public:
    Value() = default;
    Value(const Value& other) : m_data(other.m_data), m_tag(other.m_tag)
    {
        if (IsCounted())
            m_data.counted->AddRef();
    }
    Value(Value&& other) noexcept : m_data(other.m_data), m_tag(std::exchange(other.m_tag, kNullTag)) {}
    ~Value()
    {
        if (IsCounted())
            m_data.counted->Release();
    }
    // What the target held is let go of last, when the target already holds its new value.
    Value& operator=(const Value& other)
    {
        if (other.IsCounted())
            other.m_data.counted->AddRef();
        Counted* const old = IsCounted() ? m_data.counted : nullptr;
        m_data = other.m_data;
        m_tag = other.m_tag;
        if (old)
            old->Release();
        return *this;
    }
    Value& operator=(Value&& other) noexcept
    {
        if (this == &other)
            return *this;
        Counted* const old = IsCounted() ? m_data.counted : nullptr;
        m_data = other.m_data;
        m_tag = std::exchange(other.m_tag, kNullTag);
        if (old)
            old->Release();
        return *this;
    }

    static Value Null(TypeId type = datatype::Void) { return {{.whole = 0}, value_tag::Make(type, true, false, 0, 0)}; }
    // Also booleans, characters, and dates and times (microseconds from 1900-01-01).
    static Value Whole(std::int64_t number, TypeId type = datatype::Long)
    {
        return {{.whole = number}, value_tag::Make(type, false, false, 0, 0)};
    }
    static Value Boolean(bool flag) { return Whole(flag ? 1 : 0, datatype::Boolean); }
    static Value Float(double number, TypeId type = datatype::Double)
    {
        return {{.real = number}, value_tag::Make(type, false, false, 0, 0)};
    }
    static Value Decimal(std::int64_t digits, int scale)
    {
        return {{.whole = digits}, value_tag::Make(datatype::Decimal, false, false, scale, 0)};
    }
    static Value Enumerated(TypeId enumeration, std::int64_t number)
    {
        return {{.whole = number}, value_tag::Make(kEnumValue, false, false, 0, enumeration)};
    }
    static Value Text(std::wstring text, TypeId type = datatype::String);
    // A null pointer gives a reference that is not valid.
    static Value Of(Object* object);
    static Value Of(Array& array);

    TypeId Type() const { return static_cast<TypeId>(m_tag & 0xFF); }
    bool IsNull() const { return (m_tag >> value_tag::kNullShift & 1) != 0; }
    int Scale() const { return static_cast<int>(m_tag >> value_tag::kScaleShift & 0xFF); }
    TypeId Enumeration() const { return static_cast<TypeId>(m_tag >> value_tag::kEnumerationShift); }
    // The stored whole number, or a decimal's digits.
    std::int64_t Raw() const { return m_data.whole; }

    std::int64_t AsWhole() const; // a fraction is cut off
    int AsInt() const { return static_cast<int>(AsWhole()); }
    bool AsBoolean() const { return AsWhole() != 0; }
    double AsDouble() const;
    const std::wstring& AsText() const;
    // Also an object that has been destroyed.
    Object* AsObject() const;
    Array* AsArray() const;

private:
    union Data {
        std::int64_t whole;
        double real;
        Counted* counted; // never null while the tag says counted
    };
    using Tag = value_tag::Tag;
    static constexpr Tag kNullTag = value_tag::kNull;

    bool IsCounted() const { return (m_tag >> value_tag::kCountedShift & 1) != 0; }
    Value(Data data, Tag tag) : m_data(data), m_tag(tag) {}
    static Value Sharing(Counted* counted, TypeId type);

    Data m_data{};
    Tag m_tag = kNullTag;
};

// A declared type.
struct Type {
    TypeId code = datatype::Void; // a built-in type, kEnumValue or kObjectValue
    Class* cls = nullptr;         // of the last two
    int precision = -1;
    bool isArray = false;
    std::vector<ArrayBound> bounds{}; // none: the array grows

    bool Is(TypeId simple) const { return !isArray && code == simple; }
    bool SameAs(const Type& other) const { return code == other.code && cls == other.cls && isArray == other.isArray; }
    Type Element() const { return {code, cls, precision}; }
};

constexpr size_t kMaxArrayElements = 16 * 1024 * 1024;

// Of an array with those bounds; above kMaxArrayElements when it would be too large.
size_t ElementCount(std::span<const ArrayBound> bounds);

} // namespace kz::vm

namespace kz {

// The elements of an array, the first dimension varying fastest.
struct RuntimeArray final : vm::Counted {
    explicit RuntimeArray(vm::Type arrayType) : type(std::move(arrayType)) {}

    tagArrayBounds Bounds() const;

    vm::Type type;
    std::vector<vm::Value> items;
};

inline vm::Array* vm::Value::AsArray() const
{
    return IsCounted() && Type() == kArrayValue ? static_cast<Array*>(m_data.counted) : nullptr;
}

} // namespace kz
