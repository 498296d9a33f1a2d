// Fuzzes the settings records of the effect blocs read from object files,
// then applied to built blocs. The first byte picks the form (bit 0:
// binary, else text) and the record class (bits 1-3); bytes 1 to 4 are the
// profile's kernel-size and bloom-size limit (an int), bytes 5 to 8 its
// radius limit (a float), byte 9 a blend weight; the file follows. A record
// that loads is written out again and must read back; it is blended into a
// default record of its class with odd weights, checked, and handed (as
// read and blended) to every bloc of a pipeline built once: ambient
// occlusion, indirect light, bloom with a final combine, the multi-level
// blur, both depths of field and distortion. The blocs then take a camera
// and every post-effect layer renders on a recording module, so the
// parameter arrays are written and uploaded with what the records asked.
#include "oPipelineFuzzModule.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Application/oCRenderApplicationSettingsSection.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Pipeline/oCDofRenderBlocs.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCGlowRenderBlocs.h"
#include "Engine/Render/Pipeline/oCSsaoRenderBloc.h"
#include "Engine/Render/Pipeline/oCSsgiRenderBloc.h"
#include "Engine/Render/Pipeline/oRenderBlocSettings.h"
#include "Engine/Render/Resources/Shaders/oShaderGlobalRefs.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/World/GameObjects/Periphery/oPlatformProfile.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
void BlocsFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

oIMetaClass* BlocsFuzzClass(std::uint32_t a_uChoice)
{
    switch (a_uChoice)
    {
    case 0: return oCSsaoRenderBlocSettings::GetStaticMetaClass();
    case 1: return oCSsgiRenderBlocSettings::GetStaticMetaClass();
    case 2: return oCBloomRenderBlocSettings::GetStaticMetaClass();
    case 3: return oCDof2RenderBlocSettings::GetStaticMetaClass();
    case 4: return oCDofRenderBlocSettings::GetStaticMetaClass();
    case 5: return oCInfiniteBlurRenderBlocSettings::GetStaticMetaClass();
    default: return oCDistortRenderBlocSettings::GetStaticMetaClass();
    }
}

bool BlocsFuzzLoad(bool a_bBinary, const std::uint8_t* a_pData, std::size_t a_uSize, oISerializable* a_pRoot)
{
    if (a_bBinary)
    {
        oCTVector<std::uint8_t> vBytes;
        vBytes.InsertCopies(0, a_pData, static_cast<std::uint32_t>(a_uSize));
        return LoadFromBinaryBuffer(vBytes, a_pRoot);
    }
    oCString sText;
    sText.AppendRange(oSStringRef(reinterpret_cast<const char*>(a_pData), static_cast<std::uint32_t>(a_uSize), false,
                                  false),
                      0, static_cast<std::uint32_t>(a_uSize));
    return LoadFromText(sText, a_pRoot);
}

// One pipeline with every bloc built, kept for the whole run.
struct oSBlocsFuzzWorld
{
    oSBlocsFuzzWorld()
    {
        oView.SetSize(320, 180);
        pScene = new oCPostFxRenderLayer("scene");
        pScene->CreateRenderTarget(oCUInt2(320, 180), oETextureFormat::RGBA8, 3, true);
        oPipeline.AddLayer(pScene);
        oCTexture* pDepth = oGetLayerDepthTexture(pScene);
        oSSsaoBuildDesc oSsaoDesc(pDepth);
        oSsaoDesc.m_fSizeFactor = 0.5f;
        oSsaoDesc.m_bWithCopyLayer = true;
        oSsao.m_pRenderSection = &oSection;
        oSsao.Build(oView, oPipeline, pScene, oSsaoDesc);
        oSSsgiBuildDesc oSsgiDesc(pDepth);
        oSsgiDesc.m_fSizeFactor = 0.5f;
        oSsgi.Build(oView, oPipeline, pScene, oSsgiDesc);
        oBloom.m_pRenderSection = &oSection;
        oBloom.m_bWithFinalCombine = true;
        oBloom.Build(oPipeline, pScene, oGetGlobalShaderRef(oEGlobalShader::BloomDirectCopy), oView);
        oBlur.m_bWithFinalCombine = true;
        oBlur.BuildFromCopy(oPipeline, pScene, oView, oETextureFormat::RGBA16F);
        oDof2.Build(oView, oPipeline, pScene, pDepth);
        oDof.Build(oView, oPipeline, pScene, true, oETextureFormat::RGBA8);
        oDistort.Build(oView, oPipeline, pScene);
        oSsao.CreateParams();
        oSsgi.CreateParams();
        oBloom.CreateParams();
        oDof2.CreateParams();
        oDof.CreateParams();
        oDistort.CreateParams();
        for (oIRenderPipelineBloc* pBloc : apBlocs)
            oPipeline.AddBloc(pBloc);
    }

