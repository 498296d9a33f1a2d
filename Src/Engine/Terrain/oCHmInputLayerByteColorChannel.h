#pragma once

#include "Engine/Terrain/oIHmColorByteInputLayer.h"

#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

// "Single color layer" (0x112CB212, version 1.0): one byte per point (a
// density, a mask). Images give it their red bytes and get it back as grey
// pixels of alpha 255.
//
// Stored form: the layer's part, the bytes as Bytes "HeightMap" of count
// bytes. A block of another size fails.
class oCHmInputLayerByteColorChannel : public oIHmColorByteInputLayer
{
    oMETA_CLASS_DECLARE(oCHmInputLayerByteColorChannel);

public:
    static constexpr std::uint32_t ClassId = 0x112CB212;
    static constexpr std::uint16_t VersionMinor = 0;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    std::vector<std::uint8_t> GetRawData() const override;
    bool SetRawData(const void* a_pData, std::uint32_t a_uSize) override;
    std::uint32_t GetBytesPerPoint() const override { return 1; }
    const std::uint8_t* GetData() const override { return m_vu8Bytes.Count() ? m_vu8Bytes.Data() : nullptr; }
    bool GetImage(RgbaImage& a_rImage) const override;
    bool SetImage(const RgbaImage& a_rImage) override;

    bool Reset(std::uint32_t a_uCountX, std::uint32_t a_uCountZ, std::uint8_t a_u8Value = 0);
    const oCTVector<std::uint8_t>& GetBytes() const { return m_vu8Bytes; }
    oCTVector<std::uint8_t>& EditBytes() { return m_vu8Bytes; }

private:
    oCTVector<std::uint8_t> m_vu8Bytes;
};
