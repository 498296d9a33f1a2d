// Fuzzes the local store's achievements and statistics file reader: any
// bytes are read without fault, and a file it accepts is written back to
// the very same bytes (names unique and in range, flags and types exact).
#include "Engine/Store/oStoreFile.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    oSStoreFileData oData;
    if (!oReadStoreFile(a_pData, a_uSize, oData))
        return 0;
    const std::vector<uint8_t> vBytes = oWriteStoreFile(oData);
    if (vBytes.size() != a_uSize || std::memcmp(vBytes.data(), a_pData, a_uSize) != 0)
        std::abort();
    return 0;
}
