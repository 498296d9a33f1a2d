// The sky and the atlas switcher: the sky follows the game camera, scales
// by the look's sky scale of the graphic synchronisation and, in the
// remaster look, fades the potion and twister render settings in on the
// main pipeline and switches its three domes by the two blends; the
// switcher shows "Atlas" and hides "Base". Both report missing graphic
// objects in the data check and go without them.

#include "Game/World/oCQ1EntityCpntAtlasSwitcher.h"
#include "Game/World/oCQ1EntityCpntDirectionalLight.h"
#include "Game/World/oCQ1EntityCpntSky.h"
#include "Game/World/oCQ1GraphicSynchronisation.h"

#include "Engine/Entities/oEntitySettingsTestKit.h"
#include "Engine/Entities/oAddedCpntSettings.h"
#include "Tools/SampleData/oSampleRemasterEntities.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Resources/ResourcesTestHolder.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Camera/Objects/Modifiers/oCPositionCameraModifier.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderSettingsGo.h"
#include "Engine/Render/Pipeline/oMainRenderView.h"
#include "Engine/Render/Resources/Shaders/oIShaderParam.h"
#include "Engine/Entities/oCEntitySettingsGo.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Game/World/Render/oCQ1RenderPipeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace oEntityTestKit;

namespace
{
// What the synchronisation of the tests reads from the legacy game.
struct oSSkyLegacy
{
    // The defaults make the sky scale 1 in either look: 100 / 100 from the far distance for the
    // original, 2 * 50 / 100 from the second far distance for the remaster.
    float m_fFar = 100.0f;
    float m_fSecondFar = 50.0f;
    // The two flags are targets, not blends: each legacy frame moves the matching blend towards
    // them, so 0.25 s with m_bPotion set takes the potion blend from 0 to 0.25.
    bool m_bPotion = false;
    bool m_bTwister = false;
};
// Global because the query lambdas of oSSkyScene capture nothing and can read only static state.
// The scene's constructor resets it, so a test must write it after building its scene.
oSSkyLegacy s_oSkyLegacy;

// A template whose pointers also find the render settings objects of the
// test by name.
class oCSkyTemplateGo : public oCTemplateGo
{
public:
    using oCTemplateGo::oCTemplateGo;
    // The test's map comes first and ignores the scope. A name it does not hold goes on to the
    // base class, so the other look-ups of the template work as usual.
    oCGameObject* FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope) override
    {
        auto it = m_mpRenderSettings.find(std::string(a_rName.GetText(), a_rName.Length()));
        return it != m_mpRenderSettings.end() ? it->second : oCTemplateGo::FindGo(a_rName, a_rScope);
    }
    // The objects are not owned: they are members of the oSSkyScene that fills the map.
    std::map<std::string, oCGameObject*> m_mpRenderSettings;
};

// A geometry of two meshes that the library hands out for its reference, as
// if its file had loaded: a geometry of its own for its path.
struct oSTwoPartGeometry
{
    oCResourceRef m_oRef{oSStringRef("Meshes"), oSStringRef("Sky\\Dome.ogeo"), oCGeometry::GetStaticMetaClass()};
    // Declared before m_pHolder, so the held pointer is released before the holder that produced
    // it.
    oCResourcesTestHolder m_oResources;
    oCTResourcePtr<oIResource> m_pHolder;
    // Borrowed from m_pHolder, which keeps the geometry alive; null when nothing could be held.
    oCGeometry* m_pGeometry = nullptr;

    oSTwoPartGeometry()
    {
        // The calling thread becomes the main thread and the resource manager starts before any
        // resource is held or created below.
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
        m_pHolder = m_oResources.Hold(oCGeometry::GetLibrary(), m_oRef);
        m_pGeometry = static_cast<oCGeometry*>(m_pHolder.Get());
        // ASSERT_* returns from its function and cannot be used in a constructor, so a failed hold
        // just leaves the geometry null and adds no mesh.
        if (m_pGeometry == nullptr)
            return;
        // Two meshes, so that a dome has two overrides and the tests can tell a parameter given to
        // every part from one given to the first part alone.
        for (int i = 0; i < 2; ++i)
        {
            oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
            m_pGeometry->AddMesh(pMesh.Get());
        }
    }
};

// One entity of a template "Sky" in a game scene whose game has a camera,
// a main view with the game's pipeline, and a current graphic
// synchronisation fed by s_oSkyLegacy.
struct oSSkyScene
{
    // Declared first: its constructor sets the main thread and starts the resource manager before
    // the other members are built, and it is destroyed after all of them.
    oSTwoPartGeometry m_oGeometry;
    oSWorld m_oWorld;
    oIGame m_oGame;
    oCBasic3dGraphNode m_oRoot;
    oCGameScene m_oScene;
    oCEntitySceneContext m_oEntities;
    oCGfxView m_oView;
    // Kept beside the view so that OnStack can compare a user's stack with the one of this
    // pipeline.
    oCQ1RenderPipeline* m_pPipeline = new oCQ1RenderPipeline();
    oCQ1GraphicSynchronisation m_oSync;
    oCRenderSettingsGo m_oPotion;
    oCRenderSettingsGo m_oTwister;
    std::unique_ptr<oCEntity> m_pEntity;
    // Borrowed: m_oWorld.m_mGos owns the template once the constructor has moved it there.
    oCSkyTemplateGo* m_pGo = nullptr;

