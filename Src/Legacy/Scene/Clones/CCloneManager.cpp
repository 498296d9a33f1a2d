/*
 * Reads the level's clone set, ties each member to the scene node of the same index and keeps the
 * members' active state in step with what the traversal saw. Load reads the counts, references and
 * chunks, then calls BindMember once per member, which hangs the member's frames under the node's
 * frame. Each frame the clones stamp their members during the traversal, and SyncInstances must
 * follow before the frame counter moves on. Clear undoes the bindings in reverse dependency:
 * nodes, frames, set, then dictionary. It also serves as the clean-up of a load that fails
 * halfway.
 */
#include "Legacy/Scene/Clones/CCloneManager.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Frames/GfxHierarchy.h"
#include "Legacy/Graphics/World/GfxLight.h"
#include "Legacy/Scene/CRenderer.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/KSceneRecords.h"
#include "Legacy/Scene/Textures/KSceneChunkStream.h"

namespace
{
const CKTClassRegistration<CCloneManager> s_oCloneManagerRegistration(13, 3);
} // namespace

CCloneManager::~CCloneManager()
{
    CCloneManager::Clear();
}

void CCloneManager::Clear()
{
    // Library objects are destroyed only while the engine is started; in another state their
    // pointers are merely dropped, so the manager has to be cleared before the engine stops.
    const bool bStarted = GfxEngineGetState() == GfxEngineStateStarted;
    // The nodes point into the members: they lose their binding first.
    for (CNode* pNode : m_vClones)
        if (auto* pAnimated = dynamic_cast<CAnimatedClone*>(pNode))
        {
            pAnimated->Bind(nullptr, nullptr, nullptr);
            pAnimated->m_pCurrent = nullptr;
        }
        else if (auto* pClone = dynamic_cast<CClone*>(pNode))
            pClone->Bind(nullptr, nullptr);
    if (m_pSet && bStarted)
    {
        m_pSet->m_uFlags |= 0xFFu;
        // The per-member lists can be shorter than the set. When Load refuses a set for its member
        // count, they are not sized yet: a set of 5 members meets lists of 0 entries, hence the
        // bounds checks below.
        for (std::uint32_t i = 0; i < m_pSet->m_uMemberCount; ++i)
        {
            GfxCloneMember* pMember = GfxCloneSetGetMember(m_pSet, std::int32_t(i));
            GfxFrame* pFrame = pMember ? pMember->m_pFrame : nullptr;
            GfxHierarchy* pHierarchy = pFrame ? GfxFrameGetHierarchy(pFrame) : nullptr;
            if (pHierarchy && pHierarchy->m_pInterpolator)
                pHierarchy->m_pInterpolator->m_pCurrentAnim = nullptr;
            // The member's frames leave the scene before the set destroys
            // them with their root.
            if (i < m_vHung.size() && m_vHung[i] && m_vHung[i]->m_oObject.m_pParent)
                GfxFrameRemoveChild(m_vHung[i]);
            if (i < m_vOwnFrames.size() && m_vOwnFrames[i])
            {
                // The static member's frame is taken off first: it belongs to the set, while the
                // frame above it was made in BindMember and is destroyed here.
                if (pFrame && pFrame->m_oObject.m_pParent)
                    GfxFrameRemoveChild(pFrame);
                GfxFrameDestroy(m_vOwnFrames[i]);
            }
        }
        // The set lets go of the dictionary before it is destroyed, since the dictionary is
        // destroyed separately afterwards.
        GfxCloneSetSetDictionary(m_pSet, nullptr);
        GfxCloneSetDestroy(m_pSet);
    }
    if (m_pDictionary && bStarted)
        GfxCloneDictionaryDestroy(m_pDictionary);
    // The renderer and the draw hook are kept, as a later Load uses them again.
    m_pSet = nullptr;
    m_pDictionary = nullptr;
    m_vOwnFrames.clear();
    m_vHung.clear();
    m_vClones.clear();
    m_uCloneCount = 0;
}

int CCloneManager::DeclareSave(int a_iKind)
{
    if (const CKYellowPages* pPages = oGetLegacyYellowPages())
        if (IKSavingInterfaces* pSaving = pPages->GetSavingManager())
            pSaving->RegisterObject(this, nullptr);
    // An entry is null where a reference named no node, which a load without a set accepts.
    for (CNode* pNode : m_vClones)
        if (pNode)
            pNode->DeclareSave(a_iKind);
    return 1;
}

