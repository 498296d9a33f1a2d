/*
 * Ties an entity to the legacy enemy that spawned it and follows that enemy's node at each
 * post-update. Spawn finds the enemy and leaves a back link in it, link resolution fills the
 * picked components and the bone-name listener, and activation turns the bone name into an index
 * that later updates use without searching again. The order matters, since the bone lookup needs
 * both the enemy from spawn and the name from the resolved links.
 */
#include "Game/World/oCQ1EntityCpntEnemy.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Game/World/oCQ1Entity.h"
#include "Game/World/oQ1EnemyFightLog.h"
#include "Legacy/Gameplay/Enemies/IKHkEnemy.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"

#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntityCpntEnemySettings, oCQ1EntityCpntEnemySettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntityCpntEnemy, oCQ1EntityCpntEnemy::ClassId, oIEntityCpnt, oEMetaRoute::Virtual)

void oCQ1EntityCpntEnemySettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Korvel1 Enemy"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCQ1EntityCpntEnemySettings::oCQ1EntityCpntEnemySettings()
    : m_aoCpntPickers{oCEntityCpntPicker(this), oCEntityCpntPicker(this), oCEntityCpntPicker(this),
                      oCEntityCpntPicker(this)},
      m_oBoneName(this)
{
    m_oBoneName.m_oDefaultValue.SetString(oSStringRef(""));
}

bool oCQ1EntityCpntEnemySettings::Serialize(oISerializer& a_rSerializer)
{
    // The base part comes first, and the same sequence serves reading and writing, so moving a
    // member here changes the stored form.
    if (!oIEntityCpntSettings::Serialize(a_rSerializer))
        return false;
    for (oCEntityCpntPicker& r : m_aoCpntPickers)
        if (!a_rSerializer.SerializeObject(&r, nullptr))
            return false;
    return a_rSerializer.SerializeObject(&m_oBoneName, nullptr);
}

oIMetaClass* oCQ1EntityCpntEnemySettings::GetCpntMetaClass() const
{
    return oCQ1EntityCpntEnemy::GetStaticMetaClass();
}

oIEntityCpnt* oCQ1EntityCpntEnemySettings::CreateCpnt() const { return new oCQ1EntityCpntEnemy(this); }

// --- runtime -----------------------------------------------------------------

bool oCQ1EntityCpntEnemy::EmitLevel(std::int32_t a_iLevel)
{
    return m_oLevelOutput.PublishInt(a_iLevel);
}

void oCQ1EntityCpntEnemy::ActivatePickedCpnt(std::int32_t a_iNumber)
{
    // Numbers count from 1 and the array from 0: 1 reaches slot 0 and 4 reaches slot 3, while 0, 5
    // or a negative number fails the test before the array is touched.
    if (a_iNumber >= 1 && a_iNumber <= std::int32_t(oCQ1EntityCpntEnemySettings::PickedCpntCount))
        oRequestEntityCpntActivate(m_apPickedCpnts[a_iNumber - 1]);
}

oCEntityCpntOutput* oCQ1EntityCpntEnemy::GetOutput(std::uint32_t a_uId)
{
    if (a_uId == BonePositionOutputId)
        return &m_oBonePositionOutput;
    if (a_uId == LevelOutputId)
        return &m_oLevelOutput;
    return oIEntityCpnt::GetOutput(a_uId);
}

std::int32_t oCQ1EntityCpntEnemy::FindBone(const CAnimatedNode& a_rNode, const oCString& a_rsName)
{
    const std::size_t uLength = a_rsName.Length();
    // Without the zero test an empty name would match the first empty slot, since both lengths are
    // 0 and comparing 0 bytes reports equality. A name longer than a slot can hold cannot match,
    // so the search is skipped.
    if (uLength == 0 || uLength > std::size_t(CAnimatedNode::NameLength))
        return -1;
    for (int i = 0; i < a_rNode.GetAnimationNameCount(); ++i)
    {
        // Equal lengths are required before the bytes are compared, so "Arm" (3) does not match a
        // slot "Arm_L" (5) and memcmp stays within the slot's text. When two slots hold the same
        // name, the lower index wins.
        const char* pSlot = a_rNode.GetAnimationName(i);
        // A slot holds at most NameLength characters and its terminator.
        if (pSlot && strnlen(pSlot, std::size_t(CAnimatedNode::NameLength) + 1) == uLength &&
            std::memcmp(pSlot, a_rsName.GetText(), uLength) == 0)
            return i;
    }
    return -1;
}

CAnimatedNode* oCQ1EntityCpntEnemy::AnimatedNode() const
{
    // No enemy, no node and a node of another kind all end as null, so callers need a single test.
    // The downcast relies on the kind check before it.
    CSGLeaf* pNode = m_pLegacyEnemy ? m_pLegacyEnemy->m_pNode : nullptr;
    return pNode && pNode->IsKindOf(CAnimatedNode::ClassWord) ? static_cast<CAnimatedNode*>(pNode) : nullptr;
}

