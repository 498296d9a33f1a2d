// The legacy sound records read from arbitrary bytes: the first byte picks a
// sound dictionary (9, 3), the sound-object table (9, 4) or the sound
// manager's level record (0, 3, with its ambient zones and stream names);
// the rest is the object's record. References name one of a few objects. A
// manager record that loads is written again and must read back the same.
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Services/Sound/CKSoundManager.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
class KSoundFuzzReferences : public IKLoadingInterfaces, public IKSavingInterfaces
{
public:
    std::vector<IKBaseClass*> m_vpObjects;

    void Clear() override {}
    int GetClassCategory() const override { return 0; }
    int GetClassId() const override { return 0; }
    int ReadObjectRef(IKFile* a_pFile, IKBaseClass** a_ppObject) override
    {
        std::uint32_t u = 0;
        if (a_pFile->Read(&u, 4) != 4)
            return 0;
        *a_ppObject = u < m_vpObjects.size() ? m_vpObjects[u] : nullptr;
        return 4;
    }
    int ReadObjectRefs(IKFile* a_pFile, IKBaseClass** a_ppObjects, int a_iCount) override
    {
        int i = 0;
        for (; i < a_iCount && ReadObjectRef(a_pFile, a_ppObjects + i) == 4; ++i)
        {
        }
        return i * 4;
    }
    int ReadNamedRef(IKFile*, void**) override { return 0; }
    void RegisterObject(IKBaseClass*, IKBaseClass*) override {}
    int WriteObjectRef(IKFile* a_pFile, IKBaseClass* a_pObject) override
    {
        std::uint32_t u = 0xFFFFFFFFu;
        for (std::size_t i = 0; i < m_vpObjects.size(); ++i)
            if (a_pObject != nullptr && m_vpObjects[i] == a_pObject)
                u = std::uint32_t(i);
        return a_pFile->Write(&u, 4);
    }
    int WriteObjectRefs(IKFile* a_pFile, IKBaseClass* const* a_ppObjects, int a_iCount) override
    {
        int iTotal = 0;
        for (int i = 0; i < a_iCount; ++i)
            iTotal += WriteObjectRef(a_pFile, a_ppObjects[i]);
        return iTotal;
    }
    int WriteNamedRef(IKFile*, void*) override { return 0; }
};

bool SoundFuzzOpen(CFileInMem& a_rRecord, CKFileMem& a_rFile, const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (!a_rRecord.Init(int(a_uSize) + 1, 64))
        return false;
    if (a_uSize != 0)
        std::memcpy(a_rRecord.m_pData, a_pData, a_uSize);
    a_rRecord.m_iUsed = int(a_uSize);
    return a_rFile.Open(&a_rRecord, 0, 0);
}
} // namespace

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
    rLayer.m_pfnUnbindSoundEntry = [](CSSoundEntry* a_p)
    {
        a_p->m_pBinding = nullptr;
        --s_iBound;
    };
    CFileInMem oRecord;
    CKFileMem oFile;
    if (!SoundFuzzOpen(oRecord, oFile, a_pData + 1, a_uSize - 1))
        return 0;
    oFile.SetRecordEnd(std::int64_t(a_uSize - 1));
    KSoundFuzzReferences oReferences;
    oFile.SetReader(&oReferences);
    {
        CKSoundDictionary oDictionary;
        CKSoundDictionaryID oTable;
        oReferences.m_vpObjects = {&oDictionary, &oTable, nullptr};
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
            if (!SoundFuzzOpen(oAgainRecord, oAgain, vFirst.data(), vFirst.size()))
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
