#include "Game/FrontEnd/oLegacySoundVoices.h"

#include "Common/Kernel/Math/oCVec3.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KClassWord.h"
#include "Legacy/Core/KLegacyGameLayer.h"

#include <algorithm>
#include <memory>

namespace
{
constexpr std::uint8_t s_u8VoiceFlagBit1 = 1u << 1;
constexpr std::uint8_t s_u8VoiceFlag3d = 1u << 2;

struct oSRenderSwitchSound
{
    std::unique_ptr<oCFModEvent> m_pEvent;
    std::unique_ptr<oSFModEventInstance> m_pHolder;
};

oSRenderSwitchSound& oRenderSwitchSound()
{
    static oSRenderSwitchSound s_oSound;
    return s_oSound;
}

oSFModEventInstance* oVoiceHolder(void* a_pVoice) { return static_cast<oSFModEventInstance*>(a_pVoice); }
} // namespace

oCLegacySoundEventTable& oGetLegacySoundEventTable()
{
    static oCLegacySoundEventTable s_oTable;
    return s_oTable;
}

oCTVector<oSFModEventInstance*>& oGetPlayingHolders()
{
    static oCTVector<oSFModEventInstance*> s_vHolders;
    return s_vHolders;
}

void oAddPlayingHolder(oSFModEventInstance* a_pHolder)
{
    oCTVector<oSFModEventInstance*>& rv = oGetPlayingHolders();
    for (uint32_t i = 0; i < rv.Count(); ++i)
        if (rv[i] == a_pHolder)
            return;
    rv.Add(a_pHolder);
}

void oRemovePlayingHolder(oSFModEventInstance* a_pHolder)
{
    oCTVector<oSFModEventInstance*>& rv = oGetPlayingHolders();
    for (uint32_t i = rv.Count(); i-- > 0;)
        if (rv[i] == a_pHolder)
            rv.RemoveAt(i);
}

bool& oLookSwitchSoundOption()
{
    static bool s_bOn = true;
    return s_bOn;
}

CKSoundManager* oGetLegacySoundManager()
{
    CKYellowPages* pPages = oGetLegacyYellowPages();
    IKBaseClass* pModule = pPages != nullptr ? pPages->GetSoundModule() : nullptr;
    if (pModule == nullptr || !pModule->IsKindOf(KMakeClassWord(0, 3)))
        return nullptr;
    return static_cast<CKSoundManager*>(pModule);
}

void oStartKSoundEvent(CKSoundObject& a_rObject, bool a_bFlag, float a_fPitch, float a_fValue)
{
    CKSoundManager* pManager = oGetLegacySoundManager();
    CKSoundDictionary::oSEntry* pEntry = pManager != nullptr ? pManager->FindEntry(a_rObject.m_uSoundRef) : nullptr;
    if (pEntry == nullptr)
        return;
    oCFModEvent* pEvent = oGetLegacySoundEventTable().Lookup(a_rObject.m_uSoundRef);
    if (pEvent == nullptr || pEvent->IsEmpty())
        return;
    // A voice that no longer plays is reused as it is; a playing one is
    // never cut.
    oSFModEventInstance* pHolder = nullptr;
    for (void* pVoice : a_rObject.m_vpVoices)
        if (!oVoiceHolder(pVoice)->IsPlaying())
        {
            pHolder = oVoiceHolder(pVoice);
            break;
        }
    if (pHolder == nullptr)
    {
        // A new manual voice; its instance comes with the start below, so no
        // instance is made for it here.
        pHolder = new oSFModEventInstance();
        pHolder->m_bManual = true;
        a_rObject.AddVoice(pHolder);
        pEvent->SetDistanceOverride(true, std::min(pEntry->m_fRangeA, pEntry->m_fRangeB),
                                    std::max(pEntry->m_fRangeA, pEntry->m_fRangeB));
        pEvent->SetRandomPitch(true, a_fPitch, a_fPitch);
    }
    if (a_bFlag && a_fValue == 0.0f)
        pEntry->m_uFlags = static_cast<std::uint8_t>(pEntry->m_uFlags | s_u8VoiceFlagBit1);
    else
        pEntry->m_uFlags = static_cast<std::uint8_t>(pEntry->m_uFlags & ~s_u8VoiceFlagBit1);
    if ((pEntry->m_uFlags & s_u8VoiceFlag3d) != 0)
    {
        float afPosition[3];
        a_rObject.GetPosition(afPosition);
        pEvent->StartAt(*pHolder, oCVec3{afPosition[0], afPosition[1], afPosition[2]});
    }
    else
        pEvent->Start(*pHolder);
    oAddPlayingHolder(pHolder);
    a_rObject.m_uFlags = (a_rObject.m_uFlags | CKSoundObject::kuFlagPlaying) & ~CKSoundObject::kuFlagStopRequested;
    oPlayKSound(a_rObject);
}

