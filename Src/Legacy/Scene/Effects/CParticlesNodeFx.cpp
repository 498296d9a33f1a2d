/*
 * Drives the particle emitter found in the node's first geometry and, beside it, engine effect
 * entities placed at the node or at its points. Load reads the record; Prepare then looks up the
 * emitter and its point list and keeps raw pointers into them, which the other methods depend on
 * and Clear drops. EmitAt or the parent's bones fill the point list, and Traverse decides each
 * frame whether points are taken or cleared and whether the effects start or restart. The node's
 * own active flag and the emitter's two bits are separate state: switching off stops emission
 * first and the emitter itself once no particle is live.
 */
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Graphics/Extensions/GfxParticleEmitter.h"
#include "Legacy/Graphics/Extensions/GfxParticleEx.h"
#include "Legacy/Graphics/Extensions/GfxParticleStandard.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Effects/CKQuadNodeFx.h"
#include "Legacy/Scene/Effects/KFxGameLayer.h"
#include "Legacy/Scene/Effects/KFxRandom.h"
#include "Legacy/Scene/KSceneRecords.h"

#include <algorithm>
#include <cstring>

namespace
{
const CKTClassRegistration<CParticlesNodeFx> s_oParticlesFxRegistration(11, 19);

// Switching on sets both bits. SetActive clears only the emitting one, so that live particles can
// finish, and StopWhenEmpty clears the other later.
constexpr std::uint32_t ParticlesEmitterBits = GfxEmitterActive | GfxEmitterEmits;
// The point list's header, then per point a position and a direction.
constexpr std::int32_t ParticlesPathHeader = 24;
constexpr std::int32_t ParticlesPathPoint = 24;

template<std::size_t N>
bool ParticlesReadBytes(IKFile* a_pFile, std::array<std::uint8_t, N>& a_rOut)
{
    // The result of ReadValues is compared with a number of bytes, not of elements; the word
    // reader below therefore expects 8 for two words.
    return a_pFile->ReadValues(a_rOut.data(), 1, int(N)) == int(N);
}

template<std::size_t N>
bool ParticlesReadWords(IKFile* a_pFile, std::array<std::uint32_t, N>& a_rOut, std::size_t a_uCount)
{
    return a_uCount <= N && a_pFile->ReadValues(a_rOut.data(), 4, int(a_uCount)) == int(4 * a_uCount);
}

bool ParticlesReadVectors(IKFile* a_pFile, std::vector<GfxVector3>& a_rOut)
{
    // The file holds the full array whatever the point count is, so all 64 vectors are read: 192
    // floats, 768 bytes. Reading fewer would shift everything that follows in the record.
    a_rOut.assign(CParticlesNodeFx::MaxLocalPoints, GfxVector3{});
    return a_pFile->ReadValues(a_rOut.data(), 4, CParticlesNodeFx::MaxLocalPoints * 3)
           == CParticlesNodeFx::MaxLocalPoints * 12;
}

// A flag byte and, when it is not zero, the block behind it.
template<class TRead>
bool ParticlesReadOptional(IKFile* a_pFile, bool& a_rbPresent, TRead a_fnRead)
{
    std::uint8_t uFlag = 0;
    if (!KSceneReadValue(a_pFile, uFlag))
        return false;
    a_rbPresent = uFlag != 0;
    return !a_rbPresent || a_fnRead();
}

GfxAtomic* ParticlesAtomic(const CNode* a_pNode)
{
    return a_pNode->m_pGeometries ? a_pNode->m_pGeometries->GetAtomic() : nullptr;
}

GfxMaterial* ParticlesTankMaterial(GfxAtomic* a_pTank)
{
    const VoRovorive* pData = a_pTank ? a_pTank->m_pGeometry : nullptr;
    return pData && pData->m_oMaterials.m_iCount > 0 ? pData->m_oMaterials.m_ppMaterials[0] : nullptr;
}

GfxMatrix ParticlesIdentity()
{
    GfxMatrix o{};
    o.m_vRight.x = o.m_vUp.y = o.m_vAt.z = 1.0f;
    return o;
}
} // namespace

