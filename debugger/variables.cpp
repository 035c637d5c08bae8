/*
 * Turns variable records of the runtime into nodes, and reads and writes the values behind them.
 * MakeNode chooses an array, object or simple node by the value. Elements and fields are records
 * derived from their parent's, and they go through MakeNode again. An indirect variable is read
 * through its owner and written by its setter, so it is told apart before its stored value is
 * used. Typed text passes through SetValue, ReadCell and Write, which selects the right frame
 * before WriteCell picks the runtime call.
 */
#include "debugger/variables.h"

#include "debugger/debug_session.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/objects.h"
#include "support/text.h"

#include <cerrno>
#include <cmath>
#include <cwchar>

namespace kz {
namespace {

constexpr int kValueTextSize = 128;
constexpr size_t kLongestWholeString = 126;
constexpr size_t kShownOfLongString = 120;
constexpr size_t kLongestArrayText = 129;
constexpr size_t kLongestMessage = 128;
// The element type of the subscripts that an indirect array's element getter takes: long.
constexpr std::uint32_t kLongElements = 0x2ffff;
// The classes of the application, whose objects a node of an indirect field can show.
constexpr TypeId kLastGroupType = 0xbfff;

// An element of an indirect array is written as any element of an object's array.
bool IsIndirect(const tagVariableInfo& variable)
{
    // Element numbers count from 1, and 0 means the whole variable. A record made by
    // IndirectElement keeps the flag but has a number, so it counts as an ordinary element with a
    // stored value.
    return (variable.flags & variableflag::Indirect) != 0 && variable.elementNumber == 0;
}

bool IsIndirectArray(const tagVariableInfo& variable)
{
    // The getter is called on the owner, so a record without one is handled by its stored value.
    return IsIndirect(variable) && variable.elementGetter && variable.owner;
}

// Calls a function of the variable's owner and gives its result; nothing when the call failed.
std::optional<tagValueCell> CallOwner(RuntimeSession* session, const tagVariableInfo& variable, const wchar_t* name,
                                      std::span<const tagValueCell> arguments)
{
    const tagCallTarget target{vm_ObjectGetClass(session, variable.owner), variable.owner};
    tagValueCell result;
    // The invoke call names no method and runs the one just found, so it must not run after a
    // failed search.
    const bool called =
        vm_MethodFind(session, name, &target, arguments.data(), static_cast<int>(arguments.size()), 0, true)
        && vm_MethodInvoke(session, &result);
    return called ? std::optional(result) : std::nullopt;
}

// What the count function of an indirect array gives; 0 when it fails.
int IndirectCount(RuntimeSession* session, const tagVariableInfo& variable)
{
    const auto count = CallOwner(session, variable, variable.counter, {});
    // A null or negative count is taken as 0, so callers can use the result as a size.
    return count && !count->isNull ? static_cast<int>(std::max<std::int64_t>(count->integer, 0)) : 0;
}

tagArrayBounds BoundsOf(RuntimeSession* session, const tagValueCell& cell)
{
    // Zeroed first, so the result has no dimensions unless the runtime fills them in.
    tagArrayBounds bounds{};
    vm_ArrayGetInfo(session, &cell, &bounds);
    return bounds;
}

int SizeOf(const ArrayBound& bound)
{
    // Both bounds belong to the array: 1 to 10 gives 10, and -2 to 2 gives 5.
    return bound.upper - bound.lower + 1;
}

std::wstring ArrayText(const tagArrayBounds& bounds)
{
    std::wstring text = L" [";
    for (int i = 0; i < bounds.dimensions; ++i) {
        const std::wstring size = Format(i == 0 ? L"%d" : L", %d", SizeOf(bounds.bounds[i]));
        // A size that would make the text too long is left out, while the closing bracket is still
        // added. Sizes 3 and 4 give " [3, 4]", with the leading blank.
        if (text.size() + size.size() < kLongestArrayText)
            text += size;
    }
    return text + L']';
}

std::wstring SubscriptText(const tagArrayBounds& bounds, int position)
{
    std::vector<std::wstring> subscripts;
    for (const ArrayBound& bound : std::span(bounds.bounds, bounds.dimensions)) {
        // The first subscript runs fastest. With bounds 1 to 3 and 1 to 4, position 4 gives 4 % 3
        // + 1 = 2, then 4 / 3 = 1 is carried over and gives 1 % 4 + 1 = 2, so the text is "[2,
        // 2]". The position counts from 0.
        subscripts.push_back(std::to_wstring(position % SizeOf(bound) + bound.lower));
        position /= SizeOf(bound);
    }
    return L'[' + Join(subscripts, L", ") + L']';
}

std::wstring QuotedText(std::wstring_view text)
{
    // A text of 126 characters is shown whole; one of 127 is cut to its first 120 and marked.
    const bool isWhole = text.size() <= kLongestWholeString;
    return L'"' + std::wstring(isWhole ? text : text.substr(0, kShownOfLongString)) + (isWhole ? L"\"" : L"\"(more)");
}

std::optional<bool> ReadBoolean(std::wstring_view text)
{
    // The text is not trimmed, so "true" with a blank before it is no boolean.
    if (text == L"1" || EqualsNoCase(text, L"true"))
        return true;
    if (text == L"0" || EqualsNoCase(text, L"false"))
        return false;
    return std::nullopt;
}

// The whole text must be the number: "12abc" is none, and neither is a number past the type's range.
std::optional<double> ReadDouble(const wchar_t* text)
{
    wchar_t* end = nullptr;
    // The conversion sets errno on failure but does not clear it on success, so an old error would
    // make a good number look bad.
    errno = 0;
    const double number = std::wcstod(text, &end);
    const bool isWhole = end != text && Trim(end).empty();
    // "inf" and "nan" are read without an error, so they need the test for a finite number.
    return isWhole && errno == 0 && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

std::optional<std::int64_t> ReadWhole(const wchar_t* text)
{
    wchar_t* end = nullptr;
    errno = 0;
    // The base is fixed at 10, so "010" is ten and not an octal eight. "2.5" is refused because
    // ".5" is left over.
    const long long number = std::wcstoll(text, &end, 10);
    const bool isWhole = end != text && Trim(end).empty();
    return isWhole && errno == 0 ? std::optional<std::int64_t>(number) : std::nullopt;
}

std::optional<tagValueCell> ReadCell(const wchar_t* text, TypeId type)
{
    tagValueCell cell;
    cell.type = type;
    switch (type) {
    // The cell points at the caller's text, which must live until the value is written.
    case datatype::String: cell.text = text; return cell;
    // Only the first character counts; an empty text gives the terminating zero.
    case datatype::Character: cell.integer = text[0]; return cell;
    case datatype::Boolean: {
        const auto flag = ReadBoolean(text);
        cell.integer = flag.value_or(false);
        return flag ? std::optional(cell) : std::nullopt;
    }
    // Both go to the runtime as a double, which it converts to the variable's type.
    case datatype::Real:
    case datatype::Double: {
        // The cell's type is changed to double for a real as well, since the number is stored in
        // that form.
        const auto number = ReadDouble(text);
        cell.type = datatype::Double;
        cell.real = number.value_or(0);
        return number ? std::optional(cell) : std::nullopt;
    }
    // A handle that does not fit in 32 bits is refused when it is written.
    case datatype::ObjHandle:
    case datatype::LongLong: {
        const auto number = ReadWhole(text);
        cell.integer = number.value_or(0);
        return number ? std::optional(cell) : std::nullopt;
    }
    case datatype::UnsignedInteger:
    case datatype::UnsignedLong:
        // A minus sign anywhere refuses the text, because the decimal reading that follows does
        // not know that the variable is unsigned.
        if (wcschr(text, L'-'))
            return std::nullopt;
        [[fallthrough]];
    case datatype::Integer:
    case datatype::Long:
    // Whole numbers of these types are read as a decimal; types not named in the switch are read
    // as themselves.
    case datatype::Byte: type = datatype::Decimal; break;
    default: break;
    }
    return vm_ValueFromText(text, type, &cell) ? std::optional(cell) : std::nullopt;
}

// The owning object comes first: a field of a local object is no local variable.
bool WriteCell(RuntimeSession* session, const tagVariableInfo& variable, const tagValueCell& value)
{
    // 0 selects the calls for a whole variable, another number those for one array element.
    const int element = variable.elementNumber;
    // An indirect field is written by its setter, which is called at once.
    if (variable.owner && IsIndirect(variable)) {
        const tagCallTarget target{vm_ObjectGetClass(session, variable.owner), variable.owner};
        const bool written = vm_MethodFind(session, variable.setter, &target, &value, 1, 0, false);
        // The runtime is told of a change only after the write has succeeded.
        if (written)
            vm_ObjectFieldChanged(session, variable.owner, variable.id);
        return written;
    }
    if (variable.owner) {
        const bool written = element ? vm_SetObjectArrayElement(session, variable.owner, variable.id, element, &value)
                                     : vm_SetObjectField(session, variable.owner, variable.id, &value);
        if (written)
            vm_ObjectFieldChanged(session, variable.owner, variable.id);
        return written;
    }
    // A local is addressed by its id alone, so its frame must be the selected one. Write sees to
    // that before it calls this function.
    if (variable.home == VariableHome::Local)
        return element ? vm_SetLocalArrayElement(session, variable.id, element, &value)
                       : vm_SetLocalVariable(session, variable.id, &value);
    return element ? vm_SetGroupArrayElement(session, variable.group, variable.id, element, &value)
                   : vm_SetGroupVariable(session, variable.group, variable.id, &value);
}

} // namespace

std::optional<tagDebugVar> tagDebugVar::IndirectElement(RuntimeSession* session, int number) const
{
    // The count function runs again for each element, so the limit is the current one.
    if (number < 1 || number > IndirectCount(session, info))
        return std::nullopt;
    // The element getter takes how many subscripts there are, and the subscripts.
    tagValueCell count;
    count.type = datatype::UnsignedInteger;
    count.integer = 1;
    tagValueCell subscript;
    subscript.type = datatype::Long;
    subscript.integer = number;
    tagValueCell subscripts;
    subscripts.type = datatype::Long;
    subscripts.isArray = true;
    subscripts.array = vm_ArrayCreate(session, ClassHandle::Unpack(kLongElements), nullptr);
    // The slot counts from 0, while the subscript stored in it counts from 1.
    if (!subscripts.array || !vm_ArrayElementAt(session, subscripts.array, 0, &subscript))
        return std::nullopt;
    const tagValueCell arguments[] = {count, subscripts};
    const auto value = CallOwner(session, info, info.elementGetter, arguments);
    if (!value)
        return std::nullopt;
    tagDebugVar element = *this;
    element.storage = VariableStorage::Element;
    element.displayName = Format(L"[%d]", number);
    element.info.elementNumber = number;
    // The copied record now stands for one element, no longer for the array.
    element.info.flags &= ~variableflag::Array;
    element.info.value = *value;
    return element;
}

std::optional<tagDebugVar> tagDebugVar::Element(RuntimeSession* session, int number) const
{
    // Asked first because the size and the elements of an indirect array come from functions of
    // its owner, not from the stored value.
    if (IsIndirectArray(info))
        return IndirectElement(session, number);
    const tagArrayBounds bounds = BoundsOf(session, info.value);
    if (number < 1 || number > bounds.elementCount)
        return std::nullopt;
    // The copy keeps the owner, id, scope and frame of the array, which a later write needs to
    // find the element.
    tagDebugVar element = *this;
    element.storage = VariableStorage::Element;
    // The number counts from 1 and the position from 0: element 5 of a 3 by 4 array is at position
    // 4.
    element.displayName = SubscriptText(bounds, number - 1);
    // An array within an element of an `any` array has no address that the runtime takes.
    element.isReachable = info.elementNumber == 0;
    element.info.elementNumber = number;
    element.info.flags &= ~variableflag::Array;
    element.info.value = vm_ArrayGetValue(session, info.value.array, number);
    return element;
}

IKZX_Variable* MakeNode(CKZX_DebugSession& session, tagDebugVar record, ObjectStore& store)
{
    // The current value must be read before the choices below, since they decide the node's class
    // by it.
    if (IsIndirect(record.info))
        record.info.value = CurrentCell(session, record.info);
    // Tested before isObject, so a cell that has both marks becomes an array node.
    if (record.info.value.isArray)
        return store.Make<CKZX_ArrayVariable>(session, std::move(record));
    if (record.info.value.isObject)
        return store.Make<CKZX_ObjectVariable>(session, std::move(record));
    return store.Make<CKZX_SimpleVariable>(session, std::move(record));
}

IKZX_Variable* MakeNode(CKZX_DebugSession& session, tagDebugVar record)
{
    // Without a store of its own the node goes to the objects of the stop and is freed with them.
    return MakeNode(session, std::move(record), session.StopObjects());
}

IKZX_ObjectVariable* MakeRootNode(CKZX_DebugSession& session, RuntimeObject* object, VariableScope scope,
                                  std::wstring name)
{
    return MakeRootNode(session, object, scope, std::move(name), session.StopObjects());
}

IKZX_ObjectVariable* MakeRootNode(CKZX_DebugSession& session, RuntimeObject* object, VariableScope scope,
                                  std::wstring name, ObjectStore& store)
{
    // No object gives no node, so callers must expect null.
    if (!object)
        return nullptr;
    vm_ObjectKeep(session.Runtime(), object);
    tagDebugVar record{.scope = scope, .storage = VariableStorage::Root, .displayName = std::move(name)};
    record.info.type = vm_ObjectGetClass(session.Runtime(), object);
    record.info.value.object = object;
    record.info.value.type = record.info.type.index;
    record.info.value.isObject = true;
    // The application's current object and its parent get a node class of their own; other objects
    // get the ordinary one.
    if (scope == VariableScope::This || scope == VariableScope::Parent)
        return store.Make<CKZX_SpecialObjectVariable>(session, std::move(record));
    return store.Make<CKZX_ObjectVariable>(session, std::move(record));
}

std::optional<std::wstring> CellText(RuntimeSession* session, const tagValueCell& cell)
{
    wchar_t text[kValueTextSize];
    // The result is a copy, since the buffer ends with the call. It is empty when the runtime
    // cannot write the value as text.
    return vm_ValueToText(session, &cell, text, kValueTextSize) ? std::optional<std::wstring>(text) : std::nullopt;
}

tagValueCell CurrentCell(CKZX_DebugSession& session, const tagVariableInfo& variable)
{
    // An indirect variable without an owner, and an element of an indirect array, are shown by the
    // value in the record.
    return IsIndirect(variable) && variable.owner ? vm_ObjectGetVariable(session.Runtime(), variable.owner, &variable)
                                                  : variable.value;
}

std::optional<std::wstring> NodeText(CKZX_DebugSession& session, const tagVariableInfo& variable)
{
    // A value that the record already marks as null is reported without asking the owner for the
    // current one.
    if (variable.value.isNull)
        return L"null";
    const tagValueCell cell = CurrentCell(session, variable);
    if (cell.isNull)
        return L"null";
    // Must come before the test for an ordinary array, because the size is what the count function
    // gives and not what the cell holds.
    if (IsIndirectArray(variable))
        return Format(L"[%d]", IndirectCount(session.Runtime(), variable));
    if (cell.isArray)
        return ArrayText(BoundsOf(session.Runtime(), cell));
    if (cell.type == datatype::String)
        return cell.text ? QuotedText(cell.text) : L"null";
    auto text = CellText(session.Runtime(), cell);
    // Takes one leading zero from a time, so "09:30" becomes "9:30".
    if (text && cell.type == datatype::Time && text->starts_with(L'0'))
        text->erase(0, 1);
    // The runtime says why it could not read the value.
    if (!text && variable.message)
        text = std::wstring(std::wstring_view(variable.message).substr(0, kLongestMessage)) + L'!';
    return text;
}

Heap* SessionHeap(CKZX_DebugSession& session)
{
    return session.Runtime()->heap;
}

IKZX_Type* NodeType(CKZX_DebugSession& session, const tagDebugVar& record)
{
    return session.TypeOf(record.info.type);
}

IKZX_Type* NodeOwnerType(CKZX_DebugSession& session, const tagDebugVar& record)
{
    // Only a variable listed directly under a shared scope has an owner type; its fields and
    // elements have another storage and give null.
    if (record.scope != VariableScope::Shared || record.storage != VariableStorage::List)
        return nullptr;
    const GroupId group = record.info.group;
    // The class is looked up in its group under the group's own name.
    return session.TypeOf(vm_ClassFind(session.Runtime(), group, vm_GroupGetName(session.Runtime(), group)));
}

bool CKZX_SimpleVariable::CanModify()
{
    const tagVariableInfo& variable = m_record.info;
    // Only an indirect field whose setter name is null or empty is refused here. An ordinary
    // variable passes, and so does an indirect one that is not stored as a field.
    const bool hasSetter =
        !IsIndirect(variable) || *OrEmpty(variable.setter) || m_record.storage != VariableStorage::Field;
    // A variable that carries a message from the runtime cannot be changed, and neither can a
    // blob.
    return !IsConstant() && m_record.isReachable && hasSetter && !variable.message
           && variable.type.index != datatype::Blob;
}

int CKZX_SimpleVariable::SetValue(const wchar_t* text)
{
    // The text is read by the declared type; an `any` variable has none to read it by.
    const TypeId declared = m_record.info.type.index;
    // A null text, an undeclared type and a text that does not fit the type all end in -1 before
    // anything is written.
    const auto value = text && declared != datatype::Any ? ReadCell(text, declared) : std::nullopt;
    return value ? Write(*value) : -1;
}

int CKZX_SimpleVariable::SetNull()
{
    // No text is read here, so an `any` variable can be set to null although SetValue refuses it.
    tagValueCell null;
    null.isNull = true;
    return Write(null);
}

// The node may be of another frame than the one that is selected by now.
int CKZX_SimpleVariable::Write(const tagValueCell& value)
{
    RuntimeSession* runtime = m_session.Runtime();
    // A local of frame 2 written while frame 0 is selected gives a distance of 2. Other variables
    // do not depend on a frame and give 0.
    const int distance =
        m_record.info.home == VariableHome::Local ? m_record.frame - m_session.GetCurrentFrameIndex() : 0;
    // CanModify comes first, so a variable that cannot be changed does not move the frame.
    if (!CanModify() || !vm_FrameUp(runtime, distance))
        return -1;
    const bool written = WriteCell(runtime, m_record.info, value);
    // Goes back by the same distance even when the write failed, so the selected frame is as
    // before.
    vm_FrameDown(runtime, distance);
    return written ? 0 : -1;
}

const wchar_t* CKZX_SimpleVariable::GetStringValue()
{
    const tagValueCell cell = CurrentCell(m_session, m_record.info);
    // Gives the whole text without quotes or shortening, unlike NodeText, and null for a value
    // that is no string.
    return !cell.isNull && cell.type == datatype::String ? cell.text : nullptr;
}

// An indirect array has one dimension, from 1 to the number that its count function gives.
tagArrayBounds CKZX_ArrayVariable::Bounds() const
{
    if (!IsIndirectArray(m_record.info))
        return BoundsOf(m_session.Runtime(), Cell());
    tagArrayBounds bounds{};
    // A null array has no dimensions, and its count function is not called.
    if (Cell().isNull)
        return bounds;
    bounds.elementCount = IndirectCount(m_session.Runtime(), m_record.info);
    bounds.dimensions = 1;
    // A count of 5 gives the bounds 1 to 5; a count of 0 gives 1 to 0, which SizeOf takes as
    // empty.
    bounds.bounds[0] = {1, bounds.elementCount};
    return bounds;
}

ArrayBound CKZX_ArrayVariable::Bound(int dimension) const
{
    const tagArrayBounds bounds = Bounds();
    // Dimensions count from 0, and one that does not exist gives a default bound.
    return dimension >= 0 && dimension < bounds.dimensions ? bounds.bounds[dimension] : ArrayBound{};
}

IKZX_Variable* CKZX_ArrayVariable::GetElement(int index)
{
    // The index counts from 0 and Element from 1. An index of -1 becomes number 0, which Element
    // refuses.
    auto element = index < GetElementCount() ? m_record.Element(m_session.Runtime(), index + 1) : std::nullopt;
    // The element's node is held by this node's own store, not by that of the stop.
    return element ? MakeNode(m_session, std::move(*element), m_children) : nullptr;
}

const std::vector<tagVariableInfo>& CKZX_ObjectVariable::Fields()
{
    // The fields are listed once, and later calls return the same list.
    if (!m_fields) {
        RuntimeSession* runtime = m_session.Runtime();
        // Listing the fields leaves the exception of the stop as it was.
        RuntimeObject* thrown = runtime->currentException;
        int count = 0;
        m_fields = TakeList(vm_ObjectGetFields(runtime, Target(), &count), count);
        runtime->currentException = thrown;
        // Hidden fields go before the list is used, so HasChildren and Children agree about what
        // there is.
        std::erase_if(*m_fields,
                      [](const tagVariableInfo& field) { return (field.flags & variableflag::Hidden) != 0; });
    }
    return *m_fields;
}

RuntimeObject* CKZX_ObjectVariable::Target()
{
    if (IsNull())
        return nullptr;
    // The object of a direct variable is in the record; that of an indirect one has to be asked
    // for.
    if (!IsIndirect(m_record.info))
        return Cell().object;
    const tagValueCell cell = CurrentCell(m_session, m_record.info);
    // The upper limit counts as inside: type 0xbfff is shown and 0xc000 is not. Outside the range
    // there is no target object.
    const bool isShown =
        !cell.isNull && vm_ValueIsObject(&cell) && cell.type >= kFirstGroupType && cell.type <= kLastGroupType;
    return isShown ? cell.object : nullptr;
}

bool CKZX_ObjectVariable::HasChildren()
{
    // Asks the fields and not the child nodes, so no node is made just to answer this.
    return !Fields().empty();
}

const std::vector<IKZX_Variable*>& CKZX_ObjectVariable::Children()
{
    if (!m_children) {
        // Filled with an empty list first, so an object without fields is not taken as unlisted at
        // the next call.
        m_children.emplace();
        for (const tagVariableInfo& field : Fields())
            m_children->push_back(MakeNode(m_session, {field, m_record.scope, GetChildStorage()}, m_childStore));
    }
    return *m_children;
}

IKZX_Variable* CKZX_ObjectVariable::GetChild(int index)
{
    return ItemAt(Children(), index);
}

IKZX_Variable* CKZX_ObjectVariable::FindChild(const wchar_t* name)
{
    // Case does not matter, and the first match wins. A null name matches no child, so the result
    // is null.
    const auto found = std::ranges::find_if(
        Children(), [&](IKZX_Variable* child) { return name && EqualsNoCase(child->GetName(), name); });
    return found == Children().end() ? nullptr : *found;
}

} // namespace kz
