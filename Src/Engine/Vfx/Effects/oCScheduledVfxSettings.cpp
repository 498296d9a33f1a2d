/*
 * Stores, checks and fills in the description a scheduled effect plays: named effects, and a
 * cinematic whose control blocs refer to them. Only the name ties the two together, so CheckData
 * reports names without a match and InitDefault gives both sides the same one. The loop default is
 * read by a start-up hook and copied into each description as it is constructed, so changing it
 * later leaves existing ones as they are.
 */
#include "Engine/Vfx/Effects/oCScheduledVfxSettings.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Application/oCEngineSettings.h"
#include "Engine/Vfx/Effects/oCVfxCineBlocs.h"
#include "Engine/Vfx/Effects/oCVisualEffectKinds.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <cmath>
#include <cstdio>

oMETA_CLASS_DEFINE_CONCRETE(oCScheduledVfxSettings, oCScheduledVfxSettings::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

namespace
{
bool s_bDefaultLoop = false;

// After the engine settings are at hand: the key read once.
void oScheduledVfxSettingsHook(bool a_bStart)
{
    if (!a_bStart)
        return;
    char acValue[32] = {};
    int iValue = 0;
    // The key must exist, its text must begin with an integer, and that integer must not be zero:
    // "2" gives true, while "0", "true" or a missing key give false.
    s_bDefaultLoop = oCEngineSettings::Get().GetAccessor().GetValue("ScheduledVfxSettings", "DefaultLoop", acValue,
                                                                    sizeof acValue) &&
                     std::sscanf(acValue, "%d", &iValue) == 1 && iValue != 0;
}
oSInitHook s_oScheduledVfxSettingsHook(&oScheduledVfxSettingsHook, 0);
} // namespace

bool oScheduledVfxDefaultLoop() { return s_bDefaultLoop; }
void oSetScheduledVfxDefaultLoop(bool a_bLoop) { s_bDefaultLoop = a_bLoop; }

void oCScheduledVfxSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Scheduled VFX Settings"));
    a_pClass->SetVersion(1, 2);
}

bool oCScheduledVfxSettings::Serialize(oISerializer& a_rSerializer)
{
    if (!a_rSerializer.SerializeObject(&m_oSetting, nullptr) || !a_rSerializer.SerializeObject(&m_oCine, nullptr))
        return false;
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the newest minor, which must stay equal to the one in SetVersion. Reading uses
    // the file's, and each test below stops where an older file ends.
    const std::uint32_t uMinor = bWriting ? 2 : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (uMinor < 1)
        return true;
    if (!a_rSerializer.SerializeBool(&m_bLoop, nullptr))
        return false;
    if (uMinor < 2)
        return true;
    // Goes through a local so that a refused value, such as -0.5, leaves the member as it was.
    float fRand = m_fRandBetweenLoop;
    if (!a_rSerializer.SerializeFloat(&fRand, nullptr))
        return false;
    // The duration is drawn from it at each start: a value that is no
    // finite number, or below 0, would make the timeline's length meaningless.
    if (!bWriting && (!std::isfinite(fRand) || fRand < 0.0f))
        return false;
    m_fRandBetweenLoop = fRand;
    return true;
}

void oCScheduledVfxSettings::CheckData(oSCheckReport& a_rReport, oCGameObject* a_pGame) const
{
    for (const oICineBloc* pBloc : m_oCine.GetBlocs())
    {
        // The class must match exactly, so a bloc of a derived class is passed over. The cast
        // below relies on this test.
        if (!pBloc || pBloc->GetMetaClass() != oCVfxControlCineBloc::GetStaticMetaClass())
            continue;
        const oCVfxControlCineBloc* pControl = static_cast<const oCVfxControlCineBloc*>(pBloc);
        const oCString& rsName = pControl->m_sBlocName.Length() ? pControl->m_sBlocName : pControl->m_sVfxName;
        if (rsName.Length() == 0 || m_oSetting.FindByName(rsName) >= 0)
            continue;
        oCString sText("VFX Scheduler : '");
        sText.Append(rsName);
        sText.AppendCStr("' not found in the VFX list");
        a_rReport.AddEntry(1, sText, 0, a_pGame);
    }
}

void oCScheduledVfxSettings::InitDefault()
{
    m_oCine.SetDuration(1.0f);
    m_bLoop = oScheduledVfxDefaultLoop();
    m_fRandBetweenLoop = 0.0f;
    auto* pBloc = static_cast<oCVfxControlCineBloc*>(oCreateSerializable(oCVfxControlCineBloc::GetStaticMetaClass()));
    // Must be the same text as the effect's m_sName below, or the bloc names no effect of the
    // list.
    pBloc->m_sVfxName = "Particle1";
    m_oCine.AddBloc(pBloc);
    auto* pParticle = static_cast<oCVisualEffectParticleSetting*>(
        oCreateSerializable(oCVisualEffectParticleSetting::GetStaticMetaClass()));
    pParticle->m_sName = "Particle1";
    m_oSetting.AddSettings(pParticle);
}
