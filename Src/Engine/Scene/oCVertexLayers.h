#pragma once

#include "Engine/Scene/oIVertexLayer.h"

#include <cstdint>

// The concrete layers of the engine's named per-vertex streams ("uv1", "uv2":
// two floats; "tangent", "binormal": three floats; "blind0": four floats).

// Two-float layer: 0 "Plain", 1 "L16". Any non-zero compression is stored in
// the 16-bit quantised form and read back with its stored value.
class oCVec2VertexLayer : public oCTVertexLayer<oCVec2>
{
    oMETA_CLASS_DECLARE(oCVec2VertexLayer);

public:
    static constexpr uint32_t ClassId = 0x0D3E65B8;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void SetCompression(uint32_t a_uCompression) { m_eCompression = a_uCompression; }
    // "Plain", "L16"; null past the end.
    static const char* GetCompressionName(uint32_t a_uIndex);

    uint32_t m_eCompression = 0;
};

// Three-float layer: 0 "Plain", 1 "L16", 2 "A16B15". A16B15 has no stored
// form of its own and is written as L16 (the compression byte then says L16).
// A file that holds any other non-plain byte holds no elements: the read
// fails, as the layer would not match its mesh.
class oCVec3VertexLayer : public oCTVertexLayer<oCVec3>
{
    oMETA_CLASS_DECLARE(oCVec3VertexLayer);

public:
    static constexpr uint32_t ClassId = 0x0D43924B;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void SetCompression(uint32_t a_uCompression) { m_eCompression = a_uCompression; }
    // "Plain", "L16", "A16B15"; null past the end.
    static const char* GetCompressionName(uint32_t a_uIndex);

    uint32_t m_eCompression = 0;
};

// Four-float layer: the name, then the elements in the container form.
class oCVec4VertexLayer : public oCTVertexLayer<oCVec4>
{
    oMETA_CLASS_DECLARE(oCVec4VertexLayer);

public:
    static constexpr uint32_t ClassId = 0x0D3E651B;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
};

// Bone-weights layer ("skinning"): 0 "Plain", 1 "Smallest", 2 "Single", 3
// "Separate". Stored: name, then (class version 1.1) the compression byte;
// any non-zero compression first writes the compact block (the count, the
// layer's largest influence kind, then per element bone 0 alone or the used
// bones and all but the last weight as 16-bit codes); every form then holds
// the full records twice, the last read being kept (old readers expect it).
class oCSkinningVertexLayer : public oCTVertexLayer<oSSkinningWeights>
{
    oMETA_CLASS_DECLARE(oCSkinningVertexLayer);

public:
    static constexpr uint32_t ClassId = 0x0D3F7F9F;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void SetCompression(uint32_t a_uCompression) { m_eCompression = a_uCompression; }
    static const char* GetCompressionName(uint32_t a_uIndex);

    uint32_t m_eCompression = 0;
};

// The 16-bit quantised block of k-float elements (k = 2 or 3): reserved byte,
// k ranges, then "Buff" of count x k little-endian u16 codes. The element
// count is read before by the caller and the elements already sized to it.
bool oSerializeQuantizedBlock16(oISerializer& a_rSerializer, float* a_pfValues, uint32_t a_uCount, uint32_t a_uComponents);