void oCQ1EntityCpntEnemy::_OnSpawn(oCEntity& a_rEntity)
{
    oIEntityCpnt::_OnSpawn(a_rEntity);
    // The downcast rests on the class word given to the lookup. A null result leaves the component
    // idle: activation, deactivation and the post-update all return early on it.
    m_pLegacyEnemy = static_cast<IKHkEnemy*>(oQ1LegacyObjectOfKind(&a_rEntity, LegacyClassWord));
    if (m_pLegacyEnemy)
        m_pLegacyEnemy->m_pEntityCpnt = this;
}

void oCQ1EntityCpntEnemy::_OnDespawn()
{
    // The back link is cleared only while it still names this component; if another one has bound
    // itself to the same enemy since, its link stays.
    if (m_pLegacyEnemy && m_pLegacyEnemy->m_pEntityCpnt == this)
        m_pLegacyEnemy->m_pEntityCpnt = nullptr;
    m_pLegacyEnemy = nullptr;
    oIEntityCpnt::_OnDespawn();
}

void oCQ1EntityCpntEnemy::_ResolveLinks()
{
    oIEntityCpnt::_ResolveLinks();
    const oCQ1EntityCpntEnemySettings& r = Settings();
    // Picker order is kept, so the picker at index 0 is the component that ActivatePickedCpnt
    // reaches with number 1.
    for (std::uint32_t u = 0; u < oCQ1EntityCpntEnemySettings::PickedCpntCount; ++u)
        m_apPickedCpnts[u] = r.m_aoCpntPickers[u].Resolve(m_pEntity);
    m_oBoneName.Bind(m_pEntity, r.m_oBoneName);
}

void oCQ1EntityCpntEnemy::_UnresolveLinks()
{
    for (oIEntityCpnt*& rp : m_apPickedCpnts)
        rp = nullptr;
    m_oBoneName.Unbind();
    m_oBoneName.m_pOutput = nullptr;
    oIEntityCpnt::_UnresolveLinks();
}

void oCQ1EntityCpntEnemy::_OnActivate()
{
    if (m_pLegacyEnemy == nullptr)
        return;
    const CAnimatedNode* pNode = AnimatedNode();
    // A name value that changes later has no effect until the next activation. An index of -1 does
    // not prevent the registration below, because logging, placement and visibility work without a
    // bone.
    m_iBoneIndex = pNode ? FindBone(*pNode, m_oBoneName.GetValue().GetText()) : -1;
    _RegisterPostUpdate(PostUpdatePriority);
}

void oCQ1EntityCpntEnemy::_OnDeactivate()
{
    if (m_pLegacyEnemy == nullptr)
        return;
    _UnregisterPostUpdate();
    m_iBoneIndex = -1;
}

void oCQ1EntityCpntEnemy::OnPostUpdate(const oSTime&)
{
    if (m_pLegacyEnemy == nullptr || m_pEntity == nullptr)
        return;
    // The logs come before the placement, so they also run in a step that the placement ends
    // early.
    oQ1LogEnemyFight(*m_pLegacyEnemy, m_uFightLogState);
    oQ1LogFormation(*m_pLegacyEnemy, m_uFormationLogMask);
    oQ1LogArcher(*m_pLegacyEnemy, m_oArcherLog);
    if (CSGLeaf* pLeaf = m_pLegacyEnemy->m_pNode)
    {
        // A false result ends the step at once, and no member is read after it.
        if (!oQ1PlaceOnLegacyNode(*m_pEntity, *pLeaf))
            return;
        // A pooled enemy waits hidden, a beaten one leaves the scene hidden:
        // the entity shows while the node does.
        const bool bShown = (pLeaf->m_uFlags & CSGLeaf::FlagHidden) == 0;
        // The entity is told only of changes. m_bShown starts true, so a node hidden at the first
        // update causes one SetVisible(false), and nothing more is sent while it stays hidden.
        if (bShown != m_bShown)
        {
            m_bShown = bShown;
            m_pEntity->SetVisible(bShown);
        }
    }
    if (m_iBoneIndex < 0)
        return;
    // The node is fetched again at each step and only the index is kept from activation, so an
    // enemy whose node is gone or is not an animated one publishes nothing.
    const CAnimatedNode* pNode = AnimatedNode();
    const GfxMatrix* pBone = pNode ? pNode->GetBoneMatrix(m_iBoneIndex) : nullptr;
    const GfxMatrix* pWorld = pNode ? pNode->GetWorldMatrix() : nullptr;
    if (pBone == nullptr || pWorld == nullptr)
        return;
    GfxMatrix oBoneWorld;
    // The bone matrix comes first and the node's world matrix second. With an unrotated, unscaled
    // node at (10, 0, 5), a bone at (0, 2, 0) gives (10, 2, 5); swapping the operands would give
    // wrong positions as soon as rotation is involved.
    GfxMatrixMultiply(&oBoneWorld, pBone, pWorld);
    const oCVec3 v3Bone(oBoneWorld.m_vPos.x, oBoneWorld.m_vPos.y, oBoneWorld.m_vPos.z);
    (void)m_oBonePositionOutput.PublishVec3(v3Bone); // nothing follows
}
