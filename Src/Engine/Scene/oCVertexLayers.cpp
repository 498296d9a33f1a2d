#include "Engine/Scene/oCVertexLayers.h"

#include "Kernel/Math/oQuantizedBuffer.h"
#include "Kernel/Memory/oMemoryManager.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"

#include <cfloat>

oMETA_CLASS_DEFINE_ABSTRACT(oIVertexLayer, oIVertexLayer::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCVec2VertexLayer, oCVec2VertexLayer::ClassId, oIVertexLayer, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCVec3VertexLayer, oCVec3VertexLayer::ClassId, oIVertexLayer, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCVec4VertexLayer, oCVec4VertexLayer::ClassId, oIVertexLayer, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCSkinningVertexLayer, oCSkinningVertexLayer::ClassId, oIVertexLayer, oEMetaRoute::Virtual)

oCONTAINER_SELF(oSSkinningWeights);

void oIVertexLayer::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, 0);
}

void oCVec2VertexLayer::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, 1);
}

void oCVec3VertexLayer::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, 1);
}

void oCVec4VertexLayer::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, 0);
}

void oCSkinningVertexLayer::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, 1);
}

bool oSerializeQuantRange(oISerializer& a_rSerializer, oSQuantRange& a_rRange)
{
    return a_rRange.Serialize(a_rSerializer, false);
}

// --- bone weights ---------------------------------------------------------------

void oSSkinningWeights::SetSingleBone(uint8_t a_u8Bone)
{
    m_au8Bones[0] = a_u8Bone;
    m_au8Bones[1] = m_au8Bones[2] = m_au8Bones[3] = 0;
    m_afWeights[0] = 1.0f;
    m_afWeights[1] = m_afWeights[2] = m_afWeights[3] = 0.0f;
}

void oSSkinningWeights::Reset()
{
    SetSingleBone(0);
}

uint32_t oSSkinningWeights::GetInfluenceKind(uint32_t& a_ruEmpty) const
{
    for (int i = 3; i >= 1; --i)
    {
        if (m_afWeights[i] > 0.0f)
            return 2;
        ++a_ruEmpty;
    }
    if (m_au8Bones[1] || m_au8Bones[2] || m_au8Bones[3])
        return 2;
    return m_au8Bones[0] ? 1 : 0;
}

bool oSSkinningWeights::Serialize(oISerializer& a_rSerializer)
{
    for (int i = 0; i < 4; ++i)
        if (!a_rSerializer.SerializeUInt8(&m_au8Bones[i], nullptr) || !a_rSerializer.SerializeFloat(&m_afWeights[i], nullptr))
            return false;
    return true;
}

// --- base -------------------------------------------------------------------------

bool oIVertexLayer::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeString(&m_sName, nullptr);
}

oIVertexLayer* oIVertexLayer::Clone(bool a_bCopyElements) const
{
    oIVertexLayer* pLayer = static_cast<oIVertexLayer*>(oCreateSerializable(GetMetaClass()));
    if (!pLayer)
        return nullptr;
    pLayer->m_sName = m_sName;
    if (a_bCopyElements)
        pLayer->CopyFrom(*this);
    return pLayer;
}

void oDestroyVertexLayer(oIVertexLayer* a_pLayer)
{
    oDestroySerializable(a_pLayer);
}

// --- quantised block -------------------------------------------------------------

bool oSerializeQuantizedBlock16(oISerializer& a_rSerializer, float* a_pfValues, uint32_t a_uCount, uint32_t a_uComponents)
{
    const bool bWriting = a_rSerializer.IsWriting();
    oSQuantRange aRanges[3];
    if (bWriting)
        for (uint32_t c = 0; c < a_uComponents; ++c)
        {
            float fMin = FLT_MAX, fMax = -FLT_MAX;
            for (uint32_t i = 0; i < a_uCount; ++i)
            {
                const float f = a_pfValues[i * a_uComponents + c];
                fMin = f < fMin ? f : fMin;
                fMax = f > fMax ? f : fMax;
            }
            aRanges[c].Init(fMin, fMax, 65535);
        }
    uint8_t u8Reserved = 0;
    if (!a_rSerializer.SerializeUInt8(&u8Reserved, nullptr))
        return false;
    for (uint32_t c = 0; c < a_uComponents; ++c)
        if (!oSerializeQuantRange(a_rSerializer, aRanges[c]))
            return false;
    // The caller sized the elements from a stored count it checked against
    // the bytes left, so the block is in proportion to the file.
    return oSerializeQuantizedBuffer(a_rSerializer, a_pfValues, a_uCount, a_uComponents, aRanges, 2);
}