void CParticlesNodeFx::Clear()
{
    m_pEmitter = nullptr;
    m_pPointList = nullptr;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<GfxVector3>().swap(m_vLocalPoints);
    std::vector<GfxVector3>().swap(m_vLocalDirections);
    ReleaseEngineEffects();
    CNode::Clear();
}

int CParticlesNodeFx::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    // The reads are chained in file order and the first failure ends them. Fields read before it
    // keep their new values, so a node whose Load returned 0 is only partly filled.
    if (!LoadNodeRecord(a_pFile) || !KSceneReadValue(a_pFile, m_uPointCount) || !KSceneReadValue(a_pFile, m_uStoredByte)
        || !KSceneReadValue(a_pFile, m_uStoredWord) || !ParticlesReadBytes(a_pFile, m_auExcludedBones))
        return 0;
    m_av3Zeroed[0] = m_av3Zeroed[1] = GfxVector3{};
    if (!KReadFxName(a_pFile, m_acFxName) || !ParticlesReadBytes(a_pFile, m_auParameters)
        || !KReadFxName(a_pFile, m_acSecondText) || !KSceneReadValue(a_pFile, m_uSecondByte)
        || !KSceneReadValue(a_pFile, m_uFxNumber) || !KSceneReadValue(a_pFile, m_iKind))
        return 0;
    bool bRead = true;
    switch (m_iKind)
    {
    case 1: bRead = ParticlesReadWords(a_pFile, m_auKindValues, 3); break;
    case 2: bRead = ParticlesReadWords(a_pFile, m_auKindValues, 1); break;
    case KindPointSet:
    {
        // The point count of a point set replaces the first one; it must fit
        // the 64 local points.
        bRead = ParticlesReadBytes(a_pFile, m_auPointSetHead) && KSceneReadValue(a_pFile, m_uPointCount)
                && m_uPointCount <= MaxLocalPoints && ParticlesReadBytes(a_pFile, m_auPointSetWords)
                && ParticlesReadVectors(a_pFile, m_vLocalPoints) && ParticlesReadVectors(a_pFile, m_vLocalDirections);
        // The presence value sits at the start of the raw bytes; copying it out avoids reading a
        // byte array through a pointer of another type.
        std::memcpy(&m_uDirectionsPresent, m_auPointSetWords.data(), sizeof(m_uDirectionsPresent));
        break;
    }
    default: break;
    }
    // Three optional blocks close the record. Their order is the file order, and a block whose
    // flag byte is 0 takes no further bytes and leaves its member array as it was.
    return bRead && ParticlesReadOptional(a_pFile, m_bBlock12, [&] { return ParticlesReadBytes(a_pFile, m_auBlock12); })
                   && ParticlesReadOptional(a_pFile, m_bBlock13,
                                            [&] { return ParticlesReadWords(a_pFile, m_auBlock13, 2); })
                   && ParticlesReadOptional(a_pFile, m_bBlock14, [&] { return ParticlesReadBytes(a_pFile, m_auBlock14); })
               ? 1
               : 0;
}

void* CParticlesNodeFx::GetEmitterData(std::int32_t a_iId) const
{
    if (!m_pEmitter || !m_pEmitter->m_pClass || !m_pEmitter->m_pClass->m_pTable)
        return nullptr;
    // The table gives the block's offset from the start of the emitter, negative when this emitter
    // class lacks the block. The pointer returned lies inside the emitter and is valid only as
    // long as it.
    const std::int32_t iOffset = GfxLookupEntryById(m_pEmitter->m_pClass->m_pTable, a_iId);
    return iOffset < 0 ? nullptr : reinterpret_cast<unsigned char*>(m_pEmitter) + iOffset;
}

