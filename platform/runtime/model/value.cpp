/*
 * Holds the larger parts of Value: making values that share counted objects, reading them as
 * another sort, and freeing what is no longer referenced. Sharing is the one place here that takes
 * a reference for a new value. The array functions at the end work out sizes and bounds.
 */
#include "platform/runtime/model/value.h"

#include "platform/runtime/model/conversion.h"
#include "platform/runtime/model/object.h"

#include <cmath>
#include <limits>

namespace kz::vm {
namespace {

// The text is constant because copies of a value point to the same object.
struct SharedText final : Counted {
    explicit SharedText(std::wstring content) : text(std::move(content)) {}

    const std::wstring text;
};

std::int64_t Truncate(double number)
{
    // Just inside the 64-bit range, since converting a double beyond it is undefined: 1e30 becomes
    // 9200000000000000000.
    constexpr double kLimit = 9.2e18;
    return std::isnan(number) ? 0 : static_cast<std::int64_t>(std::clamp(number, -kLimit, kLimit));
}

} // namespace

// A script may chain any number of objects; freeing them by recursion would overflow the stack.
void Counted::Free()
{
    constexpr int kMaxNesting = 64;
    static int nesting = 0;
    static Counted* waiting = nullptr;

    // In a chain of 100 objects the first 64 are deleted inside one another and the 65th is put on
    // the waiting list, which lets the stack unwind.
    if (nesting >= kMaxNesting) {
        m_nextToFree = std::exchange(waiting, this);
        return;
    }
    ++nesting;
    delete this;
    // Only the outermost call empties the list. Each object is unlinked before its deletion, as
    // its destructor may add others to the list.
    while (nesting == 1 && waiting)
        delete std::exchange(waiting, waiting->m_nextToFree);
    --nesting;
}

Value Value::Sharing(Counted* counted, TypeId type)
{
    if (counted)
        counted->AddRef();
    Data data{};
    data.counted = counted;
    // A null pointer gives a value that is neither counted nor null: IsNull is false, while
    // AsObject gives a null pointer and AsText an empty string.
    return {data, value_tag::Make(type, false, counted != nullptr, 0, 0)};
}

Value Value::Text(std::wstring text, TypeId type)
{
    return Sharing(text.empty() ? nullptr : new SharedText(std::move(text)), type);
}

Value Value::Of(Object* object)
{
    return Sharing(object, kObjectValue);
}

Value Value::Of(Array& array)
{
    return Sharing(&array, kArrayValue);
}

std::int64_t Value::AsWhole() const
{
    if (IsNull() || IsCounted())
        return 0;
    if (IsFloatType(Type()))
        return Truncate(m_data.real);
    // Decimal digits 1234 with scale 2 give 1234 / 100 = 12; the division cuts towards zero, so
    // -1234 gives -12.
    return Type() == datatype::Decimal ? m_data.whole / PowerOfTen(Scale()) : m_data.whole;
}

double Value::AsDouble() const
{
    if (IsNull() || IsCounted())
        return 0;
    if (IsFloatType(Type()))
        return m_data.real;
    // Whole numbers have scale 0 and are divided by 1.
    return static_cast<double>(m_data.whole) / static_cast<double>(PowerOfTen(Scale()));
}

const std::wstring& Value::AsText() const
{
    static const std::wstring empty;
    // The type is checked before the cast because objects and arrays are counted too. The
    // reference returned lasts no longer than the shared text.
    const bool holdsText = IsCounted() && (Type() == datatype::String || Type() == datatype::Blob);
    return holdsText ? static_cast<SharedText*>(m_data.counted)->text : empty;
}

Object* Value::AsObject() const
{
    return IsCounted() && Type() == kObjectValue ? static_cast<Object*>(m_data.counted) : nullptr;
}

size_t ElementCount(std::span<const ArrayBound> bounds)
{
    std::uint64_t count = bounds.empty() ? 0 : 1;
    // Bounds 1 to 10 and 0 to 4 give 10 * 5 = 50. Capping after each dimension keeps the next
    // product from overflowing, and the cap lies one above the limit so that callers can tell.
    for (const ArrayBound& bound : bounds)
        count = std::min<std::uint64_t>(count * (std::int64_t{bound.upper} - bound.lower + 1), kMaxArrayElements + 1);
    return static_cast<size_t>(count);
}

} // namespace kz::vm

namespace kz {

tagArrayBounds RuntimeArray::Bounds() const
{
    const int count = static_cast<int>(items.size());
    // Starts as one dimension from 1 to the element count, which is what a growing array reports;
    // declared bounds then overwrite it.
    tagArrayBounds result{std::max(static_cast<int>(type.bounds.size()), 1), count, {{1, count}}};
    std::ranges::copy(type.bounds, result.bounds);
    return result;
}

} // namespace kz
