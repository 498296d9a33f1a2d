/*
 * Loads geometries from records, keeps their world bounds current and picks their draw list. Load
 * runs LoadCommon, which reads the fields strictly in file order, and then registers the geometry
 * with the bridge; Clear destroys the atomic and takes the registration back. Atomics are found by
 * KSceneFindChunk, which leaves the file at the payload for KSceneReadAtomic to read or
 * KSceneSkipAtomic to pass over. The geometry owns its atomic, but hands it to the library for
 * destruction.
 */
#include "Legacy/Scene/CGeometry.h"

#include "Kernel/Hash/oHash.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKGameManager.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Scene/KSceneRecords.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
const CKTClassRegistration<CGeometry> s_oGeometryRegistration(10, 2);
const CKTClassRegistration<CSkinGeometry> s_oSkinGeometryRegistration(10, 3);

// A name field of a geometry: names of the limit or more fail.
bool GeometryReadName(IKFile* a_pFile, std::string& a_rName)
{
    return KSceneReadName(a_pFile, CGeometry::NameLengthLimit, a_rName);
}
} // namespace

bool KSceneFindChunk(IKFile* a_pFile, std::uint32_t a_uType, std::uint32_t* a_puLength, bool a_bClampFound)
{
    // Every pass consumes at least a chunk header, so the walk ends with the
    // file.
    for (;;)
    {
        std::uint32_t auHeader[3] = {};
        if (a_pFile->ReadValues(auHeader, 4, 3) != 12)
            return false;
        std::uint32_t uVersion = 0, uBuild = 0;
        GfxChunkDecodeStamp(auHeader[2], &uVersion, &uBuild);
        const std::int64_t iLeft = a_pFile->RecordBytesLeft();
        if (!GfxChunkVersionAccepted(uVersion) || iLeft < 0)
            return false;
        // The clamp comes before the length check so that the sought chunk can pass it: a claim of
        // 500 bytes with 200 left becomes 200. Without a_bClampFound, or for a chunk of another
        // type, the same numbers fail.
        if (auHeader[0] == a_uType && a_bClampFound && auHeader[1] > std::uint64_t(iLeft))
            auHeader[1] = std::uint32_t(iLeft);
        if (auHeader[1] > std::uint64_t(iLeft))
            return false;
        if (auHeader[0] == a_uType)
        {
            if (a_puLength)
                *a_puLength = auHeader[1];
            return true;
        }
        // A larger length would turn negative as an int and could not serve as a forward seek.
        if (auHeader[1] > 0x7FFFFFFFu || a_pFile->Seek(int(auHeader[1]), 1) != 0)
            return false;
    }
}

GfxAtomic* KSceneReadAtomic(IKFile* a_pFile)
{
    std::uint32_t uLength = 0;
    if (!KSceneFindChunk(a_pFile, GfxChunkAtomic, &uLength))
        return nullptr;
    // The payload is in the file (checked by the find): read it whole and let
    // the library read the atomic from memory.
    std::vector<std::uint8_t> vPayload(uLength);
    if (uLength && a_pFile->ReadValues(vPayload.data(), 1, int(uLength)) != int(uLength))
        return nullptr;
    GfxStreamMemory oMemory{vPayload.data(), uLength};
    GfxStream* pStream = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oMemory);
    if (!pStream)
        return nullptr;
    GfxAtomic* pAtomic = GfxAtomicStreamReadAlone(pStream);
    // The stream reads out of vPayload, so it is closed before the vector goes, whether or not an
    // atomic came back.
    GfxStreamClose(pStream, nullptr);
    return pAtomic;
}

bool KSceneSkipAtomic(IKFile* a_pFile)
{
    std::uint32_t uLength = 0;
    return KSceneFindChunk(a_pFile, GfxChunkAtomic, &uLength) && uLength <= 0x7FFFFFFFu
           && a_pFile->Seek(int(uLength), 1) == 0;
}

CGeometry::CGeometry() = default;

CGeometry::~CGeometry()
{
    // Once the engine is no longer started, the atomic is not handed to the library and the
    // pointer is just dropped.
    if (m_pAtomic && GfxEngineGetState() == GfxEngineStateStarted)
        GfxAtomicDestroy(m_pAtomic);
    m_pAtomic = nullptr;
}

