/*
 * Measures how many values a second are read when a key file is opened, once with many small keys
 * and once with a single large one. The file is generated in a scratch folder before the clock
 * starts, so the opening alone is timed.
 */
#include "kz/shared/keys.h"
#include "support/com_object.h"
#include "support/text.h"
#include "tests/harness/benchmark.h"
#include "tests/harness/scratch.h"

namespace kz::test {
namespace {

// A workspace-like file: values spread over keys of the given size.
std::string KeyText(int values, int valuesPerKey)
{
    std::string text = "Korvane keys 1\r\n";
    for (int i = 0; i < values; ++i) {
        // With 20 values to a key, values 0 to 19 come under Targets\t0, and value 20 starts
        // Targets\t1. With as many values per key as values, one header is written.
        if (i % valuesPerKey == 0)
            text += "\r\n[Targets\\t" + std::to_string(i / valuesPerKey) + "]\r\n";
        text += std::to_string(i) + " = \"..\\shared\\target" + std::to_string(i) + ".kzt\"\r\n";
    }
    return text + "\r\nend\r\n";
}

double ValuesReadASecond(int values, int valuesPerKey)
{
    const ScratchFolder folder;
    const std::wstring path = folder.Write(L"big.kzw", KeyText(values, valuesPerKey));
    return values / MedianSeconds(3, [&] {
               // The key is released at the end of each run, so the next run opens the file
               // afresh.
               ComPtr<IKZ_Key> key;
               ASSERT_HRESULT_SUCCEEDED(shr_KeyFileOpen(path.c_str(), KEY_READ, &key));
           });
}

TEST(KeyFiles, Opening)
{
    ReportAtLeast("values read a second, 1,000,000 values in 50,000 keys", ValuesReadASecond(1'000'000, 20), 1e6,
                  "values/s");
    ReportAtLeast("values read a second, 100,000 values in one key", ValuesReadASecond(100'000, 100'000), 1e6,
                  "values/s");
}

} // namespace
} // namespace kz::test