int CCloneManager::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    KSceneWriteValue(a_pFile, m_uCloneCount);
    return 1;
}

// Each call consumes the next sphere of the record, so the calls must run in member order. A false
// answer may leave the member half bound; Load then calls Clear, which undoes whatever was noted
// in the lists.
bool CCloneManager::BindMember(std::uint32_t a_uIndex, IKFile* a_pFile)
{
    GfxCloneMember* pMember = GfxCloneSetGetMember(m_pSet, std::int32_t(a_uIndex));
    CNode* pNode = m_vClones[a_uIndex];
    if (!pMember || !pNode)
        return false;
    // Members start inactive, whatever the file said, and the counts are updated to match; the
    // first visible frame activates them.
    if (pMember->m_uFlags & GfxCloneMemberActive)
    {
        pMember->m_uFlags &= ~GfxCloneMemberActive;
        GfxCloneMemberUpdateCounts(pMember, 0);
    }
    // The module's Update steps the frame counter through 1 to 65534, so stamp 0 matches no
    // updated frame.
    pMember->m_uSceneWord = 0;
    GfxSphere oSphere{};
    // Four values of 4 bytes: the centre's three coordinates and the radius.
    if (a_pFile->ReadValues(&oSphere, 4, 4) != 16)
        return false;
    // The node is bound to this copy inside the member, so changing the radius through the node
    // changes the member's sphere.
    pMember->m_oSphere = oSphere;
    GfxFrame* pFrame = pMember->m_pFrame;
    GfxHierarchy* pHierarchy = pFrame ? GfxFrameGetHierarchy(pFrame) : nullptr;
    GfxFrame* pHang = nullptr;
    if (pHierarchy)
    {
        auto* pAnimated = dynamic_cast<CAnimatedClone*>(pNode);
        if (!pAnimated)
            return false;
        pAnimated->Bind(&pMember->m_oSphere, pMember, pHierarchy);
        // The model's frame above the skeleton hangs under the node: the top
        // of the member's frames (the skeleton root itself without one), so
        // that the set, which destroys the member's frames from their root,
        // never reaches the scene's.
        pHang = GfxFrameGetRoot(pFrame);
        if (pHang->m_oObject.m_pParent)
            return false;
    }
    else
    {
        auto* pClone = dynamic_cast<CClone*>(pNode);
        // A member without a frame is accepted and gets only its sphere and instance. One with a
        // frame must have no parent yet, because it is about to go under a new frame.
        if (!pClone || (pFrame && pFrame->m_oObject.m_pParent))
            return false;
        pClone->Bind(&pMember->m_oSphere, pMember);
        GfxFrame* pOwn = pFrame ? GfxFrameCreate() : nullptr;
        if (pFrame && !pOwn)
            return false;
        // Noted before anything is attached, so that Clear destroys the frame even if a later step
        // fails.
        m_vOwnFrames[a_uIndex] = pOwn;
        if (pOwn)
            GfxFrameAddChild(pOwn, pFrame);
        pHang = pOwn;
    }
    // If either side has no frame, nothing is hung and the member still counts as bound.
    if (pHang && pNode->GetFrame())
    {
        if (!GfxFrameAddChild(pNode->GetFrame(), pHang))
            return false;
        m_vHung[a_uIndex] = pHang;
        // Hanging marks only the member's frames: the node's own frame, whose
        // placement the load wrote without marking, is marked too, so that
        // its world matrix (and the member's under it) follows that
        // placement even before anything moves the node.
        GfxFrameMarkDirty(pNode->GetFrame());
    }
    return true;
}

