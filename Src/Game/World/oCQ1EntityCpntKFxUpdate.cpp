/*
 * Ties an entity to the legacy effect that spawned it and plays the entity's effect component on
 * that effect's orders. Spawning records the legacy object and registers for post-updates; each
 * post-update copies the legacy placement to the entity, then settles an end request that has come
 * due. A firing copies the placement first and then spawns the set-ups. Placement setters, spawns
 * and stops may destroy the component midway, so the methods that call them hold a life guard and
 * return false, after which a caller must touch no member.
 */
#include "Game/World/oCQ1EntityCpntKFxUpdate.h"

#include "Kernel/Memory/oLifeGuardedWalk.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Engine/Entities/Visual/oCEntityCpntFx.h"
#include "Game/World/oCQ1Entity.h"
#include "Game/World/oCQ1KFxData.h"
#include "Game/World/oQ1EntityBridge.h"
#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oSLogLevel.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/CTimeManager.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Scene/Effects/CTrailNodeFx.h"
#include "Legacy/Scene/Effects/IKNodeFx.h"
#include "Legacy/Scene/Effects/INodeFx.h"

#include <cmath>
#include <cstdio>
#include <vector>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntityCpntKFxUpdateSettings, oCQ1EntityCpntKFxUpdateSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntityCpntKFxUpdate, oCQ1EntityCpntKFxUpdate::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

static_assert(INodeFx::ClassWord == oCQ1EntityCpntKFxUpdate::NodeFxClassWord);
static_assert(IKNodeFx::ClassWord == oCQ1EntityCpntKFxUpdate::FxObjectClassWord);

void oCQ1EntityCpntKFxUpdateSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Korvel1 Fx Entity Update"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCQ1EntityCpntKFxUpdateSettings::oCQ1EntityCpntKFxUpdateSettings() : m_oFxPicker(this, oQ1FxCpntSettingsClass()) {}

bool oCQ1EntityCpntKFxUpdateSettings::Serialize(oISerializer& a_rSerializer)
{
    if (!oIEntityCpntSettings::Serialize(a_rSerializer) || !a_rSerializer.SerializeObject(&m_oFxPicker, nullptr))
        return false;
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // A file of minor 1 fills this flag and fails the next two tests, so the second flag and the
    // stop delay keep what they held, false and 0 in a fresh object. The order of the fields is
    // the stored order and must not change.
    if ((bWriting || uMinor >= 1) && !a_rSerializer.SerializeBool(&m_bKeepPlayingFirst, nullptr))
        return false;
    if ((bWriting || uMinor >= 2) && !a_rSerializer.SerializeBool(&m_bKeepPlayingSecond, nullptr))
        return false;
    if ((bWriting || uMinor >= 3) && !a_rSerializer.SerializeFloat(&m_fStopDelay, nullptr))
        return false;
    return true;
}

oIMetaClass* oCQ1EntityCpntKFxUpdateSettings::GetCpntMetaClass() const
{
    return oCQ1EntityCpntKFxUpdate::GetStaticMetaClass();
}

oIEntityCpnt* oCQ1EntityCpntKFxUpdateSettings::CreateCpnt() const { return new oCQ1EntityCpntKFxUpdate(this); }

// --- runtime -----------------------------------------------------------------

oCQ1EntityCpntKFxUpdate::~oCQ1EntityCpntKFxUpdate() = default;

float oCQ1EntityCpntKFxUpdate::SceneTime() const { return GetTime().m_fTotal; }

std::int32_t oCQ1EntityCpntKFxUpdate::LegacyClock()
{
    // The pages hold the time manager, not a time: its time is the clock.
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    const auto* pManager = pPages ? static_cast<const CTimeManager*>(pPages->GetTimeManager()) : nullptr;
    const IKTime* pTime = pManager ? pManager->GetTime() : nullptr;
    const float fMilliseconds = pTime ? pTime->GetRealTime() * 1000.0f : 0.0f;
    // Converting a float outside the integer's range is undefined, so NaN, infinity and magnitudes
    // from 2.0e9 up give 0. A real time of 12.5 s gives 12500; one of 2,000,000 s reaches the
    // limit and gives 0.
    return std::isfinite(fMilliseconds) && std::fabs(fMilliseconds) < 2.0e9f ? std::int32_t(fMilliseconds) : 0;
}

