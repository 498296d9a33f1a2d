// Save images of arbitrary bytes: the whole-image check, reads, seeks and a
// rewrite in place through the block layer; then the image's blocks as the
// save card applies them to the live sample level (the profile list, kind 5;
// the options list, kind 6; game slot 0 as the game manager's save image,
// kind 4), and two frames of its services.
#include "KLegacyFuzzCard.h"
#include "Game/KLegacyFuzzGame.h"
#include "Legacy/Core/Game/KSaveCardOperation.h"

#include <algorithm>

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    std::vector<std::uint8_t> vImage(a_pData, a_pData + a_uSize);
    {
        KFuzzCardFile oFile(vImage);
        if (oFile.Open("card", 0, 0))
        {
            const bool bValid = oFile.IsValid();
            std::uint8_t aBuffer[600];
            const int iRead = oFile.Read(aBuffer, int(sizeof aBuffer));
            if (bValid && oFile.GetSize() >= int(sizeof aBuffer) && iRead != int(sizeof aBuffer))
                __builtin_trap(); // a checked image reads back
            oFile.Seek(a_uSize > 0 ? a_pData[0] * 3 : 0, 0);
            oFile.Read(aBuffer, 17);
            oFile.Seek(-5, 1);
            oFile.Read(aBuffer, 300);
            char aText[8];
            oFile.GetString(aText, int(sizeof aText));
            oFile.Close();
        }
    }
    {
        KFuzzCardFile oFile(vImage);
        if (oFile.Open("card", 2, 0))
        {
            oFile.Seek(a_uSize > 1 ? a_pData[1] * 5 : 0, 0);
            oFile.Write(a_pData, int(a_uSize < 700 ? a_uSize : 700));
            oFile.Seek(0, 2);
            oFile.Write("tail", 4);
            oFile.Close();
        }
    }
    CKLoadingManager* pLoader = KFuzzLegacyLiveScene();
    const auto Block = [&](std::size_t a_uAt, std::size_t a_uEnd) {
        const std::size_t uFrom = std::min(a_uAt, a_uSize), uTo = std::min(a_uEnd, a_uSize);
        return KFuzzMemFile(a_pData + uFrom, uTo - uFrom);
    };
    {
        KFuzzMemFile oProfile = Block(1, 206);
        pLoader->LoadObjectList(&oProfile.m_oFile, 5);
        KFuzzMemFile oOptions = Block(207, 412);
        pLoader->LoadObjectList(&oOptions.m_oFile, 6);
    }
    if (auto* pManager = dynamic_cast<IKGameManager*>(oGetLegacyYellowPages()->GetGameManager()))
        if (CFileInMem* pMemory = pManager->GetSaveMemory(); pMemory && pMemory->m_pData)
        {
            const std::size_t uAt = std::min<std::size_t>(412, a_uSize);
            const std::size_t uCount = std::min<std::size_t>(a_uSize - uAt, KSaveCardOperation::SlotSize);
            std::memset(pMemory->m_pData, 0, KSaveCardOperation::SlotSize);
            if (uCount)
                std::memcpy(pMemory->m_pData, a_pData + uAt, uCount);
            pManager->LoadFromSaveImage();
        }
    KFuzzLegacySceneFrames();
    return 0;
}
