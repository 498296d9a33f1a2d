// Fuzzes the stored height-map layers, selectors and layer effectors through
// both object-file loaders: the first byte picks the binary loader (bit
// 0x80) or the text one and, in its low three bits, the root read: a height
// layer, an RGBA layer, a single colour layer, a selector or a
// character-interaction effector. The rest is the file. What loads is used
// as generators and editors use it: sampled inside, on and past its edges,
// its images taken and given back, heights smoothed and framed, a selector
// asked for its layer and text over a small height map; then it is written
// again in both forms.
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Terrain/RgbaImage.h"
#include "Engine/Terrain/oCHmCharacterInteractionLayerEffector.h"
#include "Engine/Terrain/oCHmInputLayerByteColorChannel.h"
#include "Engine/Terrain/oCHmInputLayerColor.h"
#include "Engine/Terrain/oCHmInputLayerHeight.h"
#include "Engine/Terrain/oCHmInputLayerSelector.h"
#include "Engine/Terrain/oIHmLayerOwner.h"
#include "../../Common/Files/oObjectBytesFuzz.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
// A height map of three layers (heights, RGBA, bytes) that the loaded
// object joins as a fourth.
class oCHmFuzzOwner : public oIHmLayerOwner
{
public:
    oCHmFuzzOwner()
    {
        m_oHeights.Reset(3, 3, 1.0f);
        m_oColors.Reset(3, 3, 0x01020304u);
        m_oBytes.Reset(3, 3, 7);
        for (oIHmInputLayer* p : {static_cast<oIHmInputLayer*>(&m_oHeights), static_cast<oIHmInputLayer*>(&m_oColors),
                                  static_cast<oIHmInputLayer*>(&m_oBytes)})
        {
            p->SetOwner(this);
            m_vpLayers.push_back(p);
        }
    }
    oCVec2 GetHmSize() const override { return {64.0f, 32.0f}; }
    std::uint32_t GetHmLayerCount() const override { return static_cast<std::uint32_t>(m_vpLayers.size()); }
    oIHmInputLayer* GetHmLayer(std::uint32_t a_u) const override
    {
        return a_u < m_vpLayers.size() ? m_vpLayers[a_u] : nullptr;
    }

    oCHmInputLayerHeight m_oHeights;
    oCHmInputLayerColor m_oColors;
    oCHmInputLayerByteColorChannel m_oBytes;
    std::vector<oIHmInputLayer*> m_vpLayers;
};

const oCVec2 s_av2HmFuzzPositions[] = {{0.0f, 0.0f}, {3.5f, 1.25f}, {63.9f, 31.9f}, {1e30f, -1e30f}, {-4.0f, 9.0f}};

