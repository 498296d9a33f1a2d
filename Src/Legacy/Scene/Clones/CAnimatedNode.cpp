/*
 * Plays animations on a skeleton read from the scene file and hangs other scene objects on its
 * bones. Callers set a pair of animations; Traverse then moves the hierarchy's interpolator to the
 * animation time, mixes in the outgoing pose during a blend, computes the bone matrices, lets the
 * kinematic chains bend them and only then places the children attached to bones. The blend state
 * is a second interpolator for the outgoing side. Prepare has to follow Load, as it checks lists
 * the frame walks rely on. CAnimatedClone shares this path with a skeleton it borrows through
 * Bind.
 */
#include "Legacy/Scene/Clones/CAnimatedNode.h"

#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Graphics/Extensions/GfxClone.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Extensions/GfxSkin.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Frames/GfxHierarchy.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Scene/Chains/IKKinematicsChain.h"
#include "Legacy/Scene/KSceneRecords.h"
#include "Legacy/Scene/Textures/KSceneChunkStream.h"

#include <cmath>
#include <cstring>

namespace
{
const CKTClassRegistration<CAnimatedNode> s_oAnimatedNodeRegistration(11, 21);
const CKTClassRegistration<CAnimatedClone> s_oAnimatedCloneRegistration(11, 22);

// Without a CKTime the step is zero: the pose still follows the animation time, but a blend stands
// still.
float AnimatedTimeStep(IKTime* a_pTime)
{
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    return pTime ? pTime->GetDelta() : 0.0f;
}

float AnimatedDuration(const GfxAnimation* a_pAnimation)
{
    return a_pAnimation ? a_pAnimation->m_fDuration : 0.0f;
}

// Moves an interpolator's time to a_fTime, forwards or backwards.
void AnimatedMoveTo(GfxAnimInterpolator* a_pInterpolator, float a_fTime)
{
    if (!a_pInterpolator || !a_pInterpolator->m_pCurrentAnim)
        return;
    // A wrap from 1.9 back to 0.1 comes out as -1.8 and is run backwards; an equal time leaves the
    // interpolator alone.
    const float fDelta = a_fTime - a_pInterpolator->m_fCurrentTime;
    if (fDelta > 0.0f)
        GfxAnimInterpolatorAddTime(a_pInterpolator, fDelta);
    else if (fDelta < 0.0f)
        GfxAnimInterpolatorSubTime(a_pInterpolator, -fDelta);
}

// The interpolated frames of the standard layout (both schemes keep it).
bool AnimatedFramesUsable(const GfxAnimInterpolator* a_pInterpolator)
{
    return a_pInterpolator && a_pInterpolator->m_iFrameSize >= std::int32_t(sizeof(GfxAnimInterpFrame));
}
} // namespace

// The alternative is taken only where one exists and the global switch asks for it.
// UpdateAnimation asks again each time, so flipping the switch also changes animations that are
// already playing.
GfxAnimation* KChoosePairAnimation(const CSAnimationPair& a_rPair)
{
    return a_rPair.m_pAlternative && KPlayAlternativeAnimations() ? a_rPair.m_pAlternative : a_rPair.m_pFirst;
}

CAnimatedNode::CAnimatedNode()
{
    m_vNames.reserve(1);
}

// Once the engine has stopped, the pointers are dropped without destroying what they name.
CAnimatedNode::~CAnimatedNode()
{
    if (GfxEngineGetState() == GfxEngineStateStarted)
    {
        ReleaseSkeleton();
        if (m_pBlendState)
            GfxAnimInterpolatorDestroy(m_pBlendState);
    }
    m_pBlendState = nullptr;
}

// m_oRequested is kept. If it names an animation, the next UpdateAnimation finds it different from
// the null m_pCurrent and starts it at time 0.
void CAnimatedNode::ClearAnimationState()
{
    m_fAnimationTime = 0.0f;
    m_fWrappedTime = 0.0f;
    m_pCurrent = nullptr;
    m_pLastApplied = nullptr;
    m_fBlendDuration = 0.0f;
    m_fBlendElapsed = 0.0f;
}

// Pointers into the bone matrices, such as those the chains took in their Prepare, are dead after
// this.
void CAnimatedNode::ReleaseSkeleton()
{
    if (m_pHierarchy && m_pHierarchy->m_pInterpolator)
        m_pHierarchy->m_pInterpolator->m_pCurrentAnim = nullptr;
    // The root frame owns the hierarchy and its bone frames hang below it:
    // they all go with it.
    if (m_pSkeletonRoot && GfxEngineGetState() == GfxEngineStateStarted)
        GfxFrameDestroyHierarchy(m_pSkeletonRoot);
    m_pSkeletonRoot = nullptr;
    m_pHierarchy = nullptr;
}

