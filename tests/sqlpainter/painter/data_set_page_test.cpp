// The data set page in the running IDE: a data set's tables to choose from, and the chosen table's column
// description as the wizard gets it.

#include "kz/shared/memory.h"
#include "kz/shell/context.h"
#include "kz/sqlpainter/exports.h"
#include "sqlpainter/resources.h"
#include "tests/harness/scratch.h"
#include "tests/harness/screenshot.h"
#include "tests/sqlpainter/ide_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace kz::test {
namespace {

// The table item covers the cases of a column description: a length, digits with decimals, a plain
// type, no type at all, and a primary key of two columns, sku and shelf. The name shelf is also
// that of the second table.
constexpr char kTwoTables[] = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"
    xmlns:msdata="urn:schemas-microsoft-com:xml-msdata">
  <xs:element name="Shop" msdata:IsDataSet="true"><xs:complexType><xs:choice maxOccurs="unbounded">
    <xs:element name="item"><xs:complexType><xs:sequence>
      <xs:element name="sku"><xs:simpleType><xs:restriction base="xs:string"><xs:maxLength value="12"/>
        </xs:restriction></xs:simpleType></xs:element>
      <xs:element name="price"><xs:simpleType><xs:restriction base="xs:decimal"><xs:totalDigits value="10"/>
        <xs:fractionDigits value="2"/></xs:restriction></xs:simpleType></xs:element>
      <xs:element name="shelf" type="xs:int"/>
      <xs:element name="label"/>
    </xs:sequence></xs:complexType></xs:element>
    <xs:element name="shelf"><xs:complexType><xs:sequence>
      <xs:element name="id" type="xs:int"/>
    </xs:sequence></xs:complexType></xs:element>
  </xs:choice></xs:complexType>
  <xs:unique name="pk" msdata:PrimaryKey="true"><xs:selector xpath=".//item"/><xs:field xpath="sku"/>
    <xs:field xpath="shelf"/></xs:unique>
  </xs:element>
</xs:schema>)";

// One table whose only key is an xs:key not marked as primary.
constexpr char kOneTable[] = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="Single"><xs:complexType><xs:choice>
    <xs:element name="only"><xs:complexType><xs:sequence><xs:element name="n" type="xs:int"/></xs:sequence>
      </xs:complexType></xs:element>
  </xs:choice></xs:complexType>
  <xs:key name="k"><xs:selector xpath="only"/><xs:field xpath="n"/></xs:key></xs:element>
</xs:schema>)";

// The page runs its dialog inside PDVADO_Create on the IDE's thread while the test drives it from
// its own. The answer and the error are written before m_done is set, so they may be read once
// Finish has returned.
class DataSetPageTest : public ::testing::Test {
protected:
    // Opens the page on the IDE's thread and returns its dialog.
    Control Open(const std::wstring& name, const std::wstring& source)
    {
        // Cleared before the call starts, or Finish could take an earlier page's end for this
        // one's.
        m_done = false;
        // The name and source are captured by value, because Open returns while the call is still
        // running.
        PainterIde().Begin([this, name, source](tagThis*) {
            tagThis* context = KZ_GetKzThis();
            wchar_t error[256] = {};
            wchar_t* text = PDVADO_Create(context, context->hwndFrame, 0, name.c_str(), source.c_str(), error);
            // Null is kept apart from an empty text, since Back is recognised by it.
            m_answer = text ? text : L"(null)";
            m_error = error;
            shr_MemFree(context->heap, text);
            m_done = true;
        });
        return WaitForDialog(L"Choose one DataTable from the DataSet:");
    }

    void Finish(const Control& dialog, const std::wstring& button)
    {
        dialog.Push(button);
        WaitFor(L"the page to end", [&] { return m_done.load(); });
    }

    ScratchFolder m_folder;
    std::atomic<bool> m_done{true};
    std::wstring m_answer;
    std::wstring m_error;
};

