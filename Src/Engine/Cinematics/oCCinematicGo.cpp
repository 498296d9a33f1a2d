#include "Engine/Cinematics/oCCinematicGo.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCCinematicGoState, oCCinematicGoState::ClassId, oIGoState, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCCinematicGo, oCCinematicGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)

void oCCinematicGoState::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCCinematicGoState;
    a_pClass->SetLabel(oSStringRef("Cinematic state"));
    a_pClass->SetVersion(1, 1);
    oCreateMetaAttribute<bool, C>(0x77197D8, "m_oState.m_bHasEverPlayed", oMETA_OFFSETOF(C, m_oState.m_bHasEverPlayed));
    oCreateMetaAttribute<bool, C>(0x77197D9, "m_oState.m_bIsPlaying", oMETA_OFFSETOF(C, m_oState.m_bIsPlaying));
    oCreateMetaAttribute<bool, C>(0x77197DA, "m_oState.m_bIsLooping", oMETA_OFFSETOF(C, m_oState.m_bIsLooping));
    oCreateMetaAttribute<bool, C>(0x77197DB, "m_oState.m_bIsStuck", oMETA_OFFSETOF(C, m_oState.m_bIsStuck));
    oCreateMetaAttribute<float, C>(0x77197DC, "m_oState.m_fCurTime", oMETA_OFFSETOF(C, m_oState.m_fCurTime));
}

bool oCCinematicGoState::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    if (!s.SerializeBool(&m_oState.m_bHasEverPlayed, nullptr))
        return false;
    if (!s.IsWriting() && s.GetClassVersion(ClassId).m_uMinor < 1)
        return true;
    return s.SerializeBool(&m_oState.m_bIsPlaying, nullptr) && s.SerializeBool(&m_oState.m_bIsLooping, nullptr) &&
           s.SerializeBool(&m_oState.m_bIsStuck, nullptr) && s.SerializeFloat(&m_oState.m_fCurTime, nullptr);
}

void oCCinematicGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCCinematicGo;
    a_pClass->SetLabel(oSStringRef("Cinematic"));
    a_pClass->SetVersion(1, 1);
    // Its script methods are what level scripts play cinematics with.
    a_pClass->SetFlag(oEMetaItemFlag::ScriptExposed, true);
    oSetMetaClassCategory(a_pClass, oGetLevelBuildingMetaClassCategory());
    oCreateMetaMethod<C, void>(0x2522A95, "Sc_PlayCinematic", &C::Sc_PlayCinematic);
    oCreateMetaMethod<C, void>(0x6E66EA4, "Sc_PlayCinematicLoop", &C::Sc_PlayCinematicLoop);
    oCreateMetaMethod<C, void>(0x2522A96, "Sc_StopCinematic", &C::Sc_StopCinematic);
    oCreateMetaMethod<const C, bool>(0x7041D43, "Sc_IsPlayingCinematic", &C::Sc_IsPlayingCinematic);
    oCreateMetaMethod<const C, bool>(0x7041D44, "Sc_HasEverPlayed", &C::Sc_HasEverPlayed);
    oCreateMetaMethod<const C, float>(0x7041D45, "Sc_GetCinematicCurrentTime", &C::Sc_GetCinematicCurrentTime);
    oCreateMetaMethod<C, void>(0xD7FF280, "Sc_Stick", &C::Sc_Stick);
    oCreateMetaMethod<C, void>(0xD7FF281, "Sc_Unstick", &C::Sc_Unstick);
    oCreateMetaMethod<C, void>(0xD7FF282, "Sc_Pause", &C::Sc_Pause);
}

oCCinematicGo::oCCinematicGo()
{
    // Immaterial: nothing to see or to draw.
    m_bVisible = 0;
    m_bDebugDisplay = 0;
    m_bAuxiliary = 0;
    AddComponent(&m_oCinematic, oCString());
}

oCCinematicGo::~oCCinematicGo()
{
    RemoveComponent(&m_oCinematic);
}

bool oCCinematicGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? 1u : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    const bool bBase = uMinor >= 1 ? oCPosRotGo::Serialize(a_rSerializer) : oCGameObject::Serialize(a_rSerializer);
    return bBase && a_rSerializer.SerializeObject(&m_oCinematic, nullptr);
}

bool oCCinematicGo::FixupClassName(oSClassRenameContext& a_rContext)
{
    if (oCPosRotGo::FixupClassName(a_rContext))
        return true;
    // Files of version 1.0 hold the game object's part alone.
    return oSClassAlias{"oCGameObject", "oCPosRotGo"}.MatchAndResetVersion(a_rContext);
}

void oCCinematicGo::GetBounds(oCBox3& a_rOut) const
{
    const oCBox3 oLocal(oCVec3(-1.0f, -1.0f, -1.0f), oCVec3(1.0f, 1.0f, 1.0f));
    oCMatrix4 m4;
    m4.SetRotationTranslation(GetPosition(), GetRotation());
    a_rOut.Transform(oLocal, m4);
}

oIMetaClass* oCCinematicGo::GetSaveStateClass() const
{
    return oCCinematicGoState::GetStaticMetaClass();
}

void oCCinematicGo::SaveState(oIGoState* a_pState)
{
    m_oCinematic.SaveState(static_cast<oCCinematicGoState*>(a_pState)->m_oState);
}

void oCCinematicGo::LoadState(oIGoState* a_pState)
{
    m_oCinematic.RestoreState(static_cast<const oCCinematicGoState*>(a_pState)->m_oState);
}

void oCCinematicGo::SetPosition(const oCVec3& a_rv3Position)
{
    const oCVec3 v3Move = a_rv3Position - m_v3Position;
    m_v3Position = a_rv3Position;
    m_oCinematic.m_oCinematic.TranslateAll(v3Move);
}

void oCCinematicGo::ReceiveNamedEvent(const oCGameNamedEvent& a_rEvent)
{
    m_oCinematic.m_oCinematic.GetPlayer().OnNamedEvent(a_rEvent);
}
