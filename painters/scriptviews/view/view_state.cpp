/*
 * Reads and writes a view's state as words with blanks between, the first four required and the
 * last two optional.
 */
#include "painters/scriptviews/view/view_state.h"

#include "support/text.h"

#include <algorithm>
#include <sstream>

namespace kz {

std::optional<ScriptViewState> ScriptViewState::Parse(std::wstring_view text)
{
    std::wistringstream words{std::wstring(text)};
    ScriptViewState state;
    int flag = 0;
    // The widths are read as one word, so they must hold no blanks.
    if (!(words >> state.listWidths >> state.prototypePercent >> state.errorPercent >> flag))
        return std::nullopt;
    state.prototypePercent = std::clamp(state.prototypePercent, 0, 100);
    state.errorPercent = std::clamp(state.errorPercent, 0, 100);
    state.prototypeShown = flag == 1;
    // If this read fails the stream stays failed, so the labels flag is not read either and both
    // keep their defaults.
    if (int choice = 0; words >> choice)
        state.listChoice = choice;
    if (words >> flag)
        state.labelsShown = flag == 1;
    return state;
}

std::wstring ScriptViewState::Format() const
{
    std::wstring text = listWidths;
    // A missing list choice is written as 0 and comes back as 0.
    for (const int value :
         {prototypePercent, errorPercent, int{prototypeShown}, listChoice.value_or(0), int{labelsShown}})
        text += L' ' + std::to_wstring(value);
    return text;
}

} // namespace kz