bool oCQ1EntityCpntKFxUpdate::FireKFxUpdate()
{
    if (m_pFxCpnt == nullptr)
        return true;
    // Stays set from the first firing on, and from then _OnActivate no longer activates the effect
    // component: the firings drive it.
    m_bFiredByLegacy = 1;
    if (!SyncFromLegacyFx())
        return false;
    // The placement just copied can leave the node dirty. It is refreshed before any spawn, so
    // that a spawn reading the node finds the effect's present place.
    if (m_pEntity && m_pEntity->GetNode().IsDirty())
        m_pEntity->GetNode().RefreshDirtyChain();
    ++m_uFirings;
    // A spawn's handlers may unresolve the effect component or resolve it
    // again (its set-ups go: the firing stops there, and set-ups built
    // meanwhile wait for the next one), or destroy the entity with both
    // components. Each set-up keeps its place of the firing's start.
    struct oSSetupAt
    {
        oCEntityCpntFxSetupRt* m_pRt;
        std::uint32_t m_uIndex;
    };
    std::vector<oSSetupAt> vSetups;
    std::vector<oSSetupAt*> vpSetups;
    vSetups.reserve(m_pFxCpnt->GetSetupRtCount());
    for (std::uint32_t i = 0; i < m_pFxCpnt->GetSetupRtCount(); ++i)
        vSetups.push_back(oSSetupAt{m_pFxCpnt->GetSetupRt(i), i});
    // Addresses are taken only once vSetups is complete; a push_back that made it grow would move
    // the items and leave these pointers dangling.
    for (oSSetupAt& r : vSetups)
        vpSetups.push_back(&r);
    const oCLifeGuard oAlive(GetLife());
    // Both flags are copied before the walk because Settings() reads through this component, which
    // a spawn may destroy.
    const bool bKeepFirst = Settings().m_bKeepPlayingFirst;
    const bool bKeepSecond = Settings().m_bKeepPlayingSecond;
    bool bStarted = false;
    bool bGone = false;
    // A walk cut short skips the log and the clock and returns whether this component still lives:
    // true if only the effect component's set-ups went, false if this component went too.
    if (!oWalkLifeGuarded(
            vpSetups.data(), std::uint32_t(vpSetups.size()), m_pFxCpnt->GetLife(),
            [](oSSetupAt& a_rAt) -> const oCLifeAnchor& { return a_rAt.m_pRt->GetLife(); },
            [&](oSSetupAt& a_rAt) -> bool {
                // Only places 0 and 1 can be kept. With three set-ups, the first flag set and
                // set-up 0 still playing, 0 is passed over while 1 and 2 spawn, and m_uEmissions
                // grows by up to 2.
                const bool bKeep = (a_rAt.m_uIndex == 0 && bKeepFirst) || (a_rAt.m_uIndex == 1 && bKeepSecond);
                if (bKeep && a_rAt.m_pRt->HasPlayingInstance())
                    return true;
                const oCEntityCpntFxSetupRt::oESpawn eSpawn = a_rAt.m_pRt->Spawn();
                // Tested before the counter below is touched, since that counter is a member of a
                // component the spawn may have destroyed.
                bGone = eSpawn == oCEntityCpntFxSetupRt::oESpawn::Gone || !oAlive.IsAlive();
                if (bGone)
                    return false;
                if (eSpawn == oCEntityCpntFxSetupRt::oESpawn::Spawned)
                {
                    ++m_uEmissions;
                    bStarted = true;
                }
                return true;
            }) ||
        bGone)
        return oAlive.IsAlive();
    // The effect component follows the new emissions (and lets itself be
    // deactivated once they have all ended), also when it was not activated.
    if (bStarted)
    {
        m_pFxCpnt->EnsureRegistered();
        LogStart();
    }
    // Also reached when no set-up spawned; only a firing cut short keeps the earlier time.
    m_iLastLegacyTime = LegacyClock();
    return true;
}