void HmFuzzLayer(oIHmInputLayer& a_rLayer)
{
    oCHmFuzzOwner oOwner;
    a_rLayer.SetOwner(&oOwner);
    oOwner.m_vpLayers.push_back(&a_rLayer);
    const oCUInt2 u2 = a_rLayer.GetPointCount();
    if (std::uint64_t(u2.m_uX) * u2.m_uY > oIHmInputLayer::MaxPoints)
        __builtin_trap();
    const oCVec2 v2Spacing = a_rLayer.GetSizeByPoint();
    (void)a_rLayer.IsDirtyInArea(1.0f, 2.0f, 10.0f, 10.0f);
    a_rLayer.MarkDirtyPoints({1, 1, 2, 2});
    for (std::uint32_t i = 0; i < a_rLayer.GetChannelCount() + 1; ++i)
        (void)a_rLayer.GetChannelName(i);
    oCHmInputLayerSelector oSelector;
    oSHmSelectorList oList;
    oList.Reset(&oOwner, nullptr);
    oSelector.AttachToList(oList, oIHmColorByteInputLayer::GetStaticMetaClass());
    oSelector.m_uLayer = 3;
    oSelector.m_uChannel = 2;
    (void)oSelector.GetDisplayText();
    if (auto* pHeights = dynamic_cast<oCHmInputLayerHeight*>(&a_rLayer))
    {
        if (pHeights->GetHeights().Count() != pHeights->GetPointTotal())
            __builtin_trap();
        const oSHmHeightGrid oGrid = pHeights->GetHeightGrid();
        for (const oCVec2& v2 : s_av2HmFuzzPositions)
            (void)SampleHeights(oGrid.m_pfHeights, oGrid.m_uCountX, oGrid.m_uCountZ, v2Spacing, v2);
        (void)GetGridFrame(oGrid.m_pfHeights, oGrid.m_uCountX, oGrid.m_uCountZ, v2Spacing, u2.m_uX / 2, u2.m_uY / 2);
        (void)pHeights->GetHeightRange();
        if (pHeights->GetPointTotal() <= 4096)
            pHeights->Smooth();
        // Smoothing huge heights may overflow to infinities, which are refused.
        const std::vector<std::uint8_t> v = pHeights->GetRawData();
        if (!v.empty())
            (void)pHeights->SetRawData(v.data(), static_cast<std::uint32_t>(v.size()));
    }
    if (auto* pBytes = dynamic_cast<oIHmColorByteInputLayer*>(&a_rLayer))
    {
        if (pBytes->GetPointTotal() != 0 && !pBytes->GetData())
            __builtin_trap();
        for (std::uint32_t uChannel = 0; uChannel < 6; ++uChannel)
            for (const oCVec2& v2 : s_av2HmFuzzPositions)
                (void)SampleBytes(pBytes->GetSamplingView(uChannel), v2);
        if (auto* pColors = dynamic_cast<oCHmInputLayerColor*>(&a_rLayer))
            for (const oCVec2& v2 : s_av2HmFuzzPositions)
                (void)SampleColor(pColors->GetColors().Data(), u2.m_uX, u2.m_uY, v2Spacing, v2);
        if (pBytes->GetPointTotal() <= 65536)
        {
            RgbaImage oImage;
            if (!pBytes->GetImage(oImage) || !pBytes->SetImage(oImage))
                __builtin_trap();
        }
        const std::vector<std::uint8_t> v = pBytes->GetRawData();
        if (!v.empty() && !pBytes->SetRawData(v.data(), static_cast<std::uint32_t>(v.size())))
            __builtin_trap();
    }
    oFuzzSaveBothForms(a_rLayer);
    a_rLayer.SetOwner(nullptr);
}

template <class T> void HmFuzzLoadLayer(bool a_bBinary, const uint8_t* a_pFile, size_t a_uFile)
{
    auto pLayer = std::make_unique<T>();
    if (oFuzzLoadObject(a_bBinary, a_pFile, a_uFile, *pLayer))
        HmFuzzLayer(*pLayer);
}
} // namespace

// The meta classes exist before the first input, as in the engine.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    // A crash must reach libFuzzer, which keeps the input.
    oCrashHandlerHook(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1)
        return 0;
    const bool bBinary = (a_pData[0] & 0x80) != 0;
    const uint8_t* pFile = a_pData + 1;
    const size_t uFile = a_uSize - 1;
    switch (a_pData[0] & 7)
    {
    case 0:
        HmFuzzLoadLayer<oCHmInputLayerHeight>(bBinary, pFile, uFile);
        return 0;
    case 1:
        HmFuzzLoadLayer<oCHmInputLayerColor>(bBinary, pFile, uFile);
        return 0;
    case 2:
        HmFuzzLoadLayer<oCHmInputLayerByteColorChannel>(bBinary, pFile, uFile);
        return 0;
    case 3:
    {
        oCHmInputLayerSelector oSelector;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oSelector))
            return 0;
        oCHmFuzzOwner oOwner;
        oSHmSelectorList oList;
        oList.Reset(&oOwner, nullptr);
        oSelector.AttachToList(oList, oCHmInputLayerHeight::GetStaticMetaClass());
        (void)oSelector.GetLayer();
        (void)oSelector.GetDisplayText();
        oFuzzSaveBothForms(oSelector);
        return 0;
    }
    default:
    {
        auto pEffector = std::make_unique<oCHmCharacterInteractionLayerEffector>();
        if (!oFuzzLoadObject(bBinary, pFile, uFile, *pEffector))
            return 0;
        oCHmFuzzOwner oOwner;
        pEffector->AttachToHeightMap(&oOwner);
        (void)pEffector->GetSelector().GetLayer();
        (void)pEffector->GetSelector().GetDisplayText();
        pEffector->OnDetach();
        oFuzzSaveBothForms(*pEffector);
        return 0;
    }
    }
}
