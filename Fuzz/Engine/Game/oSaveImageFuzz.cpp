// Fuzzes the save-image reader: version and header flags, checksum marker
// and CRC-32, then the object graph. The first input byte chooses the root
// object the image is read into (low bits) and, with its high bit set, has
// the CRC-32 written into the image before it is read, so that the search
// reaches the object past the checksum; the rest is the image. The check
// that a packaged save goes through (header and checksum without the
// object) runs on every image and must accept every image the reader reads.
#include "Common/Files/oCEditorMemoTreeViewStatus.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oCTMapStorage.h"
#include "Kernel/Hash/oHash.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Game/Saves/oCGameSave.h"
#include "Engine/Game/Saves/oSaveImage.h"

#include <cstring>

namespace
{
// Where the CRC-32 of a version 1.16 image sits: after the version word, the
// flag count, each flag's two strings (length word and bytes) and the marker.
// Null when the image is too short or not of version 1.16.
uint8_t* SaveImageFuzzCrcWord(oCTVector<uint8_t>& a_rvBytes)
{
    const uint32_t uCount = a_rvBytes.Count();
    uint32_t uWord = 0, uAt = 0;
    const auto Next = [&](uint32_t& a_ruOut) {
        if (uCount < 4 || uAt > uCount - 4)
            return false;
        std::memcpy(&a_ruOut, a_rvBytes.Data() + uAt, 4);
        uAt += 4;
        return true;
    };
    if (!Next(uWord) || uWord < 16 || uWord > 0xFFFF)
        return nullptr;
    uint32_t uFlags = 0;
    if (!Next(uFlags) || uFlags > 64)
        return nullptr;
    for (uint32_t i = 0; i < uFlags * 2; ++i)
    {
        uint32_t uLength = 0;
        if (!Next(uLength) || uLength > uCount - uAt)
            return nullptr;
        uAt += uLength;
    }
    if (!Next(uWord) || uCount < 4 || uAt > uCount - 4)
        return nullptr;
    return a_rvBytes.Data() + uAt;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1 || a_uSize > (1u << 20))
        return 0;
    const uint8_t uMode = a_pData[0];
    oCMemoryBinaryStream oImage;
    oImage.Write(a_pData + 1, uint32_t(a_uSize - 1));
    if (uMode & 0x80)
        if (uint8_t* pCrc = SaveImageFuzzCrcWord(oImage.Bytes))
        {
            const uint8_t* pRest = pCrc + 4;
            const uint32_t uCrc = oCrc32Long(pRest, uint64_t(oImage.Bytes.Data() + oImage.Bytes.Count() - pRest));
            std::memcpy(pCrc, &uCrc, 4);
        }
    const bool bWhole = oCheckSaveImage(oImage);
    oCTVector<oSObjectFileFlag> vFlags;
    bool bRead = false;
    switch (uMode & 0x7F)
    {
    case 0:
    {
        oCEditorMemoTreeViewStatus oMemo;
        bRead = oParseSaveImage(oImage, &oMemo, &vFlags);
        break;
    }
    case 2:
    {
        oCGameSave oSave;
        bRead = oParseSaveImage(oImage, &oSave, &vFlags);
        break;
    }
    default:
    {
        oCTMapStorage<float, oCColor> oMap;
        bRead = oParseSaveImage(oImage, &oMap, &vFlags);
        break;
    }
    }
    if (bRead && !bWhole)
        __builtin_trap();
    return 0;
}
