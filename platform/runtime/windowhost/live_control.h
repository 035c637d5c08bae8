// A control of a running application: it gives an instance its window, makes the window follow the properties that
// scripts write, shows scripts what the user has changed, and turns the window's messages into events.
#pragma once

#include <optional>

#include "platform/runtime/interpreter/host_hooks.h"
#include "platform/runtime/windowhost/control_resources.h"

namespace kz::vm {

// The instance owns it, as its peer.
class LiveControl : public ObjectPeer, public std::enable_shared_from_this<LiveControl> {
public:
    LiveControl(WindowHost& host, Object& object);
    ~LiveControl() override;

    // Null for an instance that is not shown, and for a window that is no control of the application.
    static std::shared_ptr<LiveControl> Of(const Object* object);
    static LiveControl* FromWindow(HWND window);
    // Gives the instance, which has no peer, a window in a window that is no container of the application's. Its
    // owner places it.
    static std::shared_ptr<LiveControl> ShowIn(WindowHost& host, Object& object, HWND parent);

    void BeforeRead(Object& object, int field) override;
    void AfterWrite(Object& object, int field) override;

    Object& Instance() const { return m_object; }
    ControlRecord& Record() { return m_record; }
    // The record read again from the instance after one of the objects that it reads changed.
    void Reread();
    HWND Window() const { return m_record.window; }

    // Any script may close the window: afterwards Window() is null, and only a Hold keeps this object.
    Value Fire(const wchar_t* eventId, std::vector<Value> arguments = {});
    // Fires "modified" when the user has changed the text since the last time.
    void CommitText();
    // Runs a change that a script asked for, which fires none of the events that tell of the user's changes.
    template <class Change>
    auto Quietly(Change change)
    {
        const ScopedValue quiet(m_quiet, true);
        return change();
    }

    struct Hold {
        ObjectRef object;
        std::shared_ptr<LiveControl> control;
    };
    Hold Keep() { return {&m_object, shared_from_this()}; }

protected:
    // Nothing passes the message on to the window's own procedure.
    virtual std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // The record has just been read again from the instance.
    virtual void ApplyChanges(const ControlSettings& before);
    // The value that the window shows for a property that the user can change.
    virtual std::optional<Value> ShownValue(std::wstring_view property) const;

    void Subclass();
    void CreateChildren();
    // For the controls in this one, depth first.
    void FireInChildren(const wchar_t* eventId);
    // Destroys the windows of this control and of those in it, and parts those from their instances.
    void Detach(bool leaveWindow = false);
    void ApplyLook(const ControlSettings& before);
    void ApplyStylesInPlace();

    WindowHost& m_host;
    Object& m_object;
    ControlRecord m_record;

private:
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR self);

    void Create(HWND parent);
    void RebuildWindow();
    void StoreShownValues();
    void ApplyToPage();
    void ShowSelectedPage(int previous);
    int SelectedPageNumber() const;
    std::optional<Value> ShownItems(std::wstring_view property) const;
    void UncheckGroup();
    // A graph's axes and the looks of its texts are objects of their own: a script's change to one redraws it.
    void WatchGraphParts();

    void OnMouse(UINT message, WPARAM wParam, LPARAM lParam);
    void OnClicked();
    void OnCommand(WORD code);
    void OnNotify(const NMHDR& header);
    void OnScroll(int request);

    std::vector<ObjectRef> m_children;
    std::vector<Value> m_applied; // the fields as the window last followed them
    bool m_childrenCreated = false;
    bool m_quiet = false;
    bool m_textEdited = false;
    bool m_pressed = false;
};

// The radio buttons that exclude one another: those of one container that lie in the same group box, or in none.
std::vector<ControlRecord*> RadioGroup(const ControlRecord& container, const ControlRecord* groupBox);
const ControlRecord* GroupBoxOf(const ControlRecord& control);

} // namespace kz::vm