void CAnimatedNode::Clear()
{
    ReleaseSkeleton();
    if (m_pBlendState && GfxEngineGetState() == GfxEngineStateStarted)
        GfxAnimInterpolatorDestroy(m_pBlendState);
    m_pBlendState = nullptr;
    std::uint32_t uSteps = 0;
    // The children are unlinked, not destroyed. The head moves on before the child's link is cut,
    // since that link is the only way to the rest of the list.
    while (CSGLeaf* pChild = m_pBoneChildren)
    {
        m_pBoneChildren = pChild->m_pNext;
        pChild->m_pNext = nullptr;
        pChild->m_pParent = nullptr;
        pChild->m_uBoneIndex = NoBone;
        if (++uSteps > CKLoadingManager::MaxLevelObjects)
            break; // a list of a level that failed its load may loop
    }
    m_pBoneChildren = nullptr;
    m_pChains = nullptr;
    m_pGeometries = nullptr;
    ClearAnimationState();
    CSGBranch::Clear();
}

int CAnimatedNode::LoadBoneChildren(IKFile* a_pFile)
{
    return KSceneReadRef(a_pFile, m_pBoneChildren) ? 1 : 0;
}

int CAnimatedNode::LoadChains(IKFile* a_pFile)
{
    return KSceneReadRef(a_pFile, m_pChains) ? 1 : 0;
}

// A node without a skeleton is valid, so a count below 1, a missing frame list or an unreadable
// one still answers 1. The count only tells whether a list may follow; the number of bones comes
// from the hierarchy.
int CAnimatedNode::LoadSkeleton(IKFile* a_pFile)
{
    std::int32_t iCount = 0;
    if (!KSceneReadValue(a_pFile, iCount))
        return 0;
    if (iCount < 1)
        return 1;
    // Taken before the chunk is looked for, because the search may consume bytes that belong to
    // the names.
    const int iStart = a_pFile->Tell();
    KSceneChunkStream oChunk;
    if (!oChunk.Open(a_pFile, GfxChunkFrameList))
    {
        // No frame list: the names follow where it would have stood.
        return iStart >= 0 && a_pFile->Seek(iStart, 0) == 0 ? 1 : 0;
    }
    GfxFrameList oList{nullptr, 0};
    if (!GfxFrameListStreamRead(oChunk.Stream(), &oList))
        return 1;
    if (oList.m_iCount > 0)
    {
        // Frames without a parent other than the first belong to no skeleton:
        // they go with their subtrees, which are taken whole before any goes
        // (a subtree holds later frames of the list).
        std::vector<GfxFrame*> vStray;
        for (std::int32_t i = 1; i < oList.m_iCount; ++i)
            if (!oList.m_ppFrames[i]->m_oObject.m_pParent)
                vStray.push_back(oList.m_ppFrames[i]);
        for (GfxFrame* pStray : vStray)
            GfxFrameDestroyHierarchy(pStray);
        m_pSkeletonRoot = oList.m_ppFrames[0];
        m_pHierarchy = GfxFrameGetHierarchy(m_pSkeletonRoot);
        if (m_pFrame)
            GfxFrameAddChildNoUpdate(m_pFrame, m_pSkeletonRoot);
        if (m_pHierarchy)
            GfxHierarchyAttachFrames(m_pHierarchy);
    }
    // Only the list goes; the frames live on below m_pSkeletonRoot.
    GfxFrameListDeinit(&oList);
    return 1;
}

