// The staged camera: the camera context's switches to and from the camera a
// staging shows turn an entity camera of the same entity on and off.

#include "Game/World/oCQ1EntityCpntStagedCamera.h"

#include "Engine/Camera/Objects/oCCameraGameObject.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Camera/Objects/oCCameraStagingGO.h"
#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Engine/World/GameObjects/Periphery/oCDummyGo.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Game/World/oCQ1EntitySpawnData.h"
#include "oQ1EntityTestKit.h"

#include <gtest/gtest.h>

#include <memory>

using namespace oQ1EntityTestKit;

namespace
{
// A level with the camera "Cam", the hero "Hero" 2 m over the origin and the
// staging "Staging" (the default box round the origin) that shows the
// camera while the hero is inside; the scene's camera and remaster entity
// contexts; an entity template with the staged camera "Staged" over the
// component "Camera" (a constant value standing in for an entity camera),
// its pointer finding "Cam" through the template.
struct oSStagedScene
{
    oSStagedScene()
    {
        m_oScene.AddContext(&m_oCameras);
        m_oScene.AddContext(&m_oEntities);
        m_pLevel = m_oScene.GetLevelManager().CreateEmptyLevel();
        m_pLevel->m_oIdentifier.UiSetShortId(oCString("L"));
        m_pCamera = Add<oCCameraGameObject>("Cam");
        // Well inside the box (its floor is at y 0, its margin 0.5).
        Add<oCDummyGo>("Hero")->SetPosition(oCVec3(0.0f, 2.0f, 0.0f));
        m_pStaging =
            static_cast<oCCameraStagingGO*>(oCreateSerializable(oCCameraStagingGO::GetStaticMetaClass()));
        m_pStaging->SetName(oCString("Staging"));
        m_pStaging->m_pActivator.SetPath(oSStringRef("level:Hero"));
        m_pStaging->m_pCamera.SetPath(oSStringRef("level:Cam"));
        m_pLevel->m_oLevel.AddObject(m_pStaging);
        m_pTemplate = std::make_unique<oCQ1TemplateGo>(m_oWorld, "Template");
        m_pTemplate->GetSettings().SetOwner(m_pTemplate.get());
        m_pTemplate->m_mObjects["Cam"] = m_pCamera;
        auto* pStaged = AddCpnt<oCQ1EntityCpntStagedCameraSettings>("Staged");
        pStaged->m_bActivatedOnStart = true;
        pStaged->m_pCamera.SetPath(oSStringRef("Cam"));
        pStaged->m_oCameraCpntPicker.SetSelectionText(oCString("Camera"));
        AddCpnt<oCEntityCpntConstantValueSettings>("Camera")->m_bActivatedOnStart = false;
    }
    ~oSStagedScene()
    {
        m_oEntities.GetDefaultSpawner().DespawnAll();
        m_oScene.Stop();
        EXPECT_TRUE(m_oScene.GetLevelManager().UnloadAll());
        if (m_pTemplate->IsRegistered())
            m_pTemplate->GameUnregister();
        m_oScene.RemoveContext(&m_oEntities);
        m_oScene.RemoveContext(&m_oCameras);
    }
    template <class C> C* Add(const char* a_pName)
    {
        auto* p = static_cast<C*>(oCreateSerializable(C::GetStaticMetaClass()));
        p->SetName(oCString(a_pName));
        m_pLevel->m_oLevel.AddObject(p);
        return p;
    }
    template <class T> T* AddCpnt(const char* a_pName)
    {
        T* p = oEntityTestKit::Added<T>(m_pTemplate->GetSettings().CreateCpntSettings(T::GetStaticMetaClass()));
        if (p != nullptr)
            p->SetUniqueName(oCString(a_pName));
        return p;
    }
    oCEntity* Spawn()
    {
        m_oWorld.RegisterAll();
        m_pTemplate->GameRegister();
        m_pTemplate->OnPostGameRegister();
        oCEntity* pEntity = m_oEntities.CreateEntity(&m_pTemplate->GetSettings());
        pEntity->m_pSceneContext = &m_oEntities;
        oCQ1EntitySpawnData oData;
        m_oEntities.GetDefaultSpawner().AttachSpawned(pEntity, &oData);
        return pEntity;
    }
    void Frame()
    {
        m_fTotal += 0.1f;
        m_oScene.Frame(oSTime{0.1f, m_fTotal});
    }
    static oIEntityCpnt* Named(const oCEntity* a_pEntity, const char* a_pName)
    {
        return a_pEntity->FindCpntByName(oCHashId(oSStringRef(a_pName)).GetHash());
    }

