// The painter's type descriptions, as the design objects and code completion ask for them.

#include "kz/devservices/editable_session.h"
#include "kz/devservices/type_model.h"
#include "kz/devservices/undo.h"
#include "kz/runtime/objects.h"
#include "kz/shared/collections.h"
#include "kz/shell/context.h"
#include "painters/designobjects/design_object.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "tests/harness/sample_workspace.h"
#include "tests/painters/painter_fixture.h"

#include <map>

namespace kz::test {
namespace {

// A null type and a failed GetName both give (none), so a wrong result shows up as a readable
// mismatch instead of a crash.
std::wstring NameOf(IMT_TypeQuery* type)
{
    KZStringPtr name;
    return type && SUCCEEDED(type->GetName(name.Out())) ? name.ToString() : L"(none)";
}

// Brings a test's callback to the painter's thread together with the type session found among the
// services of that painter's surface.
class TypeSession : public PainterTest {
protected:
    // On the painter's thread, with the painter's session.
    void WithTypes(const PainterDriver& painter, const std::function<void(IDS_EditableSession&, IKZWS_Surface&)>& use)
    {
        IKZWS_Surface& surface = SurfaceOf(painter);
        ide.Run([&](tagThis*) {
            const auto types = FindService<IDS_EditableSession>(surface.GetServices());
            // A fatal assertion here leaves only this callback, and one inside use leaves only
            // use; the code after WithTypes still runs. The local pointer holds the session for as
            // long as use works with it.
            ASSERT_TRUE(types);
            use(*types.Get(), surface);
        });
    }
};

TEST_F(TypeSession, KeepsOneDescriptionOfEachBuiltInTypeAndMakesEveryArrayAnew)
{
    WithTypes(OpenWindow(), [](IDS_EditableSession& types, IKZWS_Surface&) {
        // Each failure clears the out.
        IMT_TypeQuery* none = reinterpret_cast<IMT_TypeQuery*>(1);
        // The out starts as the address 1, which is never followed, so a null afterwards can only
        // come from the call. It is set again before each further call for the same reason.
        EXPECT_EQ(types.GetSimpleType(22, &none), E_FAIL);
        EXPECT_EQ(none, nullptr);
        for (const ClassHandle nothing : {kNoClass, ClassHandle{kSystemGroup, 0xFFFF}}) {
            none = reinterpret_cast<IMT_TypeQuery*>(1);
            EXPECT_EQ(types.GetTypeByHandle(nothing, &none), E_FAIL);
            EXPECT_EQ(none, nullptr);
        }
        none = reinterpret_cast<IMT_TypeQuery*>(1);
        EXPECT_EQ(types.GetTypeByName(KZStringPtr(L"no_such_type"), &none), E_FAIL);
        EXPECT_EQ(none, nullptr);

        ComPtr<IMT_TypeQuery> voidType, again, integer, byName;
        ASSERT_EQ(types.GetSimpleType(datatype::Void, &voidType), S_OK);
        ASSERT_EQ(types.GetSimpleType(datatype::Void, &again), S_OK);
        // This compares addresses: asking twice gives the same object, so a built-in type can be
        // recognized by its pointer.
        EXPECT_EQ(voidType, again);
        EXPECT_EQ(NameOf(voidType.Get()), L"void");
        // Nothing is stored on void, and reading still answers.
        const auto attributes = QueryAs<IKZ_PropertySet>(voidType);
        const KZStringPtr key(L"comment");
        EXPECT_EQ(attributes->Put(key, KZStringPtr(L"x")), E_FAIL);
        EXPECT_EQ(attributes->PutInt(key, 1), E_FAIL);
        KZStringPtr value;
        attributes->Get(key, value.Out());
        EXPECT_EQ(value.ToString(), L"");

        ASSERT_EQ(types.GetSimpleType(datatype::Integer, &integer), S_OK);
        ASSERT_EQ(types.GetTypeByName(KZStringPtr(L"Integer"), &byName), S_OK);
        EXPECT_EQ(integer, byName);

        const ArrayBounds bounds{1, 3};
        ComPtr<IMT_TypeQuery> first, second, element;
        ASSERT_EQ(types.CreateArrayType(integer.Get(), 1, &bounds, &first), S_OK);
        ASSERT_EQ(types.CreateArrayType(integer.Get(), 1, &bounds, &second), S_OK);
        // Arrays are not shared even when element and bounds are equal, so two of them cannot be
        // matched by pointer. They have no name either, and GetName fails.
        EXPECT_NE(first, second);
        KZStringPtr name;
        EXPECT_EQ(first->GetName(name.Out()), E_FAIL);
        uint32_t dimensions = 0;
        EXPECT_EQ(first->GetArrayDimensionCount(&dimensions), S_OK);
        EXPECT_EQ(dimensions, 1u);
        ArrayBounds copied[2] = {};
        // Room for two dimensions is offered for an array of one. The first pair is filled with 1
        // and 3, and the upper bound of the second is still zero. The same call hands out the
        // element type.
        EXPECT_EQ(first->GetArrayBounds(2, copied, IID_PPV_ARGS(&element)), S_OK);
        EXPECT_EQ(copied[0].lower, 1);
        EXPECT_EQ(copied[0].upper, 3);
        EXPECT_EQ(copied[1].upper, 0);
        EXPECT_EQ(element, integer);
    });
}

// An enumerated value is known by its name with the "!" only, and a number it has no name for has no text.
TEST_F(TypeSession, AnEnumeratedTypeConvertsByItsValueNames)
{
    WithTypes(OpenWindow(), [](IDS_EditableSession& types, IKZWS_Surface&) {
        ComPtr<IMT_TypeQuery> alignment;
        ASSERT_EQ(types.GetTypeByName(KZStringPtr(L"alignment"), &alignment), S_OK);
        EXPECT_EQ(NameOf(alignment.Get()), L"alignment");
        uint32_t count = 0;
        ASSERT_EQ(alignment->GetEnumCount(&count), S_OK);
        ASSERT_EQ(count, 3u);
        // Room for all three, but only two are asked for below; the third name staying null shows
        // that the call keeps to the count it was given.
        EnumValue values[3] = {};
        ASSERT_EQ(alignment->GetEnumValues(2, values), S_OK);
        const KZStringPtr firstName(values[0].name), secondName(values[1].name);
        // The names arrive with a reference that the caller must release. The two strings above
        // are read later on, so they must hold their text independently by now.
        values[0].name->Release();
        values[1].name->Release();
        EXPECT_EQ(values[2].name, nullptr);
        EXPECT_EQ(firstName.ToString(), L"Left!");
        EXPECT_EQ(secondName.ToString(), L"Center!");

        const auto convert = QueryAs<IDS_Convert>(alignment);
        int32_t number = -1;
        // The number is compared with the one GetEnumValues listed, not with a literal, so the
        // test holds whatever numbers the values have.
        EXPECT_EQ(convert->TextToInteger(secondName, &number), S_OK);
        EXPECT_EQ(number, values[1].value);
        EXPECT_EQ(convert->TextToInteger(KZStringPtr(L"Center"), &number), E_FAIL);
        KZStringPtr text;
        EXPECT_EQ(convert->IntegerToText(values[0].value, text.Out()), S_OK);
        EXPECT_EQ(text.ToString(), L"Left!");
        EXPECT_EQ(convert->IntegerToText(-12345, text.Out()), E_FAIL);
        // The conversions of the base stay.
        EXPECT_EQ(convert->DoubleToText(2.5, text.Out()), S_OK);
        double back = 0;
        EXPECT_EQ(convert->TextToDouble(text, &back), S_OK);
        EXPECT_EQ(back, 2.5);
    });
}

// A class in use on the surface stays, and one the session never described is not dropped.
TEST_F(TypeSession, AClassIsDescribedOnceAndKeptWhileTheSurfaceUsesIt)
{
    WithTypes(OpenWindow(), [](IDS_EditableSession& types, IKZWS_Surface& surface) {
        const ClassHandle window = surface.GetMainObject()->m_hClass;
        ComPtr<IMT_TypeQuery> type, again, ancestor;
        ASSERT_EQ(types.GetClassType(window, &type), S_OK);
        // Asking by handle must find the description that GetClassType has just made, not build a
        // second one.
        ASSERT_EQ(types.GetTypeByHandle(window, &again), S_OK);
        EXPECT_EQ(type, again);
        EXPECT_EQ(NameOf(type.Get()), L"w_main");
        // A class offers no conversion to and from text, unlike the enumerated type above.
        EXPECT_FALSE(QueryAs<IDS_Convert>(type));
        ASSERT_EQ(type->GetAncestorType(IID_PPV_ARGS(&ancestor)), S_OK);
        EXPECT_EQ(NameOf(ancestor.Get()), L"window");

        // The loop below passes over the main object, so there must be more than one control for
        // it to find another.
        ASSERT_GT(surface.GetControlCount(), 1);
        ClassHandle control = kNoClass;
        for (int index = 0; index < surface.GetControlCount() && !control; ++index) {
            if (CDS_Object* object = surface.GetControl(index); object != surface.GetMainObject())
                control = object->m_hClass;
        }
        ASSERT_TRUE(control);
        ComPtr<IMT_TypeQuery> used, stays;
        ASSERT_EQ(types.GetClassType(control, &used), S_OK);
        // S_OK does not mean that the description is gone: the control is still on the surface, so
        // the next query returns the same object. For a class that was never described the answer
        // is S_FALSE.
        EXPECT_EQ(types.DropClassType(control), S_OK);
        ASSERT_EQ(types.GetClassType(control, &stays), S_OK);
        EXPECT_EQ(used, stays);
        EXPECT_EQ(types.DropClassType(ClassHandle{window.group, 0x8FFF}), S_FALSE);

        // Of two variables added under one name, the later one is found.
        const KZStringPtr x(L"x");
        ComPtr<IMT_VariableQuery> own, windowX, controlX, found;
        // Three variables named x: the window's own, its ancestor's and the control's. They are
        // distinct objects, so the pointer shows which one a lookup chose.
        ASSERT_EQ(type->GetVariable(x, IID_PPV_ARGS(&own)), S_OK);
        ASSERT_EQ(ancestor->GetVariable(x, IID_PPV_ARGS(&windowX)), S_OK);
        ASSERT_EQ(used->GetVariable(x, IID_PPV_ARGS(&controlX)), S_OK);
        const auto modify = QueryAs<IMT_TypeModify>(type);
        // The latest addition wins: after both calls the lookup finds controlX, after its removal
        // windowX, and at last own again. Removing the same variable twice fails the second time.
        // The description ends with the x it began with.
        ASSERT_EQ(modify->AddVariable(windowX.Get()), S_OK);
        ASSERT_EQ(modify->AddVariable(controlX.Get()), S_OK);
        ASSERT_EQ(type->GetVariable(x, IID_PPV_ARGS(&found)), S_OK);
        EXPECT_EQ(found, controlX);
        EXPECT_EQ(modify->RemoveVariable(controlX.Get()), S_OK);
        EXPECT_EQ(modify->RemoveVariable(controlX.Get()), E_FAIL);
        ASSERT_EQ(type->GetVariable(x, IID_PPV_ARGS(&found)), S_OK);
        EXPECT_EQ(found, windowX);
        EXPECT_EQ(modify->RemoveVariable(windowX.Get()), S_OK);
        ASSERT_EQ(type->GetVariable(x, IID_PPV_ARGS(&found)), S_OK);
        EXPECT_EQ(found, own);
    });
}

// What a new instance holds, as the properties view shows it and the source writers compare it.
TEST_F(TypeSession, InitialValuesAreTheTextsOfANewInstance)
{
    // The source must be in the workspace before OpenWindow asks for it by name. In it a tilde
    // escapes a quote within a string, so a~"b stands for the value a"b.
    s_workspace->Write(L"w_values.srw", WindowSource(L"w_values", L"type variables\n"
                                                                  L"boolean ib_on = true\n"
                                                                  L"string is_quote = \"a~\"b\"\n"
                                                                  L"string is_list[] = {\"x\", \"y~\"z\"}\n"
                                                                  L"boolean ib_flags[] = {true, false}\n"
                                                                  L"integer ii_numbers[] = {1, 2, 3}\n"
                                                                  L"long il_none[]\n"
                                                                  L"real ir_reals[] = {1.5}\n"
                                                                  L"double idb_zero\n"
                                                                  L"end variables\n"));
    WithTypes(OpenWindow(L"w_values"), [](IDS_EditableSession& types, IKZWS_Surface& surface) {
        const ClassHandle window = surface.GetMainObject()->m_hClass;
        ComPtr<IMT_TypeQuery> type;
        ASSERT_EQ(types.GetClassType(window, &type), S_OK);
        RuntimeSession* session = FindService<tagThis>(surface.GetServices())->session;
        const auto undo = FindService<IUndoService>(surface.GetServices());
        ASSERT_TRUE(undo);
        const auto load = [&] {
            // The instance lives just for the load. The texts are read after it is destroyed, so
            // LoadInitialValues must keep nothing that points into it.
            RuntimeObject* instance = vm_ObjectCreate(session, window);
            ASSERT_NE(instance, nullptr);
            EXPECT_EQ(QueryAs<IDS_InitialValues>(type)->LoadInitialValues(instance), S_OK);
            vm_ObjectDestroy(session, instance);
        };
        const auto value = [&](const wchar_t* name) {
            ComPtr<IMT_VariableQuery> variable;
            KZStringPtr text;
            // A name that is not found gives an empty text too, the same as a variable without
            // one.
            if (SUCCEEDED(type->GetVariable(KZStringPtr(name), IID_PPV_ARGS(&variable))))
                variable->GetValue(text.Out());
            return text.ToString();
        };

        // Filling in values records nothing, and leaves the undo service suspended or not, as it was.
        uint32_t before = 0, after = 0;
        undo->GetStepCount(&before);
        load();
        undo->GetStepCount(&after);
        EXPECT_EQ(after, before);
        EXPECT_TRUE(IsRecording(*undo.Get()));
        {
            // Loads once more with recording already off. If the load simply switched recording on
            // at its end, without regard to the state before, the check in this scope would fail.
            const UndoSuspension quiet(*undo.Get());
            load();
            EXPECT_FALSE(IsRecording(*undo.Get()));
        }

        // A single boolean reads true, while those in an array read 1 and 0. A single string loses
        // its quotes and escape, but strings in a list keep both, so that a quote inside one is
        // not taken for its end. An array without elements gives {}, and one of reals gives no
        // text.
        const std::pair<const wchar_t*, const wchar_t*> expected[] = {
            {L"ib_on", L"true"},     {L"is_quote", L"a\"b"},      {L"is_list", L"{\"x\",\"y~\"z\"}"},
            {L"ib_flags", L"{1,0}"}, {L"ii_numbers", L"{1,2,3}"}, {L"il_none", L"{}"},
            {L"ir_reals", L""},
        };
        for (const auto& [name, text] : expected)
            EXPECT_EQ(value(name), text) << name;
        // The expected text for zero is asked from the variable's own type, so the test holds
        // however that type writes a double.
        KZStringPtr zero;
        ComPtr<IDS_Convert> number;
        ComPtr<IMT_VariableQuery> real;
        ASSERT_EQ(type->GetVariable(KZStringPtr(L"idb_zero"), IID_PPV_ARGS(&real)), S_OK);
        ASSERT_EQ(real->QueryType(IID_PPV_ARGS(&number)), S_OK);
        number->DoubleToText(0, zero.Out());
        EXPECT_EQ(value(L"idb_zero"), zero.ToString());
    });
}

// Answers IUnknown and no other interface, so Advise cannot get the callback it needs from it.
struct QuietSink final : ComObject<IUnknown> {};

// Own members come before inherited ones, a name is listed once and an event is never taken for a function.
TEST_F(TypeSession, AClassListsItsOwnMembersBeforeItsAncestorsAndEachNameOnce)
{
    // The name il_x is declared both as a shared and as an instance variable, and of_f has two
    // overloads. The variable must end up listed once, the function twice.
    s_workspace->Write(L"w_base.srw",
                       WindowSource(L"w_base", L"shared variables\nlong il_x\nstring is_shared\nend variables\n"
                                               L"type variables\nlong il_x\nlong __il_hidden\nend variables\n"
                                               L"forward prototypes\npublic function long of_f (long a)\n"
                                               L"public function long of_f (string s)\nend prototypes\n"
                                               L"public function long of_f (long a);return a\nend function\n"
                                               L"public function long of_f (string s);return 0\nend function\n"));
    s_workspace->Write(L"w_heir.srw", DescendantWindowSource(L"w_heir", L"w_base"));
    WithTypes(OpenWindow(L"w_heir"), [](IDS_EditableSession& types, IKZWS_Surface& surface) {
        ComPtr<IMT_TypeQuery> heir, base;
        ASSERT_EQ(types.GetClassType(surface.GetMainObject()->m_hClass, &heir), S_OK);
        ASSERT_EQ(heir->GetAncestorType(IID_PPV_ARGS(&base)), S_OK);
        ASSERT_EQ(NameOf(base.Get()), L"w_base");
        // A key that is not set gives an empty text, which the check of hidden on il_x relies on.
        const auto attribute = [](IUnknown* member, const wchar_t* key) {
            KZStringPtr text;
            QueryAs<IKZ_PropertySet>(member)->Get(KZStringPtr(key), text.Out());
            return text.ToString();
        };

        // Variables: the instance variable hides the shared one of its name.
        std::map<std::wstring, int> seen;
        ComPtr<IEnumUnknown> variables;
        // The base is asked here, since it declares the variables; its list goes on to inherited
        // ones such as title.
        ASSERT_EQ(base->EnumVariables(__uuidof(IMT_VariableQuery), &variables), S_OK);
        std::map<std::wstring, std::wstring> scope, hidden;
        // Next writes a new reference into item, so the previous one is released first. Anything
        // but S_OK ends the loop.
        for (ComPtr<IUnknown> item; variables->Next(1, item.ReleaseAndGetAddressOf(), nullptr) == S_OK;) {
            KZStringPtr name;
            QueryAs<IMT_VariableQuery>(item)->GetName(name.Out());
            // Keys are in lower case, so the same name listed twice in different case would still
            // be counted as two.
            const std::wstring key = ToLower(name.ToString());
            ++seen[key];
            scope[key] = attribute(item.Get(), L"QN_ScopeQualifier");
            hidden[key] = attribute(item.Get(), L"hidden");
        }
        EXPECT_EQ(seen[L"il_x"], 1);
        EXPECT_EQ(scope[L"il_x"], L"instance");
        EXPECT_EQ(scope[L"is_shared"], L"shared");
        EXPECT_EQ(scope[L"title"], L"field");
        EXPECT_EQ(hidden[L"__il_hidden"], L"true");
        EXPECT_EQ(hidden[L"il_x"], L"");

        // Methods: the heir's list holds the inherited overloads, with their declaring class as owner, ahead of the
        // system class's functions; the create and destroy scripts are no events.
        ComPtr<IEnumUnknown> methods;
        ASSERT_EQ(heir->EnumMethods(__uuidof(IMT_MethodQuery), &methods), S_OK);
        std::vector<std::wstring> names;
        for (ComPtr<IUnknown> item; methods->Next(1, item.ReleaseAndGetAddressOf(), nullptr) == S_OK;) {
            const auto method = QueryAs<IMT_MethodQuery>(item);
            KZStringPtr name;
            method->GetName(name.Out());
            // Entries look like of_f:function or open:event, so a function and an event of one
            // name stay apart. Both overloads give the same entry.
            names.push_back(ToLower(name.ToString()) + L':' + attribute(item.Get(), L"QN_RoutineType"));
            if (ToLower(name.ToString()) == L"of_f") {
                ComPtr<IMT_TypeQuery> owner;
                method->QueryOwner(IID_PPV_ARGS(&owner));
                // The owner is the class that declares the method, not the heir that was asked,
                // and it is the same object that GetAncestorType returned.
                EXPECT_EQ(owner, base);
            }
        }
        // Gives the place of the first match, or the size of the list when there is none. Less
        // than the size therefore means present, and equal to it means absent.
        const auto at = [&](const wchar_t* entry) { return std::ranges::find(names, entry) - names.begin(); };
        EXPECT_LT(at(L"of_f:function"), at(L"move:function"));
        // The order check above needs this one: a missing move would give the size of the list,
        // and of_f would then count as earlier without proving anything.
        EXPECT_LT(at(L"move:function"), std::ssize(names));
        EXPECT_LT(at(L"open:event"), std::ssize(names));
        EXPECT_EQ(at(L"create:event"), std::ssize(names));
        EXPECT_EQ(at(L"destroy:event"), std::ssize(names));

        ComPtr<IEnumUnknown> overloads;
        // Capital letters still find of_f, and both overloads come through from the ancestor.
        ASSERT_EQ(heir->EnumFunctionsByName(KZStringPtr(L"OF_F"), __uuidof(IMT_MethodQuery), &overloads), S_OK);
        int count = 0;
        for (ComPtr<IUnknown> item; overloads->Next(1, item.ReleaseAndGetAddressOf(), nullptr) == S_OK;)
            ++count;
        EXPECT_EQ(count, 2);
        ComPtr<IEnumUnknown> none;
        ASSERT_EQ(heir->EnumFunctionsByName(KZStringPtr(L"open"), __uuidof(IMT_MethodQuery), &none), S_OK);
        ComPtr<IUnknown> item;
        // The name open belongs to an event, so the enumerator is made but holds nothing, and the
        // first Next says so with S_FALSE.
        EXPECT_EQ(none->Next(1, &item, nullptr), S_FALSE);
        ComPtr<IMT_MethodQuery> event;
        EXPECT_EQ(heir->GetEventByName(KZStringPtr(L"of_f"), IID_PPV_ARGS(&event)), TYPE_E_ELEMENTNOTFOUND);
        EXPECT_EQ(heir->GetEventByName(KZStringPtr(L"open"), IID_PPV_ARGS(&event)), S_OK);

        // A sink must answer the type's callback; an unknown cookie is refused.
        const auto notify = QueryAs<IMT_Notify>(heir);
        const auto sink = MakeCom<QuietSink>();
        IMT_Notify::Cookie cookie = nullptr;
        EXPECT_EQ(notify->Advise(__uuidof(IMT_TypeCallback), sink.Get(), &cookie), E_NOINTERFACE);
        // The sink's address was never handed out as a cookie, since the Advise before it failed.
        EXPECT_EQ(notify->Unadvise(sink.Get()), E_FAIL);
    });
}

} // namespace
} // namespace kz::test
