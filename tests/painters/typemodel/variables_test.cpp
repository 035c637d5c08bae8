/*
 * Variables, type conversions, the enumerator and script methods are exercised against a service
 * table that holds an undo service. A change to a variable is announced to the advised sinks and,
 * once they accept it, recorded as an undo step, for which this code supplies the factory. The
 * method tests compile small scripts in a session and read arguments, return types and ids back
 * from them. The name tables must exist before any of this runs, so the suite builds them first.
 */
#include "kz/devservices/editable_session.h"
#include "kz/devservices/undo.h"
#include "painters/designobjects/names.h"
#include "painters/surface/undo_items.h"
#include "painters/typemodel/method.h"
#include "painters/typemodel/simple_types.h"
#include "painters/typemodel/variable.h"

#include "tests/harness/script_session.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace kz {

// The painter's property item sets the old value back; here it only has to be told apart from nothing.
class RecordedChange : public ComObject<IKZ_Undo> {
public:
    // Keeps a reference to the variable, so the undo step can still write to it after the caller
    // has let go.
    RecordedChange(IMT_VariableModify* variable, IKZ_String* oldValue) : m_variable(variable), m_old(oldValue) {}
    // Writes back through SetFromString, the same entry that a normal change uses; the undo test
    // checks that no step is left afterwards.
    HRESULT KZ_CALL Undo() override { return m_variable->SetFromString(m_old); }
    HRESULT KZ_CALL Redo() override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetDescription(IKZ_String** description) override { return ReturnText(L"Property", description); }

private:
    ComPtr<IMT_VariableModify> m_variable;
    KZStringPtr m_old;
};

// Stands outside the unnamed namespace because it needs external linkage to be called from other
// translation units. The service table and the last text are not used.
ComPtr<IKZ_Undo> KZWS_UndoPropertyCreate(IKZ_ServiceTable*, IMT_VariableModify* property, IKZ_String* oldValue,
                                         IKZ_String*)
{
    return MakeCom<RecordedChange>(property, oldValue);
}

namespace {

// Hands the result of its function back to the variable, so a test can refuse a change by
// returning a failure.
struct Sink : ComObject<IMT_VariableCallback> {
    explicit Sink(std::function<HRESULT(IMT_VariableQuery&)> heard) : onChange(std::move(heard)) {}
    HRESULT KZ_CALL OnValueChanged(IMT_VariableQuery* variable) override { return onChange(*variable); }
    std::function<HRESULT(IMT_VariableQuery&)> onChange;
};

// The result of GetValue is dropped, so tests that expect a failure call GetValue themselves.
std::wstring ValueOf(IMT_VariableQuery& variable)
{
    KZStringPtr value;
    variable.GetValue(value.Out());
    return value.ToString();
}

// Takes the conversion as a pointer to an interface member, so one helper serves several
// conversions and the call still reaches the override of the type passed in.
std::wstring Text(HRESULT (IDS_Convert::*convert)(int32_t, IKZ_String**), IDS_Convert& type, int32_t value)
{
    KZStringPtr text;
    EXPECT_EQ((type.*convert)(value, text.Out()), S_OK);
    return text.ToString();
}

// An attribute that cannot be read gives empty text, which is how an argument passed by value
// shows up in the tests.
std::wstring Attribute(IUnknown* description, IKZ_String* key)
{
    KZStringPtr value;
    if (FAILED(QueryAs<IKZ_PropertySet>(description)->Get(key, value.Out())))
        return L"";
    return value.ToString();
}

// Resolves the type names that it was given and no others.
class KnownTypes final : public ComObject<IDS_EditableSession> {
public:
    // The map stores plain pointers without taking references, so the types must live as long as
    // names are looked up. The fixture's own types do.
    explicit KnownTypes(std::map<std::wstring, IMT_TypeQuery*> types) : m_types(std::move(types)) {}

