// Making, copying and destroying instances, arrays and the variables of groups.

#include "platform/runtime/interpreter/runtime.h"
#include "platform/runtime/model/code_generator.h"
#include "platform/runtime/model/conversion.h"

namespace kz::vm {
namespace {

// An ancestor's create script names its own class of a control; the object being built may have refined it.
Class& MostRefined(Class& control, const Object* creator)
{
    // The search starts from the class the script names and moves only to descendants of the best
    // match so far. When the create script of w_base makes cb_ok while a w_child is being built,
    // the group of w_child is searched first, and its own cb_ok wins if it descends from the one
    // in w_base.
    Class* refined = &control;
    for (const Object* owner = creator; owner; owner = owner->parent.Get()) {
        for (Class* cls = &owner->cls; cls && !cls->IsSystem(); cls = cls->Ancestor()) {
            Class* candidate = cls->Owner().Find(control.Name());
            if (candidate && candidate->Enclosing() && candidate->DescendsFrom(*refined))
                refined = candidate;
        }
    }
    return *refined;
}

// Climbs the parents to the nearest object whose class descends from the one that encloses
// `nested`, and gives null when there is none. A class that is not enclosed keeps the creator
// itself.
Object* EnclosingInstance(const Class& nested, Object* creator)
{
    while (creator && nested.Enclosing() && !creator->cls.DescendsFrom(*nested.Enclosing()))
        creator = creator->parent.Get();
    return creator;
}

} // namespace

bool Interpreter::Create(Class& cls, Object* creator)
{
    // Only a control gets a parent and is looked up in refined form; main classes and structures
    // are made exactly as named, with no parent.
    const bool isControl = !cls.IsMain() && !cls.IsStructure();
    const ObjectRef object =
        isControl ? Instantiate(MostRefined(cls, creator), EnclosingInstance(cls, creator)) : Instantiate(cls);
    return object && PushResult(Value::Of(object.Get()));
}

bool Interpreter::CreateUsing(Frame& frame)
{
    // The name is known only now, so it is looked up from the group of the running script. An
    // enumeration is found too but has no instances, and is reported like an unknown name.
    const std::wstring name = Pop().AsText();
    Class* cls = m_runtime.FindClass(name, &frame.holder->Owner());
    if (!cls || cls->IsEnum())
        return Raise(ErrorNumber::UnknownName, Format(L"Cannot find data type %s", name));
    return Create(*cls, frame.self);
}

// The order matters: parent and design flag are set before any script can ask for them, each field
// has a default of its type before an initializer runs, and the create script comes last. Null
// means failure.
ObjectRef Interpreter::Instantiate(Class& cls, Object* parent)
{
    if (cls.SystemType() == kNoType) {
        Raise(ErrorNumber::UnknownName, Format(L"An ancestor of %s cannot be found", cls.FullName()));
        return nullptr;
    }
    // A structure's default comes back here for each structure among its fields, so the depth is
    // counted.
    if (!MayNest())
        return nullptr;
    const ScopedValue nested(m_nesting, m_nesting + 1);

    const ObjectRef object = new Object(m_runtime, cls);
    object->parent = parent;
    object->designTime = m_isDesigning;
    object->fields.resize(object->layout->fields.size());
    // Any early return below invalidates the half-built object, since its initializers or create
    // script may already have stored a reference to it elsewhere.
    ScopeExit discard([&] { object->Invalidate(); });
    for (size_t i = 0; i < object->fields.size(); ++i) {
        auto value = DefaultValue(object->layout->fields[i].type);
        if (!value)
            return nullptr;
        object->fields[i] = std::move(*value);
    }
    if (!InitializeFields(*object, cls) || !Invoke(*object, kCreateScript))
        return nullptr;
    discard.Dismiss();
    return object;
}

// Ancestors go first, so a descendant's initial value overwrites an inherited one and may read
// inherited fields.
bool Interpreter::InitializeFields(Object& object, Class& cls)
{
    if (cls.Ancestor() && !InitializeFields(object, *cls.Ancestor()))
        return false;
    if (cls.Content().members.empty() && cls.Content().variables.empty())
        return true;
    // System classes keep one fixed generation, so their initializer is generated once; other
    // classes get new code when the runtime's generation has moved on.
    const unsigned generation = cls.IsSystem() ? Session::kFirstGeneration : m_runtime.Generation();
    if (cls.initializer.generation != generation) {
        LoadedCompiler().generateFieldInitializer(cls, cls.initializer.code);
        cls.initializer.generation = generation;
    }
    return Run(*cls.initializer.code, cls, &object).has_value();
}

// Builds an instance without disturbing a run that may be in progress: its pending exception, its
// ending flag and the values of its static variables are put aside and come back afterwards.
ObjectRef Interpreter::InstantiateForDesign(Class& cls)
{
    const ScopedValue designing(m_isDesigning, true);
    const ScopedValue pending(exception, nullptr);
    const ScopedValue ending(m_runtime.run.isEnding, false);
    std::vector<std::pair<Group*, std::vector<Value>>> running;
    for (Group* group : std::exchange(m_prepared, {}))
        running.emplace_back(group, std::exchange(group->staticValues, {}));

    ObjectRef object = Instantiate(cls);

    // Removes what the design instance prepared before the run's own values return; otherwise a
    // group used by both would be listed twice in `m_prepared`.
    ClearStatics();
    for (auto& [group, values] : running) {
        group->staticValues = std::move(values);
        m_prepared.push_back(group);
    }
    return object;
}

bool Interpreter::Destroy(Object& object)
{
    // A destroy script that destroys its own object again gets here and simply succeeds.
    if (object.destroyed || object.destroying)
        return true;
    // The script may drop the last other reference, and the object is still needed below.
    const ObjectRef keep(&object);
    object.destroying = true;
    // At the end of a run the script is skipped, but the object is invalidated all the same.
    // Invalidating follows the script, which can still use the object's fields.
    const bool succeeded = m_runtime.IsEnding() || Invoke(object, kDestroyScript);
    object.Invalidate();
    if (m_attendsStores)
        m_runtime.debugger.DropDeadWatches();
    return succeeded && !m_runtime.IsEnding();
}

bool Interpreter::PrepareStatics(Group& group)
{
    if (!group.staticValues.empty() || group.Statics().fields.empty())
        return true;
    const std::vector<Field> variables = group.Statics().fields;
    // Listing and sizing come before any value is computed. Code run from here that uses the
    // group's variables then finds them not empty and goes on with what is there, instead of
    // preparing them again without end.
    m_prepared.push_back(&group);
    group.staticValues.resize(variables.size());
    for (size_t i = 0; i < variables.size(); ++i) {
        auto value = DefaultValue(variables[i].type);
        if (!value)
            return false;
        group.staticValues[i] = std::move(*value);
    }
    if (group.initializer.generation != m_runtime.Generation()) {
        LoadedCompiler().generateStaticInitializer(group, group.initializer.code);
        group.initializer.generation = m_runtime.Generation();
    }
    return Run(*group.initializer.code, *group.Main(), nullptr).has_value();
}

// Emptied values are the sign of an unprepared group, so the next access computes them afresh.
void Interpreter::ClearStatics()
{
    for (Group* group : std::exchange(m_prepared, {}))
        group->staticValues.clear();
}

// Structures are held by value, so a variable of such a type starts with an instance; other object
// types take the simple default. An `integer a[3]` starts with three elements. Nothing is returned
// when an instance could not be made.
std::optional<Value> Interpreter::DefaultValue(const Type& type)
{
    if (type.isArray) {
        const Ref<Array> array = new Array(type);
        return Grow(*array, ElementCount(type.bounds)) ? std::optional(Value::Of(*array)) : std::nullopt;
    }
    if (type.code != kObjectValue || !type.cls->HasValueSemantics())
        return SimpleDefault(type);
    const ObjectRef object = Instantiate(*type.cls);
    return object ? std::optional(Value::Of(object.Get())) : std::nullopt;
}

// Adds defaults until the size is reached and never shrinks. After a failure the elements already
// added stay.
bool Interpreter::Grow(Array& array, size_t size)
{
    const Type element = array.type.Element();
    while (array.items.size() < size) {
        auto value = DefaultValue(element);
        if (!value)
            return false;
        array.items.push_back(std::move(*value));
    }
    return true;
}

// Changes the value in place. A number that does not fit another number type is an overflow; any
// other failed simple conversion is a mismatch.
bool Interpreter::Convert(Value& value, const Type& type)
{
    if (type.isArray)
        return ConvertArray(value, type);
    if (type.code == kObjectValue)
        return ConvertObject(value, type);
    if (type.code != datatype::Any)
        return ConvertSimple(value, type)
               || (IsNumberType(value.Type()) && IsNumberType(type.code)
                       ? Check(Outcome::Overflow)
                       : Raise(ErrorNumber::Mismatch, Format(L"The value cannot be converted to %s", TypeName(type))));
    // An `any` takes values as they are, except that arrays and structures are copied so that it
    // does not share them with their source.
    if (const Array* array = value.AsArray())
        return ConvertArray(value, Type(array->type));
    const Object* object = value.AsObject();
    return !object || !object->cls.HasValueSemantics() || CopyInstance(value);
}

// Gives a new array, also for null, which becomes one of defaults. Three elements put into a fixed
// array of five leave two defaults at the end; six are refused.
bool Interpreter::ConvertArray(Value& value, const Type& type)
{
    const Array* source = value.AsArray();
    if (!source && !value.IsNull())
        return Raise(ErrorNumber::Mismatch, Format(L"The value cannot be converted to %s", TypeName(type)));
    const Ref<Array> copy = new Array(type);
    if (source)
        copy->items = source->items;
    if (!type.bounds.empty() && copy->items.size() > ElementCount(type.bounds))
        return Raise(ErrorNumber::Subscript, L"Array boundary exceeded");
    if (!MayNest())
        return false;

    const ScopedValue nested(m_nesting, m_nesting + 1);
    const Type element = type.Element();
    // Each element is converted in the copy, so a failure here leaves `value` and the source array
    // as they were.
    if (!std::ranges::all_of(copy->items, [&](Value& item) { return Convert(item, element); }))
        return false;
    value = Value::Of(*copy);
    return Grow(*copy, ElementCount(type.bounds));
}

bool Interpreter::ConvertObject(Value& value, const Type& type)
{
    if (value.IsNull()) {
        value = Value::Null(kObjectValue);
        return true;
    }
    const Object* object = value.AsObject();
    // A reference to a destroyed object turns into an empty one before the class is checked, so it
    // can be assigned whatever its class was.
    if (value.Type() == kObjectValue && (!object || object->destroyed)) {
        value = Value::Of(nullptr);
        return true;
    }
    if (!object || !object->cls.DescendsFrom(*type.cls))
        return Raise(ErrorNumber::Mismatch,
                     Format(L"Cannot assign %s to a variable of type %s",
                            object ? L"an object of type " + object->cls.Name() : L"the value", TypeName(type)));
    return !type.cls->HasValueSemantics() || CopyInstance(value);
}

// Runs neither initializers nor a create script, since the fields come from the source. Converting
// each field to its own type also copies nested arrays and structures, while references to other
// objects remain shared.
bool Interpreter::CopyInstance(Value& value)
{
    if (!MayNest())
        return false;
    const ScopedValue nested(m_nesting, m_nesting + 1);
    const ObjectRef copy = new Object(m_runtime, value.AsObject()->cls);
    copy->designTime = m_isDesigning;
    copy->fields = value.AsObject()->fields;
    copy->fields.resize(copy->layout->fields.size());
    for (size_t i = 0; i < copy->fields.size(); ++i) {
        if (!Convert(copy->fields[i], copy->layout->fields[i].type))
            return false;
    }
    value = Value::Of(copy.Get());
    return true;
}

} // namespace kz::vm