    oSSkyScene()
    {
        // Each scene starts from the default legacy state, so the flags and distances of an
        // earlier test or case do not leak into this one.
        s_oSkyLegacy = oSSkyLegacy{};
        m_oView.SetPipeline(m_pPipeline);
        // The main view is a global pointer to a member of this object; the destructor must clear
        // it before the view is gone.
        oSetMainRenderView(&m_oView);
        m_oScene.Attach(&m_oGame);
        // The root node is set before the context joins the scene and starts, so entities spawned
        // later have a node to hang from.
        m_oEntities.SetRootNode(&m_oRoot);
        m_oScene.AddContext(&m_oEntities);
        m_oEntities.OnSceneStarting();
        auto pGo = std::make_unique<oCSkyTemplateGo>(m_oWorld, "Sky");
        // Taken before the move further down, which leaves pGo empty.
        m_pGo = pGo.get();
        // These are the names the tests pass to SetPath. A test that sets no path leaves the sky's
        // render settings unresolved, even though the objects are here.
        m_pGo->m_mpRenderSettings["Potion"] = &m_oPotion;
        m_pGo->m_mpRenderSettings["Twister"] = &m_oTwister;
        m_oWorld.m_mGos["Sky"] = std::move(pGo);
        m_pGo->GetSettings().SetOwner(m_pGo);
        // The eye is off the origin in x and z, so a sky left standing at the origin would fail
        // the comparison with the camera.
        m_oGame.GetGameCamera().SetPositionTarget(oCVec3(1.0f, 2.0f, -10.0f), oCVec3(1.0f, 2.0f, 0.0f));
        oCQ1GraphicSynchronisation::oSQueries oQueries;
        oQueries.m_pfnReadView = [](oSQ1LegacyView& a_rView)
        {
            // Only the two far distances are written; the rest of the view stays as the caller
            // passed it.
            a_rView.m_fFar = s_oSkyLegacy.m_fFar;
            a_rView.m_fSecondFar = s_oSkyLegacy.m_fSecondFar;
            return true;
        };
        oQueries.m_pfnReadEnvironment = [](oSQ1LegacyEnvironment& a_rEnvironment)
        {
            a_rEnvironment.m_bPotionSky = s_oSkyLegacy.m_bPotion;
            a_rEnvironment.m_bTwisterSky = s_oSkyLegacy.m_bTwister;
            return true;
        };
        // Held constant: the tests choose the sky's look by m_bOriginalLook of its settings, not
        // by this factor.
        oQueries.m_pfnLookFactor = []() { return 1.0f; };
        m_oSync.SetQueries(oQueries);
        // Made current once its queries are in place, and before any entity spawns that may ask
        // for the current synchronisation.
        m_oSync.MakeCurrent();
    }
    // Tears down in the reverse order of use: the entity leaves while its context and the main
    // view still exist, then the context stops and is removed, then the global view pointer is
    // cleared. A test may already have reset m_pEntity, hence the null check.
    ~oSSkyScene()
    {
        if (m_pEntity)
            m_pEntity->Despawn();
        m_pEntity.reset();
        m_oEntities.OnSceneStopping();
        m_oEntities.OnSceneStopped();
        m_oScene.RemoveContext(&m_oEntities);
        oSetMainRenderView(nullptr);
    }
    template <class T> T* Add(const char* a_pName)
    {
        T* p = oEntityTestKit::Added<T>(m_pGo->GetSettings().AddCpntSettings(oMetaNew<T>()));
        // The name is the key of every later look-up: Named hashes the same text, and the sky and
        // the switcher find their graphic objects by it.
        if (p != nullptr)
            p->SetUniqueName(oCString(a_pName));
        return p;
    }
    // A graphic object of the two-part geometry: its two overrides take
    // shared parameters.
    oCEntityCpnt3dGraphicObjectSettings* AddDome(const char* a_pName, bool a_bOn)
    {
        auto* p = Add<oCEntityCpnt3dGraphicObjectSettings>(a_pName);
        // All domes share one geometry, so whatever differs between them in a test (parameter,
        // scale, activity) belongs to the component and not to the resource.
        p->m_rGeometry = m_oGeometry.m_oRef;
        p->m_bActivatedOnStart = a_bOn;
        return p;
    }
    oCQ1EntityCpntSkySettings* AddSky(bool a_bDomes = true)
    {
        auto* p = Add<oCQ1EntityCpntSkySettings>("Q1 Sky");
        p->m_bActivatedOnStart = true;
        if (a_bDomes)
        {
            // The sky finds its domes by these three names, and GetDome numbers them in this
            // order: 0 the normal sky, 1 potion, 2 twister. Only the normal sky starts active.
            AddDome("Sky", true);
            AddDome("Sky_Potion", false);
            AddDome("Sky_Twister", false);
        }
        return p;
    }
    void Spawn()
    {
        // The pointers set after the settings were added link now.
        m_pGo->GetSettings().SetOwner(m_pGo);
        m_oWorld.RegisterAll();
        m_pEntity = std::make_unique<oCEntity>(&m_pGo->GetSettings());
        // The scene context must be set before Spawn, because components marked as activated on
        // start become active inside that call.
        m_pEntity->m_pSceneContext = &m_oEntities;
        m_pEntity->Spawn(nullptr);
    }
    template <class T> T* Named(const char* a_pName) const
    {
        // The cast is unchecked: T must be the type of the component added under this name. It
        // needs a spawned entity, so call Spawn first.
        return static_cast<T*>(m_pEntity->FindCpntByName(oCHashId(oSStringRef(a_pName)).GetHash()));
    }
    // One legacy frame of a_fDelta seconds (the blends move 1 a second),
    // then the entity's update.
    void Frame(float a_fDelta)
    {
        // The blends have to move before the schedulers run, because the sky reads them in its
        // update. Frame(0.0f) therefore runs the update again without moving any blend, which lets
        // requests made by the previous update take effect.
        m_oSync.BeginSynchronisation();
        m_oSync.EndSynchronisation(oSTime{a_fDelta, 0.0f});
        const oSTime oTime{a_fDelta, 0.0f};
        EXPECT_TRUE(m_oScene.GetUnscaledScheduler().Run(oTime));
        EXPECT_TRUE(m_oScene.GetMainScheduler().Run(oTime));
    }
    bool OnStack(const oCRenderPipelineSettingsUser& a_rUser) const
    {
        // Compares addresses, so a user on no stack (a null pointer) gives false, as does one on
        // the stack of some other pipeline.
        return a_rUser.GetStack() == &m_pPipeline->GetSettingsStack();
    }
};