CGeometry::SBoneBinding& CGeometry::ProvideBoneBinding(std::uint8_t a_u8Kind)
{
    // Asking for kind 5 while kind 2 is held frees the old binding, so references to it end here.
    // Asking for the kind already held returns it with its entries kept.
    if (m_pBoneBinding && m_pBoneBinding->m_u8Kind != a_u8Kind)
        m_pBoneBinding.reset();
    if (!m_pBoneBinding)
    {
        m_pBoneBinding = std::make_unique<SBoneBinding>();
        m_pBoneBinding->m_u8Kind = a_u8Kind;
    }
    return *m_pBoneBinding;
}

void CGeometry::Clear()
{
    if (m_pAtomic && GfxEngineGetState() == GfxEngineStateStarted)
        GfxAtomicDestroy(m_pAtomic);
    m_pAtomic = nullptr;
    m_pBoneBinding.reset();
    if (m_bRegistered)
    {
        // Lowered so that a second Clear does not unregister again.
        m_bRegistered = false;
        KBridgeUnregisterGeometry(this);
    }
}

int CGeometry::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_pFile;
    (void)a_iKind;
    return 1;
}

int CGeometry::OutfitIndex() const
{
    const IKGameManager* pManager = KFindInPages<const IKGameManager>(&CKYellowPages::GetGameManager);
    return pManager ? pManager->GetHeroSkin(GetOutfitHero()) : 0;
}

int CGeometry::LoadCommon(IKFile* a_pFile, int a_iKind)
{
    if (!KSceneReadRef(a_pFile, m_pNext) || !KSceneReadValue(a_pFile, m_uFlags))
        return 0;
    if (m_pAtomic)
    {
        GfxAtomicDestroy(m_pAtomic);
        m_pAtomic = nullptr;
    }
    int iOutfit = 0;
    if (m_uFlags & FlagNoAtomic)
        m_pAtomic = nullptr;
    else if (!(m_uFlags & FlagOutfits))
    {
        if (!(m_pAtomic = KSceneReadAtomic(a_pFile)))
            return 0;
    }
    else
    {
        std::uint32_t uCount = 0;
        if (!KSceneReadValue(a_pFile, uCount))
            return 0;
        // Each outfit is a chunk of at least its 12-byte header.
        const std::int64_t iLeft = a_pFile->RecordBytesLeft();
        // With 120 bytes left at most 10 outfits pass, which bounds the loop below. A count of 0
        // fails because there would be no first outfit to fall back to.
        if (uCount == 0 || iLeft < 0 || uCount > std::uint64_t(iLeft) / 12)
            return 0;
        m_uOutfitCount = uCount;
        // A negative index turns into a huge value in the unsigned comparison below, so it falls
        // back to 0 too.
        iOutfit = OutfitIndex();
        // An outfit the file does not hold falls back to the first one.
        if (std::uint32_t(iOutfit) >= uCount)
            iOutfit = 0;
        // The walk goes on past the chosen outfit because the names follow the last chunk. With 3
        // outfits and index 1 it skips, reads, skips.
        for (std::uint32_t i = 0; i < uCount; ++i)
        {
            if (i != std::uint32_t(iOutfit))
            {
                if (!KSceneSkipAtomic(a_pFile))
                    return 0;
            }
            else if (!(m_pAtomic = KSceneReadAtomic(a_pFile)))
                return 0;
        }
    }
    if (a_iKind != KSaveLevel)
        return 1;
    if (!GeometryReadName(a_pFile, m_sName) || !GeometryReadName(a_pFile, m_sSecondName)
        || !KSceneReadValue(a_pFile, m_iStoredValue))
        return 0;
    // Taken before the outfit rewrites the name: the hash belongs to the name as stored, while the
    // mesh lookups below use the rewritten one.
    m_uNameHash = m_sName.empty() ? 0 : oStringHashNoCase(m_sName.c_str(), m_sName.size(), 1);
    if (iOutfit != 0 && m_uOutfitCount > 1)
    {
        std::vector<char> vBuffer(NameCapacity, 0);
        // Copying one character less than the zeroed buffer holds keeps the string terminated for
        // the bridge, which edits it in place; the last byte is zeroed again afterwards.
        m_sName.copy(vBuffer.data(), NameCapacity - 1);
        KBridgeApplyOutfitToName(vBuffer.data(), NameCapacity, iOutfit);
        vBuffer.back() = 0;
        m_sName.assign(vBuffer.data());
    }
    if (m_uNameHash != 0)
    {
        KBridgeResolveGeometryMesh(m_sName.c_str(), &m_aMeshRefs[0], 0);
        KBridgeResolveGeometryMesh(m_sName.c_str(), &m_aMeshRefs[1], 1);
    }
    return 1;
}

