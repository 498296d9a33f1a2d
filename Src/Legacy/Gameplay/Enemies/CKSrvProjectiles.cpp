/*
 * Runs the live projectiles of a list of kinds that is filled by the level record or by SetKinds.
 * Update turns the time object into a delta and Step does the work, slot by slot in each kind. The
 * list holds plain pointers that are never deleted here, so emptying it leaves the projectiles
 * running in their kinds; Stop is what ends them.
 */
#include "Legacy/Gameplay/Enemies/CKSrvProjectiles.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Enemies/IKProjectileType.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
const CKTClassRegistration<CKSrvProjectiles> s_oProjectilesRegistration(1, CKSrvProjectiles::ClassId);
} // namespace

CKSrvProjectiles::CKSrvProjectiles()
{
    m_uPriority = 200;
    KFileInPages(&CKYellowPages::SetProjectilesService, this);
}

CKSrvProjectiles::~CKSrvProjectiles()
{
    KWithdrawFromPages(&CKYellowPages::GetProjectilesService, &CKYellowPages::SetProjectilesService, this);
}

void CKSrvProjectiles::Clear()
{
    m_vpKinds.clear();
    m_vpKinds.shrink_to_fit();
}

int CKSrvProjectiles::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    Clear();
    std::uint8_t uCount = 0;
    // The count is checked against the record before any reference is read: 3 kinds need 12 more
    // bytes.
    if (a_pFile->ReadValues(&uCount, 1, 1) != 1 || !KRecordHolds(a_pFile, std::int64_t(uCount) * 4))
        return 0;
    std::vector<IKProjectileType*> vKinds;
    for (std::uint8_t i = 0; i < uCount; ++i)
    {
        IKProjectileType* pKind = nullptr;
        if (!KReadKindRef(a_pFile, pKind, IKProjectileType::ClassWord))
            return 0;
        vKinds.push_back(pKind);
    }
    m_vpKinds = std::move(vKinds);
    return 1;
}

void CKSrvProjectiles::SetKinds(const std::vector<IKProjectileType*>& a_rKinds)
{
    // Cut at 255 because GetKindCount answers a byte; 256 kinds would read as 0.
    m_vpKinds.assign(a_rKinds.begin(), a_rKinds.begin() + (a_rKinds.size() < 255 ? a_rKinds.size() : 255));
}

void CKSrvProjectiles::Stop()
{
    // The live count is taken once and slot 0 removed that many times, so the loop ends even if a
    // kind keeps a projectile.
    for (IKProjectileType* pKind : m_vpKinds)
        for (std::uint8_t uLive = pKind ? pKind->GetLiveCount() : 0; uLive > 0; --uLive)
            pKind->Remove(0);
}

void CKSrvProjectiles::Update(IKTime* a_pTime)
{
    if (const auto* pTime = dynamic_cast<const CKTime*>(a_pTime))
        Step(pTime->GetDelta());
}

void CKSrvProjectiles::Step(float a_fDt)
{
    for (IKProjectileType* pKind : m_vpKinds)
    {
        if (!pKind)
            continue;
        for (std::uint8_t i = 0; i < pKind->GetLiveCount();)
        {
            pKind->Move(i, a_fDt);
            pKind->Collide(i);
            pKind->PlaceNode(i);
            // Counted after Collide, so the comparison below sees just what Remove did.
            const std::uint8_t uLive = pKind->GetLiveCount();
            if (pKind->IsFinished(i))
                pKind->Remove(i);
            // A removal moved the last live projectile into slot i; a kind
            // that kept it (nothing removed) goes on with the next.
            if (pKind->GetLiveCount() == uLive)
                ++i;
        }
    }
}

void CKSrvProjectiles::ReleaseLevel()
{
    // Stop needs the list that Clear empties, so it goes first.
    Stop();
    Clear();
}