std::int32_t CParticlesNodeFx::PointRoom() const
{
    if (!m_pPointList)
        return 0;
    // No null tests are needed on this chain: m_pPointList is set only through GetEmitterData,
    // which has checked the emitter, its class and its table.
    const GfxParticlePropertyTable* pTable = m_pEmitter->m_pClass->m_pTable;
    const std::int32_t iIndex = GfxPropertyTableFindIndex(pTable, BlockPoints);
    if (iIndex < 0 || !m_pPointList->m_pPoints)
        return 0;
    // A declared size of 1560 bytes leaves 1536 after the header, room for 64 points. A block
    // smaller than its header would come out negative, hence the floor at 0.
    return std::max(0, (pTable->m_piDeclared[iIndex] - ParticlesPathHeader) / ParticlesPathPoint);
}

int CParticlesNodeFx::Prepare(int a_iKind)
{
    // The base class goes first, and its failure ends the set-up before the emitter is looked up.
    if (!CNode::Prepare(a_iKind))
        return 0;
    GfxAtomic* pAtomic = ParticlesAtomic(this);
    m_pEmitter = pAtomic ? GfxAtomicGetEmitters(pAtomic) : nullptr;
    m_pPointList = static_cast<GfxExPathHeader*>(GetEmitterData(BlockPoints));
    if (m_pPointList)
    {
        // The list cannot hold more points than its block has room for.
        if (m_uPointCount > PointRoom())
            return 0;
        if (m_uFlags & FlagClearPoints)
            ClearPoints();
        else
            m_pPointList->m_iCount = m_uPointCount;
    }
    if (pAtomic && !(m_uFlags & FlagNoVisibilityTest))
    {
        // Only nodes that take the visibility test in Traverse get this wide sphere. The world
        // sphere is marked after the write because it has to follow the new bounds.
        pAtomic->m_oBoundingSphere = GfxSphere{{0.0f, 0.0f, 0.0f}, 100000.0f};
        GfxAtomicMarkWorldSphere(pAtomic);
    }
    ApplyActiveToEmitter();
    return 1;
}

void CParticlesNodeFx::ClearPoints()
{
    if (m_pPointList)
        m_pPointList->m_iCount = 0;
    m_uFlags |= FlagPointsChanged;
}

void CParticlesNodeFx::EmitAt(const GfxVector3& a_rPosition, const GfxVector3* a_pDirection)
{
    if (!m_pPointList || !m_pPointList->m_pPoints)
        return;
    const std::int32_t iCount = m_pPointList->m_iCount;
    // A point that finds the list full is dropped silently. With room for 10, the tenth point goes
    // to index 9 and the eleventh is ignored.
    if (iCount < 0 || iCount >= std::min<std::int32_t>(MaxLocalPoints, PointRoom()))
        return;
    m_pPointList->m_pPoints[iCount] = a_rPosition;
    // A missing direction is written as zero, otherwise the slot would keep the direction of an
    // earlier point.
    if (m_pPointList->m_iHasDirections && m_pPointList->m_pDirections)
        m_pPointList->m_pDirections[iCount] = a_pDirection ? *a_pDirection : GfxVector3{0.0f, 0.0f, 0.0f};
    m_pPointList->m_iCount = iCount + 1;
    m_uFlags |= FlagPointsChanged;
}

void CParticlesNodeFx::ClearPointsWhenAsked()
{
    // The request flag is not reset, so the list is emptied again on each call for as long as the
    // flag is set.
    if (m_pPointList && (m_uFlags & FlagClearPoints))
        ClearPoints();
}

void CParticlesNodeFx::ApplyActiveToEmitter()
{
    if (m_pEmitter)
    {
        // Unlike SetActive, the off case here clears both bits, so the emitter does not stay
        // active for particles still alive.
        if (m_uFlags & FlagActive)
            m_pEmitter->m_uFlags |= ParticlesEmitterBits;
        else
            m_pEmitter->m_uFlags &= ~ParticlesEmitterBits;
    }
    if (m_pPointList)
        m_uFlags |= FlagPointsChanged;
}

void CParticlesNodeFx::StopWhenEmpty()
{
    // Once the active bit is gone, the next Traverse takes its early exit.
    if (m_pEmitter && !(m_uFlags & FlagActive) && m_pEmitter->m_iLive <= 0)
        m_pEmitter->m_uFlags &= ~GfxEmitterActive;
}

