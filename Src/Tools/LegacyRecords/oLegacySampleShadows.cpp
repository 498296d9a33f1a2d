#include "Tools/LegacyRecords/oLegacySampleShadows.h"

#include "Tools/LegacyRecords/oCGfxChunkBuilder.h"
#include "Tools/LegacyRecords/oGfxAnimRecords.h"
#include "Tools/LegacyRecords/oGfxCloneRecords.h"
#include "Tools/LegacyRecords/oGfxGeometryRecords.h"
#include "Tools/LegacyRecords/oLegacyCloneRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"
#include "Tools/LegacyRecords/oLegacyShadowRecords.h"

#include <cmath>
#include <cstring>

namespace
{
// Where a branch record keeps its first child (after the 75-byte leaf).
constexpr std::size_t SampleShadowsFirstChild = 75;

// A 4 x 4 image of one colour (byte 0 red ... byte 3 alpha).
oSGfxImageRecord SampleShadowsImage(std::uint32_t a_uColour)
{
    oSGfxImageRecord o;
    o.m_iWidth = o.m_iHeight = 4;
    o.m_iDepth = 32;
    o.m_iStride = 16;
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 4; ++k)
            o.m_vRows.push_back(std::uint8_t(a_uColour >> (8 * k)));
    return o;
}

// Bone 1 of the three-bone skeleton turning about z by 90 degrees over the
// duration.
std::vector<std::uint8_t> SampleShadowsAnimation(float a_fDuration)
{
    const float fHalf = 45.0f * 0.01745329f;
    const std::vector<std::vector<oSGfxNodeKey>> vNodes = {
        {{0.0f, {0, 0, 0, 1}, {0, 0, 0}}, {a_fDuration, {0, 0, 0, 1}, {0, 0, 0}}},
        {{0.0f, {0, 0, 0, 1}, {0, 1, 0}}, {a_fDuration, {0, 0, std::sin(fHalf), std::cos(fHalf)}, {0, 1, 0}}},
        {{0.0f, {0, 0, 0, 1}, {0, 1, 0}}, {a_fDuration, {0, 0, 0, 1}, {0, 1, 0}}},
    };
    return oGfxAnimationChunk(oGfxAnimKeyOrder(vNodes), a_fDuration);
}

// The sample clone set's own members: the soldier (animated) and the barrel.
const std::vector<bool> s_vSampleMembersAnimated = {true, false};

// Where the clone manager's record keeps its count, its clone references.
constexpr std::size_t SampleClonesCountAt = 0;
constexpr std::size_t SampleClonesRefsAt = 20;
constexpr std::size_t SampleClonesSphereSize = 16;

// A node part under the parent at x, linked to the next leaf.
oSLegacyNodePart SampleShadowsNode(const char* a_pName, std::uint32_t a_uParent, std::uint32_t a_uNext, float a_fX)
{
    oSLegacyNodePart o;
    o.m_sNodeName = a_pName;
    o.m_oLeaf.m_uParent = a_uParent;
    o.m_oLeaf.m_uNext = a_uNext;
    o.m_oLeaf.m_oMatrix.m_afPosition[0] = a_fX;
    o.m_oLeaf.m_oMatrix.m_uFlags = 3;
    return o;
}
} // namespace