    oEntityTestKit::oSWorld m_oWorld;
    oCGameScene m_oScene;
    oCCameraSceneContext m_oCameras;
    oCQ1EntitySceneContext m_oEntities;
    oSLoadedLevel* m_pLevel = nullptr;
    oCCameraGameObject* m_pCamera = nullptr;
    oCCameraStagingGO* m_pStaging = nullptr;
    std::unique_ptr<oCQ1TemplateGo> m_pTemplate;
    float m_fTotal = 0.0f;
};
} // namespace

TEST(oCQ1EntityCpntStagedCamera, TheContextsSwitchesToAndFromTheStagedCameraTurnTheEntityCameraOnAndOff)
{
    oSStagedScene o;
    oCEntity* pEntity = o.Spawn();
    auto* pStaged = static_cast<oCQ1EntityCpntStagedCamera*>(o.Named(pEntity, "Staged"));
    oIEntityCpnt* pCamera = o.Named(pEntity, "Camera");
    ASSERT_NE(pStaged, nullptr);
    ASSERT_NE(pCamera, nullptr);
    ASSERT_EQ(pStaged->GetCamera(), o.m_pCamera);
    ASSERT_EQ(pStaged->GetContext(), &o.m_oCameras);
    EXPECT_FALSE(pCamera->IsActive()) << "no staging shows the camera yet";
    o.m_oScene.Start();
    o.Frame();
    ASSERT_EQ(o.m_oCameras.GetFrameCamera(), o.m_pCamera);
    EXPECT_TRUE(pCamera->IsActive()) << "the staging's camera became the frame camera";
    o.Frame();
    EXPECT_TRUE(pCamera->IsActive());
    o.m_pStaging->Sc_ForceDeactivated();
    o.Frame();
    EXPECT_EQ(o.m_oCameras.GetFrameCamera(), nullptr);
    EXPECT_FALSE(pCamera->IsActive()) << "the context switched away from it";
    o.m_pStaging->Sc_NoForcedActivation();
    o.Frame();
    EXPECT_TRUE(pCamera->IsActive()) << "and back";
    pStaged->RequestDeactivate();
    EXPECT_FALSE(pCamera->IsActive()) << "the staged camera takes its camera with it";
    EXPECT_EQ(pStaged->GetContext(), nullptr);
    o.m_pStaging->Sc_ForceDeactivated();
    o.Frame();
    o.m_pStaging->Sc_NoForcedActivation();
    o.Frame();
    EXPECT_FALSE(pCamera->IsActive()) << "no longer listening";
}

// The camera context goes before the entity: the staged camera forgets it
// and its deactivation touches nothing of it.
TEST(oCQ1EntityCpntStagedCamera, OutlivesTheCameraContext)
{
    auto pCameras = std::make_unique<oCCameraSceneContext>();
    oSStagedScene o;
    o.m_oScene.RemoveContext(&o.m_oCameras);
    o.m_oScene.AddContext(pCameras.get());
    oCEntity* pEntity = o.Spawn();
    auto* pStaged = static_cast<oCQ1EntityCpntStagedCamera*>(o.Named(pEntity, "Staged"));
    ASSERT_NE(pStaged, nullptr);
    ASSERT_EQ(pStaged->GetContext(), pCameras.get());
    o.m_oScene.RemoveContext(pCameras.get());
    pCameras.reset();
    EXPECT_EQ(pStaged->GetContext(), nullptr);
    pStaged->RequestDeactivate();
    o.m_oScene.AddContext(&o.m_oCameras);
}
