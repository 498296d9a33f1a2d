#include "oEntityUiTestKit.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Ui/oCUIGauge.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "oSampleUiTemplates.h"
#include "Engine/Resources/ResourcesTestTree.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Ui/Game/oC2dUiGameObjects.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Engine/World/Levels/oCGameStream.h"
#include "Engine/World/Levels/oSLevelManager.h"

#include <new>
#include <string>

// The kit's recording kind, defined once per test program.
oMETA_CLASS_DEFINE_CONCRETE(oEntityTestKit::oCTestCpntSettings, oEntityTestKit::oCTestCpntSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)

using namespace oEntityUiTest;

namespace
{
bool oGameUiIsUnder(const oCUIWindow* a_pWindow, const oCUIWindow* a_pAncestor)
{
    for (const oCUIWindow* p = a_pWindow ? a_pWindow->GetParent() : nullptr; p; p = p->GetParent())
        if (p == a_pAncestor)
            return true;
    return false;
}
// A UI level of one screen: the root "FILE" with a label "NAME".
bool oWriteGameUiTestLevel(const oCResourcesTestTree& a_rTree, const char* a_pPath)
{
    oCGameLevel oLevel;
    auto* pScreen = oTCreateSerializable<oC2dWindowDescGo>();
    pScreen->SetName(oCString("Screen"));
    pScreen->m_oRootElement.m_sName = oCString("FILE");
    pScreen->m_oRootElement.AddNewChild(oC2dLabelDesc::GetStaticMetaClass())->m_sName = oCString("NAME");
    oLevel.AddObject(pScreen);
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    return oLevel.SaveLevelText(oCString(oSStringRef(a_rTree.m_oFolder.Engine(a_pPath))), 0, &oIdentifier, &oLinks);
}
} // namespace

// Spawned: built hidden in its layer (an unknown layer is the content
// window); active: shown and following; inactive: hidden, not following.
TEST(oCEntityCpntGameUi, BuildsHiddenInItsLayerAndShowsWhileActive)
{
    for (const std::int32_t iLayer : {oSUiEntity::HudLayer, -1, 77})
    {
        oSUiEntity o;
        oCEntityCpntGameUiSettings* pSettings = o.AddPlate("Plate");
        pSettings->m_iLayerId = iLayer;
        pSettings->m_bActivatedOnStart = false;
        o.Spawn();
        auto* pUi = o.Named<oCEntityCpntGameUi>("Plate");
        ASSERT_NE(pUi, nullptr);
        ASSERT_TRUE(pUi->IsBuilt()) << iLayer;
        oCUIWindow* pRoot = pUi->GetRootWindow();
        EXPECT_STREQ(pRoot->GetName().GetText(), "PLATE");
        EXPECT_EQ(pRoot->GetParent(), iLayer == oSUiEntity::HudLayer ? o.Layer() : o.Content()) << iLayer;
        EXPECT_FALSE(pRoot->IsVisible());
        EXPECT_NE(pRoot->FindDescendant("NAME"), nullptr);

        pUi->RequestActivate();
        EXPECT_TRUE(pRoot->IsVisible());
        EXPECT_TRUE(pUi->IsInPhase(oIEntityCpnt::oEPhase::Last));
        pUi->RequestDeactivate();
        EXPECT_FALSE(pRoot->IsVisible());
        EXPECT_FALSE(pUi->IsInPhase(oIEntityCpnt::oEPhase::Last));
        EXPECT_FALSE(pUi->IsRegistered());
        pUi->RequestActivate();
        pUi->RequestDeactivate();
        EXPECT_FALSE(pUi->IsInPhase(oIEntityCpnt::oEPhase::Last)) << "one registration, one removal";
    }
}