namespace
{
// Name, then (when writing or the file records minor version >= 1) the
// compression byte into the 32-bit member.
bool oVertexLayerCompressionByte(oISerializer& a_rSerializer, uint32_t a_uClassId, uint32_t& a_ruCompression,
                                 uint8_t a_u8Written, bool& a_rbHasByte)
{
    a_rbHasByte = a_rSerializer.IsWriting() || a_rSerializer.GetClassVersion(a_uClassId).m_uMinor >= 1;
    if (!a_rbHasByte)
        return true;
    uint8_t u8 = a_u8Written;
    if (!a_rSerializer.SerializeUInt8(&u8, nullptr))
        return false;
    if (!a_rSerializer.IsWriting())
        a_ruCompression = u8;
    return true;
}

// The element count (u32), the elements resized to it, then the block.
template <class T>
bool oSerializeQuantizedLayer(oISerializer& a_rSerializer, oCTVector<T>& a_rvElements, uint32_t a_uComponents)
{
    uint32_t uCount = a_rvElements.Count();
    if (!a_rSerializer.SerializeUInt32(&uCount, nullptr))
        return false;
    if (!a_rSerializer.IsWriting())
    {
        // Each element takes 2 x k bytes of the block that follows.
        if (uint64_t(uCount) * a_uComponents * 2 > a_rSerializer.GetBytesLeft())
            return false;
        a_rvElements.Resize(uCount);
    }
    return oSerializeQuantizedBlock16(a_rSerializer, reinterpret_cast<float*>(a_rvElements.Data()), uCount, a_uComponents);
}
} // namespace

bool oCVec2VertexLayer::Serialize(oISerializer& a_rSerializer)
{
    bool bHasByte = false;
    if (!oIVertexLayer::Serialize(a_rSerializer) ||
        !oVertexLayerCompressionByte(a_rSerializer, ClassId, m_eCompression, uint8_t(m_eCompression), bHasByte))
        return false;
    if (!bHasByte || m_eCompression == 0)
        return oTSerializeVector(a_rSerializer, m_vElements, nullptr);
    return oSerializeQuantizedLayer(a_rSerializer, m_vElements, 2);
}

bool oCVec3VertexLayer::Serialize(oISerializer& a_rSerializer)
{
    // A16B15 has no stored elements of its own: it is written as L16 so that
    // nothing is lost, and reads back as L16.
    const uint8_t u8Written = m_eCompression == 0 ? 0 : 1;
    bool bHasByte = false;
    if (!oIVertexLayer::Serialize(a_rSerializer) ||
        !oVertexLayerCompressionByte(a_rSerializer, ClassId, m_eCompression, u8Written, bHasByte))
        return false;
    const uint32_t uStored = a_rSerializer.IsWriting() ? u8Written : m_eCompression;
    if (!bHasByte || uStored == 0)
        return oTSerializeVector(a_rSerializer, m_vElements, nullptr);
    if (uStored == 1)
        return oSerializeQuantizedLayer(a_rSerializer, m_vElements, 3);
    // Older writers stored A16B15 layers without elements.
    m_vElements.Resize(0);
    return false;
}

const char* oCVec2VertexLayer::GetCompressionName(uint32_t a_uIndex)
{
    static const char* const s_apNames[] = {"Plain", "L16"};
    return a_uIndex < 2 ? s_apNames[a_uIndex] : nullptr;
}

const char* oCVec3VertexLayer::GetCompressionName(uint32_t a_uIndex)
{
    static const char* const s_apNames[] = {"Plain", "L16", "A16B15"};
    return a_uIndex < 3 ? s_apNames[a_uIndex] : nullptr;
}

bool oCVec4VertexLayer::Serialize(oISerializer& a_rSerializer)
{
    return oIVertexLayer::Serialize(a_rSerializer) && oTSerializeVector(a_rSerializer, m_vElements, nullptr);
}

const char* oCSkinningVertexLayer::GetCompressionName(uint32_t a_uIndex)
{
    static const char* const s_apNames[] = {"Plain", "Smallest", "Single", "Separate"};
    return a_uIndex < 4 ? s_apNames[a_uIndex] : nullptr;
}

