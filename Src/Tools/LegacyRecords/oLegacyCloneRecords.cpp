/*
 * Builds the byte records of textures, localised images, clones, animated nodes, animation tables
 * and bone chains. Plain fields go through the record builder, while images and the sample
 * skeleton are made with the chunk builder, whose bytes are then embedded or returned. Several
 * functions take a count or length apart from the data; it changes only the number written, not
 * how much data follows, so a record can be made to disagree with its own contents. Optional tails
 * are left out entirely instead of being zero-filled.
 */
#include "Tools/LegacyRecords/oLegacyCloneRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"
#include "Tools/LegacyRecords/oGfxAnimRecords.h"

std::vector<std::uint8_t> oLegacyTextureDictionaryData(const std::vector<oSGfxTextureRecord>& a_vTextures)
{
    return oGfxImageDictionary(a_vTextures);
}

std::vector<std::uint8_t> oLegacyLocalisedImagesData(const std::vector<oSLegacyLocalisedImage>& a_vImages,
                                                     std::int64_t a_iCount)
{
    oCLegacyRecordBuilder oOut;
    // A negative a_iCount means the real size. Any other value is written as given while the loop
    // still writes each image: 5 with two images gives a count of 5 and two entries.
    oOut.U32(std::uint32_t(a_iCount >= 0 ? a_iCount : std::int64_t(a_vImages.size())));
    for (const oSLegacyLocalisedImage& rImage : a_vImages)
    {
        // The marker -0x10000 means the real length. It lies outside the 16-bit range, so smaller
        // negatives stay usable as stored values: -1 is written as 0xFFFF. The characters that
        // follow are always the real ones.
        oOut.U16(std::uint16_t(rImage.m_iNameLength != -0x10000 ? rImage.m_iNameLength : int(rImage.m_sName.size())));
        oOut.Bytes(rImage.m_sName.data(), rImage.m_sName.size());
        if (rImage.m_bWithImage)
        {
            // A new chunk builder for each image keeps the bytes of one image from being repeated
            // in the next entry.
            oCGfxChunkBuilder oChunk;
            oGfxWriteImageChunk(oChunk, rImage.m_oImage);
            oOut.Bytes(oChunk.Bytes());
        }
    }
    return oOut.Data();
}

namespace
{
// Follows the same length rule as the localised images: a stored length of 10 on a three-letter
// name writes 10 and then three bytes.
void CloneRecordsName(oCLegacyRecordBuilder& a_rOut, const oSLegacyName& a_rName)
{
    a_rOut.U16(std::uint16_t(a_rName.m_iStoredLength != -0x10000 ? a_rName.m_iStoredLength : int(a_rName.m_sText.size())));
    a_rOut.Bytes(a_rName.m_sText.data(), a_rName.m_sText.size());
}
void CloneRecordsNode(oCLegacyRecordBuilder& a_rOut, const oSLegacyNodePart& a_rNode)
{
    a_rOut.Bytes(oLegacyNodeData(a_rNode.m_oLeaf, a_rNode.m_uFirstChild, a_rNode.m_uFirstGeometry, a_rNode.m_sNodeName));
}
void CloneRecordsNames(oCLegacyRecordBuilder& a_rOut, const std::vector<oSLegacyName>& a_vNames)
{
    a_rOut.U32(std::uint32_t(a_vNames.size()));
    for (const oSLegacyName& rName : a_vNames)
        CloneRecordsName(a_rOut, rName);
}
} // namespace

