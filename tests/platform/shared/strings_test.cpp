/*
 * Tests the string holder, heap, service table, collections, URL and path helpers that other code
 * builds on. The tests on COM objects watch two things: whether a call hands back the same object,
 * compared by its IUnknown pointer, and how many references are left on it. The URL and path tests
 * run a conversion and its inverse over awkward texts, so a change to one direction has to be
 * matched in the other.
 */
#include "kz/shared/collections.h"
#include "support/collections.h"
#include "support/handles.h"
#include "support/path.h"
#include "support/services.h"
#include "support/string_ptr.h"

#include <gtest/gtest.h>

#include <functional>

namespace kz {
namespace {

// Release returns the count that remains, so a paired AddRef and Release reads it without changing
// it.
ULONG References(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

// Each kind that callers ask for by number, and the default one, keeps what is added under its key.
TEST(KeyedCollection, EachKindFindsWhatWasAddedUnderItsKey)
{
    const std::function<HRESULT(IKZ_Collection**)> kinds[] = {
        shr_PropBagCreateDefault,
        [](IKZ_Collection** bag) { return shr_PropBagCreate(101, 1, bag); },
        [](IKZ_Collection** bag) { return shr_PropBagCreate(2000, 3, bag); },
    };
    for (const auto& create : kinds) {
        ComPtr<IKZ_Collection> bag;
        // The pointer is checked as well as the result, because the lines below call through it.
        ASSERT_TRUE(SUCCEEDED(create(bag.GetAddressOf())) && bag);
        const KZStringPtr key(L"path");
        const KZStringPtr value(L"d_emp");
        ASSERT_TRUE(SUCCEEDED(bag->Add(key.Get(), value.Get())));
        ComPtr<IUnknown> found;
        EXPECT_TRUE(SUCCEEDED(bag->Find(key.Get(), found.GetAddressOf())));
        // Comparing pointers shows that the collection gives back the very object it was given,
        // not an equal text.
        EXPECT_EQ(found.Get(), static_cast<IUnknown*>(value.Get()));
        // Lookup by plain text ignores case. ReleaseAndGetAddressOf drops the reference from the
        // previous find, which would leak otherwise.
        EXPECT_TRUE(SUCCEEDED(bag->FindByText(L"PATH", found.ReleaseAndGetAddressOf())));
        EXPECT_EQ(found.Get(), static_cast<IUnknown*>(value.Get()));
        EXPECT_TRUE(FAILED(bag->FindByText(L"service", found.ReleaseAndGetAddressOf())));
    }
}

TEST(StringHolder, OwnsExactlyOneReference)
{
    const KZStringPtr first(L"abc");
    {
        KZStringPtr second = first;
        const KZStringPtr& same = second;
        // Assigning a holder to itself, by way of a reference, must leave the count at 2: one for
        // first and one for second.
        second = same;
        EXPECT_EQ(References(first), 2u);
        // The new text points into the text the holder has now, so it must be copied before the
        // old string is let go.
        second.AssignText(second.Text() + 1);
        EXPECT_EQ(second.View(), L"bc");
    }
    EXPECT_EQ(References(first), 1u);
}

TEST(StringHolder, EmptyHolderAnswersWithoutTouchingItsArguments)
{
    // The cast picks the constructor that takes a text; a null text leaves the holder without a
    // string.
    KZStringPtr empty(static_cast<const wchar_t*>(nullptr));
    KZStringPtr part(L"kept");
    EXPECT_EQ(empty.Text(), nullptr);
    EXPECT_EQ(empty.Mid(0, 1, part), E_POINTER);
    EXPECT_EQ(part.View(), L"kept");

    empty.Append(part);
    empty.Append(KZStringPtr(L" too"));
    // The start counts from zero: in "kept too" four characters from index 2 are "pt t".
    EXPECT_EQ(empty.Mid(2, 4, part), S_OK);
    EXPECT_EQ(part.View(), L"pt t");
}

TEST(StringHolder, AssigningAndCopyingGiveTheCallerAReferenceOfItsOwn)
{
    KZStringPtr holder(L"old");
    IKZ_String* out = nullptr;
    ASSERT_EQ(holder.AssignTextRet(&out, L"new"), S_OK);
    // One reference belongs to the holder and one to the caller, who has to release it.
    EXPECT_EQ(std::pair(out, References(out)), std::pair(holder.Get(), 2ul));
    EXPECT_EQ(TextOf(out), L"new");
    out->Release();
    ASSERT_EQ(holder.AssignRaw(&out, L"raw"), S_OK);
    EXPECT_EQ(std::pair(out, References(out)), std::pair(holder.Get(), 2ul));
    EXPECT_EQ(TextOf(out), L"raw");
    out->Release();

    const KZStringPtr other(L"other");
    ASSERT_EQ(holder.Copy(&out, other), S_OK);
    // Three references: other, holder and out. The holder has dropped its "raw" string.
    EXPECT_EQ(std::pair(out, References(out)), std::pair(other.Get(), 3ul));
    out->Release();
    // Copying the holder onto itself must not release the string before taking it again; the count
    // comes back to 3.
    ASSERT_EQ(holder.Copy(&out, holder), S_OK);
    EXPECT_EQ(std::pair(out, References(out)), std::pair(other.Get(), 3ul));
    out->Release();

    // A null text empties both the holder and the caller's pointer, which leaves other as the sole
    // owner.
    holder.AssignTextRet(&out, nullptr);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(holder.Get(), nullptr);
    EXPECT_EQ(References(other), 1ul);
}

TEST(StringHolder, AStringObjectAnswersItsPublishedInterfaceId)
{
    // Plug-ins and services ask for a text item by this id, written out here rather than taken from the header.
    constexpr GUID published{0x5CEEEEB0, 0x6118, 0x11D1, {0x9E, 0x97, 0x00, 0x00, 0xF8, 0x77, 0x8D, 0xC6}};
    const KZStringPtr text(L"item");
    ComPtr<IUnknown> answered;
    ASSERT_EQ(text.Get()->QueryInterface(published, reinterpret_cast<void**>(answered.GetAddressOf())), S_OK);
    EXPECT_EQ(static_cast<IUnknown*>(text.Get()), answered.Get());
}

TEST(Heap, KeepsContentWhenGrownAndCountsItsBlocks)
{
    const UniqueHeap heap(shr_HeapCreate(L"test"));
    auto* text = static_cast<wchar_t*>(shr_MemRealloc(heap.get(), shr_StrDup(heap.get(), L"abc"), 100));
    EXPECT_STREQ(text, L"abc");
    // The grown block replaces the duplicated one in the count, so there is one and not two.
    EXPECT_EQ(shr_HeapBlockCount(heap.get()), 1u);
    // A size that no block can have gives null, and the count of 0 below shows that the attempt
    // was not counted.
    EXPECT_EQ(shr_MemAlloc(heap.get(), SIZE_MAX), nullptr);
    // Without a heap argument the block is still taken off the count of the heap it came from.
    shr_MemFree(nullptr, text);
    EXPECT_EQ(shr_HeapBlockCount(heap.get()), 0u);
}

TEST(ServiceTable, ChildHidesAndThenFallsBackToItsParent)
{
    ComPtr<IKZ_ServiceTable> parent, child;
    shr_ServiceTableCreate(parent.GetAddressOf());
    shr_ServiceTableCreateChild(parent.Get(), child.GetAddressOf());
    parent->Register(IID_IKZ_String, KZStringPtr(L"parent"));
    child->Register(IID_IKZ_String, KZStringPtr(L"child"));
    EXPECT_EQ(TextOf(FindService<IKZ_String>(child.Get()).Get()), L"child");
    // Revoking everything in the child leaves the parent's entries in place, so the same lookup
    // now reaches them.
    child->RevokeAll();
    EXPECT_EQ(TextOf(FindService<IKZ_String>(child.Get()).Get()), L"parent");
    EXPECT_FALSE(FindService<IKZ_List>(child.Get()));
}

TEST(Collection, KeepsSeveralItemsUnderOneNameAndFindsTheLast)
{
    const auto collection = MakeCollection();
    const KZStringPtr second(L"2");
    PutText(collection.Get(), L"Name", L"1");
    collection->Add(KZStringPtr(L"NAME"), second);
    EXPECT_EQ(FindText(collection.Get(), L"name"), L"2");
    // Removal takes the item as well as the name, so the "1" stored under the same name survives
    // and is found again.
    collection->Remove(KZStringPtr(L"name"), second);
    EXPECT_EQ(FindText(collection.Get(), L"name"), L"1");
}

TEST(Url, ParsesTheShortForms)
{
    EXPECT_EQ(ParseUrl(L"window://?action=new"), (UrlKeys{{L"service", L"window"}, {L"action", L"new"}}));
    EXPECT_EQ(ParseUrl(L"system:?action=x"), (UrlKeys{{L"service", L"system"}, {L"action", L"x"}}));
    EXPECT_EQ(ParseUrl(L"database://"), (UrlKeys{{L"service", L"database"}}));
    EXPECT_EQ(ParseUrl(L"no url"), std::nullopt);
}

TEST(Url, FormatAndParseAreInverses)
{
    for (const wchar_t* text : {L"C:\\a b\\x.kzl", L"//server/a?b&c=d;%41%", L"\tÄ$#\r\n"}) {
        // The text is used as a value and as a key. Its separators and percent signs must be
        // escaped: "%41%" left as it is would be read back as "A%".
        const UrlKeys keys{{L"service", L"window"}, {L"path", text}, {L"entry", text}, {text, L""}};
        EXPECT_EQ(ParseUrl(FormatUrl(keys)), keys) << text;
    }
}

TEST(Paths, RelativeAndAbsoluteAreInverses)
{
    constexpr struct {
        // A full path may be a list separated by semicolons, converted entry by entry. C:\a\bb
        // begins with the letters of C:\a\b but is not below it, hence "..\bb". Another drive or
        // network share has no relative form and stays absolute both ways.
        const wchar_t *full, *folder, *relative;
    } kCases[] = {
        {L"C:\\a\\b\\x.kzl", L"C:\\a\\b", L"x.kzl"},
        {L"C:\\a\\bb\\x.kzl;C:\\a\\b\\c\\y.kzl", L"C:\\a\\b", L"..\\bb\\x.kzl;c\\y.kzl"},
        {L"C:\\x.kzl", L"C:\\", L"x.kzl"},
        {L"D:\\x.kzl", L"C:\\a", L"D:\\x.kzl"},
        {L"\\\\s\\other\\x.kzl", L"\\\\s\\share\\a", L"\\\\s\\other\\x.kzl"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(MakeRelative(c.full, c.folder), c.relative);
        EXPECT_EQ(MakeAbsolute(c.relative, c.folder), c.full);
    }
}

} // namespace
} // namespace kz
