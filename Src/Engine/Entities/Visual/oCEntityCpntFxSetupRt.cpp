#include "Engine/Entities/Visual/oCEntityCpntFxSetupRt.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Memory/oCLifeGuardArray.h"
#include "Engine/Entities/Visual/oCEntityCpntFx.h"
#include "Engine/Entities/Visual/oCEntityCpntFxSetup.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Vfx/Effects/oCScheduledVfx.h"
#include "Engine/Vfx/Effects/oCVFxSettingsGo.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"
#include "Engine/World/GameObjects/oIGameNamedEventReceiver.h"

#include <cmath>
#include <vector>

namespace
{
// A row's length can divide it: above the divisor floor and finite.
bool FxRowUsable(float a_fLength) { return std::isfinite(a_fLength) && a_fLength >= 1e-7f; }

bool FxSame(const oCVec3& a_v3A, const oCVec3& a_v3B)
{
    return a_v3A.m_fX == a_v3B.m_fX && a_v3A.m_fY == a_v3B.m_fY && a_v3A.m_fZ == a_v3B.m_fZ;
}

void FxDrawTriad(oIDebugDrawer& a_rDrawer, const oCMatrix4& a_rm4)
{
    const oCVec3 v3Origin = a_rm4.GetTranslation();
    const oCColor acColors[3] = {oCColor(1, 0, 0, 1), oCColor(0, 1, 0, 1), oCColor(0, 0, 1, 1)};
    for (int i = 0; i < 3; ++i)
        a_rDrawer.DrawLine(v3Origin, v3Origin + a_rm4.GetRow(i) * 0.25f, acColors[i], 0.1f);
}
} // namespace

void oCEntityCpntFxSetupRt::Bind(const oCEntityCpntFxSetup* a_pSetup, oCEntityCpntFx* a_pCpnt)
{
    m_pSetup = a_pSetup;
    m_pCpnt = a_pCpnt;
    const oCEntity* pEntity = a_pCpnt ? a_pCpnt->GetEntity() : nullptr;
    if (a_pSetup)
    {
        m_oLocator.Bind(pEntity, &a_pSetup->m_oLocator);
        m_oTargetLocator.Bind(pEntity, &a_pSetup->m_oTargetLocator);
    }
}

void oCEntityCpntFxSetupRt::Unbind()
{
    for (std::uint32_t i = m_vpInstances.Count(); i > 0; --i)
        LetGo(*m_vpInstances[i - 1]);
    m_vpInstances.Clear();
    m_vpEntries.clear();
    m_oLocator.Reset();
    m_oTargetLocator.Reset();
    m_pSetup = nullptr;
    m_pCpnt = nullptr;
}

void oCEntityCpntFxSetupRt::ComputeTransforms(oCMatrix4& a_rm4Source, oCMatrix4& a_rm4Target) const
{
    m_oLocator.ApplyTransform(a_rm4Source, true);
    m_oTargetLocator.ApplyTransform(a_rm4Target, true);
}

void oCEntityCpntFxSetupRt::Decompose(const oCMatrix4& a_rm4, oCVec3& a_rv3Position, oCQuaternion& a_rqRotation,
                                      oCVec3& a_rv3Scale)
{
    a_rv3Position = a_rm4.GetTranslation();
    oCVec3 av3Rows[3];
    float afLengths[3];
    bool abUsable[3];
    std::uint32_t uUsable = 0;
    for (int i = 0; i < 3; ++i)
    {
        av3Rows[i] = a_rm4.GetRow(i);
        afLengths[i] = av3Rows[i].Length();
        abUsable[i] = FxRowUsable(afLengths[i]);
        if (abUsable[i])
        {
            av3Rows[i] = av3Rows[i] * (1.0f / afLengths[i]);
            ++uUsable;
        }
        else
            afLengths[i] = 0.0f;
    }
    a_rv3Scale = oCVec3(afLengths[0], afLengths[1], afLengths[2]);
    if (uUsable < 2)
    {
        a_rqRotation.SetIdentity();
        return;
    }
    // One unusable row: the other two give it (a right-handed basis).
    if (!abUsable[0])
        av3Rows[0] = oCVec3::Cross(av3Rows[1], av3Rows[2]);
    else if (!abUsable[1])
        av3Rows[1] = oCVec3::Cross(av3Rows[2], av3Rows[0]);
    else if (!abUsable[2])
        av3Rows[2] = oCVec3::Cross(av3Rows[0], av3Rows[1]);
    a_rqRotation.SetFromRows(av3Rows[0], av3Rows[1], av3Rows[2]);
    if (!std::isfinite(a_rqRotation.m_fX) || !std::isfinite(a_rqRotation.m_fY) || !std::isfinite(a_rqRotation.m_fZ) ||
        !std::isfinite(a_rqRotation.m_fW))
        a_rqRotation.SetIdentity();
}