void oCQ1EntityCpntKFxUpdate::LogStart() const
{
    // Effects of the other family give null here and are not logged.
    const auto* pFx = m_pLegacyFx && m_pLegacyFx->IsKindOf(NodeFxClassWord) ? dynamic_cast<const INodeFx*>(m_pLegacyFx)
                                                                            : nullptr;
    if (pFx == nullptr)
        return;
    const oCString sKey = oCQ1KFxData::MakeKey(pFx->GetFxName(), pFx->GetFxNumber());
    char ac[128];
    // At most 127 characters and the terminator are written, so a long key is cut instead of
    // overrunning the buffer.
    std::snprintf(ac, sizeof ac, "%sEffect: %s plays\n", oSLogLevel::GetLabel(oSLogLevel::Info).GetText(),
                  sKey.GetText());
    oConsolePrint(ac);
}

bool oCQ1EntityCpntKFxUpdate::ClearEmissions()
{
    if (m_pFxCpnt == nullptr)
        return true;
    // A kill's end callbacks may unresolve the effect component (its set-ups
    // go) or destroy the entity, this component with it.
    const oCLifeGuard oAlive(GetLife());
    // The count and set-up are fetched again through m_pFxCpnt on each pass. That holds only
    // because the loop leaves at the first StopAll that returns false; the result then tells
    // whether this component survived.
    for (std::uint32_t i = 0; i < m_pFxCpnt->GetSetupRtCount(); ++i)
        if (!m_pFxCpnt->GetSetupRt(i)->StopAll(true))
            return oAlive.IsAlive();
    return true;
}

void oCQ1EntityCpntKFxUpdate::QueueKFxStop(bool a_bStop)
{
    // A newer request replaces a pending one, its stop choice and its time alike. With a delay of
    // 0.5, requests at 10.0 and 10.4 come due once, after 10.9, and a later false cancels an
    // earlier true.
    m_bStopWhenDue = a_bStop ? 1 : 0;
    m_bPending = 1;
    m_fFireTime = SceneTime();
}

