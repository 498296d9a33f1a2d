/*
 * Builds the bytes of keyframe animations and node hierarchies, and the small samples made from
 * them. Per-node key lists pass through oGfxAnimKeyOrder, which flattens them into one stored
 * order and links each key to its predecessor by byte offset. The chunk writers then put the keys
 * out as they stand, without checking the links, so the key size given for the offsets has to suit
 * the scheme that is written. Each writer fills a builder of its own, and no state is kept between
 * calls.
 */
#include "Tools/LegacyRecords/oGfxAnimRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// 1.0 and 0.5 and the rest of the sample's values in the 16-bit form.
std::uint16_t oGfxAnimHalfReal(float a_fValue)
{
    // The result has a sign bit, 4 exponent bits and 11 mantissa bits: 1.0 gives 0x7800, 0.5 gives
    // 0x7000 and 0.7071 gives 0x7350.
    std::uint32_t uBits;
    std::memcpy(&uBits, &a_fValue, 4);
    const std::uint16_t uSign = std::uint16_t((uBits >> 16) & 0x8000u);
    std::uint32_t uMagnitude = uBits & 0x7FFFFFFFu;
    // Bit 11 is the highest bit that the later shift by 12 drops, so this rounds half up. It must
    // come before the exponent is read, because a carry out of the mantissa raises the exponent.
    if (uMagnitude & 0x800u)
        uMagnitude += 0x800u;
    const std::uint32_t uExponent = uMagnitude >> 23;
    // Values that reach 2.0 after rounding do not fit and become the largest magnitude, with their
    // sign kept.
    if (uExponent >= 128)
        return std::uint16_t(uSign | 0x7FFF);
    // Magnitudes below 2^-15 become a signed zero; going on would wrap the unsigned exponent
    // difference.
    if (uExponent < 112)
        return uSign;
    return std::uint16_t(uSign | ((uExponent - 112) << 11) | ((uMagnitude >> 12) & 0x7FF));
}

oSGfxNodeKey oGfxAnimTurnZ(float a_fTime, float a_fDegrees, float a_fUp)
{
    // A quaternion holds half the angle, hence 360 and not 180: 90 degrees gives 0.785 radians and
    // the rotation (0, 0, 0.7071, 0.7071).
    const float fHalf = a_fDegrees * 3.14159265f / 360.0f;
    return oSGfxNodeKey{a_fTime, {0.0f, 0.0f, std::sin(fHalf), std::cos(fHalf)}, {0.0f, a_fUp, 0.0f}};
}

std::vector<std::vector<oSGfxNodeKey>> oGfxSampleNodes()
{
    return {{oGfxAnimTurnZ(0.0f, 0.0f, 0.0f), oGfxAnimTurnZ(1.0f, 0.0f, 0.0f)},
            {oGfxAnimTurnZ(0.0f, 0.0f, 1.0f), oGfxAnimTurnZ(0.5f, 45.0f, 1.0f), oGfxAnimTurnZ(1.0f, 90.0f, 1.0f)}};
}
} // namespace

