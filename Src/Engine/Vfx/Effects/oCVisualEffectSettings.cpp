/*
 * Forwards bounds, debug drawing and name lookups from an effect's list of settings, and playback
 * calls from a pool to the runtimes made from such a list. The pool keeps two parallel records,
 * the base's runtime list and its own held entries, which the add and remove hooks keep in step.
 * Node, scene and context are remembered so that a runtime added later receives what the earlier
 * ones were given. Operations that call into runtimes go through one guarded walk, because such a
 * call may change the pool or destroy it.
 */
#include "Engine/Vfx/Effects/oCVisualEffectSettings.h"
#include "Kernel/Memory/oCLifeGuardArray.h"

#include "Common/Reflection/oMetaMemberRegistration.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oCVisualEffectSettings, oCVisualEffectSettings::ClassId, oIRsSettingsGroup,
                            oEMetaRoute::Virtual)

void oCVisualEffectSettings::RegisterMembers(oCMetaClass* a_pClass) { a_pClass->SetLabel(oSStringRef("Visual effect")); }

// Linear search in list order, so of two settings with the same name the earlier one is found.
std::int32_t oCVisualEffectSettings::FindByName(const oCString& a_rsName) const
{
    for (std::uint32_t i = 0; i < m_vpSettings.Count(); ++i)
        if (Get(i)->m_sName == a_rsName)
            return static_cast<std::int32_t>(i);
    return -1;
}

