#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Math/oCVec4.h"
#include "Kernel/Math/oSLinearQuantizer.h"
#include "Kernel/Text/oCTString.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// The quantisation range of the stored mesh forms: one float component to an
// unsigned code. Stored as a reserved byte (written 0, ignored on reading),
// minimum, maximum and maximum code; the step is recomputed after reading.
using oSQuantRange = oSLinearQuantizer;
bool oSerializeQuantRange(oISerializer& a_rSerializer, oSQuantRange& a_rRange);

// Bone indices and weights of one skinned vertex, packed without gaps (20
// bytes). A vertex with one bone carries it in influence 0 with weight 1.
struct oSSkinningWeights
{
    uint8_t m_au8Bones[4];
    float m_afWeights[4];

    void SetSingleBone(uint8_t a_u8Bone);
    // All indices 0, weights 1, 0, 0, 0.
    void Reset();
    // Adds to a_ruEmpty one per influence 3, 2, 1 whose weight is <= 0 and
    // answers 2 at the first positive weight; then 2 when an index of
    // influences 1 to 3 is set, else 1 when influence 0's index is set, else 0.
    uint32_t GetInfluenceKind(uint32_t& a_ruEmpty) const;
    // For each influence: the index as a byte, then the weight.
    bool Serialize(oISerializer& a_rSerializer);
};

// A named per-vertex attribute array owned by a triangle mesh; one element
// per vertex of that mesh (the mesh resizes its layers with its vertices).
// Layers are created through their meta class (oCreateSerializable) and
// destroyed with oDestroySerializable.
class oIVertexLayer : public oISerializable
{
    oMETA_CLASS_DECLARE(oIVertexLayer);

public:
    static constexpr uint32_t ClassId = 0x0D3E6496;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIVertexLayer() = default;
    oIVertexLayer(const oIVertexLayer& a_rOther) : oISerializable(), m_sName(a_rOther.m_sName) {}
    oIVertexLayer& operator=(const oIVertexLayer&) = delete;

    // The name, no key.
    bool Serialize(oISerializer& a_rSerializer) override;

    // Growing keeps at least double the old capacity, so a layer grown a
    // little at a time (a mesh appended part by part) copies each element a
    // bounded number of times.
    virtual void AppendElements(uint32_t a_uCount) = 0;
    // New elements are zero; growing as above, shrinking follows the
    // vector's rule.
    virtual void Resize(uint32_t a_uCount) = 0;
    // Copies the elements of a layer of the same element type; the name stays.
    virtual void CopyFrom(const oIVertexLayer& a_rSource) = 0;
    // a_uCount elements of the source from a_uSourceIndex on, written from
    // a_uDestIndex on. Both ranges must exist: nothing is checked.
    virtual void CopyElements(uint32_t a_uDestIndex, const oIVertexLayer& a_rSource, uint32_t a_uSourceIndex,
                              uint32_t a_uCount) = 0;
    // Float components compared one by one (NaN never equal); bone weights
    // byte for byte. Indices are not checked.
    virtual bool ElementsEqual(uint32_t a_uA, uint32_t a_uB) const = 0;
    virtual uint32_t GetElementSize() const = 0;
    virtual void* GetData() = 0;
    virtual const void* GetData() const = 0;
    virtual uint32_t GetCount() const = 0;

    // A new layer of this layer's class with this name, its elements copied
    // when asked; the caller owns it (oDestroySerializable). Null when the
    // class cannot be created.
    oIVertexLayer* Clone(bool a_bCopyElements) const;

    oCString m_sName;
};
oCONTAINER_OBJECT_POINTER(oIVertexLayer);

// Deletes a layer made through its meta class; null is ignored.
void oDestroyVertexLayer(oIVertexLayer* a_pLayer);

// Element equality of the layer template.
inline bool oVertexElementEqual(const oCVec2& a, const oCVec2& b) { return a.m_fX == b.m_fX && a.m_fY == b.m_fY; }
inline bool oVertexElementEqual(const oCVec3& a, const oCVec3& b)
{
    return a.m_fX == b.m_fX && a.m_fY == b.m_fY && a.m_fZ == b.m_fZ;
}
inline bool oVertexElementEqual(const oCVec4& a, const oCVec4& b)
{
    return a.m_fX == b.m_fX && a.m_fY == b.m_fY && a.m_fZ == b.m_fZ && a.m_fW == b.m_fW;
}
inline bool oVertexElementEqual(const oSSkinningWeights& a, const oSSkinningWeights& b)
{
    return std::memcmp(&a, &b, sizeof(oSSkinningWeights)) == 0;
}

// A layer of elements of type T. The template has no meta class of its own:
// it reports oIVertexLayer's until a concrete class overrides it.
// Makes room for a_uCount elements, at least doubling the capacity when it
// grows (the vector's Resize alone fits the storage exactly).
template <class T> void oGrowCapacityFor(oCTVector<T>& a_rvVector, uint32_t a_uCount)
{
    const uint32_t uCapacity = a_rvVector.Capacity();
    if (uCapacity >= a_uCount)
        return;
    const uint64_t uDoubled = uint64_t(uCapacity) * 2;
    a_rvVector.SetCapacity(uint32_t(std::min<uint64_t>(std::max<uint64_t>(uDoubled, a_uCount), UINT32_MAX)));
}

template <class T>
class oCTVertexLayer : public oIVertexLayer
{
public:
    oCTVertexLayer() = default;
    oCTVertexLayer(const oCTVertexLayer& a_rOther) : oIVertexLayer(a_rOther) { m_vElements = a_rOther.m_vElements; }

    void AppendElements(uint32_t a_uCount) override { Resize(m_vElements.Count() + a_uCount); }
    void Resize(uint32_t a_uCount) override
    {
        oGrowCapacityFor(m_vElements, a_uCount);
        m_vElements.Resize(a_uCount);
    }
    void CopyFrom(const oIVertexLayer& a_rSource) override
    {
        m_vElements = static_cast<const oCTVertexLayer<T>&>(a_rSource).m_vElements;
    }
    void CopyElements(uint32_t a_uDestIndex, const oIVertexLayer& a_rSource, uint32_t a_uSourceIndex,
                      uint32_t a_uCount) override
    {
        if (a_uCount != 0)
            std::memcpy(static_cast<void*>(m_vElements.Data() + a_uDestIndex),
                        static_cast<const oCTVertexLayer<T>&>(a_rSource).m_vElements.Data() + a_uSourceIndex,
                        sizeof(T) * a_uCount);
    }
    bool ElementsEqual(uint32_t a_uA, uint32_t a_uB) const override
    {
        return oVertexElementEqual(m_vElements[a_uA], m_vElements[a_uB]);
    }
    uint32_t GetElementSize() const override { return sizeof(T); }
    void* GetData() override { return m_vElements.Count() ? m_vElements.Data() : nullptr; }
    const void* GetData() const override { return m_vElements.Count() ? m_vElements.Data() : nullptr; }
    uint32_t GetCount() const override { return m_vElements.Count(); }

    oCTVector<T> m_vElements;
};
static_assert(sizeof(oSSkinningWeights) == 20, "bone weights are packed");
static_assert(sizeof(oCVec2) == 8 && sizeof(oCVec3) == 12 && sizeof(oCVec4) == 16, "packed float elements");
