#pragma once

namespace kz {

// Switches the theme-drawing library Limnex on for as long as a control paints itself. Without the library,
// controls paint as Windows draws them.
class ThemedPainting {
public:
    ThemedPainting();
    ~ThemedPainting();
    ThemedPainting(const ThemedPainting&) = delete;
    ThemedPainting& operator=(const ThemedPainting&) = delete;

private:
    void (*m_switch)(int on);
};

} // namespace kz