namespace
{
// The sample's clone chunks with one member per model chunk (empty: a model
// of one bare frame).
std::vector<std::uint8_t> SampleCloneChunks(const std::vector<std::vector<std::uint8_t>>& a_vModels,
                                            std::uint32_t a_uMemberCount = ~0u)
{
    oSGfxCloneSlotRecord oSlot;
    oSlot.m_oAtomic.m_oGeometry = oGfxSampleTwoQuads();
    oSGfxCloneElementRecord oElement;
    oElement.m_uKind = 4;
    oElement.m_vSlots = {oSlot};
    oCGfxChunkBuilder oOut;
    oGfxWriteCloneDictionaryChunk(oOut, {oElement});
    std::vector<oSGfxCloneMemberRecord> vMembers;
    for (const std::vector<std::uint8_t>& rModel : a_vModels)
    {
        oSGfxCloneMemberRecord oMember;
        oMember.m_vParts = {0};
        oMember.m_vModelChunk = rModel;
        vMembers.push_back(oMember);
    }
    oGfxWriteCloneSetChunk(oOut, 1, vMembers, 50.0f, {}, a_uMemberCount);
    return oOut.Bytes();
}

// The model chunk of an animated member on that skeleton (a frame-list
// chunk; empty: the sample skeleton).
std::vector<std::uint8_t> SampleAnimatedModel(const std::vector<std::uint8_t>& a_rSkeleton = {})
{
    oSGfxModelRecord oSkeleton;
    oSkeleton.m_vFrameListChunk = a_rSkeleton.empty() ? oGfxSampleSkeleton() : a_rSkeleton;
    oCGfxChunkBuilder oModel;
    oGfxWriteModelChunk(oModel, oSkeleton);
    return oModel.Bytes();
}

std::uint32_t SampleWordAt(const std::vector<std::uint8_t>& a_rBytes, std::size_t a_uAt)
{
    std::uint32_t u = 0;
    std::memcpy(&u, a_rBytes.data() + a_uAt, 4);
    return u;
}

// The member model chunks of the clone set that SampleCloneChunks wrote at
// [a_uFrom, a_uTo) of the record (the dictionary chunk, then the set chunk
// whose struct holds the part count, the member count, two floats and the
// members: sphere, three words, the parts and the model chunk). False when
// the bytes are not of that form.
bool SampleMemberModels(const std::vector<std::uint8_t>& a_rRecord, std::size_t a_uFrom, std::size_t a_uTo,
                        std::vector<std::vector<std::uint8_t>>& a_rModels)
{
    const auto Chunk = [&](std::size_t a_uAt, std::size_t& a_rEnd) {
        if (a_uAt + 12 > a_uTo)
            return false;
        a_rEnd = a_uAt + 12 + std::size_t(SampleWordAt(a_rRecord, a_uAt + 4));
        return a_rEnd <= a_uTo;
    };
    std::size_t uSet = 0, uSetEnd = 0, uStructEnd = 0;
    if (!Chunk(a_uFrom, uSet) || !Chunk(uSet, uSetEnd) || !Chunk(uSet + 12, uStructEnd) || uSet + 40 > uStructEnd)
        return false;
    const std::uint32_t uParts = SampleWordAt(a_rRecord, uSet + 24);
    const std::uint32_t uMembers = SampleWordAt(a_rRecord, uSet + 28);
    if (uParts > 64 || uMembers > 0xFFFFu)
        return false;
    std::size_t uAt = uSet + 40;
    for (std::uint32_t i = 0; i < uMembers; ++i)
    {
        uAt += 28 + 4 * std::size_t(uParts);
        std::size_t uEnd = 0;
        if (!Chunk(uAt, uEnd) || uEnd > uStructEnd)
            return false;
        a_rModels.emplace_back(a_rRecord.begin() + std::ptrdiff_t(uAt), a_rRecord.begin() + std::ptrdiff_t(uEnd));
        uAt = uEnd;
    }
    return true;
}
} // namespace

std::vector<std::uint8_t> oLegacyTwoQuadCloneChunks(const std::vector<bool>& a_vAnimated, std::uint32_t a_uMemberCount)
{
    std::vector<std::vector<std::uint8_t>> vModels;
    for (bool bAnimated : a_vAnimated)
        vModels.push_back(bAnimated ? SampleAnimatedModel() : std::vector<std::uint8_t>());
    return SampleCloneChunks(vModels, a_uMemberCount);
}