int CAnimatedNode::SaveSkeleton(IKFile* a_pFile)
{
    // Without a root the count is 0 and this part of the record ends there, which LoadSkeleton
    // reads as no skeleton.
    const std::int32_t iCount = m_pSkeletonRoot ? GetBoneCount() : 0;
    if (a_pFile->WriteValues(&iCount, 4, 1) != 4)
        return 0;
    if (iCount < 1)
        return 1;
    // The list holds the skeleton alone: the root leaves the node's frame
    // (and its siblings there) while it is written.
    GfxFrame* pParent = reinterpret_cast<GfxFrame*>(m_pSkeletonRoot->m_oObject.m_pParent);
    if (pParent)
        GfxFrameRemoveChild(m_pSkeletonRoot);
    GfxFrameList oList{nullptr, 0};
    GfxStreamMemory oMemory{nullptr, 0};
    bool bWritten = false;
    if (GfxFrameListBuild(&oList, m_pSkeletonRoot))
    {
        // The list is built up in memory and then handed to the file as one block, so a failed
        // list write puts nothing after the count.
        if (GfxStream* pStream = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessWrite, &oMemory))
        {
            const bool bListWritten = GfxFrameListStreamWrite(&oList, pStream) != nullptr;
            oMemory = GfxStreamMemory{nullptr, 0};
            // Closing hands over the finished buffer in oMemory, which is freed below whether or
            // not the file took it. The length is checked against 0x7FFFFFFF because it is passed
            // on as an int.
            GfxStreamClose(pStream, &oMemory);
            bWritten = bListWritten && oMemory.m_uLength <= 0x7FFFFFFFu
                    && a_pFile->WriteValues(oMemory.m_pBuffer, 1, int(oMemory.m_uLength)) == int(oMemory.m_uLength);
        }
        GfxFrameListDeinit(&oList);
    }
    if (oMemory.m_pBuffer)
        GfxFree(oMemory.m_pBuffer);
    // Runs after a failure too: otherwise a failed save would leave the skeleton cut off from the
    // node.
    if (pParent)
        GfxFrameAddChildNoUpdate(pParent, m_pSkeletonRoot);
    return bWritten ? 1 : 0;
}

int CAnimatedNode::LoadNames(IKFile* a_pFile)
{
    std::uint32_t uCount = 0;
    if (!KSceneReadValue(a_pFile, uCount))
        return 0;
    m_vNames.clear();
    // Every name takes bytes of the record: a lying count ends with it.
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        std::int16_t iLength = 0;
        if (!KSceneReadValue(a_pFile, iLength) || iLength > NameLength)
            return 0;
        // The extra byte stays zero, so a name of the full NameLength is still terminated. A
        // length of 0 or less adds an empty name, which keeps the later indices in step.
        std::array<char, NameLength + 1> aName{};
        if (iLength > 0 && a_pFile->ReadValues(aName.data(), 1, iLength) != iLength)
            return 0;
        m_vNames.push_back(aName);
    }
    return 1;
}

// The calls follow the order of the record and cannot be swapped. A failure answers 0 without
// undoing what was read. Whether the bone children fit the skeleton is checked later, by Prepare.
int CAnimatedNode::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    ClearAnimationState();
    // A second load replaces the skeleton of the first.
    ReleaseSkeleton();
    if (!LoadNodeRecord(a_pFile) || !LoadBoneChildren(a_pFile) || !LoadChains(a_pFile) || !LoadSkeleton(a_pFile))
        return 0;
    return LoadNames(a_pFile);
}

const char* CAnimatedNode::GetAnimationName(int a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < int(m_vNames.size()) ? m_vNames[std::size_t(a_iIndex)].data() : nullptr;
}

int CAnimatedNode::GetBoneCount() const
{
    return m_pHierarchy ? m_pHierarchy->m_iNumNodes : 0;
}

// The matrix is relative to the node, so callers multiply it by the node's world matrix. It points
// into the hierarchy's array: the address holds until the skeleton is released, while the contents
// change with each update.
GfxMatrix* CAnimatedNode::GetBoneMatrix(int a_iBone) const
{
    if (!m_pHierarchy || a_iBone < 0 || a_iBone >= m_pHierarchy->m_iNumNodes)
        return nullptr;
    GfxMatrix* pMatrices = GfxHierarchyGetMatrices(m_pHierarchy);
    return pMatrices ? pMatrices + a_iBone : nullptr;
}

GfxAnimInterpolator* CAnimatedNode::GetInterpolator() const
{
    return m_pHierarchy ? m_pHierarchy->m_pInterpolator : nullptr;
}

// TraverseBoneChildren follows this list without a step limit, so a loop, a child of another
// parent or a bone the skeleton lacks is refused here. Bone children on a node without a skeleton
// fail too, its bone count being 0.
int CAnimatedNode::PrepareBoneChildren()
{
    std::uint32_t uCount = 0;
    const int iBones = GetBoneCount();
    for (CSGLeaf* pChild = m_pBoneChildren; pChild; pChild = pChild->m_pNext)
    {
        if (pChild->m_pParent != this || pChild == this || ++uCount > CKLoadingManager::MaxLevelObjects)
            return 0;
        if (pChild->m_uBoneIndex == NoBone || int(pChild->m_uBoneIndex) >= iBones)
            return 0;
    }
    // The chains are updated in list order every frame: a list that comes
    // back on itself fails (the slow walker meets the fast one).
    const IKKinematicsChain* pSlow = m_pChains;
    // With two chains A and B that point at each other, the fast walker is back at A after each
    // round while the slow one goes to B and then to A, so they meet in the second round. A list
    // that ends stops the loop instead.
    for (const IKKinematicsChain* pFast = m_pChains; pFast && pFast->m_pNextChain;)
    {
        pFast = pFast->m_pNextChain->m_pNextChain;
        pSlow = pSlow->m_pNextChain;
        if (pFast && pFast == pSlow)
            return 0;
    }
    return 1;
}

