/*
 * Owns the beams of one effect and has each active renderer draw them, gathering the bounds as it
 * goes. Beams are allocated one by one, so a growing list moves only pointers and references from
 * AddBeam stay valid until Clear or destruction.
 */
#include "Engine/Vfx/Beams/oCBeamGraphic3dObject.h"

#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCBeamGraphic3dObject, oCBeamGraphic3dObject::ClassId, oI3dObject, oEMetaRoute::Virtual)

oCBeamGraphic3dObject::~oCBeamGraphic3dObject()
{
    // Fires before the beams are freed, so they still exist during the callback.
    m_oDeleted.Fire();
    for (oSBeam* p : m_vpBeams)
        delete p;
    m_vpBeams.Clear();
}

oSBeam& oCBeamGraphic3dObject::AddBeam()
{
    SetLocalBounds(oCBox3(oCVec3(), oCVec3()));
    oSBeam* pBeam = new oSBeam();
    m_vpBeams.Add(pBeam);
    return *pBeam;
}

void oCBeamGraphic3dObject::ResetBeamOffsets()
{
    for (oSBeam* p : m_vpBeams)
    {
        p->m_v3StartOffset = oCVec3();
        p->m_v3EndOffset = oCVec3();
    }
}

void oCBeamGraphic3dObject::Clear()
{
    for (oSBeam* p : m_vpBeams)
        delete p;
    m_vpBeams.Clear();
    ClearLocalBounds();
}

void oCBeamGraphic3dObject::Render(oIDrawPrimitiveHandler& a_rView)
{
    if (!m_pRenderers || m_pRenderers->GetCount() == 0)
        return;
    oCLifeGuard oAlive(m_oLife);
    oSBeamBoundsAccumulator oBounds;
    for (std::uint32_t u = 0; m_pRenderers && u < m_pRenderers->GetCount(); ++u)
    {
        oI3dBeamRenderer* pRenderer = m_pRenderers->Get(u);
        if (!pRenderer || !pRenderer->IsActive())
            continue;
        pRenderer->Draw(a_rView, *this, oBounds);
        // After destruction no member may be touched, so this returns before the loop condition
        // and SetLocalBounds.
        if (!oAlive.IsAlive())
            return;
    }
    SetLocalBounds(oBounds.m_oBox);
}