bool oCQ1EntityCpntKFxUpdate::SyncFromLegacyFx()
{
    if (m_pLegacyFx == nullptr || m_pEntity == nullptr)
        return true;
    // Each setter tells the entity's listeners, which may destroy the entity
    // (and this component with it) or this component alone.
    const oCLifeGuard oAlive(GetLife());
    const auto* pHandle = static_cast<const KFxEntity*>(oQ1EntityHandleOf(m_pEntity));
    // The class words name the family; the casts are checked all the same.
    if (auto* pFx = m_pLegacyFx->IsKindOf(NodeFxClassWord) ? dynamic_cast<INodeFx*>(m_pLegacyFx) : nullptr)
    {
        // An effect that does not hold this entity has no placement for it, so the entity stays
        // where it is and the sync succeeds.
        if (!pFx->HasFxEntity(pHandle))
            return true;
        // Two-point mode: a trail's strip points for this entity.
        auto* pTrail = pFx->IsKindOf(CTrailNodeFx::ClassWord) ? dynamic_cast<CTrailNodeFx*>(pFx) : nullptr;
        if (m_bActivatedByLegacy && pTrail && IsActive())
        {
            const GfxVector3 vStart = pTrail->GetStripPointA(pHandle);
            const GfxVector3 vEnd = pTrail->GetStripPointB(pHandle);
            // PlaceBetween is static and reports only on the entity's setters; the guard adds the
            // case where a listener destroyed this component alone.
            return PlaceBetween(*m_pEntity, oCVec3(vStart.x, vStart.y, vStart.z), oCVec3(vEnd.x, vEnd.y, vEnd.z)) &&
                   oAlive.IsAlive();
        }
        const GfxMatrix oWorld = pFx->GetFxTransform(pHandle);
        const oCVec3 av3Rows[3] = {oCVec3(oWorld.m_vRight.x, oWorld.m_vRight.y, oWorld.m_vRight.z),
                                   oCVec3(oWorld.m_vUp.x, oWorld.m_vUp.y, oWorld.m_vUp.z),
                                   oCVec3(oWorld.m_vAt.x, oWorld.m_vAt.y, oWorld.m_vAt.z)};
        // The length of each basis row is the scale on that axis: a row (0, 2, 0) gives scale 2
        // and, divided by it, the unit row (0, 1, 0).
        const oCVec3 v3Scale(av3Rows[0].Length(), av3Rows[1].Length(), av3Rows[2].Length());
        if (!m_pEntity->SetPosition(oCVec3(oWorld.m_vPos.x, oWorld.m_vPos.y, oWorld.m_vPos.z), "") ||
            !oAlive.IsAlive())
            return false;
        // A row of length zero cannot be normalized, so the entity keeps its former orientation;
        // the zero scale is still applied below.
        if (v3Scale.m_fX > 0.0f && v3Scale.m_fY > 0.0f && v3Scale.m_fZ > 0.0f)
        {
            oCQuaternion qOrientation;
            qOrientation.SetFromRows(av3Rows[0] / v3Scale.m_fX, av3Rows[1] / v3Scale.m_fY, av3Rows[2] / v3Scale.m_fZ);
            if (!m_pEntity->SetOrientation(qOrientation) || !oAlive.IsAlive())
                return false;
        }
        return m_pEntity->SetScale(v3Scale) && oAlive.IsAlive();
    }
    if (auto* pFx = m_pLegacyFx->IsKindOf(FxObjectClassWord) ? dynamic_cast<IKNodeFx*>(m_pLegacyFx) : nullptr)
    {
        // This kind of effect refers to a single entity, which may by now be another one.
        if (pFx->GetFxEntity() != pHandle)
            return true;
        if (!m_pEntity->SetPosition(pFx->GetFxPosition(), "") || !oAlive.IsAlive())
            return false;
        const oCVec3 v3Direction = pFx->GetFxDirection();
        // The limit is on the squared length, about 1.7e-3 in length. A shorter direction keeps
        // the former orientation, whereas PlaceBetween falls back to the identity.
        if (oCVec3::Dot(v3Direction, v3Direction) > 3e-6f)
        {
            oCVec3 v3Unit = v3Direction;
            v3Unit.Normalize();
            oCQuaternion qOrientation;
            qOrientation.SetShortestArc(oCVec3(0.0f, 1.0f, 0.0f), v3Unit, oCVec3(1.0f, 0.0f, 0.0f));
            if (!m_pEntity->SetOrientation(qOrientation))
                return false;
        }
    }
    return oAlive.IsAlive();
}

bool oCQ1EntityCpntKFxUpdate::PlaceBetween(oCEntity& a_rEntity, const oCVec3& a_v3Start, const oCVec3& a_v3End)
{
    // Points (1, 0, 0) and (3, 0, 0) give the middle (2, 0, 0), a squared length of 4 and the
    // direction (1, 0, 0), so the up axis makes a quarter turn.
    const oCVec3 v3Middle = (a_v3Start + a_v3End) * 0.5f;
    oCVec3 v3Direction = a_v3End - a_v3Start;
    const float fLength2 = oCVec3::Dot(v3Direction, v3Direction);
    // Points that are not numbers (or too far apart for a float) move nothing.
    if (!std::isfinite(v3Middle.m_fX) || !std::isfinite(v3Middle.m_fY) || !std::isfinite(v3Middle.m_fZ) ||
        !std::isfinite(fLength2))
        return true;
    if (!a_rEntity.SetPosition(v3Middle, ""))
        return false;
    oCQuaternion qOrientation;
    qOrientation.SetIdentity();
    if (fLength2 > 3e-6f)
    {
        v3Direction.Normalize();
        qOrientation.SetShortestArc(oCVec3(0.0f, 1.0f, 0.0f), v3Direction, oCVec3(1.0f, 0.0f, 0.0f));
    }
    return a_rEntity.SetOrientation(qOrientation);
}

