/*
 * Keeps a flat rectangle listed in its scene's occlusion context and fills the record that the
 * context collects. The listing follows the life cycle: GameRegister or GameStart joins, depending
 * on the edition switch, and GameStop or GameUnregister leaves. Register and Unregister share
 * m_pContext, which is non-null exactly while the object is listed, so repeated calls do no harm.
 * Loading, moving and registering each rebuild the cached world box, which GetOccluder copies into
 * the record.
 */
#include "Engine/World/GameObjects/Periphery/oCQuadOccluderGo.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/World/GameObjects/Periphery/oCOcclusionSceneContext.h"
#include "Engine/World/Scene/oCGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQuadOccluderGo, oCQuadOccluderGo::ClassId, oCMatrixGo, oEMetaRoute::Virtual)

namespace oQuadOccluderImpl
{
const oCColor s_cReversed{0.0f, 0.75f, 0.0f, 1.0f};
const oCColor s_cOrdinary{1.0f, 1.0f, 1.0f, 1.0f};
} // namespace oQuadOccluderImpl

void oCQuadOccluderGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCQuadOccluderGo;
    a_pClass->SetLabel(oSStringRef("Quad occluder"));
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaProperty<C>(0x0BE77020, oSStringRef("_UiGetActiveInEdition/_UiSetActiveInEdition"),
                           &C::_UiGetActiveInEdition, &C::_UiSetActiveInEdition);
    oCreateMetaProperty<C>(0x1369737B, oSStringRef("_UiGetReverse/_UiSetReverse"), &C::_UiGetReverse,
                           &C::_UiSetReverse);
    oCreateMetaAttribute<oCVec2, C>(0x02255BD2, oSStringRef("m_v2HalfSize"), oMETA_OFFSETOF(C, m_v2HalfSize));
    oCreateMetaAttribute<bool, C>(0x13799AA2, oSStringRef("m_bCameraCulling"), oMETA_OFFSETOF(C, m_bCameraCulling));
}

oCQuadOccluderGo::oCQuadOccluderGo()
{
    // Gives the box a value from the default half sizes before anything is loaded or registered.
    UpdateWorldBox();
}

oCQuadOccluderGo::~oCQuadOccluderGo()
{
    // The context's list holds a pointer to this object, so it has to leave before its memory
    // goes.
    Unregister();
}

bool oCQuadOccluderGo::Serialize(oISerializer& a_rSerializer)
{
    if (!oCMatrixGo::Serialize(a_rSerializer))
        return false;
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing takes the current version, so the version tests below describe the stored layout in
    // both directions.
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!a_rSerializer.SerializeFloat(&m_v2HalfSize.m_fX, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_v2HalfSize.m_fY, nullptr))
        return false;
    // Version 1 holds this flag alone, version 2 this flag and then reversed, version 3 reversed
    // and the two later flags. A flag that the stored version lacks keeps the value it had.
    if (!bWriting && uVersion <= 2 && !a_rSerializer.SerializeBool(&m_bActiveInEdition, nullptr))
        return false;
    if (uVersion >= 2 && !a_rSerializer.SerializeBool(&m_bReversed, nullptr))
        return false;
    if (uVersion >= 3 && (!a_rSerializer.SerializeBool(&m_bCameraCulling, nullptr) ||
                          !a_rSerializer.SerializeBool(&m_bFourthFlag, nullptr)))
        return false;
    // A read has replaced the matrix and the half sizes, from which the cached box is derived.
    if (!bWriting)
        UpdateWorldBox();
    return true;
}

void oCQuadOccluderGo::GameRegister()
{
    oCMatrixGo::GameRegister();
    UpdateWorldBox();
    if (m_bActiveInEdition)
        Register();
}

void oCQuadOccluderGo::GameStart()
{
    oCMatrixGo::GameStart();
    // An object active in edition was already offered to the context by GameRegister, so only the
    // others join here.
    if (!m_bActiveInEdition)
        Register();
}

void oCQuadOccluderGo::GameStop()
{
    // An object active in edition stays listed after the game stops, until it is unregistered or
    // switched off.
    if (!m_bActiveInEdition)
        Unregister();
    oCMatrixGo::GameStop();
}

