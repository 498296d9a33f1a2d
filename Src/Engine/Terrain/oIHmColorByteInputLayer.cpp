/*
 * Holds what byte layers have in common: class registration, loading under an older class name,
 * the view that SampleBytes reads one channel through, and the size test for incoming images.
 */
#include "Engine/Terrain/oIHmColorByteInputLayer.h"

#include "Engine/Terrain/RgbaImage.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Common/Reflection/oCMetaClass.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIHmColorByteInputLayer, oIHmColorByteInputLayer::ClassId, oIHmInputLayer,
                            oEMetaRoute::Virtual)

void oIHmColorByteInputLayer::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Byte layer"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oIHmColorByteInputLayer::FixupClassName(oSClassRenameContext& a_rContext)
{
    // The alias is tried only when the base class has not handled the name.
    return oIHmInputLayer::FixupClassName(a_rContext) ||
           oSClassAlias{"oIHmInputLayer", "oIHmColorByteInputLayer"}.MatchAndResetVersion(a_rContext);
}

oSHmByteSamplingView oIHmColorByteInputLayer::GetSamplingView(std::uint32_t a_uChannel) const
{
    oSHmByteSamplingView oView;
    const std::uint32_t uStride = GetBytesPerPoint();
    oView.m_uStride = uStride;
    oView.m_uCountX = GetPointCount().m_uX;
    oView.m_uCountZ = GetPointCount().m_uY;
    const oCVec2 v2Spacing = GetSizeByPoint();
    oView.m_fSpacingX = v2Spacing.m_fX;
    oView.m_fSpacingZ = v2Spacing.m_fY;
    const std::uint8_t* pData = GetData();
    // The offset picks the channel and the stride keeps to it: with 4 bytes per point, channel 2
    // reads bytes 2, 6, 10.
    oView.m_pData = pData && a_uChannel < uStride ? pData + a_uChannel : nullptr;
    return oView;
}

bool oIHmColorByteInputLayer::IsImageWhole(const RgbaImage& a_rImage)
{
    // In 32 bits a 65536 x 65536 image would count 0 points and match an empty pixel array.
    const std::uint64_t uPoints = std::uint64_t(a_rImage.m_uWidth) * a_rImage.m_uHeight;
    return uPoints <= MaxPoints && a_rImage.m_vPixels.size() == uPoints * 4u;
}
