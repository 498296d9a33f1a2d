#pragma once

#include "Engine/Terrain/oIHmColorByteInputLayer.h"

#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

// "RGBA layer" (0x10F8AA82, version 1.3): four bytes per point (red, green,
// blue, alpha; byte 0 red), with five channel names ("Red", "Green", "Blue",
// "Alpha" and an empty fifth); five channels, or four with four-channels-
// only set.
//
// Stored form: the layer's part, the colours as Bytes "HeightMap" of
// count x 4 bytes, from 1.1 Bool four-channels-only, from 1.2 the names as
// a fixed array ("Array.Length", then "<array>[i]"; at most five kept,
// names a shorter array lacks unchanged). A block of another size fails.
class oCHmInputLayerColor : public oIHmColorByteInputLayer
{
    oMETA_CLASS_DECLARE(oCHmInputLayerColor);

public:
    static constexpr std::uint32_t ClassId = 0x10F8AA82;
    static constexpr std::uint16_t VersionMinor = 3;
    static constexpr std::uint32_t NameCount = 5;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCHmInputLayerColor();

    bool Serialize(oISerializer& a_rSerializer) override;
    std::vector<std::uint8_t> GetRawData() const override;
    bool SetRawData(const void* a_pData, std::uint32_t a_uSize) override;
    std::uint32_t GetChannelCount() const override { return m_bFourChannelsOnly ? 4 : 5; }
    // Empty past the fifth.
    oCString GetChannelName(std::uint32_t a_uChannel) const override;
    std::uint32_t GetBytesPerPoint() const override { return 4; }
    const std::uint8_t* GetData() const override
    {
        return m_vuColors.Count() ? reinterpret_cast<const std::uint8_t*>(m_vuColors.Data()) : nullptr;
    }
    bool GetImage(RgbaImage& a_rImage) const override;
    bool SetImage(const RgbaImage& a_rImage) override;

    // Resizes to count X x count Z points of a_uColor; false past MaxPoints.
    bool Reset(std::uint32_t a_uCountX, std::uint32_t a_uCountZ, std::uint32_t a_uColor = 0);
    const oCTVector<std::uint32_t>& GetColors() const { return m_vuColors; }
    // For painting: the caller marks what it changed dirty.
    oCTVector<std::uint32_t>& EditColors() { return m_vuColors; }
    void SetChannelName(std::uint32_t a_uChannel, const oCString& a_sName)
    {
        if (a_uChannel < NameCount)
            m_asNames[a_uChannel] = a_sName;
    }

    bool m_bFourChannelsOnly = false;

private:
    oCTVector<std::uint32_t> m_vuColors;
    oCString m_asNames[NameCount];
};
