// The text engine wrapper's composite members on a real text control: the attributes of loading and saving by
// kind, the text of a field by its type, and the extent of the laid-out text.

#include "richtext/engine.h"

#include "kz/wordproc/word_processor.h"

#include <gtest/gtest.h>

#include <ocidl.h>

namespace kz::test {
namespace {

using rtc::CKZTxText;

using GetClassObject = HRESULT(__stdcall*)(REFCLSID, REFIID, void**);

// A text control made from its module, with the wrapper attached; no window.
struct Engine {
    Engine()
    {
        CoInitialize(nullptr);
        module = LoadLibraryW(kWordProcessorFile);
        auto entry = module ? reinterpret_cast<GetClassObject>(GetProcAddress(module, "DllGetClassObject")) : nullptr;
        ComPtr<IClassFactory> factory;
        ComPtr<IDispatch> dispatch;
        if (entry
            && SUCCEEDED(
                entry(CLSID_WordProcessorText, IID_IClassFactory, reinterpret_cast<void**>(factory.GetAddressOf())))
            && SUCCEEDED(
                factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(dispatch.GetAddressOf())))) {
            ComPtr<IPersistStreamInit> persist;
            if (SUCCEEDED(dispatch.As(&persist)))
                persist->InitNew();
            text.Attach(dispatch.Get());
        }
    }
    HMODULE module = nullptr;
    CKZTxText text;
};

TEST(RichTextEngine, LoadSaveAttributesAreWrittenOnlyInTheKindTheirIdHolds)
{
    Engine engine;
    ASSERT_TRUE(engine.text.valid);
    CKZTxText& text = engine.text;
    // Each id takes its own kind and refuses the others without reaching the control.
    EXPECT_TRUE(text.SetLoadSaveInt(0, 42));
    EXPECT_TRUE(text.SetLoadSaveShort(9, 7));
    EXPECT_TRUE(text.SetLoadSaveFlag(15, true));
    EXPECT_TRUE(text.SetLoadSaveText(6, L"Letter"));
    struct Refused {
        int id;
        int kind; // 0 32-bit, 1 16-bit, 2 flag, 3 text
    };
    for (const Refused& each : {Refused{9, 2}, Refused{0, 3}, Refused{15, 0}, Refused{6, 1}, Refused{53, 0}}) {
        const bool written = each.kind == 0   ? text.SetLoadSaveInt(each.id, 1)
                             : each.kind == 1 ? text.SetLoadSaveShort(each.id, 1)
                             : each.kind == 2 ? text.SetLoadSaveFlag(each.id, false)
                                              : text.SetLoadSaveText(each.id, L"other");
        EXPECT_FALSE(written) << each.id << " as kind " << each.kind;
    }
    // The values are as first written, and each read takes only its own kind.
    EXPECT_EQ(text.GetLoadSaveInt(0), 42);
    EXPECT_EQ(text.GetLoadSaveShort(9), 7);
    EXPECT_EQ(text.GetLoadSaveText(6), std::optional<std::wstring>(L"Letter"));
    bool isFlag = false;
    EXPECT_TRUE(text.GetLoadSaveFlag(15, &isFlag));
    EXPECT_TRUE(isFlag);
    EXPECT_EQ(text.GetLoadSaveShort(0), -1) << "a 32-bit value is no 16-bit one";
    EXPECT_EQ(text.GetLoadSaveInt(6), -1) << "a text is no number";
    EXPECT_EQ(text.GetLoadSaveText(9), std::nullopt);
    EXPECT_TRUE(text.GetLoadSaveFlag(0, &isFlag)) << "a number read as a flag is whether it is nonzero";
    EXPECT_FALSE(isFlag);
}

TEST(RichTextEngine, AFieldTakesATextOnlyForItsTypeWhenTheTypeIsChecked)
{
    Engine engine;
    ASSERT_TRUE(engine.text.valid);
    CKZTxText& text = engine.text;
    struct Case {
        int type;
        bool takes;
    };
    for (const Case& each :
         {Case{1, true}, Case{4, true}, Case{7, true}, Case{8, true}, Case{0, false}, Case{3, false}, Case{5, false}}) {
        text.PutText(L"Text", L"");
        ASSERT_TRUE(text.FieldInsert(L"old"));
        const int field = text.FieldCurrent();
        text.PutIndexedShort(L"FieldType", field, each.type);
        text.PutIndexedText(L"FieldData", field, L"old");
        text.SetFieldTypeDataText(field, L"MERGEFIELD\tcity", true);
        EXPECT_EQ(text.GetIndexedText(L"FieldData", field), each.takes ? L"MERGEFIELD\tcity" : L"old") << each.type;
        EXPECT_EQ(text.GetIndexedShort(L"FieldType", field, -1), each.type) << "the type stays";
        // Unchecked, any field takes it.
        text.SetFieldTypeDataText(field, L"new", false);
        EXPECT_EQ(text.GetIndexedText(L"FieldData", field), L"new") << each.type;
    }
}

TEST(RichTextEngine, TheTextExtentIsTheWidthAndHeightOfTheLaidOutText)
{
    Engine engine;
    ASSERT_TRUE(engine.text.valid);
    CKZTxText& text = engine.text;
    text.PutText(L"Text", L"one line");
    const std::vector<int> one = text.GetTextExtent();
    ASSERT_EQ(one.size(), 2u);
    text.PutText(L"Text", L"one line\r\ntwo lines\r\nthree lines");
    const std::vector<int> three = text.GetTextExtent();
    ASSERT_EQ(three.size(), 2u);
    EXPECT_EQ(three[0], one[0]) << "the width between the margins";
    EXPECT_GT(one[1], 0);
    EXPECT_GT(three[1], 2 * one[1]);
}

} // namespace
} // namespace kz::test