void oCQ1EntityCpntKFxUpdate::_OnSpawn(oCEntity& a_rEntity)
{
    oIEntityCpnt::_OnSpawn(a_rEntity);
    IKBaseClass* pObject = oQ1LegacyObjectOf(&a_rEntity);
    // With a legacy object of neither family, or none, the component stays unlinked and asks for
    // no post-update.
    if (pObject && (pObject->IsKindOf(NodeFxClassWord) || pObject->IsKindOf(FxObjectClassWord)))
    {
        m_pLegacyFx = pObject;
        _RegisterPostUpdate(PostUpdatePriority);
        m_bRegistered = 1;
    }
}

void oCQ1EntityCpntKFxUpdate::_OnDespawn()
{
    if (m_pLegacyFx)
    {
        // The handle is derived from m_pEntity, so the legacy effect is told before the base class
        // despawns.
        const auto* pHandle = static_cast<const KFxEntity*>(oQ1EntityHandleOf(m_pEntity));
        if (auto* pNodeFx = dynamic_cast<INodeFx*>(m_pLegacyFx))
            pNodeFx->ForgetFxEntity(pHandle);
        else if (auto* pFxObject = dynamic_cast<IKNodeFx*>(m_pLegacyFx); pFxObject && pFxObject->GetFxEntity() == pHandle)
            pFxObject->ForgetFxEntity();
        m_pLegacyFx = nullptr;
    }
    // Kept apart from the link test because ClearLegacyFx may have dropped the link earlier while
    // the registration still stands.
    if (m_bRegistered)
    {
        _UnregisterPostUpdate();
        m_bRegistered = 0;
    }
    oIEntityCpnt::_OnDespawn();
}

void oCQ1EntityCpntKFxUpdate::_ResolveLinks()
{
    oIEntityCpnt::_ResolveLinks();
    // The picker finds only components of the Fx class.
    m_pFxCpnt = static_cast<oCEntityCpntFx*>(Settings().m_oFxPicker.Resolve(m_pEntity, oQ1FxCpntClass()));
}

void oCQ1EntityCpntKFxUpdate::_UnresolveLinks() { oIEntityCpnt::_UnresolveLinks(); }

void oCQ1EntityCpntKFxUpdate::_OnActivate()
{
    if (m_pFxCpnt && !m_bFiredByLegacy && !m_pFxCpnt->IsActive())
        m_pFxCpnt->RequestActivate();
}

void oCQ1EntityCpntKFxUpdate::_OnDeactivate()
{
    if (m_pFxCpnt && m_pFxCpnt->IsActive())
        m_pFxCpnt->RequestDeactivate();
    m_iLastLegacyTime = LegacyClock();
}

void oCQ1EntityCpntKFxUpdate::OnPostUpdate(const oSTime& a_rTime)
{
    // False can mean this component is gone, so not even the pending flag may be read afterwards.
    if (!SyncFromLegacyFx())
        return;
    // The comparison is strict: queued at 20.0 with a delay of 0.25, the request still waits at
    // 20.25 and is settled at the first later time.
    if (!m_bPending || !(a_rTime.m_fTotal - m_fFireTime > Settings().m_fStopDelay))
        return;
    if (m_bStopWhenDue)
    {
        // Counted before the stop, which may destroy this component.
        ++m_uStops;
        if (!ClearEmissions())
            return;
        m_bStopWhenDue = 0;
    }
    // An end request without a stop comes straight here: emissions are not cleared, but the
    // component is still deactivated, and _OnDeactivate passes that on to the effect component.
    m_bPending = 0;
    // Deactivation comes last, after the request is settled, and is not started again while one is
    // under way.
    if (IsActive() && !IsDeactivating())
        Deactivate();
}