std::vector<std::uint8_t> oLegacyCloneData(const oSLegacyNodePart& a_rNode, std::uint32_t a_uCloneWord,
                                           const oSLegacyName& a_rModel, bool a_bWithName)
{
    oCLegacyRecordBuilder oOut;
    CloneRecordsNode(oOut, a_rNode);
    oOut.U32(a_uCloneWord);
    // Without the name the record ends at the clone word; no zero length marks the gap.
    if (a_bWithName)
        CloneRecordsName(oOut, a_rModel);
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyAnimatedNodeData(const oSLegacyAnimatedNodeRecord& a_rNode)
{
    oCLegacyRecordBuilder oOut;
    CloneRecordsNode(oOut, a_rNode.m_oNode);
    oOut.U32(a_rNode.m_uFirstBoneChild).U32(a_rNode.m_uFirstChain).I32(a_rNode.m_iSkeletonCount);
    // The count itself is written even when it is zero or negative; only the frame list depends on
    // it. The names follow in both cases.
    if (a_rNode.m_iSkeletonCount >= 1)
        oOut.Bytes(a_rNode.m_vFrameList);
    CloneRecordsNames(oOut, a_rNode.m_vNames);
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyAnimatedCloneData(const oSLegacyNodePart& a_rNode, std::uint32_t a_uFirstBoneChild,
                                                   std::uint32_t a_uCloneWord, const oSLegacyName& a_rModel,
                                                   const std::vector<oSLegacyName>& a_vNames, bool a_bWithNames)
{
    oCLegacyRecordBuilder oOut;
    CloneRecordsNode(oOut, a_rNode);
    oOut.U32(a_uFirstBoneChild).U32(a_uCloneWord);
    // One switch covers the model name and the name list together, so a record can't hold one
    // without the other. An empty list still writes its zero count.
    if (a_bWithNames)
    {
        CloneRecordsName(oOut, a_rModel);
        CloneRecordsNames(oOut, a_vNames);
    }
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyThreeBoneSkeleton()
{
    oCGfxChunkBuilder oOut;
    // Two chunks are opened here: the inner one holds the bone count and the frames, and the outer
    // one stays open for the extensions. Each needs its own End.
    oOut.Begin(0x0E).Begin(1).I32(3);
    for (int i = 0; i < 3; ++i)
    {
        // Three identity rows and then an offset: (0, 0, 0) for bone 0 and (0, 1, 0) for the other
        // two.
        const float afRows[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, i == 0 ? 0.0f : 1.0f, 0};
        for (float f : afRows)
            oOut.F32(f);
        // The parent index is i - 1, giving -1, 0 and 1: bone 0 has no parent and the others form
        // a single chain.
        oOut.I32(i - 1).U32(3);
    }
    oOut.End();
    // Bone 1 is bone 0's first child, bone 2 bone 1's; bone 2 ends the list.
    oOut.Extension({{0x11E, oGfxHierarchyFrameData(0, {{0, 0, 0}, {1, 1, 0}, {2, 2, 1}}, 0x7000)}});
    // One extension per bone, in frame order. Only bone 0's carries the list of all three; these
    // two pass just their own number.
    oOut.Extension({{0x11E, oGfxHierarchyFrameData(1)}});
    oOut.Extension({{0x11E, oGfxHierarchyFrameData(2)}});
    oOut.End();
    return oOut.Bytes();
}

std::vector<std::uint8_t> oLegacyAnimationManagerData(const std::vector<std::vector<std::uint8_t>>& a_vChunks,
                                                      std::int64_t a_iCount)
{
    oCLegacyRecordBuilder oOut;
    // The chunks are joined with no lengths between them, so each must carry its own size if it is
    // to be split off again. The count follows the negative-means-real-size rule.
    oOut.U32(std::uint32_t(a_iCount >= 0 ? a_iCount : std::int64_t(a_vChunks.size())));
    for (const std::vector<std::uint8_t>& rChunk : a_vChunks)
        oOut.Bytes(rChunk);
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyAnimationDictionaryData(const std::vector<std::pair<std::int32_t, std::int32_t>>& a_vPairs,
                                                         std::int64_t a_iCount)
{
    oCLegacyRecordBuilder oOut;
    oOut.U32(std::uint32_t(a_iCount >= 0 ? a_iCount : std::int64_t(a_vPairs.size())));
    for (const auto& [iFirst, iAlternative] : a_vPairs)
        oOut.I32(iFirst).I32(iAlternative);
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyCloneManagerData(const oSLegacyCloneManagerRecord& a_rManager)
{
    oCLegacyRecordBuilder oOut;
    const std::int64_t iCount = a_rManager.m_iCount >= 0 ? a_rManager.m_iCount : std::int64_t(a_rManager.m_vClones.size());
    oOut.U32(std::uint32_t(iCount));
    // A count of zero ends the record after one word, even if the clone list, chunks or spheres
    // are filled.
    if (iCount == 0)
        return oOut.Take();
    oOut.Bytes(a_rManager.m_auKept, 16);
    for (std::uint32_t uRef : a_rManager.m_vClones)
        oOut.U32(uRef);
    oOut.Bytes(a_rManager.m_vChunks);
    // The spheres are written as supplied, four floats each, with no count of their own and no
    // comparison with the number of clones.
    for (const std::array<float, 4>& rSphere : a_rManager.m_vSpheres)
        for (float f : rSphere)
            oOut.F32(f);
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyIKChainData(const oSLegacyIKChainRecord& a_rChain)
{
    oCLegacyRecordBuilder oOut;
    oOut.U32(a_rChain.m_uNext).U32(a_rChain.m_uNode).U8(std::uint8_t(a_rChain.m_vBones.size()));
    oOut.I32(a_rChain.m_iRootParent).U8(std::uint8_t(a_rChain.m_vConfigs.size()));
    for (const oSLegacyIKConfig& rConfig : a_rChain.m_vConfigs)
    {
        // Each configuration has one entry per bone of the chain, three flag bytes and six floats.
        // Lists that are too short are filled with zeros and surplus entries are ignored, which
        // keeps the size fixed: two bones give 54 bytes, plus 18 for the closing fields.
        for (std::size_t i = 0; i < a_rChain.m_vBones.size(); ++i)
        {
            const std::array<std::uint8_t, 3> auFlags = i < rConfig.m_vLimited.size() ? rConfig.m_vLimited[i]
                                                                                     : std::array<std::uint8_t, 3>{0, 0, 0};
            const std::array<float, 6> afLimits = i < rConfig.m_vLimits.size() ? rConfig.m_vLimits[i] : std::array<float, 6>{};
            oOut.U8(auFlags[0]).U8(auFlags[1]).U8(auFlags[2]);
            for (float f : afLimits)
                oOut.F32(f);
        }
        oOut.U8(rConfig.m_uFirst).U8(rConfig.m_uLast).F32(rConfig.m_fEffectorLength).F32(0).F32(0).F32(0);
    }
    // The bone indices come after the configurations, though their count is near the start; it is
    // needed earlier to size the configurations.
    for (std::int32_t iBone : a_rChain.m_vBones)
        oOut.I32(iBone);
    oOut.U8(a_rChain.m_uIterations);
    return oOut.Take();
}

std::vector<std::uint8_t> oLegacyAnimatedChainData(std::uint32_t a_uNext, std::uint32_t a_uNode,
                                                   const std::vector<std::int32_t>& a_vBones,
                                                   const std::vector<float>& a_vYawKeys,
                                                   const std::vector<float>& a_vPitchKeys)
{
    oCLegacyRecordBuilder oOut;
    // The bone count stands before the node here, whereas oLegacyIKChainData writes the node
    // first.
    oOut.U32(a_uNext).U8(std::uint8_t(a_vBones.size())).U32(a_uNode);
    for (std::int32_t iBone : a_vBones)
        oOut.I32(iBone);
    // Only the yaw count is stored, so the pitch list must have the same length. Three yaw keys
    // and three pitch keys give 3, then all the yaws, then all the pitches.
    oOut.U8(std::uint8_t(a_vYawKeys.size()));
    for (float f : a_vYawKeys)
        oOut.F32(f);
    for (float f : a_vPitchKeys)
        oOut.F32(f);
    return oOut.Take();
}