bool CParticlesNodeFx::IsBoneExcluded(std::uint8_t a_uBone) const
{
    return std::find(m_auExcludedBones.begin(), m_auExcludedBones.end(), a_uBone) != m_auExcludedBones.end();
}

void CParticlesNodeFx::TakePointsFromBones()
{
    const auto* pParent = dynamic_cast<const CAnimatedNode*>(m_pParent);
    // A parent that is not an animated node counts as having no bones; n is then 0 and Take, which
    // uses pParent unchecked, is never called.
    const int iBones = pParent ? pParent->GetBoneCount() : 0;
    const int n = std::min<int>(m_uPointCount, iBones);
    int iWritten = 0;
    const auto Take = [&](int a_iBone) {
        // Bone numbers past a byte are never among the excluded ones.
        if (a_iBone < 256 && IsBoneExcluded(std::uint8_t(a_iBone)))
            return;
        // The index moves on only when a position is stored, so skipped bones leave no gaps
        // between the points.
        if (const GfxMatrix* pBone = pParent->GetBoneMatrix(a_iBone))
            m_pPointList->m_pPoints[iWritten++] = pBone->m_vPos;
    };
    if (m_uFlags & FlagRandomBones)
        for (int i = 0; i < n; ++i)
            Take(int((std::int64_t(KFxRand()) * iBones) >> 15));
    else
        for (int iBone = n - 1; iBone >= 0; --iBone)
            Take(iBone);
    if (iWritten < int(m_uPointCount))
        m_uFlags |= FlagPointsChanged;
}

void CParticlesNodeFx::Traverse(void* a_pAccumulators, IKTime* a_pTime)
{
    // An inactive or hidden node returns without traversing its children, whereas one that fails
    // the visibility test below still traverses them.
    if (!m_pEmitter || !(m_pEmitter->m_uFlags & GfxEmitterActive) || (m_uFlags & FlagHidden))
    {
        ClearPointsWhenAsked();
        RestartEffects(1);
        return;
    }
    if (m_uFlags & FlagKeepTimeStep)
        m_fFrameStep = KFxTimeStep(a_pTime);
    if (!(m_uFlags & FlagNoVisibilityTest))
    {
        if (!UpdateGeometryVisibility())
        {
            TraverseChildren(a_pAccumulators, a_pTime);
            RestartEffects(0);
            return;
        }
        // The stamp records the last frame in which the node was found visible. The engine effects
        // are asked to start on each such frame, not only on the first.
        m_uStamp = KSceneFrameCounter();
        StartFxWorld();
    }
    if (m_pPointList && m_pParent && (m_uFlags & FlagPointsFromBones))
        TakePointsFromBones();
    ClearPointsWhenAsked();
    StopWhenEmpty();
    // Matters for nodes that skipped the test above, whose stamp is still old. Here the result
    // only updates the stamp; the children are traversed either way.
    if (m_uStamp != KSceneFrameCounter() && UpdateGeometryVisibility())
        m_uStamp = KSceneFrameCounter();
    TraverseChildren(a_pAccumulators, a_pTime);
}

void CParticlesNodeFx::SetActive(bool a_bOn)
{
    // The engine part goes with the failed mark; the legacy emitter is
    // switched all the same, so that the node still plays its legacy part.
    if (!m_bFailed)
    {
        if (!a_bOn)
            RestartEffects(0);
        else if (m_uFlags & FlagStartLocal)
            StartFxLocal();
        else
            StartFxWorld();
    }
    m_uFlags = a_bOn ? std::uint16_t(m_uFlags | FlagActive) : std::uint16_t(m_uFlags & ~FlagActive);
    if (m_pEmitter)
    {
        // The active bit stays set so that Traverse keeps running the emitter until StopWhenEmpty
        // finds no live particles.
        if (a_bOn)
            m_pEmitter->m_uFlags |= ParticlesEmitterBits;
        else
            m_pEmitter->m_uFlags &= ~GfxEmitterEmits;
    }
}

