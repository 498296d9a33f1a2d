// The event service's level record read from arbitrary bytes; listener
// references name one of two listeners, which raise a further event when
// they hear a message. A record that loads is raised at every id its table
// holds and past it, updated, saved as a checkpoint and read back the same.
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Services/Event/CKSrvEvent.h"
#include "KServiceFuzz.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
class KEventFuzzListener : public IKBaseClass
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 201; }
    int OnMessage(int a_iMessage, void*) override
    {
        ++m_iHeard;
        if (m_pEvents)
            m_pEvents->Raise(std::uint32_t(a_iMessage) & 0xFFFFu);
        return 0;
    }
    CKSrvEvent* m_pEvents = nullptr;
    int m_iHeard = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    CKSrvEvent oEvents;
    KEventFuzzListener aListeners[2];
    KServiceFuzzReferences oReader;
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        aListeners[i].m_pEvents = &oEvents;
        oReader.m_vObjects.emplace_back(i, &aListeners[i]);
    }
    CFileInMem oRecord;
    CKFileMem oFile;
    if (!KServiceFuzzOpen(oRecord, oFile, a_pData, a_uSize))
        return 0;
    oFile.SetReader(&oReader);
    if (oEvents.Load(&oFile, KSaveLevel) != 1)
        return 0;
    // Every id of the table and a few past it, one frame each eighth.
    const std::uint32_t uIds = std::uint32_t(oEvents.GetEventCount()) * 8 + 16;
    for (std::uint32_t uId = 0; uId < uIds && uId < CKSrvEvent::FirstNoEvent; ++uId)
    {
        oEvents.Raise(uId);
        if ((uId & 7) == 7)
            oEvents.Update(nullptr);
    }
    oEvents.Raise(0xFFFF);
    oEvents.Update(nullptr);
    oEvents.Update(nullptr);

    std::vector<std::uint8_t> vRaised;
    for (int i = oEvents.GetAnyInputCount(); i < oEvents.GetAnyInputCount() + oEvents.GetAccumulatingCount(); ++i)
        vRaised.push_back(oEvents.GetEvent(i)->m_uRaised);
    CFileInMem oSaved;
    CKFileMem oSaveFile;
    if (!oSaved.Init(16, 64) || !oSaveFile.Open(&oSaved, 1, 0))
        return 0;
    if (oEvents.Save(&oSaveFile, KSaveCheckpoint) != 1)
        __builtin_trap();
    oEvents.Stop();
    CFileInMem oBack;
    CKFileMem oBackFile;
    if (!KServiceFuzzOpen(oBack, oBackFile, oSaved.m_pData, std::size_t(oSaved.m_iUsed)))
        return 0;
    if (oEvents.Load(&oBackFile, KSaveCheckpoint) != 1)
        __builtin_trap();
    for (std::size_t i = 0; i < vRaised.size(); ++i)
        if (oEvents.GetEvent(oEvents.GetAnyInputCount() + int(i))->m_uRaised != vRaised[i])
            __builtin_trap();
    return 0;
}