void oLegacyAddSampleClonesAndShadows(std::vector<oSLegacyClassRecords>& a_rLevel,
                                      std::vector<oSLegacyObjectRecord>& a_rLevelLoc)
{
    std::vector<std::uint8_t>* pSectorRoot = oLegacyClassObject(a_rLevel, 11, 2);
    const std::uint32_t uSectorRoot = oLegacyRef(11, 2);
    const std::uint32_t uFormerFirst = pSectorRoot ? oLegacyRecordWord(*pSectorRoot, SampleShadowsFirstChild) : oLegacyNoRef;

    // The texture and its localised image.
    oSGfxTextureRecord oBlob;
    oBlob.m_sName = oLegacySampleShadowTexture;
    oBlob.m_vLevels = {SampleShadowsImage(0xC0808080u)};
    oLegacyAddClassObject(a_rLevel, 9, 2, 2, oLegacyTextureDictionaryData({oBlob}));
    oSLegacyLocalisedImage oLocalised;
    oLocalised.m_sName = oLegacySampleShadowTexture;
    oLocalised.m_oImage = SampleShadowsImage(0xC0FFFFFFu);
    a_rLevelLoc.push_back({0, 2, oLegacyLocalisedImagesData({oLocalised})});

    // Animations and their pairs.
    oLegacyAddClassObject(a_rLevel, 13, 8, 0, oLegacyAnimationManagerData({SampleShadowsAnimation(2.0f), SampleShadowsAnimation(4.0f)}));
    oLegacyAddClassObject(a_rLevel, 9, 1, 1, oLegacyAnimationDictionaryData({{0, -1}, {1, -1}}));

    // The shadow node and its particle geometry (two particles).
    const std::uint32_t uGeometry = oLegacyAddClassObject(a_rLevel, 10, 1, 2, oLegacyShadowGeometryData(2));
    oSLegacyLeafRecord oShadowsLeaf;
    oShadowsLeaf.m_uParent = uSectorRoot;
    oShadowsLeaf.m_uNext = uFormerFirst;
    const std::uint32_t uShadows =
        oLegacyAddClassObject(a_rLevel, 11, 3, 2, oLegacyNodeData(oShadowsLeaf, oLegacyNoRef, uGeometry, "Shadows"));

    // The animated node with its chain over the three bones.
    oSLegacyIKChainRecord oChain;
    oSLegacyIKConfig oConfig;
    oConfig.m_uFirst = 0;
    oConfig.m_uLast = 2;
    oChain.m_vConfigs = {oConfig};
    oChain.m_vBones = {0, 1, 2};
    oSLegacyAnimatedNodeRecord oWalker;
    oWalker.m_oNode = SampleShadowsNode("Walker", uSectorRoot, uShadows, -3.0f);
    oWalker.m_uFirstChain = oLegacyRef(13, 5, 0);
    oWalker.m_iSkeletonCount = 3;
    oWalker.m_vFrameList = oLegacyThreeBoneSkeleton();
    oWalker.m_vNames = {{"Walk"}, {"Run"}};
    const std::uint32_t uWalker = oLegacyAddClassObject(a_rLevel, 11, 21, 2, oLegacyAnimatedNodeData(oWalker));
    oChain.m_uNode = uWalker;
    oLegacyAddClassObject(a_rLevel, 13, 5, 1, oLegacyIKChainData(oChain));

    // The clones and the clone manager's set.
    const std::uint32_t uSoldier = oLegacyAddClassObject(
        a_rLevel, 11, 22, 2,
        oLegacyAnimatedCloneData(SampleShadowsNode("Soldier", uSectorRoot, uWalker, 5.0f), oLegacyNoRef, 0, {"Soldier"}, {}));
    const std::uint32_t uBarrel = oLegacyAddClassObject(
        a_rLevel, 11, 12, 2, oLegacyCloneData(SampleShadowsNode("Barrel", uSectorRoot, uSoldier, 3.0f), 0, {"Barrel"}));
    oSLegacyCloneManagerRecord oClones;
    oClones.m_vClones = {uSoldier, uBarrel};
    oClones.m_vChunks = oLegacyTwoQuadCloneChunks(s_vSampleMembersAnimated);
    oClones.m_vSpheres = {{{5.0f, 1.0f, 0.0f, 2.0f}}, {{3.0f, 0.5f, 0.0f, 1.0f}}};
    oLegacyAddClassObject(a_rLevel, 13, 3, 0, oLegacyCloneManagerData(oClones));
    if (pSectorRoot)
    {
        pSectorRoot = oLegacyClassObject(a_rLevel, 11, 2); // the class vector may have moved
        oLegacySetRecordWord(*pSectorRoot, SampleShadowsFirstChild, uBarrel);
    }

    // The shadow service: two spots, four requests, two shapes (the whole
    // texture and its lower-left quarter), one component for the objects
    // that ask.
    oSLegacyShadowCpntRecord oCpnt;
    oCpnt.m_fWidth = 1.5f;
    oCpnt.m_fLength = 2.0f;
    oLegacyAddClassObject(a_rLevel, 6, 18, 1, oLegacyShadowCpntData(oCpnt));
    oSLegacyShadowServiceRecord oService;
    oService.m_uSpots = 2;
    oService.m_uRequests = 4;
    oService.m_uNode = uShadows;
    oService.m_uGeometry = uGeometry;
    oService.m_sTexture = oLegacySampleShadowTexture;
    oService.m_vShapes = {{0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.5f, 0.5f, 1.0f}};
    oService.m_fCameraBias = 0.05f;
    oLegacyAddClassObject(a_rLevel, 1, 12, 0, oLegacyShadowServiceData(oService));
    oLegacyAddToRunList(a_rLevel, oLegacyRef(1, 12));
}