// Gives the parameter itself, not its value, so that tests can check by address that two parts
// share one. Null means that none is installed. a_uPart must be below the number of overrides, 2
// for the test geometry.
const oIShaderParam* AlphaOf(oCEntityCpnt3dGraphicObject& a_rDome, std::uint32_t a_uPart)
{
    return a_rDome.GetFirstOverrides()[a_uPart].m_oPxParams.FindParam(oCHashId("u_RemSkyAlpha"));
}

// Flattens each note to its severity, a space and its text, so a note of severity 2 begins with "2
// ". The object is the one whose components are searched for the names.
std::vector<std::string> NotesOf(const oIEntityCpntSettings& a_rSettings, oCGameObject* a_pObject)
{
    oSCheckReport oReport;
    a_rSettings.CollectEditionNotes(0, oReport, a_pObject);
    std::vector<std::string> v;
    for (const oSCheckReport::oSEntry* p : oReport.GetEntries())
        v.emplace_back(std::to_string(p->m_uSeverity) + " " + p->m_sText.GetText());
    return v;
}
} // namespace

TEST(oCQ1EntityCpntSky, TheBlendsSwitchTheDomesAndFadeTheRenderSettingsIn)
{
    struct oSCase
    {
        const char* m_pName;
        // Legacy frames: potion, twister, seconds.
        std::vector<oSSkyLegacy> m_vFrames;
        // Runs parallel to m_vFrames: entry i is the length of legacy frame i, so both need the
        // same size.
        std::vector<float> m_vfSeconds;
        float m_fPotion, m_fTwister;
        // In the order of GetDome: normal sky, potion, twister.
        bool m_abDomes[3];
    };
    // The third case needs two frames. One second of twister alone gives (0, 1); half a second
    // with both flags adds 0.5 of potion while the twister stays at its limit of 1, giving (0.5,
    // 1). A full twister blend then hides the other two domes, although the potion blend is not
    // zero.
    const oSCase aCases[] = {
        {"(0, 0): the sky alone", {{100, 50, false, false}}, {0.5f}, 0.0f, 0.0f, {true, false, false}},
        {"(1, 0): the potion sky alone", {{100, 50, true, false}}, {1.0f}, 1.0f, 0.0f, {false, true, false}},
        {"(0.5, 1): the twister sky alone",
         {{100, 50, false, true}, {100, 50, true, true}},
         {1.0f, 0.5f},
         0.5f,
         1.0f,
         {false, false, true}},
        {"(0.5, 0): sky and potion", {{100, 50, true, false}}, {0.5f}, 0.5f, 0.0f, {true, true, false}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // A new scene for each case, so both blends start at 0.
        oSSkyScene o;
        oCQ1EntityCpntSkySettings* pSettings = o.AddSky();
        // Set after the settings were added, so the path is linked only by the second SetOwner, in
        // Spawn.
        pSettings->m_pPotionRenderSettings.SetPath(oSStringRef("Potion"));
        pSettings->m_pTwisterRenderSettings.SetPath(oSStringRef("Twister"));
        o.Spawn();
        auto* pSky = o.Named<oCQ1EntityCpntSky>("Q1 Sky");
        ASSERT_NE(pSky, nullptr);
        ASSERT_TRUE(pSky->IsActive());
        EXPECT_EQ(pSky->GetPotionUser().m_pOwner, &o.m_oPotion);
        EXPECT_EQ(pSky->GetTwisterUser().m_pOwner, &o.m_oTwister);
        for (std::size_t i = 0; i < rCase.m_vFrames.size(); ++i)
        {
            s_oSkyLegacy = rCase.m_vFrames[i];
            o.Frame(rCase.m_vfSeconds[i]);
        }
        o.Frame(0.0f); // the dome requests made by the last update have run
        // Checks the inputs first: if the blends themselves are off, the case stops here and is
        // not blamed on the sky.
        ASSERT_FLOAT_EQ(o.m_oSync.GetPotionBlend(), rCase.m_fPotion);
        ASSERT_FLOAT_EQ(o.m_oSync.GetTwisterBlend(), rCase.m_fTwister);
        const char* const apDomes[] = {"Sky", "Sky_Potion", "Sky_Twister"};
        for (int i = 0; i < 3; ++i)
        {
            auto* pDome = o.Named<oCEntityCpnt3dGraphicObject>(apDomes[i]);
            ASSERT_NE(pDome, nullptr);
            EXPECT_EQ(pDome->IsActive(), rCase.m_abDomes[i]) << apDomes[i];
            EXPECT_EQ(pSky->GetDome(std::uint32_t(i)), pDome);
        }
        // A user is on the stack exactly while its blend is not 0, so a sky without potion or
        // twister adds no entry to the pipeline.
        EXPECT_EQ(o.OnStack(pSky->GetPotionUser()), rCase.m_fPotion != 0.0f);
        EXPECT_EQ(o.OnStack(pSky->GetTwisterUser()), rCase.m_fTwister != 0.0f);
        EXPECT_FLOAT_EQ(pSky->GetPotionUser().m_fWeight, rCase.m_fPotion);
        EXPECT_FLOAT_EQ(pSky->GetTwisterUser().m_fWeight, rCase.m_fTwister);
        ASSERT_NE(pSky->GetPotionAlpha(), nullptr);
        ASSERT_NE(pSky->GetTwisterAlpha(), nullptr);
        // The alpha follows the blend even when the dome is hidden: in the (0.5, 1) case the
        // potion dome is off and its alpha is still 0.5.
        EXPECT_FLOAT_EQ(pSky->GetPotionAlpha()->GetValue(), rCase.m_fPotion);
        EXPECT_FLOAT_EQ(pSky->GetTwisterAlpha()->GetValue(), rCase.m_fTwister);
    }
}

TEST(oCQ1EntityCpntSky, ActivationGivesTheDomesTheirAlphaAndScaleAndDeactivationTakesThemBack)
{
    oSSkyScene o;
    o.AddSky();
    o.Spawn();
    auto* pSky = o.Named<oCQ1EntityCpntSky>("Q1 Sky");
    ASSERT_NE(pSky, nullptr);
    auto* pSkyDome = o.Named<oCEntityCpnt3dGraphicObject>("Sky");
    auto* pPotion = o.Named<oCEntityCpnt3dGraphicObject>("Sky_Potion");
    auto* pTwister = o.Named<oCEntityCpnt3dGraphicObject>("Sky_Twister");
    // Guards the indices 0 and 1 that AlphaOf uses below.
    ASSERT_EQ(pPotion->GetFirstOverrides().Count(), 2u);
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        // Equal pointers, not equal values: both parts must hold the sky's one parameter, so that
        // a single write per update fades the whole dome.
        EXPECT_EQ(AlphaOf(*pPotion, i), pSky->GetPotionAlpha()) << i;
        EXPECT_EQ(AlphaOf(*pTwister, i), pSky->GetTwisterAlpha()) << i;
        EXPECT_EQ(AlphaOf(*pSkyDome, i), nullptr) << "the normal sky has no alpha";
    }
    EXPECT_NE(pSky->GetPotionAlpha(), pSky->GetTwisterAlpha());
    // The three domes share a geometry and a centre, so each is made 0.002 smaller than the one
    // before to keep their surfaces apart. One axis is sampled per dome.
    EXPECT_FLOAT_EQ(pSkyDome->GetNode().GetScale().m_fX, 1.0f);
    EXPECT_FLOAT_EQ(pPotion->GetNode().GetScale().m_fY, 0.998f);
    EXPECT_FLOAT_EQ(pTwister->GetNode().GetScale().m_fZ, 0.996f);
    // Unresolved render settings: the weights are kept and nothing is
    // owned.
    s_oSkyLegacy.m_bPotion = true;
    // A quarter of a second gives a blend of 0.25. The user joins the stack with that weight
    // although it has no owner, so the stack must cope with such a user.
    o.Frame(0.25f);
    EXPECT_EQ(pSky->GetPotionUser().m_pOwner, nullptr);
    EXPECT_FLOAT_EQ(pSky->GetPotionUser().m_fWeight, 0.25f);
    EXPECT_TRUE(o.OnStack(pSky->GetPotionUser()));

    // No frame runs between the request and the checks: deactivation has to undo everything at
    // once.
    pSky->RequestDeactivate();
    EXPECT_FALSE(pSky->IsActive());
    EXPECT_FALSE(pSky->IsInPhase(oIEntityCpnt::oEPhase::Post));
    EXPECT_EQ(pSky->GetPotionAlpha(), nullptr);
    EXPECT_EQ(pSky->GetTwisterAlpha(), nullptr);
    EXPECT_EQ(pSky->GetPotionUser().GetStack(), nullptr);
    EXPECT_EQ(pSky->GetPotionUser().m_fWeight, 0.0f);
    // The parameters go away with the sky, so no override of a dome may still refer to one.
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(AlphaOf(*pPotion, i), nullptr) << i;
        EXPECT_EQ(AlphaOf(*pTwister, i), nullptr) << i;
    }
    // A second activation installs them again (one of each).
    pSky->RequestActivate();
    EXPECT_NE(AlphaOf(*pPotion, 0), nullptr);
    EXPECT_EQ(AlphaOf(*pPotion, 1), AlphaOf(*pPotion, 0));
}