namespace
{
// Weights of the compact form: one fixed range 0..1 over the codes 0..65534.
uint32_t oSkinningWeightCode(float a_fWeight)
{
    if (!(a_fWeight > 0.0f))
        return 0;
    if (a_fWeight >= 1.0f)
        return 65534;
    return uint32_t(a_fWeight * 65534.0f + 0.5f);
}

// Written before the full container: the element count, the layer's
// largest influence kind, then per element only what that kind needs. Read
// into the elements, which the full container then replaces.
bool oSerializeCompactSkinning(oISerializer& a_rSerializer, oCTVector<oSSkinningWeights>& a_rvElements)
{
    const bool bWriting = a_rSerializer.IsWriting();
    uint32_t uCount = a_rvElements.Count();
    if (!a_rSerializer.SerializeUInt32(&uCount, nullptr))
        return false;
    uint8_t u8Kind = 0;
    if (bWriting)
        for (uint32_t i = 0; i < uCount; ++i)
        {
            uint32_t uEmpty = 0;
            const uint32_t uKind = a_rvElements[i].GetInfluenceKind(uEmpty);
            u8Kind = uKind > u8Kind ? uint8_t(uKind) : u8Kind;
        }
    else
    {
        // Every element is followed by at least its full record in the
        // container after this block: a count beyond the bytes left is a lie.
        if (uCount > a_rSerializer.GetBytesLeft())
            return false;
        a_rvElements.Resize(0);
        a_rvElements.Resize(uCount);
    }
    if (!a_rSerializer.SerializeUInt8(&u8Kind, nullptr) || u8Kind > 2)
        return false;
    for (uint32_t i = 0; i < uCount; ++i)
    {
        oSSkinningWeights& rElement = a_rvElements[i];
        if (u8Kind == 0)
        {
            if (!bWriting)
                rElement.Reset();
            continue;
        }
        if (u8Kind == 1)
        {
            uint8_t u8Bone = rElement.m_au8Bones[0];
            if (!a_rSerializer.SerializeUInt8(&u8Bone, "u8BoneIndex0"))
                return false;
            if (!bWriting)
                rElement.SetSingleBone(u8Bone);
            continue;
        }
        uint8_t u8Used = 0;
        if (bWriting)
        {
            uint32_t uEmpty = 0;
            const uint32_t uKind = rElement.GetInfluenceKind(uEmpty);
            u8Used = uKind == 2 ? uint8_t(4 - uEmpty) : uint8_t(uKind);
        }
        if (!a_rSerializer.SerializeUInt8(&u8Used, nullptr) || u8Used > 4)
            return false;
        if (!bWriting)
            rElement.Reset();
        for (uint32_t j = 0; j < u8Used; ++j)
            if (!a_rSerializer.SerializeUInt8(&rElement.m_au8Bones[j], "u8BoneIndex"))
                return false;
        if (u8Used <= 1)
            continue;
        float fSum = 0.0f;
        for (uint32_t j = 0; j + 1 < u8Used; ++j)
        {
            uint32_t uCode = oSkinningWeightCode(rElement.m_afWeights[j]);
            if (!a_rSerializer.SerializeUInt32(&uCode, "u16Weight"))
                return false;
            if (!bWriting)
            {
                rElement.m_afWeights[j] = float(uCode) / 65534.0f;
                fSum += rElement.m_afWeights[j];
            }
        }
        // The last weight is what the others leave (always stored in the
        // last position, whatever the number of influences).
        if (!bWriting)
            rElement.m_afWeights[3] = fSum < 1.0f ? 1.0f - fSum : 0.0f;
    }
    return true;
}
} // namespace

bool oCSkinningVertexLayer::Serialize(oISerializer& a_rSerializer)
{
    // The full container is always stored twice, after the compact block
    // when there is one; on reading, the last one read is what the layer
    // keeps. A non-zero compression selects the compact block.
    bool bHasByte = false;
    if (!oIVertexLayer::Serialize(a_rSerializer) ||
        !oVertexLayerCompressionByte(a_rSerializer, ClassId, m_eCompression, uint8_t(m_eCompression), bHasByte))
        return false;
    if (bHasByte && m_eCompression != 0 && !oSerializeCompactSkinning(a_rSerializer, m_vElements))
        return false;
    return oTSerializeVector(a_rSerializer, m_vElements, nullptr) && oTSerializeVector(a_rSerializer, m_vElements, nullptr);
}
