// The legacy sound records read from arbitrary bytes: the first byte picks a
// sound dictionary (9, 3), the sound-object table (9, 4) or the sound
// manager's level record (0, 3, with its ambient zones and stream names);
// the rest is the object's record. References name one of a few objects. A
// manager record that loads is written again and must read back the same.
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Services/Sound/CKSoundManager.h"

#include "KServiceFuzz.h"

#include <cstddef>
#include <cstdint>
#include <vector>


extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize < 1 || a_uSize > (1u << 20))
        return 0;
    // Bindings are counted: every entry bound is unbound once.
    static int s_iBound = 0;
    KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    rLayer.m_pfnBindSoundEntry = [](CSSoundEntry* a_p)
    {
        a_p->m_pBinding = a_p;
        ++s_iBound;
    };
    // Every entry asks when it goes, bound or not: only a bound one counts.
    rLayer.m_pfnUnbindSoundEntry = [](CSSoundEntry* a_p)
    {
        if (a_p->m_pBinding != nullptr)
            --s_iBound;
        a_p->m_pBinding = nullptr;
    };
    CFileInMem oRecord;
    CKFileMem oFile;
    if (!KServiceFuzzOpen(oRecord, oFile, a_pData + 1, a_uSize - 1))
        return 0;
    oFile.SetRecordEnd(std::int64_t(a_uSize - 1));
    KServiceFuzzReferences oReferences;
    oFile.SetReader(&oReferences);
    {
        CKSoundDictionary oDictionary;
        CKSoundDictionaryID oTable;
        oReferences.m_vObjects = {{0, &oDictionary}, {1, &oTable}, {2, nullptr}};
        switch (a_pData[0] % 3)
        {
        case 0:
            if (oDictionary.Load(&oFile, 0) == 1)
                for (std::uint32_t i = 0; i < oDictionary.GetCount(); ++i)
                    if (std::strlen(oDictionary.GetEntry(i)->m_acName) >= CSSoundEntry::NameCapacity)
                        __builtin_trap();
            break;
        case 1:
            if (oTable.Load(&oFile, 0) == 1)
                for (std::uint32_t i = 0; i < oTable.GetCount(); ++i)
                    if ((oTable.GetObject(i)->m_uFlags & (CSSoundObject::FlagPlaying | CSSoundObject::FlagSuspended)) != 0)
                        __builtin_trap();
            break;
        default:
        {
            CKSoundManager oManager;
            oManager.Init(nullptr);
            if (oManager.Load(&oFile, 0) != 1)
                break;
            CFileInMem oOutRecord;
            CKFileMem oOut;
            if (!oOutRecord.Init(64, 64) || !oOut.Open(&oOutRecord, 1, 0))
                break;
            oOut.SetWriter(&oReferences);
            if (oManager.Save(&oOut, 0) != 1)
                __builtin_trap();
            // What was written reads back as the same record.
            const std::vector<std::uint8_t> vFirst(oOutRecord.m_pData, oOutRecord.m_pData + oOutRecord.m_iUsed);
            CFileInMem oAgainRecord;
            CKFileMem oAgain;
            if (!KServiceFuzzOpen(oAgainRecord, oAgain, vFirst.data(), vFirst.size()))
                break;
            oAgain.SetRecordEnd(std::int64_t(vFirst.size()));
            oAgain.SetReader(&oReferences);
            CKSoundManager oCopy;
            oCopy.Init(nullptr);
            if (oCopy.Load(&oAgain, 0) != 1 || oAgain.Tell() != int(vFirst.size()))
                __builtin_trap();
            CFileInMem oSecondRecord;
            CKFileMem oSecond;
            if (!oSecondRecord.Init(64, 64) || !oSecond.Open(&oSecondRecord, 1, 0))
                break;
            oSecond.SetWriter(&oReferences);
            if (oCopy.Save(&oSecond, 0) != 1 || oSecondRecord.m_iUsed != oOutRecord.m_iUsed ||
                std::memcmp(oSecondRecord.m_pData, oOutRecord.m_pData, std::size_t(oOutRecord.m_iUsed)) != 0)
                __builtin_trap();
            break;
        }
        }
    }
    if (s_iBound != 0)
        __builtin_trap();
    return 0;
}
