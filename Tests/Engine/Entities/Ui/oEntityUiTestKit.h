/*
 * Sets up everything a UI component needs to run, so a test can spawn one entity, feed it values
 * and look at the windows that result. A test adds component settings to the template first and
 * calls Spawn next, since the entity is built from what the template holds at that moment. After
 * that it finds components with Named, changes constants with Push and lets time pass with Frame.
 * The destructor takes the wiring down again once the entity is gone.
 */
#pragma once

// One entity of a template with game-UI and window-UI components, in a game
// scene whose game has a UI desktop (1280 by 720, one layer of id 5), with
// the screens' level road installed, for the entity UI components' tests.

#include "Engine/Entities/oEntitySettingsTestKit.h"
#include "Engine/Entities/oAddedCpntSettings.h"

#include "Engine/Entities/Ui/oCEntityCpntGameUi.h"
#include "Engine/Entities/Ui/oCEntityCpntGaugeUi.h"
#include "Engine/Entities/Ui/oCEntityCpntLabelUi.h"
#include "Engine/Entities/Ui/oCEntityCpntWindowUi.h"
#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Ui/Game/oC2dTextDescs.h"
#include "Engine/Ui/Game/oCUIGaugeDescs.h"
#include "Engine/Ui/Game/oGameUiLevelRoad.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUILayoutWindow.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace oEntityUiTest
{
using namespace oEntityTestKit;

class oCTestGame : public oIGame
{
public:
    void SetDesktop(oCGameUiDesktop* a_pDesktop) { m_pUiDesktop = a_pDesktop; }
};

inline oCEntityCpntValuePicker Picker(const char* a_pCpnt, const oCEntityValueUnion& a_rDefault)
{
    oCEntityCpntValuePicker o;
    // The output id is derived from the type tag of the default, so the requested output and the
    // fallback value agree in type.
    o.SetSource(oCHashId(oSStringRef(a_pCpnt)), std::int32_t(oEntityValueOutputIdOf(a_rDefault.GetTag())));
    o.m_oDefaultValue = a_rDefault;
    return o;
}

// Selects by the text of the name, where Picker above goes by its hash.
inline void Pick(oCEntityCpntPicker& a_rPicker, const char* a_pName)
{
    a_rPicker.SetSelectionText(oCString(a_pName));
}

// A description "PLATE" 0.2 by 0.1 of the screen holding a label "NAME"
// and a bar gauge "HEALTH", each filling half of it.
inline void MakePlate(oC2dElementDesc& a_rRoot)
{
    a_rRoot.m_sName = oCString("PLATE");
    a_rRoot.m_fWidth = 0.2f;
    a_rRoot.m_fHeight = 0.1f;
    auto* pLabel = static_cast<oC2dLabelDesc*>(a_rRoot.AddNewChild(oC2dLabelDesc::GetStaticMetaClass()));
    pLabel->m_sName = oCString("NAME");
    pLabel->m_fHeight = 0.5f;
    auto* pGauge = static_cast<oCUIGaugeDesc*>(a_rRoot.AddNewChild(oCUIGaugeDesc::GetStaticMetaClass()));
    pGauge->m_sName = oCString("HEALTH");
    pGauge->m_fHeight = 0.5f;
    // Anchor and pivot of 1 lay the gauge's far edge on the plate's far edge: with a height of 0.5
    // it spans 0.5 to 1.0.
    pGauge->m_fAnchorY = 1.0f;
    pGauge->m_fPivotY = 1.0f;
}

struct oSUiEntity
{
    static constexpr std::int32_t HudLayer = 5;

    oSWorld m_oWorld;
    oCTestGame m_oGame;
    std::unique_ptr<oCUIDesktop> m_pScreen = std::make_unique<oCUIDesktop>();
    oCGameUiDesktop* m_pDesktop = new oCGameUiDesktop();
    oCGameScene m_oScene;
    oCEntitySceneContext m_oEntities;
    std::unique_ptr<oCEntity> m_pEntity;
    oCTemplateGo* m_pGo = nullptr;

    oSUiEntity()
    {
        // The destructor clears this hook through a free function, so two of these fixtures must
        // not overlap.
        oInstallGameUiLevelRoad();
        m_pScreen->SetSize(1280, 720);
        m_pScreen->AddChild(m_pDesktop);
        // The desktop is told of the screen's size by hand, before its layer is added.
        m_pDesktop->OnParentResized();
        m_pDesktop->AddLayer(HudLayer, "Hud");
        m_oGame.SetDesktop(m_pDesktop);
        m_oScene.Attach(&m_oGame);
        m_oScene.AddContext(&m_oEntities);
        m_oEntities.OnSceneStarting();
        m_pGo = &m_oWorld.Add("Ui");
    }
    ~oSUiEntity()
    {
        // The entity goes first, while its context, scene and desktop are all still connected.
        Despawn();
        m_oEntities.OnSceneStopping();
        m_oEntities.OnSceneStopped();
        m_oScene.RemoveContext(&m_oEntities);
        m_oGame.SetDesktop(nullptr);
        oSetUiLevelRoad(nullptr);
    }
    void Despawn()
    {
        // Tests may despawn early or never spawn; the destructor's own call then finds nothing to
        // do.
        if (m_pEntity)
            m_pEntity->Despawn();
        m_pEntity.reset();
    }
    template <class T> T* Add(const char* a_pName)
    {
        T* p = oEntityTestKit::Added<T>(m_pGo->GetSettings().AddCpntSettings(oMetaNew<T>()));
        if (p != nullptr)
            p->SetUniqueName(oCString(a_pName));
        return p;
    }
    // A game-UI component with the plate embedded, activated on start.
    oCEntityCpntGameUiSettings* AddPlate(const char* a_pName)
    {
        auto* p = Add<oCEntityCpntGameUiSettings>(a_pName);
        MakePlate(p->m_oDesc);
        p->m_bActivatedOnStart = true;
        return p;
    }
    void AddConstant(const char* a_pName, const oCEntityValueUnion& a_rValue)
    {
        auto* p = Add<oCEntityCpntConstantValueSettings>(a_pName);
        p->m_oValue = a_rValue;
        p->m_bActivatedOnStart = true;
    }
    void Spawn(const oCVec3& a_v3Position = oCVec3())
    {
        // Registration comes before the entity is made, and the context and position are set
        // before its Spawn, which may read them.
        m_oWorld.RegisterAll();
        m_pEntity = std::make_unique<oCEntity>(&m_pGo->GetSettings());
        m_pEntity->m_pSceneContext = &m_oEntities;
        m_pEntity->m_v3Position = a_v3Position;
        m_pEntity->Spawn(nullptr);
    }
    template <class T> T* Named(const char* a_pName) const
    {
        // The cast is unchecked: T must be the component's real class, and Spawn must have run.
        return static_cast<T*>(m_pEntity->FindCpntByName(oCHashId(oSStringRef(a_pName)).GetHash()));
    }
    void Push(const char* a_pConstant, const oCEntityValueUnion& a_rValue)
    {
        EXPECT_TRUE(Named<oCEntityCpntConstantValue>(a_pConstant)->PushValue(a_rValue));
    }
    void Frame(float a_fDelta = 0.016f)
    {
        const oSTime oTime{a_fDelta, 0.0f};
        // Both schedulers get the same time, the unscaled one first.
        EXPECT_TRUE(m_oScene.GetUnscaledScheduler().Run(oTime));
        EXPECT_TRUE(m_oScene.GetMainScheduler().Run(oTime));
    }
    oCUIWindow* Layer() const { return m_pDesktop->GetLayerWindow(HudLayer); }
    oCUIWindow* Content() const { return m_pDesktop->GetContentWindow(); }
};

} // namespace oEntityUiTest