TEST(oCQ1EntityCpntSky, TheSkyFollowsTheCameraAtTheSkyScaleOfItsLook)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bOriginal;
        float m_fScale;
    };
    // The remaster sky scale is twice the second far distance (no far
    // zone), the original's the far distance.
    const oSCase aCases[] = {{"remaster 250 %", false, 2.5f}, {"original 40 %", true, 0.4f}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSSkyScene o;
        oCQ1EntityCpntSkySettings* pSettings = o.AddSky();
        pSettings->m_bOriginalLook = rCase.m_bOriginal;
        pSettings->m_pPotionRenderSettings.SetPath(oSStringRef("Potion"));
        o.Spawn();
        // The distances are chosen so that reading the wrong one shows: 2 * 125 / 100 = 2.5 for
        // the remaster, 40 / 100 = 0.4 for the original. Both flags are on, so that the original
        // look has blends to ignore.
        s_oSkyLegacy = {40.0f, 125.0f, true, true};
        o.Frame(0.5f);
        o.Frame(0.0f);
        const oCVec3& v3Scale = o.m_pEntity->GetScale();
        EXPECT_FLOAT_EQ(v3Scale.m_fX, rCase.m_fScale);
        EXPECT_FLOAT_EQ(v3Scale.m_fZ, rCase.m_fScale);
        const oCVec3& v3At = o.m_pEntity->GetPosition();
        const oCVec3& v3Eye = o.m_oGame.GetGameCamera().m_v3Position;
        EXPECT_FLOAT_EQ(v3At.m_fX, v3Eye.m_fX);
        EXPECT_FLOAT_EQ(v3At.m_fZ, v3Eye.m_fZ);
        auto* pSky = o.Named<oCQ1EntityCpntSky>("Q1 Sky");
        if (!rCase.m_bOriginal)
            continue;
        // The original sky: no user, no parameter, the domes as their own
        // settings leave them.
        EXPECT_EQ(pSky->GetPotionUser().m_pOwner, nullptr);
        EXPECT_EQ(pSky->GetPotionUser().GetStack(), nullptr);
        EXPECT_EQ(pSky->GetPotionAlpha(), nullptr);
        EXPECT_TRUE(o.Named<oCEntityCpnt3dGraphicObject>("Sky")->IsActive());
        EXPECT_FALSE(o.Named<oCEntityCpnt3dGraphicObject>("Sky_Twister")->IsActive());
        EXPECT_EQ(AlphaOf(*o.Named<oCEntityCpnt3dGraphicObject>("Sky_Potion"), 0), nullptr);
    }
}