// Following: every last phase centres the root on the entity's projected
// position; without following it stays where it was built.
TEST(oCEntityCpntGameUi, FollowsItsEntityOnScreenOnlyWhenAskedTo)
{
    for (const bool bFollow : {true, false})
    {
        oSUiEntity o;
        o.m_oGame.GetViewCamera().SetPositionTarget(oCVec3(0.0f, 0.0f, -10.0f), oCVec3(0.0f, 0.0f, 0.0f));
        o.AddPlate("Plate")->m_bFollowEntity = bFollow;
        o.Spawn();
        auto* pUi = o.Named<oCEntityCpntGameUi>("Plate");
        ASSERT_TRUE(pUi->IsBuilt());
        const oSUIRect oBefore = pUi->GetRootWindow()->GetRect();
        EXPECT_TRUE(o.m_pEntity->SetPosition(oCVec3(3.0f, 2.0f, 0.0f)));
        o.Frame();
        const oSUIRect oAfter = pUi->GetRootWindow()->GetRect();
        EXPECT_EQ(pUi->IsInPhase(oIEntityCpnt::oEPhase::Last), bFollow);
        if (bFollow)
            EXPECT_TRUE(oAfter.m_iX != oBefore.m_iX || oAfter.m_iY != oBefore.m_iY) << "moved with the entity";
        else
            EXPECT_TRUE(oAfter.m_iX == oBefore.m_iX && oAfter.m_iY == oBefore.m_iY);
    }
}

// Nesting under a named window of the parent's tree (an unknown name: its
// root), never following; unresolving brings the tree back to its layer.
TEST(oCEntityCpntGameUi, NestsUnderTheParentsWindowAndGoesBackToItsLayer)
{
    for (const char* pWindow : {"HEALTH", "", "NOWHERE"})
    {
        oSUiEntity o;
        o.AddPlate("Parent");
        oCEntityCpntGameUiSettings* pChild = o.AddPlate("Child");
        pChild->m_iLayerId = oSUiEntity::HudLayer;
        Pick(pChild->m_oParentGameUi, "Parent");
        pChild->m_sParentWindowName = oCString(pWindow);
        o.Spawn();
        auto* pParentUi = o.Named<oCEntityCpntGameUi>("Parent");
        auto* pChildUi = o.Named<oCEntityCpntGameUi>("Child");
        ASSERT_TRUE(pParentUi->IsBuilt() && pChildUi->IsBuilt());
        oCUIWindow* pTarget = std::string(pWindow) == "HEALTH" ? pParentUi->GetRootWindow()->FindDescendant("HEALTH")
                                                             : pParentUi->GetRootWindow();
        EXPECT_EQ(pChildUi->GetRootWindow()->GetParent(), pTarget) << pWindow;
        EXPECT_EQ(pChildUi->GetParentGameUi(), pParentUi);
        EXPECT_TRUE(pChildUi->IsActive());
        EXPECT_TRUE(pChildUi->GetRootWindow()->IsVisible());
        EXPECT_FALSE(pChildUi->IsInPhase(oIEntityCpnt::oEPhase::Last)) << "a nested tree does not follow";

        pChildUi->UnresolveLinks();
        EXPECT_EQ(pChildUi->GetRootWindow()->GetParent(), o.Layer());
        EXPECT_TRUE(pParentUi->GetNestedChildren().IsEmpty());
    }
}

// Two trees that name each other: the first nests, the second (which would
// close the loop) stays in its layer and follows; a component that names
// itself moves nothing and does not follow.
TEST(oCEntityCpntGameUi, NestingIntoALoopIsRefused)
{
    {
        oSUiEntity o;
        Pick(o.AddPlate("A")->m_oParentGameUi, "B");
        Pick(o.AddPlate("B")->m_oParentGameUi, "A");
        o.Spawn();
        auto* pA = o.Named<oCEntityCpntGameUi>("A");
        auto* pB = o.Named<oCEntityCpntGameUi>("B");
        ASSERT_TRUE(pA->IsBuilt() && pB->IsBuilt());
        oCEntityCpntGameUi* pNested = pA->GetParentGameUi() == pB ? pA : pB;
        oCEntityCpntGameUi* pOuter = pNested == pA ? pB : pA;
        EXPECT_EQ(pNested->GetRootWindow()->GetParent(), pOuter->GetRootWindow());
        EXPECT_EQ(pOuter->GetParentGameUi(), nullptr);
        EXPECT_FALSE(oGameUiIsUnder(pOuter->GetRootWindow(), pNested->GetRootWindow()));
        EXPECT_EQ(pOuter->GetRootWindow()->GetParent(), o.Content());
        EXPECT_TRUE(pOuter->IsInPhase(oIEntityCpnt::oEPhase::Last));
    }
    {
        oSUiEntity o;
        Pick(o.AddPlate("Self")->m_oParentGameUi, "Self");
        o.Spawn();
        auto* pSelf = o.Named<oCEntityCpntGameUi>("Self");
        EXPECT_EQ(pSelf->GetRootWindow()->GetParent(), o.Content());
        EXPECT_TRUE(pSelf->HasParent());
        EXPECT_FALSE(pSelf->IsInPhase(oIEntityCpnt::oEPhase::Last));
    }
}

