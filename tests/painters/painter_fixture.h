#pragma once

#include "kz/painters/commands.h"
#include "kz/painters/surface.h"
#include "kz/shell/entry.h"
#include "kz/shell/sheets.h"
#include "support/window.h"
#include "tests/harness/painter_driver.h"
#include "tests/harness/sample_workspace.h"

#include <initializer_list>
#include <optional>

namespace kz::test {

// One IDE for the whole suite. A test that saves does so under a name of its own.
class PainterTest : public testing::Test {
protected:
    // Points of w_main's surface.
    static constexpr POINT kButton{80, 62};
    static constexpr POINT kEmpty{250, 130};

    void TearDown() override
    {
        for (const Control& sheet : ide.Sheets())
            sheet.Post(WM_CLOSE, kWithoutAsking);
        EXPECT_BECOMES(ide.Sheets().size(), 0u);
    }

    // Without a library of its own the entry is the sample's.
    void Launch(CommandId painter, EntryAction action, const std::wstring& name, const std::wstring& library = L"")
    {
        ide.Begin([=](tagThis* context) {
            const std::wstring& path = library.empty() ? s_workspace->LibraryPath() : library;
            KZ_SysPainterCmd(context, painter, 0, KZ_EntryCreate(context, painter, action, path.c_str(), name.c_str()));
        });
    }

    PainterDriver OpenWindow(const std::wstring& name = L"w_main")
    {
        Launch(cmd::WindowPainter, EntryAction::Open, name);
        return PainterDriver(ide, name);
    }

    PainterDriver NewWindow()
    {
        Launch(cmd::WindowPainter, EntryAction::New, L"");
        return PainterDriver(ide, L"Untitled");
    }

    // A new window with two static texts, both selected.
    PainterDriver NewWindowWithTwoTexts()
    {
        const PainterDriver painter = NewWindow();
        painter.Place(cmd::ToolStaticText, {16, 16});
        painter.Place(cmd::ToolStaticText, {16, 64});
        painter.Command(cmd::SelectAll);
        return painter;
    }

    // Saves the object in front under a new name by the painter's own Save As command, and gives the stored source.
    std::wstring SaveAs(const std::wstring& name, CommandId saveAs = cmd::SaveWindowAs,
                        const wchar_t* extension = L".srw")
    {
        ide.Command(saveAs);
        PainterDriver::AnswerSaveDialog(name);
        ide.Sheet(name);
        return Source(name, extension);
    }

    std::wstring Source(const std::wstring& name, const wchar_t* extension = L".srw")
    {
        ide.Settle();
        return s_workspace->Read(name + extension);
    }

    // The sheet's child that the painter is bound to.
    static HWND PainterWindowOf(const Control& sheet)
    {
        HWND window = GetWindow(sheet, GW_CHILD);
        while (window && !GetPropW(window, L"PROP_KZWND"))
            window = GetWindow(window, GW_HWNDNEXT);
        return window;
    }
    // The painter of a sheet, as the word 0 of its painter window holds it.
    static IKZWS_Surface& SurfaceOf(const Control& sheet)
    {
        return *reinterpret_cast<IKZWS_Surface*>(GetWindowLongPtrW(PainterWindowOf(sheet), 0));
    }
    static IKZWS_Surface& SurfaceOf(const PainterDriver& painter) { return SurfaceOf(painter.Sheet()); }

    // As the menu item shows it when the menu opens.
    UINT MenuState(UINT command)
    {
        UINT state = 0;
        ide.Run([&](tagThis*) {
            const HMENU menu = GetMenu(ide.Frame());
            SendMessageW(ide.Frame(), WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
            state = GetMenuState(menu, command, MF_BYCOMMAND);
        });
        return state;
    }

    // The Edit menu's item, as it reads when the menu opens.
    std::wstring UndoText()
    {
        std::wstring text;
        ide.Run([&](tagThis*) {
            const HMENU menu = GetMenu(ide.Frame());
            SendMessageW(ide.Frame(), WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
            text = MenuItemText(menu, cmd::Undo);
        });
        return text.substr(0, text.find(L'\t'));
    }

    // A property change, as the properties view shows its row before and after it.
    struct PropertyStep {
        const wchar_t* label;
        const wchar_t* before;
        const wchar_t* after;
    };

    // The steps, in the order they were made, are each one undo step and one redo step: undone from the last (the
    // earlier ones standing meanwhile), then redone from the first.
    static void ExpectUndoneAndRedone(const PainterDriver& painter, std::initializer_list<PropertyStep> steps)
    {
        for (auto step = steps.end(); step != steps.begin();) {
            --step;
            painter.Command(cmd::Undo);
            EXPECT_BECOMES(painter.Property(step->label), step->before);
            for (auto earlier = steps.begin(); earlier != step; ++earlier)
                EXPECT_EQ(painter.Property(earlier->label), earlier->after);
        }
        for (const PropertyStep& step : steps) {
            painter.Command(cmd::Redo);
            EXPECT_BECOMES(painter.Property(step.label), step.after);
        }
    }

    static inline std::optional<SampleWorkspace> s_workspace;

    HostedIde& ide = HostedIde::Shared([](HostedIde& starting) {
        s_workspace.emplace(starting.Folder());
        s_workspace->Write(L"w_main.srw", WindowSource(L"w_main"));
        s_workspace->Build();
        return s_workspace->Arguments();
    });

private:
    static constexpr WPARAM kWithoutAsking = 1;
};

} // namespace kz::test

#define EXPECT_CONTAINS(text, part) EXPECT_PRED_FORMAT2(::testing::IsSubstring, part, text)