// The synchronisation writes the legacy camera into the game camera as
// each legacy frame ends, before the scene's update; a camera the scene's
// camera context draws the frame from (here an entity camera's modifier)
// replaces it in the context's final update. The sky stands at the camera
// that draws each frame, never at the legacy one it would be seen from
// outside of, and goes back to the legacy camera with the game camera.
TEST(oCQ1EntityCpntSky, StandsAtTheCameraThatDrawsTheFrameNotAtTheLegacyCamera)
{
    oSSkyScene o;
    oCCameraSceneContext oCameras;
    o.m_oScene.AddContext(&oCameras);
    // Only this test gives the synchronisation a camera to write; in the others the game camera is
    // not handed to it.
    o.m_oSync.SetCamera(&o.m_oGame.GetGameCamera());
    o.AddSky();
    o.Spawn();
    oCPositionCameraModifier oDrawn;
    oDrawn.m_v3Eye = oCVec3(75.0f, 9.0f, -30.0f);
    oDrawn.m_v3Target = oCVec3(60.0f, 4.0f, -30.0f);
    // No blend time, so the modifier takes over completely in its first frame; otherwise the eye
    // could lie between the two cameras when it is checked.
    oDrawn.m_fBlendTime = 0.0f;
    // The view query of the scene fills in only the far distances, so the legacy eye is expected
    // at the origin.
    const oCVec3 v3Legacy(0.0f, 0.0f, 0.0f);
    // The order matters: the second pass removes the modifier that the first one started.
    for (const bool bDrawn : {true, false})
    {
        SCOPED_TRACE(bDrawn ? "the entity camera draws" : "the legacy camera draws");
        if (bDrawn)
            oDrawn.Start(oCameras.GetRootModifier(), true);
        else
            oCameras.RemoveModifier(&oDrawn);
        // A single frame with no Frame(0.0f) after it: the sky must reach the camera in the same
        // frame, not one later.
        o.Frame(0.1f);
        const oCVec3 v3Eye = bDrawn ? oDrawn.m_v3Eye : v3Legacy;
        const oCVec3& v3Camera = o.m_oGame.GetGameCamera().m_v3Position;
        const oCVec3& v3At = o.m_pEntity->GetPosition();
        // The camera is checked before the sky, so a failure tells whether the wrong camera drew
        // or the sky did not follow it.
        EXPECT_NEAR((v3Camera - v3Eye).Length(), 0.0f, 1e-5f);
        EXPECT_NEAR((v3At - v3Eye).Length(), 0.0f, 1e-5f)
            << "the sky at (" << v3At.m_fX << ", " << v3At.m_fY << ", " << v3At.m_fZ << ")";
    }
    // oCameras is declared after the scene and so destroyed before it; it must be removed here.
    // The entity goes first, while all the contexts it ran with are still attached.
    o.m_pEntity->Despawn();
    o.m_pEntity.reset();
    o.m_oScene.RemoveContext(&oCameras);
}

