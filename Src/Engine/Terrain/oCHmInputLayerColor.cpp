/*
 * Keeps a packed 32-bit colour per point, plus channel names, and moves them between streams, raw
 * memory and RGBA images. Colours and image pixels share one byte layout, red first, so both image
 * conversions are plain memory copies. Serialize reads into locals and assigns the members only
 * after the last read has succeeded, so a failed load leaves the colours, flag and names as they
 * were.
 */
#include "Engine/Terrain/oCHmInputLayerColor.h"

#include "Engine/Terrain/RgbaImage.h"
#include "Engine/Terrain/oIHmLayerOwner.h"

#include "Common/Files/oTSerializeArray.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"

#include <algorithm>
#include <cstring>
#include <utility>

oMETA_CLASS_DEFINE_CONCRETE(oCHmInputLayerColor, oCHmInputLayerColor::ClassId, oIHmColorByteInputLayer,
                            oEMetaRoute::Virtual)

void oCHmInputLayerColor::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("RGBA layer"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCHmInputLayerColor::oCHmInputLayerColor()
{
    m_asNames[0].AssignCStr("Red");
    m_asNames[1].AssignCStr("Green");
    m_asNames[2].AssignCStr("Blue");
    m_asNames[3].AssignCStr("Alpha");
}

bool oCHmInputLayerColor::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the current layout; reading follows the minor version found in the stream,
    // which decides the optional fields below.
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    std::uint32_t uX = GetPointCount().m_uX, uZ = GetPointCount().m_uY;
    oCString sName = GetDisplayName();
    if (!SerializeHeader(a_rSerializer, uX, uZ, sName))
        return false;
    const std::uint32_t uCount = uX * uZ;
    oCTVector<std::uint32_t> vuColors;
    if (bWriting)
    {
        vuColors = m_vuColors;
        if (vuColors.Count() != uCount)
            vuColors.Resize(uCount);
    }
    else
    {
        if (!CanHoldBlock(a_rSerializer, std::uint64_t(uCount) * 4u))
            return false;
        vuColors.Resize(uCount);
    }
    if (!SerializeDataBlock(a_rSerializer, vuColors.Data(), uCount * 4u))
        return false;
    // The locals start from the present values, so a field the stream lacks keeps its value:
    // version 1.1 brings the flag but leaves the names alone.
    bool bFour = m_bFourChannelsOnly;
    if ((bWriting || uMinor >= 1) && !a_rSerializer.SerializeBool(&bFour, nullptr))
        return false;
    oCString asNames[NameCount];
    for (std::uint32_t i = 0; i < NameCount; ++i)
        asNames[i] = m_asNames[i];
    if ((bWriting || uMinor >= 2) && !oTSerializePlainArray(a_rSerializer, asNames, nullptr))
        return false;
    if (bWriting)
        return true;
    SetHeader(uX, uZ, sName);
    m_vuColors = std::move(vuColors);
    m_bFourChannelsOnly = bFour;
    for (std::uint32_t i = 0; i < NameCount; ++i)
        m_asNames[i] = asNames[i];
    return true;
}

std::vector<std::uint8_t> oCHmInputLayerColor::GetRawData() const
{
    return RawBytesOf(m_vuColors);
}

bool oCHmInputLayerColor::SetRawData(const void* a_pData, std::uint32_t a_uSize)
{
    // Widened to 64 bits so that the count times four cannot wrap and match a small size by
    // accident.
    if (!a_pData || std::uint64_t(a_uSize) != std::uint64_t(m_vuColors.Count()) * 4u)
        return false;
    if (a_uSize)
        std::memcpy(m_vuColors.Data(), a_pData, a_uSize);
    MarkAllDirty();
    return true;
}

oCString oCHmInputLayerColor::GetChannelName(std::uint32_t a_uChannel) const
{
    return a_uChannel < NameCount ? m_asNames[a_uChannel] : oCString();
}

bool oCHmInputLayerColor::GetImage(RgbaImage& a_rImage) const
{
    if (!a_rImage.Resize(GetPointCount().m_uX, GetPointCount().m_uY))
        return false;
    // EditColors can leave the vector longer or shorter than the counts, so the copy stops at the
    // shorter side.
    const std::size_t uBytes = std::min(a_rImage.m_vPixels.size(), std::size_t(m_vuColors.Count()) * 4u);
    if (uBytes)
        std::memcpy(a_rImage.m_vPixels.data(), m_vuColors.Data(), uBytes);
    return true;
}

bool oCHmInputLayerColor::SetImage(const RgbaImage& a_rImage)
{
    if (!IsImageWhole(a_rImage))
        return false;
    const std::uint32_t uCount = a_rImage.m_uWidth * a_rImage.m_uHeight;
    oCTVector<std::uint32_t> vu;
    vu.Resize(uCount);
    if (uCount)
        std::memcpy(vu.Data(), a_rImage.m_vPixels.data(), std::size_t(uCount) * 4u);
    m_vuColors = std::move(vu);
    SetCounts(a_rImage.m_uWidth, a_rImage.m_uHeight);
    MarkAllDirty();
    // Colours, counts and dirty state are set by now, so a callback that reads the layer finds the
    // new image.
    if (GetOwner())
        GetOwner()->OnHmLayerImageChanged(this);
    return true;
}

bool oCHmInputLayerColor::Reset(std::uint32_t a_uCountX, std::uint32_t a_uCountZ, std::uint32_t a_uColor)
{
    if (std::uint64_t(a_uCountX) * a_uCountZ > MaxPoints)
        return false;
    SetCounts(a_uCountX, a_uCountZ);
    m_vuColors.Resize(a_uCountX * a_uCountZ);
    // a_uColor is stored as it stands in memory. On a little-endian processor 0x800000FF gives red
    // 255, green 0, blue 0 and alpha 128.
    for (std::uint32_t& ru : m_vuColors)
        ru = a_uColor;
    MarkAllDirty();
    return true;
}
