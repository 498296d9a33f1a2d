// The remaster components that bind to legacy objects (hero, enemy,
// ampoule), the box detectors (GO detector, checkpoint area) and the effect
// update, on remaster entities spawned by a remaster context.

#include "Game/World/oCQ1EntityCpntAmpoule.h"
#include "Game/World/oCQ1EntityCpntCheckPointArea.h"
#include "Game/World/oCQ1EntityCpntEnemy.h"
#include "Game/World/oCQ1EntityCpntGODetector.h"
#include "Game/World/oCQ1EntityCpntHero.h"
#include "Game/World/oCQ1EntityCpntKFxUpdate.h"
#include "Game/World/oCQ1EntitySpawnData.h"
#include "Game/World/oQ1LevelFlow.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/oCTapeSerializer.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Gameplay/Enemies/CKHkBasicEnemy.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTorvikCheckpoint.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkGrumbo.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvik.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvikCheckpoint.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Mechanisms/CKHkLight.h"
#include "Legacy/Graphics/Frames/GfxHierarchy.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/KSceneTestHelpers.h"
#include "oQ1EntityTestKit.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <functional>
#include <vector>

using namespace oQ1EntityTestKit;

namespace
{
// The rows are x axis, y axis, a_rAt and position. The first two stay the world axes whatever
// a_rAt is, so just the heading and the position carry meaning. With a_rAt at +z the matrix is a
// pure translation.
GfxMatrix CpntPlaced(const GfxVector3& a_rPosition, const GfxVector3& a_rAt)
{
    return GfxMatrix{{1.0f, 0.0f, 0.0f}, 0, {0.0f, 1.0f, 0.0f}, 0, a_rAt, 0, a_rPosition, 0};
}

// Writes the world matrix straight into the frame, in place of a scene update. A failed ASSERT_NE
// leaves this helper but not the test that called it, which then carries on with the failure
// recorded.
void CpntSetWorld(CSGLeaf& a_rNode, const GfxMatrix& a_rWorld)
{
    ASSERT_NE(a_rNode.GetFrame(), nullptr);
    a_rNode.GetFrame()->m_oWorld = a_rWorld;
}

oSTime CpntFrame(float a_fTotal) { return oSTime{0.02f, a_fTotal}; }

// Runs the post phase of the world's context once.
void CpntPostUpdate(oSQ1EntityWorld& a_rWorld, float a_fTotal)
{
    EXPECT_TRUE(a_rWorld.m_oContext.m_oPostScheduler.Run(CpntFrame(a_fTotal)));
}

// One list for the whole program, used by several tests. Callers clear it before they listen,
// otherwise vectors from an earlier test or loop pass would be counted. The listeners are added
// with a null context because they write here.
std::vector<oCVec3>& CpntHeardVec3()
{
    static std::vector<oCVec3> s_v;
    return s_v;
}
void CpntHearVec3(void*, const oCEntityValueUnion& a_rValue) { CpntHeardVec3().push_back(a_rValue.AsVec3()); }

std::vector<std::int32_t>& CpntHeardInt()
{
    static std::vector<std::int32_t> s_v;
    return s_v;
}
void CpntHearInt(void*, const oCEntityValueUnion& a_rValue) { CpntHeardInt().push_back(a_rValue.AsInt()); }

oCEntityCpntPicker CpntPicking(const char* a_pName)
{
    oCEntityCpntPicker o;
    o.m_sSelection = oCHashId(oSStringRef(a_pName));
    return o;
}

// A tape read as a file of the given class versions.
class oCCpntVersionTape : public oCTapeSerializer
{
public:
    // Call it after writing and before StartReading. It changes what the tape says about a class
    // and leaves the written items as they are. The index has to be rebuilt after the new entry is
    // added.
    void SetVersion(std::uint32_t a_uClassId, std::uint16_t a_uMinor)
    {
        oSClassInfo oInfo;
        oInfo.m_uId = a_uClassId;
        oInfo.m_uVersionMaj = 1;
        oInfo.m_uVersionMin = a_uMinor;
        m_vClassTable.Add(oInfo);
        UpdateClassIndex();
    }
};

class oCCpntNamedAnimatedNode : public CAnimatedNode
{
public:
    // The array is one longer than NameLength and starts zeroed, while strncpy writes at most
    // NameLength characters, so the name stays terminated even when it is cut. The order of the
    // calls gives the bone index: the first name is bone 0.
    void AddName(const char* a_pName)
    {
        std::array<char, NameLength + 1> a{};
        std::strncpy(a.data(), a_pName, NameLength);
        m_vNames.push_back(a);
    }
};

// Legacy objects need the graphics library started (their frames).
class oCQ1LegacyCpntTest : public KSceneTest
{
protected:
    oSQ1EntityWorld m_oWorld;
};
} // namespace

// --- Hero -----------------------------------------------------------------------

