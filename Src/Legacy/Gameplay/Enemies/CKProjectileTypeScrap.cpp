/*
 * Moves pieces of debris as simple points with a velocity, an age and a spin angle, drawn from a
 * pool that Load sizes through InitPool. Launch fills a record and shows its node but does not
 * position it; PlaceNode does that from the record's current state. Move advances the flight,
 * Collide either clears the alive bit or alters the velocity, and IsFinished reports the outcome
 * without removing anything. Remove hides the node and frees the record.
 */
#include "Legacy/Gameplay/Enemies/CKProjectileTypeScrap.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/CSGMovable.h"

#include <cmath>

namespace
{
const CKTClassRegistration<CKProjectileTypeScrap> s_oScrapRegistration(12, 77);
} // namespace

CKProjectileTypeScrap::CKProjectileTypeScrap()
{
    // Fixed tolerances, independent of the record; Collide passes them on unchanged.
    m_oProbe.m_fTolerance1 = ProbeTolerance;
    m_oProbe.m_fTolerance2 = ProbeTolerance;
}

void CKProjectileTypeScrap::Clear()
{
    IKProjectileType::Clear();
    m_vStore.clear();
    m_vStore.shrink_to_fit();
}

int CKProjectileTypeScrap::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    float afValues[6] = {};
    std::vector<CSGLeaf*> vNodes;
    // The reads follow the record's order, and any short one empties the object, so a failed load
    // leaves no half-built pool.
    if (!LoadHead(a_pFile) || a_pFile->ReadValues(afValues, 4, 6) != 24 || !ReadNodes(a_pFile, vNodes))
    {
        Clear();
        return 0;
    }
    m_fGravity = afValues[0];
    m_fRestitution = afValues[1];
    m_fLifeBase = afValues[2];
    m_fSpinSpeed = afValues[3];
    m_fGroundOffset = afValues[4];
    m_fLifeSpread = afValues[5];
    InitPool(vNodes);
    return 1;
}

void CKProjectileTypeScrap::InitPool(const std::vector<CSGLeaf*>& a_rNodes)
{
    // Records are addressed by a byte, so nodes past the 255th get none.
    const std::size_t uCount = a_rNodes.size() < 255 ? a_rNodes.size() : 255;
    m_vStore.assign(uCount, CSScrapProjectile{});
    for (std::size_t i = 0; i < uCount; ++i)
    {
        m_vStore[i].m_pNode = a_rNodes[i];
        ShowNode(a_rNodes[i], false);
    }
    LinkRecords(m_vStore);
}

void CKProjectileTypeScrap::Launch(const KV3d& a_rStart, const KV3d& a_rDirection, float a_fSpeed, IKBaseClass*)
{
    const int iRecord = ChooseLaunchRecord();
    if (iRecord < 0)
        return;
    CSScrapProjectile& r = *GetScrap(std::uint8_t(iRecord));
    r.m_u8State = StateAlive;
    // Speed is folded into the velocity here, so a direction that is not a unit vector changes the
    // launch speed.
    r.m_v3Velocity = {a_rDirection.x * a_fSpeed, a_rDirection.y * a_fSpeed, a_rDirection.z * a_fSpeed};
    r.m_fAge = 0.0f;
    r.m_oContact = CSGroundContact{};
    r.m_v3Position = a_rStart;
    r.m_fSpinAngle = 0.0f;
    ShowNode(r.m_pNode, true);
}

void CKProjectileTypeScrap::Move(std::uint8_t a_uIndex, float a_fDt)
{
    CSScrapProjectile* p = GetScrap(a_uIndex);
    if (!p || a_uIndex >= m_u8LiveCount)
        return;
    // Velocity first, then position: from rest with gravity 10 and a step of 0.1, the piece
    // reaches -1 and drops 0.1.
    p->m_v3Velocity.y -= m_fGravity * a_fDt;
    p->m_v3Position.x += p->m_v3Velocity.x * a_fDt;
    p->m_v3Position.y += p->m_v3Velocity.y * a_fDt;
    p->m_v3Position.z += p->m_v3Velocity.z * a_fDt;
    p->m_fAge += a_fDt;
    if (m_u32Flags & FlagSpin)
    {
        p->m_fSpinAngle += m_fSpinSpeed * a_fDt;
        // One subtraction is enough as long as a step adds less than a full turn: 6.2 + 0.2 = 6.4
        // wraps to about 0.117.
        if (p->m_fSpinAngle > TwoPi)
            p->m_fSpinAngle -= TwoPi;
    }
}