// A parent that destroys its tree first hands the nested tree back to its
// layer (it would otherwise be deleted inside the parent's tree while the
// child's holder still owns it).
TEST(oCEntityCpntGameUi, AParentReturnsNestedTreesBeforeDestroyingItsOwn)
{
    oSUiEntity o;
    o.AddPlate("Parent");
    oCEntityCpntGameUiSettings* pChild = o.AddPlate("Child");
    pChild->m_iLayerId = oSUiEntity::HudLayer;
    Pick(pChild->m_oParentGameUi, "Parent");
    o.Spawn();
    auto* pParentUi = o.Named<oCEntityCpntGameUi>("Parent");
    auto* pChildUi = o.Named<oCEntityCpntGameUi>("Child");
    ASSERT_EQ(pChildUi->GetParentGameUi(), pParentUi);
    pParentUi->DestroyUi();
    EXPECT_FALSE(pParentUi->IsBuilt());
    ASSERT_TRUE(pChildUi->IsBuilt());
    EXPECT_EQ(pChildUi->GetRootWindow()->GetParent(), o.Layer());
    EXPECT_EQ(pChildUi->GetParentGameUi(), nullptr);
    EXPECT_STREQ(pChildUi->GetRootWindow()->GetName().GetText(), "PLATE");
    o.Despawn();
}

// A set UI level reference wins over the embedded description: the
// level's screen is built; one that cannot be loaded leaves the component
// without a tree, and the editor check names the missing file.
TEST(oCEntityCpntGameUi, ASetLevelReferenceWinsOverTheEmbeddedDescription)
{
    oCResourcesTestTree oTree;
    oTree.MakeFolder("Ui/Hud");
    ASSERT_TRUE(oWriteGameUiTestLevel(oTree, "Ui/Hud/Plate.level.ot"));
    oTree.MountGlobal();
    oSResourceManager::Get().Start();
    for (const char* pPath : {"Hud\\Plate.level.ot", "Hud\\Missing.level.ot"})
    {
        oSUiEntity o;
        oCEntityCpntGameUiSettings* pSettings = o.AddPlate("Plate");
        pSettings->m_rWindowDesc =
            oCResourceRef(oSStringRef("Ui"), oSStringRef(pPath), oCGameStream::GetStaticMetaClass());
        o.Spawn();
        auto* pUi = o.Named<oCEntityCpntGameUi>("Plate");
        oSCheckReport oReport;
        pSettings->CollectEditionNotes(0, oReport, nullptr);
        if (std::string(pPath) == "Hud\\Plate.level.ot")
        {
            ASSERT_TRUE(pUi->IsBuilt());
            EXPECT_STREQ(pUi->GetRootWindow()->GetName().GetText(), "FILE");
            EXPECT_TRUE(pUi->GetRootWindow()->IsVisible());
            EXPECT_EQ(oReport.GetEntries().Count(), 0u);
        }
        else
        {
            EXPECT_FALSE(pUi->IsBuilt());
            EXPECT_FALSE(pUi->IsInPhase(oIEntityCpnt::oEPhase::Last));
            ASSERT_EQ(oReport.GetEntries().Count(), 1u);
            EXPECT_NE(std::string(oReport.GetEntries()[0]->m_sText.GetText()).find("Missing.level.ot' not found"),
                      std::string::npos)
                << oReport.GetEntries()[0]->m_sText.GetText();
        }
    }
    oSResourceManager::Get().ReleaseEverything();
    oSArchiveManager::Get().Shutdown();
}