// Each node needs at least two keys, because the first pass takes keys 0 and 1 without looking at
// the list's length. The sample's nodes of two and three keys come out as (node 0, key 0), (1, 0),
// (0, 1), (1, 1), (1, 2), with previous offsets -1, -1, 0, 36 and 108 for 36-byte keys.
std::vector<oSGfxAnimKey> oGfxAnimKeyOrder(const std::vector<std::vector<oSGfxNodeKey>>& a_vNodes, std::int32_t a_iStoredKeySize)
{
    struct SPlaced
    {
        std::size_t m_uNode;
        std::size_t m_uKey;
    };
    std::vector<SPlaced> vOrder;
    for (std::size_t uKey = 0; uKey < 2; ++uKey)
        for (std::size_t n = 0; n < a_vNodes.size(); ++n)
            vOrder.push_back({n, uKey});
    std::vector<SPlaced> vLater;
    for (std::size_t n = 0; n < a_vNodes.size(); ++n)
        for (std::size_t k = 2; k < a_vNodes[n].size(); ++k)
            vLater.push_back({n, k});
    // Keys whose predecessors have equal times stay in node order, then key order, so the layout
    // does not depend on the sort's implementation.
    std::stable_sort(vLater.begin(), vLater.end(), [&](const SPlaced& a, const SPlaced& b) {
        return a_vNodes[a.m_uNode][a.m_uKey - 1].m_fTime < a_vNodes[b.m_uNode][b.m_uKey - 1].m_fTime;
    });
    vOrder.insert(vOrder.end(), vLater.begin(), vLater.end());
    std::vector<oSGfxAnimKey> vKeys;
    for (const SPlaced& rPlaced : vOrder)
    {
        const oSGfxNodeKey& rSource = a_vNodes[rPlaced.m_uNode][rPlaced.m_uKey];
        oSGfxAnimKey oKey;
        oKey.m_fTime = rSource.m_fTime;
        std::copy_n(rSource.m_afRotation, 4, oKey.m_afRotation);
        std::copy_n(rSource.m_afTranslation, 3, oKey.m_afTranslation);
        // An offset is the predecessor's place in the final order, so it can be found only after
        // sorting. First keys keep the default -1.
        if (rPlaced.m_uKey > 0)
            for (std::size_t i = 0; i < vOrder.size(); ++i)
                if (vOrder[i].m_uNode == rPlaced.m_uNode && vOrder[i].m_uKey + 1 == rPlaced.m_uKey)
                    oKey.m_iPrevOffset = std::int32_t(i) * a_iStoredKeySize;
        vKeys.push_back(oKey);
    }
    return vKeys;
}

std::vector<std::uint8_t> oGfxAnimationChunk(const std::vector<oSGfxAnimKey>& a_vKeys, float a_fDuration, std::uint32_t a_uFlags,
                                             std::uint32_t a_uVersion, std::int32_t a_iType)
{
    oCGfxChunkBuilder oOut;
    // A key takes 36 bytes, but the words before the keys take 20 (16 without flags), so the
    // declared length exceeds the bytes written: five keys declare 204 and write 200.
    oOut.Begin(0x1B).ForceLength(std::uint32_t(36 * a_vKeys.size() + 24));
    oOut.U32(a_uVersion).I32(a_iType).I32(std::int32_t(a_vKeys.size()));
    if (a_uVersion >= 0x101)
        oOut.U32(a_uFlags);
    oOut.F32(a_fDuration);
    for (const oSGfxAnimKey& rKey : a_vKeys)
    {
        oOut.F32(rKey.m_fTime);
        for (float f : rKey.m_afRotation)
            oOut.F32(f);
        for (float f : rKey.m_afTranslation)
            oOut.F32(f);
        oOut.I32(rKey.m_iPrevOffset);
    }
    oOut.End();
    return oOut.Bytes();
}

std::vector<std::uint8_t> oGfxCompressedAnimationChunk(const std::vector<oSGfxAnimCompressedKey>& a_vKeys, float a_fDuration,
                                                       const float (&a_afOffsetScale)[6], std::uint32_t a_uFlags)
{
    oCGfxChunkBuilder oOut;
    // A key takes 22 bytes here, and the second 24 counts the six floats after the keys. Five keys
    // declare 158 bytes and write 154.
    oOut.Begin(0x1B).ForceLength(std::uint32_t(22 * a_vKeys.size() + 24 + 24));
    oOut.U32(0x101).I32(2).I32(std::int32_t(a_vKeys.size())).U32(a_uFlags).F32(a_fDuration);
    for (const oSGfxAnimCompressedKey& rKey : a_vKeys)
    {
        oOut.F32(rKey.m_fTime);
        for (std::uint16_t u : rKey.m_auValues)
        {
            const std::uint8_t aBytes[2] = {std::uint8_t(u), std::uint8_t(u >> 8)};
            oOut.Raw(aBytes, 2);
        }
        oOut.I32(rKey.m_iPrevOffset);
    }
    for (float f : a_afOffsetScale)
        oOut.F32(f);
    oOut.End();
    return oOut.Bytes();
}