    oCPipelineFuzzModule oModule;
    oCRenderApplicationSettingsSection oSection;
    oCGfxView oView;
    oCRenderPipeline oPipeline;
    oCPostFxRenderLayer* pScene = nullptr;
    oCSsaoRenderBloc oSsao;
    oCSsgiRenderBloc oSsgi;
    oCBloomRenderBloc oBloom;
    oCInfiniteBlurRenderBloc oBlur;
    oCDof2RenderBloc oDof2;
    oCDofRenderBloc oDof;
    oCDistortRenderBloc oDistort;
    oIRenderPipelineBloc* const apBlocs[7] = {&oSsao, &oSsgi, &oBloom, &oBlur, &oDof2, &oDof, &oDistort};
};

oSBlocsFuzzWorld* s_pBlocsFuzzWorld = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    oSetMainThreadId(oGetCurrentThreadId());
    oSResourceManager::Get().Start();
    s_pBlocsFuzzWorld = new oSBlocsFuzzWorld;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    constexpr std::size_t uHeader = 10;
    if (a_uSize < uHeader)
        return 0;
    oSBlocsFuzzWorld& rWorld = *s_pBlocsFuzzWorld;
    const bool bBinary = (a_pData[0] & 1) != 0;
    std::int32_t iLimit = 0;
    float fRadiusLimit = 0.0f;
    std::memcpy(&iLimit, a_pData + 1, sizeof iLimit);
    std::memcpy(&fRadiusLimit, a_pData + 5, sizeof fRadiusLimit);
    const float fWeight = static_cast<float>(a_pData[9]) / 64.0f - 1.0f;
    rWorld.oSection.m_oSSaoKernelSizeMax.SetAll(iLimit);
    rWorld.oSection.m_oBloomSizeMax.SetAll(iLimit);
    rWorld.oSection.m_oSSaoRadiusMax.SetAll(fRadiusLimit);
    oSetCurrentPlatformProfile(a_pData[9] & 15);

    oIMetaClass* pClass = BlocsFuzzClass((a_pData[0] >> 1) & 7);
    auto* pRecord = static_cast<oIRenderPipelineSettings*>(oCreateSerializable(pClass));
    BlocsFuzzCheck(pRecord != nullptr);
    if (!BlocsFuzzLoad(bBinary, a_pData + uHeader, a_uSize - uHeader, pRecord))
    {
        oDestroySerializable(pRecord);
        return 0;
    }
    // Written out, the record reads back.
    oCTVector<std::uint8_t> vBytes;
    BlocsFuzzCheck(SaveToBinaryBuffer(pRecord, vBytes));
    auto* pBack = static_cast<oIRenderPipelineSettings*>(oCreateSerializable(pClass));
    BlocsFuzzCheck(pBack != nullptr && LoadFromBinaryBuffer(vBytes, pBack));

    auto* pBlended = static_cast<oIRenderPipelineSettings*>(oCreateSerializable(pClass));
    BlocsFuzzCheck(pBlended != nullptr);
    for (float fOdd : {fWeight, -1.0f, 2.0f, std::nanf(""), INFINITY})
        pBlended->BlendFrom(*pRecord, fOdd);
    oSCheckReport oReport;
    pRecord->CheckData(0, oReport, nullptr, 0, oCString("Fuzz"));

    oCCamera oCamera;
    oCamera.SetNear(std::fabs(fWeight) + 0.01f);
    for (oIRenderPipelineSettings* pApplied : {pRecord, pBlended, pBack})
    {
        rWorld.oPipeline.ApplySettings(*pApplied);
        rWorld.oSsao.SetCamera(oCamera);
        rWorld.oSsgi.SetCamera(oCamera);
        rWorld.oBloom.SetCamera(oCamera);
        rWorld.oDof2.SetCamera(oCamera);
        rWorld.oDof.SetCamera(oCamera);
        rWorld.oDistort.SetCamera(oCamera);
    }
    for (std::uint32_t i = 0; i < rWorld.oPipeline.GetLayerCount(); ++i)
        if (auto* pLayer = dynamic_cast<oCPostFxRenderLayer*>(rWorld.oPipeline.GetLayer(i)))
        {
            pLayer->Prepare(rWorld.oPipeline, rWorld.oView);
            pLayer->Render(rWorld.oPipeline, rWorld.oView);
        }
    BlocsFuzzCheck(rWorld.oModule.m_uLayers == 0);
    // The arrays never hold more than they were made with.
    BlocsFuzzCheck(rWorld.oSsao.m_pKernel->GetUsedCount() <= oCSsaoRenderBloc::MaxKernel);
    BlocsFuzzCheck(rWorld.oSsgi.m_apBlurWeights[0]->GetUsedCount() <= oCSsgiRenderBloc::MaxBlurTaps);
    BlocsFuzzCheck(rWorld.oBloom.m_aapBlurWeights[2][1]->GetUsedCount() <= oCBloomRenderBloc::MaxMergedTaps);
    // Every bloc that switched off switches on again for the next input.
    for (oIRenderPipelineBloc* pBloc : rWorld.apBlocs)
        pBloc->Activate();
    oDestroySerializable(pBlended);
    oDestroySerializable(pBack);
    oDestroySerializable(pRecord);
    return 0;
}