int CAnimatedNode::PrepareAnimatedNode()
{
    if (!PrepareNode() || !PrepareBoneChildren())
        return 0;
    // The blend state gets the bone count and largest frame size of the main interpolator, so that
    // frames match one to one. An existing one is kept whatever its size; SetAnimationBlended
    // compares sizes before it copies.
    if (m_uFlags & FlagBlendState)
    {
        if (!m_pBlendState && m_pHierarchy && m_pHierarchy->m_pInterpolator)
            m_pBlendState = GfxAnimInterpolatorCreate(m_pHierarchy->m_iNumNodes,
                                                      m_pHierarchy->m_pInterpolator->m_iMaxFrameSize);
        SetBlendMode(0);
    }
    else if (m_pBlendState)
    {
        GfxAnimInterpolatorDestroy(m_pBlendState);
        m_pBlendState = nullptr;
    }
    // Skinned geometry takes its bones from the hierarchy, so it is bound once both the skeleton
    // and the atomics are there.
    if (m_pHierarchy)
        for (CGeometry* p = m_pGeometries; p; p = p->m_pNext)
            if (p->GetClassId() == CSkinGeometry::ClassId && p->GetAtomic())
                GfxAtomicSetSkinHierarchy(p->GetAtomic(), m_pHierarchy);
    return 1;
}

int CAnimatedNode::Prepare(int a_iKind)
{
    (void)a_iKind;
    return PrepareAnimatedNode();
}

void CAnimatedNode::ComputeChildWorldMatrix(CSGLeaf* a_pChild)
{
    BringWorldUpToDate();
    GfxFrame* pChild = a_pChild ? a_pChild->GetFrame() : nullptr;
    if (!m_pFrame || !pChild)
        return;
    // While the stamp is 0, or without a bone matrix, the child is placed as if it hung from the
    // node itself.
    const GfxMatrix* pBone = a_pChild->m_uBoneIndex != NoBone && m_uStamp != 0 ? GetBoneMatrix(a_pChild->m_uBoneIndex)
                                                                                 : nullptr;
    if (pBone)
    {
        GfxMatrix oBoneWorld;
        GfxMatrixMultiply(&oBoneWorld, pBone, &m_pFrame->m_oWorld);
        GfxMatrixMultiply(&pChild->m_oWorld, &pChild->m_oModel, &oBoneWorld);
    }
    else
        GfxMatrixMultiply(&pChild->m_oWorld, &pChild->m_oModel, &m_pFrame->m_oWorld);
    // The world matrix was just written by hand. Clearing the flag keeps the frame from counting
    // as one whose matrix is still to be computed.
    pChild->m_oObject.m_uPrivateFlags &= std::uint8_t(~GfxFrameSubtreeMatrices);
}

// The base's children come first and the bone children fill the room left. Marked ones beyond the
// capacity are dropped without notice, so a result equal to a_iCapacity may be incomplete.
int CAnimatedNode::CollectMarkedChildren(CSGLeaf** a_ppOut, int a_iCapacity)
{
    int iStored = CSGBranch::CollectMarkedChildren(a_ppOut, a_iCapacity);
    for (CSGLeaf* pChild = m_pBoneChildren; pChild && iStored < a_iCapacity; pChild = pChild->m_pNext)
        if (pChild->m_uFlags & FlagMarked)
            a_ppOut[iStored++] = pChild;
    return iStored;
}

void CAnimatedNode::RemoveChild(CSGLeaf* a_pLeaf)
{
    if (!a_pLeaf || a_pLeaf->m_pParent != this)
        return;
    // Plain and bone children live in separate lists, and the bone index tells which of them holds
    // the leaf.
    if (a_pLeaf->m_uBoneIndex == NoBone)
        return CSGBranch::RemoveChild(a_pLeaf);
    DetachFromBone(a_pLeaf);
}

