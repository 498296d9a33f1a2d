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
// own, reset, blended with odd weights and checked.
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Kernel/Threads/oSInitHook.h"
#include "Common/Kernel/Threads/oThread.h"
#include "Engine/Render/Pipeline/oCColorGradingSettings.h"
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

bool SettingsFuzzLoad(bool a_bBinary, const std::uint8_t* a_pData, std::size_t a_uSize, oISerializable* a_pRoot)
{
    if (a_bBinary)
    {
        oCTVector<std::uint8_t> vBytes;
        vBytes.InsertCopies(0, a_pData, static_cast<std::uint32_t>(a_uSize));
        return LoadFromBinaryBuffer(vBytes, a_pRoot);
    }
    oCString sText;
    sText.AppendRange(oSStringRef(reinterpret_cast<const char*>(a_pData), static_cast<std::uint32_t>(a_uSize), false, false), 0,
                      static_cast<std::uint32_t>(a_uSize));
    return LoadFromText(sText, a_pRoot);
}

// The root written out and read back into a new object of its class.
void SettingsFuzzRoundTrip(oISerializable* a_pRoot)
{
    oCTVector<std::uint8_t> vBytes;
    SettingsFuzzCheck(SaveToBinaryBuffer(a_pRoot, vBytes));
    oISerializable* pBack = oCreateSerializable(a_pRoot->GetMetaClass());
    SettingsFuzzCheck(pBack != nullptr);
    SettingsFuzzCheck(LoadFromBinaryBuffer(vBytes, pBack));
    oDestroySerializable(pBack);
}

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

    oISerializable* pRoot = oCreateSerializable(SettingsFuzzRootClass(uRoot));
    SettingsFuzzCheck(pRoot != nullptr);
    const bool bLoaded = SettingsFuzzLoad(bBinary, a_pData + uHeader, a_uSize - uHeader, pRoot);
    if (!bLoaded)
    {
        // A failed load leaves a partly read root that may point at objects
        // the loader destroyed: it is only discarded.
        oDestroySerializable(pRoot);
        pRoot = nullptr;
    }
    else
        SettingsFuzzRoundTrip(pRoot);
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
        for (float fOdd : {fWeight, -1.0f, 2.0f, std::nanf(""), INFINITY})
            pBlended->BlendFrom(*pRecord, fOdd);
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
        oScene.GetLevelManager().UnloadAll();
        SettingsFuzzCheck(rStack.GetUsers().IsEmpty());
    }
    oSetMainRenderView(nullptr);
    oCRefCountObject::ReleaseAndClear(&pView);
    oCGfxView::GetLibrary().FreeReleaseQueue();
    oCTexture::GetLibrary().ReleaseAll();
    oCTexture::GetLibrary().FreeReleaseQueue();
    return 0;
}
