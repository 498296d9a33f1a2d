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

std::vector<std::uint8_t> oLegacyTwoQuadCloneChunks(const std::vector<bool>& a_vAnimated, std::uint32_t a_uMemberCount)
{
    oSGfxCloneSlotRecord oSlot;
    oSlot.m_oAtomic.m_oGeometry = oGfxSampleTwoQuads();
    oSGfxCloneElementRecord oElement;
    oElement.m_uKind = 4;
    oElement.m_vSlots = {oSlot};
    oCGfxChunkBuilder oOut;
    oGfxWriteCloneDictionaryChunk(oOut, {oElement});
    oSGfxModelRecord oSkeleton;
    oSkeleton.m_vFrameListChunk = oGfxSampleSkeleton();
    oCGfxChunkBuilder oModel;
    oGfxWriteModelChunk(oModel, oSkeleton);
    std::vector<oSGfxCloneMemberRecord> vMembers;
    for (bool bAnimated : a_vAnimated)
    {
        oSGfxCloneMemberRecord oMember;
        oMember.m_vParts = {0};
        if (bAnimated)
            oMember.m_vModelChunk = oModel.Bytes();
        vMembers.push_back(oMember);
    }
    oGfxWriteCloneSetChunk(oOut, 1, vMembers, 50.0f, {}, a_uMemberCount);
    return oOut.Bytes();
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
                                    const std::vector<std::array<float, 4>>& a_vSpheres)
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
    std::vector<bool> vAnimated = s_vSampleMembersAnimated;
    vAnimated.resize(uCount, true);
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
    vAnimated.resize(oClones.m_vClones.size(), true);
    oClones.m_vChunks = oLegacyTwoQuadCloneChunks(vAnimated);
    *pRecord = oLegacyCloneManagerData(oClones);
    return true;
}
