#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oILibrary.h"

oMETA_CLASS_DEFINE_CONCRETE(oCPartHolder3dObject, oCPartHolder3dObject::ClassId, oI3dObject, oEMetaRoute::Virtual)

uint32_t& oCPartHolder3dObject::LastReadWord()
{
    static uint32_t s_uWord = 0;
    return s_uWord;
}

oCPartHolder3dObject::oCPartHolder3dObject()
{
    oCTResourcePtr<oIResource> pResource;
    const uint32_t uFlags = oRESOURCE_CREATE_API_OBJECT;
    oCParticleTank::GetLibrary().FindOrCreateTyped(oCResourceRef::GetDynamic(), &uFlags, pResource);
    m_pTank.Assign(static_cast<oCParticleTank*>(pResource.Get()));
}

oCPartHolder3dObject::~oCPartHolder3dObject()
{
    m_oDeleted.Fire();
    m_pTank.Release();
}

void oCPartHolder3dObject::Parse(oIDrawPrimitiveHandler& a_rHandler)
{
    if (!m_pRenderers || m_pTank->GetLiveCount() == 0)
        return;
    oCLifeGuard oAlive(m_oLife);
    // By index with the count read again each time: a renderer or handler
    // may change the pool (a rebuilt pool is walked from where it stands)
    // or destroy the holder with its effect.
    for (uint32_t u = 0; m_pRenderers && u < m_pRenderers->GetCount(); ++u)
    {
        oI3dParticleRenderer* pRenderer = m_pRenderers->Get(u);
        if (!pRenderer || !pRenderer->IsActive())
            continue;
        const bool bDrew = pRenderer->Render(a_rHandler, *this);
        if (!oAlive.IsAlive())
            return;
        if (!bDrew)
            continue;
        // The renderer may be gone now (a handler re-applied the settings):
        // hand over the one that drew only while the pool still holds it.
        if (!m_pRenderers || u >= m_pRenderers->GetCount() || m_pRenderers->Get(u) != pRenderer)
            continue;
        const bool bListAlive = m_lDrawn.ForEach([&](oSPartHolderDrawnDelegate& a_rDelegate) {
            a_rDelegate.m_pfnCall(a_rDelegate.m_pObject, *pRenderer);
            // Stop once the holder or the renderer the delegates hear of is gone.
            return oAlive.IsAlive() && m_pRenderers && u < m_pRenderers->GetCount() &&
                   m_pRenderers->Get(u) == pRenderer;
        });
        if (!bListAlive || !oAlive.IsAlive())
            return;
    }
}

bool oCPartHolder3dObject::KillParticle(uint32_t a_uIndex)
{
    const bool bEmpty = m_pTank->KillParticle(a_uIndex);
    if (bEmpty)
        SetLocalBounds(m_pTank->GetBounds());
    return bEmpty;
}

void oCPartHolder3dObject::Clear()
{
    m_pTank->Clear();
    ClearLocalBounds();
}

void oCPartHolder3dObject::RefreshBounds()
{
    if (!(m_b3LocalBounds == m_pTank->GetBounds()))
        SetLocalBounds(m_pTank->GetBounds());
}

bool oCPartHolder3dObject::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    uint32_t uWord = LastReadWord();
    if (!s.SerializeUInt32(&uWord, nullptr))
        return false;
    if (!s.IsWriting())
        LastReadWord() = uWord;
    oCResourceRef oDropped;
    if (!oDropped.Serialize(s) || !m_pTank->Serialize(s))
        return false;
    RefreshBounds();
    return true;
}