bool oLegacyAddSampleAnimatedClones(std::vector<oSLegacyClassRecords>& a_rLevel,
                                    const std::vector<std::uint32_t>& a_vClones,
                                    const std::vector<std::array<float, 4>>& a_vSpheres,
                                    const std::vector<std::vector<std::uint8_t>>& a_vSkeletons)
{
    std::vector<std::uint8_t>* pRecord = oLegacyClassObject(a_rLevel, 13, 3);
    if (!pRecord || a_vClones.size() != a_vSpheres.size())
        return false;
    const std::uint32_t uCount = oLegacyRecordWord(*pRecord, SampleClonesCountAt);
    if (uCount < s_vSampleMembersAnimated.size() || uCount > 0xFFFFu ||
        pRecord->size() < SampleClonesRefsAt + std::size_t(uCount) * (4 + SampleClonesSphereSize))
        return false;
    // The members already in the set keep their nodes and spheres; every
    // member past the sample's own is animated.
    oSLegacyCloneManagerRecord oClones;
    const std::size_t uSpheresAt = pRecord->size() - std::size_t(uCount) * SampleClonesSphereSize;
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        oClones.m_vClones.push_back(oLegacyRecordWord(*pRecord, SampleClonesRefsAt + 4 * std::size_t(i)));
        std::array<float, 4> afSphere = {};
        std::memcpy(afSphere.data(), pRecord->data() + uSpheresAt + SampleClonesSphereSize * i, SampleClonesSphereSize);
        oClones.m_vSpheres.push_back(afSphere);
    }
    oClones.m_vClones.insert(oClones.m_vClones.end(), a_vClones.begin(), a_vClones.end());
    oClones.m_vSpheres.insert(oClones.m_vSpheres.end(), a_vSpheres.begin(), a_vSpheres.end());
    std::vector<std::vector<std::uint8_t>> vModels;
    if (!SampleMemberModels(*pRecord, SampleClonesRefsAt + 4 * std::size_t(uCount), uSpheresAt, vModels) ||
        vModels.size() != uCount)
        return false;
    for (std::size_t i = 0; i < a_vClones.size(); ++i)
        vModels.push_back(SampleAnimatedModel(i < a_vSkeletons.size() ? a_vSkeletons[i] : std::vector<std::uint8_t>()));
    oClones.m_vChunks = SampleCloneChunks(vModels);
    *pRecord = oLegacyCloneManagerData(oClones);
    return true;
}