std::vector<std::uint8_t> oGfxBrokenChainAnimation()
{
    std::vector<oSGfxAnimKey> vKeys = oGfxAnimKeyOrder(
        {{oGfxAnimTurnZ(0, 0, 0), oGfxAnimTurnZ(0.5f, 10, 0), oGfxAnimTurnZ(1, 20, 0)}, {oGfxAnimTurnZ(0, 0, 1), oGfxAnimTurnZ(1, 0, 1)}});
    // The stored order is (0, 0), (1, 0), (0, 1), (1, 1), (0, 2), so index 4 held offset 72 before
    // this. Changing the key lists above can move that key.
    vKeys[4].m_iPrevOffset = 0; // node 0's third key names its first instead of its second
    return oGfxAnimationChunk(vKeys, 1.0f);
}

std::vector<std::uint8_t> oGfxHierarchyFrameData(std::int32_t a_iNodeId, const std::vector<oSGfxHierarchyNodeRecord>& a_vNodes,
                                                 std::uint32_t a_uFlags, std::int32_t a_iMaxFrameSize)
{
    oCGfxChunkBuilder oOut;
    oOut.I32(0x100).I32(a_iNodeId).I32(std::int32_t(a_vNodes.size()));
    // Without nodes the data ends after three words, 12 bytes; two nodes make it 44.
    if (!a_vNodes.empty())
    {
        oOut.U32(a_uFlags).I32(a_iMaxFrameSize);
        for (const oSGfxHierarchyNodeRecord& rNode : a_vNodes)
            oOut.I32(rNode.m_iNodeId).I32(rNode.m_iNodeIndex).I32(rNode.m_iFlags);
    }
    return oOut.Bytes();
}

std::vector<std::uint8_t> oGfxSampleSkeleton()
{
    const std::vector<oCGfxChunkBuilder::SFrame> vFrames = oGfxTwoFrameSkeleton();
    oCGfxChunkBuilder oOut;
    oOut.Begin(0x0E).Begin(1).I32(std::int32_t(vFrames.size()));
    for (const oCGfxChunkBuilder::SFrame& rFrame : vFrames)
    {
        for (float f : rFrame.m_afRows)
            oOut.F32(f);
        oOut.I32(rFrame.m_iParent).U32(rFrame.m_uFlags);
    }
    oOut.End();
    // Bone 1 is bone 0's first child and ends the list.
    oOut.Extension({{0x11E, oGfxHierarchyFrameData(0, {{0, 0, 0}, {1, 1, 1}}, 0x3000)}});
    // Extensions follow in frame order, one a frame, so this one belongs to frame 1 and carries
    // just its node id.
    oOut.Extension({{0x11E, oGfxHierarchyFrameData(1)}});
    oOut.End();
    return oOut.Bytes();
}

std::vector<std::uint8_t> oGfxSampleAnimation()
{
    return oGfxAnimationChunk(oGfxAnimKeyOrder(oGfxSampleNodes()), 1.0f);
}

std::vector<std::uint8_t> oGfxSampleCompressedAnimation()
{
    std::vector<oSGfxAnimCompressedKey> vKeys;
    // The offsets count 24 bytes a key, not the 22 written: the seven 16-bit values end at byte 18
    // and the aligned offset starts at byte 20. The links become 0, 24 and 72.
    for (const oSGfxAnimKey& rKey : oGfxAnimKeyOrder(oGfxSampleNodes(), 24))
    {
        oSGfxAnimCompressedKey oKey;
        oKey.m_fTime = rKey.m_fTime;
        for (int i = 0; i < 4; ++i)
            oKey.m_auValues[i] = oGfxAnimHalfReal(rKey.m_afRotation[i]);
        for (int i = 0; i < 3; ++i)
            oKey.m_auValues[4 + i] = oGfxAnimHalfReal(rKey.m_afTranslation[i]);
        oKey.m_iPrevOffset = rKey.m_iPrevOffset;
        vKeys.push_back(oKey);
    }
    // Offset 0 and scale 1 leave the translations as stored, which works because 0 and 1 lie below
    // the 16-bit form's limit of 2.
    return oGfxCompressedAnimationChunk(vKeys, 1.0f, {0, 0, 0, 1, 1, 1});
}
