/*
 * Keeps a particle holder on a scene node owned by the game object and carries the object's
 * placement, visibility and registration over to that node. Registering puts the node into the
 * scene graph, writes the stored placement into it and attaches the holder; unregistering undoes
 * this in reverse. m_bAttached records whether the holder hangs on the node, which decides who has
 * to take it off before it is deleted.
 */
#include "Engine/Vfx/Effects/oCBasicParticleHolderGo.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cfloat>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCBasicParticleHolderGo, oCBasicParticleHolderGo::ClassId, oCPosRotGo,
                            oEMetaRoute::Virtual)

void oCBasicParticleHolderGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Basic particle holder"));
}

oCBasicParticleHolderGo::oCBasicParticleHolderGo() : m_pHolder(new oCPartHolder3dObject()) {}

oCBasicParticleHolderGo::~oCBasicParticleHolderGo()
{
    // The holder has to leave the node before the delete below; still attached, it would be
    // deleted a second time when m_oNode goes.
    if (m_bAttached)
        (void)m_oNode.DetachObject(m_pHolder); // a teardown goes on
    (void)m_oNode.RemoveFromParent(); // a teardown goes on
    delete m_pHolder;
}

namespace
{
bool SerializeFloats(oISerializer& a_rSerializer, float* a_pf, int a_iCount)
{
    for (int i = 0; i < a_iCount; ++i)
    {
        if (!a_rSerializer.SerializeFloat(&a_pf[i], nullptr))
            return false;
        // Checked after the value is stored, so a rejected number is already in the array; callers
        // pass temporary arrays for that reason.
        if (!a_rSerializer.IsWriting() && !std::isfinite(a_pf[i]))
            return false;
    }
    return true;
}
} // namespace

bool oCBasicParticleHolderGo::Serialize(oISerializer& a_rSerializer)
{
    if (!oCPosRotGo::Serialize(a_rSerializer) || !m_pHolder->Serialize(a_rSerializer))
        return false;
    const oCQuaternion& q = m_oNode.m_qRotation;
    const oCVec3& s = m_oNode.m_v3Scale;
    const oCVec3& t = m_oNode.m_v3Translation;
    float afRotation[4] = {q.m_fX, q.m_fY, q.m_fZ, q.m_fW};
    float afScale[3] = {s.m_fX, s.m_fY, s.m_fZ};
    float afTranslation[3] = {t.m_fX, t.m_fY, t.m_fZ};
    // The node changes only after all ten floats were read: a NaN as the last one leaves its
    // transform as it was, although the base object and the holder have been read by then.
    if (!SerializeFloats(a_rSerializer, afRotation, 4) || !SerializeFloats(a_rSerializer, afScale, 3) ||
        !SerializeFloats(a_rSerializer, afTranslation, 3))
        return false;
    if (!a_rSerializer.IsWriting())
    {
        m_oNode.SetRotation(oCQuaternion(afRotation[0], afRotation[1], afRotation[2], afRotation[3]));
        // The scale is a plain field assignment that the node does not notice, hence the MarkDirty
        // below.
        m_oNode.m_v3Scale = oCVec3(afScale[0], afScale[1], afScale[2]);
        m_oNode.SetTranslation(oCVec3(afTranslation[0], afTranslation[1], afTranslation[2]));
        m_oNode.MarkDirty();
    }
    return true;
}

// Replaces the node's translation and rotation with the object's own, so of the transform that
// Serialize put into the node only the scale outlasts registration.
void oCBasicParticleHolderGo::WritePlacement()
{
    if (!m_oNode.m_v3Translation.Equals(m_v3Position))
        m_oNode.SetTranslation(m_v3Position);
    m_oNode.SetRotation(m_qRotation);
}

void oCBasicParticleHolderGo::GameRegister()
{
    oCPosRotGo::GameRegister();
    // A node that already has a parent is not added twice, and without a scene the holder is still
    // attached. If the graph refuses the node, the holder stays off and a later call tries again.
    if (oCGameScene* pScene = GetScene(); pScene && !m_oNode.GetParent())
        if (!pScene->GetSceneGraph().AddNode(&m_oNode))
            return;
    WritePlacement();
    if (!m_bAttached)
    {
        // On failure the flag stays false, so unregistering does not detach a holder that never
        // hung there.
        if (!m_oNode.AttachObject(m_pHolder))
            return;
        m_bAttached = true;
    }
}

void oCBasicParticleHolderGo::GameUnregister()
{
    if (m_bAttached)
    {
        (void)m_oNode.DetachObject(m_pHolder); // a teardown goes on
        m_bAttached = false;
    }
    (void)m_oNode.RemoveFromParent(); // a teardown goes on
    oCPosRotGo::GameUnregister();
}

void oCBasicParticleHolderGo::SetVisible(bool a_bVisible)
{
    oCPosRotGo::SetVisible(a_bVisible);
    // Needs no test for registration: the node is a member and keeps the state until it joins a
    // graph.
    m_oNode.SetEnabled(a_bVisible);
}

void oCBasicParticleHolderGo::GetBounds(oCBox3& a_rOut) const
{
    if (!IsRegistered())
    {
        // Minimum above maximum, so that widening it by a box from (1,1,1) to (2,2,2) gives
        // exactly that box.
        a_rOut = oCBox3(oCVec3(FLT_MAX, FLT_MAX, FLT_MAX), oCVec3(-FLT_MAX, -FLT_MAX, -FLT_MAX));
        return;
    }
    a_rOut = m_pHolder->GetLocalBounds();
}

void oCBasicParticleHolderGo::SetPosition(const oCVec3& a_rv3Position)
{
    m_v3Position = a_rv3Position;
    if (IsRegistered() && !m_oNode.m_v3Translation.Equals(a_rv3Position))
        m_oNode.SetTranslation(a_rv3Position);
}

void oCBasicParticleHolderGo::SetRotation(const oCQuaternion& a_rqRotation)
{
    m_qRotation = a_rqRotation;
    if (IsRegistered())
        m_oNode.SetRotation(a_rqRotation);
}
