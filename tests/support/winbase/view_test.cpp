#include "support/com_object.h"
#include "support/winbase/view_base.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

// A pane that says whether it is shown as the 32-bit flag of the pane interface, and counts its activations.
class FlagPane : public ComObject<IVS_ViewPane> {
public:
    explicit FlagPane(int32_t shown) : m_shown(shown) {}

    HRESULT KZ_CALL ClosePane() override { return S_OK; }
    HRESULT KZ_CALL QueryActivate(int32_t* shown) override
    {
        *shown = m_shown;
        return S_OK;
    }
    HRESULT KZ_CALL GetCaption(IKZ_String**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL SetCaption(const wchar_t*) override { return S_OK; }
    HRESULT KZ_CALL GetView(IVS_ViewWindow**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL ShowPane() override { return S_OK; }
    HRESULT KZ_CALL StatusChanged() override { return S_OK; }
    HRESULT KZ_CALL ViewDestroyed() override { return S_OK; }
    HRESULT KZ_CALL ActivatePane() override
    {
        ++activations;
        return S_OK;
    }
    HRESULT KZ_CALL SetTabText(const wchar_t*) override { return S_OK; }

    int activations = 0;

private:
    int32_t m_shown;
};

class PlainView : public ViewBase {
public:
    explicit PlainView(IVS_ViewPane* pane) : ViewBase(nullptr, pane, L"TEST") {}
    HRESULT Create(HWND) override { return S_OK; }
};

// When the view that held the edit commands is gone, a view whose pane answers a nonzero flag takes them and brings
// its pane forward; a view behind another tab, whose pane answers 0, leaves them.
TEST(ViewBase, TheViewWhosePaneIsShownTakesTheEditCommands)
{
    for (const int32_t shown : {1, 0}) {
        const auto pane = MakeCom<FlagPane>(shown);
        const auto view = MakeCom<PlainView>(pane.Get());
        LONG answer = -1;
        view->Notify(event::ActivateRequest, nullptr, &answer);
        EXPECT_EQ(answer, shown);
        EXPECT_EQ(pane->activations, shown);
        DWORD status = 0;
        view->GetStatus(&status);
        EXPECT_EQ((status & view_status::HoldsEditCommands) != 0, shown != 0);
    }
}

} // namespace
} // namespace kz::test
