#include "support/program_file.h"

#include "support/bytes.h"

namespace kz {

uint64_t ProgramSize(std::string_view start)
{
    const auto dosHeader = ByteReader(start).Get<IMAGE_DOS_HEADER>();
    ByteReader reader(start);
    reader.GetBytes(static_cast<uint32_t>(dosHeader.e_lfanew));
    if (dosHeader.e_magic != IMAGE_DOS_SIGNATURE || reader.Get<DWORD>() != IMAGE_NT_SIGNATURE)
        return 0;

    const auto fileHeader = reader.Get<IMAGE_FILE_HEADER>();
    reader.GetBytes(fileHeader.SizeOfOptionalHeader);
    uint64_t size = 0;
    for (int i = 0; i < fileHeader.NumberOfSections; ++i) {
        const auto section = reader.Get<IMAGE_SECTION_HEADER>();
        size = std::max(size, uint64_t{section.PointerToRawData} + section.SizeOfRawData);
    }
    return reader.Failed() ? 0 : size;
}

} // namespace kz
