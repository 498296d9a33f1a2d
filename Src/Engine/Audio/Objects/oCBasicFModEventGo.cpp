/*
 * Plays a sound event at a placed object. The event is loaded when the object is registered and
 * unloaded when it is unregistered; between the two, Start hands it to m_oVoices, which also takes
 * the stops, moves and parameters. Two positions are kept: m_v3Position is where the object was
 * placed, m_v3CurrentPos is where the sound starts, and game start sets the second back to the
 * first. Saved games hold the current position and whether a voice was playing.
 */
#include "Engine/Audio/Objects/oCBasicFModEventGo.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Audio/oSFModEventInstance.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

oMETA_CLASS_DEFINE_CONCRETE(oCBasicFModEventGoState, oCBasicFModEventGoState::ClassId, oIGoState, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCBasicFModEventGo, oCBasicFModEventGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)

void oCBasicFModEventGoState::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCBasicFModEventGoState;
    a_pClass->SetLabel(oSStringRef("Basic FMod event state"));
    a_pClass->SetVersion(1, 0);
    oCreateMetaAttribute<oCVec3, C>(148474674, "m_v3CurrentPos", oMETA_OFFSETOF(C, m_v3CurrentPos));
    oCreateMetaAttribute<bool, C>(148474675, "m_bIsPlaying", oMETA_OFFSETOF(C, m_bIsPlaying));
}

bool oCBasicFModEventGoState::Serialize(oISerializer& a_rSerializer)
{
    // The order is the stored format, and no version is consulted, so a field added here would
    // make existing states unreadable.
    return oSerializeVec3(a_rSerializer, m_v3CurrentPos) && a_rSerializer.SerializeBool(&m_bIsPlaying, nullptr);
}

void oCBasicFModEventGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCBasicFModEventGo;
    a_pClass->SetLabel(oSStringRef("Basic FMod event"));
    // The minor number must equal the one Serialize assumes when writing.
    a_pClass->SetVersion(1, 2);
    oCreateMetaMethod<C, void>(8803, "Sc_Start", &C::Sc_Start);
    oCreateMetaMethod<C, void>(8804, "Sc_Stop", &C::Sc_Stop);
    oCreateMetaMethod<C, void>(136229604, "Sc_StopImmediate", &C::Sc_StopImmediate);
    oCreateMetaMethod<C, void>(289388873, "Sc_SetParamIntensity0", &C::Sc_SetParamIntensity0);
    oCreateMetaMethod<C, void>(289388875, "Sc_SetParamIntensity25", &C::Sc_SetParamIntensity25);
    oCreateMetaMethod<C, void>(289388878, "Sc_SetParamIntensity50", &C::Sc_SetParamIntensity50);
    oCreateMetaMethod<C, void>(289388879, "Sc_SetParamIntensity75", &C::Sc_SetParamIntensity75);
    oCreateMetaMethod<C, void>(289388880, "Sc_SetParamIntensity100", &C::Sc_SetParamIntensity100);
    oCreateMetaMethod<C, void>(289388881, "Sc_SetParamDark0", &C::Sc_SetParamDark0);
    oCreateMetaMethod<C, void>(289388882, "Sc_SetParamDark1", &C::Sc_SetParamDark1);
    oCreateMetaMethod<C, void>(289388883, "Sc_SetParamSpecial0", &C::Sc_SetParamSpecial0);
    oCreateMetaMethod<C, void>(289388884, "Sc_SetParamSpecial1", &C::Sc_SetParamSpecial1);
    oCreateMetaAttribute<bool, C>(8807, "m_bPlayOnStart", oMETA_OFFSETOF(C, m_bPlayOnStart));
    oCreateMetaAttribute<bool, C>(148475203, "m_bSaveWhetherPlaying", oMETA_OFFSETOF(C, m_bSaveWhetherPlaying));
    oCreateMetaAttribute<oCFModDataDrivenEvent, C>(8805, "m_oEvent", oMETA_OFFSETOF(C, m_oEvent));
}

bool oCBasicFModEventGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Minor 0 holds the base data and the event, 1 adds m_bPlayOnStart and 2 adds
    // m_bSaveWhetherPlaying. Reading minor 1 therefore leaves m_bSaveWhetherPlaying at the value
    // it had. A new field goes at the end with its own minor test, and both this 2 and SetVersion
    // must be raised.
    const std::uint32_t uMinor = bWriting ? 2u : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    return oCPosRotGo::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oEvent, nullptr) &&
           (uMinor < 1 || a_rSerializer.SerializeBool(&m_bPlayOnStart, nullptr)) &&
           (uMinor < 2 || a_rSerializer.SerializeBool(&m_bSaveWhetherPlaying, nullptr));
}

