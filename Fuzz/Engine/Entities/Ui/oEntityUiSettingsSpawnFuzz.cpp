// Fuzzes the settings of the entity UI components from bytes through an
// entity's life: the first byte picks the binary loader (bit 0x80) or the
// text one and, in its low four bits, the class read (game UI, window UI,
// label, gauge, input display, scroll panel, button, navigable zone,
// navigable listener; the others read a game UI too). What loads joins a
// template beside a game UI of its own (a plate with a label, a gauge, a
// game button and a zone of two linked navigables, one holding a listener
// window) and a label and a gauge UI that look into the loaded or the
// plate's tree; a loaded zone kind has its focus reset and moved, a button
// kind is pressed, disabled and enabled between the frames; an entity of it spawns in a game scene whose game
// has a UI desktop, runs two frames (deactivated and activated again
// between them, so every handler runs twice), then the scene stops, which
// releases it, and the settings are written again. A UI level the game UI
// names is looked up under an empty resource root (a started resource
// manager, as in the game), so it is never found.
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextSaver.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Engine/Entities/Ui/oCEntityCpntButtonUi.h"
#include "Engine/Entities/Ui/oCEntityCpntGameUi.h"
#include "Engine/Entities/Ui/oCEntityCpntGaugeUi.h"
#include "Engine/Entities/Ui/oCEntityCpntInputUi.h"
#include "Engine/Entities/Ui/oCEntityCpntLabelUi.h"
#include "Engine/Entities/Ui/oCEntityCpntNavigableListenerUi.h"
#include "Engine/Entities/Ui/oCEntityCpntNavigableZoneUi.h"
#include "Engine/Entities/Ui/oCEntityCpntScrollPanelUi.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Ui/Game/oC2dTextDescs.h"
#include "Engine/Ui/Game/oCUIGameButtonDesc.h"
#include "Engine/Ui/Game/oCUIGaugeDescs.h"
#include "Engine/Ui/Game/oCUINavigableDescs.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/Ui/Game/oGameUiLevelRoad.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "../../../Common/Files/oFuzzTempFolder.h"
#include "../../../Common/Files/oObjectBytesFuzz.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace
{
class oCEntityUiFuzzGame : public oIGame
{
public:
    void SetDesktop(oCGameUiDesktop* a_pDesktop) { m_pUiDesktop = a_pDesktop; }
};

void EntityUiFuzzFrame(oCGameScene& a_rScene)
{
    const oSTime oTime{0.02f, 0.0f};
    if (!a_rScene.GetUnscaledScheduler().Run(oTime))
        __builtin_trap();
    if (!a_rScene.GetMainScheduler().Run(oTime))
        __builtin_trap();
}

oIEntityCpntSettings* EntityUiFuzzNew(std::uint32_t a_uKind)
{
    switch (a_uKind)
    {
    case 1:
        return oMetaNew<oCEntityCpntWindowUiSettings>();
    case 2:
        return oMetaNew<oCEntityCpntLabelUiSettings>();
    case 3:
        return oMetaNew<oCEntityCpntGaugeUiSettings>();
    case 4:
        return oMetaNew<oCEntityCpntInputUiSettings>();
    case 5:
        return oMetaNew<oCEntityCpntScrollPanelUiSettings>();
    case 6:
        return oMetaNew<oCEntityCpntButtonUiSettings>();
    case 7:
        return oMetaNew<oCEntityCpntNavigableZoneUiSettings>();
    case 8:
        return oMetaNew<oCEntityCpntNavigableListenerUiSettings>();
    default:
        return oMetaNew<oCEntityCpntGameUiSettings>();
    }
}

// The operations code calls on the navigation kinds, on whatever they
// found (the loaded settings pick their windows by name).
void EntityUiFuzzPoke(oCEntity* a_pEntity)
{
    if (auto* pZone = a_pEntity->FindCpnt<oCEntityCpntNavigableZoneUi>())
    {
        pZone->ResetFocus(false, nullptr);
        if (pZone->GetZone() != nullptr)
            pZone->GetZone()->MoveDown();
    }
    if (auto* pButton = a_pEntity->FindCpnt<oCEntityCpntButtonUi>())
    {
        pButton->PressButton();
        pButton->SetButtonEnabled(false);
        pButton->SetButtonEnabled(true);
        pButton->SetButtonTag(7);
    }
    if (auto* pListener = a_pEntity->FindCpnt<oCEntityCpntNavigableListenerUi>())
        pListener->SetListenerTag(7);
}
} // namespace

