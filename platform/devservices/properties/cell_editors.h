#pragma once

// The two controls that lie over the value of the row being edited.

#include "platform/devservices/properties/descriptor.h"
#include "support/winbase/window.h"

namespace kz {

// What an editor tells the grid.
class EditorOwner {
public:
    // Enter, Escape, Tab, the arrows up and down, F4; 0 when the focus has gone elsewhere.
    virtual void OnEditorKey(UINT key) = 0;
    // A command that is no editing one is about to run.
    virtual void OnEditorInterrupted() = 0;
    // Null when the list was closed without a choice.
    virtual void OnChoiceMade(const Choice* choice) = 0;

protected:
    ~EditorOwner() = default;
};

class TextEditor : public KZWnd {
public:
    TextEditor(EditorOwner& owner, HWND parent);

    bool IsOpen() const { return m_open; }
    void Open(const RECT& cell, const std::wstring& text, size_t maxLength);
    void Place(const RECT& cell) const;
    // Gives the text, when the user has changed it.
    std::optional<std::wstring> Close();

private:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool ClaimsKey(UINT key) const;

    EditorOwner& m_owner;
    std::wstring m_original;
    bool m_open = false;
};

class ChoiceEditor : public KZWnd {
public:
    ChoiceEditor(EditorOwner& owner, HWND parent);

    // Drops the list down at once.
    void Open(const RECT& cell, const Descriptor& descriptor, const std::wstring& value);
    void Close();

private:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnReflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void Finish(bool accepted);

    EditorOwner& m_owner;
    std::vector<Choice> m_choices;
    Descriptor m_shown; // how the choices look
    bool m_open = false;
};

} // namespace kz