// The tests run from left to right, so a leaf of another parent is never unlinked. Parent and bone
// index are cleared only after the leaf was found in the list, and the mirror is told last.
void CAnimatedNode::DetachFromBone(CSGLeaf* a_pLeaf)
{
    if (!a_pLeaf || a_pLeaf->m_pParent != this || !UnlinkSceneLeaf(&m_pBoneChildren, a_pLeaf))
        return;
    a_pLeaf->m_pParent = nullptr;
    a_pLeaf->m_uBoneIndex = NoBone;
    KMirrorDetach(this, a_pLeaf);
}

// A leaf that still has a parent is refused, so moving one takes a RemoveChild first. The index is
// stored in 8 bits with NoBone meaning none, hence the bound beside the bone count. Refusing
// ancestors keeps the scene tree free of loops.
bool CAnimatedNode::AttachChildToBone(int a_iBone, CSGLeaf* a_pLeaf)
{
    if (!a_pLeaf || a_pLeaf == this || a_pLeaf->m_pParent || a_iBone < 0 || a_iBone >= NoBone
        || a_iBone >= GetBoneCount())
        return false;
    // Neither this node nor one of its ancestors.
    for (const CSGLeaf* p = m_pParent; p; p = p->m_pParent)
        if (p == a_pLeaf)
            return false;
    // Keeps the children of one bone side by side. In a list on bones 3, 3 and 7, a new leaf for
    // bone 3 goes in second and one for bone 5 goes to the front. TraverseBoneChildren relies on
    // such runs to compute a bone's world matrix once.
    CSGLeaf* pAfter = nullptr;
    for (CSGLeaf* p = m_pBoneChildren; p; p = p->m_pNext)
        if (p->m_uBoneIndex == a_iBone)
        {
            pAfter = p;
            break;
        }
    if (pAfter)
    {
        a_pLeaf->m_pNext = pAfter->m_pNext;
        pAfter->m_pNext = a_pLeaf;
    }
    else
    {
        a_pLeaf->m_pNext = m_pBoneChildren;
        m_pBoneChildren = a_pLeaf;
    }
    a_pLeaf->m_pParent = this;
    a_pLeaf->m_uBoneIndex = std::uint8_t(a_iBone);
    KMirrorAttach(this, a_pLeaf, std::uint8_t(a_iBone));
    return true;
}

// Saves the outgoing side in the blend state: mode 1 freezes the current pose, mode 2 lets the old
// animation run on. The main interpolator still holds the old animation here, because
// UpdateAnimation switches it later. With nothing playing there is nothing to blend from, and the
// mode falls back to 0.
void CAnimatedNode::SetAnimationBlended(const CSAnimationPair& a_rPair, int a_iMode, float a_fStart, float a_fBlend)
{
    GfxAnimInterpolator* pMain = GetInterpolator();
    if (pMain && pMain->m_pCurrentAnim)
    {
        SetBlendMode(a_iMode);
        m_fBlendDuration = a_fBlend;
        m_fBlendElapsed = 0.0f;
        // All frames are copied as one block, so the blend state must have room for as many nodes
        // and as large frames. Its frame size is set to match, since later reads step through the
        // block by it.
        if (a_iMode == 1 && m_pBlendState && AnimatedFramesUsable(pMain)
            && m_pBlendState->m_iMaxFrameSize >= pMain->m_iFrameSize && m_pBlendState->m_iNumNodes >= pMain->m_iNumNodes)
        {
            m_pBlendState->m_iFrameSize = pMain->m_iFrameSize;
            std::memcpy(GfxAnimInterpolatorGetFrame(m_pBlendState, 0), GfxAnimInterpolatorGetFrame(pMain, 0),
                        std::size_t(pMain->m_iNumNodes) * std::size_t(pMain->m_iFrameSize));
        }
        else if (a_iMode == 2 && m_pBlendState && GfxAnimInterpolatorSetCurrentAnim(m_pBlendState, pMain->m_pCurrentAnim))
            AnimatedMoveTo(m_pBlendState, pMain->m_fCurrentTime);
    }
    else
        SetBlendMode(0);
    m_oRequested = a_rPair;
    m_pCurrent = KChoosePairAnimation(a_rPair);
    m_fAnimationTime = a_fStart;
}

// Drops any running blend. The interpolator itself changes over in the next UpdateAnimation.
void CAnimatedNode::SetAnimation(const CSAnimationPair& a_rPair, float a_fStart)
{
    SetBlendMode(0);
    m_oRequested = a_rPair;
    m_pCurrent = KChoosePairAnimation(a_rPair);
    m_fAnimationTime = a_fStart;
}