void oCBasicFModEventGo::AppendLabel(oCTString<char>& a_rOut) const
{
    m_oEvent.AppendLabel(a_rOut);
    // The test covers the whole output, so text already in a_rOut on entry also keeps the base
    // label out.
    if (a_rOut.IsEmpty())
        oCPosRotGo::AppendLabel(a_rOut);
}

void oCBasicFModEventGo::GameRegister()
{
    oCPosRotGo::GameRegister();
    m_v3CurrentPos = m_v3Position;
    m_oEvent.Load();
}

void oCBasicFModEventGo::GameUnregister()
{
    // Undoes GameRegister in reverse order, so the event is released while the base is still
    // registered.
    m_oEvent.Unload();
    oCPosRotGo::GameUnregister();
}

void oCBasicFModEventGo::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    oCPosRotGo::CheckData(a_uLevel, a_rReport);
    // Only level 0 checks the sound, and an event without a description counts as invalid.
    if (a_uLevel != 0 || m_oEvent.GetDescription() != nullptr)
        return;
    oCString sText("FMod Event ");
    sText.Append(GetName());
    sText.Append(oSStringRef(" has an invalid sound"));
    a_rReport.AddEntry(1, sText, 0, this);
}

void oCBasicFModEventGo::GameStart()
{
    oCPosRotGo::GameStart();
    // Must come before Start, which takes its position from m_v3CurrentPos.
    m_v3CurrentPos = m_v3Position;
    if (m_bPlayOnStart)
        Start();
}

void oCBasicFModEventGo::GameStop()
{
    if (!Stop(true))
        return;
    m_v3CurrentPos = m_v3Position;
    oCPosRotGo::GameStop();
}

void oCBasicFModEventGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCPosRotGo::DebugDraw(a_rDrawer, a_rOptions);
    // The description is tested before Is3D, so an event without one is never asked. The spheres
    // follow the current position, not the placed one.
    if ((a_rOptions.m_u8DrawBounds == 0 && a_rOptions.m_u8Selected == 0) || m_oEvent.GetDescription() == nullptr ||
        !m_oEvent.Is3D())
        return;
    a_rDrawer.DrawSphere(m_v3CurrentPos, m_oEvent.GetMaxDistance(), a_rOptions.m_cColor);
    a_rDrawer.DrawSphere(m_v3CurrentPos, m_oEvent.GetMinDistance(), a_rOptions.m_cColor);
}

oIMetaClass* oCBasicFModEventGo::GetSaveStateClass() const { return oCBasicFModEventGoState::GetStaticMetaClass(); }

void oCBasicFModEventGo::SaveState(oIGoState* a_pState)
{
    // The cast is unchecked: a_pState must be of the class that GetSaveStateClass names. The same
    // holds in LoadState.
    auto* pState = static_cast<oCBasicFModEventGoState*>(a_pState);
    pState->m_v3CurrentPos = m_v3CurrentPos;
    pState->m_bIsPlaying = GetPlaying().Count() != 0;
}

void oCBasicFModEventGo::LoadState(oIGoState* a_pState)
{
    const auto* pState = static_cast<const oCBasicFModEventGoState*>(a_pState);
    // Restored before the stop and the possible Start, so the sound resumes where it was saved; if
    // Stop answers false, the position is restored all the same.
    m_v3CurrentPos = pState->m_v3CurrentPos;
    if (!Stop(true))
        return;
    // The playing flag is always saved, but it restarts the sound only when m_bSaveWhetherPlaying
    // is set; otherwise the object stays silent after loading.
    if (pState->m_bIsPlaying && m_bSaveWhetherPlaying && GetPlaying().Count() == 0)
        Start();
}

void oCBasicFModEventGo::SetPosition(const oCVec3& a_rv3Position)
{
    // Moves the placed position as well, so the change outlasts the next game start. Voices are
    // not told; the new position serves later starts.
    m_v3Position = a_rv3Position;
    m_v3CurrentPos = a_rv3Position;
}

void oCBasicFModEventGo::SetWorldPosition(const oCVec3& a_rv3Position)
{
    // Moves the sound only, including the voices in m_oVoices. The placed position stays, and
    // GameStart returns to it.
    m_v3CurrentPos = a_rv3Position;
    m_oVoices.SetPosition(a_rv3Position);
}

void oCBasicFModEventGo::Start() { m_oVoices.Start(m_oEvent, m_v3CurrentPos); }

bool oCBasicFModEventGo::Stop(bool a_bImmediate) { return m_oVoices.Stop(a_bImmediate); }

void oCBasicFModEventGo::SetParameter(const char* a_pName, float a_fValue) { m_oVoices.SetParameter(a_pName, a_fValue); }