oCEntityCpntFxSetupRt::oESpawn oCEntityCpntFxSetupRt::Spawn()
{
    if (m_pSetup == nullptr)
        return oESpawn::NotSpawned;
    oCVFxSettingsGo* pEffect = m_pSetup->m_oEffect.Get();
    if (pEffect == nullptr || !pEffect->IsRegistered())
        return oESpawn::NotSpawned;
    oCMatrix4 m4Source, m4Target;
    ComputeTransforms(m4Source, m4Target);
    oCScheduledVfxParam oSpawn;
    Decompose(m4Source, oSpawn.m_v3Position, oSpawn.m_qRotation, oSpawn.m_v3Scale);
    oSpawn.m_v3Target = m4Target.GetTranslation();
    oSpawn.m_pAttachment = nullptr;
    oSpawn.m_iStartMode = 2;
    // The spawn's handlers may end this runtime: nothing of it is touched then.
    const oCLifeGuard oAlive(m_oLife);
    oCScheduledVfx* pInstance = pEffect->GetPool().Spawn(oSpawn);
    if (!oAlive.IsAlive())
        return oESpawn::Gone;
    if (pInstance == nullptr)
        return oESpawn::NotSpawned;
    Track(pInstance);
    return oESpawn::Spawned;
}

bool oCEntityCpntFxSetupRt::HasPlayingInstance() const
{
    // A plain walk: IsPlaying only reads the instance's flag (it is neither
    // virtual nor overridden), so nothing is called that could change the
    // list.
    for (const oCScheduledVfx* p : m_vpInstances)
        if (p->IsPlaying())
            return true;
    return false;
}

void oCEntityCpntFxSetupRt::Track(oCScheduledVfx* a_pInstance)
{
    if (a_pInstance == nullptr || m_vpInstances.Find(a_pInstance))
        return;
    a_pInstance->SetInstanceOwner(this);
    a_pInstance->AddEndCallback(this, &OnInstanceEnded);
    m_vpInstances.Add(a_pInstance);
    m_vpEntries.push_back(std::make_unique<oCLifeAnchor>());
}

void oCEntityCpntFxSetupRt::Untrack(const oCLifeAnchor& a_rEntry)
{
    for (std::uint32_t i = 0; i < m_vpInstances.Count(); ++i)
        if (m_vpEntries[i].get() == &a_rEntry)
        {
            m_vpInstances.RemoveAt(i);
            m_vpEntries.erase(m_vpEntries.begin() + i);
            return;
        }
}

void oCEntityCpntFxSetupRt::LetGo(oCScheduledVfx& a_rInstance)
{
    a_rInstance.RemoveEndCallback(this, &OnInstanceEnded);
    if (a_rInstance.GetInstanceOwner() == this)
        a_rInstance.SetInstanceOwner(nullptr);
}

void oCEntityCpntFxSetupRt::OnInstanceEnded(void* a_pThis, oCScheduledVfx& a_rInstance)
{
    auto* pThis = static_cast<oCEntityCpntFxSetupRt*>(a_pThis);
    std::uint32_t uIndex;
    if (pThis->m_vpInstances.Find(&a_rInstance, &uIndex))
    {
        pThis->m_vpInstances.RemoveAt(uIndex);
        pThis->m_vpEntries.erase(pThis->m_vpEntries.begin() + uIndex);
    }
    if (a_rInstance.GetInstanceOwner() == pThis)
        a_rInstance.SetInstanceOwner(nullptr);
}

void oCEntityCpntFxSetupRt::AdoptInstance(oCScheduledVfx* a_pInstance)
{
    if (a_pInstance == nullptr)
        return;
    if (m_pCpnt)
        m_pCpnt->EnsureRegistered();
    Track(a_pInstance);
}

bool oCEntityCpntFxSetupRt::StopAll(bool a_bKill)
{
    // A stop may end other tracked instances through their callbacks, let
    // them go, and spawn again: the walk goes over the instances tracked at
    // its start, each guarded on its tracking and on its play before any
    // call, so one that left the list (ended, let go, even if tracked again
    // since) is passed over, and so is one that ended and was spawned again
    // (another play in its storage). A callback or an end receiver may also
    // end this runtime (its component unresolved, or destroyed with its
    // entity): the walk ends at once.
    const oCLifeGuard oAlive(m_oLife);
    const std::uint32_t uCount = m_vpInstances.Count();
    std::vector<oCScheduledVfx*> vpWalk(uCount);
    std::vector<const oCLifeAnchor*> vpEntries(uCount);
    oCLifeGuardArray oTracked(uCount);
    oCLifeGuardArray oPlays(uCount);
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        vpWalk[i] = m_vpInstances[i];
        vpEntries[i] = m_vpEntries[i].get();
        oTracked.Guard(i, *vpEntries[i]);
        oPlays.Guard(i, vpWalk[i]->GetPlayLife());
    }
    const oCString sEnd("end");
    for (std::uint32_t i = uCount; i > 0; --i)
    {
        if (!oTracked.IsAlive(i - 1) || !oPlays.IsAlive(i - 1))
            continue;
        oCScheduledVfx* pInstance = vpWalk[i - 1];
        if (a_bKill)
        {
            const bool bStays = pInstance->Stop(true);
            if (!oAlive.IsAlive())
                return false;
            if (!bStays)
            {
                // A runtime destroyed it: nothing of it is touched.
                if (oTracked.IsAlive(i - 1))
                    Untrack(*vpEntries[i - 1]);
                continue;
            }
            // One that was not playing ran no callback: it leaves all the
            // same. One spawned again in its storage meanwhile is another
            // play, and stays.
            if (oPlays.IsAlive(i - 1) && oTracked.IsAlive(i - 1))
            {
                Untrack(*vpEntries[i - 1]);
                LetGo(*pInstance);
            }
        }
        else if (pInstance->HasTimelineEvent(sEnd))
        {
            // The instance hands the event to its receivers (their walk
            // ends when one destroys the instance).
            pInstance->ReceiveNamedEvent(oCGameNamedEvent(sEnd));
            if (!oAlive.IsAlive())
                return false;
        }
        else
        {
            LetGo(*pInstance);
            Untrack(*vpEntries[i - 1]);
            // Let go already: whether it went with its stop changes nothing here.
            (void)pInstance->Stop(false);
            if (!oAlive.IsAlive())
                return false;
        }
    }
    return true;
}