int CKProjectileTypeScrap::Collide(std::uint8_t a_uIndex)
{
    CSScrapProjectile* p = GetScrap(a_uIndex);
    if (!p || a_uIndex >= m_u8LiveCount)
        return CSGroundContact::NoGround;
    const KV3d vProbe{p->m_v3Position.x, p->m_v3Position.y - m_fGroundOffset, p->m_v3Position.z};
    const int iKind = ProbeGround(p->m_oContact, vProbe, m_oProbe.m_fTolerance1, m_oProbe.m_fTolerance2);
    // Having no ground, or ground far below, stops a piece just as touching it does.
    const bool bStopping = iKind == CSGroundContact::Below || iKind == CSGroundContact::FarBelow
                        || iKind == CSGroundContact::NoGround;
    if (!(m_u32Flags & FlagBounce))
    {
        if (bStopping)
            p->m_u8State &= std::uint8_t(~StateAlive);
        return iKind;
    }
    const float fE = m_fRestitution;
    if (iKind == CSGroundContact::Below)
    {
        const KV3d& n = p->m_oContact.m_vNormal;
        const float k = p->m_oContact.m_fDistance * n.y * (1.0f + fE);
        p->m_v3Position.x += n.x * k;
        p->m_v3Position.y += n.y * k;
        p->m_v3Position.z += n.z * k;
        const KV3d& v = p->m_v3Velocity;
        // Computed before the velocity changes, since v refers to it. On level ground with
        // restitution 0.5, (3, -4, 0) gives d = -6 and becomes (3, 2, 0).
        const float d = (v.x * n.x + v.y * n.y + v.z * n.z) * (1.0f + fE);
        p->m_v3Velocity.x -= n.x * d;
        p->m_v3Velocity.y -= n.y * d;
        p->m_v3Velocity.z -= n.z * d;
    }
    else if (iKind == CSGroundContact::FarBelow || iKind == CSGroundContact::NoGround)
    {
        // No wall is looked up; the horizontal motion is simply reversed and scaled, and the fall
        // goes on: (4, -1, 2) with 0.5 becomes (-2, -1, -1).
        p->m_v3Velocity.x = -fE * p->m_v3Velocity.x;
        p->m_v3Velocity.z = -fE * p->m_v3Velocity.z;
    }
    return iKind;
}

bool CKProjectileTypeScrap::IsFinished(std::uint8_t a_uIndex)
{
    const CSScrapProjectile* p = GetScrap(a_uIndex);
    if (!p || !(p->m_u8State & StateAlive))
        return true;
    // Without this flag age plays no part, so a bouncing piece is never finished by its own
    // flight.
    if (!(m_u32Flags & FlagRandomLife))
        return false;
    // A draw of 0 gives 1, the longest limit, and larger draws shorten it: base 5, spread 1 and
    // fDraw 0.5 give 5.5. Each call draws again, so testing more often tends to end pieces sooner.
    const float fDraw = 1.0f - float(oRand()) * 6.1037019e-5f;
    return p->m_fAge > m_fLifeBase + m_fLifeSpread * fDraw;
}

void CKProjectileTypeScrap::Remove(std::uint8_t a_uIndex)
{
    CSScrapProjectile* p = GetScrap(a_uIndex);
    if (!p || a_uIndex >= m_u8LiveCount)
        return;
    p->m_u8State = 0;
    ShowNode(p->m_pNode, false);
    RemoveRecord(a_uIndex);
}

void CKProjectileTypeScrap::PlaceNode(std::uint8_t a_uIndex)
{
    const CSScrapProjectile* p = GetScrap(a_uIndex);
    if (!p || a_uIndex >= m_u8LiveCount)
        return;
    if (!(m_u32Flags & FlagSpin))
    {
        SetNodePositionOf(p->m_pNode, p->m_v3Position);
        return;
    }
    // The spin angle is the total since launch, so the frame starts afresh each time rather than
    // adding to the last rotation.
    ResetNodeFrame(p->m_pNode, p->m_v3Position);
    KV3d d = p->m_v3Velocity;
    V3dNormalize(d);
    // (d.z, 0, -d.x) is level and at right angles to the flight; flying along z gives the x axis.
    // Near the vertical it shrinks towards zero, so a fixed axis takes over.
    const GfxVector3 vAxis = std::fabs(d.y) > 0.99f ? GfxVector3{1.0f, 0.0f, 0.0f} : GfxVector3{d.z, 0.0f, -d.x};
    if (p->m_pNode)
        SetNodeRotation(p->m_pNode, vAxis, p->m_fSpinAngle * Degrees);
}
