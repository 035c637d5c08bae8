// Painters opened as sheets of the host's document windows, their commands, and the hooks on the host's thread.

#include "kz/shell/context.h"
#include "plugout/plugout_object.h"
#include "support/services.h"
#include "tests/plugout/plugout_fixture.h"

namespace kz::test {
namespace {

class Sheets : public PlugOutHost {
protected:
    ComPtr<IKZVSX_SheetWindow> Open(const wchar_t* url)
    {
        ComPtr<IKZVSX_SheetWindow> sheet;
        BSTR text = SysAllocString(url);
        m_opened = m_server->OpenWindow(Handle(m_document), text, sheet.GetAddressOf());
        SysFreeString(text);
        return sheet;
    }
    static HWND WindowOf(IKZVSX_SheetWindow* sheet)
    {
        int window = 0;
        sheet->get_Window(&window);
        return reinterpret_cast<HWND>(static_cast<INT_PTR>(window));
    }

    HRESULT m_opened = E_FAIL;
};

TEST_F(Sheets, ANewWindowOpensInTheHostsDocumentWindowAndAnswersItsCommands)
{
    Connect();
    const auto sheet = Open(L"window://?action=new");
    ASSERT_EQ(m_opened, S_OK);
    ASSERT_TRUE(sheet);
    const HWND window = WindowOf(sheet.Get());
    ASSERT_TRUE(IsWindow(window));
    ASSERT_EQ(sheet->Attach(Handle(m_document)), S_OK);
    EXPECT_EQ(GetParent(window), m_document);
    ASSERT_EQ(sheet->Size(500, 300), S_OK);
    RECT area{};
    GetWindowRect(window, &area);
    EXPECT_EQ(area.right - area.left, 500);
    EXPECT_EQ(sheet->Size(0, 0), S_OK);
    GetWindowRect(window, &area);
    EXPECT_EQ(area.right - area.left, 500) << "a size of nothing changes nothing";

    ASSERT_EQ(sheet->put_VSWindow(m_window.Get()), S_OK);
    tagThis* context = KZ_GetKzThis();
    BSTR title = nullptr;
    EXPECT_EQ(sheet->get_Title(&title), S_OK);
    EXPECT_NE(embedding::Text(title), L"");
    SysFreeString(title);

    ComPtr<IKZVSX_Command> missing;
    const embedding::Bstr path(L"no.such.item");
    EXPECT_EQ(sheet->GetCommand(path.Get(), 0, missing.GetAddressOf()), S_OK);
    EXPECT_FALSE(missing);
    LONG saved = -1;
    EXPECT_EQ(sheet->Save(nullptr, nullptr, &saved), S_OK);
    EXPECT_EQ(saved, 0) << "nothing was saved";
    (void)context;
    LONG goOn = 0;
    EXPECT_EQ(sheet->Close(FALSE, FALSE, &goOn), S_OK);
}

} // namespace
} // namespace kz::test
