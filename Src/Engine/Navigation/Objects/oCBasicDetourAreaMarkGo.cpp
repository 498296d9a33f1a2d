/*
 * Puts a Detour area mark into the world and switches it between its plain and its inverted value.
 * GameRegister forgets any loaded state, so LoadState has to come after it for GameStart to see
 * the loaded choice. LoadState, GameStart and the three script methods end in Apply, which records
 * the choice and passes it to the embedded mark component. The save state carries that choice
 * alone, while the component and the oriented switch go through Serialize.
 */
#include "Engine/Navigation/Objects/oCBasicDetourAreaMarkGo.h"

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Navigation/Objects/oCBasicDetourNavMeshByTilesGo.h"

oMETA_CLASS_DEFINE_CONCRETE(oCBasicDetourAreaMarkGoState, oCBasicDetourAreaMarkGoState::ClassId, oIGoState,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCBasicDetourAreaMarkGo, oCBasicDetourAreaMarkGo::ClassId, oCPosRotGo,
                            oEMetaRoute::Virtual)

void oCBasicDetourAreaMarkGoState::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Basic Detour Area Mark state"));
    a_pClass->SetVersion(1, 0);
}

bool oCBasicDetourAreaMarkGoState::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeBool(&m_bInverted, nullptr);
}

void oCBasicDetourAreaMarkGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCBasicDetourAreaMarkGo;
    oSetMetaClassCategory(a_pClass, oGetDetourGoMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Basic detour area mark"));
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaMethod<C, void>(ApplyFlagsMethodId, "Sc_ApplyFlags", &C::Sc_ApplyFlags);
    oCreateMetaMethod<C, void>(ApplyInvertedFlagsMethodId, "Sc_ApplyInvertedFlags", &C::Sc_ApplyInvertedFlags);
    oCreateMetaMethod<C, void>(ToggleFlagsMethodId, "Sc_ToggleFlags", &C::Sc_ToggleFlags);
}

oCBasicDetourAreaMarkGo::oCBasicDetourAreaMarkGo()
{
    for (bool& rbOld : m_oAreaMark.m_abLegacy)
        rbOld = true;
    m_oAreaMark.m_bFollowOwner = true;
    // The component is a member, not an allocation of its own, so the destructor has to remove it
    // from the object before the members are destroyed.
    AddComponent(&m_oAreaMark, oCString());
}

oCBasicDetourAreaMarkGo::~oCBasicDetourAreaMarkGo()
{
    RemoveComponent(&m_oAreaMark);
}

bool oCBasicDetourAreaMarkGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the highest number, so the newest layout is written. Reading follows the stored
    // minor: after the component, 1 has two vectors, 2 has nothing and 3 has the oriented switch.
    const std::uint32_t uMinor = bWriting ? ~0u : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oCPosRotGo::Serialize(a_rSerializer) || !a_rSerializer.SerializeObject(&m_oAreaMark, nullptr))
        return false;
    if (uMinor >= 3 && !a_rSerializer.SerializeBool(&m_bOriented, nullptr))
        return false;
    if (!bWriting && uMinor == 1)
    {
        // The box goes into locals only to move the stream past it, and m_bOriented keeps the
        // value it had.
        oCVec3 v3Min;
        oCVec3 v3Max;
        return oSerializeVec3(a_rSerializer, v3Min) && oSerializeVec3(a_rSerializer, v3Max);
    }
    return true;
}

void oCBasicDetourAreaMarkGo::GameRegister()
{
    oCPosRotGo::GameRegister();
    if (m_bOriented)
        m_oAreaMark.SetUseOwnerRotation(true);
    m_bStateLoaded = false;
    m_bLoadedInverted = false;
}

void oCBasicDetourAreaMarkGo::GameUnregister()
{
    if (m_bOriented)
        m_oAreaMark.SetUseOwnerRotation(false);
    m_bStateLoaded = false;
    m_bLoadedInverted = false;
    oCPosRotGo::GameUnregister();
}

void oCBasicDetourAreaMarkGo::GameStart()
{
    oCPosRotGo::GameStart();
    ApplyCurrentFlags();
}

void oCBasicDetourAreaMarkGo::GetBounds(oCBox3& a_rOut) const
{
    oCMatrix4 m4;
    // Until the object has started, its own position and rotation are used in place of the world
    // ones.
    if (IsStarted())
        m4.SetRotationTranslation(GetWorldPosition(), GetWorldRotation());
    else
        m4.SetRotationTranslation(GetPosition(), GetRotation());
    a_rOut = oSDetourAreaMark::GetWorldBox(m_oAreaMark.m_oExtent, m4);
}

oIMetaClass* oCBasicDetourAreaMarkGo::GetSaveStateClass() const
{
    return oCBasicDetourAreaMarkGoState::GetStaticMetaClass();
}

void oCBasicDetourAreaMarkGo::SaveState(oIGoState* a_pState)
{
    // The cast relies on the state being of the class that GetSaveStateClass names.
    static_cast<oCBasicDetourAreaMarkGoState*>(a_pState)->m_bInverted = m_bInverted;
}

void oCBasicDetourAreaMarkGo::LoadState(oIGoState* a_pState)
{
    // Kept as well as applied, because GameStart applies the choice again and would otherwise fall
    // back to the plain value.
    m_bStateLoaded = true;
    m_bLoadedInverted = static_cast<const oCBasicDetourAreaMarkGoState*>(a_pState)->m_bInverted;
    ApplyCurrentFlags();
}

void oCBasicDetourAreaMarkGo::Apply(bool a_bInverted)
{
    m_bInverted = a_bInverted;
    // The component needs the new choice before ApplyCurrentChoice runs, or it would apply the
    // previous one.
    m_oAreaMark.m_bInvertedApplied = a_bInverted;
    m_oAreaMark.ApplyCurrentChoice();
}

void oCBasicDetourAreaMarkGo::ApplyCurrentFlags()
{
    Apply(m_bStateLoaded && m_bLoadedInverted);
}

void oCBasicDetourAreaMarkGo::Sc_ApplyFlags()
{
    Apply(false);
}

void oCBasicDetourAreaMarkGo::Sc_ApplyInvertedFlags()
{
    Apply(true);
}

void oCBasicDetourAreaMarkGo::Sc_ToggleFlags()
{
    // Starts from the last applied choice, whoever set it: after a loaded inverted state the first
    // toggle gives the plain value.
    Apply(!m_bInverted);
}
