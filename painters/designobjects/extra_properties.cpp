/*
 * Translates between a row of the properties view and the owner's properties that the row stands
 * for. Add binds the helper to an owner and makes the row, Refresh writes the stored value into
 * it, and OnChanged parses the row and sets the properties. Add has to come before OnChanged,
 * which uses the owner without testing it. With several objects selected no row is made.
 */
#include "painters/designobjects/extra_properties.h"

#include "painters/designobjects/resources.h"
#include "painters/surface/source_text.h"

namespace kz {
namespace {

constexpr wchar_t kAcceleratorRow[] = L"Accelerator";
constexpr wchar_t kItemsRow[] = L"Items";
constexpr wchar_t kCellSeparator = L'|';
constexpr int kDefaultPicture = 1;

constexpr wchar_t kBar[] = L"|";
constexpr wchar_t kShownBar[] = L"\u00A6";

// Elements are taken as they are, so texts must come quoted: "a" and "b" give {"a","b"}, and no
// elements give {}.
std::wstring ArrayLiteral(const std::vector<std::wstring>& elements)
{
    return L"{" + Join(elements, L",") + L"}";
}

} // namespace

std::wstring ShownInGrid(std::wstring_view cell)
{
    return ReplaceAll(cell, kBar, kShownBar);
}

void CDS_AcceleratorProp::Add(CDS_Object& owner, IKZ_PropertyList& list, bool several)
{
    m_pOwner = &owner;
    // Cleared before the test, so that no row of an earlier selection stays behind when several
    // objects are selected.
    m_rows.Clear();
    if (!several && m_rows.Add(list, kAcceleratorRow, text::AcceleratorRow))
        Refresh();
}

void CDS_AcceleratorProp::Refresh() const
{
    if (!m_pOwner)
        return;
    // The character code becomes a text of one character; code 0 gives an empty text, as the
    // terminator then comes first.
    const wchar_t character[] = {static_cast<wchar_t>(m_pOwner->m_pRecord->accelerator), 0};
    m_rows.SetText(kAcceleratorRow, character);
}

void CDS_AcceleratorProp::OnChanged(IKZ_PropertyItem& item) const
{
    if (!m_rows.Is(item, kAcceleratorRow))
        return;
    // Just the first character counts: "ab" stores the code of a, and an emptied row stores 0.
    if (const auto typed = m_rows.Text(kAcceleratorRow))
        m_pOwner->SetShortProperty(name::Accelerator, typed->empty() ? 0 : typed->front());
}

void CDS_ItemListProp::Add(CDS_Object& owner, IKZ_PropertyList& list, bool several)
{
    m_pOwner = &owner;
    m_rows.Clear();
    if (!several && m_rows.Add(list, kItemsRow, text::ItemsRow))
        Refresh();
}

void CDS_ItemListProp::Refresh() const
{
    if (!m_rows.Row(kItemsRow))
        return;
    const auto& block = m_pOwner->m_pRecord->Block<ListBlock>();
    std::vector<std::wstring> cells;
    // Cells alternate between text and picture. Items Red and Blue with the one picture 3 give
    // "Red|3|Blue|0".
    for (size_t index = 0; index < block.items.size(); ++index) {
        cells.push_back(ShownInGrid(block.items[index].c_str()));
        cells.push_back(std::to_wstring(index < block.itemPictures.size() ? block.itemPictures[index] : 0));
    }
    m_rows.SetText(kItemsRow, Join(cells, kBar));
}

void CDS_ItemListProp::OnChanged(IKZ_PropertyItem& item) const
{
    const auto grid = m_rows.Is(item, kItemsRow) ? m_rows.Text(kItemsRow) : std::nullopt;
    if (!grid)
        return;
    const std::vector<std::wstring> cells = Split(*grid, kCellSeparator);
    std::vector<std::wstring> texts;
    std::vector<std::wstring> pictures;
    // Goes by pairs; with an odd number of cells the last text has no picture cell, which the
    // bounds test below allows for.
    for (size_t cell = 0; cell < cells.size(); cell += 2) {
        texts.push_back(L'"' + KZWS_SourceEscapeString(ReplaceAll(cells[cell], kShownBar, kBar)) + L'"');
        const auto picture = cell + 1 < cells.size() ? ParseInt(cells[cell + 1]) : std::nullopt;
        // A missing or unreadable picture becomes 1 and a negative one 0: "x" stores 1, "-2"
        // stores 0.
        pictures.push_back(std::to_wstring(std::max(picture.value_or(kDefaultPicture), 0)));
    }
    m_pOwner->SetStringProperty(name::ItemPictureIndex, ArrayLiteral(pictures));
    m_pOwner->SetStringProperty(name::Item, ArrayLiteral(texts));
}

} // namespace kz
