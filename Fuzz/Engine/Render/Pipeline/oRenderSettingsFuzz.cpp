// Fuzzes render-settings records, render-settings objects and zones read
// from object files, then evaluated on the settings stack of a published
// main view whose pipeline records what it is handed. The first byte picks
// the form (bit 0: binary, else text) and the root (bits 1-3: 0 a settings
// object, 1 a zone, 2 to 6 one record class); bytes 1 to 12 are three
// floats for the viewpoint and byte 13 a weight; the file follows. A root
// that loads is written out again and must read back; a settings object or
// a zone joins a level of a scene beside two fixed settings objects "A" and
// "B" (which zones may list), the scene runs three frames with the stack
// evaluated after each and is stopped and unloaded: then no user may be
// left on the stack. A root that fails to load is only destroyed. A record
// is blended into the stack by an owner of its
// own, reset, blended with odd weights and checked. Every blended record
// of each evaluation, and a record root as read and after the odd blends,
// is also applied to a stock deferred pipeline built for this input (its
// view's size picked by bits 4-7 of the first byte, sides of 0 included),
// which then takes a camera and renders on a recording module.
#include "oPipelineFuzzFiles.h"
#include "oPipelineFuzzModule.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oCColorGradingSettings.h"
#include "Engine/Render/Pipeline/oCDefaultDeferredPBRRenderPipeline.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCRenderSettingsGo.h"
#include "Engine/Render/Pipeline/oCRenderSettingsZoneGo.h"
#include "Engine/Render/Pipeline/oMainRenderView.h"
#include "Engine/Render/Pipeline/oRenderSettingsRecords.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
void SettingsFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

// Counts what evaluations hand over and checks every record's class.
class oCSettingsFuzzPipeline : public oCRenderPipeline
{
public:
    void ApplySettings(oIRenderPipelineSettings& a_rSettings) override
    {
        SettingsFuzzCheck(a_rSettings.GetMetaClass() != nullptr);
        ++m_uApplied;
    }
    std::uint32_t m_uApplied = 0;
};

class oCSettingsFuzzOwner : public oIRenderPipelineSettingsOwner
{
public:
    const oCTVector<oIRenderPipelineSettings*>& GetSettingsList() const override { return m_vpRecords; }
    oCTVector<oIRenderPipelineSettings*> m_vpRecords;
};

oIMetaClass* SettingsFuzzRootClass(std::uint32_t a_uChoice)
{
    switch (a_uChoice)
    {
    case 0: return oCRenderSettingsGo::GetStaticMetaClass();
    case 1: return oCRenderSettingsZoneGo::GetStaticMetaClass();
    case 2: return oCDepthFogSettings::GetStaticMetaClass();
    case 3: return oCHeightFogSettings::GetStaticMetaClass();
    case 4: return oCGammaRenderSettings::GetStaticMetaClass();
    case 5: return oCShadowRenderSettings::GetStaticMetaClass();
    default: return oCColorGradingSettings::GetStaticMetaClass();
    }
}

// The stock deferred pipeline of one input: built, ordered and initialised
// for a view of the size; records reach it as they reach a main view's.
class oCSettingsFuzzStock
{
public:
    oCSettingsFuzzStock(std::uint32_t a_uWidth, std::uint32_t a_uHeight)
    {
        m_oView.SetSize(a_uWidth, a_uHeight);
        m_oPipeline.BuildLayers(m_oView);
        SettingsFuzzCheck(m_oPipeline.BuildRenderOrder());
        m_oPipeline.Init();
        m_oCamera.SetPositionTarget(oCVec3(0, 3, 6), oCVec3(0, 0, 0));
    }
    ~oCSettingsFuzzStock()
    {
        m_oPipeline.Release();
        m_oPipeline.ClearLayers();
    }
    void Apply(oIRenderPipelineSettings& a_rSettings) { m_oPipeline.ApplySettings(a_rSettings); }
    void ApplyBlended(oCRenderPipelineSettingsStack& a_rStack)
    {
        for (oIRenderPipelineSettings* pBlended : a_rStack.GetBlendedRecords())
            Apply(*pBlended);
    }
    // The camera, then one frame; every layer begun is ended.
    void Render()
    {
        m_oPipeline.SetCamera(&m_oCamera);
        m_oPipeline.Render(m_oView);
        SettingsFuzzCheck(s_pSettingsFuzzModule->m_uLayers == 0);
    }