TEST_F(oCQ1LegacyCpntTest, TheHeroFollowsItsHeroAndMovesTheMarkerOnlyWhileItIsInFront)
{
    oCDummyGo oMarker;
    // The setting holds a path and not a pointer; this map is where the path "Marker" finds its
    // object, so the entry has to be there before the spawn.
    m_oWorld.m_pGo->m_mObjects["Marker"] = &oMarker;
    auto* pSettings = m_oWorld.Add<oCQ1EntityCpntHeroSettings>("Hero");
    pSettings->m_bActivatedOnStart = true;
    pSettings->m_pHeroMarker.SetPath(oSStringRef("Marker"));
    m_oWorld.AddProbe("Extra");
    pSettings->m_oExtraCpntPicker = CpntPicking("Extra");

    CKGrpTrio oGroup;
    CKHkTorvik oTorvik;
    CKHkGrumbo oGrumbo;
    CSGLeaf oTorvikNode;
    CSGLeaf oGrumboNode;
    oTorvik.m_pNode = &oTorvikNode;
    oGrumbo.m_pNode = &oGrumboNode;
    oTorvik.m_pGroup = &oGroup;
    oGrumbo.m_pGroup = &oGroup;
    CpntSetWorld(oTorvikNode, CpntPlaced({1.0f, 2.0f, 3.0f}, {1.0f, 0.0f, 0.0f}));
    CpntSetWorld(oGrumboNode, CpntPlaced({7.0f, 0.0f, 9.0f}, {0.0f, 0.0f, 1.0f}));
    // Both entities come from one template and share one marker. Here leader 0 is Torvik and
    // leader 1 is Grumbo. If a component ignored the leader, the marker would end up wherever the
    // last one updated had put it.
    oGroup.m_u8Leader = 0;

    oCQ1EntitySpawnData oTorvikData;
    oTorvikData.m_pLegacyObject = &oTorvik;
    oCQ1Entity* pTorvik = m_oWorld.Spawn(&oTorvikData);
    oCQ1EntitySpawnData oGrumboData;
    oGrumboData.m_pLegacyObject = &oGrumbo;
    oCQ1Entity* pGrumbo = m_oWorld.Spawn(&oGrumboData);
    auto* pTorvikCpnt = m_oWorld.Named<oCQ1EntityCpntHero>(pTorvik, "Hero");
    auto* pGrumboCpnt = m_oWorld.Named<oCQ1EntityCpntHero>(pGrumbo, "Hero");
    ASSERT_NE(pTorvikCpnt, nullptr);
    EXPECT_EQ(pTorvikCpnt->GetLegacyHero(), &oTorvik);
    EXPECT_EQ(oTorvik.m_pEngineCpnt, pTorvikCpnt);
    EXPECT_EQ(pTorvikCpnt->GetHeroMarker(), &oMarker);
    EXPECT_TRUE(pTorvikCpnt->IsActive());

    CpntPostUpdate(m_oWorld, 1.0f);
    EXPECT_EQ(pTorvik->GetPosition(), oCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(pGrumbo->GetPosition(), oCVec3(7.0f, 0.0f, 9.0f));
    EXPECT_EQ(oMarker.GetWorldPosition(), oCVec3(1.0f, 2.0f, 3.0f));
    // Facing +x: the entity's forward (+z) axis turned onto x.
    oCQuaternion qFacingX;
    // Built from direction and up, the expected turn is a quarter about y, so its y part has a
    // size of about 0.707 while an entity left unturned would have 0. That makes the one part
    // enough to compare.
    qFacingX.SetFromDirectionAndUp(oCVec3(1.0f, 0.0f, 0.0f), oCVec3(0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(pTorvik->GetOrientation().m_fY, qFacingX.m_fY, 1e-6f);

    // The player switches heroes: the marker follows the other one.
    oGroup.m_u8Leader = 1;
    // Torvik is moved although he no longer leads, so that the two effects can be told apart: his
    // entity goes to (4, 4, 4), while the marker goes to Grumbo's unchanged (7, 0, 9).
    CpntSetWorld(oTorvikNode, CpntPlaced({4.0f, 4.0f, 4.0f}, {1.0f, 0.0f, 0.0f}));
    CpntPostUpdate(m_oWorld, 2.0f);
    EXPECT_EQ(pTorvik->GetPosition(), oCVec3(4.0f, 4.0f, 4.0f));
    EXPECT_EQ(oMarker.GetWorldPosition(), oCVec3(7.0f, 0.0f, 9.0f));

    // The legacy hero's calls: the extra component pulses, the vectors go
    // out; the effects not picked are skipped.
    oIEntityCpnt* pExtra = m_oWorld.Named(pTorvik, "Extra");
    pTorvikCpnt->ActivateExtraCpnt();
    EXPECT_TRUE(pExtra->IsActive());
    pTorvikCpnt->DeactivateExtraCpnt();
    EXPECT_FALSE(pExtra->IsActive());
    // No first or third effect was picked in these settings, so both calls must cope with a
    // missing component.
    pTorvikCpnt->SetFirstFxActive(true);
    pTorvikCpnt->ActivateThirdFx();
    CpntHeardVec3().clear();
    // Listening to the second output alone shows that the two are separate: the (9, 9, 9) sent on
    // the first must not arrive, which leaves one vector in the list.
    pTorvikCpnt->GetOutput(oCQ1EntityCpntHero::SecondVectorOutputId)->Add({nullptr, &CpntHearVec3});
    EXPECT_TRUE(pTorvikCpnt->EmitSecondVector(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(pTorvikCpnt->EmitFirstVector(9.0f, 9.0f, 9.0f));
    ASSERT_EQ(CpntHeardVec3().size(), 1u);
    EXPECT_EQ(CpntHeardVec3()[0], oCVec3(1.0f, 2.0f, 3.0f));

    // Despawn clears both directions.
    pTorvik->RemoveFromSpawner();
    EXPECT_EQ(oTorvik.m_pEngineCpnt, nullptr);
    EXPECT_EQ(oGrumbo.m_pEngineCpnt, pGrumboCpnt);
    pGrumbo->RemoveFromSpawner();
}

// The marker's own setter may destroy the marker or despawn the hero's
// entity (and the component with it): the marker is then not told of the
// move, and nothing of either is touched.
TEST_F(oCQ1LegacyCpntTest, AMarkerWhoseSetterDestroysItOrTheHeroIsNotToldOfTheMove)
{
    enum class oEGoes
    {
        Nothing,
        TheMarker,
        TheHero,
    };
    struct oCHookedMarker : oCDummyGo
    {
        // Run from inside the setter, in the middle of the component's update. That is the moment
        // at which the component's pointers to the marker and to itself can go stale.
        std::function<void()> m_fnOnMove;
        int m_iTold = 0;
        void SetWorldPosition(const oCVec3& a_rv3Position) override
        {
            // The position is stored before the hook runs, so a marker that survives has moved in
            // all the cases, even when the hero's entity is gone by the time the setter returns.
            oCDummyGo::SetWorldPosition(a_rv3Position);
            // The function is moved out of the member before it is called. It then lives in a
            // temporary and survives when it deletes the marker that held it, and it cannot run a
            // second time. Nothing of the marker may be touched after the call.
            if (m_fnOnMove)
                std::exchange(m_fnOnMove, nullptr)();
        }
        // Counts the announcements of a move, which are separate from the move itself: the setter
        // can have run while this count is still 0.
        static void Changed(void* a_p, std::uint32_t) { ++static_cast<oCHookedMarker*>(a_p)->m_iTold; }
    };
    for (const oEGoes eGoes : {oEGoes::Nothing, oEGoes::TheMarker, oEGoes::TheHero})
    {
        SCOPED_TRACE(int(eGoes));
        oSQ1EntityWorld oWorld;
        auto* pMarker = new oCHookedMarker;
        oWorld.m_pGo->m_mObjects["Marker"] = pMarker;
        const oSGoTransformListener oListener{pMarker, &oCHookedMarker::Changed};
        pMarker->SetTransformListener(oListener, oListener, true);
        auto* pSettings = oWorld.Add<oCQ1EntityCpntHeroSettings>("Hero");
        pSettings->m_bActivatedOnStart = true;
        pSettings->m_pHeroMarker.SetPath(oSStringRef("Marker"));
        CKGrpTrio oGroup;
        CKHkTorvik oTorvik;
        CSGLeaf oTorvikNode;
        oTorvik.m_pNode = &oTorvikNode;
        oTorvik.m_pGroup = &oGroup;
        CpntSetWorld(oTorvikNode, CpntPlaced({1.0f, 2.0f, 3.0f}, {1.0f, 0.0f, 0.0f}));
        oGroup.m_u8Leader = 0;
        oCQ1EntitySpawnData oTorvikData;
        oTorvikData.m_pLegacyObject = &oTorvik;
        oCQ1Entity* pTorvik = oWorld.Spawn(&oTorvikData);
        auto* pCpnt = oWorld.Named<oCQ1EntityCpntHero>(pTorvik, "Hero");
        ASSERT_NE(pCpnt, nullptr);
        ASSERT_EQ(pCpnt->GetHeroMarker(), pMarker);
        // Taken before the update, because afterwards the raw pointers may be dangling. The code
        // below asks these guards before it uses either object.
        const oCLifeGuard oMarkerAlive(pMarker->GetObjectLife()), oCpntAlive(pCpnt->GetLife());
        if (eGoes == oEGoes::TheMarker)
            pMarker->m_fnOnMove = [&oWorld, pMarker] {
                // The map entry goes before the object does, so that the world holds no pointer to
                // a deleted marker.
                oWorld.m_pGo->m_mObjects.erase("Marker");
                delete pMarker;
            };
        else if (eGoes == oEGoes::TheHero)
            pMarker->m_fnOnMove = [pTorvik] { pTorvik->RemoveFromSpawner(); };
        // The update calls the marker's setter, which runs the hook. When it returns, the
        // component has to check that the marker and the component itself both still live before
        // it announces the move.
        CpntPostUpdate(oWorld, 1.0f);
        EXPECT_EQ(oMarkerAlive.IsAlive(), eGoes != oEGoes::TheMarker);
        EXPECT_EQ(oCpntAlive.IsAlive(), eGoes != oEGoes::TheHero);
        if (oMarkerAlive.IsAlive())
        {
            EXPECT_EQ(pMarker->GetWorldPosition(), oCVec3(1.0f, 2.0f, 3.0f));
            // With nothing destroyed the count is 1. With the hero gone the marker still stands at
            // (1, 2, 3) but the count is 0, since no component is left to announce the move.
            EXPECT_EQ(pMarker->m_iTold, eGoes == oEGoes::Nothing ? 1 : 0);
        }
        // Cleans up what the case has left alive, the entity before the marker that its component
        // refers to.
        if (oCpntAlive.IsAlive())
            pTorvik->RemoveFromSpawner();
        if (oMarkerAlive.IsAlive())
        {
            oWorld.m_pGo->m_mObjects.erase("Marker");
            delete pMarker;
        }
    }
}

// Other code may destroy the marker between two post-updates, or build
// another object in its storage: the component then has no marker, still
// places its entity and moves nothing else.
TEST_F(oCQ1LegacyCpntTest, AMarkerDestroyedBetweenUpdatesCountsAsNone)
{
    struct oCCountedMarker : oCDummyGo
    {
        // Counts the calls of the setter, which shows a move even if it were to write the position
        // that the object already has.
        int m_iMoved = 0;
        void SetWorldPosition(const oCVec3& a_rv3Position) override
        {
            ++m_iMoved;
            oCDummyGo::SetWorldPosition(a_rv3Position);
        }
    };
    for (const bool bRebuilt : {false, true})
    {
        SCOPED_TRACE(bRebuilt);
        oSQ1EntityWorld oWorld;
        auto* pMarker = new oCCountedMarker;
        oWorld.m_pGo->m_mObjects["Marker"] = pMarker;
        auto* pSettings = oWorld.Add<oCQ1EntityCpntHeroSettings>("Hero");
        pSettings->m_bActivatedOnStart = true;
        pSettings->m_pHeroMarker.SetPath(oSStringRef("Marker"));
        CKGrpTrio oGroup;
        CKHkTorvik oTorvik;
        CSGLeaf oTorvikNode;
        oTorvik.m_pNode = &oTorvikNode;
        oTorvik.m_pGroup = &oGroup;
        oGroup.m_u8Leader = 0;
        oCQ1EntitySpawnData oTorvikData;
        oTorvikData.m_pLegacyObject = &oTorvik;
        oCQ1Entity* pTorvik = oWorld.Spawn(&oTorvikData);
        auto* pCpnt = oWorld.Named<oCQ1EntityCpntHero>(pTorvik, "Hero");
        ASSERT_NE(pCpnt, nullptr);
        CpntSetWorld(oTorvikNode, CpntPlaced({1.0f, 2.0f, 3.0f}, {1.0f, 0.0f, 0.0f}));
        CpntPostUpdate(oWorld, 1.0f);
        ASSERT_EQ(pCpnt->GetHeroMarker(), pMarker);
        EXPECT_EQ(pMarker->m_iMoved, 1);

        oWorld.m_pGo->m_mObjects.erase("Marker");
        oCCountedMarker* pOther = nullptr;
        if (bRebuilt)
        {
            // Destroys the marker and builds another of the same type at the same address. A
            // component that compared addresses, or looked for null, would take the new object for
            // its old marker; it has to follow the life of the object. As the storage came from
            // new for this type, pOther can be deleted normally later.
            pMarker->~oCCountedMarker();
            pOther = ::new (static_cast<void*>(pMarker)) oCCountedMarker;
        }
        else
            delete pMarker;
        // Has to be null in both passes, after the plain delete and after the rebuild, and already
        // before the next update runs.
        EXPECT_EQ(pCpnt->GetHeroMarker(), nullptr);
        CpntSetWorld(oTorvikNode, CpntPlaced({4.0f, 5.0f, 6.0f}, {1.0f, 0.0f, 0.0f}));
        CpntPostUpdate(oWorld, 1.0f);
        // A missing marker must not end the update early: the entity still goes to the hero's new
        // place.
        EXPECT_EQ(pTorvik->GetPosition(), oCVec3(4.0f, 5.0f, 6.0f));
        if (pOther != nullptr)
        {
            // The new object was never moved: its count is 0 and its position is still the default
            // one.
            EXPECT_EQ(pOther->m_iMoved, 0);
            EXPECT_EQ(pOther->GetWorldPosition(), oCVec3());
            delete pOther;
        }
        pTorvik->RemoveFromSpawner();
    }
}

TEST_F(oCQ1LegacyCpntTest, AHeroComponentWithoutAHeroOrOfAnotherKindStaysUnbound)
{
    m_oWorld.Add<oCQ1EntityCpntHeroSettings>("Hero")->m_bActivatedOnStart = true;
    CKHkLight oLight;
    oCQ1EntitySpawnData oData;
    // The spawn data does carry a legacy object, but a light. The component has to check the kind
    // of the object, for treating a light as a hero would read the wrong members.
    oData.m_pLegacyObject = &oLight;
    oCQ1Entity* pEntity = m_oWorld.Spawn(&oData);
    auto* pCpnt = m_oWorld.Named<oCQ1EntityCpntHero>(pEntity, "Hero");
    EXPECT_EQ(pCpnt->GetLegacyHero(), nullptr);
    // A place that no hero gave. An unbound component that still wrote a position would move the
    // entity away from (5, 5, 5) in the update.
    EXPECT_TRUE(pEntity->SetPosition(oCVec3(5.0f, 5.0f, 5.0f)));
    CpntPostUpdate(m_oWorld, 1.0f);
    EXPECT_EQ(pEntity->GetPosition(), oCVec3(5.0f, 5.0f, 5.0f));
}

TEST(oCQ1EntityCpntHeroSettings, OlderFilesLeaveTheLaterMembersAtTheirDefaults)
{
    // Written: spare, first and third effects, the marker (version and
    // path), the extra component, the second effect.
    oCQ1EntityCpntHeroSettings oWriter;
    oWriter.m_pHeroMarker.SetPath(oSStringRef("Marker"));
    oCTapeSerializer oWritten;
    ASSERT_TRUE(oWriter.Serialize(oWritten));
    std::string sKinds;
    // Turns the tape into a string with one character for each item, so that the order of the
    // kinds can be compared as text.
    for (const oCTapeSerializer::oSItem& r : oWritten.m_vTape)
        sKinds += char(r.m_eKind);
    // From the left: the spare, first and third effects as objects, then the marker's version
    // number and path, then the extra component and the second effect. Only the end of the tape is
    // compared, because other items may come before these.
    const std::string sTail = {char(oCTapeSerializer::Object), char(oCTapeSerializer::Object),
                               char(oCTapeSerializer::Object), char(oCTapeSerializer::Int32),
                               char(oCTapeSerializer::String), char(oCTapeSerializer::Object),
                               char(oCTapeSerializer::Object)};
    ASSERT_GE(sKinds.size(), sTail.size());
    EXPECT_EQ(sKinds.substr(sKinds.size() - sTail.size()), sTail);
    // The tape is written in full each time and merely labelled as older. What the reader takes
    // must therefore follow from the version: at minor 0 it stops before the marker, at 1 and
    // above it reads the marker, and at 3 it also reads the second effect.
    for (const std::uint16_t uMinor : {0, 1, 2, 3})
    {
        SCOPED_TRACE(uMinor);
        oCCpntVersionTape oOld;
        ASSERT_TRUE(oWriter.Serialize(oOld));
        oOld.SetVersion(oCQ1EntityCpntHeroSettings::ClassId, uMinor);
        // The base class keeps its current version, so its own items are read completely and the
        // reader arrives at the hero's members at the right place.
        oOld.SetVersion(oIEntityCpntSettings::ClassId, oIEntityCpntSettings::VersionMinor);
        oOld.StartReading();
        oCQ1EntityCpntHeroSettings oIn;
        // A file of 1.0 ends after the third effect, one of 1.2 before the
        // second effect: the reader stops there.
        ASSERT_TRUE(oIn.Serialize(oOld));
        EXPECT_EQ(oIn.m_pHeroMarker.IsSet(), uMinor >= 1);
    }
}

// --- Enemy ----------------------------------------------------------------------

TEST_F(oCQ1LegacyCpntTest, TheEnemyPublishesItsBonesWorldPositionAndNothingWithoutABone)
{
    struct oSCase
    {
        const char* m_pBone;
        std::int32_t m_iIndex;
    };
    // The name has to match in full. Hea is the beginning of the bone's name and Heads goes on
    // beyond it, so a comparison that stopped at the shorter of the two would accept them. Head is
    // the second name added, hence index 1.
    for (const oSCase& r : {oSCase{"Head", 1}, oSCase{"Hea", -1}, oSCase{"Heads", -1}, oSCase{"", -1}})
    {
        SCOPED_TRACE(r.m_pBone);
        oSQ1EntityWorld oWorld;
        auto* pSettings = oWorld.Add<oCQ1EntityCpntEnemySettings>("Enemy");
        pSettings->m_bActivatedOnStart = true;
        pSettings->m_oBoneName.m_oDefaultValue.SetString(oSStringRef(r.m_pBone));
        oWorld.AddProbe("Second");
        // Index 1 is the picker that the calls further down reach with number 2; the others stay
        // unset.
        pSettings->m_aoCpntPickers[1] = CpntPicking("Second");

        CKHkBasicEnemy oEnemy;
        oCCpntNamedAnimatedNode oNode;
        oNode.AddName("Root");
        oNode.AddName("Head");
        GfxMatrix aoBones[2] = {CpntPlaced({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}),
                                CpntPlaced({0.0f, 3.0f, 0.0f}, {0.0f, 0.0f, 1.0f})};
        GfxHierarchy oHierarchy{};
        oHierarchy.m_iNumNodes = 2;
        // The bones are an array on the stack, and so is the hierarchy, so the node borrows both
        // and must let go of them before the pass ends.
        oHierarchy.m_pMatrices = aoBones;
        oNode.m_pHierarchy = &oHierarchy;
        oEnemy.m_pNode = &oNode;
        CpntSetWorld(oNode, CpntPlaced({10.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 1.0f}));

        oCQ1EntitySpawnData oData;
        oData.m_pLegacyObject = &oEnemy;
        oCQ1Entity* pEntity = oWorld.Spawn(&oData);
        auto* pCpnt = oWorld.Named<oCQ1EntityCpntEnemy>(pEntity, "Enemy");
        EXPECT_EQ(pCpnt->GetLegacyEnemy(), &oEnemy);
        EXPECT_EQ(oEnemy.m_pEntityCpnt, pCpnt);
        EXPECT_EQ(pCpnt->GetBoneIndex(), r.m_iIndex);
        CpntHeardVec3().clear();
        // The listener has to be connected before the update, since the position is sent during
        // it.
        pCpnt->GetOutput(oCQ1EntityCpntEnemy::BonePositionOutputId)->Add({nullptr, &CpntHearVec3});
        CpntPostUpdate(oWorld, 1.0f);
        EXPECT_EQ(pEntity->GetPosition(), oCVec3(10.0f, 0.0f, 20.0f));
        EXPECT_TRUE(pEntity->GetNode().IsEnabled());
        // Without a bone nothing is sent at all. A zero vector would look like a real position to
        // whatever listens.
        if (r.m_iIndex < 0)
            EXPECT_TRUE(CpntHeardVec3().empty());
        else
        {
            ASSERT_EQ(CpntHeardVec3().size(), 1u);
            // The bone's (0, 3, 0) is relative to the node at (10, 0, 20), and neither is turned,
            // so the sum (10, 3, 20) is the world position.
            EXPECT_EQ(CpntHeardVec3()[0], oCVec3(10.0f, 3.0f, 20.0f));
        }

        // The entity shows while the enemy's node does: hidden (in its
        // pool, or beaten), then shown again (brought into play).
        oNode.m_uFlags |= CSGLeaf::FlagHidden;
        CpntPostUpdate(oWorld, 1.0f);
        EXPECT_FALSE(pEntity->GetNode().IsEnabled());
        oNode.m_uFlags &= ~CSGLeaf::FlagHidden;
        CpntPostUpdate(oWorld, 1.0f);
        EXPECT_TRUE(pEntity->GetNode().IsEnabled());

        // Numbers 1 to 4 name the picked components; others nothing.
        pCpnt->ActivatePickedCpnt(0);
        pCpnt->ActivatePickedCpnt(5);
        pCpnt->ActivatePickedCpnt(1);
        EXPECT_FALSE(oWorld.Named(pEntity, "Second")->IsActive());
        pCpnt->ActivatePickedCpnt(2);
        EXPECT_TRUE(oWorld.Named(pEntity, "Second")->IsActive());
        CpntHeardInt().clear();
        pCpnt->GetOutput(oCQ1EntityCpntEnemy::LevelOutputId)->Add({nullptr, &CpntHearInt});
        EXPECT_TRUE(pCpnt->EmitLevel(3));
        EXPECT_EQ(CpntHeardInt(), (std::vector<std::int32_t>{3}));

        pEntity->RemoveFromSpawner();
        EXPECT_EQ(oEnemy.m_pEntityCpnt, nullptr);
        // The hierarchy is declared after the node, and the node after the enemy, so both would be
        // destroyed while still pointed at. Clearing the two pointers prevents that.
        oNode.m_pHierarchy = nullptr;
        oEnemy.m_pNode = nullptr;
    }
}

// --- Ampoule --------------------------------------------------------------------

TEST_F(oCQ1LegacyCpntTest, TheAmpouleLightsItsComponentInTheStatesThatShineAndJoinsTheFacingList)
{
    struct oSCase
    {
        int m_iState;
        bool m_bLit;
    };
    // The two switching states take the look of the state they leave: switching on is still dark,
    // and switching off still shines.
    for (const oSCase& r : {oSCase{CKHkLight::StateOn, true}, oSCase{CKHkLight::StateOff, false},
                            oSCase{CKHkLight::StateSwitchingOn, false}, oSCase{CKHkLight::StateSwitchingOff, true}})
    {
        SCOPED_TRACE(r.m_iState);
        oSQ1EntityWorld oWorld;
        auto* pSettings = oWorld.Add<oCQ1EntityCpntAmpouleSettings>("Ampoule");
        pSettings->m_bActivatedOnStart = true;
        pSettings->m_oLitCpntPicker = CpntPicking("Bulb");
        // The bulb starts in the opposite of the expected state, so the check after the spawn
        // passes only if the ampoule component has really switched it.
        oWorld.AddProbe("Bulb")->m_bActivatedOnStart = !r.m_bLit;
        CKHkLight oLight;
        oLight.SetLightState(r.m_iState);
        oCQ1EntitySpawnData oData;
        oData.m_pLegacyObject = &oLight;
        oData.m_v3Position.Set(0.0f, 0.0f, 5.0f);
        oCQ1Entity* pEntity = oWorld.Spawn(&oData);
        EXPECT_EQ(oWorld.Named(pEntity, "Bulb")->IsActive(), r.m_bLit);
        EXPECT_EQ(oWorld.m_oContext.GetAmpoules().GetCount(), 1u);
        // Faces a camera at the origin: forward (+z) turned to -z.
        oWorld.m_oContext.FaceAmpoules(oCVec3(0.0f, 0.0f, 0.0f));
        // From (0, 0, 5) the camera at the origin lies along -z, half a turn about y, for which
        // the y part is 1 or -1. A quaternion and its negative are the same turn, hence the
        // absolute value.
        EXPECT_NEAR(std::fabs(pEntity->GetOrientation().m_fY), 1.0f, 1e-5f);
        pEntity->RemoveFromSpawner();
        EXPECT_EQ(oWorld.m_oContext.GetAmpoules().GetCount(), 0u);
    }
}

// Facing the camera turns each listed ampoule's entity, and the entities'
// orientation listeners may change the list meanwhile: the first turned
// (the newest) deactivates another (passed over), spawns a new ampoule (it
// waits for the next frame), deactivates and activates another again (a new
// place in the list, which waits too), destroys another entity (passed
// over) or its own (the others are still turned).
TEST_F(oCQ1LegacyCpntTest, FacingTheCameraGoesOnWhileTheTurnsChangeTheAmpoules)
{
    enum class oEAct
    {
        Nothing,
        DeactivatesTheMiddle,
        SpawnsAnother,
        DeactivatesAndActivatesTheMiddle,
        DestroysTheMiddle,
        DestroysItself,
    };
    struct oSCase
    {
        const char* m_pWhat;
        oEAct m_eAct;
        bool m_bMiddleTurned;
        // Starts from three: a new ampoule makes 4, one switched off or destroyed leaves 2, and
        // one switched off and on again is back at 3.
        std::uint32_t m_uListed; // after the walk
    };
    const oSCase aCases[] = {
        {"nothing", oEAct::Nothing, true, 3},
        {"deactivates the middle one", oEAct::DeactivatesTheMiddle, false, 2},
        {"spawns another", oEAct::SpawnsAnother, true, 4},
        {"deactivates and activates the middle one", oEAct::DeactivatesAndActivatesTheMiddle, false, 3},
        {"destroys the middle one", oEAct::DestroysTheMiddle, false, 2},
        {"destroys its own entity", oEAct::DestroysItself, true, 2},
    };
    // An entity that has not been turned has w = 1. The ampoules on the x axis make a quarter
    // turn, w about 0.707, and the one at (0, 0, 5) half a turn, w about 0. An ampoule at (0, 0,
    // -5) would face the camera already and count as not turned, so a new position must not be on
    // that side of the axis.
    const auto Turned = [](const oCEntity& a_rEntity) { return std::fabs(a_rEntity.GetOrientation().m_fW) < 0.999f; };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        oSQ1EntityWorld oWorld;
        oWorld.Add<oCQ1EntityCpntAmpouleSettings>("Ampoule")->m_bActivatedOnStart = true;
        // The data names no legacy object: an ampoule without a light still joins the list when it
        // activates. The data lives just for the call.
        const auto SpawnAt = [&oWorld](const oCVec3& a_v3Position) {
            oCQ1EntitySpawnData oData;
            oData.m_v3Position = a_v3Position;
            return oWorld.Spawn(&oData);
        };
        // Listed newest first: the last spawned is turned first.
        oCQ1Entity* pOldest = SpawnAt(oCVec3(-5.0f, 0.0f, 0.0f));
        oCQ1Entity* pMiddle = SpawnAt(oCVec3(5.0f, 0.0f, 0.0f));
        oCQ1Entity* pNewest = SpawnAt(oCVec3(0.0f, 0.0f, 5.0f));
        ASSERT_EQ(oWorld.m_oContext.GetAmpoules().GetCount(), 3u);
        // Some of the acts destroy one of these entities, so the guards are asked before the
        // pointers are used after the walk.
        const oCLifeGuard oMiddle(pMiddle->GetLife());
        const oCLifeGuard oNewest(pNewest->GetLife());
        oCQ1Entity* pSpawned = nullptr;
        // Runs while the context is still walking its list. The walk must therefore not rely on a
        // neighbour it noted earlier, nor on the ampoule it has just turned.
        std::function<void()> fnAct = [&] {
            auto* pAmpoule = oWorld.Named<oCQ1EntityCpntAmpoule>(pMiddle, "Ampoule");
            switch (c.m_eAct)
            {
            case oEAct::Nothing:
                break;
            case oEAct::DeactivatesTheMiddle:
                pAmpoule->RequestDeactivate();
                break;
            case oEAct::SpawnsAnother:
                pSpawned = SpawnAt(oCVec3(3.0f, 0.0f, -4.0f));
                break;
            // The ampoule is the same object as before, but its place in the list is new. That is
            // why it is not turned in this walk, though it is alive, active and listed.
            case oEAct::DeactivatesAndActivatesTheMiddle:
                pAmpoule->RequestDeactivate();
                pAmpoule->RequestActivate();
                break;
            case oEAct::DestroysTheMiddle:
                pMiddle->RemoveFromSpawner();
                break;
            case oEAct::DestroysItself:
                pNewest->RemoveFromSpawner();
                break;
            }
        };
        pNewest->m_oOrientationListeners.Connect(&fnAct, [](void* a_pAct, const oCQuaternion&) {
            // The act is taken out before it runs, so it happens once. The later calls of
            // FaceAmpoules turn the newest again, and without this they would repeat the act. The
            // test for an empty function is needed because calling one throws.
            if (auto* pAct = static_cast<std::function<void()>*>(a_pAct); *pAct)
                std::exchange(*pAct, nullptr)();
        });
        oWorld.m_oContext.FaceAmpoules(oCVec3(0.0f, 0.0f, 0.0f));
        EXPECT_FALSE(fnAct) << "the newest one's turn was heard";
        EXPECT_EQ(oWorld.m_oContext.GetAmpoules().GetCount(), c.m_uListed);
        // The oldest comes last in the walk, so its turn proves that the walk reached the end
        // whatever the act had done.
        EXPECT_TRUE(Turned(*pOldest));
        if (oMiddle.IsAlive())
            EXPECT_EQ(Turned(*pMiddle), c.m_bMiddleTurned);
        else
            EXPECT_FALSE(c.m_bMiddleTurned);
        EXPECT_EQ(oNewest.IsAlive(), c.m_eAct != oEAct::DestroysItself);
        if (pSpawned != nullptr)
        {
            // Its position (3, 0, -4) needs a turn of about 37 degrees, w about 0.949, so the
            // difference between waiting and having been turned is visible.
            EXPECT_FALSE(Turned(*pSpawned)) << "a new ampoule waits for the next frame";
            oWorld.m_oContext.FaceAmpoules(oCVec3(0.0f, 0.0f, 0.0f));
            EXPECT_TRUE(Turned(*pSpawned));
        }
        if (c.m_eAct == oEAct::DeactivatesAndActivatesTheMiddle)
        {
            oWorld.m_oContext.FaceAmpoules(oCVec3(0.0f, 0.0f, 0.0f));
            EXPECT_TRUE(Turned(*pMiddle)) << "listed again, it is turned at the next frame";
        }
    }
}

// --- Box detectors --------------------------------------------------------------

TEST(oSQ1EntityBox, HoldsItsFacesTurnsWithTheEntityAndAZeroAxisHoldsNothing)
{
    struct oSCase
    {
        const char* m_pName;
        oCQuaternion m_qOrientation;
        oCVec3 m_v3Scale;
        oCVec3 m_v3Point;
        bool m_bInside;
    };
    // Sine and cosine of 45 degrees, half of the quarter turn, as a quaternion holds the half
    // angle.
    const float s = std::sqrt(0.5f);
    const oCQuaternion qIdentity;
    // A quarter turn about y: the entity's x axis is world -z.
    const oCQuaternion qQuarter(0.0f, s, 0.0f, s);
    // Not a unit quaternion: its x row is exactly zero.
    const oCQuaternion qCollapsed(0.0f, 0.5f, 0.5f, 0.0f);
    // The entity stands at x = 10 and the default box reaches 0.5 to each side, faces included:
    // 10.5 is inside and 10.5001 is not. With scale 4 the reach is 2, so 11.9 is inside. Turned,
    // the long axis runs along world z: z = -1.9 is inside, and x = 11.9 is now 1.9 along the
    // entity's short axis and falls outside.
    const oSCase aCases[] = {
        {"centre", qIdentity, {1, 1, 1}, {10, 0, 0}, true},
        {"on the maximum x face", qIdentity, {1, 1, 1}, {10.5f, 0, 0}, true},
        {"on the minimum y face", qIdentity, {1, 1, 1}, {10, -0.5f, 0}, true},
        {"just past a face", qIdentity, {1, 1, 1}, {10.5001f, 0, 0}, false},
        {"scaled box", qIdentity, {4, 1, 1}, {11.9f, 0, 0}, true},
        {"turned: world z is entity x", qQuarter, {4, 1, 1}, {10, 0, -1.9f}, true},
        {"turned: world x is entity z", qQuarter, {4, 1, 1}, {11.9f, 0, 0}, false},
        {"scale 0 on x: the plane only", qIdentity, {0, 1, 1}, {10, 0, 0}, true},
        {"scale 0 on x: off the plane", qIdentity, {0, 1, 1}, {10.01f, 0, 0}, false},
        {"zero axes: not even the origin", qCollapsed, {1, 1, 1}, {10, 0, 0}, false},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        oCEntity oEntity;
        EXPECT_TRUE(oEntity.SetPosition(oCVec3(10.0f, 0.0f, 0.0f)));
        EXPECT_TRUE(oEntity.SetOrientation(r.m_qOrientation));
        EXPECT_TRUE(oEntity.SetScale(r.m_v3Scale));
        oSQ1EntityBox oBox;
        // Copies the entity's place, turn and scale into the box, so it must come after the three
        // setters above.
        oBox.Take(oEntity, oSQ1EntityBox::DefaultBox());
        EXPECT_EQ(oBox.Contains(r.m_v3Point), r.m_bInside);
    }
}

TEST(oCQ1EntityCpntGODetector, EntersAndLeavesByTheStateAtEachTestWithTheBoxTakenAtLinkTime)
{
    oSQ1EntityWorld oWorld;
    oCDummyGo oWatched;
    oWorld.m_pGo->m_mObjects["Watched"] = &oWatched;
    auto* pSettings = oWorld.Add<oCQ1EntityCpntGODetectorSettings>("Detector");
    pSettings->m_bActivatedOnStart = true;
    pSettings->m_pWatched.SetPath(oSStringRef("Watched"));
    // Both pickers name the same Door: entering activates the picked component and leaving
    // deactivates it, so the door's state follows the detector's.
    pSettings->m_oEnterPicker = CpntPicking("Door");
    pSettings->m_oExitPicker = CpntPicking("Door");
    oWorld.AddProbe("Door");
    oWatched.SetWorldPosition(oCVec3(0.0f, 0.0f, 0.0f));
    oCQ1EntitySpawnData oData;
    oCQ1Entity* pEntity = oWorld.Spawn(&oData);
    auto* pDetector = oWorld.Named<oCQ1EntityCpntGODetector>(pEntity, "Detector");
    ASSERT_EQ(pDetector->GetWatched(), &oWatched);
    oIEntityCpnt* pDoor = oWorld.Named(pEntity, "Door");
    // Already inside at the first test: the enter action.
    CpntPostUpdate(oWorld, 1.0f);
    EXPECT_TRUE(pDetector->IsInside());
    EXPECT_TRUE(pDoor->IsActive());
    // In and out between two tests is not seen.
    oWatched.SetWorldPosition(oCVec3(3.0f, 0.0f, 0.0f));
    // By the next update the object is back within 0.5 of the centre, so the test there finds the
    // same state as before and neither action runs.
    oWatched.SetWorldPosition(oCVec3(0.1f, 0.0f, 0.0f));
    CpntPostUpdate(oWorld, 2.0f);
    EXPECT_TRUE(pDoor->IsActive());
    // The entity moves: the box stays where the links found it.
    EXPECT_TRUE(pEntity->SetPosition(oCVec3(100.0f, 0.0f, 0.0f)));
    // The watched object is still at x = 0.1. If the box had moved with the entity to x = 100,
    // this update would count as leaving.
    CpntPostUpdate(oWorld, 3.0f);
    EXPECT_TRUE(pDetector->IsInside());
    // 3 is well past the half size of 0.5 around the old centre, so the leaving that follows is
    // caused by the object's move and not by the entity's.
    oWatched.SetWorldPosition(oCVec3(3.0f, 0.0f, 0.0f));
    CpntPostUpdate(oWorld, 4.0f);
    EXPECT_FALSE(pDetector->IsInside());
    EXPECT_FALSE(pDoor->IsActive());
}

namespace
{
// Records the placed boxes drawn: the frame's origin and the colour.
class oCCpntBoxRecorder : public oIDebugDrawer
{
public:
    // The base class leaves these to be defined, and the boxes arrive through DrawPlacedBox, so
    // they can stay empty.
    void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float) override {}
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override {}
    void DrawSphere(const oCVec3&, float, const oCColor&) override {}
    void DrawPlacedBox(const oCVec3&, const oCVec3&, const oCMatrix4& a_m4Frame, const oCColor& a_cColor) override
    {
        // Row 3 of the frame holds its translation, which is where the box is drawn.
        m_vOrigins.push_back(a_m4Frame.GetRow(3));
        m_vColours.push_back(a_cColor);
    }
    std::vector<oCVec3> m_vOrigins;
    std::vector<oCColor> m_vColours;
};
} // namespace

TEST(oCQ1EntityCpntGODetector, DrawsItsBoxWhereTheEntityIsNowGreenInsideRedOutsideAndOnlyWhileActive)
{
    oSQ1EntityWorld oWorld;
    oCDummyGo oWatched;
    oWorld.m_pGo->m_mObjects["Watched"] = &oWatched;
    auto* pSettings = oWorld.Add<oCQ1EntityCpntGODetectorSettings>("Detector");
    pSettings->m_bActivatedOnStart = true;
    pSettings->m_pWatched.SetPath(oSStringRef("Watched"));
    oWatched.SetWorldPosition(oCVec3(0.0f, 0.0f, 0.0f));
    oCQ1EntitySpawnData oData;
    oCQ1Entity* pEntity = oWorld.Spawn(&oData);
    auto* pDetector = oWorld.Named<oCQ1EntityCpntGODetector>(pEntity, "Detector");
    oCCpntBoxRecorder oDrawer;
    // Drawn before the first test, so it is red although the object stands at the centre: the
    // colour shows the result of the last test and is not worked out while drawing.
    pDetector->DebugDraw(oDrawer, false, false);
    CpntPostUpdate(oWorld, 1.0f);
    EXPECT_TRUE(pEntity->SetPosition(oCVec3(5.0f, 0.0f, 0.0f)));
    // The test has run and found the object inside, so the box is green. It is drawn at the
    // entity's new x = 5, while the area tested stays where the links found it.
    pDetector->DebugDraw(oDrawer, false, false);
    pDetector->RequestDeactivate();
    pDetector->DebugDraw(oDrawer, false, false);
    // Three calls but two boxes: the third came after the deactivation and drew nothing.
    ASSERT_EQ(oDrawer.m_vColours.size(), 2u);
    EXPECT_EQ(oDrawer.m_vColours[0].m_fR, 1.0f);
    EXPECT_EQ(oDrawer.m_vColours[1].m_fG, 0.5f);
    EXPECT_EQ(oDrawer.m_vOrigins[1], oCVec3(5.0f, 0.0f, 0.0f));
}

// --- Checkpoint area ------------------------------------------------------------

namespace
{
// Opens up the level number and the level's objects, so that a test can build a level by hand
// instead of loading one.
class oCCpntCheckpointManager : public CKTorvikGameManager
{
public:
    void SetLevelNumber(int a_iLevel) { m_i32NumLevel = a_iLevel; }
    void SetLevelObject(int a_iIndex, IKBaseClass* a_pObject) { m_apLevelObjects[a_iIndex] = a_pObject; }
};

// A level root group with the checkpoint group under a first child group,
// whose first hook is a checkpoint stone of checkpoint 2; level 3.
class oCQ1CheckpointTest : public KSceneTest
{
protected:
    // The checkpoint is found by a walk: level object 0, its first child, that group's first
    // child, and then the first hook. m_oOther is in between because the checkpoint group is
    // looked for one step below the root's first child.
    void SetUp() override
    {
        KSceneTest::SetUp();
        oGetLegacyYellowPages()->SetLevel(&m_oLevel);
        ASSERT_EQ(1, m_oManager.Init());
        m_oManager.SetLevelNumber(3);
        m_oManager.SetLevelObject(0, &m_oRoot);
        m_oRoot.m_pFirstChild = &m_oOther;
        m_oOther.m_pFirstChild = &m_oGroup;
        m_oGroup.m_pFirstHook = &m_oStone;
        m_oStone.m_u8CheckpointId = 2;
        m_oManager.m_f32PlayTime = 150.0f;
        oCQ1LevelFlow::oSHooks oHooks;
        // Replaces the real save by a count. The hook takes a plain function, so the lambda cannot
        // capture anything and the counter has to be static.
        oHooks.m_pfnSaveSlot0 = [](bool) { ++s_iSaves; };
        oCQ1LevelFlow::Get().SetHooks(oHooks);
        s_iSaves = 0;
    }
    // The level flow and the yellow pages outlive the fixture, so the level pointer and the hooks
    // have to be put back. The links between the members are undone first, so that no group still
    // points at another when they are destroyed.
    void TearDown() override
    {
        m_oGroup.m_pFirstHook = nullptr;
        m_oOther.m_pFirstChild = nullptr;
        m_oRoot.m_pFirstChild = nullptr;
        m_oManager.SetLevelObject(0, nullptr);
        m_oManager.Shutdown();
        oGetLegacyYellowPages()->SetLevel(nullptr);
        oCQ1LevelFlow::Get().SetHooks(oCQ1LevelFlow::GetDefaultHooks());
        KSceneTest::TearDown();
    }
    CKTorvikPlayer& Player() { return *m_oManager.GetCurrentPlayer(); }

    static int s_iSaves;
    KLevelSectorTable m_oLevel;
    oCCpntCheckpointManager m_oManager;
    CKGrpLight m_oRoot;
    CKGrpLight m_oOther;
    CKGrpTorvikCheckpoint m_oGroup;
    CKHkTorvikCheckpoint m_oStone;
};
int oCQ1CheckpointTest::s_iSaves = 0;
} // namespace

// The auto-save timer belongs to the shared level flow and may still be running from an earlier
// test. What is saved therefore depends on its state at the start, while the recording of the
// checkpoint does not.
TEST_F(oCQ1CheckpointTest, ReachingRecordsTheCheckpointAndSavesOnlyOnceTheTimerHasRunOut)
{
    // The first reach saves and starts the timer; a second while it runs
    // is recorded only.
    const bool bTimerRan = oCQ1LevelFlow::Get().GetAutoSaveTimer() > 0.0f;
    const oEQ1CheckpointReach eFirst = oReachQ1LegacyCheckpoint(&m_oManager);
    EXPECT_TRUE(m_oManager.IsCheckpointReached(3, 2));
    EXPECT_EQ(Player().m_iLastCheckpoint, 2);
    // 150 seconds of play are 2 whole minutes, with the rest dropped; the 200 seconds further down
    // give 3.
    EXPECT_EQ(Player().m_uPlayMinutes, 2u);
    if (!bTimerRan)
    {
        EXPECT_EQ(eFirst, oEQ1CheckpointReach::Saved);
        EXPECT_EQ(s_iSaves, 1);
    }
    // The second checkpoint has a lower number than the first. The player's last checkpoint still
    // changes from 2 to 1, so it is the latest one reached and not the highest.
    m_oStone.m_u8CheckpointId = 1;
    m_oManager.m_f32PlayTime = 200.0f;
    EXPECT_EQ(oReachQ1LegacyCheckpoint(&m_oManager), oEQ1CheckpointReach::Recorded);
    EXPECT_TRUE(m_oManager.IsCheckpointReached(3, 1));
    EXPECT_EQ(Player().m_iLastCheckpoint, 1);
    EXPECT_EQ(Player().m_uPlayMinutes, 3u);
    // With the timer free at the start there was one save, from the first reach. With it running
    // there was none.
    EXPECT_EQ(s_iSaves, bTimerRan ? 0 : 1);
}

TEST_F(oCQ1CheckpointTest, NoGroupNoStoneNoCheckpointOrALevelOutsideTheChaptersReachesNothing)
{
    struct oSCase
    {
        const char* m_pName;
        int m_iLevel;
        bool m_bGroup, m_bStone;
        std::uint8_t m_uId;
    };
    // One thing is spoiled in each row and the rest stays valid, so a row fails through its own
    // reason. Levels 0, 7 and 8 have a group, a stone and a good number, and are turned away for
    // the level alone.
    for (const oSCase& r : {oSCase{"no group", 3, false, true, 2}, oSCase{"no stone", 3, true, false, 2},
                            oSCase{"no checkpoint", 3, true, true, CKHkTorvikCheckpoint::NoCheckpoint},
                            oSCase{"intro", 0, true, true, 2}, oSCase{"map", 7, true, true, 2},
                            oSCase{"epilogue", 8, true, true, 2}})
    {
        SCOPED_TRACE(r.m_pName);
        m_oManager.SetLevelNumber(r.m_iLevel);
        m_oOther.m_pFirstChild = r.m_bGroup ? &m_oGroup : nullptr;
        m_oGroup.m_pFirstHook = r.m_bStone ? &m_oStone : nullptr;
        m_oStone.m_u8CheckpointId = r.m_uId;
        // Set to -1 in each pass, so that a checkpoint recorded by mistake would show as a change.
        Player().m_iLastCheckpoint = -1;
        EXPECT_EQ(oReachQ1LegacyCheckpoint(&m_oManager), oEQ1CheckpointReach::Nothing);
        EXPECT_EQ(Player().m_iLastCheckpoint, -1);
        EXPECT_FALSE(m_oManager.IsCheckpointReached(r.m_iLevel, 2));
        EXPECT_EQ(s_iSaves, 0);
    }
    EXPECT_EQ(oReachQ1LegacyCheckpoint(nullptr), oEQ1CheckpointReach::Nothing);
}

TEST_F(oCQ1CheckpointTest, TheAreaReachesTheCheckpointOncePerEntry)
{
    // The area gets the manager from the yellow pages when the marker enters, so it has to be
    // registered first. It is taken out at the end because the fixture destroys the manager.
    oGetLegacyYellowPages()->SetGameManager(&m_oManager);
    oSQ1EntityWorld oWorld;
    oCDummyGo oMarker;
    oWorld.m_pGo->m_mObjects["Marker"] = &oMarker;
    auto* pSettings = oWorld.Add<oCQ1EntityCpntCheckPointAreaSettings>("Checkpoint");
    pSettings->m_bActivatedOnStart = true;
    pSettings->m_pWatched.SetPath(oSStringRef("Marker"));
    oMarker.SetWorldPosition(oCVec3(5.0f, 0.0f, 0.0f));
    oCQ1EntitySpawnData oData;
    oCQ1Entity* pEntity = oWorld.Spawn(&oData);
    auto* pArea = oWorld.Named<oCQ1EntityCpntCheckPointArea>(pEntity, "Checkpoint");
    ASSERT_EQ(pArea->GetWatched(), &oMarker);
    EXPECT_EQ(pArea->GetCheckpointValue().GetValue().GetTag(), oCEntityValueUnion::oEType::Int);
    CpntPostUpdate(oWorld, 1.0f);
    EXPECT_EQ(Player().m_iLastCheckpoint, -1);
    oMarker.SetWorldPosition(oCVec3(0.0f, 0.0f, 0.0f));
    CpntPostUpdate(oWorld, 2.0f);
    // Saved and Recorded are both right here, depending on whether the shared timer is still
    // running; what matters is that the checkpoint was reached.
    EXPECT_NE(pArea->GetLastReach(), oEQ1CheckpointReach::Nothing);
    EXPECT_EQ(Player().m_iLastCheckpoint, 2);
    // Staying inside does nothing; leaving and entering again reaches again.
    Player().m_iLastCheckpoint = -1;
    // The last checkpoint was set back to -1 while the marker stayed inside. It keeps that value
    // through this update, because being inside is no new entry.
    CpntPostUpdate(oWorld, 3.0f);
    EXPECT_EQ(Player().m_iLastCheckpoint, -1);
    oMarker.SetWorldPosition(oCVec3(5.0f, 0.0f, 0.0f));
    // This update in between is needed: the area compares the states at its updates, so going out
    // and back in without one would not count as a new entry.
    CpntPostUpdate(oWorld, 4.0f);
    oMarker.SetWorldPosition(oCVec3(0.0f, 0.0f, 0.0f));
    CpntPostUpdate(oWorld, 5.0f);
    EXPECT_EQ(Player().m_iLastCheckpoint, 2);
    pEntity->RemoveFromSpawner();
    oGetLegacyYellowPages()->SetGameManager(nullptr);
}
