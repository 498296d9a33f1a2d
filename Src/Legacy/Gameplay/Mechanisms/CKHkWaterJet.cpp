/*
 * Drives a water jet whose running state is kept nowhere but in its node's particle effect:
 * IsRunning asks the effect, and SwitchOn and SwitchOff change effect and sound together. Messages
 * and OnStart lead to those two methods, while Update, OnPause and OnResume first ask IsRunning
 * and do nothing for a jet that is off. Load must read the fields in the order Save writes them.
 */
#include "Legacy/Gameplay/Mechanisms/CKHkWaterJet.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Mechanisms/CKHkTorch.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

namespace
{
const CKTClassRegistration<CKHkWaterJet> s_oWaterJetRegistration(2, CKHkWaterJet::ClassId);
} // namespace

bool CKHkWaterJet::IsRunning() const
{
    const auto* pFx = dynamic_cast<const CParticlesNodeFx*>(m_pNode);
    return pFx && pFx->IsActive();
}

void CKHkWaterJet::SwitchOn()
{
    KMecaSwitchFx(dynamic_cast<INodeFx*>(m_pNode), true);
    KMecaLoopSound(m_pSounds, true);
}

void CKHkWaterJet::SwitchOff()
{
    KMecaSwitchFx(dynamic_cast<INodeFx*>(m_pNode), false);
    KMecaLoopSound(m_pSounds, false);
}

int CKHkWaterJet::OnMessage(int a_iMessage, void* a_pParameter)
{
    (void)a_pParameter;
    switch (a_iMessage & 0xFFFF)
    {
    case MessageOn:
        SwitchOn();
        return 0;
    case MessageOff:
        SwitchOff();
        return 0;
    default:
        return 1;
    }
}

int CKHkWaterJet::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel)
        KRegisterForSave(this);
    if (m_pSounds)
        m_pSounds->DeclareSave(a_iKind);
    if (m_pZone)
        m_pZone->DeclareSave(a_iKind);
    return 1;
}

int CKHkWaterJet::Save(IKFile* a_pFile, int a_iKind)
{
    KWriteObjectRef(a_pFile, m_pSounds);
    KWriteObjectRef(a_pFile, m_pZone);
    if (a_iKind == KSaveLevel)
        a_pFile->WriteValues(&m_bStartsOn, 1, 1);
    return 1;
}

int CKHkWaterJet::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    // Two references take 8 bytes, and the level kind adds the start byte, making 9.
    if (!KRecordHolds(a_pFile, a_iKind == KSaveLevel ? 9 : 8)
        || !KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord)
        || !KReadKindRef(a_pFile, m_pZone, IKBoundingBox::ClassWord))
        return 0;
    // Kinds other than the level's succeed here without touching m_bStartsOn.
    return a_iKind != KSaveLevel || a_pFile->ReadValues(&m_bStartsOn, 1, 1) == 1 ? 1 : 0;
}

void CKHkWaterJet::Update(IKTime* a_pTime)
{
    (void)a_pTime;
    if (!IsRunning())
        return;
    CKHkTorch* pTorch = CKHkTorch::HeldByHeroes();
    if (pTorch && KMecaInsideBox(m_pZone, KMecaNodePosition(pTorch->m_pNode)))
        pTorch->PutOut(1);
}

void CKHkWaterJet::OnStart()
{
    // Only the exact value 1 starts the jet. The other branch switches the effect alone, without a
    // call for the sound.
    if (m_bStartsOn == 1)
        SwitchOn();
    else
        KMecaSwitchFx(dynamic_cast<INodeFx*>(m_pNode), false);
}

void CKHkWaterJet::OnPause()
{
    // The effect is left active, so IsRunning still holds at OnResume and the loop can start
    // again.
    if (IsRunning())
        KMecaLoopSound(m_pSounds, false);
}

void CKHkWaterJet::OnStop()
{
    OnPause();
}

void CKHkWaterJet::OnResume()
{
    if (IsRunning())
        KMecaLoopSound(m_pSounds, true);
}
