#pragma once

#include "Engine/Terrain/oHmSampling.h"
#include "Engine/Terrain/oIHmInputLayer.h"

#include <cstdint>

struct RgbaImage;

// "Byte layer" (0x112CBA38, version 1.0, abstract): layers whose points are
// a fixed number of bytes, exchanged with editors as RGBA images.
//
// Files written before this class existed store "oIHmInputLayer" where it
// stands in the chain; the loader takes that entry as this class at 1.0.
class oIHmColorByteInputLayer : public oIHmInputLayer
{
    oMETA_CLASS_DECLARE(oIHmColorByteInputLayer);

public:
    static constexpr std::uint32_t ClassId = 0x112CBA38;
    static constexpr std::uint16_t VersionMinor = 0;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool FixupClassName(oSClassRenameContext& a_rContext) override;

    virtual std::uint32_t GetBytesPerPoint() const = 0;
    // The first byte of the point data; null without points.
    virtual const std::uint8_t* GetData() const = 0;
    // Fills the image at the point counts; false (image empty) when it
    // cannot be that large.
    virtual bool GetImage(RgbaImage& a_rImage) const = 0;
    // Takes the image's size as the point counts and its pixels as the
    // data, marks the whole layer dirty and tells the owner. False, and
    // nothing changed, for an image whose pixels are not width x height x 4
    // bytes or that holds more than MaxPoints points.
    virtual bool SetImage(const RgbaImage& a_rImage) = 0;

    // One channel for the byte sampler: a view without data (which samples
    // 0) for a channel at or past the bytes per point.
    oSHmByteSamplingView GetSamplingView(std::uint32_t a_uChannel) const;

protected:
    static bool IsImageWhole(const RgbaImage& a_rImage);
};