int CCloneManager::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    Clear();
    if (!KSceneReadValue(a_pFile, m_uCloneCount))
        return 0;
    if (m_uCloneCount == 0)
        return 1;
    const std::int64_t iLeft = a_pFile->RecordBytesLeft();
    // The count is checked against the bytes left before it sizes any list. A count of 3 needs 16
    // + 12 = 28 bytes. The product is formed in 64 bits: 0x40000000 times 4 would wrap to 0 in 32
    // bits and pass.
    if (iLeft < 0 || 16 + std::uint64_t(m_uCloneCount) * 4u > std::uint64_t(iLeft)
        || a_pFile->ReadValues(m_auKept, 1, 16) != 16)
    {
        m_uCloneCount = 0;
        return 0;
    }
    std::vector<IKBaseClass*> vObjects(m_uCloneCount, nullptr);
    if (a_pFile->ReadInts(vObjects.data(), int(m_uCloneCount)) != int(m_uCloneCount) * 4)
    {
        m_uCloneCount = 0;
        return 0;
    }
    m_vClones.reserve(m_uCloneCount);
    // A reference that is no node keeps its place as null, so that node i still stands for member
    // i; BindMember refuses it once there is a set.
    for (IKBaseClass* pObject : vObjects)
        m_vClones.push_back(dynamic_cast<CNode*>(pObject));
    {
        // The block ends the dictionary's chunk stream before the set's chunk is opened on the
        // same file.
        KSceneChunkStream oDictionary;
        if (oDictionary.Open(a_pFile, GfxChunkCloneDictionary))
            m_pDictionary = GfxCloneDictionaryStreamRead(oDictionary.Stream());
    }
    if (m_pDictionary)
    {
        KSceneChunkStream oSet;
        if (oSet.Open(a_pFile, GfxChunkCloneSet))
            m_pSet = GfxCloneSetStreamRead(oSet.Stream(), m_pDictionary);
    }
    // The count and the nodes are kept here, although nothing is bound to them.
    if (!m_pSet)
        return 1;
    // Member i is bound to node i: the counts must agree.
    if (GfxCloneSetGetMemberCount(m_pSet) != m_uCloneCount)
    {
        Clear();
        return 0;
    }
    m_vOwnFrames.assign(m_uCloneCount, nullptr);
    m_vHung.assign(m_uCloneCount, nullptr);
    for (std::uint32_t i = 0; i < m_uCloneCount; ++i)
        if (!BindMember(i, a_pFile))
        {
            Clear();
            return 0;
        }
    if (m_pRenderer)
    {
        m_oLights = GfxCloneLightList{};
        // Missing lights leave no gap: without an ambient light the directional one takes slot 0.
        for (GfxLight* pLight : {m_pRenderer->GetAmbientLight(), m_pRenderer->GetDirectionalLight()})
            if (pLight && m_oLights.m_iCount < 4)
            {
                m_oLights.m_apLights[m_oLights.m_iCount] = pLight;
                m_oLights.m_apLightFrames[m_oLights.m_iCount] = GfxLightGetFrame(pLight);
                ++m_oLights.m_iCount;
            }
        GfxCloneSetSetLightList(m_pSet, &m_oLights);
    }
    m_pSet->m_uSceneCleared = 0;
    GfxCloneSetSetSceneWords(m_pSet, m_pDrawHook, nullptr);
    m_iWordA = 0;
    m_iWordB = 5;
    GfxCloneSetUpdate(m_pSet);
    return 1;
}

void CCloneManager::SyncInstances()
{
    if (!m_pSet)
        return;
    // The rebuild flag is set before the activity changes, and the update at the end acts on both.
    GfxCloneSetAddFlags(m_pSet, GfxCloneSetRebuild);
    const std::uint16_t uFrame = KSceneFrameCounter();
    for (std::uint32_t i = 0; i < m_pSet->m_uMemberCount; ++i)
    {
        GfxCloneMember* pMember = GfxCloneSetGetMember(m_pSet, std::int32_t(i));
        const bool bActive = GfxCloneMemberIsActive(pMember) != 0;
        // Only members whose state differs from their stamp are touched. At frame 120 an inactive
        // member stamped 120 is activated, and an active one stamped 119 is deactivated.
        if (pMember->m_uSceneWord == uFrame && !bActive)
            GfxCloneMemberSetActive(pMember, 1);
        else if (pMember->m_uSceneWord != uFrame && bActive)
        {
            GfxCloneMemberSetActive(pMember, 0);
            // Clearing the stamp keeps an old value from matching again after the counter has
            // wrapped.
            pMember->m_uSceneWord = 0;
        }
    }
    GfxCloneSetUpdate(m_pSet);
}

void CCloneManager::PrepareInstancesForDrawing()
{
    GfxCloneListCommit(m_pSet);
}