// In a scene the editor check names a layer id the game's UI desktop has
// no layer for; outside a scene nothing is checked.
TEST(oCEntityCpntGameUiSettings, TheEditorNamesALayerIdWithoutItsLayer)
{
    struct oSCase
    {
        std::int32_t m_iLayer;
        bool m_bInScene;
        bool m_bNoted;
    };
    const oSCase aCases[] = {
        {oSUiEntity::HudLayer, true, false}, {-1, true, true}, {77, true, true}, {77, false, false}};
    for (const oSCase& c : aCases)
    {
        oSUiEntity o;
        if (c.m_bInScene)
            o.m_pGo->SetScene(&o.m_oScene);
        oCEntityCpntGameUiSettings* pSettings = o.AddPlate("Plate");
        pSettings->m_iLayerId = c.m_iLayer;
        oSCheckReport oReport;
        pSettings->CollectEditionNotes(0, oReport, nullptr);
        ASSERT_EQ(oReport.GetEntries().Count(), c.m_bNoted ? 1u : 0u) << c.m_iLayer << " " << c.m_bInScene;
        if (c.m_bNoted)
        {
            const std::string sText = oReport.GetEntries()[0]->m_sText.GetText();
            EXPECT_NE(sText.find(" : Cannot find a GameUi Layer with id " + std::to_string(c.m_iLayer)),
                      std::string::npos)
                << sText;
            EXPECT_EQ(oReport.GetEntries()[0]->m_uSeverity, 1u);
        }
        // With an object the component's own checks are not made.
        oSCheckReport oWithObject;
        pSettings->CollectEditionNotes(0, oWithObject, o.m_pGo);
        EXPECT_EQ(oWithObject.GetEntries().Count(), 0u);
        o.m_pGo->SetScene(nullptr);
    }
}

// The settings keep their UI level loaded in the template's scene while
// they have an owner: one load, whatever the owner changes and the tree
// built meanwhile; given back with the owner.
TEST(oCEntityCpntGameUiSettings, TheUiLevelStaysLoadedWhileTheSettingsHaveAnOwner)
{
    oCResourcesTestTree oTree;
    oTree.MakeFolder("Ui/Hud");
    ASSERT_TRUE(oWriteGameUiTestLevel(oTree, "Ui/Hud/Held.level.ot"));
    oTree.MountGlobal();
    oSResourceManager::Get().Start();
    {
        const oCResourceRef oKey(oSStringRef("Ui"), oSStringRef("Hud\\Held.level.ot"),
                                 oCGameStream::GetStaticMetaClass());
        const oCResourceRef oMissing(oSStringRef("Ui"), oSStringRef("Hud\\Missing.level.ot"),
                                     oCGameStream::GetStaticMetaClass());
        oSUiEntity o;
        o.m_pGo->SetScene(&o.m_oScene);
        oSLevelManager& rLevels = o.m_oScene.GetLevelManager();
        oCEntityCpntGameUiSettings* pSettings = o.AddPlate("Plate");
        oCEntitySettings& rOwner = o.m_pGo->GetSettings();
        EXPECT_EQ(pSettings->GetUiLevelHolder(), nullptr);
        pSettings->m_rWindowDesc = oKey;
        pSettings->SetOwner(&rOwner);
        pSettings->SetOwner(&rOwner);
        ASSERT_NE(rLevels.FindLevel(oKey), nullptr);
        EXPECT_EQ(rLevels.FindLevel(oKey)->m_iLoadCount, 1);
        EXPECT_EQ(pSettings->GetUiLevelHolder(), &o.m_oScene);
        pSettings->ClearOwner(&rOwner);
        EXPECT_EQ(rLevels.FindLevel(oKey), nullptr);
        EXPECT_EQ(pSettings->GetUiLevelHolder(), nullptr);
        // A level that cannot be loaded is not held.
        pSettings->m_rWindowDesc = oMissing;
        pSettings->SetOwner(&rOwner);
        EXPECT_EQ(pSettings->GetUiLevelHolder(), nullptr);
        EXPECT_EQ(rLevels.GetLoadedLevels().Count(), 0u);
        pSettings->m_rWindowDesc = oKey;
        pSettings->SetOwner(&rOwner);
        EXPECT_EQ(rLevels.FindLevel(oKey)->m_iLoadCount, 1);
        pSettings->ClearOwner(&rOwner);
        EXPECT_EQ(rLevels.GetLoadedLevels().Count(), 0u);
        o.m_pGo->SetScene(nullptr);
    }
    oSResourceManager::Get().ReleaseEverything();
    oSArchiveManager::Get().Shutdown();
}

