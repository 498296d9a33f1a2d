#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Math/oCUInt2.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>
#include <cstring>
#include <vector>

class oIHmLayerOwner;
struct RgbaImage;

// A rectangle of grid points {x, y (the Z axis), width, height}.
struct oSHmPointRect
{
    std::int32_t m_iX = 0;
    std::int32_t m_iY = 0;
    std::int32_t m_iWidth = 0;
    std::int32_t m_iHeight = 0;

    // What no overlap test meets: written after a rebuild.
    static constexpr oSHmPointRect Empty() { return {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}; }
    bool operator==(const oSHmPointRect& a_r) const
    {
        return m_iX == a_r.m_iX && m_iY == a_r.m_iY && m_iWidth == a_r.m_iWidth && m_iHeight == a_r.m_iHeight;
    }
    // Strict overlap of the two rectangles (64-bit sums, so the empty
    // rectangle meets nothing).
    bool Meets(const oSHmPointRect& a_r) const
    {
        return std::int64_t(m_iX) < std::int64_t(a_r.m_iX) + a_r.m_iWidth &&
               std::int64_t(m_iY) < std::int64_t(a_r.m_iY) + a_r.m_iHeight &&
               std::int64_t(a_r.m_iX) < std::int64_t(m_iX) + m_iWidth &&
               std::int64_t(a_r.m_iY) < std::int64_t(m_iY) + m_iHeight;
    }
};

// One grid of per-point terrain data laid evenly over its height map's
// rectangle (class 0x10F797E2, version 1.1, abstract): count X x count Z
// points, point (i, j) at (i x size X / count X, j x size Z / count Z) of the
// map's local X-Z plane, data row by row, X fastest. It keeps the region of
// points changed since its owner last rebuilt.
//
// Stored form: UInt32 count X, UInt32 count Z, from 1.1 the display name.
// A load whose counts multiply past 32 bits fails. The concrete layers read
// their data after it; a layer whose load fails keeps what it held.
class oIHmInputLayer : public oISerializable
{
    oMETA_CLASS_DECLARE(oIHmInputLayer);

public:
    static constexpr std::uint32_t ClassId = 0x10F797E2;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIHmInputLayer() = default;
    oIHmInputLayer(const oIHmInputLayer&) = default;
    oIHmInputLayer& operator=(const oIHmInputLayer&) = default;
    ~oIHmInputLayer() override = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    // The display name when it is not empty, else the class label.
    void AppendLabel(oCString& a_rOut) const override;

    virtual void SetOwner(oIHmLayerOwner* a_pOwner) { m_pOwner = a_pOwner; }
    oIHmLayerOwner* GetOwner() const { return m_pOwner; }
    // A copy of the point data (none in the base).
    virtual std::vector<std::uint8_t> GetRawData() const { return {}; }
    // Replaces the point data when a_uSize is exactly its size (and, for
    // heights, every value is finite); marks the whole layer dirty. False,
    // and nothing changed, otherwise (always in the base).
    virtual bool SetRawData(const void* /*a_pData*/, std::uint32_t /*a_uSize*/) { return false; }
    virtual std::uint32_t GetChannelCount() const { return 1; }
    // "<display name>-<index>" in the base.
    virtual oCString GetChannelName(std::uint32_t a_uChannel) const;

    oCUInt2 GetPointCount() const { return {m_uCountX, m_uCountZ}; }
    std::uint32_t GetPointTotal() const { return m_uCountX * m_uCountZ; }
    // Size of the owner / point count per axis; 0 along an axis without an
    // owner or without points.
    oCVec2 GetSizeByPoint() const;
    const oCString& GetDisplayName() const { return m_sDisplayName; }
    void SetDisplayName(const oCString& a_sName) { m_sDisplayName = a_sName; }

    const oSHmPointRect& GetDirtyRegion() const { return m_oDirty; }
    void MarkAllDirty();
    void ClearDirty() { m_oDirty = oSHmPointRect::Empty(); }
    // Grows the dirty region to take in a_rRect (for painting tools, which
    // then ask the owner to rebuild). An empty rectangle changes nothing.
    void MarkDirtyPoints(const oSHmPointRect& a_rRect);
    bool IsDirtyInPointRect(const oSHmPointRect& a_rRect) const { return m_oDirty.Meets(a_rRect); }
    // A local X-Z rectangle {x, z, width, depth} in world units, widened by
    // one point on each side, against the dirty region. False without a
    // spacing (no owner, no points) or for a non-finite rectangle.
    bool IsDirtyInArea(float a_fX, float a_fZ, float a_fWidth, float a_fDepth) const;

    // The largest point count a layer accepts: counts whose product passes
    // it fail a load and are refused by the setters.
    static constexpr std::uint64_t MaxPoints = UINT32_MAX / 4;

protected:
    // A copy of the bytes of a layer's point array.
    template <typename TVector>
    static std::vector<std::uint8_t> RawBytesOf(const TVector& a_rv)
    {
        std::vector<std::uint8_t> v(std::size_t(a_rv.Count()) * sizeof(*a_rv.Data()));
        if (!v.empty())
            std::memcpy(v.data(), a_rv.Data(), v.size());
        return v;
    }
    // The counts and the name through the serializer: read into the
    // arguments, which the caller commits once its data is read too.
    bool SerializeHeader(oISerializer& a_rSerializer, std::uint32_t& a_ruCountX, std::uint32_t& a_ruCountZ,
                         oCString& a_rsName);
    void SetHeader(std::uint32_t a_uCountX, std::uint32_t a_uCountZ, const oCString& a_sName);
    // Reads (or writes) a data block of exactly a_uBytes bytes into a_pData;
    // a reader fails when the file cannot hold that many bytes or stores a
    // block of another size.
    static bool SerializeDataBlock(oISerializer& a_rSerializer, void* a_pData, std::uint32_t a_uBytes);
    // Whether a_uBytes may be claimed for a block that a reader is about
    // to read (the file must still hold them).
    static bool CanHoldBlock(oISerializer& a_rSerializer, std::uint64_t a_uBytes);
    void SetCounts(std::uint32_t a_uCountX, std::uint32_t a_uCountZ)
    {
        m_uCountX = a_uCountX;
        m_uCountZ = a_uCountZ;
    }

private:
    std::uint32_t m_uCountX = 0;
    std::uint32_t m_uCountZ = 0;
    oCString m_sDisplayName;
    oSHmPointRect m_oDirty;
    oIHmLayerOwner* m_pOwner = nullptr;
};

oCONTAINER_OBJECT_POINTER(oIHmInputLayer);
