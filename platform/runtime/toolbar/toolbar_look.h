#pragma once

#include "platform/runtime/toolbar/toolbar_item.h"

namespace kz {

// The measures and the drawing that all toolbars of a manager share.
class ToolbarLook {
public:
    enum class Pointer { Away, Over, Pressing };

    static constexpr int kArrowWidth = 11;
    static constexpr int kSeparatorWidth = 7;
    static constexpr int kGripWidth = 8;

    ToolbarLook();

    // `sample` is the label that buttons with text make room for (null keeps the one given before); without one they
    // hold eight letters.
    void SetFont(const wchar_t* face, int height, const wchar_t* sample = nullptr);
    void SetContemporary(COLORREF background, COLORREF hotlight);
    // The contemporary look labels the buttons in a font of its own; until it has one, in the manager's.
    void SetContemporaryFont(const wchar_t* face, int height);
    void ShowText(bool show) { m_showText = show; }
    bool ShowsText() const { return m_showText; }

    SIZE ButtonSize() const;
    COLORREF Background() const;

    void DrawBar(HDC dc, const RECT& bar, bool vertical) const;
    void DrawGrip(HDC dc, const RECT& bar, bool vertical) const;
    void DrawSeparator(HDC dc, RECT rect, bool vertical) const;
    void DrawButton(HDC dc, const ToolbarItem& item, Pointer pointer) const;
    // The mark behind a button that is pointed at, pressed or checked.
    void DrawFace(HDC dc, RECT rect, Pointer pointer, bool checked) const;
    RECT PictureRect(const RECT& button) const;

private:
    struct LabelFont {
        UniqueFont font;
        int textHeight = 0;
        int sampleWidth = 0;
    };

    void DrawLabel(HDC dc, const ToolbarItem& item, RECT face) const;
    void MakeLabelFont(LabelFont& label, const wchar_t* face, int height) const;
    void MeasureSample(LabelFont& label) const;
    const LabelFont& Label() const;

    LabelFont m_font;
    LabelFont m_contemporaryFont;
    std::wstring m_sample;
    bool m_showText = false;
    bool m_contemporary = false;
    COLORREF m_background = 0;
    COLORREF m_hotlight = 0;
};

void FillColor(HDC dc, const RECT& rect, COLORREF color);
void FrameColor(HDC dc, const RECT& rect, COLORREF color);

} // namespace kz
