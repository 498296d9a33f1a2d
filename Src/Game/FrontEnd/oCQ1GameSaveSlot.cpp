#include "Game/FrontEnd/oCQ1GameSaveSlot.h"

#include "Common/Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Game/World/oCQ1GameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQ1GameSaveSlot, oCQ1GameSaveSlot::ClassId, oCGameSave, oEMetaRoute::Virtual)

void oCQ1GameSaveSlot::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel("Korvel1 game save slot");
}

bool oCQ1GameSaveSlot::Serialize(oISerializer& a_rSerializer)
{
    if (!oCGameSave::Serialize(a_rSerializer))
        return false;
    // Read into a copy: a cut record leaves the slot's run as it was.
    oSQ1RunRecord oRun = m_oRun;
    oISerializer& s = a_rSerializer;
    bool bOk = s.SerializeInt32(&oRun.m_iChapter, nullptr) && s.SerializeInt32(&oRun.m_iDifficulty, nullptr) &&
               s.SerializeInt32(&oRun.m_iLowestDifficulty, nullptr);
    for (std::uint32_t uLevel = 0; bOk && uLevel < oSQ1RunRecord::SteleLevels; ++uLevel)
        for (std::uint32_t uStele = 0; bOk && uStele < oSQ1RunRecord::StelesPerLevel; ++uStele)
            bOk = s.SerializeInt32(&oRun.m_aaiSteles[uLevel][uStele], nullptr);
    for (std::uint32_t i = 0; bOk && i < oSQ1RunRecord::ChapterCount; ++i)
        bOk = s.SerializeUInt8(&oRun.m_auChapters[i], nullptr);
    for (std::uint32_t i = 0; bOk && i < oSQ1RunRecord::ChapterCount; ++i)
        bOk = s.SerializeFloat(&oRun.m_afPlayTimes[i], nullptr);
    for (std::uint32_t i = 0; bOk && i < oSQ1RunRecord::TutorialCount; ++i)
        bOk = s.SerializeUInt8(&oRun.m_auTutorials[i], nullptr);
    bOk = bOk && s.SerializeFloat(&oRun.m_fCompletion, nullptr);
    if (bOk && !s.IsWriting())
        m_oRun = oRun;
    return bOk;
}

void oCQ1GameSaveSlot::Clear()
{
    oCGameSave::Clear();
    m_oRun = oSQ1RunRecord();
}

bool oCQ1GameSaveSlot::ApplyToGameScene(bool a_bReloadLevels)
{
    const bool bApplied = oCGameSave::ApplyToGameScene(a_bReloadLevels);
    if (oCQ1GameScene* pScene = dynamic_cast<oCQ1GameScene*>(GetGameScene()))
        pScene->ReadRunRecord(m_oRun);
    return bApplied;
}

void oCQ1GameSaveSlot::SynchroniseWithGameScene()
{
    oCGameSave::SynchroniseWithGameScene();
    if (const oCQ1GameScene* pScene = dynamic_cast<const oCQ1GameScene*>(GetGameScene()))
        pScene->WriteRunRecord(m_oRun);
}