oCEntityCpntFxSetupRt::oEFollow oCEntityCpntFxSetupRt::Follow()
{
    if (m_pSetup != nullptr && !m_pSetup->m_bDetached && !m_vpInstances.IsEmpty())
    {
        oCMatrix4 m4Source, m4Target;
        ComputeTransforms(m4Source, m4Target);
        oCVec3 v3Position, v3Scale;
        oCQuaternion qRotation;
        Decompose(m4Source, v3Position, qRotation, v3Scale);
        const oCVec3 v3Target = m4Target.GetTranslation();
        // The instances of now, last first, each by its tracking and its
        // play: a target's runtimes may end, let go or destroy other
        // instances (passed over, also when one was tracked again since or
        // another play was spawned in one's storage), track new ones (they
        // wait for the next frame), or end this runtime (the walk ends and
        // says so).
        const oCLifeGuard oAlive(m_oLife);
        const std::uint32_t uCount = m_vpInstances.Count();
        std::vector<oCScheduledVfx*> vpWalk(uCount);
        oCLifeGuardArray oTracked(uCount);
        oCLifeGuardArray oPlays(uCount);
        for (std::uint32_t i = 0; i < uCount; ++i)
        {
            const std::uint32_t uFrom = uCount - 1 - i;
            vpWalk[i] = m_vpInstances[uFrom];
            oTracked.Guard(i, *m_vpEntries[uFrom]);
            oPlays.Guard(i, vpWalk[i]->GetPlayLife());
        }
        for (std::uint32_t i = 0; i < uCount; ++i)
        {
            if (!oTracked.IsAlive(i) || !oPlays.IsAlive(i))
                continue;
            // A runtime that destroyed the instance: nothing of it is
            // touched.
            const bool bStays = vpWalk[i]->SetTargetPosition(v3Target);
            if (!oAlive.IsAlive())
                return oEFollow::Gone;
            if (bStays)
                Place(*vpWalk[i], v3Position, qRotation, v3Scale);
        }
    }
    return m_vpInstances.IsEmpty() ? oEFollow::NoInstance : oEFollow::Tracking;
}

void oCEntityCpntFxSetupRt::Place(oCScheduledVfx& a_rInstance, const oCVec3& a_rv3Position,
                                  const oCQuaternion& a_rqRotation, const oCVec3& a_rv3Scale)
{
    oCBasic3dGraphNode* pNode = a_rInstance.GetNode();
    if (pNode == nullptr)
        return;
    bool bDirty = false;
    if (!FxSame(pNode->m_v3Translation, a_rv3Position))
    {
        pNode->m_v3Translation = a_rv3Position;
        bDirty = true;
    }
    const oCQuaternion& q = pNode->m_qRotation;
    if (q.m_fX != a_rqRotation.m_fX || q.m_fY != a_rqRotation.m_fY || q.m_fZ != a_rqRotation.m_fZ ||
        q.m_fW != a_rqRotation.m_fW)
    {
        pNode->m_qRotation = a_rqRotation;
        bDirty = true;
    }
    if (!FxSame(pNode->m_v3Scale, a_rv3Scale))
    {
        pNode->m_v3Scale = a_rv3Scale;
        bDirty = true;
    }
    if (bDirty)
        pNode->MarkDirty();
}

void oCEntityCpntFxSetupRt::DebugDraw(oIDebugDrawer& a_rDrawer) const
{
    if (m_pSetup == nullptr)
        return;
    const oCVFxSettingsGo* pEffect = m_pSetup->m_oEffect.Get();
    if (pEffect == nullptr || !pEffect->IsRegistered())
        return;
    oCMatrix4 m4Source, m4Target;
    ComputeTransforms(m4Source, m4Target);
    FxDrawTriad(a_rDrawer, m4Source);
    FxDrawTriad(a_rDrawer, m4Target);
    pEffect->DebugDrawAt(a_rDrawer, m4Source);
}