void CParticlesNodeFx::StartFxLocal()
{
    StartFx(true);
}

void CParticlesNodeFx::StartFxWorld()
{
    StartFx(false);
}

void CParticlesNodeFx::StartFx(bool a_bLocal)
{
    if (m_bFailed)
        return;
    // A local start uses the frame's own model matrix, or identity without a frame; a world start
    // uses the node's full world transform.
    const GfxMatrix oFrom = a_bLocal ? (m_pFrame ? m_pFrame->m_oModel : ParticlesIdentity()) : GetWorldTransform();
    // A point set needs one entity per point, with matching indices that GetFxTransform relies on;
    // the other kinds need a single one.
    const std::size_t uWanted = m_iKind == KindPointSet ? m_uPointCount : 1;
    if (!SpawnFxEntitiesUpTo(uWanted, oFrom))
        return;
    for (std::size_t i = 0; i < uWanted; ++i)
        if (KFxEntity* pEntity = m_vEntities[i])
        {
            // Traverse takes the world path on every frame that passes its visibility test, so
            // that path only requests activation, while a local start restarts the entity at once.
            if (a_bLocal)
                KFxRestartNow(pEntity);
            else
                KFxRequestActivate(pEntity);
        }
}

GfxMatrix CParticlesNodeFx::GetFxTransform(const KFxEntity* a_pEntity)
{
    GfxMatrix oWorld = GetWorldTransform();
    const int iIndex = m_iKind == KindPointSet && a_pEntity ? FindFxEntityIndex(a_pEntity) : -1;
    // PointRoom is 0 without a list or point storage, so passing this test also proves that the
    // pointers used below are set.
    if (iIndex < 0 || iIndex >= PointRoom())
        return oWorld;
    const GfxVector3 vPoint = m_pPointList->m_pPoints[iIndex];
    // The point is relative to the node, and only the position is replaced; the node's axes stay.
    // An unturned node at (10, 0, 0) with the point (0, 2, 0) gives (10, 2, 0).
    GfxVector3TransformPoint(&oWorld.m_vPos, &vPoint, &oWorld);
    return oWorld;
}

GfxStdEmitter* CParticlesNodeFx::GetEmitterBlock() const
{
    return static_cast<GfxStdEmitter*>(GetEmitterData(BlockStandard));
}

void CParticlesNodeFx::SetEmitterSize(const GfxVector3& a_rSize)
{
    if (GfxStdEmitter* pBlock = GetEmitterBlock())
        pBlock->m_vPositionSpread = a_rSize;
}

GfxVector3 CParticlesNodeFx::GetEmitterSize() const
{
    const GfxStdEmitter* pBlock = GetEmitterBlock();
    return pBlock ? pBlock->m_vPositionSpread : GfxVector3{};
}

void CParticlesNodeFx::SetParticleColour(const GfxRGBA& a_rColour)
{
    // The colour goes to the emitter's block, the tank and the tank's first material. The
    // emitter's part is done even when no tank is linked.
    if (GfxStdEmitter* pBlock = GetEmitterBlock())
        pBlock->m_oColour = a_rColour;
    const auto* pLink = static_cast<const GfxEmitterTankLink*>(GetEmitterData(BlockTank));
    GfxParticleTank* pTank = pLink && pLink->m_pTank ? GfxParticleTankGet(pLink->m_pTank) : nullptr;
    if (!pTank)
        return;
    pTank->m_oColour = a_rColour;
    if (GfxMaterial* pMaterial = ParticlesTankMaterial(pLink->m_pTank))
        pMaterial->m_oColour = a_rColour;
    // The tank has to be told that its constant colour changed, as the write alone does not mark
    // it.
    pTank->m_uChanged |= GfxTankWholeColour;
}

GfxRGBA CParticlesNodeFx::GetParticleColour() const
{
    const GfxStdEmitter* pBlock = GetEmitterBlock();
    // Reads only the emitter's block, so an emitter without one reports white even after
    // SetParticleColour has coloured its tank.
    return pBlock ? pBlock->m_oColour : GfxRGBA{255, 255, 255, 255};
}