    static oCPipelineFuzzModule* s_pSettingsFuzzModule;

private:
    oCGfxView m_oView;
    oCCamera m_oCamera;
    oCDefaultDeferredPBRRenderPipeline m_oPipeline;
};
oCPipelineFuzzModule* oCSettingsFuzzStock::s_pSettingsFuzzModule = nullptr;

oCRenderSettingsGo* SettingsFuzzFixed(const char* a_pName, std::int32_t a_iPriority, float a_fStart)
{
    auto* pObject = oTCreateSerializable<oCRenderSettingsGo>();
    pObject->SetName(oCString(a_pName));
    pObject->m_bEnabled = false;
    pObject->m_iPriority = a_iPriority;
    auto* pFog = oTCreateSerializable<oCDepthFogSettings>();
    pFog->m_oValues.m_fFirst = a_fStart;
    pObject->AddSettings(pFog);
    pObject->AddSettings(oTCreateSerializable<oCGammaRenderSettings>());
    return pObject;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    oSetMainThreadId(oGetCurrentThreadId());
    oSResourceManager::Get().Start();
    oCSettingsFuzzStock::s_pSettingsFuzzModule = new oCPipelineFuzzModule;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    constexpr std::size_t uHeader = 14;
    if (a_uSize < uHeader)
        return 0;
    const bool bBinary = (a_pData[0] & 1) != 0;
    const std::uint32_t uRoot = (a_pData[0] >> 1) & 7;
    float afPoint[3];
    std::memcpy(afPoint, a_pData + 1, sizeof afPoint);
    const float fWeight = static_cast<float>(a_pData[13]) / 128.0f - 0.5f;

    oCGfxView* pView = nullptr;
    oCreateGfxViewRef(pView);
    SettingsFuzzCheck(pView != nullptr);
    auto* pPipeline = new oCSettingsFuzzPipeline;
    pView->SetPipeline(pPipeline);
    oSetMainRenderView(pView);
    oCRenderPipelineSettingsStack& rStack = pPipeline->GetSettingsStack();
    // The stock pipeline's view: one of sixteen sizes by bits 4-7 of byte 0
    // (a side of 0 is a minimised window).
    static const std::uint32_t s_auStockSizes[16][2] = {
        {160, 90}, {1280, 720}, {1280, 0}, {0, 720}, {1, 1},    {3, 1080}, {1920, 1}, {4, 4},
        {0, 0},    {64, 64},    {1021, 3}, {17, 9}, {2, 1000}, {640, 360}, {7, 0},   {100, 75}};
    const std::uint32_t* puStockSize = s_auStockSizes[a_pData[0] >> 4];
    auto pStock = std::make_unique<oCSettingsFuzzStock>(puStockSize[0], puStockSize[1]);
    oCSettingsFuzzStock& oStock = *pStock;

    oISerializable* pRoot = oCreateSerializable(SettingsFuzzRootClass(uRoot));
    SettingsFuzzCheck(pRoot != nullptr);
    const bool bLoaded = oPipelineFuzzLoad(bBinary, a_pData + uHeader, a_uSize - uHeader, pRoot);
    if (!bLoaded)
    {
        // A failed load leaves a partly read root that may point at objects
        // the loader destroyed: it is only discarded.
        oDestroySerializable(pRoot);
        pRoot = nullptr;
    }
    else
        oPipelineFuzzRoundTrip(pRoot);
    if (pRoot == nullptr)
    {
    }
    else if (auto* pRecord = dynamic_cast<oIRenderPipelineSettings*>(pRoot))
    {
        oCSettingsFuzzOwner oOwner;
        oOwner.m_vpRecords.Add(pRecord);
        pRecord->AcquireResources();
        oCTVector<oCRenderPipelineSettingsUser> vUsers;
        vUsers.Add(oCRenderPipelineSettingsUser());
        vUsers[0].m_pOwner = &oOwner;
        pPipeline->SetSettingsUsers(vUsers, true, fWeight);
        pPipeline->EvaluateSettings();
        SettingsFuzzCheck(rStack.GetBlendedRecords().Count() == 1);
        oIRenderPipelineSettings* pBlended = rStack.GetBlendedRecords()[0];
        SettingsFuzzCheck(pBlended->GetClassId() == pRecord->GetClassId());
        SettingsFuzzCheck(pBlended->GetActive() == pRecord->GetActive());
        oStock.ApplyBlended(rStack);
        oStock.Apply(*pRecord);
        oStock.Render();
        for (float fOdd : {fWeight, -1.0f, 2.0f, std::nanf(""), INFINITY})
            pBlended->BlendFrom(*pRecord, fOdd);
        oStock.Apply(*pBlended);
        oStock.Render();
        pBlended->ResetToDefaults();
        oSCheckReport oReport;
        pRecord->CheckData(0, oReport, nullptr, 0, oCString("Fuzz"));
        pPipeline->DetachSettingsUsers(vUsers);
        SettingsFuzzCheck(rStack.GetUsers().IsEmpty());
        pRecord->ReleaseResources();
        oDestroySerializable(pRoot);
    }
    else
    {
        auto* pObject = static_cast<oCGameObject*>(pRoot);
        oCGameScene oScene;
        oSLoadedLevel* pLevel = oScene.GetLevelManager().CreateEmptyLevel();
        pLevel->m_oLevel.AddObject(SettingsFuzzFixed("A", 1, 100.0f));
        pLevel->m_oLevel.AddObject(SettingsFuzzFixed("B", 2, 200.0f));
        pLevel->m_oLevel.AddObject(pObject);
        oScene.RunPostRegisterPass();
        oScene.SetViewpointPosition(0, oCVec3(afPoint[0], afPoint[1], afPoint[2]));
        oScene.Start();
        for (int i = 0; i < 3; ++i)
        {
            oScene.Frame(oSTime{0.1f, 0.1f * float(i + 1)});
            pPipeline->EvaluateSettings();
            oStock.ApplyBlended(rStack);
            oStock.Render();
            for (const oCRenderPipelineSettingsUser* pUser : rStack.GetUsers())
                SettingsFuzzCheck(pUser->m_fWeight >= 0.0f && pUser->m_fWeight <= 1.0f);
            oScene.SetViewpointPosition(0, oCVec3(afPoint[0] * 0.5f, afPoint[1], afPoint[2] * 0.5f));
        }
        if (auto* pZone = dynamic_cast<oCRenderSettingsZoneGo*>(pObject))
        {
            oCBox3 oBounds;
            pZone->GetBounds(oBounds);
            oCString sName;
            pZone->GetDisplayName(sName);
        }
        oSCheckReport oReport;
        oScene.CheckData(0, oReport);
        oScene.Stop();
        // Stopped zones and unregistered objects leave nothing behind.
        (void)oScene.GetLevelManager().UnloadAll(); // a teardown goes on
        SettingsFuzzCheck(rStack.GetUsers().IsEmpty());
    }
    // The stock pipeline goes before the textures it holds are freed.
    pStock.reset();
    oSetMainRenderView(nullptr);
    oCRefCountObject::ReleaseAndClear(&pView);
    oCGfxView::GetLibrary().FreeReleaseQueue();
    oCTexture::GetLibrary().ReleaseAll();
    oCTexture::GetLibrary().FreeReleaseQueue();
    return 0;
}