// The held UI level's drop callbacks may unload or load another level,
// destroy the settings that held it or the template that holds them, or
// build other settings in the storage of destroyed ones: SetOwner and
// ClearOwner end where the settings went and touch nothing of settings
// built in their place.
TEST(oCEntityCpntGameUiSettings, TheHeldLevelsDropCallbacksMayEndTheSettings)
{
    using oCSettings = oCEntityCpntGameUiSettings;
    enum class ECall { SetOwner, ClearOwner };
    enum class EDrop { UnloadOther, LoadOther, DestroySettings, DestroyTemplate, RebuildSettings };
    struct SCase
    {
        const char* m_pName;
        ECall m_eCall;
        EDrop m_eDrop;
    };
    const SCase aCases[] = {
        {"set owner, a drop unloads another level", ECall::SetOwner, EDrop::UnloadOther},
        {"set owner, a drop loads another level", ECall::SetOwner, EDrop::LoadOther},
        {"set owner, a drop destroys the settings", ECall::SetOwner, EDrop::DestroySettings},
        {"set owner, a drop destroys the template", ECall::SetOwner, EDrop::DestroyTemplate},
        {"set owner, a drop rebuilds the settings in place", ECall::SetOwner, EDrop::RebuildSettings},
        {"clear owner, a drop unloads another level", ECall::ClearOwner, EDrop::UnloadOther},
        {"clear owner, a drop loads another level", ECall::ClearOwner, EDrop::LoadOther},
        {"clear owner, a drop destroys the settings", ECall::ClearOwner, EDrop::DestroySettings},
        {"clear owner, a drop destroys the template", ECall::ClearOwner, EDrop::DestroyTemplate},
        {"clear owner, a drop rebuilds the settings in place", ECall::ClearOwner, EDrop::RebuildSettings},
    };
    oCResourcesTestTree oTree;
    oTree.MakeFolder("Ui/Hud");
    ASSERT_TRUE(oWriteGameUiTestLevel(oTree, "Ui/Hud/Held.level.ot"));
    ASSERT_TRUE(oWriteGameUiTestLevel(oTree, "Ui/Hud/Other.level.ot"));
    oTree.MountGlobal();
    oSResourceManager::Get().Start();
    const oCResourceRef oKey(oSStringRef("Ui"), oSStringRef("Hud\\Held.level.ot"), oCGameStream::GetStaticMetaClass());
    const oCResourceRef oOther(oSStringRef("Ui"), oSStringRef("Hud\\Other.level.ot"),
                               oCGameStream::GetStaticMetaClass());
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        oSUiEntity o;
        o.m_pGo->SetScene(&o.m_oScene);
        oSLevelManager& rLevels = o.m_oScene.GetLevelManager();
        oCEntitySettings& rOwner = o.m_pGo->GetSettings();
        // The template's own settings go with the template; those the test
        // owns are deleted, or others are built in their storage.
        const bool bInTemplate = c.m_eDrop == EDrop::DestroyTemplate;
        oCSettings* pSettings = bInTemplate ? o.AddPlate("Plate") : new oCSettings();
        pSettings->SetGo(o.m_pGo);
        pSettings->m_rWindowDesc = oKey;
        pSettings->SetOwner(&rOwner);
        ASSERT_EQ(pSettings->GetUiLevelHolder(), &o.m_oScene);
        oSLoadedLevel* pOther = nullptr;
        if (c.m_eDrop == EDrop::UnloadOther)
            ASSERT_TRUE(rLevels.LoadUiLevel(oOther, pOther) && pOther != nullptr);

        struct SDrop
        {
            const SCase* m_pCase;
            oSUiEntity* m_pEntity;
            const oCResourceRef* m_pOther;
            oCSettings* m_pSettings;
            oCSettings* m_pRebuilt = nullptr;
            int m_iDrops = 0;
            bool m_bGone = false;
            bool m_bOk = true;
        } oDrop{&c, &o, &oOther, pSettings};
        const oSLevelManager::oSCallback oCallback{
            [](void* a_pUser, oSLoadedLevel*) {
                auto& r = *static_cast<SDrop*>(a_pUser);
                if (++r.m_iDrops != 1)
                    return;
                oSLevelManager& rManager = r.m_pEntity->m_oScene.GetLevelManager();
                switch (r.m_pCase->m_eDrop)
                {
                case EDrop::UnloadOther:
                    r.m_bOk = rManager.UnloadLevel(*r.m_pOther);
                    break;
                case EDrop::LoadOther:
                {
                    oSLoadedLevel* p = nullptr;
                    r.m_bOk = rManager.LoadUiLevel(*r.m_pOther, p) && p != nullptr;
                    break;
                }
                case EDrop::DestroySettings:
                    delete r.m_pSettings;
                    r.m_bGone = true;
                    break;
                case EDrop::DestroyTemplate:
                    r.m_pEntity->m_pGo->SetScene(nullptr);
                    r.m_pEntity->m_oWorld.m_mGos.erase("Ui");
                    r.m_pEntity->m_pGo = nullptr;
                    r.m_bGone = true;
                    break;
                case EDrop::RebuildSettings:
                {
                    oCEntitySettings& rTemplate = r.m_pEntity->m_pGo->GetSettings();
                    r.m_pSettings->~oCSettings();
                    r.m_bGone = true;
                    // Other settings in the same storage, holding the other
                    // level for the same template.
                    r.m_pRebuilt = new (r.m_pSettings) oCSettings();
                    r.m_pRebuilt->SetGo(r.m_pEntity->m_pGo);
                    r.m_pRebuilt->m_rWindowDesc = *r.m_pOther;
                    r.m_pRebuilt->SetOwner(&rTemplate);
                    break;
                }
                }
            },
            &oDrop};
        rLevels.AddLevelDroppedCallback(oCallback);
        if (c.m_eCall == ECall::SetOwner)
            pSettings->SetOwner(&rOwner);
        else
            pSettings->ClearOwner(&rOwner);
        rLevels.RemoveLevelDroppedCallback(oCallback);
        EXPECT_TRUE(oDrop.m_bOk);
        EXPECT_GE(oDrop.m_iDrops, 1);
        if (!oDrop.m_bGone)
        {
            // The settings lived: the call went on to its end.
            if (c.m_eCall == ECall::SetOwner)
            {
                ASSERT_NE(rLevels.FindLevel(oKey), nullptr);
                EXPECT_EQ(rLevels.FindLevel(oKey)->m_iLoadCount, 1);
                EXPECT_EQ(pSettings->GetUiLevelHolder(), &o.m_oScene);
                pSettings->ClearOwner(&rOwner);
            }
            EXPECT_EQ(pSettings->GetUiLevelHolder(), nullptr);
            EXPECT_EQ(pSettings->GetOwner(), nullptr);
            EXPECT_EQ(rLevels.FindLevel(oKey), nullptr);
            delete pSettings;
            if (c.m_eDrop == EDrop::UnloadOther)
                EXPECT_EQ(rLevels.FindLevel(oOther), nullptr);
            else
            {
                ASSERT_NE(rLevels.FindLevel(oOther), nullptr);
                EXPECT_EQ(rLevels.FindLevel(oOther)->m_iLoadCount, 1);
                EXPECT_TRUE(rLevels.UnloadLevel(oOther));
            }
        }
        else if (oDrop.m_pRebuilt != nullptr)
        {
            // The settings built in the storage keep their owner and their
            // one hold: the call did not go on with them.
            oCSettings* pRebuilt = oDrop.m_pRebuilt;
            EXPECT_EQ(pRebuilt->GetOwner(), &rOwner);
            EXPECT_EQ(pRebuilt->GetUiLevelHolder(), &o.m_oScene);
            EXPECT_EQ(rLevels.FindLevel(oKey), nullptr);
            ASSERT_NE(rLevels.FindLevel(oOther), nullptr);
            EXPECT_EQ(rLevels.FindLevel(oOther)->m_iLoadCount, 1);
            pRebuilt->ClearOwner(&rOwner);
            delete pRebuilt;
        }
        else
            // The settings went with the hold already given back.
            EXPECT_EQ(rLevels.FindLevel(oKey), nullptr);
        EXPECT_EQ(rLevels.GetLoadedLevels().Count(), 0u);
        if (o.m_pGo != nullptr)
            o.m_pGo->SetScene(nullptr);
    }
    oSResourceManager::Get().ReleaseEverything();
    oSArchiveManager::Get().Shutdown();
}