void oPlayKSound(CKSoundObject&) { KRecordCall("Sound.PlayPass"); }

void oStopKSound(CKSoundObject& a_rObject)
{
    KRecordCall("Sound.StopPass");
    for (void* pVoice : a_rObject.m_vpVoices)
    {
        oSFModEventInstance* pHolder = oVoiceHolder(pVoice);
        if (pHolder->m_pInstance != nullptr)
        {
            pHolder->m_pInstance->Stop(oEAudioStopMode::Immediate);
            pHolder->Release();
        }
        oRemovePlayingHolder(pHolder);
    }
    a_rObject.m_uFlags &= ~(CKSoundObject::kuFlagPlaying | CKSoundObject::kuFlagStopRequested);
}

void oReleaseKSoundVoices(CKSoundObject* a_pObject)
{
    if (a_pObject == nullptr)
        return;
    for (void* pVoice : a_pObject->m_vpVoices)
    {
        oRemovePlayingHolder(oVoiceHolder(pVoice));
        delete oVoiceHolder(pVoice);
    }
    a_pObject->m_vpVoices.clear();
}

void oInstallLegacySoundVoices() { KGetLegacyGameLayer().m_pfnReleaseSoundVoices = &oReleaseKSoundVoices; }

oCFModEvent& oGetRenderSwitchEvent()
{
    oSRenderSwitchSound& r = oRenderSwitchSound();
    if (r.m_pEvent == nullptr)
        r.m_pEvent.reset(new oCFModEvent());
    return *r.m_pEvent;
}

oSFModEventInstance& oGetRenderSwitchHolder()
{
    oSRenderSwitchSound& r = oRenderSwitchSound();
    if (r.m_pHolder == nullptr)
    {
        r.m_pHolder.reset(new oSFModEventInstance());
        r.m_pHolder->m_bManual = true;
    }
    return *r.m_pHolder;
}

void oPlayRenderSwitchSound()
{
    if (!oLookSwitchSoundOption())
        return;
    oSRenderSwitchSound& r = oRenderSwitchSound();
    if (r.m_pEvent == nullptr)
    {
        oCFModEvent& rEvent = oGetRenderSwitchEvent();
        rEvent.SetProject(oCFModEventProject::GetMainBankSet());
        rEvent.Load();
        rEvent.SetEventByName("remaster/render_switch");
    }
    if (r.m_pEvent->GetDescription() == nullptr)
        return;
    if (r.m_pHolder == nullptr)
        r.m_pEvent->Prepare(oGetRenderSwitchHolder());
    r.m_pEvent->Restart(*r.m_pHolder);
}

void oReleaseRenderSwitchSound()
{
    oSRenderSwitchSound& r = oRenderSwitchSound();
    r.m_pHolder.reset();
    if (r.m_pEvent != nullptr)
        r.m_pEvent->Unload();
    r.m_pEvent.reset();
}
