/*
 * Drives the level's squads and fills the pools their enemies come from. The life finds its group
 * through a checked cast, and its start, restart, stop and update all go through ForSquads, which
 * passes over children that are not squads. The squads share two pieces of state with the group:
 * the suspended bit, mirrored in their own frozen bit, and the count to beat, summed on each
 * update for the game manager. A squad call can destroy squads or the group, so code after such a
 * call relies on guards or on the walk's result.
 */
#include "Legacy/Gameplay/Enemies/CKGrpEnemy.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Enemies/IKHkEnemy.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
// The number pairs must match each class's category and ClassId, which also make its class word:
// 39 * 64 + 4 = 2500 for the group.
const CKTClassRegistration<CKGrpEnemy> s_oEnemyGroupRegistration(4, 39);
const CKTClassRegistration<CKGrpEnemyLife> s_oEnemyGroupLifeRegistration(5, 24);
const CKTClassRegistration<CKGrpPoolSquad> s_oPoolRegistration(4, 44);

// True outside the range from KSaveCheckpoint to KSaveOptions, both ends excluded.
bool EnemyKindSaved(int a_iKind)
{
    return a_iKind < KSaveCheckpoint || a_iKind > KSaveOptions;
}

// The bounds are inclusive, so a point exactly on a face counts as inside.
bool InsideSquadBox(const CSBox& a_rBox, const KV3d& h)
{
    return a_rBox.m_v3Min.x <= h.x && h.x <= a_rBox.m_v3Max.x && a_rBox.m_v3Min.y <= h.y && h.y <= a_rBox.m_v3Max.y &&
           a_rBox.m_v3Min.z <= h.z && h.z <= a_rBox.m_v3Max.z;
}
} // namespace

CKGrpSquad* CKGrpEnemy::AsSquad(IKBaseGroup* a_pGroup)
{
    return a_pGroup && a_pGroup->IsKindOf(CKGrpSquad::ClassWord) ? dynamic_cast<CKGrpSquad*>(a_pGroup) : nullptr;
}

std::uint32_t CKGrpEnemy::RemainingEnemies(CKGrpSquad& a_rSquad)
{
    // The byte is read as signed: 0xFF is -1 and sums the pools, 0xFE is -2 and yields 0.
    const std::int8_t iState = std::int8_t(a_rSquad.m_u8SquadState);
    if (iState < -1)
        return 0;
    const bool bInPlay = a_rSquad.IsActive();
    auto fnPool = [&](int i) -> std::uint32_t {
        const CSSquadPool& r = a_rSquad.m_vPools[std::size_t(i)];
        std::uint32_t uCount = a_rSquad.CountLive(i);
        // With a limit of 10, 4 taken and 3 live, the pool counts 3 + 6 = 9. With 12 taken the
        // room is 0, as the test stops the unsigned sum from wrapping.
        if (r.m_i16Max >= 0)
            uCount += int(r.m_i16Max) > int(r.m_u16Taken) ? std::uint32_t(int(r.m_i16Max) - int(r.m_u16Taken)) : 0u;
        else if (!bInPlay)
            uCount += r.m_u8InPlay;
        return uCount;
    };
    // A slot number that is no pool of the squad counts 0 instead of indexing past the table.
    if (iState >= 0)
        return a_rSquad.IsPool(iState) ? fnPool(iState) : 0u;
    std::uint32_t uSum = 0;
    for (std::size_t i = 0; i < a_rSquad.m_vPools.size(); ++i)
        uSum += fnPool(int(i));
    return uSum;
}

void CKGrpEnemy::SetFrozen(bool a_bOn)
{
    m_u32Flags = a_bOn ? m_u32Flags | FlagSuspended : m_u32Flags & ~FlagSuspended;
    // Nothing is called out; nothing of the group is touched after.
    (void)ForSquads([a_bOn](CKGrpSquad& r) {
        r.m_u16SquadFlags = a_bOn ? std::uint16_t(r.m_u16SquadFlags | CKGrpSquad::FlagFrozen)
                                  : std::uint16_t(r.m_u16SquadFlags & ~CKGrpSquad::FlagFrozen);
    });
}

void CKGrpEnemy::MarkChildren(bool a_bOn)
{
    // The guard ends the walk after 65536 children, so a list linked into a loop cannot hang it.
    std::uint32_t uGuard = 0;
    for (IKBaseGroup* p = m_pFirstChild; p && uGuard < 0x10000u; p = p->m_pNextGroup, ++uGuard)
        p->m_u32Flags = a_bOn ? p->m_u32Flags | FlagMark : p->m_u32Flags & ~FlagMark;
}

int CKGrpEnemyLife::DeclareSave(int a_iKind)
{
    KRegisterForSave(this);
    if (m_pGroup)
        m_pGroup->DeclareSave(a_iKind);
    return 1;
}

int CKGrpEnemyLife::Load(IKFile* a_pFile, int a_iKind)
{
    return LoadOfGroup(a_pFile, a_iKind, CKGrpEnemy::ClassWord);
}

