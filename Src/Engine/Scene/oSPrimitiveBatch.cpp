/*
 * Empties an effect batch for a new frame and builds the one draw primitive it is drawn with.
 */
#include "Engine/Scene/oSPrimitiveBatch.h"

#include "Kernel/Math/oCMatrix4.h"

namespace
{
const oCMatrix4 g_m4BatchIdentity;
} // namespace

const oCMatrix4& oBatchIdentityMatrix()
{
    return g_m4BatchIdentity;
}

void oSPrimitiveBatch::Reset()
{
    m_vpItems.SetCount(0);
    m_b3Bounds = oCBox3::Empty();
    if (m_pContents)
        m_pContents->Reset(*this);
}

oSDrawPrimitive oSPrimitiveBatch::MakePrimitive() const
{
    oSDrawPrimitive oPrimitive;
    oPrimitive.m_pParticleData = m_pSource;
    oPrimitive.m_pMaterial = m_pMaterial;
    oPrimitive.m_uBatchValue = m_uBatchValue;
    // Points into the batch itself, so the batch must outlive the primitive.
    oPrimitive.m_pBounds = &m_b3Bounds;
    oPrimitive.m_bUnlit = m_bUnlit;
    oPrimitive.m_bReceivesShadows = m_bReceivesShadows;
    oPrimitive.m_bCastsShadows = m_bCastsShadows;
    // The shared object, not a copy: its address marks data already in world space.
    oPrimitive.m_pTransform = &g_m4BatchIdentity;
    oPrimitive.m_fMaxDistance = m_fMaxDistance;
    return oPrimitive;
}