    HRESULT KZ_CALL GetTypeByName(IKZ_String* name, IMT_TypeQuery** type) override
    {
        // An unknown name sets the result to null before it fails, so the caller never sees an old
        // pointer. A known one gets a reference that the caller has to release.
        const auto found = m_types.find(std::wstring(TextOf(name)));
        *type = found == m_types.end() ? nullptr : found->second;
        if (!*type)
            return TYPE_E_ELEMENTNOTFOUND;
        (*type)->AddRef();
        return S_OK;
    }
    HRESULT KZ_CALL GetTypeByHandle(ClassHandle, IMT_TypeQuery** type) override { return Nothing(type); }
    HRESULT KZ_CALL GetSimpleType(TypeId, IMT_TypeQuery** type) override { return Nothing(type); }
    HRESULT KZ_CALL GetEnumType(ClassHandle, IMT_TypeQuery** type) override { return Nothing(type); }
    HRESULT KZ_CALL GetClassType(ClassHandle, IMT_TypeQuery** type) override { return Nothing(type); }
    HRESULT KZ_CALL CreateArrayType(IMT_TypeQuery*, uint32_t, const ArrayBounds*, IMT_TypeQuery** type) override
    {
        return Nothing(type);
    }
    HRESULT KZ_CALL DropClassType(ClassHandle) override { return E_NOTIMPL; }
    HRESULT KZ_CALL RefreshTypes(ClassHandle, ClassHandle) override { return E_NOTIMPL; }

private:
    // Clears the output as well as failing, for the lookups that these tests do not rely on.
    static HRESULT Nothing(IMT_TypeQuery** type)
    {
        *type = nullptr;
        return E_NOTIMPL;
    }

    std::map<std::wstring, IMT_TypeQuery*> m_types;
};

class TypeModel : public testing::Test {
protected:
    // Built once for the whole suite, which works because no test here frees or rebuilds a table.
    static void SetUpTestSuite()
    {
        CDS_InitTypeNames();
        CDS_InitQualifierNames();
        CDS_InitPropertyNames();
    }

    static void TearDownTestSuite()
    {
        CDS_FreePropertyNames();
        CDS_FreeQualifierNames();
        CDS_FreeTypeNames();
    }

    // The undo service is registered before any variable is created, since the variables are given
    // only the service table and not the undo service itself.
    void SetUp() override
    {
        ASSERT_EQ(shr_ServiceTableCreate(&services), S_OK);
        ASSERT_EQ(dev_CreateUndoService(&undo), S_OK);
        services->Register(__uuidof(IUndoService), undo.Get());
    }

    uint32_t UndoSteps()
    {
        uint32_t steps = 0;
        undo->GetStepCount(&steps);
        return steps;
    }

    // Passes the same type in both type positions, so owner and type are one object. A null type
    // makes an untyped variable, and a null value makes one without a value, which is not the same
    // as empty text. The temporary string lives until the whole call has ended, so the pointer
    // taken from it stays valid.
    ComPtr<IMT_VariableQuery> Variable(IMT_TypeQuery* type, const wchar_t* value = L"")
    {
        ComPtr<IMT_VariableQuery> variable;
        EXPECT_EQ(CDS_Variable::Create(services.Get(), type, type, KZStringPtr(L"Enabled"),
                                       value ? KZStringPtr(value).Get() : nullptr, &variable),
                  S_OK);
        return variable;
    }