// Stored forms: every member back after a save; a file of 1.0 holds none
// of the component's own members; 1.4 converts the older locator record;
// 1.5 reads the locator; before 6 the embedded description stays empty.
TEST(oCEntityCpntGameUiSettings, StoredFormKeepsEveryMemberAndOlderVersionsKeepTheirDefaults)
{
    oCEntityCpntGameUiSettings oSaved;
    oSaved.m_rWindowDesc = oCResourceRef(oSStringRef("Ui"), oSStringRef("Hud\\Plate.level.ot"), nullptr);
    oSaved.m_bFollowEntity = false;
    oSaved.m_fScreenOffsetY = 0.25f;
    oSaved.m_fScreenOffsetX = -0.5f;
    Pick(oSaved.m_oParentGameUi, "Other");
    oSaved.m_sParentWindowName = oCString("SLOT");
    oSaved.m_iLayerId = 3;
    MakePlate(oSaved.m_oDesc);
    const std::string sText = oSaveText(&oSaved);
    oCEntityCpntGameUiSettings oLoaded;
    ASSERT_TRUE(oLoadTextBothForms(sText, &oLoaded)) << sText;
    EXPECT_EQ(oLoaded.m_rWindowDesc, oSaved.m_rWindowDesc);
    EXPECT_FALSE(oLoaded.m_bFollowEntity);
    EXPECT_EQ(oLoaded.m_fScreenOffsetY, 0.25f);
    EXPECT_EQ(oLoaded.m_fScreenOffsetX, -0.5f);
    EXPECT_EQ(oLoaded.m_oParentGameUi.GetEffectiveName().GetHash(), oCHashId(oSStringRef("Other")).GetHash());
    EXPECT_STREQ(oLoaded.m_sParentWindowName.GetText(), "SLOT");
    EXPECT_EQ(oLoaded.m_iLayerId, 3);
    ASSERT_NE(oLoaded.m_oDesc.FindChild("HEALTH"), nullptr);

    const std::string sHeader = "oCEntityCpntGameUiSettings[261911253](1.7)";
    ASSERT_NE(sText.find(sHeader), std::string::npos) << sText;
    // Version 1.0: nothing after the base part.
    {
        const std::size_t uMembers = sText.find("s|(null)=Ui\n");
        ASSERT_NE(uMembers, std::string::npos) << sText;
        std::string sOld = oReplaceFirst(sText, sHeader, "oCEntityCpntGameUiSettings[261911253](1.0)");
        const std::size_t uFrom = sOld.find("s|(null)=Ui\n");
        const std::size_t uEnd = sOld.rfind('}');
        sOld.erase(uFrom, uEnd - uFrom);
        oCEntityCpntGameUiSettings oOld;
        ASSERT_TRUE(oLoadTextBothForms(sOld, &oOld)) << sOld;
        EXPECT_TRUE(oOld.m_rWindowDesc.IsEmpty());
        EXPECT_TRUE(oOld.m_bFollowEntity);
        EXPECT_EQ(oOld.m_fScreenOffsetY, 0.0f);
        EXPECT_EQ(oOld.m_iLayerId, -1);
        EXPECT_EQ(oOld.m_oParentGameUi.GetEffectiveName().GetHash(), 0u);
    }
}

