#pragma once

#include "Tools/LegacyRecords/oGfxTextureRecords.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Object data of the legacy scene's shared-model classes: clones, animated
// nodes and animated clones, texture dictionaries and the texture manager's
// localised images.

// A texture dictionary (9, 2), kind 0: the image-form dictionary chunk alone.
std::vector<std::uint8_t> oLegacyTextureDictionaryData(const std::vector<oSGfxTextureRecord>& a_vTextures);

// One localised image of a level localisation file: the name (a stored
// length other than the name's when given) and one image chunk (none when
// m_bWithImage is false).
struct oSLegacyLocalisedImage
{
    std::string m_sName;
    int m_iNameLength = -0x10000;
    oSGfxImageRecord m_oImage;
    bool m_bWithImage = true;
};
// The texture manager's part of a level localisation record (kind 2): the
// count (the entries' unless given) and the entries.
std::vector<std::uint8_t> oLegacyLocalisedImagesData(const std::vector<oSLegacyLocalisedImage>& a_vImages,
                                                     std::int64_t a_iCount = -1);

// A name as a signed 16-bit length (the name's unless given) and its
// characters.
struct oSLegacyName
{
    std::string m_sText;
    int m_iStoredLength = -0x10000;
};

// The node part of a clone or animated node: leaf record, first child,
// first geometry, node name.
struct oSLegacyNodePart
{
    oSLegacyLeafRecord m_oLeaf;
    std::uint32_t m_uFirstChild = oLegacyNoRef;
    std::uint32_t m_uFirstGeometry = oLegacyNoRef;
    std::string m_sNodeName;
};

// A clone (11, 12): the node record, the clone word and (level files) the
// model's name.
std::vector<std::uint8_t> oLegacyCloneData(const oSLegacyNodePart& a_rNode, std::uint32_t a_uCloneWord,
                                           const oSLegacyName& a_rModel, bool a_bWithName = true);

// An animated node (11, 21): the node record, bone children and chains
// heads, the skeleton (the count, then the frame-list chunk when the count
// is at least 1 and a chunk is given) and the animation names.
struct oSLegacyAnimatedNodeRecord
{
    oSLegacyNodePart m_oNode;
    std::uint32_t m_uFirstBoneChild = oLegacyNoRef;
    std::uint32_t m_uFirstChain = oLegacyNoRef;
    std::int32_t m_iSkeletonCount = 0;
    std::vector<std::uint8_t> m_vFrameList; // a whole 0x0E chunk
    std::vector<oSLegacyName> m_vNames;
};
std::vector<std::uint8_t> oLegacyAnimatedNodeData(const oSLegacyAnimatedNodeRecord& a_rNode);
// An animated clone (11, 22): the node record, bone children head, clone
// word and (level files) the model's name and the animation names.
std::vector<std::uint8_t> oLegacyAnimatedCloneData(const oSLegacyNodePart& a_rNode, std::uint32_t a_uFirstBoneChild,
                                                   std::uint32_t a_uCloneWord, const oSLegacyName& a_rModel,
                                                   const std::vector<oSLegacyName>& a_vNames, bool a_bWithNames = true);
// The three-bone sample skeleton: frames 0 (root), 1 (one up, child of 0)
// and 2 (one up again, child of 1), node ids 0-2, the root holding a
// three-node hierarchy (flags 0x7000: bone matrices relative to the frame
// the skeleton hangs from, as animated nodes use them).
std::vector<std::uint8_t> oLegacyThreeBoneSkeleton();

// The animation manager (13, 8), kind 0: the count (the chunks' unless
// given) and the animation chunks (whole 0x1B chunks).
std::vector<std::uint8_t> oLegacyAnimationManagerData(const std::vector<std::vector<std::uint8_t>>& a_vChunks,
                                                      std::int64_t a_iCount = -1);
// An animation dictionary (9, 1): the count (the pairs' unless given) and
// the index pairs.
std::vector<std::uint8_t> oLegacyAnimationDictionaryData(const std::vector<std::pair<std::int32_t, std::int32_t>>& a_vPairs,
                                                         std::int64_t a_iCount = -1);
// The clone manager (13, 3): the count (the references' unless given), the
// kept block, the clone node references, the library chunks (a clone
// dictionary and set, as oGfxWriteCloneDictionaryChunk and
// oGfxWriteCloneSetChunk write them) and the spheres (four floats each).
struct oSLegacyCloneManagerRecord
{
    std::int64_t m_iCount = -1;
    std::uint8_t m_auKept[16] = {};
    std::vector<std::uint32_t> m_vClones;
    std::vector<std::uint8_t> m_vChunks;
    std::vector<std::array<float, 4>> m_vSpheres;
};
std::vector<std::uint8_t> oLegacyCloneManagerData(const oSLegacyCloneManagerRecord& a_rManager);

// An inverse-kinematics chain (13, 5): next, node, link count (the bones'),
// root parent bone, configurations (per link three flags and six limits,
// then first and last link, effector length, vector), bones, iterations.
struct oSLegacyIKConfig
{
    std::vector<std::array<float, 6>> m_vLimits; // per link: min/max x, y, z
    std::vector<std::array<std::uint8_t, 3>> m_vLimited;
    std::uint8_t m_uFirst = 0;
    std::uint8_t m_uLast = 0;
    float m_fEffectorLength = 0.1f;
};
struct oSLegacyIKChainRecord
{
    std::uint32_t m_uNext = oLegacyNoRef;
    std::uint32_t m_uNode = oLegacyNoRef;
    std::int32_t m_iRootParent = 0;
    std::vector<oSLegacyIKConfig> m_vConfigs;
    std::vector<std::int32_t> m_vBones;
    std::uint8_t m_uIterations = 10;
};
std::vector<std::uint8_t> oLegacyIKChainData(const oSLegacyIKChainRecord& a_rChain);
// An animated chain (13, 6): next, link count, node, bones, key count, yaw
// and pitch keys.
std::vector<std::uint8_t> oLegacyAnimatedChainData(std::uint32_t a_uNext, std::uint32_t a_uNode,
                                                   const std::vector<std::int32_t>& a_vBones,
                                                   const std::vector<float>& a_vYawKeys,
                                                   const std::vector<float>& a_vPitchKeys);
