#pragma once

// The frame of Select Declared Cursor and Select Procedure: a resizable dialog with a list of names above the chosen
// one's source. The list widens and the source grows with the dialog, the buttons keep their distance to the right
// edge, a size grip sits in the corner, and the size is kept under a settings key of its own. A selection shows its
// source, a double click or OK chooses it.

#include "kz/sqlpainter/context.h"

namespace kz {

// The source text's window procedure: the arrow pointer, and no keys or left clicks reach the edit.
LRESULT CALLBACK PDV_InertEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class PDV_Picker {
public:
    PDV_Picker(tagPDVContext* context, const wchar_t* sizeKey) : m_context(context), m_sizeKey(sizeKey) {}

    // IDOK when a name was chosen, else 0.
    INT_PTR Run(UINT templateId);

protected:
    ~PDV_Picker() = default;

    // Fills the list; false ends the dialog at once (there was nothing to offer, and the user was told).
    virtual bool Fill(HWND dialog) = 0;
    virtual void ShowSource(HWND dialog, const std::wstring& name) = 0;
    // True when the name became the statement's: the dialog then ends with IDOK.
    virtual bool Choose(HWND dialog, const std::wstring& name) = 0;
    virtual UINT HelpTopic() const = 0;
    virtual void Ended() {}
    // A command of the dialog's own controls besides the list and the buttons; true when taken.
    virtual bool OnOwnCommand(HWND, int, UINT) { return false; }
    // Selects the first name, shows its source and enables OK, or disables OK and empties the source when the list
    // is empty; the focus goes to OK or Cancel.
    void SelectFirst(HWND dialog);

    tagPDVContext* m_context;

private:
    static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    bool Init(HWND dialog);
    bool OnCommand(HWND dialog, int id, UINT code);
    std::wstring Selected(HWND dialog) const;
    void Layout(HWND dialog);
    void Save(HWND dialog);

    const wchar_t* m_sizeKey;
    HWND m_grip = nullptr;
    RECT m_client{};
};

} // namespace kz