// The sample name plate: its label shows the name, its gauge the health,
// in a plate shown in the content window; the template survives its
// stored form.
TEST(oCEntityCpntGameUi, TheSamplePlateShowsItsNameAndHealth)
{
    // Its gauge's pictures resolve through a started resource manager (a
    // file that is not there gives a texture waiting for it).
    oCResourcesTestTree oTree;
    oTree.MakeFolder("Ui");
    oTree.MountGlobal();
    oSResourceManager::Get().Start();
    {
    oSUiEntity o;
    oSampleBuildUiTemplate(o.m_pGo->GetSettings());
    const std::string sText = oSaveText(&o.m_pGo->GetSettings());
    oCEntitySettings oLoaded;
    ASSERT_TRUE(oLoadTextBothForms(sText, &oLoaded)) << sText;
    EXPECT_EQ(oLoaded.GetFlattened().Count(), 5u);
    o.Spawn();
    auto* pPlate = o.Named<oCEntityCpntGameUi>("Plate");
    ASSERT_TRUE(pPlate->IsBuilt());
    EXPECT_TRUE(pPlate->GetRootWindow()->IsVisible());
    EXPECT_EQ(pPlate->GetRootWindow()->GetParent(), o.Content());
    oCUILabel* pName = o.Named<oCEntityCpntLabelUi>("Label")->GetLabel();
    ASSERT_NE(pName, nullptr);
    EXPECT_STREQ(pName->GetText().GetText(), "Korvel");
    oCUIGauge* pHealth = o.Named<oCEntityCpntGaugeUi>("Gauge")->GetGauge();
    ASSERT_NE(pHealth, nullptr);
    EXPECT_FLOAT_EQ(pHealth->m_fValue, 0.75f);
    EXPECT_TRUE(pHealth->IsVisible());
    }
    oSResourceManager::Get().ReleaseEverything();
    oSArchiveManager::Get().Shutdown();
}