int CGeometry::Load(IKFile* a_pFile, int a_iKind)
{
    if (!LoadCommon(a_pFile, a_iKind))
        return 0;
    // Set only after a complete load; Clear unregisters by this flag.
    m_bRegistered = true;
    KBridgeRegisterGeometry(this);
    return 1;
}

const GfxSphere& CGeometry::GetWorldBoundingSphere()
{
    GfxAtomic* pAtomic = m_pAtomic;
    if (pAtomic->m_oInterpolator.m_iFlags & GfxInterpolatorSphere)
    {
        GfxInterpolateKeys(pAtomic);
        pAtomic->m_oInterpolator.m_iFlags &= ~GfxInterpolatorSphere;
        // The mark makes the check below recompute the world sphere even when no frame has
        // changed.
        GfxAtomicMarkWorldSphere(pAtomic);
    }
    GfxSphere& rWorld = pAtomic->m_oWorldSphere;
    GfxFrame* pFrame = GfxAtomicGetFrame(pAtomic);
    if (!pFrame)
        return rWorld;
    // The stored sphere is stale if updates are pending at the root of the frame's hierarchy, at
    // the frame itself, or on the atomic; otherwise it is returned as it stands.
    const bool bChanged = (pFrame->m_pRoot->m_oObject.m_uPrivateFlags & (GfxFrameRootMatrices | GfxFrameRootObjects))
                          || (pFrame->m_oObject.m_uPrivateFlags & (GfxFrameSubtreeMatrices | GfxFrameSubtreeObjects))
                          || (pAtomic->m_oHead.m_oObject.m_uPrivateFlags & GfxAtomicPrivateWorldSphere);
    if (!bChanged)
        return rWorld;
    pAtomic->m_oHead.m_oObject.m_uPrivateFlags &= std::uint8_t(~GfxAtomicPrivateWorldSphere);
    const GfxMatrix* pWorld = GfxFrameGetWorldMatrix(pFrame);
    const GfxSphere& rLocal = pAtomic->m_oBoundingSphere;
    if (pWorld->m_uFlags & GfxMatrixIdentity)
    {
        rWorld = rLocal;
        return rWorld;
    }
    GfxVector3TransformPoint(&rWorld.m_vCentre, &rLocal.m_vCentre, pWorld);
    const auto Length2 = [](const GfxVector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; };
    float fScale = 1.0f;
    // The radius grows by the matrix's stretch. An orthogonal matrix is measured by its right row
    // alone; a general one takes the longest row, so rows of length 1, 2 and 3 turn a radius of 2
    // into 6.
    if (pWorld->m_uFlags & GfxMatrixNormal)
        fScale = 1.0f;
    else if (pWorld->m_uFlags & GfxMatrixOrthogonal)
        fScale = GfxSqrt(Length2(pWorld->m_vRight));
    else
        fScale = GfxSqrt(std::max({Length2(pWorld->m_vRight), Length2(pWorld->m_vUp), Length2(pWorld->m_vAt)}));
    rWorld.m_fRadius = rLocal.m_fRadius * fScale;
    return rWorld;
}

void CGeometry::UpdateRenderList()
{
    if (m_uFlags & FlagDrawListFixed)
        return;
    const std::uint32_t uBlend = (m_uFlags >> 4) & 3;
    // Mode 3 keeps the index already in the flags; it would also lie past the end of the
    // three-entry tables below.
    if (uBlend == 3)
        return;
    static constexpr std::uint32_t s_auEarly[3] = {1, 2, 8};
    static constexpr std::uint32_t s_auLate[3] = {11, 11, 12};
    // Blend mode 1 goes to list 2, or to list 11 with FlagLateLists, where modes 0 and 1 share one
    // list. Only the low four flag bits change.
    SetDrawList((m_uFlags & FlagLateLists) ? s_auLate[uBlend] : s_auEarly[uBlend]);
}

bool CGeometry::RebuildMeshes()
{
    // Tested from left to right, so a missing atomic or library geometry gives false before the
    // build is called.
    return m_pAtomic && m_pAtomic->m_pGeometry && GfxGeometryBuildMeshes(m_pAtomic->m_pGeometry) != nullptr;
}