namespace
{
// Exact comparison with zero: a box that has shrunk to the origin counts as all zero too, so the
// merge below treats it as not yet filled.
bool IsAllZero(const oSVfxBounds& a_rBounds)
{
    return a_rBounds.m_v3Min.m_fX == 0.0f && a_rBounds.m_v3Min.m_fY == 0.0f && a_rBounds.m_v3Min.m_fZ == 0.0f &&
           a_rBounds.m_v3Max.m_fX == 0.0f && a_rBounds.m_v3Max.m_fY == 0.0f && a_rBounds.m_v3Max.m_fZ == 0.0f;
}

// The box of the eight corners carried through the matrix; an empty box
// stays empty.
void TransformBox(const oCMatrix4& a_rm4, oCVec3& a_rv3Min, oCVec3& a_rv3Max)
{
    // An axis whose minimum exceeds its maximum marks an empty box. Carrying its corners through
    // the loop would turn it into a real box, so it is left as it came. A flat box, with minimum
    // equal to maximum, is still transformed.
    if (a_rv3Min.m_fX > a_rv3Max.m_fX || a_rv3Min.m_fY > a_rv3Max.m_fY || a_rv3Min.m_fZ > a_rv3Max.m_fZ)
        return;
    // Starts inside out, so that the first transformed corner sets both ends on each axis.
    oCVec3 v3Min(FLT_MAX, FLT_MAX, FLT_MAX), v3Max(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    // The three low bits of i choose the maximum (set) or minimum (clear) for X, Y and Z. For
    // example i = 5, binary 101, takes maximum X, minimum Y and maximum Z. All eight are needed
    // because a rotation can make any corner the outermost.
    for (int i = 0; i < 8; ++i)
    {
        const oCVec3 v3Corner((i & 1) ? a_rv3Max.m_fX : a_rv3Min.m_fX, (i & 2) ? a_rv3Max.m_fY : a_rv3Min.m_fY,
                              (i & 4) ? a_rv3Max.m_fZ : a_rv3Min.m_fZ);
        const oCVec3 v3 = a_rm4.TransformPoint(v3Corner);
        v3Min = oCVec3(std::min(v3Min.m_fX, v3.m_fX), std::min(v3Min.m_fY, v3.m_fY), std::min(v3Min.m_fZ, v3.m_fZ));
        v3Max = oCVec3(std::max(v3Max.m_fX, v3.m_fX), std::max(v3Max.m_fY, v3.m_fY), std::max(v3Max.m_fZ, v3.m_fZ));
    }
    a_rv3Min = v3Min;
    a_rv3Max = v3Max;
}
} // namespace

void oCVisualEffectSettings::ComputeBounds(const oCMatrix4& a_rm4Transform, oSVfxBounds& a_rBounds) const
{
    // A lone setting keeps its own transform, and so a box that may be rotated. Merging would
    // flatten it to an axis-aligned box and lose that fit.
    if (m_vpSettings.Count() == 1)
    {
        Get(0)->ComputeBounds(a_rm4Transform, a_rBounds);
        return;
    }
    oSVfxBounds oMerged;
    for (std::uint32_t i = 0; i < m_vpSettings.Count(); ++i)
    {
        oSVfxBounds oOne;
        Get(i)->ComputeBounds(a_rm4Transform, oOne);
        // Boxes can only be merged in one common space, so each is first carried through the
        // transform its setting left. A box from (0,0,0) to (1,1,1) under a shift of 5 along X
        // becomes (5,0,0) to (6,1,1).
        TransformBox(oOne.m_m4Transform, oOne.m_v3Min, oOne.m_v3Max);
        // While nothing is merged yet, the box is taken over whole. Merging with the zero box
        // would pull the result to the origin: the box from 5 to 6 above would grow to 0 to 6
        // along X.
        if (IsAllZero(oMerged))
        {
            oMerged.m_v3Min = oOne.m_v3Min;
            oMerged.m_v3Max = oOne.m_v3Max;
            continue;
        }
        // These refer into oMerged itself. That holds because each new vector is built completely
        // before it is assigned, and the minimum and maximum are separate members.
        const oCVec3& a = oMerged.m_v3Min;
        const oCVec3& b = oMerged.m_v3Max;
        oMerged.m_v3Min = oCVec3(std::min(a.m_fX, oOne.m_v3Min.m_fX), std::min(a.m_fY, oOne.m_v3Min.m_fY),
                                 std::min(a.m_fZ, oOne.m_v3Min.m_fZ));
        oMerged.m_v3Max = oCVec3(std::max(b.m_fX, oOne.m_v3Max.m_fX), std::max(b.m_fY, oOne.m_v3Max.m_fY),
                                 std::max(b.m_fZ, oOne.m_v3Max.m_fZ));
    }
    a_rBounds.m_v3Min = oMerged.m_v3Min;
    a_rBounds.m_v3Max = oMerged.m_v3Max;
    // The merged corners already contain the settings' transforms, so any other matrix here would
    // apply a transform twice.
    a_rBounds.m_m4Transform.SetIdentity();
}

void oCVisualEffectSettings::DebugDraw(const oCMatrix4& a_rm4Transform, oIDebugDrawer& a_rDrawer,
                                       std::uint32_t a_uFlags) const
{
    for (std::uint32_t i = 0; i < m_vpSettings.Count(); ++i)
        Get(i)->DebugDraw(a_rm4Transform, a_rDrawer, a_uFlags);
}

// Clearing here rather than leaving it to the base matters: while this destructor runs, virtual
// calls still reach this class's OnRuntimeRemoved, and the held entries still exist.
oCVisualEffectRtPool::~oCVisualEffectRtPool() { Clear(); }

void oCVisualEffectRtPool::OnRuntimeAdded(oIRsRuntime* a_pRuntime)
{
    // The entry is made before the calls below, so the runtime already counts as held if one of
    // them starts a walk.
    m_vpHeld.push_back(std::make_unique<oSHeldRuntime>(a_pRuntime));
    oIVisualEffect* pEffect = static_cast<oIVisualEffect*>(a_pRuntime);
    if (oI3dGraphNode* pNode = m_oNode.Get())
        pEffect->AttachToNode(pNode);
    if (m_pScene)
        pEffect->SetScene(m_pScene);
    if (m_pContext)
        pEffect->SetContext(m_pContext);
}

// Drops the held entry first, which ends its place for a walk in progress, and only then tells the
// runtime to let go of the node.
void oCVisualEffectRtPool::OnRuntimeRemoved(oIRsRuntime* a_pRuntime)
{
    // The runtime is alive here: its address names it.
    for (auto it = m_vpHeld.begin(); it != m_vpHeld.end(); ++it)
        if ((*it)->m_pRuntime == a_pRuntime)
        {
            m_vpHeld.erase(it);
            break;
        }
    // A node that was deleted also counts: the runtime was attached to it and still has to be
    // told.
    if (m_oNode.Get() || m_oNode.IsGone())
        static_cast<oIVisualEffect*>(a_pRuntime)->DetachFromNode();
}

const oCVisualEffectRtPool::oSHeldRuntime* oCVisualEffectRtPool::FindHeld(const oIRsRuntime* a_pRuntime) const
{
    // Compares addresses only and never looks into the runtime, so a stale pointer can be passed.
    for (const std::unique_ptr<oSHeldRuntime>& rpHeld : m_vpHeld)
        if (rpHeld->m_pRuntime == a_pRuntime)
            return rpHeld.get();
    return nullptr;
}

template<class F>
bool oCVisualEffectRtPool::Walk(F&& a_fnVisit)
{
    const oCLifeGuard oAlive(m_oLife);
    // The runtimes held when the walk begins, each guarded on its place in
    // the pool before any call: a runtime may change the pool under the
    // walk, and one taken out meanwhile is passed over, also when a new one
    // took its address (that one waits for the next walk).
    const oCTVector<oIRsRuntime*> vpRuntimes = m_vpRuntimes;
    // One guard per copied runtime, at the same index. A runtime without a held entry gets no
    // guard and is not visited.
    oCLifeGuardArray oHeld(vpRuntimes.Count());
    for (std::uint32_t u = 0; u < vpRuntimes.Count(); ++u)
        if (const oSHeldRuntime* pHeld = FindHeld(vpRuntimes[u]))
            oHeld.Guard(u, pHeld->m_oPlace);
    for (std::uint32_t u = 0; u < vpRuntimes.Count(); ++u)
    {
        if (!oHeld.IsAlive(u))
            continue;
        const bool bGoOn = a_fnVisit(static_cast<oIVisualEffect*>(vpRuntimes[u]));
        // Checked straight after the visit, before another member is used, since the runtime may
        // have destroyed the pool. The guards and the copied list are locals and outlive it.
        if (!oAlive.IsAlive())
            return false;
        if (!bGoOn)
            break;
    }
    return true;
}

void oCVisualEffectRtPool::AttachToNode(oI3dGraphNode* a_pNode)
{
    // Stored before the walk: a runtime added during it is not visited, but gets the new node from
    // OnRuntimeAdded.
    m_oNode.Set(a_pNode);
    (void)Walk([a_pNode](oIVisualEffect* p) { p->AttachToNode(a_pNode); return true; });
}

void oCVisualEffectRtPool::DetachFromNode()
{
    if (!Walk([](oIVisualEffect* p) { p->DetachFromNode(); return true; }))
        return;
    // Forgotten only after the walk, so that a runtime removed during it still finds a node set
    // and is detached.
    m_oNode.Reset();
}

void oCVisualEffectRtPool::SetScene(oCGameScene* a_pScene)
{
    m_pScene = a_pScene;
    (void)Walk([a_pScene](oIVisualEffect* p) { p->SetScene(a_pScene); return true; });
}

void oCVisualEffectRtPool::SetContext(oIVisualEffectContext* a_pContext)
{
    m_pContext = a_pContext;
    (void)Walk([a_pContext](oIVisualEffect* p) { p->SetContext(a_pContext); return true; });
}

void oCVisualEffectRtPool::Start(const oSTime& a_rTime)
{
    (void)Walk([&a_rTime](oIVisualEffect* p) { p->Start(a_rTime); return true; });
}

void oCVisualEffectRtPool::SetPaused(bool a_bPaused)
{
    (void)Walk([a_bPaused](oIVisualEffect* p) { p->SetPaused(a_bPaused); return true; });
}

void oCVisualEffectRtPool::Stop(bool a_bImmediate)
{
    (void)Walk([a_bImmediate](oIVisualEffect* p) { p->Stop(a_bImmediate); return true; });
}

void oCVisualEffectRtPool::DebugDraw(oIDebugDrawer& a_rDrawer, const oCColor& a_cColor)
{
    (void)Walk([&](oIVisualEffect* p) { p->DebugDraw(a_rDrawer, a_cColor); return true; });
}

void oCVisualEffectRtPool::SetTarget(const oCVec3& a_rTarget)
{
    (void)Walk([&a_rTarget](oIVisualEffect* p) { p->SetTarget(a_rTarget); return true; });
}

bool oCVisualEffectRtPool::Traverse(oIRsRuntimeTraverser& a_rTraverser)
{
    // Lives on the stack, so it can still be written when the visited runtime has destroyed the
    // pool. In that case the answer is false whatever the runtime said.
    bool bAll = true;
    if (!Walk([&](oIVisualEffect* p) { bAll = p->Traverse(a_rTraverser); return bAll; }))
        return false;
    return bAll;
}

bool oCVisualEffectRtPool::IsAlive() const
{
    for (const oIRsRuntime* p : m_vpRuntimes)
        if (static_cast<const oIVisualEffect*>(p)->IsAlive())
            return true;
    return false;
}

oIVisualEffect* oCVisualEffectRtPool::FindByName(const oCString& a_rsName) const
{
    // Settings may be unnamed, and an empty search name would otherwise match the first of those.
    if (a_rsName.Length() == 0)
        return nullptr;
    for (oIRsRuntime* p : m_vpRuntimes)
    {
        auto* pEffect = static_cast<oIVisualEffect*>(p);
        const oIVisualEffectSetting* pSettings = pEffect ? pEffect->GetSettings() : nullptr;
        if (pSettings && pSettings->m_sName == a_rsName)
            return pEffect;
    }
    return nullptr;
}

void oCVisualEffectRtPool::Clear()
{
    // The base's own walk: each runtime out of the list before its hooks run.
    oCLifeGuard oAlive(m_oLife);
    // Takes the first entry until none is left instead of counting an index, because the list
    // shrinks with each runtime and a hook may change it further.
    while (m_vpRuntimes.Count() > 0)
    {
        DestroyRuntime(m_vpRuntimes[0]);
        if (!oAlive.IsAlive())
            return;
    }
    m_vpRuntimes.Clear();
    m_vpHeld.clear();
}