// The meta classes exist before the first input, as in the engine.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    oSetMainThreadId(oGetCurrentThreadId());
    const std::string sRoot = oFuzzResourceRoot();
    static const char* s_apArgs[] = {"fuzz", "-usenocache", "-UseNoCookEntries"};
    static oSCommandLine s_oArgs;
    s_oArgs.Set(3, s_apArgs);
    oSArchiveManager& rArchives = oSArchiveManager::Get();
    rArchives.InitWithFolders(oSStringRef(sRoot.c_str()), oSStringRef(sRoot.c_str()), oSStringRef(""), s_oArgs);
    rArchives.ChooseCookingMode(oSStringRef(), s_oArgs);
    rArchives.LoadArchives(oSStringRef(sRoot.c_str()));
    oSResourceManager::Get().Start();
    oInstallGameUiLevelRoad();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1)
        return 0;
    const std::uint32_t uKind = a_pData[0] & 15u;
    oIEntityCpntSettings* pLoaded = EntityUiFuzzNew(uKind);
    if (!oFuzzLoadObject((a_pData[0] & 0x80) != 0, a_pData + 1, a_uSize - 1, *pLoaded))
    {
        oMetaDelete(pLoaded);
        return 0;
    }
    oFuzzSaveBothForms(*pLoaded);
    {
        oCEntitySettings oTemplate;
        auto* pPlate = oMetaNew<oCEntityCpntGameUiSettings>();
        pPlate->m_oDesc.m_sName = oCString("PLATE");
        pPlate->m_oDesc.AddNewChild(oC2dLabelDesc::GetStaticMetaClass())->m_sName = oCString("NAME");
        pPlate->m_oDesc.AddNewChild(oCUIGaugeDesc::GetStaticMetaClass())->m_sName = oCString("HEALTH");
        pPlate->m_oDesc.AddNewChild(oCUIGameButtonDesc::GetStaticMetaClass())->m_sName = oCString("OK");
        oC2dElementDesc* pZone = pPlate->m_oDesc.AddNewChild(oCUINavigableZoneDesc::GetStaticMetaClass());
        pZone->m_sName = oCString("ZONE");
        auto* pTop = static_cast<oCUINavigableDesc*>(pZone->AddNewChild(oCUINavigableDesc::GetStaticMetaClass()));
        pTop->m_sName = oCString("TOP");
        pTop->m_sDownName = oCString("LOW");
        auto* pLow = static_cast<oCUINavigableDesc*>(pZone->AddNewChild(oCUINavigableDesc::GetStaticMetaClass()));
        pLow->m_sName = oCString("LOW");
        pLow->m_sUpName = oCString("TOP");
        pLow->AddNewChild(oCUINavigableListenerDesc::GetStaticMetaClass())->m_sName = oCString("EAR");
        pPlate->m_bActivatedOnStart = true;
        if (oTemplate.AddCpntSettings(pPlate) == nullptr)
            __builtin_trap();
        pPlate->SetUniqueName(oCString("Plate"));
        if (oTemplate.AddCpntSettings(pLoaded) == nullptr)
            __builtin_trap();
        pLoaded->m_bActivatedOnStart = true;
        for (oIMetaClass* pClass :
             {oCEntityCpntLabelUiSettings::GetStaticMetaClass(), oCEntityCpntGaugeUiSettings::GetStaticMetaClass()})
        {
            auto* pKind = static_cast<oCEntityCpntWindowUiSettings*>(oTemplate.CreateCpntSettings(pClass));
            if (pKind == nullptr)
                __builtin_trap();
            pKind->m_bActivatedOnStart = true;
        }
        oTemplate.Register();
        oTemplate.LateRegister();

        oCEntityUiFuzzGame oGame;
        auto pScreen = std::make_unique<oCUIDesktop>();
        pScreen->SetSize(640, 360);
        auto* pDesktop = new oCGameUiDesktop();
        pScreen->AddChild(pDesktop);
        pDesktop->OnParentResized();
        pDesktop->AddLayer(5, "Hud");
        oGame.SetDesktop(pDesktop);
        {
            oCGameScene oScene;
            oScene.Attach(&oGame);
            oCEntitySceneContext oContext;
            oScene.AddContext(&oContext);
            oContext.OnSceneStarting();
            oContext.OnSceneStarted();
            oCEntity* pEntity = oContext.CreateEntity(&oTemplate);
            oContext.GetDefaultSpawner().AttachSpawned(pEntity, nullptr);
            EntityUiFuzzFrame(oScene);
            if (pEntity->IsRunning())
            {
                pEntity->Suspend();
                pEntity->Resume();
            }
            EntityUiFuzzPoke(pEntity);
            EntityUiFuzzFrame(oScene);
            oContext.OnSceneStopping();
            oContext.OnSceneStopped();
            oScene.RemoveContext(&oContext);
            oScene.Detach();
        }
        oGame.SetDesktop(nullptr);
        oTemplate.Unregister();
        // The template owns the settings: written again before it goes.
        oFuzzSaveBothForms(*pLoaded);
    }
    return 0;
}
