#pragma once

// The host windows of the word-processing controls: each loads its control from the module file through the class
// factory, initialises it and places it in the host window; the text control's window is subclassed so that keys,
// focus and double clicks pass through the rich text window first.

#include "richtext/engine.h"

namespace kz::rtc {

class CKZAxTxContainer {
public:
    CKZAxTxContainer();
    virtual ~CKZAxTxContainer();
    CKZAxTxContainer(const CKZAxTxContainer&) = delete;
    CKZAxTxContainer& operator=(const CKZAxTxContainer&) = delete;

    // Creates the host window and the control in it; false when either fails.
    bool CreateHostWindow(const RECT& bounds, HWND parent, DWORD style, DWORD extendedStyle);
    HWND Host() const { return m_host; }
    // Closes the control and destroys the host window; the derived object calls it while its wrapper lives.
    void Release();

protected:
    virtual const wchar_t* ClassName() const = 0;
    virtual CKZTXBase& Wrapper() = 0;
    virtual bool PostCreate() { return Wrapper().PostCreate(); }

private:
    bool CreateControl();
    HWND m_host = nullptr;
    ComPtr<IUnknown> m_control;
};

class CKZTxTextCtl : public CKZAxTxContainer {
public:
    // The preview's printer is the default one from the start.
    CKZTxTextCtl();
    ~CKZTxTextCtl() override;
    CKZTxText text;
    bool focus = false;
    bool internalFocus = false;
    short objectKind = 0;
    int pages = 0;
    int unitCode = 2; // 2 thousandths of an inch, 1 of a centimetre
    bool previewOn = false;
    short previewZoom = 100; // the zoom and view that the preview put aside
    short previewViewMode = 0;

    // Gives the control's window the subclass procedure.
    void SubclassWindow(HWND window);

    // The printer that the preview shows the pages for: closes the one open, opens this one with the device mode
    // given (or its own when none is given) and keeps a copy of that mode. Answers whether the printer is open.
    bool OpenPreviewPrinter(const wchar_t* name, const DEVMODEW* mode);
    bool PrinterOpened() const { return m_printer != nullptr; }
    const DEVMODEW* PrinterMode() const
    {
        return m_printerMode.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(m_printerMode.data());
    }

protected:
    const wchar_t* ClassName() const override { return L"KZTxTextControl"; }
    CKZTXBase& Wrapper() override { return text; }
    bool PostCreate() override;

private:
    void ClosePreviewPrinter();
    HANDLE m_printer = nullptr;
    std::vector<BYTE> m_printerMode;
};

class CKZTxBarCtl : public CKZAxTxContainer {
public:
    CKZTxBarCtl(const CLSID& id, const wchar_t* className) : bar(id), m_className(className) {}
    ~CKZTxBarCtl() override { Release(); }
    CKZTxBar bar;

protected:
    const wchar_t* ClassName() const override { return m_className; }
    CKZTXBase& Wrapper() override { return bar; }

private:
    const wchar_t* m_className;
};

// The constant alpha with which a control of that transparency in percent is blended over its background.
inline BYTE TransparentAlpha(int transparency)
{
    return static_cast<BYTE>((25500 - transparency * 255) / 100);
}

// The rich text window that a window of the control belongs to, or null.
HWND RichTextWindowOf(HWND window);

} // namespace kz::rtc
