/*
 * Runs a nested effect for each live particle of the holder being rendered. Render passes a copy
 * of every tank slot to UpdateSubEffect, which finds, reuses or creates an entry, starts its
 * effect, places its scene node and lets it emit or stop. Entries stay in m_vpEntries for reuse,
 * preferably at the index of their particle's slot. An entry and its node point at each other, and
 * whichever is destroyed first clears the other's pointer. Calls into a nested effect can end this
 * renderer's life, so a life guard is tested after them before members are touched again.
 */
#include "Engine/Vfx/Particles/oC3dSubParticleRenderer.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oSLogLevel.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Vfx/oCParticleTank.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"
#include "Engine/Vfx/Particles/oI3dMeshParticleRenderer.h"

#include <cmath>
#include <cstdio>
#include <utility>

oMETA_CLASS_DEFINE_CONCRETE(oC3dSubParticleRendererSettings, oC3dSubParticleRendererSettings::ClassId,
                            oI3dParticleRendererSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dSubParticleRenderer, oC3dSubParticleRenderer::ClassId, oI3dParticleRenderer,
                            oEMetaRoute::Virtual)

void oC3dSubParticleRendererSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Sub particle Fx"));
    a_pClass->SetVersion(1, VersionMinor);
}

oIMetaClass* oC3dSubParticleRendererSettings::GetRuntimeMetaClass() const
{
    return oC3dSubParticleRenderer::GetStaticMetaClass();
}

bool oC3dSubParticleRendererSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    if (!oI3dParticleRendererSetting::Serialize(s))
        return false;
    const uint32_t uMinor = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    // Data of minor 1 has one extra flag before the nested effect. It is read and dropped so that
    // the object after it starts at the right place.
    if (!bWriting && uMinor == 1)
    {
        bool bDropped = false;
        if (!s.SerializeBool(&bDropped, nullptr))
            return false;
    }
    if (!s.SerializeObject(&m_oSubEffect, nullptr))
        return false;
    // Older data has no such flag and leaves the member as it is.
    if (uMinor >= 3 && !s.SerializeBool(&m_bClearOnDeath, nullptr))
        return false;
    return true;
}

oCSubParticleNode::~oCSubParticleNode()
{
    // Tells the entry that the graph deleted its node; the next UpdateSubEffect for that entry
    // then makes a new one.
    if (m_pEntry)
        m_pEntry->m_pNode = nullptr;
}

oCSubParticleEmitter::~oCSubParticleEmitter()
{
    if (m_pNode)
    {
        // Unlinked first, so the node's destructor does not write back into this entry.
        m_pNode->m_pEntry = nullptr;
        delete m_pNode;
        m_pNode = nullptr;
    }
}

// The entries are not copied. Each renderer deletes its own, so shared pointers would be deleted
// twice.
oC3dSubParticleRenderer::oC3dSubParticleRenderer(const oC3dSubParticleRenderer& a_rOther)
    : oI3dParticleRenderer(a_rOther), m_uDepth(a_rOther.m_uDepth)
{
}

oC3dSubParticleRenderer::~oC3dSubParticleRenderer()
{
    ReleaseSubEffects();
}

void oC3dSubParticleRenderer::ApplySettings(oIRsSettings* a_pSettings)
{
    // Set up before the base call, since that call too may destroy this renderer.
    oCLifeGuard oAlive(m_oLife);
    oI3dParticleRenderer::ApplySettings(a_pSettings);
    if (!oAlive.IsAlive())
        return;
    auto* pSetting = static_cast<oC3dSubParticleRendererSettings*>(a_pSettings);
    // The count is read on each turn because applying settings may change the list.
    for (uint32_t u = 0; u < m_vpEntries.Count(); ++u)
    {
        m_vpEntries[u]->m_oEffect.ApplySettings(pSetting ? &pSetting->m_oSubEffect : nullptr);
        if (!oAlive.IsAlive())
            return;
    }
}

void oC3dSubParticleRenderer::OnEffectStop(bool a_bClear)
{
    if (a_bClear)
        ReleaseSubEffects();
}

void oC3dSubParticleRenderer::ReleaseSubEffects()
{
    // Taken out of the list first: a sub-effect's runtimes may call back.
    oCTVector<oCSubParticleEmitter*> vpEntries = m_vpEntries;
    m_vpEntries.Clear();
    for (oCSubParticleEmitter* pEntry : vpEntries)
    {
        // The effect is stopped, detached and stripped of its settings while its node still
        // exists. The node pointer is tested only afterwards, as these calls may have led to the
        // node's deletion.
        pEntry->m_oEffect.Stop(true);
        pEntry->m_oEffect.Detach();
        pEntry->m_oEffect.ApplySettings(nullptr);
        if (pEntry->m_pNode)
            (void)pEntry->m_pNode->RemoveFromParent(); // a teardown goes on
        // The entry's destructor deletes the node.
        delete pEntry;
    }
}