TEST(oCQ1EntityCpntSky, MissingDomesAreReportedAndSkipped)
{
    oSSkyScene o;
    oCQ1EntityCpntSkySettings* pSettings = o.AddSky(false);
    o.AddDome("Sky_Potion", false);
    const std::vector<std::string> vNotes = NotesOf(*pSettings, o.m_pGo);
    ASSERT_EQ(vNotes.size(), 2u);
    EXPECT_NE(vNotes[0].find("2 "), std::string::npos);
    EXPECT_NE(vNotes[0].find("\"Sky\""), std::string::npos) << vNotes[0];
    EXPECT_NE(vNotes[1].find("\"Sky_Twister\""), std::string::npos) << vNotes[1];
    // The check reads the look at the moment it runs, so the same settings can be asked again. The
    // flag is put back before Spawn, which needs the remaster look.
    pSettings->m_bOriginalLook = true;
    EXPECT_TRUE(NotesOf(*pSettings, o.m_pGo).empty()) << "the original sky has no domes";
    pSettings->m_bOriginalLook = false;

    o.Spawn();
    auto* pSky = o.Named<oCQ1EntityCpntSky>("Q1 Sky");
    ASSERT_NE(pSky, nullptr);
    EXPECT_EQ(pSky->GetDome(0), nullptr);
    EXPECT_EQ(pSky->GetDome(2), nullptr);
    // A missing dome gets no parameter, while the potion dome, which exists, has its own.
    EXPECT_EQ(pSky->GetTwisterAlpha(), nullptr);
    s_oSkyLegacy.m_bPotion = true;
    s_oSkyLegacy.m_bTwister = true;
    // One second brings both blends to 1. The full twister blend hides the potion dome even though
    // there is no twister dome to show in its place, and the potion alpha still reaches 1.
    o.Frame(1.0f);
    o.Frame(0.0f);
    EXPECT_TRUE(o.Named<oCEntityCpnt3dGraphicObject>("Sky_Potion")->IsActive() == false);
    EXPECT_FLOAT_EQ(pSky->GetPotionAlpha()->GetValue(), 1.0f);
    pSky->RequestDeactivate();
    EXPECT_FALSE(pSky->IsActive());
}

// The sample's sky template (written to the first effect level) runs: its
// sky finds its domes and its two render settings and blends the potion in.
TEST(oCQ1EntityCpntSky, TheSampleSkyTemplateSwitchesItsDomes)
{
    oCGameLevel oLevel;
    oSampleBuildFxLevel01(oLevel);
    auto* pSample = dynamic_cast<oCEntitySettingsGo*>(oLevel.FindGoByName(oCString("SkyTemplate")));
    ASSERT_NE(pSample, nullptr);
    oSSkyScene o;
    // The sample's settings point to these names, which are added beside the short ones the
    // constructor registered.
    o.m_pGo->m_mpRenderSettings["PotionSkySettings"] = &o.m_oPotion;
    o.m_pGo->m_mpRenderSettings["TwisterSkySettings"] = &o.m_oTwister;
    // The components are copied into the scene's own template, because only its FindGo knows the
    // render settings of the test.
    for (const oIEntityCpntSettings* pSettings : pSample->GetSettings().GetCpntSettings())
        ASSERT_NE(o.m_pGo->GetSettings().AddCpntSettingsCopy(*pSettings), nullptr);
    o.Spawn();
    // Found by type, so the test does not depend on the name the sample gives its sky.
    auto* pSky = o.m_pEntity->FindCpnt<oCQ1EntityCpntSky>();
    ASSERT_NE(pSky, nullptr);
    EXPECT_TRUE(pSky->IsActive());
    EXPECT_EQ(pSky->GetPotionUser().m_pOwner, &o.m_oPotion);
    EXPECT_EQ(pSky->GetTwisterUser().m_pOwner, &o.m_oTwister);
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_NE(pSky->GetDome(i), nullptr) << i;
    s_oSkyLegacy.m_bPotion = true;
    // The blends become (0.5, 0), the case in which the normal sky and the potion dome show
    // together.
    o.Frame(0.5f);
    o.Frame(0.0f);
    EXPECT_TRUE(pSky->GetDome(0)->IsActive());
    EXPECT_TRUE(pSky->GetDome(1)->IsActive());
    EXPECT_FALSE(pSky->GetDome(2)->IsActive());
    EXPECT_TRUE(o.OnStack(pSky->GetPotionUser()));
}