CKGrpEnemy* CKGrpEnemyLife::GetEnemyGroup() const
{
    return m_pGroup && m_pGroup->IsKindOf(CKGrpEnemy::ClassWord) ? dynamic_cast<CKGrpEnemy*>(m_pGroup) : nullptr;
}

void CKGrpEnemyLife::Start()
{
    CKGrpEnemy* pGroup = GetEnemyGroup();
    if (!pGroup)
        return;
    // Thawing comes first, so the squads start with their frozen bit cleared.
    pGroup->SetFrozen(false);
    // The life touches nothing of the group after the walk.
    (void)pGroup->ForSquads([](CKGrpSquad& r) { r.Start(); });
}

void CKGrpEnemyLife::Restart()
{
    if (CKGrpEnemy* pGroup = GetEnemyGroup())
        (void)pGroup->ForSquads([](CKGrpSquad& r) {
            (void)r.Restart(); // a squad that went is passed over
        });
}

void CKGrpEnemyLife::Stop()
{
    if (CKGrpEnemy* pGroup = GetEnemyGroup())
        (void)pGroup->ForSquads([](CKGrpSquad& r) {
            (void)r.Stop(); // a teardown goes on
        });
}

void CKGrpEnemyLife::Update(IKTime* a_pTime)
{
    CKGrpEnemy* pGroup = GetEnemyGroup();
    if (!pGroup)
        return;
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    // Without a hero group the zone tests use the world origin.
    const KV3d h = pHeroes ? pHeroes->GetLeaderPosition() : KV3d{};
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    const float fDelta = pTime ? pTime->GetDelta() : 0.0f;
    // Read once before the walk, so a squad that freezes the group during its update takes effect
    // on the next one.
    const bool bSuspended = (pGroup->m_u32Flags & CKGrpEnemy::FlagSuspended) != 0;
    std::uint32_t uToBeat = 0;
    // A squad's update may release or destroy squads (itself too: its zone
    // is not checked then) or the group (the count is not given).
    const bool bAlive = pGroup->ForSquads([&](CKGrpSquad& r) {
        // Counted before the suspended test and before the squad's own update: frozen squads still
        // count, and kills made in this update show in the next total.
        uToBeat += CKGrpEnemy::RemainingEnemies(r);
        if (bSuspended)
            return;
        if (InsideSquadBox(r.m_oZone2, h))
            r.Update(a_pTime);
        else if (r.IsActive())
        {
            // The guard is taken before the update because the squad itself may be gone
            // afterwards.
            const oCLifeGuard oSquad(r.m_oLife);
            r.Update(a_pTime);
            if (oSquad.IsAlive())
                (void)r.CheckVisibility(); // the squad's last call: one that went is passed over
        }
        else
            r.m_fIdleTime += fDelta;
    });
    if (!bAlive)
        return;
    if (auto* pManager = KFindInPages<CKTorvikGameManager>(&CKYellowPages::GetGameManager))
        pManager->m_u32EnemiesToBeat = uToBeat;
}

int CKGrpPoolSquad::DeclareSave(int a_iKind)
{
    if (EnemyKindSaved(a_iKind))
    {
        KRegisterForSave(this);
        if (m_pPoolObject)
            m_pPoolObject->DeclareSave(a_iKind);
    }
    return IKGroup<IKHook>::DeclareSave(a_iKind);
}

int CKGrpPoolSquad::Save(IKFile* a_pFile, int a_iKind)
{
    if (EnemyKindSaved(a_iKind))
        KWriteObjectRef(a_pFile, m_pPoolObject);
    return 1;
}

int CKGrpPoolSquad::Load(IKFile* a_pFile, int a_iKind)
{
    if (!EnemyKindSaved(a_iKind))
        return 1;
    // Only the level kind carries the group record, which must be consumed before the pool's own
    // fields.
    if (a_iKind == KSaveLevel && !IKGroup<IKHook>::Load(a_pFile, a_iKind))
        return 0;
    // Both four-byte values are checked for at once, so a short record fails before the kind index
    // is overwritten.
    return KRecordHolds(a_pFile, 8) && KReadValue(a_pFile, m_iPoolKind) &&
                   KReadKindRef(a_pFile, m_pPoolObject, IKSerializable::ClassWord)
               ? 1
               : 0;
}

int CKGrpPoolSquad::Prepare(int a_iKind)
{
    if (!IKGroup<IKHook>::Prepare(a_iKind))
        return 0;
    // A spawn reaches the game layer, which may take hooks out of the pool,
    // destroy them or let the pool go: the preparation stops then.
    return WalkHooks([this](IKHook& r) {
               // The index is stamped before the spawn, since the hook may no longer exist after
               // it. Hooks that already have an entity are stamped too.
               if (auto* pEnemy = r.IsKindOf(IKHkEnemy::ClassWord) ? dynamic_cast<IKHkEnemy*>(&r) : nullptr)
                   pEnemy->m_iEnemyIndex = m_iPoolKind;
               if (!r.m_pEntity)
                   r.SpawnEntity();
               return true;
           })
               ? 1
               : 0;
}