// Goes by the wrapped time of the last update: with a duration of 2, a wrapped time of 1.95 and a
// tolerance of 0.1 answer true. Without a current animation the answer is false.
bool CAnimatedNode::IsAnimationOver(float a_fTolerance) const
{
    return m_pCurrent && m_pCurrent->m_fDuration <= m_fWrappedTime + a_fTolerance;
}

// Takes off whole turns: 5.5 in an animation of 2 becomes 1.5. A time equal to the duration is
// kept rather than turned into 0, so IsAnimationOver can see the end. A zero duration would divide
// by zero, so the time comes back unchanged.
float CAnimatedNode::WrapTime(float a_fTime, const GfxAnimation* a_pAnimation)
{
    const float fDuration = AnimatedDuration(a_pAnimation);
    if (!a_pAnimation || fDuration == 0.0f || a_fTime == fDuration || !std::isfinite(fDuration) || !std::isfinite(a_fTime))
        return a_fTime;
    const float fTurns = std::trunc(a_fTime / fDuration);
    return fTurns != 0.0f ? a_fTime - fTurns * fDuration : a_fTime;
}

// a_fFactor is the share of the main interpolator, whose frames also receive the result: at 0.25,
// a translation of 4 against 0 in the blend state becomes 1.
void CAnimatedNode::ApplyBlend(float a_fFactor)
{
    GfxAnimInterpolator* pMain = GetInterpolator();
    if (a_fFactor == 0.0f || !m_pBlendState || !AnimatedFramesUsable(pMain) || !AnimatedFramesUsable(m_pBlendState))
        return;
    // The smallest of the three counts, so that neither array of frames is read past its end.
    const int iBones = std::min(GetBoneCount(), std::min(pMain->m_iNumNodes, m_pBlendState->m_iNumNodes));
    const float f = a_fFactor;
    for (int i = 0; i < iBones; ++i)
    {
        auto* pA = static_cast<GfxAnimInterpFrame*>(GfxAnimInterpolatorGetFrame(pMain, i));
        const auto* pB = static_cast<const GfxAnimInterpFrame*>(GfxAnimInterpolatorGetFrame(m_pBlendState, i));
        GfxVector3& rT = pA->m_vTranslation;
        const GfxVector3& rU = pB->m_vTranslation;
        rT = {(rT.x - rU.x) * f + rU.x, (rT.y - rU.y) * f + rU.y, (rT.z - rU.z) * f + rU.z};
        GfxQuat qA = pA->m_qRotation;
        const GfxQuat& qB = pB->m_qRotation;
        float c = qA.x * qB.x + qA.y * qB.y + qA.z * qB.z + qA.w * qB.w;
        // A quaternion and its negative are the same rotation; flipping one of them makes the
        // blend take the shorter arc.
        if (c < 0.0f)
        {
            qA = {-qA.x, -qA.y, -qA.z, -qA.w};
            c = -c;
        }
        // These linear shares stand for nearly equal rotations, where the sine approaches zero and
        // dividing by it would give useless weights.
        float fMain = f, fBlend = 1.0f - f;
        if (c < 0.999f)
        {
            const float fTheta = std::acos(c);
            const float fSin = std::sin(fTheta);
            fMain = std::sin(f * fTheta) / fSin;
            fBlend = std::sin((1.0f - f) * fTheta) / fSin;
        }
        pA->m_qRotation = {qA.x * fMain + qB.x * fBlend, qA.y * fMain + qB.y * fBlend, qA.z * fMain + qB.z * fBlend,
                           qA.w * fMain + qB.w * fBlend};
    }
}

