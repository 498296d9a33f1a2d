/*
 * Flattens skin records into extension bytes by copying the arrays' memory one after another,
 * without padding or length words. Byte order is therefore the host's, and a reader must work out
 * each array's size from the bone count and the geometry's vertex count.
 */
#include "Tools/LegacyRecords/oGfxSkinRecords.h"

#include <cstring>

namespace
{
void oSkinAppend(std::vector<std::uint8_t>& a_rOut, const void* a_pData, std::size_t a_uSize)
{
    const auto* pBytes = static_cast<const std::uint8_t*>(a_pData);
    a_rOut.insert(a_rOut.end(), pBytes, pBytes + a_uSize);
}

template <typename T>
void oSkinAppendAll(std::vector<std::uint8_t>& a_rOut, const std::vector<T>& a_vValues)
{
    if (!a_vValues.empty())
        oSkinAppend(a_rOut, a_vValues.data(), a_vValues.size() * sizeof(T));
}
} // namespace

oGfxSkinMatrix oGfxSkinTranslation(float a_fX, float a_fY, float a_fZ)
{
    oGfxSkinMatrix oMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, a_fX, a_fY, a_fZ, 0};
    // Flags word: orthonormal.
    const std::uint32_t uFlags = 3;
    // The slot holds the integer's bits, not the number 3.0f, so the bytes must be copied in; an
    // assignment would store 0x40400000.
    std::memcpy(&oMatrix[3], &uFlags, 4);
    return oMatrix;
}

std::vector<std::uint8_t> oGfxSkinEntry(const oSGfxSkinRecord& a_rSkin)
{
    // The used-bone count is cut to one byte, so 256 used bones would be written as 0. The sample
    // skin comes to 4 + 2 + 24 + 96 + 128 + 12 = 266 bytes.
    std::vector<std::uint8_t> vOut = {a_rSkin.m_uNumBones, std::uint8_t(a_rSkin.m_vUsedBones.size()), a_rSkin.m_uWeightsPerVertex, 0};
    oSkinAppendAll(vOut, a_rSkin.m_vUsedBones);
    oSkinAppendAll(vOut, a_rSkin.m_vBoneIndices);
    oSkinAppendAll(vOut, a_rSkin.m_vWeights);
    oSkinAppendAll(vOut, a_rSkin.m_vInverseMatrices);
    oSkinAppend(vOut, a_rSkin.m_auSplit, sizeof(a_rSkin.m_auSplit));
    oSkinAppendAll(vOut, a_rSkin.m_vSplitTables);
    return vOut;
}

std::vector<std::uint8_t> oGfxOlderSkinEntry(std::uint32_t a_uNumBones, const std::vector<std::uint32_t>& a_vBoneIndices,
                                             const std::vector<float>& a_vWeights,
                                             const std::vector<oGfxSkinMatrix>& a_vInverseMatrices)
{
    std::vector<std::uint8_t> vOut;
    const std::uint32_t auHead[2] = {a_uNumBones, 0};
    oSkinAppend(vOut, auHead, sizeof(auHead));
    oSkinAppendAll(vOut, a_vBoneIndices);
    oSkinAppendAll(vOut, a_vWeights);
    for (const oGfxSkinMatrix& rMatrix : a_vInverseMatrices)
    {
        // Each bone takes 12 + 64 = 76 bytes here, against 64 in the newer entry.
        vOut.insert(vOut.end(), 12, 0);
        oSkinAppend(vOut, rMatrix.data(), sizeof(rMatrix));
    }
    return vOut;
}

oSGfxSkinRecord oGfxSampleSkin()
{
    oSGfxSkinRecord oSkin;
    oSkin.m_uNumBones = 2;
    oSkin.m_uWeightsPerVertex = 1;
    oSkin.m_vUsedBones = {0, 1};
    oSkin.m_vBoneIndices = {0, 0, 0, 1, 1, 1};
    oSkin.m_vWeights = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    // The second matrix undoes bone 1's bind position: a vertex at y = 1 lands at y = 0 in the
    // bone's space.
    oSkin.m_vInverseMatrices = {oGfxSkinTranslation(0, 0, 0), oGfxSkinTranslation(0, -1, 0)};
    return oSkin;
}
