#pragma once

#include "kz/editcontrol/edit_control.h"
#include "platform/editcontrol/lexer.h"
#include "platform/editcontrol/text_document.h"

#include <array>

namespace kz::wed {

// Styles the lines of a document on demand and keeps the colours of the styles. Only the state at
// the start of each line is remembered, and only as far down as has been asked for.
class Colorizer {
public:
    struct Colors {
        Color text{TRUE, 0};
        Color back{TRUE, 0};
    };

    explicit Colorizer(const TextDocument& document);

    void SetLanguage(const Language* language);
    int StyleCount() const { return m_language ? m_language->styleCount : 1; }

    // Forgets what depended on these lines. True when the lines below may look different now.
    bool LinesChanged(int firstLine, int lastLine);
    void Reset() { m_states.resize(1); }

    // The tokens that overlap the columns.
    std::vector<Token> Tokens(int line, int fromColumn, int toColumn);

    Colors& Defaults() { return m_defaults; }
    // Null for a number that is no style.
    Colors* StyleColors(WPARAM style) { return style < m_styles.size() ? &m_styles[style] : nullptr; }

    COLORREF Background() const;
    COLORREF TextColorOf(Style style) const;
    COLORREF BackColorOf(Style style) const;

private:
    LexState StateAt(int line);

    const TextDocument& m_document;
    const Language* m_language = nullptr;
    std::vector<LexState> m_states{1};
    Colors m_defaults;
    std::array<Colors, kScriptStyleCount> m_styles;
};

} // namespace kz::wed