// Apart from a switch of the pair, the animation time is only read here, not advanced. What does
// advance is the blend's elapsed time.
void CAnimatedNode::UpdateAnimation(IKTime* a_pTime)
{
    const float fStep = AnimatedTimeStep(a_pTime);
    // 1. A pair whose choice changed switches with a short blend, at the
    // same phase of the new animation.
    GfxAnimation* pTarget = KChoosePairAnimation(m_oRequested);
    if (pTarget != m_pCurrent)
    {
        // At 1.5 in an animation of 2, a new one of 4 starts at 3.
        const float fWrapped = WrapTime(m_fAnimationTime, m_pCurrent);
        const float fFrom = AnimatedDuration(m_pCurrent);
        // Without both durations there is no phase: the new one starts at
        // the time reached.
        const float fStart = pTarget && fFrom > 0.0f ? fWrapped * (pTarget->m_fDuration / fFrom) : fWrapped;
        SetAnimationBlended(m_oRequested, 2, fStart, SwitchBlendTime);
    }
    // 2.
    m_fWrappedTime = WrapTime(m_fAnimationTime, m_pCurrent);
    m_pLastApplied = m_pCurrent;
    GfxAnimInterpolator* pMain = GetInterpolator();
    const int iMode = GetBlendMode();
    // Mode 3 moves neither interpolator and uses m_fBlendElapsed itself as the factor.
    if (iMode == 3)
        ApplyBlend(m_fBlendElapsed);
    else if (pMain)
    {
        // 4.
        if (pMain->m_pCurrentAnim != m_pCurrent)
        {
            if (m_pCurrent)
                GfxAnimInterpolatorSetCurrentAnim(pMain, m_pCurrent);
            else
                pMain->m_pCurrentAnim = nullptr;
        }
        // If the switch failed, another animation is still in place, and it must not be moved to a
        // time meant for m_pCurrent.
        if (pMain->m_pCurrentAnim == m_pCurrent)
            AnimatedMoveTo(pMain, m_fWrappedTime);
        if (iMode == 1 || iMode == 2)
        {
            // With a duration of 0.5 and steps of 0.125 the factors are 0.25, 0.5, 0.75 and 1. The
            // fifth step passes the duration, which ends the blend and lets go of the old
            // animation.
            m_fBlendElapsed += fStep;
            if (m_fBlendElapsed > m_fBlendDuration)
            {
                m_fBlendElapsed = m_fBlendDuration;
                SetBlendMode(0);
                if (m_pBlendState)
                    m_pBlendState->m_pCurrentAnim = nullptr;
            }
            else
            {
                // In mode 1 the blend state is a still pose and has no time to advance.
                if (iMode == 2 && m_pBlendState)
                    GfxAnimInterpolatorAddTime(m_pBlendState, fStep);
                ApplyBlend(m_fBlendDuration > 0.0f ? m_fBlendElapsed / m_fBlendDuration : 1.0f);
            }
        }
    }
    // 5.
    if (!pMain || !pMain->m_pCurrentAnim || (!m_pBoneChildren && m_uStamp != KSceneFrameCounter()))
        return;
    // Reached only when the bones matter this frame: the node was stamped in it, or something
    // hangs on a bone. The matrices come first because the chains start from them.
    GfxHierarchyUpdateMatrices(m_pHierarchy);
    std::uint32_t uSteps = 0;
    for (IKKinematicsChain* pChain = m_pChains; pChain && uSteps++ <= CKLoadingManager::MaxLevelObjects;
         pChain = pChain->m_pNextChain)
        pChain->Update(a_pTime);
}

// Repeats the condition that ends UpdateAnimation, so the bone matrices used here are those of
// this frame. With no animation playing, the bone children are not traversed at all.
void CAnimatedNode::TraverseBoneChildren(void* a_pAccumulators, IKTime* a_pTime)
{
    GfxAnimInterpolator* pMain = GetInterpolator();
    if (!pMain || !pMain->m_pCurrentAnim || (!m_pBoneChildren && m_uStamp != KSceneFrameCounter()) || !m_pFrame)
        return;
    const GfxMatrix* pNodeWorld = GfxFrameGetWorldMatrix(m_pFrame);
    GfxMatrix oBoneWorld;
    int iLastBone = -1;
    for (CSGLeaf* pChild = m_pBoneChildren; pChild; pChild = pChild->m_pNext)
    {
        if (pChild->m_uFlags & FlagHidden)
            continue;
        GfxFrame* pFrame = pChild->GetFrame();
        const GfxMatrix* pBone = GetBoneMatrix(pChild->m_uBoneIndex);
        if (pFrame && pBone)
        {
            if (pChild->m_uBoneIndex != iLastBone)
            {
                GfxMatrixMultiply(&oBoneWorld, pBone, pNodeWorld);
                iLastBone = pChild->m_uBoneIndex;
            }
            GfxMatrixMultiply(&pFrame->m_oWorld, &pFrame->m_oModel, &oBoneWorld);
            // The frames below are flagged to be computed from the matrix just written, while the
            // frame's own flag is cleared so that the update from the root does not overwrite it.
            // That update runs at once, because the child's Traverse needs the final matrices.
            GfxFrameMarkDirty(pFrame);
            for (GfxFrame* pSub = pFrame->m_pChild; pSub; pSub = pSub->m_pNext)
                pSub->m_oObject.m_uPrivateFlags |= GfxFrameSubtreeMatrices | GfxFrameSubtreeObjects;
            pFrame->m_oObject.m_uPrivateFlags &= std::uint8_t(~GfxFrameSubtreeMatrices);
            GfxFrame* pRoot = GfxFrameGetRoot(pFrame);
            if (pRoot->m_oObject.m_uPrivateFlags & GfxFrameRootMatrices)
                GfxFrameUpdateHierarchyMatrices(pRoot);
        }
        // A child without a frame is still traversed, only not placed.
        pChild->Traverse(a_pAccumulators, a_pTime);
    }
}

