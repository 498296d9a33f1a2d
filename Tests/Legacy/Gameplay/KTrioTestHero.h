#pragma once

#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvik.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Services/Collision/KCollisionRecords.h"

// A hero for the tests of what asks the heroes' group about its heroes: the
// group computes its answers from it (its node's world matrix, its ground
// contact, what it holds, the moving ground that carries it). Without a
// record: a first hero standing on nothing.
class KTrioTestHero : public CKHkTorvik
{
public:
    void Clear() override {}
    // The ground it stands on (none: no ground under it).
    void StandOn(IKBaseClass* a_pGround)
    {
        m_oGround.m_pMesh = dynamic_cast<ICollisionMesh*>(a_pGround);
        m_oGround.m_iState = m_oGround.m_pMesh ? CSGroundContact::OnSurface : CSGroundContact::NoGround;
    }
};

// A node's frame moved to a world position, its world matrix refreshed.
inline void KTrioPlaceNode(CSGLeaf* a_pNode, const KV3d& a_rAt)
{
    CSGMovable* pNode = a_pNode;
    if (!pNode || !pNode->GetFrame())
        return;
    SetNodeMatrixPosition(pNode, {a_rAt.x, a_rAt.y, a_rAt.z});
    GfxFrameGetWorldMatrix(pNode->GetFrame());
}

// The leader's (tracker's) node moved to a world position.
inline void KTrioPlaceLeader(CKGrpTrio& a_rTrio, const KV3d& a_rAt)
{
    KTrioPlaceNode(a_rTrio.GetHeroNode(a_rTrio.m_u8Leader), a_rAt);
}
inline void KTrioPlaceTracker(CKGrpTrio& a_rTrio, const KV3d& a_rAt)
{
    KTrioPlaceNode(a_rTrio.GetHeroNode(a_rTrio.m_u8Tracker), a_rAt);
}

// A leader on a node of its own in a heroes' group's place (the node has a
// frame only while the graphics library runs); the place is cleared again.
struct KTrioTestLeader
{
    explicit KTrioTestLeader(CKGrpTrio& a_rTrio, int a_iPlace = 0) : m_rTrio(a_rTrio), m_iPlace(a_iPlace)
    {
        m_oHero.m_pNode = &m_oNode;
        a_rTrio.m_apHero[a_iPlace] = &m_oHero;
    }
    ~KTrioTestLeader()
    {
        m_rTrio.m_apHero[m_iPlace] = nullptr;
        m_oHero.m_pNode = nullptr;
    }
    KTrioTestLeader(const KTrioTestLeader&) = delete;
    KTrioTestLeader& operator=(const KTrioTestLeader&) = delete;

    CKGrpTrio& m_rTrio;
    int m_iPlace;
    CSGLeaf m_oNode;
    KTrioTestHero m_oHero;
};