bool oC3dSubParticleRenderer::Render(oIDrawPrimitiveHandler& /*a_rHandler*/, oCPartHolder3dObject& a_rHolder)
{
    oI3dGraphNode* pNode = a_rHolder.GetNode();
    // UpdateSubEffect relies on this test: it uses the graph and the settings without checking
    // them again.
    if (pNode == nullptr || pNode->GetGraph() == nullptr || GetRendererSetting() == nullptr)
        return true;
    // The depth is handed down when an entry is created, each nested renderer getting one more
    // than its parent.
    if (m_uDepth >= MaxDepth)
    {
        // Each level multiplies the effects by the particles of the one above.
        if (!m_bDepthWarned)
        {
            m_bDepthWarned = true;
            char ac[160];
            std::snprintf(ac, sizeof ac, "%sSub-particle effects nest deeper than %u levels: the deeper ones are not run\n",
                          oSLogLevel::GetLabel(oSLogLevel::Warn).GetText(), MaxDepth);
            oConsolePrint(ac);
        }
        return true;
    }
    oCLifeGuard oAlive(m_oLife);
    const oCParticleTank& rTank = a_rHolder.GetTank();
    // The slot count is read again each turn: a sub-effect may change the tank.
    for (uint32_t i = 0; i < rTank.GetSlotCount(); ++i)
    {
        // A copy, not a reference: a nested effect may change the tank while this particle is
        // still in use.
        const oSParticle oParticle = rTank.GetParticles()[i];
        if (!UpdateSubEffect(oParticle, i, *pNode) || !oAlive.IsAlive())
            return true;
    }
    // Entries beyond the last slot have no particle. With 3 slots and 5 entries, 3 and 4 stop
    // without clearing and can be reused once their effects are no longer scheduled.
    for (uint32_t u = rTank.GetSlotCount(); u < m_vpEntries.Count(); ++u)
    {
        oCSubParticleEmitter* pEntry = m_vpEntries[u];
        pEntry->m_uParticleId = 0;
        pEntry->m_oEffect.Stop(false);
        if (!oAlive.IsAlive())
            return true;
    }
    return true;
}

bool oC3dSubParticleRenderer::UpdateSubEffect(const oSParticle& a_rParticle, uint32_t a_uSlot, oI3dGraphNode& a_rNode)
{
    auto* pSetting = static_cast<oC3dSubParticleRendererSettings*>(m_pSettings);
    oCLifeGuard oAlive(m_oLife);
    // 1. The entry of this particle: at its slot, else anywhere.
    int64_t iFound = -1;
    // The usual case, as step 5 puts the entry at its particle's slot. The search below covers
    // particles that have changed slots.
    if (a_uSlot < m_vpEntries.Count() && m_vpEntries[a_uSlot]->m_uParticleId == a_rParticle.m_uId)
        iFound = a_uSlot;
    for (uint32_t u = 0; iFound < 0 && u < m_vpEntries.Count(); ++u)
        if (m_vpEntries[u]->m_uParticleId == a_rParticle.m_uId)
            iFound = u;
    if (iFound < 0)
    {
        // A dead particle that has no entry needs none.
        if (!(a_rParticle.m_fLife > 0.0f))
            return true;
        // 2. The last free entry from the slot on.
        for (uint32_t u = m_vpEntries.Count(); u > a_uSlot; --u)
            if (!m_vpEntries[u - 1]->m_oEffect.IsScheduled())
            {
                // Entries below the slot are never taken, because earlier turns of this pass may
                // have given them to their particles. For slot 2 of 6 entries the search looks at
                // 5, 4, 3, 2.
                iFound = u - 1;
                break;
            }
        if (iFound < 0)
        {
            // 3. A new entry on a node under the scene root.
            auto* pEntry = new oCSubParticleEmitter();
            // Listed before anything can fail, so ReleaseSubEffects finds and frees it in every
            // case.
            m_vpEntries.Add(pEntry);
            iFound = m_vpEntries.Count() - 1;
            pEntry->m_pNode = new oCSubParticleNode(pEntry);
            if (!a_rNode.GetGraph()->AddNode(pEntry->m_pNode))
                return false;
            // A first position for the new node, because Start runs before PlaceNode sets the full
            // transform.
            pEntry->m_pNode->SetTranslation(a_rParticle.m_v3Position);
            pEntry->m_pNode->RefreshDirtyChain();
            pEntry->m_oEffect.ApplySettings(&pSetting->m_oSubEffect);
            if (!oAlive.IsAlive())
                return false;
            // Has to follow ApplySettings, so that the nested renderers are there to receive their
            // depth, and comes before the effect is started.
            for (uint32_t r = 0; r < pEntry->m_oEffect.GetRenderers().GetCount(); ++r)
            {
                oI3dParticleRenderer* pRenderer = const_cast<oI3dParticleRenderer*>(pEntry->m_oEffect.GetRenderers().Get(r));
                if (pRenderer && pRenderer->GetClassHash() == ClassId)
                    static_cast<oC3dSubParticleRenderer*>(pRenderer)->SetDepth(m_uDepth + 1);
            }
            pEntry->m_oEffect.Attach(pEntry->m_pNode);
        }
        // 4. Started afresh for this particle.
        oCSubParticleEmitter* pEntry = m_vpEntries[uint32_t(iFound)];
        pEntry->m_oEffect.Start(oSTime());
        if (!oAlive.IsAlive())
            return false;
        // Set after the guard test: if Start destroyed this renderer, the entry is gone too.
        pEntry->m_uParticleId = a_rParticle.m_uId;
    }
    // 5. The entry moves to the particle's slot.
    if (uint32_t(iFound) != a_uSlot && a_uSlot < m_vpEntries.Count())
        std::swap(m_vpEntries[uint32_t(iFound)], m_vpEntries[a_uSlot]);
    // The list can be shorter than the slot index, since dead particles without an entry get none.
    // If slots 0 and 1 are dead and slot 2 brings the first entry, that entry stays at index 0 and
    // is found by the search next time.
    const uint32_t uAt = a_uSlot < m_vpEntries.Count() ? a_uSlot : uint32_t(iFound);
    oCSubParticleEmitter& rEntry = *m_vpEntries[uAt];
    // 6, 7. Parent particle and node.
    rEntry.m_oParent = a_rParticle;
    // The effect points at the entry's own copy, which outlives changes to the tank. Swapping list
    // places moves only pointers, so this address stays valid.
    rEntry.m_oEffect.m_pParentParticle = &rEntry.m_oParent;
    if (rEntry.m_pNode == nullptr)
    {
        // The graph deleted the node: a new one takes the effect.
        rEntry.m_pNode = new oCSubParticleNode(&rEntry);
        if (!a_rNode.GetGraph()->AddNode(rEntry.m_pNode))
            return false;
        // Only the node is replaced; the effect keeps its settings and is not started again.
        rEntry.m_oEffect.Attach(rEntry.m_pNode);
    }
    PlaceNode(rEntry, a_rParticle, a_rNode);
    if (a_rParticle.m_fLife > 0.0f)
    {
        // 8. A live particle's effect emits and keeps its bounds.
        if (!rEntry.m_oEffect.IsEmitting())
        {
            rEntry.m_oEffect.SetEmitting(true);
            if (!oAlive.IsAlive())
                return false;
        }
        oCPartHolder3dObject& rHolder = rEntry.m_oEffect.GetHolder();
        if (pSetting->m_oSubEffect.m_bOnlyWhenVisible)
        {
            rHolder.GetTank().RecomputeBounds();
            rHolder.RefreshBounds();
        }
        // Done on every update of a live particle, since PlaceNode may just have moved the node.
        rHolder.ComputeWorldBounds();
    }
    else
    {
        // 9. A dead particle's effect stops.
        rEntry.m_oEffect.Stop(pSetting->m_bClearOnDeath);
        if (!oAlive.IsAlive())
            return false;
    }
    return true;
}