// The stamp comes before UpdateAnimation, which skips the bone matrices of an unstamped node
// without bone children. The bone children follow, as they are placed by those matrices. A hidden
// node stops altogether, its blend included.
void CAnimatedNode::Traverse(void* a_pAccumulators, IKTime* a_pTime)
{
    if (m_uFlags & FlagHidden)
        return;
    if (UpdateGeometryVisibility())
        m_uStamp = KSceneFrameCounter();
    UpdateAnimation(a_pTime);
    TraverseBoneChildren(a_pAccumulators, a_pTime);
    TraverseChildren(a_pAccumulators, a_pTime);
}

// ---------------------------------------------------------------- animated clone

void CAnimatedClone::Clear()
{
    // Comes first, while the clone's children and its binding are still in place.
    KMirrorForgetClone(this, true);
    // The skeleton is the clone manager's: stopped and forgotten, not
    // destroyed.
    if (m_pHierarchy && m_pHierarchy->m_pInterpolator)
        m_pHierarchy->m_pInterpolator->m_pCurrentAnim = nullptr;
    // Both pointers must be null before the base's Clear runs, whose ReleaseSkeleton would
    // otherwise treat the skeleton as the clone's own.
    m_pHierarchy = nullptr;
    m_pSkeletonRoot = nullptr;
    m_oModel.Unbind();
    CAnimatedNode::Clear();
}

// Only a level save goes on to the bone children and the chains. The step limit keeps a list that
// loops from holding up the save for ever.
int CAnimatedClone::DeclareSave(int a_iKind)
{
    CSGBranch::DeclareSave(a_iKind);
    if (a_iKind != KSaveLevel)
        return 1;
    std::uint32_t uSteps = 0;
    for (CSGLeaf* pChild = m_pBoneChildren; pChild && uSteps++ <= CKLoadingManager::MaxLevelObjects;
         pChild = pChild->m_pNext)
        pChild->DeclareSave(a_iKind);
    uSteps = 0;
    for (IKKinematicsChain* pChain = m_pChains; pChain && uSteps++ <= CKLoadingManager::MaxLevelObjects;
         pChain = pChain->m_pNextChain)
        pChain->DeclareSave(a_iKind);
    return 1;
}

int CAnimatedClone::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    KSceneWriteRef(a_pFile, m_pBoneChildren);
    KSceneWriteValue(a_pFile, m_oModel.m_uCloneWord);
    return 1;
}

// The record has no skeleton: the hierarchy comes through Bind, and without it the bone count is
// 0. Kinds other than KSaveLevel end after the clone word; a level record adds the model's name
// and the animation names.
int CAnimatedClone::Load(IKFile* a_pFile, int a_iKind)
{
    ClearAnimationState();
    if (!LoadNodeRecord(a_pFile) || !LoadBoneChildren(a_pFile) || !KSceneReadValue(a_pFile, m_oModel.m_uCloneWord))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    if (!m_oModel.LoadName(a_pFile) || !LoadNames(a_pFile))
        return 0;
    KMirrorRefreshClone(this, true);
    return 1;
}

// The pointers are borrowed, and Clear drops them again. AttachChildToBone works only once the
// hierarchy is set, since it checks the bone count. The skeleton root is not needed, as bone
// access goes through the hierarchy.
void CAnimatedClone::Bind(GfxSphere* a_pSphere, GfxCloneMember* a_pInstance, GfxHierarchy* a_pHierarchy)
{
    m_oModel.m_pSphere = a_pSphere;
    m_oModel.m_pInstance = a_pInstance;
    m_pHierarchy = a_pHierarchy;
}

// Keeps the order of CAnimatedNode::Traverse, with the model's own view test in place of the
// geometry's visibility.
void CAnimatedClone::Traverse(void* a_pAccumulators, IKTime* a_pTime)
{
    if (m_uFlags & FlagHidden)
        return;
    m_oModel.TestView(this, m_pFrame);
    UpdateAnimation(a_pTime);
    TraverseBoneChildren(a_pAccumulators, a_pTime);
    TraverseChildren(a_pAccumulators, a_pTime);
}