    ComPtr<IKZ_ServiceTable> services;
    ComPtr<IUndoService> undo;
    ComPtr<CDS_TypeBoolean> boolean = MakeCom<CDS_TypeBoolean>(nullptr);
    ComPtr<CDS_SimpleType> number = MakeCom<CDS_SimpleType>(nullptr, KZStringPtr(L"integer"));
};

// Sinks are told in the order in which they were advised, and the first refusal stops the round.
// The sinks that had already accepted are then told the old value again.
TEST_F(TypeModel, ARefusedValueIsTakenBackAndLeavesNothingToUndo)
{
    const auto variable = Variable(boolean.Get(), L"false");
    std::wstring heard;
    bool refuse = true;
    Sink first([&](IMT_VariableQuery& changed) { return heard += L"1:" + ValueOf(changed) + L' ', S_OK; });
    // Refuse is captured by reference, so the same sink accepts later, once the test clears the
    // flag.
    Sink second([&](IMT_VariableQuery& changed) {
        heard += L"2:" + ValueOf(changed) + L' ';
        return refuse ? E_FAIL : S_OK;
    });
    Sink third([&](IMT_VariableQuery&) { return heard += L"3 ", S_OK; });
    const auto notify = QueryAs<IMT_Notify>(variable);
    IMT_Notify::Cookie cookie{};
    for (Sink* sink : {&first, &second, &third})
        ASSERT_EQ(notify->Advise(__uuidof(IMT_VariableCallback), sink, &cookie), S_OK);
    const auto modify = QueryAs<IMT_VariableModify>(variable);

    EXPECT_EQ(modify->SetFromString(KZStringPtr(L"true")), E_FAIL);
    // The first sink accepts true and the second refuses it, so the third hears nothing. Only the
    // first is told that the value is false again; the one that refused is not.
    EXPECT_EQ(heard, L"1:true 2:true 1:false ");
    EXPECT_EQ(ValueOf(*variable.Get()), L"false");
    EXPECT_EQ(UndoSteps(), 0u);

    refuse = false;
    heard.clear();
    // With no refusal all three sinks hear the change once, and it counts as one step.
    EXPECT_EQ(modify->SetBoolean(1), S_OK);
    EXPECT_EQ(heard, L"1:true 2:true 3 ");
    EXPECT_EQ(UndoSteps(), 1u);
    EXPECT_EQ(undo->Undo(), S_OK);
    EXPECT_EQ(ValueOf(*variable.Get()), L"false");
    EXPECT_EQ(UndoSteps(), 0u);
    heard.clear();
    {
        // The suspension lasts for this block only. The sinks still hear the change, but no step
        // is recorded, and recording is on again after the closing brace.
        const UndoSuspension quiet(*undo.Get());
        EXPECT_EQ(modify->SetBoolean(1), S_OK);
    }
    EXPECT_EQ(heard, L"1:true 2:true 3 ");
    EXPECT_EQ(UndoSteps(), 0u);
    EXPECT_TRUE(IsRecording(*undo.Get()));
}

TEST_F(TypeModel, AQueryThatFailsIsAnsweredAsAFailure)
{
    const auto variable = Variable(boolean.Get());
    ComPtr<IMT_VariableModify> wrong;
    // The type exists but lacks the requested interface, so its own answer is passed on and the
    // output stays null.
    EXPECT_EQ(variable->QueryOwner(IID_PPV_ARGS(&wrong)), E_NOINTERFACE);
    EXPECT_EQ(variable->QueryType(IID_PPV_ARGS(&wrong)), E_NOINTERFACE);
    EXPECT_EQ(wrong, nullptr);
    ComPtr<IMT_TypeQuery> owner;
    EXPECT_EQ(variable->QueryOwner(IID_PPV_ARGS(&owner)), S_OK);
    EXPECT_EQ(owner.Get(), static_cast<IMT_TypeQuery*>(boolean.Get()));

    // Without a type there is nothing to ask, which gives E_FAIL instead of E_NOINTERFACE. The
    // owner pointer still held the boolean type from the call before and must be empty afterwards.
    const auto untyped = Variable(nullptr, nullptr);
    EXPECT_EQ(untyped->QueryOwner(IID_PPV_ARGS(&owner)), E_FAIL);
    EXPECT_EQ(owner, nullptr);
    KZStringPtr value;
    int32_t flag = 0;
    EXPECT_EQ(untyped->GetValue(value.Out()), E_FAIL);
    EXPECT_EQ(untyped->GetBoolean(&flag), E_FAIL);
    EXPECT_EQ(QueryAs<IMT_VariableModify>(untyped)->SetBoolean(1), E_FAIL);
    // A type alone is not enough: this variable has one but was created without a value, so
    // reading it fails too.
    EXPECT_EQ(Variable(boolean.Get(), nullptr)->GetValue(value.Out()), E_FAIL);
    EXPECT_EQ(UndoSteps(), 0u);
}

TEST_F(TypeModel, NumbersAndFlagsReadBackAsTheyWereWritten)
{
    // The boolean type writes words and treats any number but zero as true, so 5 gives "true". The
    // number type writes digits for flags as well.
    EXPECT_EQ(Text(&IDS_Convert::BooleanToText, *boolean.Get(), 5), L"true");
    EXPECT_EQ(Text(&IDS_Convert::IntegerToText, *boolean.Get(), 0), L"false");
    EXPECT_EQ(Text(&IDS_Convert::BooleanToText, *number.Get(), 1), L"1");
    EXPECT_EQ(Text(&IDS_Convert::IntegerToText, *number.Get(), -42), L"-42");

    struct Parse {
        const wchar_t* text;
        int32_t value;
        HRESULT result;
    };
    // S_FALSE reports text that could not be read to its end: "12ab" still gives 12, and "ab"
    // gives 0. Empty text counts as a plain 0, a leading blank is skipped, and 4294967295 wraps
    // round to -1 in 32 bits.
    for (const Parse& parse : {Parse{L"12ab", 12, S_FALSE}, Parse{L"ab", 0, S_FALSE}, Parse{L"", 0, S_OK},
                               Parse{L" 7", 7, S_OK}, Parse{L"4294967295", -1, S_OK}}) {
        // Starts at 99, which no row expects, so a result of 0 shows that the output was really
        // written.
        int32_t value = 99;
        EXPECT_EQ(number->TextToInteger(KZStringPtr(parse.text), &value), parse.result) << parse.text;
        EXPECT_EQ(value, parse.value) << parse.text;
    }
    int32_t flag = 7;
    // Text that is not the word true reads as 0 without an error, even "1"; capitals do not
    // matter, as "TRUE" gives 1.
    EXPECT_EQ(boolean->TextToBoolean(KZStringPtr(L"1"), &flag), S_OK);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(boolean->TextToBoolean(KZStringPtr(L"TRUE"), &flag), S_OK);
    EXPECT_EQ(flag, 1);

    // These values are exact binary fractions, so they can be compared for equality after the
    // round trip. The text has to use a point as its decimal separator.
    for (const float real : {2.5f, -0.125f, 1000.75f}) {
        KZStringPtr text;
        ASSERT_EQ(number->RealToText(real, text.Out()), S_OK);
        EXPECT_NE(text.View().find(L'.'), std::wstring_view::npos) << text.ToString();
        float back = 0;
        EXPECT_EQ(number->TextToReal(text, &back), S_OK);
        EXPECT_EQ(back, real) << text.ToString();
    }
    KZStringPtr text;
    // 0.1 has no exact binary form, so the text must carry enough digits to lead back to the very
    // same double.
    ASSERT_EQ(number->DoubleToText(0.1, text.Out()), S_OK);
    double back = 0;
    EXPECT_EQ(number->TextToDouble(text, &back), S_OK);
    EXPECT_EQ(back, 0.1) << text.ToString();
}

TEST_F(TypeModel, TheEnumeratorPassesOnlyItemsThatAnswer)
{
    std::vector<ComPtr<IUnknown>> none;
    ComPtr<IEnumUnknown> empty;
    // An empty list is a normal end, S_FALSE with a null item, and not an error.
    ASSERT_EQ(CDS_QIEnum::Create(__uuidof(IMT_VariableQuery), none, &empty), S_OK);
    IUnknown* item = nullptr;
    EXPECT_EQ(empty->Next(1, &item, nullptr), S_FALSE);
    EXPECT_EQ(item, nullptr);

    const auto variable = Variable(boolean.Get());
    // The variable answers to the requested interface and the type does not. The cast picks one of
    // the type's interfaces to reach its IUnknown.
    std::vector<ComPtr<IUnknown>> mixed{ComPtr<IUnknown>(variable.Get()),
                                        ComPtr<IUnknown>(static_cast<IMT_TypeQuery*>(boolean.Get()))};
    ComPtr<IEnumUnknown> items;
    ASSERT_EQ(CDS_QIEnum::Create(__uuidof(IMT_VariableQuery), mixed, &items), S_OK);
    ASSERT_EQ(items->Next(1, &item, nullptr), S_OK);
    // The item is the IUnknown part of the requested interface, so the expected pointer is cast
    // along the same path before the addresses are compared.
    EXPECT_EQ(item, static_cast<IUnknown*>(static_cast<IMT_VariableQuery*>(variable.Get())));
    // Next hands out a reference of its own, which must be released after each success. The
    // failing call below gives nothing to release.
    item->Release();
    // An item without the interface is reported as a failure and not skipped. After Reset the
    // enumeration starts again at the variable.
    EXPECT_EQ(items->Next(1, &item, nullptr), E_NOINTERFACE);
    EXPECT_EQ(items->Reset(), S_OK);
    ASSERT_EQ(items->Next(1, &item, nullptr), S_OK);
    item->Release();
}

TEST_F(TypeModel, AVariableArgumentListIsAnEmptyEntryThatTheCountIncludes)
{
    test::ScriptSession session;
    session.WriteFunction(L"long f_none ()", L"return 0");
    ASSERT_EQ(session.Rebuild(), L"");
    const ClassHandle function = session.Class(L"f_none");
    const auto scripts = RuntimeList(vm_ClassListFunctions, session, function, true, false);
    ASSERT_GT(scripts.size(), 0u);
    ScriptInfo info;
    ReadScript(session, function, scripts[0], info);
    const auto method = MakeCom<CDS_Method>(services.Get(), boolean.Get(), session, function, scripts[0], info);

    // Starts at 7 so that the 0 has to come from the call. A script without arguments answers
    // S_FALSE and gives no list at all.
    uint32_t count = 7;
    ComPtr<IKZ_List> arguments;
    EXPECT_EQ(method->GetArguments(nullptr, &count, &arguments, nullptr), S_FALSE);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(arguments, nullptr);

    const auto first = Variable(number.Get()), last = Variable(boolean.Get());
    // The null in the middle marks the variable argument list. It keeps its place, so the count is
    // 3 and the boolean stays at index 2.
    IMT_VariableQuery* const given[] = {first.Get(), nullptr, last.Get()};
    ASSERT_EQ(method->SetArguments(3, given, TRUE), S_OK);
    ASSERT_EQ(method->GetArguments(nullptr, &count, &arguments, nullptr), S_OK);
    EXPECT_EQ(count, 3u);
    int listed = 0;
    arguments->Count(&listed);
    EXPECT_EQ(listed, 3);
    for (int index = 0; index < listed; ++index) {
        ComPtr<IUnknown> entry;
        ASSERT_EQ(arguments->GetAt(index, &entry), S_OK);
        // For index 1 GetAt succeeds with a null entry, and the query on it gives null as well,
        // which matches the null that was passed in.
        EXPECT_EQ(QueryAs<IMT_VariableQuery>(entry).Get(), given[index]) << index;
    }
}

// Reading a script's arguments replaces the list only when every argument type is known.
TEST_F(TypeModel, ArgumentsComeFromTheScriptAndAnUnknownTypeKeepsTheList)
{
    // Only long and boolean can be resolved. The string argument of f_text is left out on purpose,
    // so that reading its arguments has to fail.
    const auto types = MakeCom<KnownTypes>(std::map<std::wstring, IMT_TypeQuery*>{
        {L"long", number.Get()}, {L"boolean", static_cast<IMT_TypeQuery*>(boolean.Get())}});
    services->Register(__uuidof(IDS_EditableSession), types.Get());
    test::ScriptSession session;
    session.WriteFunction(L"long f_args (long a, ref boolean b, readonly long c)", L"return a");
    session.WriteFunction(L"long f_text (string s)", L"return 0");
    ASSERT_EQ(session.Rebuild(), L"");
    // Makes a method from the first script of the named function, in the state before its
    // arguments have been asked for.
    const auto methodOf = [&](const wchar_t* name) {
        const ClassHandle function = session.Class(name);
        const auto scripts = RuntimeList(vm_ClassListFunctions, session, function, true, false);
        EXPECT_GT(scripts.size(), 0u);
        ScriptInfo info;
        ReadScript(session, function, scripts[0], info);
        return MakeCom<CDS_Method>(services.Get(), boolean.Get(), session, function, scripts[0], info);
    };

    const auto withArguments = methodOf(L"f_args");
    uint32_t count = 0;
    ComPtr<IKZ_List> arguments;
    ASSERT_EQ(withArguments->GetArguments(nullptr, &count, &arguments, nullptr), S_OK);
    ASSERT_EQ(count, 3u);
    // An argument passed by value has no attribute and is expected as empty text; the other two
    // carry their way of passing as a word.
    const std::pair<const wchar_t*, const wchar_t*> expected[] = {
        {L"a", L""}, {L"b", L"by_reference"}, {L"c", L"readonly"}};
    for (int index = 0; index < 3; ++index) {
        ComPtr<IUnknown> entry;
        ASSERT_EQ(arguments->GetAt(index, &entry), S_OK);
        const auto argument = QueryAs<IMT_VariableQuery>(entry);
        ASSERT_TRUE(argument) << index;
        KZStringPtr name;
        argument->GetName(name.Out());
        EXPECT_EQ(name.ToString(), expected[index].first);
        EXPECT_EQ(Attribute(argument.Get(), qualifier::ArgumentType), expected[index].second) << index;
    }

    // What the interface was given stays while the script names a type that cannot be resolved.
    const auto unresolved = methodOf(L"f_text");
    const auto modify = QueryAs<IMT_MethodModify>(static_cast<IMT_MethodQuery*>(unresolved.Get()));
    ASSERT_TRUE(modify);
    const auto kept = Variable(number.Get());
    IMT_VariableQuery* const given[] = {kept.Get()};
    // The list set here holds one variable of the number type. GetArguments then meets string in
    // the script, cannot resolve it, and answers S_OK with the list as it was, down to the same
    // object.
    ASSERT_EQ(modify->SetArguments(1, given, FALSE), S_OK);
    ASSERT_EQ(unresolved->GetArguments(nullptr, &count, &arguments, nullptr), S_OK);
    ASSERT_EQ(count, 1u);
    ComPtr<IUnknown> entry;
    ASSERT_EQ(arguments->GetAt(0, &entry), S_OK);
    EXPECT_EQ(QueryAs<IMT_VariableQuery>(entry).Get(), kept.Get());

    // The return type and the id may be replaced through the interface.
    ComPtr<IMT_TypeQuery> returned;
    // The return type long was resolved through the registered types, so it is the fixture's
    // number object itself.
    EXPECT_EQ(unresolved->QueryReturnType(IID_PPV_ARGS(&returned)), S_OK);
    EXPECT_EQ(returned.Get(), number.Get());
    uint32_t id = 0;
    EXPECT_EQ(unresolved->GetMethodId(&id), S_OK);
    // A method without a system event id answers 0xFFFF, as the functions and the unmapped event
    // in the next test also do.
    EXPECT_EQ(id, 0xFFFFu);
    EXPECT_EQ(modify->SetReturnType(nullptr), S_OK);
    // A return type that was set to null is answered with E_NOTIMPL, unlike the E_FAIL of a
    // variable without a type.
    EXPECT_EQ(unresolved->QueryReturnType(IID_PPV_ARGS(&returned)), E_NOTIMPL);
    EXPECT_EQ(modify->SetMethodId(12), S_OK);
    unresolved->GetMethodId(&id);
    EXPECT_EQ(id, 12u);
}

// An event that is mapped to a system event id is found by that id; other events and functions have none.
TEST_F(TypeModel, EventsMappedToASystemEventCarryItsId)
{
    test::ScriptSession session;
    // Only ue_changed names a system event in its declaration. The other event and the function
    // serve as the cases without an id.
    session.WriteObject(L"n_events", L"nonvisualobject\nevent ue_changed kzm_modified\nevent ue_plain ( )",
                        L"event ue_changed;return 0\nend event\nevent ue_plain;return\nend event\n"
                        L"public function long of_one ();return 1\nend function\n");
    ASSERT_EQ(session.Rebuild(), L"");
    const ClassHandle handle = session.Class(L"n_events");
    // Both calls below add to the same two containers, so functions and events end up in one list.
    MethodList methods;
    MethodsByName methodsByName;
    for (const RoutineKind kind : {RoutineKind::Function, RoutineKind::Event})
        CDS_LoadMethods(services.Get(), boolean.Get(), session, handle, kind, methods, methodsByName);
    std::map<std::wstring, uint32_t> ids;
    for (const auto& method : methods) {
        KZStringPtr name;
        method->GetName(name.Out());
        method->GetMethodId(&ids[name.ToString()]);
    }
    // Checked before the ids are read, because indexing the map with a missing name would insert
    // 0. That is not 0xFFFF either, so a missing ue_changed would pass as mapped.
    ASSERT_TRUE(ids.contains(L"ue_changed") && ids.contains(L"ue_plain") && ids.contains(L"of_one"))
        << testing::PrintToString(ids);
    EXPECT_NE(ids[L"ue_changed"], 0xFFFFu);
    EXPECT_EQ(ids[L"ue_plain"], 0xFFFFu);
    EXPECT_EQ(ids[L"of_one"], 0xFFFFu);
}

} // namespace
} // namespace kz
