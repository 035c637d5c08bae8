#pragma once

// How the text window tells its button bar, ruler and status bar that the selection moved, and how they reach it.

namespace kz::wp {

class TextView;

class Bar {
public:
    virtual void Attach(TextView* view) = 0;
    virtual void Update(TextView& view) = 0;

protected:
    ~Bar() = default;
};

// The window property under which a bar's window carries its Bar.
constexpr wchar_t kBarProperty[] = L"KZWordProcessorBar";

inline Bar* BarOfWindow(HWND window)
{
    return window ? static_cast<Bar*>(GetPropW(window, kBarProperty)) : nullptr;
}

class BarLink {
public:
    enum Kind { Buttons, Ruler, Status, Count };

    void Set(Kind kind, HWND window, TextView* view)
    {
        if (m_bars[kind])
            m_bars[kind]->Attach(nullptr);
        m_windows[kind] = window;
        m_bars[kind] = BarOfWindow(window);
        if (m_bars[kind])
            m_bars[kind]->Attach(view);
    }
    HWND Window(Kind kind) const { return m_windows[kind]; }
    void SelectionChanged(TextView& view)
    {
        for (Bar* bar : m_bars)
            if (bar)
                bar->Update(view);
    }
    void Detach()
    {
        for (int kind = 0; kind < Count; ++kind)
            Set(static_cast<Kind>(kind), nullptr, nullptr);
    }

private:
    HWND m_windows[Count] = {};
    Bar* m_bars[Count] = {};
};

} // namespace kz::wp
