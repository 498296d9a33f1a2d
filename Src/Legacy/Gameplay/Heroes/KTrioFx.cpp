/*
 * Drives level effects that are handed over as plain base pointers. Each verb casts its argument
 * to the node type it needs and does nothing when the cast gives null. Switching needs a particle
 * node, while placing accepts a movable scene node. Placing at a node looks up that node's world
 * position and then goes through the placing at a point.
 */
#include "Legacy/Gameplay/Heroes/KTrioFx.h"

#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Scene/CSGMovable.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"

namespace
{
CParticlesNodeFx* TrioParticles(IKBaseClass* a_pFx)
{
    return dynamic_cast<CParticlesNodeFx*>(a_pFx);
}
} // namespace

void KTrioStartFx(IKBaseClass* a_pFx)
{
    if (CParticlesNodeFx* p = TrioParticles(a_pFx))
    {
        // Set before the switch-on so that the activation finds it. Nothing here clears it, so a
        // later restart keeps it.
        p->m_uFlags |= CParticlesNodeFx::FlagStartLocal;
        p->SetActive(true);
    }
}

void KTrioRestartFx(IKBaseClass* a_pFx)
{
    if (CParticlesNodeFx* p = TrioParticles(a_pFx))
        p->SetActive(true);
}

void KTrioStopFx(IKBaseClass* a_pFx)
{
    if (CParticlesNodeFx* p = TrioParticles(a_pFx))
        p->SetActive(false);
}

void KTrioShowFx(IKBaseClass* a_pFx, bool a_bOn)
{
    // The state is compared first, so asking again for the state the effect is in does nothing.
    if (CParticlesNodeFx* p = TrioParticles(a_pFx); p && p->IsActive() != a_bOn)
        p->SetActive(a_bOn);
}

bool KTrioIsFxOn(const IKBaseClass* a_pFx)
{
    const auto* p = dynamic_cast<const CParticlesNodeFx*>(a_pFx);
    return p && p->IsActive();
}

void KTrioPlaceFxAt(IKBaseClass* a_pFx, const KV3d& a_rPoint)
{
    if (auto* pNode = dynamic_cast<CSGMovable*>(a_pFx))
        SetNodeMatrixPosition(pNode, GfxVector3{a_rPoint.x, a_rPoint.y, a_rPoint.z});
}

void KTrioPlaceFxAtNode(IKBaseClass* a_pFx, const IKBaseClass* a_pNode)
{
    if (const auto* pAt = dynamic_cast<const CSGMovable*>(a_pNode))
        KTrioPlaceFxAt(a_pFx, KMecaNodePosition(pAt));
}