void oCQuadOccluderGo::GameUnregister()
{
    // Runs whatever the switch says, and does nothing when GameStop has already unlisted the
    // object.
    Unregister();
    oCMatrixGo::GameUnregister();
}

void oCQuadOccluderGo::SetPosition(const oCVec3& a_rv3Position)
{
    oCMatrixGo::SetPosition(a_rv3Position);
    UpdateWorldBox();
}

void oCQuadOccluderGo::SetRotation(const oCQuaternion& a_rqRotation)
{
    oCMatrixGo::SetRotation(a_rqRotation);
    UpdateWorldBox();
}

void oCQuadOccluderGo::_UiSetActiveInEdition(bool a_bActive)
{
    // Storing the same value must not touch the listing: switching off again during play would
    // otherwise unlist an object that GameStart listed.
    if (a_bActive == m_bActiveInEdition)
        return;
    m_bActiveInEdition = a_bActive;
    if (a_bActive)
        Register();
    else
        Unregister();
}

bool oCQuadOccluderGo::Register()
{
    // Keeps the object from being added to the context twice.
    if (m_pContext != nullptr)
        return true;
    oCOcclusionSceneContext* pContext = oCOcclusionSceneContext::Find(GetScene());
    if (pContext == nullptr)
        return false;
    pContext->AddOccluder(this);
    // Set only once the object is listed, since Unregister takes a non-null pointer to mean there
    // is an entry to remove.
    m_pContext = pContext;
    return true;
}

void oCQuadOccluderGo::Unregister()
{
    if (m_pContext == nullptr)
        return;
    m_pContext->RemoveOccluder(this);
    m_pContext = nullptr;
}

void oCQuadOccluderGo::UpdateWorldBox()
{
    // The plane gets a small depth on each side: the default half sizes 4 and 2 give a local box
    // of 8 by 4 by 0.02.
    const oCBox3 b3Local(oCVec3(-m_v2HalfSize.m_fX, -m_v2HalfSize.m_fY, -0.01f),
                         oCVec3(m_v2HalfSize.m_fX, m_v2HalfSize.m_fY, 0.01f));
    m_b3World.Transform(b3Local, m_m4Matrix);
}

oCRenderOccluder* oCQuadOccluderGo::GetOccluder()
{
    // The caller gets a pointer to a member, so the record lasts as long as this object and the
    // next call overwrites it.
    m_oRecord.m_b3World = m_b3World;
    m_oRecord.m_v2HalfSize = m_v2HalfSize;
    m_oRecord.m_m4World = m_m4Matrix;
    m_oRecord.m_bReversed = m_bReversed;
    m_oRecord.m_bCameraCulling = m_bCameraCulling;
    // Cleared at each refresh, so a value set on the record since the last call does not carry
    // over.
    m_oRecord.m_bSecondUse = false;
    return &m_oRecord;
}

void oCQuadOccluderGo::GetBounds(oCBox3& a_rOut) const
{
    // Computed afresh and not taken from m_b3World, because this box is 1.02 deep locally instead
    // of 0.02.
    const oCBox3 b3Local(oCVec3(-m_v2HalfSize.m_fX, -m_v2HalfSize.m_fY, -0.51f),
                         oCVec3(m_v2HalfSize.m_fX, m_v2HalfSize.m_fY, 0.51f));
    a_rOut.Transform(b3Local, m_m4Matrix);
}

void oCQuadOccluderGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCMatrixGo::DebugDraw(a_rDrawer, a_rOptions);
    const oCVec3 v3Min(-m_v2HalfSize.m_fX, -m_v2HalfSize.m_fY, -0.01f);
    const oCVec3 v3Max(m_v2HalfSize.m_fX, m_v2HalfSize.m_fY, 0.01f);
    a_rDrawer.DrawPlacedBox(v3Min, v3Max, m_m4Matrix,
                            m_bReversed ? oQuadOccluderImpl::s_cReversed : oQuadOccluderImpl::s_cOrdinary);
    a_rDrawer.DrawPlacedBox(v3Min, v3Max, m_m4Matrix, oQuadOccluderImpl::s_cOrdinary);
}
