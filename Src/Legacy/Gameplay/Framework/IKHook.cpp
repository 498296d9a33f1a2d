/*
 * Ties a hook to its scene node and to the entity spawned for it. Load takes the references from
 * the record and Prepare requires the node. SetNode swaps the node, replaces the entity through
 * SpawnEntity and moves the new node to the old one's place in the tree. Spawning and messaging
 * call out to code that may destroy the hook, so SpawnEntity and TellOther hold a guard on
 * m_oAnchor across the call.
 */
#include "Legacy/Gameplay/Framework/IKHook.h"

#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/IKHookLife.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
// Whether a_pLeaf is a_pBranch or hangs above it: hung under a_pBranch it
// would close a loop in the tree.
bool HookIsAncestor(const CSGLeaf* a_pLeaf, const CSGBranch* a_pBranch)
{
    int iDepth = 0;
    // Starts at the branch itself, so a_pLeaf equal to a_pBranch counts. The depth bound ends the
    // climb even if the parent links loop.
    for (const CSGLeaf* p = a_pBranch; p && iDepth <= CSGLeaf::MaxDepth; p = p->m_pParent, ++iDepth)
        if (p == a_pLeaf)
            return true;
    return false;
}
} // namespace

int IKHook::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    KWriteObjectRef(a_pFile, m_pNextHook);
    a_pFile->WriteValues(&m_u32Flags, 4, 1);
    IKBaseClass* const apRun[2] = {m_pLife, m_pNode};
    if (a_pFile->GetWriter())
        a_pFile->WriteInts(apRun, 2);
    else
        for (IKBaseClass* pObject : apRun)
            KWriteObjectRef(a_pFile, pObject);
    return 1;
}

int IKHook::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    KRecordFields oFields(a_pFile);
    if (!oFields.Holds(RecordSize))
        return 0;
    IKBaseClass* apRun[2] = {nullptr, nullptr};
    const std::type_info* apTypes[2] = {nullptr, nullptr};
    if (!oFields.KindRef(m_pNextHook, ClassWord) || !oFields.Values(&m_u32Flags, 4, 1) || !oFields.Refs(apRun, apTypes, 2))
        return 0;
    // Without a reader the two words are not used as objects, and null is passed on for both.
    if (!a_pFile->GetReader())
        apRun[0] = apRun[1] = nullptr;
    return KTakeKindRef(apRun[0], m_pLife, IKHookLife::ClassWord, apTypes[0])
                   && KTakeKindRef(apRun[1], m_pNode, CSGLeaf::ClassWord, apTypes[1])
               ? 1
               : 0;
}

int IKHook::Prepare(int a_iKind)
{
    return a_iKind != KSaveLevel || KRequireRef(this, m_pNode, "m_pNode") ? 1 : 0;
}

void IKHook::GetPositionAndSize(GfxVector3* a_pPosition, GfxVector3* a_pAxis)
{
    // Without a node both outputs are zero; either pointer may be null when the caller does not
    // want that value.
    const GfxVector3 vZero = {0.0f, 0.0f, 0.0f};
    if (a_pPosition)
        *a_pPosition = m_pNode ? m_pNode->GetPosition() : vZero;
    if (a_pAxis)
        *a_pAxis = m_pNode ? m_pNode->GetAt() : vZero;
}

void IKHook::SetNode(CSGLeaf* a_pNewNode)
{
    if (a_pNewNode == m_pNode)
        return;
    CSGLeaf* pOldNode = m_pNode;
    // While the old entity is deleted the hook names no node, so GetPositionAndSize answers zero
    // until the new node is set.
    m_pNode = nullptr;
    if (m_pEntity)
    {
        KEntityUnlinkAndDelete(m_pEntity);
        m_pEntity = nullptr;
    }
    m_pNode = a_pNewNode;
    OnNodeChanged(a_pNewNode);
    // Needs m_pEntity cleared above, otherwise it returns at once. The spawn may destroy this
    // hook, so the steps below must use only locals and no members.
    SpawnEntity();
    if (a_pNewNode && a_pNewNode->m_pParent)
        a_pNewNode->m_pParent->RemoveChild(a_pNewNode);
    if (pOldNode && pOldNode->m_pParent)
    {
        CSGBranch* pParent = pOldNode->m_pParent;
        pParent->RemoveChild(pOldNode);
        // The new node takes the old one's place: with old O under P, new N ends under P. If N is
        // P itself or above it, N is left without a parent.
        if (a_pNewNode && !HookIsAncestor(a_pNewNode, pParent))
            pParent->AddChild(a_pNewNode);
    }
}

bool IKHook::SpawnEntity()
{
    // False also means that an entity already exists. As m_pEntity is set before the spawn, a
    // nested call made during it ends here too.
    if (m_pEntity)
        return false;
    const void* pSettings = GetEntitySettings();
    if (!pSettings)
        return false;
    // A hook that gives no place (the light) spawns its entity at the origin.
    GfxVector3 vPosition{}, vAxis{};
    GetPositionAndSize(&vPosition, &vAxis);
    m_pEntity = KEntityCreate(pSettings);
    if (!m_pEntity)
        return false;
    KSEntitySpawnData oData;
    oData.m_afPosition[0] = vPosition.x;
    oData.m_afPosition[1] = vPosition.y;
    oData.m_afPosition[2] = vPosition.z;
    oData.m_pHook = this;
    KEntityAppend(m_pEntity);
    // The spawn reaches the game layer, whose answer may destroy this hook.
    const oCLifeGuard oAlive(m_oAnchor);
    if (KEntitySpawn(m_pEntity, &oData))
        return true;
    // Once the hook is gone m_pEntity may not be read, so the cleanup below is skipped.
    if (!oAlive.IsAlive())
        return false;
    // An entity that did not spawn is not kept: the next call makes another.
    void* pUnspawned = m_pEntity;
    m_pEntity = nullptr;
    KEntityUnlinkAndDelete(pUnspawned);
    return false;
}

bool IKHook::TellOther(IKBaseClass* a_pOther, int a_iMessage, void* a_pParameter)
{
    if (!a_pOther)
        return true;
    const oCLifeGuard oAlive(m_oAnchor);
    // The answer to the message is dropped. The result only tells whether this hook still exists;
    // after false the caller must not touch its members.
    a_pOther->OnMessage(a_iMessage, a_pParameter);
    return oAlive.IsAlive();
}
