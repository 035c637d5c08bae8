// The names that a user types on the Browse page of the application sheet.

#include "shell/dialogs/typed_place.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

TEST(TypedPlace, IsReadFromTheChosenPlaceOn)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* application;
        const wchar_t* typed;
        TypedPlace expected;
    };
    const Case kCases[] = {
        {L"c:\\work\\apps", L"", L"sample.kzl\\sample", {L"c:\\work\\apps\\sample.kzl\\sample", L""}},
        {L"c:\\work\\apps\\", L"", L"..", {L"c:\\work", L""}},
        {L"c:\\work\\sample.kzl", L"sample", L"..\\other", {L"c:\\work\\other", L""}},
        {L"c:\\work\\sample.kzl", L"sample", L".", {L"c:\\work\\sample.kzl", L""}},
        {L"c:", L"", L"..", {L"c:\\", L""}},
        {L"c:\\work\\apps", L"", L"\\tools", {L"c:\\tools", L""}},
        {L"c:\\work\\apps", L"", L"d:\\data", {L"d:\\data", L""}},
        // A drive after the first part ends the name there.
        {L"c:\\work", L"", L"apps\\d:\\data", {L"c:\\work\\apps", L""}},
        {L"c:\\work\\first.kzt", L"", L"second.kzt", {L"c:\\work\\second.kzt", L""}},
        {L"c:\\work", L"", L"e:", {L"e:\\", L""}},
    };
    for (const Case& test : kCases) {
        const TypedPlace place = ReadTypedName(test.path, test.application, test.typed);
        EXPECT_EQ(place.path, test.expected.path) << test.typed;
        EXPECT_EQ(place.application, test.expected.application) << test.typed;
    }
}

} // namespace
} // namespace kz::test
