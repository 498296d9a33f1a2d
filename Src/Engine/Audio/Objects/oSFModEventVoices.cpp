/*
 * Owns a list of playing event instances, one heap-allocated holder for each. Start adds a holder
 * and points its completion at OnVoiceEnded, which takes it off the list and frees it when the
 * voice ends. Position and parameter changes go to every listed voice.
 */
#include "Engine/Audio/Objects/oSFModEventVoices.h"

#include "Engine/Audio/oCFModDataDrivenEvent.h"
#include "Engine/Audio/oSFModEventInstance.h"
#include "Kernel/Memory/oLifeGuardedWalk.h"

#include <algorithm>

oSFModEventVoices::~oSFModEventVoices()
{
    for (oSFModEventInstance* pHolder : m_vpPlaying)
    {
        // The completion is cleared first, because OnVoiceEnded would otherwise change the list
        // during this loop and delete the same holder a second time.
        pHolder->m_oCompletion = {};
        delete pHolder;
    }
}

oSFModEventInstance* oSFModEventVoices::Start(oCFModDataDrivenEvent& a_rEvent, const oCVec3& a_rPosition)
{
    if (a_rEvent.GetDescription() == nullptr)
        return nullptr;
    oCAudioEventInstance* pInstance = a_rEvent.CreateInstance();
    if (pInstance == nullptr)
        return nullptr;
    oSFModEventInstance* pHolder = new oSFModEventInstance();
    pHolder->Attach(pInstance);
    if (pHolder->m_pInstance == pInstance)
        a_rEvent.OnInstanceCreated(*pHolder);
    // Tested again because OnInstanceCreated has run since the first test. The holder is not yet
    // listed, so it is freed here.
    if (pHolder->m_pInstance != pInstance)
    {
        delete pHolder;
        return nullptr;
    }
    m_vpPlaying.Add(pHolder);
    // Set once the holder is listed and before it starts, so a voice that ends at once is found by
    // OnVoiceEnded.
    pHolder->m_oCompletion = {this, &OnVoiceEnded};
    pHolder->SetPosition(a_rPosition);
    pHolder->Start();
    return pHolder;
}

bool oSFModEventVoices::Stop(bool a_bImmediate, bool a_bNewestFirst)
{
    // Immediate stops release the holders, which leave the list (and are
    // freed) meanwhile; a holder's listeners may stop or free other voices,
    // start new ones (they wait for the next stop) or destroy the owner.
    oCTVector<oSFModEventInstance*> vpPlaying = m_vpPlaying;
    if (a_bNewestFirst)
        std::reverse(vpPlaying.begin(), vpPlaying.end());
    return oWalkLifeGuarded(
        vpPlaying.Data(), vpPlaying.Count(), m_oLife,
        [](oSFModEventInstance& a_rHolder) -> const oCLifeAnchor& { return a_rHolder.GetLife(); },
        [a_bImmediate](oSFModEventInstance& a_rHolder) { a_rHolder.Stop(a_bImmediate); });
}

void oSFModEventVoices::SetPosition(const oCVec3& a_rPosition)
{
    for (oSFModEventInstance* pHolder : m_vpPlaying)
        pHolder->SetPosition(a_rPosition);
}

void oSFModEventVoices::SetParameter(const char* a_pName, float a_fValue)
{
    for (oSFModEventInstance* pHolder : m_vpPlaying)
        pHolder->SetParameter(a_pName, a_fValue);
}

void oSFModEventVoices::OnVoiceEnded(void* a_pObject, oSFModEventInstance* a_pHolder, std::int32_t)
{
    auto* pThis = static_cast<oSFModEventVoices*>(a_pObject);
    // Only a holder that was still listed is freed.
    if (pThis->m_vpPlaying.Remove(a_pHolder))
        delete a_pHolder;
}