TEST(oCQ1EntityCpntSkySettings, TheStoredFormKeepsThePointersFromVersionOneOne)
{
    oCQ1EntityCpntSkySettings oSaved;
    oSaved.m_bCameraSpaceOffset = true;
    oSaved.m_v3Offset = oCVec3(0.0f, -3.0f, 0.0f);
    oSaved.m_bOriginalLook = true;
    oSaved.m_pPotionRenderSettings.SetPath(oSStringRef("Potion"));
    oSaved.m_pTwisterRenderSettings.SetPath(oSStringRef("Twister"));
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSaved, sText));
    oCQ1EntityCpntSkySettings oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.GetText();
    EXPECT_TRUE(oRead.m_bCameraSpaceOffset);
    EXPECT_EQ(oRead.m_v3Offset.m_fY, -3.0f);
    EXPECT_TRUE(oRead.m_bOriginalLook);
    EXPECT_STREQ(oRead.m_pPotionRenderSettings.GetPath().GetText(), oSaved.m_pPotionRenderSettings.GetPath().GetText());
    EXPECT_STREQ(oRead.m_pTwisterRenderSettings.GetPath().GetText(), oSaved.m_pTwisterRenderSettings.GetPath().GetText());

    // The same object as a 1.0 file stores it (no pointers): both stay
    // empty.
    std::string s = sText.GetText();
    // The stored object starts with its class name, its id in brackets and its version. Building
    // the text from ClassId keeps the test valid if the id changes.
    const std::string sVersion = "oCQ1EntityCpntSkySettings[" + std::to_string(oCQ1EntityCpntSkySettings::ClassId) + "](1.1)";
    const std::size_t uAt = s.find(sVersion);
    ASSERT_NE(uAt, std::string::npos) << s;
    s.replace(uAt, sVersion.size(),
              "oCQ1EntityCpntSkySettings[" + std::to_string(oCQ1EntityCpntSkySettings::ClassId) + "](1.0)");
    // Each pointer is stored as two lines, the second holding its path. The block is matched as a
    // whole, so the two pointers must stay next to each other and in this order.
    const std::string sPointers = "i|(null)=2\ns|(null)=Potion\ni|(null)=2\ns|(null)=Twister\n";
    const std::size_t uPointers = s.find(sPointers);
    ASSERT_NE(uPointers, std::string::npos) << s;
    // The lines have to go together with the version number: data marked 1.0 has no pointers, so
    // what is left must look as if they had never been written.
    s.erase(uPointers, sPointers.size());
    oCQ1EntityCpntSkySettings oOld;
    ASSERT_TRUE(LoadFromText(oCString(s.c_str()), &oOld)) << s;
    // The look flag must survive, which shows that the older form is still read and not just
    // skipped.
    EXPECT_TRUE(oOld.m_bOriginalLook);
    EXPECT_TRUE(oOld.m_pPotionRenderSettings.IsEmpty());
    EXPECT_TRUE(oOld.m_pTwisterRenderSettings.IsEmpty());
}

TEST(oCQ1EntityCpntAtlasSwitcher, ActivationShowsTheAtlasAndHidesTheBaseForGood)
{
    oSSkyScene o;
    auto* pSettings = o.Add<oCQ1EntityCpntAtlasSwitcherSettings>("Switch");
    o.AddDome("Base", true);
    o.AddDome("Atlas", false);
    EXPECT_TRUE(NotesOf(*pSettings, o.m_pGo).empty());
    o.Spawn();
    auto* pSwitch = o.Named<oCQ1EntityCpntAtlasSwitcher>("Switch");
    auto* pBase = o.Named<oCEntityCpnt3dGraphicObject>("Base");
    auto* pAtlas = o.Named<oCEntityCpnt3dGraphicObject>("Atlas");
    ASSERT_NE(pSwitch, nullptr);
    // The switcher is not active after Spawn, so both graphics are still as their own settings
    // left them.
    EXPECT_TRUE(pBase->IsActive());
    EXPECT_FALSE(pAtlas->IsActive());
    pSwitch->RequestActivate();
    EXPECT_EQ(pSwitch->GetBaseGraphic(), pBase);
    EXPECT_EQ(pSwitch->GetAtlasGraphic(), pAtlas);
    EXPECT_FALSE(pBase->IsActive());
    EXPECT_TRUE(pAtlas->IsActive());
    // All the work is done on activation; the switcher takes part in neither update phase.
    for (oIEntityCpnt::oEPhase e : {oIEntityCpnt::oEPhase::Pre, oIEntityCpnt::oEPhase::Post})
        EXPECT_FALSE(pSwitch->IsInPhase(e));
    // Deactivated: the switch stays. Again: the same switch, asked again.
    pSwitch->RequestDeactivate();
    EXPECT_FALSE(pBase->IsActive());
    EXPECT_TRUE(pAtlas->IsActive());
    // Both graphics are put back by hand, so the second activation has something to change and
    // cannot pass by doing nothing.
    pBase->RequestActivate();
    pAtlas->RequestDeactivate();
    pSwitch->RequestActivate();
    EXPECT_FALSE(pBase->IsActive());
    EXPECT_TRUE(pAtlas->IsActive());
}