void oC3dSubParticleRenderer::PlaceNode(oCSubParticleEmitter& a_rEntry, const oSParticle& a_rParticle,
                                        oI3dGraphNode& a_rNode)
{
    oCSubParticleNode& rNode = *a_rEntry.m_pNode;
    const oCMatrix4 m4 = oI3dMeshParticleRenderer::ParticleFrame(a_rParticle, a_rNode.GetWorldTransform());
    oCVec3 av3Rows[3];
    float afLengths[3];
    for (int i = 0; i < 3; ++i)
    {
        av3Rows[i] = m4.GetRow(i);
        // Splits the frame into scale and rotation: the lengths go into the node's scale, the unit
        // rows into the quaternion. A row of length 0 is left alone to avoid dividing by zero, and
        // its scale comes out as 0.
        afLengths[i] = av3Rows[i].Length();
        if (afLengths[i] > 0.0f)
            av3Rows[i] = av3Rows[i] * (1.0f / afLengths[i]);
    }
    rNode.SetTranslation(m4.GetTranslation());
    oCQuaternion qRotation;
    qRotation.SetFromRows(av3Rows[0], av3Rows[1], av3Rows[2]);
    rNode.SetRotation(qRotation);
    // The stored size counts as half the extent: size 0.5 with factor 1 gives a width of 1. A
    // particle has no depth of its own, so the third axis uses the width.
    const float fWidth = 2.0f * a_rParticle.m_v2Size.m_fX * a_rParticle.m_v2SizeFactor.m_fX;
    const float fHeight = 2.0f * a_rParticle.m_v2Size.m_fY * a_rParticle.m_v2SizeFactor.m_fY;
    const oCVec3 v3Scale(afLengths[0] * fWidth, afLengths[1] * fHeight, afLengths[2] * fWidth);
    // An unchanged scale does not mark the node dirty. The scale is written straight to the
    // member, so a change has to be marked by hand.
    if (!(rNode.m_v3Scale.m_fX == v3Scale.m_fX && rNode.m_v3Scale.m_fY == v3Scale.m_fY &&
          rNode.m_v3Scale.m_fZ == v3Scale.m_fZ))
    {
        rNode.m_v3Scale = v3Scale;
        rNode.MarkDirtyNode();
    }
    // One refresh after translation, rotation and scale are all set.
    if (rNode.IsDirty())
        rNode.RefreshDirtyChain();
}