namespace
{
// Three watchers (A, B, C) of a game UI; A acts once: it removes B, or
// removes B and adds it again (a new entry), or adds D.
struct oSGameUiWatchers
{
    struct oSWatcher : oIEntityGameUiWatcher
    {
        oSGameUiWatchers* m_pOwner = nullptr;
        char m_cName = '?';
        void OnGameUiMoved(oCEntityCpntGameUi& a_rUi) override { m_pOwner->Heard(*this, a_rUi); }
        void OnGameUiClosing(oCEntityCpntGameUi&) override {}
    };
    oSWatcher m_aWatchers[4];
    std::string m_oHeard;
    int m_iAct = 0;
    bool m_bActed = false;

    explicit oSGameUiWatchers(int a_iAct) : m_iAct(a_iAct)
    {
        for (int i = 0; i < 4; ++i)
        {
            m_aWatchers[i].m_pOwner = this;
            m_aWatchers[i].m_cName = char('A' + i);
        }
    }
    void Heard(oSWatcher& a_rWatcher, oCEntityCpntGameUi& a_rUi)
    {
        m_oHeard += a_rWatcher.m_cName;
        if (m_bActed)
            return;
        m_bActed = true;
        if (m_iAct <= 1)
            a_rUi.RemoveWatcher(&m_aWatchers[1]);
        if (m_iAct == 1)
            a_rUi.AddWatcher(&m_aWatchers[1]);
        if (m_iAct == 2)
            a_rUi.AddWatcher(&m_aWatchers[3]);
    }
};
} // namespace

// Watchers that change the watchers while told that the tree moved: a
// removed one is not told, one added (also one removed and added again)
// waits for the next move.
TEST(oCEntityCpntGameUi, WatchersChangingTheWatchersWhileToldOfAMove)
{
    const struct
    {
        int m_iAct;
        const char* m_pHeard;
    } aCases[] = {{0, "AC"}, {1, "AC"}, {2, "ABC"}};
    for (const auto& r : aCases)
    {
        SCOPED_TRACE(r.m_iAct);
        oSUiEntity o;
        o.AddPlate("Parent");
        oCEntityCpntGameUiSettings* pChild = o.AddPlate("Child");
        pChild->m_iLayerId = oSUiEntity::HudLayer;
        Pick(pChild->m_oParentGameUi, "Parent");
        o.Spawn();
        auto* pChildUi = o.Named<oCEntityCpntGameUi>("Child");
        ASSERT_TRUE(pChildUi->IsBuilt());
        oSGameUiWatchers oWatchers(r.m_iAct);
        for (int i = 0; i < 3; ++i)
            pChildUi->AddWatcher(&oWatchers.m_aWatchers[i]);
        pChildUi->UnresolveLinks(); // back to its layer: its tree moved
        EXPECT_EQ(oWatchers.m_oHeard, r.m_pHeard);
        for (int i = 0; i < 4; ++i)
            pChildUi->RemoveWatcher(&oWatchers.m_aWatchers[i]);
    }
}
