#include "scripteditor/debugui/watch_block.h"

#include "scripteditor/breakpoints/options_block.h"
#include "support/text.h"

namespace kz {

std::string WriteWatchBlock(const std::vector<WatchItem>& items)
{
    ByteWriter records;
    for (const WatchItem& item : items) {
        PutCountedText(records, item.expression);
        for (const uint16_t word : {item.kindTag, item.variableCode, item.stateImageClass, uint16_t{0}})
            records.Put(word);
        records.Put(item.image);
    }
    return WithBlockHeader(L"WatchItems", static_cast<uint32_t>(items.size()), records);
}

std::vector<WatchItem> ReadWatchBlock(std::string_view block)
{
    auto [records, reader] = OpenBlock(block);
    std::vector<WatchItem> items;
    for (uint32_t i = 0; i < records && reader.Remaining() > 0; ++i) {
        WatchItem item{GetCountedText(reader), reader.Get<uint16_t>(), reader.Get<uint16_t>(), reader.Get<uint16_t>()};
        reader.Get<uint16_t>();
        item.image = reader.Get<int32_t>();
        if (!reader.Failed() && !item.expression.empty())
            items.push_back(item);
    }
    return items;
}

std::wstring WatchStateText(const std::vector<WatchItem>& items)
{
    constexpr size_t kLongestState = 2047;
    std::wstring state;
    for (const WatchItem& item : items) {
        const uint32_t codes = ((item.kindTag * 256u + item.variableCode) * 256 + item.stateImageClass) * 256;
        const std::wstring text = Format(L";%s,%d,%d", item.expression, codes, item.image);
        // Braces would end the view's entry in the layout.
        if (state.size() + text.size() <= kLongestState && text.find_first_of(L"{}") == text.npos)
            state += text;
    }
    return state;
}

} // namespace kz
