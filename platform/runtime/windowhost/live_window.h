// A window of a running application: a main, child, pop-up or response window, an MDI frame or one of its sheets.
#pragma once

#include "platform/runtime/windowhost/live_control.h"
#include "platform/runtime/windowhost/live_menu.h"
#include "platform/runtime/windowhost/menu_toolbars.h"

#include <map>

namespace kz::vm {

class LiveWindow : public LiveControl {
public:
    using LiveControl::LiveControl;
    ~LiveWindow() override;

    static std::shared_ptr<LiveWindow> Of(const Object* object);
    // The innermost application window that is or holds the window.
    static std::shared_ptr<LiveWindow> Holding(HWND window);

    // `parent` owns a pop-up or response window and holds a child window; null means the active window. With
    // `asSheet` it is the MDI frame. A window that is open already is only activated. For a response window the
    // call returns when that has closed.
    static bool Open(Session& session, Object& window, Object* parent, bool asSheet);
    // Opens the window as a sheet of a host's MDI frame, which shows its menu and has the accelerators. Gives the
    // window, or null.
    static HWND OpenInHost(Session& session, Object& window, const FormRunRecord& host);
    // False when a closequery script objects.
    bool Close();
    // Takes the window off the screen and out of the run, and runs no script.
    void Dismiss();

    // Fires the key events and looks for a shortcut or a dialog key. True when the message is used up.
    bool Translate(MSG& message);
    void SetMicroHelp(const std::wstring& helpText) const;
    void SetTimer(double seconds);
    bool IsHosted() const { return m_hostClient != nullptr; }
    // The commands of the form menu (vm_WindowMenuGet). False for any other command.
    bool OnFormCommand(UINT command);
    static void OnTimer(UINT_PTR id);
    std::shared_ptr<LiveWindow> ActiveSheet() const;
    // Those of the menu that it shows, after that or the window's toolbar settings changed. A sheet's are its
    // frame's.
    void ShowToolbars();

protected:
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void ApplyChanges(const ControlSettings& before) override;
    std::optional<Value> ShownValue(std::wstring_view property) const override;

private:
    const WindowBlock& Block() const { return m_record.Block<WindowBlock>(); }
    Session& RunSession() const { return SessionOf(m_host.session); }
    static std::shared_ptr<LiveWindow> Opened(Session& session, Object& window, Object* parent, bool asSheet,
                                              const FormRunRecord* host);
    bool CreateFrame(HWND parent, bool asSheet);
    RECT OuterRect() const;
    void CreateMdiClient();
    // The toolbars, the status bar, and in what they leave the MDI client or the window's controls.
    void LayOutContent();
    void Show();
    void RunModally();
    bool QueryClose();
    // A form's rows that were changed and never updated go only when the user says so; Yes updates them first.
    bool MayDiscardRows();
    std::vector<Hold> OwnedWindows() const;

    void UpdateMenu();
    void ShowMenuBar();
    // That of the active sheet, when it has one.
    std::shared_ptr<LiveMenu> ShownMenu() const;
    void OnActivation(bool active);
    void RestoreFocus() const;
    // Asks the user for the filter or the sort order of a Ravelin control's rows, and apply it.
    void FilterRows(HWND grid);
    void SortRows(HWND grid);

    std::shared_ptr<LiveMenu> m_menu;
    std::unique_ptr<MenuToolbars> m_toolbars; // of a window that is no sheet
    std::weak_ptr<LiveWindow> m_frame;        // of a sheet
    HWND m_hostClient = nullptr;              // of a sheet of a host's frame
    HWND m_owner = nullptr;
    HWND m_statusBar = nullptr;
    HWND m_lastFocus = nullptr;
    std::vector<HWND> m_disabled;           // by a response window
    std::map<HWND, std::wstring> m_filters; // what the user last filtered each Ravelin control's rows by
    UINT_PTR m_timer = 0;
    bool m_open = false;
    bool m_shown = false;
    bool m_closing = false;
};

} // namespace kz::vm