TEST(oCQ1EntityCpntAtlasSwitcher, MissingGraphicsAreReportedAndSkipped)
{
    oSSkyScene o;
    auto* pSettings = o.Add<oCQ1EntityCpntAtlasSwitcherSettings>("Switch");
    o.AddDome("Base", true);
    const std::vector<std::string> vNotes = NotesOf(*pSettings, o.m_pGo);
    ASSERT_EQ(vNotes.size(), 1u);
    EXPECT_NE(vNotes[0].find("\"Atlas\""), std::string::npos) << vNotes[0];
    // rfind with position 0 can match only at the very start, so this checks the severity and not
    // a "2 " somewhere in the text.
    EXPECT_EQ(vNotes[0].rfind("2 ", 0), 0u) << vNotes[0];
    o.Spawn();
    auto* pSwitch = o.Named<oCQ1EntityCpntAtlasSwitcher>("Switch");
    pSwitch->RequestActivate();
    EXPECT_TRUE(pSwitch->IsActive());
    EXPECT_EQ(pSwitch->GetAtlasGraphic(), nullptr);
    // The base is hidden even though there is no atlas to show in its place.
    EXPECT_FALSE(o.Named<oCEntityCpnt3dGraphicObject>("Base")->IsActive());
}

// The typed look-ups: the directional light by key, active or not; the
// graphic object's picker rule.
TEST(oQ1TypedCpntLookups, TheDirectionalLightAndTheGraphicObjectAreFoundByTheirRules)
{
    oSSkyScene o;
    auto* pSun = o.Add<oCQ1EntityCpntDirectionalLightSettings>("Sun");
    pSun->m_bActivatedOnStart = false;
    o.Add<oCQ1EntityCpntDirectionalLightSettings>("Moon");
    o.AddDome("Base", false);
    o.AddDome("Atlas", true);
    o.Spawn();
    oCEntity* pEntity = o.m_pEntity.get();
    auto* pSunCpnt = o.Named<oCQ1EntityCpntDirectionalLight>("Sun");
    auto* pMoonCpnt = o.Named<oCQ1EntityCpntDirectionalLight>("Moon");
    ASSERT_NE(pSunCpnt, nullptr);
    ASSERT_FALSE(pSunCpnt->IsActive());
    using oSLight = oCQ1EntityCpntDirectionalLight;
    EXPECT_EQ(oSLight::FindDirectionalLightCpnt(pEntity, oCHashId("Sun").GetHash()), pSunCpnt);
    EXPECT_EQ(oSLight::FindDirectionalLightCpnt(pEntity, oCHashId("Moon").GetHash()), pMoonCpnt);
    // Without a key some light is found; which of the two is left open.
    EXPECT_NE(oSLight::FindDirectionalLightCpnt(pEntity), nullptr);
    EXPECT_EQ(oSLight::FindDirectionalLightCpnt(pEntity, oCHashId("Base").GetHash()), nullptr)
        << "a graphic object is no light";
    // A null entity is a valid argument and finds nothing.
    EXPECT_EQ(oSLight::FindDirectionalLightCpnt(nullptr, 0), nullptr);

    auto* pBase = o.Named<oCEntityCpnt3dGraphicObject>("Base");
    auto* pAtlas = o.Named<oCEntityCpnt3dGraphicObject>("Atlas");
    // The expected result of the row that picks by type: the same component that the entity's own
    // typed search returns first.
    oCEntityCpnt3dGraphicObject* pFirst = pEntity->FindCpnt<oCEntityCpnt3dGraphicObject>();
    ASSERT_NE(pFirst, nullptr);
    struct oSCase
    {
        const char* m_pName;
        const char* m_pSelection; // null: none
        const char* m_pManual;    // null: none
        bool m_bByType;
        oCEntityCpnt3dGraphicObject* m_pExpected;
    };
    // A name that belongs to another type gives null and does not fall back to the type. The
    // selection "(Manual Name)" sends the look-up to m_sManualName instead; when that is not set
    // the result is null too, even if picking by type is allowed, as the last row shows.
    const oSCase aCases[] = {
        {"by name, inactive too", "Base", nullptr, false, pBase},
        {"by name", "Atlas", nullptr, false, pAtlas},
        {"a light's name", "Sun", nullptr, false, nullptr},
        {"nothing named, not by type: none", nullptr, nullptr, false, nullptr},
        {"nothing named, by type: the first", nullptr, nullptr, true, pFirst},
        {"the manual name", "(Manual Name)", "Atlas", false, pAtlas},
        {"the manual-name selection without a manual name", "(Manual Name)", nullptr, true, nullptr},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCEntityCpntPicker oPicker(nullptr, nullptr, rCase.m_bByType);
        // A null entry leaves the picker's field as constructed, which is what "nothing named"
        // means here.
        if (rCase.m_pSelection)
            oPicker.m_sSelection = oCHashId(rCase.m_pSelection);
        if (rCase.m_pManual)
            oPicker.m_sManualName = oCHashId(rCase.m_pManual);
        EXPECT_EQ(oResolveEntityCpntPicker<oCEntityCpnt3dGraphicObject>(oPicker, pEntity), rCase.m_pExpected);
    }
    // A static geometry: a graphic object, but not ready to animate.
    EXPECT_TRUE(pAtlas->HasGraphicObject());
    EXPECT_FALSE(pAtlas->IsAnimReady());
}
