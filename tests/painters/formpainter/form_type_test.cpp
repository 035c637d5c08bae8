// The type that a form control shows: the variables it offers, from which source, and what it refuses.

#include "painters/formpainter/form_type.h"

#include "support/collections.h"
#include "support/string_ptr.h"
#include "support/text.h"

#include <gtest/gtest.h>

#include <vector>

namespace kz {
namespace {

// A variable that tells which source it came from; with IMT_VariableModify it can also be changed, though every
// change is refused.
template <class... Interfaces>
class SourceVariable final : public ComObject<IMT_VariableQuery, Interfaces...> {
public:
    SourceVariable(const wchar_t* name, std::wstring source) : m_name(name), m_source(std::move(source)) {}
    HRESULT KZ_CALL GetName(IKZ_String** name) override { return KZStringPtr(m_name).CopyTo(name); }
    HRESULT KZ_CALL QueryType(REFIID, void**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetValue(IKZ_String** value) override { return KZStringPtr(m_source).CopyTo(value); }
    HRESULT KZ_CALL GetInteger(int32_t*) override { return E_FAIL; }
    HRESULT KZ_CALL GetBoolean(int32_t*) override { return E_FAIL; }
    HRESULT KZ_CALL QueryOwner(REFIID, void**) override { return E_FAIL; }
    HRESULT KZ_CALL SetName(IKZ_String*) { return E_FAIL; }
    HRESULT KZ_CALL SetFromString(IKZ_String*) { return E_FAIL; }
    HRESULT KZ_CALL SetInteger(int32_t) { return E_FAIL; }
    HRESULT KZ_CALL SetBoolean(int32_t) { return E_FAIL; }

private:
    const wchar_t* m_name;
    std::wstring m_source;
};
using FakeVariable = SourceVariable<>;
using ChangeableVariable = SourceVariable<IMT_VariableModify>;

class FakeType final : public ComObject<IMT_TypeQuery> {
public:
    // The names given as changeable answer IMT_VariableModify too.
    FakeType(std::wstring source, std::vector<const wchar_t*> names, std::vector<const wchar_t*> changeable = {})
        : m_source(std::move(source))
    {
        for (const wchar_t* name : names)
            m_variables.push_back(MakeCom<FakeVariable>(name, m_source));
        for (const wchar_t* name : changeable)
            m_variables.push_back(MakeCom<ChangeableVariable>(name, m_source));
    }
    HRESULT KZ_CALL GetName(IKZ_String** name) override { return KZStringPtr(m_source).CopyTo(name); }
    HRESULT KZ_CALL GetVariable(IKZ_String* name, REFIID iid, void** variable) override
    {
        *variable = nullptr;
        for (const auto& candidate : m_variables) {
            KZStringPtr candidateName;
            candidate->GetName(candidateName.Out());
            if (EqualsNoCase(candidateName.View(), KZStringPtr(name).View()))
                return candidate->QueryInterface(iid, variable);
        }
        return E_FAIL;
    }

private:
    std::wstring m_source;
    std::vector<ComPtr<IMT_VariableQuery>> m_variables;
};

// "name/source" for each variable offered, in order.
std::vector<std::wstring> Offered(IMT_TypeQuery& type)
{
    ComPtr<IEnumUnknown> variables;
    EXPECT_EQ(type.EnumVariables(IID_IMT_VariableQuery, &variables), S_OK);
    std::vector<std::wstring> offered;
    for (const auto& variable : ItemsOf<IMT_VariableQuery>(variables.Get())) {
        KZStringPtr name;
        KZStringPtr source;
        variable->GetName(name.Out());
        variable->GetValue(source.Out());
        offered.push_back(name.ToString() + L"/" + source.ToString());
    }
    return offered;
}

const auto kOwnNames = std::vector<const wchar_t*>{L"RightToLeft", L"HScrollBar", L"VScrollBar",  L"HSplitScroll",
                                                   L"LiveScroll",  L"Border",     L"BorderStyle", L"TabOrder",
                                                   L"X",           L"Y",          L"Width",       L"Height",
                                                   L"Visible",     L"color",      L"DataObject",  L"Tag"};

TEST(FormType, AGridControlOffersItsScrollingBorderPlaceAndTheControlsPointerAndColour)
{
    const auto engine = MakeCom<FakeType>(L"engine", std::vector<const wchar_t*>{L"Pointer", L"color"});
    const auto own = MakeCom<FakeType>(L"own", kOwnNames);
    const auto form = MakeCom<CDS_FormType>(engine.Get(), own.Get(), nullptr);

    KZStringPtr name;
    ASSERT_EQ(form->GetName(name.Out()), S_OK);
    EXPECT_EQ(name.ToString(), L"Form");
    EXPECT_EQ(Offered(*form.Get()),
              (std::vector<std::wstring>{L"RightToLeft/own", L"HScrollBar/own", L"VScrollBar/own", L"HSplitScroll/own",
                                         L"LiveScroll/own", L"Border/own", L"BorderStyle/own", L"Pointer/engine",
                                         L"color/engine", L"X/own", L"Y/own", L"Width/own", L"Height/own",
                                         L"Visible/own", L"TabOrder/own", L"color/own"}));

    // A name is answered by its first source; one not offered is refused though a source knows it, as is an
    // interface that the variable does not answer.
    ComPtr<IMT_VariableQuery> color;
    ASSERT_EQ(form->GetVariable(KZStringPtr(L"color"), IID_PPV_ARGS(&color)), S_OK);
    KZStringPtr source;
    color->GetValue(source.Out());
    EXPECT_EQ(source.ToString(), L"engine");
    ComPtr<IMT_VariableQuery> dataObject;
    EXPECT_EQ(form->GetVariable(KZStringPtr(L"DataObject"), IID_PPV_ARGS(&dataObject)), E_FAIL);
    EXPECT_FALSE(dataObject);
    ComPtr<IMT_VariableModify> modify;
    EXPECT_EQ(form->GetVariable(KZStringPtr(L"X"), IID_PPV_ARGS(&modify)), E_FAIL);
}

// Of the two variables named "color", the first that answers the interface asked for is given.
TEST(FormType, AVariableThatDoesNotAnswerTheInterfaceGivesWayToTheNextOfItsName)
{
    const auto engine = MakeCom<FakeType>(L"engine", std::vector<const wchar_t*>{L"Pointer", L"color"});
    const auto own =
        MakeCom<FakeType>(L"own", std::vector<const wchar_t*>{L"X"}, std::vector<const wchar_t*>{L"color"});
    const auto form = MakeCom<CDS_FormType>(engine.Get(), own.Get(), nullptr);
    ComPtr<IMT_VariableModify> modify;
    ASSERT_EQ(form->GetVariable(KZStringPtr(L"color"), IID_PPV_ARGS(&modify)), S_OK);
    ComPtr<IMT_VariableQuery> color;
    modify.As(&color);
    KZStringPtr source;
    color->GetValue(source.Out());
    EXPECT_EQ(source.ToString(), L"own");
    EXPECT_EQ(Offered(*form.Get()),
              (std::vector<std::wstring>{L"Pointer/engine", L"color/engine", L"X/own", L"color/own"}));
}

TEST(FormType, AFreeformControlOffersTheWindowsTitleAndNoPlace)
{
    const auto engine = MakeCom<FakeType>(L"engine", std::vector<const wchar_t*>{L"Pointer", L"color"});
    const auto own = MakeCom<FakeType>(L"own", kOwnNames);
    const auto window = MakeCom<FakeType>(L"window", std::vector<const wchar_t*>{L"Title", L"X", L"MenuName"});
    const auto form = MakeCom<CDS_FormType>(engine.Get(), own.Get(), window.Get());
    EXPECT_EQ(Offered(*form.Get()),
              (std::vector<std::wstring>{L"Title/window", L"RightToLeft/own", L"HScrollBar/own", L"VScrollBar/own",
                                         L"HSplitScroll/own", L"LiveScroll/own", L"TabOrder/own", L"Pointer/engine",
                                         L"color/engine"}));

    // Without a source, what it would give is left out.
    const auto alone = MakeCom<CDS_FormType>(nullptr, own.Get(), nullptr);
    EXPECT_EQ(Offered(*alone.Get()).size(), 14u);
}

} // namespace
} // namespace kz