TEST_F(DataSetPageTest, TheChosenTablesColumnsAreDescribedWithTheirKey)
{
    const Control dialog = Open(L"Shop", m_folder.Write(L"shop.xsd", kTwoTables));
    EXPECT_EQ(dialog.Text(), L"Dataset: Shop");
    const Control list = dialog.Item(PDV_DATA_SET_LIST);
    EXPECT_EQ(list.Items(), (std::vector<std::wstring>{L"item", L"shelf"}));
    EXPECT_FALSE(dialog.Item(IDOK).IsEnabled()) << "two tables and no choice yet";
    list.Select(L"item");
    WaitFor(L"Next to be enabled", [&] { return dialog.Item(IDOK).IsEnabled(); });
    SaveScreenshot(L"sql painter data set page");
    // The answer lists for each column its name, type, size, decimals and a K if it is in the key,
    // and ends it with a backslash and the letter t, not a tab character: price,decimal,10,2, has
    // no K.
    Finish(dialog, L"Next >");
    // A decimal without a length gives its digits as the size; a column without a type is "char".
    EXPECT_EQ(m_answer, L"sku,string,12,0,K,\\tprice,decimal,10,2,\\tshelf,int,0,0,K,\\tlabel,char,0,0,\\t");
    EXPECT_EQ(m_error, L"");
}

TEST_F(DataSetPageTest, NextWithoutAChoiceStaysAndCancelAnswersCancel)
{
    const Control dialog = Open(L"Shop", m_folder.Write(L"shop.xsd", kTwoTables));
    // Next is disabled here, so its command is sent to the dialog directly, to show that the page
    // itself refuses it without a choice.
    dialog.Send(WM_COMMAND, IDOK);
    EXPECT_FALSE(m_done.load()) << "the page stays open";
    Finish(dialog, L"Cancel");
    // Cancel is answered by a text, Back by null; neither sets an error.
    EXPECT_EQ(m_answer, L"cancel");
    EXPECT_EQ(m_error, L"");
}

TEST_F(DataSetPageTest, ASingleTableIsChosenAlreadyAndBackAnswersNothing)
{
    // The name has 62 characters with the final x. The title keeps the last 60, which are 59 of
    // the n and the x, after three dots.
    const std::wstring name(61, L'n');
    const Control dialog = Open(name + L"x", m_folder.Write(L"one.xsd", kOneTable));
    EXPECT_EQ(dialog.Text(), L"Dataset: ..." + name.substr(2) + L"x");
    EXPECT_EQ(dialog.Item(PDV_DATA_SET_LIST).SelectedItem(), L"only");
    EXPECT_TRUE(dialog.Item(IDOK).IsEnabled());
    Finish(dialog, L"< Back");
    EXPECT_EQ(m_answer, L"(null)");
    EXPECT_EQ(m_error, L"");

    // Its first key stands in for the primary key that it lacks.
    Finish(Open(L"Single", m_folder.Path(L"one.xsd")), L"Next >");
    // This is the second page of the test, on the same schema file, so the answer replaces the
    // earlier null.
    EXPECT_EQ(m_answer, L"n,int,0,0,K,\\t");
}

TEST_F(DataSetPageTest, ADataSetThatDoesNotOpenGivesNoPageAndTheReason)
{
    // Only the context is fetched on the IDE's thread; the call itself is made from the test's, as
    // no dialog is expected to open.
    tagThis* context = nullptr;
    PainterIde().Run([&](tagThis*) { context = KZ_GetKzThis(); });
    // The buffer starts filled, so that the test sees the reason written over it.
    wchar_t error[256] = L"stale";
    EXPECT_EQ(PDVADO_Create(context, nullptr, 0, L"Shop", m_folder.Path(L"absent.xsd").c_str(), error), nullptr);
    EXPECT_NE(std::wstring(error).find(L"cannot be opened"), std::wstring::npos);
}

} // namespace
} // namespace kz::test
