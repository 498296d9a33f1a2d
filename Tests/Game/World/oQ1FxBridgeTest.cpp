// The legacy effects' data records, their lookup in the effect levels and
// the effect-update component.

#include "Game/World/oCQ1EntityCpntKFxUpdate.h"

#include "Engine/Entities/Visual/oCEntityCpntFx.h"
#include "Engine/Vfx/Effects/oCScheduledVfx.h"
#include "Engine/Vfx/Effects/oCVFxSettingsGo.h"
#include "Engine/Vfx/Effects/oIScheduledVfxRuntime.h"
#include "Engine/Vfx/Effects/oIScheduledVfxSettings.h"
#include "Game/World/oCQ1KFxData.h"
#include "Game/World/oQ1EntityBridge.h"
#include "Game/World/oQ1FxBridge.h"
#include "Game/World/oQ1ShadowBridge.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/oCTapeSerializer.h"
#include "Game/World/oCQ1EntityCpntCheckPointArea.h"
#include "Game/World/oCQ1EntityCpntHero.h"
#include "Tools/SampleData/oSampleRemasterEntities.h"
#include "Engine/Entities/oCEntitySettingsGo.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Game/World/oCQ1EntitySpawnData.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/CTimeManager.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Scene/Effects/KFxGameLayer.h"
#include "Legacy/Scene/Shadows/KShadowGameLayer.h"
#include "oQ1EntityTestKit.h"

#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Entities/Visual/oCEntityCpntShaderParam.h"
#include "Engine/Render/Resources/Shaders/oIShaderParam.h"
#include "Engine/Render/Pipeline/oCRenderSettingsGo.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Game/World/oCQ1EntityCpntSky.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dNode.h"
#include "Engine/Entities/Visual/oCEntityCpntOmniLight.h"
#include "Game/World/oCQ1EntityCpntAmpoule.h"
#include "Game/World/oQ1LightBridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace oQ1EntityTestKit;

namespace
{
// A tape whose class table is filled by hand, so that a recording made with the present layout can
// be read back as if a lower minor version had written it.
class oCFxVersionTape : public oCTapeSerializer
{
public:
    // Call this after writing and before StartReading, once for each class whose version the
    // reader asks for. The major version is fixed at 1, and the index is rebuilt after each entry
    // so that lookups see the entry just added.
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

// Effect levels of a scene: each a named empty level holding templates
// (entity settings objects) and data records under their keys.
struct oSFxLevels
{
    // The scene's level manager makes the levels, so the pointers handed out by Level, AddTemplate
    // and AddData are only for use while this object lives.
    oCGameScene m_oScene;

    // The key is set after creation because an empty level has no path to be looked up by. The
    // tests use both "Fx/" and "Levels/" as the folder and find the levels either way, so it is
    // the file name, such as "FxLvl03.level.ot", that ties a level to its number.
    oSLoadedLevel* Level(const char* a_pPath)
    {
        oSLoadedLevel* p = m_oScene.GetLevelManager().CreateEmptyLevel();
        p->m_oKey.Set(oSStringRef("Levels"), oSStringRef(a_pPath));
        return p;
    }
    // A template is found under its object name, so the name must be the whole key, "Torch - (1)".
    // AddData differs: there the name and the number are stored apart, and the record's key is
    // formed from the two.
    static oCEntitySettingsGo* AddTemplate(oSLoadedLevel* a_pLevel, const char* a_pKey)
    {
        auto* p = oMetaNew<oCEntitySettingsGo>();
        p->SetName(oCString(a_pKey));
        a_pLevel->m_oLevel.AddObject(p);
        return p;
    }
    static oCQ1KFxData* AddData(oSLoadedLevel* a_pLevel, const char* a_pName, std::uint32_t a_uId)
    {
        auto* p = oMetaNew<oCQ1KFxData>();
        p->m_sName = oCString(a_pName);
        p->m_uIdentifier = a_uId;
        a_pLevel->m_oLevel.AddOwnedObject(p);
        return p;
    }
};

// An effect description whose runtimes count their starts and stops.
class oCCountedVfx : public oIScheduledVfxSettings
{
public:
    // The counts belong to the description and not to a runtime, so a test can still read them
    // after the instances, the components or the whole entity have gone.
    struct oSCounts
    {
        int m_iStarts = 0;
        int m_iSoftStops = 0;
        int m_iKills = 0;
        // Run once, at the next start.
        std::function<void()> m_fnOnStart;
    };
    // Each runtime holds a bare pointer to its description's counts, so the description has to
    // outlive every runtime made from it. The member order of oSEmittingEntity sees to that.
    class oCRuntime : public oIScheduledVfxRuntime
    {
    public:
        explicit oCRuntime(oSCounts* a_p) : m_p(a_p) {}
        void AttachToNode(oCBasic3dGraphNode*) override {}
        void DetachFromNode() override {}
        void Start() override
        {
            ++m_p->m_iStarts;
            // The function is moved out of the member before it runs. A start nested inside it
            // therefore finds the member empty and does not run it twice, and the closure stays
            // alive on the stack whatever it destroys. Nothing of this runtime is read after the
            // call, since the call may have freed it.
            if (std::function<void()> fn = std::exchange(m_p->m_fnOnStart, nullptr))
                fn();
        }
        // An immediate stop counts as a kill, any other as a soft stop. The tests use the
        // difference to tell a stop that takes the particles away from one that lets them fade.
        void Stop(bool a_bImmediate) override { ++(a_bImmediate ? m_p->m_iKills : m_p->m_iSoftStops); }
        oSCounts* m_p;
    };
    // The method is const, hence the mutable counts. It adds one runtime for each call, so one
    // start in the counts is one emission; the new object is handed to the caller and not freed
    // here.
    void CreateRuntimes(oCTVector<oIScheduledVfxRuntime*>& a_rOut) const override
    {
        a_rOut.Add(new oCRuntime(&m_oCounts));
    }
    mutable oSCounts m_oCounts;
};

// Three effect objects "Fx0" to "Fx2", each with its own counted
// description; an entity whose "Effect" has one set-up on each and whose
// "Update" picks it. The effects outlive the entity world.
struct oSEmittingEntity
{
    // Members are destroyed from the last to the first, so the order of these declarations
    // matters: the entity world goes first, then the legacy object its components point to, then
    // the effects with their instances, and the descriptions with the counts last.
    oCCountedVfx m_aoDescriptions[3];
    oCVFxSettingsGo m_aoEffects[3];
    oCLegacyTestObject m_oFx{oCQ1EntityCpntKFxUpdate::FxObjectClassWord};
    oSQ1EntityWorld m_oWorld;
    oCQ1EntityCpntKFxUpdateSettings* m_pSettings = nullptr;
    oCEntityCpntFxSettings* m_pFxSettings = nullptr;
    oCQ1Entity* m_pEntity = nullptr;

    // Builds the template without registering anything, so a test can still change m_pSettings
    // before Spawn. The picker may name "Effect" before that component is added, because it holds
    // only the hash of the name. The effect is not activated on start, so the emissions counted
    // come from firings alone.
    oSEmittingEntity()
    {
        m_pSettings = m_oWorld.Add<oCQ1EntityCpntKFxUpdateSettings>("Update");
        m_pSettings->m_oFxPicker.m_sSelection = oCHashId(oSStringRef("Effect"));
        auto* pFx = m_oWorld.Add<oCEntityCpntFxSettings>("Effect");
        m_pFxSettings = pFx;
        pFx->m_bActivatedOnStart = false;
        for (int i = 0; i < 3; ++i)
        {
            const std::string sName = "Fx" + std::to_string(i);
            m_aoEffects[i].SetName(oCString(sName.c_str()));
            m_aoEffects[i].SetVfxSettings(&m_aoDescriptions[i]);
            // The set-up stores only a path. This entry lets the template object's FindGo answer
            // it with the effect of the same name; without it the set-up would have no effect to
            // play.
            m_oWorld.m_pGo->m_mObjects[sName] = &m_aoEffects[i];
            auto* pSetup = oMetaNew<oCEntityCpntFxSetup>();
            pSetup->m_oEffect.SetPath(oSStringRef(sName.c_str()));
            pFx->AddSetup(pSetup);
        }
    }
    // Runs before the members are destroyed, so the effects are unregistered while the entity
    // world still stands. The check is needed because a test may never have registered them, or
    // may have unregistered one itself.
    ~oSEmittingEntity()
    {
        for (oCVFxSettingsGo& r : m_aoEffects)
            if (r.IsRegistered())
                r.GameUnregister();
    }
    // The effects are registered before the world, since registering the template and spawning the
    // entity make the set-ups look for them. The spawn data may live on the stack, but the legacy
    // object in it must be a member: the update component keeps pointing to it after the spawn.
    void Spawn()
    {
        for (oCVFxSettingsGo& r : m_aoEffects)
            r.GameRegister();
        oCQ1EntitySpawnData oData;
        oData.m_pLegacyObject = &m_oFx;
        m_pEntity = m_oWorld.Spawn(&oData);
    }
    // Looks the component up by name at each call and dereferences the result, so it may be used
    // only after Spawn and while the entity and its components live. Fx and Playing have the same
    // condition.
    oCQ1EntityCpntKFxUpdate& Update() const { return *m_oWorld.Named<oCQ1EntityCpntKFxUpdate>(m_pEntity, "Update"); }
    oCEntityCpntFx& Fx() const { return *m_oWorld.Named<oCEntityCpntFx>(m_pEntity, "Effect"); }
    int Starts(int a_i) const { return m_aoDescriptions[a_i].m_oCounts.m_iStarts; }
    // The list belongs to the runtime set-up, so a reference to it must not be kept across a
    // rebuild of the set-ups. New instances are added at the end: the last element is the newest
    // emission.
    const oCTVector<oCScheduledVfx*>& Playing(int a_i) const { return Fx().GetSetupRt(a_i)->GetInstances(); }
};
} // namespace

// Pins the order of the stored values. The format has no names to match by, so a field moved,
// added or dropped in Serialize would shift all that follows; the counts and indexes here would
// then fail.
TEST(oCQ1KFxData, StoresItsValuesByPositionWithValueATwiceAndAFixedArrayOfEight)
{
    oCQ1KFxData oOut;
    oOut.m_sName = oCString("Torch");
    oOut.m_uIdentifier = 42;
    oOut.m_fValueA = 0.5f;
    oOut.m_av4Array[7] = oCVec4(1.0f, 2.0f, 3.0f, 4.0f);
    oCTapeSerializer oTape;
    ASSERT_TRUE(oOut.Serialize(oTape));
    std::vector<double> vFloats;
    std::vector<std::string> vStrings;
    for (const oCTapeSerializer::oSItem& r : oTape.m_vTape)
        if (r.m_eKind == oCTapeSerializer::Float)
            vFloats.push_back(r.m_dValue);
        else if (r.m_eKind == oCTapeSerializer::String)
            vStrings.push_back(r.m_sText);
    EXPECT_EQ(vStrings, (std::vector<std::string>{"Torch", ""}));
    // Floats: 6 and 7 (3 + 3), 8, 9, 12-15 (4), 16, 17 (3 + 3), 18 (2), the
    // first colour (4, ones), 20, value A, 24, value A again, 27, 29 and 30
    // (2 + 2), two colours (4 + 4, ones), 35 (2), the array (8 x 4).
    ASSERT_EQ(vFloats.size(), 3u + 3 + 2 + 4 + 3 + 3 + 2 + 4 + 1 + 1 + 1 + 1 + 1 + 2 + 2 + 4 + 4 + 2 + 32);
    // Twenty floats come before the first colour (3 + 3 + 2 + 4 + 3 + 3 + 2), which puts it at
    // indexes 20 to 23. Index 24 holds field 20, so value A is at 25 and, with field 24 between,
    // again at 27.
    EXPECT_EQ(std::vector<double>(vFloats.begin() + 20, vFloats.begin() + 24), (std::vector<double>(4, 1.0)));
    EXPECT_EQ(vFloats[25], 0.5); // value A
    EXPECT_EQ(vFloats[27], 0.5); // value A again
    // The array is stored last and in full, all eight vectors whatever was set, so the final float
    // is the fourth part of element 7.
    EXPECT_EQ(vFloats.back(), 4.0);
    oTape.StartReading();
    oCQ1KFxData oIn;
    ASSERT_TRUE(oIn.Serialize(oTape));
    EXPECT_EQ(oIn.m_uIdentifier, 42u);
    EXPECT_EQ(oIn.m_u36, 1u);
    EXPECT_EQ(oIn.m_i37, 4);
    EXPECT_EQ(oIn.m_av4Array[7].m_fZ, 3.0f);
    oCString sLabel;
    oIn.AppendLabel(sLabel);
    // The label has the form "name - (number)", the same as the keys that templates and records
    // are looked up by.
    EXPECT_STREQ(sLabel.GetText(), "Torch - (42)");
}

// "Torch - (1)" stands in both the common level and level 3. The results are compared as pointers,
// which is the only way to tell which of the two equal entries was found.
TEST(oQ1FxBridge, FindsTemplatesAndDataInTheCommonLevelFirstThenInTheLevelsOwn)
{
    oSFxLevels oLevels;
    oSLoadedLevel* pCommon = oLevels.Level("Fx/FxCommon.level.ot");
    oSLoadedLevel* pOwn = oLevels.Level("Fx/FxLvl03.level.ot");
    oSLoadedLevel* pOther = oLevels.Level("Fx/FxLvl04.level.ot");
    oCEntitySettingsGo* pCommonTorch = oSFxLevels::AddTemplate(pCommon, "Torch - (1)");
    oSFxLevels::AddTemplate(pOwn, "Torch - (1)");
    // The template's name is already in the folded spelling while the record below keeps the raw
    // one, yet the single key "Fog/Cave\xE9 - (2)" has to find both. In these literals a hex
    // escape takes in every hex digit after it, so \xE9 must be followed by a space or the end of
    // the string.
    oCEntitySettingsGo* pOwnFog = oSFxLevels::AddTemplate(pOwn, "Fog\\Cavee - (2)");
    oSFxLevels::AddTemplate(pOther, "Spark - (3)");
    oCQ1KFxData* pCommonData = oSFxLevels::AddData(pCommon, "Torch", 1);
    oSFxLevels::AddData(pOwn, "Torch", 1);
    oCQ1KFxData* pOwnData = oSFxLevels::AddData(pOwn, "Fog/Cave\xE9", 2);
    const oSLevelManager& rLevels = oLevels.m_oScene.GetLevelManager();

    struct oSCase
    {
        const char* m_pKey;
        oCEntitySettings* m_pTemplate;
        oCQ1KFxData* m_pData;
    };
    // Each key is asked for in level 3. "Fog/Cave\xE9 - (2)" folds to "Fog\Cavee - (2)" and
    // matches. "Fog/Cave' - (2)" folds to a name with two spaces before the dash, which no entry
    // has. The lower-case key fails because folding does not touch the case.
    const oSCase aCases[] = {
        {"Torch - (1)", &pCommonTorch->GetSettings(), pCommonData},
        // "/" reads "\", e-acute "e", an apostrophe a space; the case stays.
        {"Fog/Cave\xE9 - (2)", &pOwnFog->GetSettings(), pOwnData},
        {"Fog/Cave' - (2)", nullptr, nullptr},
        {"fog/cave\xE9 - (2)", nullptr, nullptr},
        // Another level's effects are not this level's.
        {"Spark - (3)", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pKey);
        EXPECT_EQ(oFindQ1FxSettings(rLevels, 3, r.m_pKey), r.m_pTemplate);
        EXPECT_EQ(oFindQ1KFxData(rLevels, 3, r.m_pKey), r.m_pData);
    }
    // Without a level of its own only the common level answers.
    EXPECT_EQ(oFindQ1FxSettings(rLevels, 9, "Fog/Cave\xE9 - (2)"), nullptr);
    // A negative number means no level of its own, and the common level is still searched.
    EXPECT_EQ(oFindQ1FxSettings(rLevels, -1, "Torch - (1)"), &pCommonTorch->GetSettings());
    // Without a current game scene nothing is found.
    EXPECT_EQ(GetKFxData("Torch", 1), nullptr);
}

// Each minor version added one value: 1.0 has none of the three, 1.1 the first flag, 1.2 the
// second flag and 1.3 the stop delay. A value the file's version lacks must keep its default,
// false or 0.
TEST(oCQ1EntityCpntKFxUpdateSettings, AFileOfVersionOneOneReadsTheFirstFlagOnly)
{
    oCQ1EntityCpntKFxUpdateSettings oOut;
    oOut.m_bKeepPlayingFirst = true;
    oOut.m_bKeepPlayingSecond = true;
    oOut.m_fStopDelay = 2.0f;
    // The recording holds all the values in each round and only the version in the class table
    // changes. What a lower version does not know is simply left unread on the tape.
    for (const std::uint16_t uMinor : {0, 1, 2, 3})
    {
        SCOPED_TRACE(uMinor);
        oCFxVersionTape oTape;
        ASSERT_TRUE(oOut.Serialize(oTape));
        oTape.SetVersion(oCQ1EntityCpntKFxUpdateSettings::ClassId, uMinor);
        // The base class reads its own part under its own version. It is entered at its present
        // version so that its values are read in full and the derived values after them start at
        // the right place.
        oTape.SetVersion(oIEntityCpntSettings::ClassId, oIEntityCpntSettings::VersionMinor);
        oTape.StartReading();
        oCQ1EntityCpntKFxUpdateSettings oIn;
        ASSERT_TRUE(oIn.Serialize(oTape));
        EXPECT_EQ(oIn.m_bKeepPlayingFirst, uMinor >= 1);
        EXPECT_EQ(oIn.m_bKeepPlayingSecond, uMinor >= 2);
        EXPECT_EQ(oIn.m_fStopDelay, uMinor >= 3 ? 2.0f : 0.0f);
    }
}

// A stop waits until the time since the request is greater than the delay; being equal is not
// enough.
TEST(oCQ1EntityCpntKFxUpdate, APendingStopEndsOnceItsDelayHasPassed)
{
    struct oSCase
    {
        float m_fDelay;
        float m_fQueuedAt;
        std::vector<float> m_vfUpdates;
        std::size_t m_uEndsAt; // index of the update that ends it (size: never)
    };
    // With delay 0.5 and a request at 1.0, the update at 1.02 has waited 0.02 and the one at 1.5
    // exactly 0.5, so both leave it pending; 1.52 ends it, index 2. In the last case the latest
    // update has waited 0.4, so the index equals the number of updates and means never.
    const oSCase aCases[] = {
        // A delay of 0 ends at the first post-update after the request.
        {0.0f, 1.0f, {1.0f, 1.02f}, 1},
        {0.5f, 1.0f, {1.02f, 1.5f, 1.52f}, 2},
        {0.5f, 1.0f, {1.2f, 1.4f}, 2},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_fDelay);
        // The legacy effect outlives its entity.
        oCLegacyTestObject oFx(oCQ1EntityCpntKFxUpdate::FxObjectClassWord);
        oSQ1EntityWorld oWorld;
        auto* pSettings = oWorld.Add<oCQ1EntityCpntKFxUpdateSettings>("Update");
        pSettings->m_fStopDelay = r.m_fDelay;
        pSettings->m_oFxPicker.m_sSelection = oCHashId(oSStringRef("Effect"));
        oWorld.Add<oCEntityCpntFxSettings>("Effect")->m_bActivatedOnStart = false;
        oCQ1EntitySpawnData oData;
        oData.m_pLegacyObject = &oFx;
        oCQ1Entity* pEntity = oWorld.Spawn(&oData);
        auto* pUpdate = oWorld.Named<oCQ1EntityCpntKFxUpdate>(pEntity, "Update");
        ASSERT_TRUE(pUpdate->IsRegistered());
        EXPECT_EQ(pUpdate->GetLegacyFx(), &oFx);
        EXPECT_EQ(pUpdate->GetFxCpnt(), oWorld.Named(pEntity, "Effect"));
        // This run comes before the request because QueueKFxStop takes its firing time from the
        // scheduler's latest run, not from a clock of its own. Without it the delay would be
        // counted from another time than m_fQueuedAt.
        EXPECT_TRUE(oWorld.m_oContext.m_oPostScheduler.Run(oSTime{0.02f, r.m_fQueuedAt}));
        pUpdate->QueueKFxStop(true);
        EXPECT_EQ(pUpdate->GetFireTime(), r.m_fQueuedAt);
        for (std::size_t u = 0; u < r.m_vfUpdates.size(); ++u)
        {
            EXPECT_TRUE(oWorld.m_oContext.m_oPostScheduler.Run(oSTime{0.02f, r.m_vfUpdates[u]}));
            EXPECT_EQ(pUpdate->IsPending(), u < r.m_uEndsAt) << u;
        }
        EXPECT_EQ(pUpdate->GetStops(), r.m_uEndsAt < r.m_vfUpdates.size() ? 1u : 0u);
    }
}

// Two update components share one entity: one picks an effect that exists, the other a name
// nothing has. The spawn data carries no legacy object, which keeps both out of the post-update
// but does not prevent firing by hand.
TEST(oCQ1EntityCpntKFxUpdate, FiringsNeedTheEffectComponentAndActivationReachesIt)
{
    oSQ1EntityWorld oWorld;
    auto* pWith = oWorld.Add<oCQ1EntityCpntKFxUpdateSettings>("With");
    pWith->m_oFxPicker.m_sSelection = oCHashId(oSStringRef("Effect"));
    auto* pWithout = oWorld.Add<oCQ1EntityCpntKFxUpdateSettings>("Without");
    pWithout->m_oFxPicker.m_sSelection = oCHashId(oSStringRef("Missing"));
    oWorld.Add<oCEntityCpntFxSettings>("Effect")->m_bActivatedOnStart = false;
    oCQ1EntitySpawnData oData;
    oCQ1Entity* pEntity = oWorld.Spawn(&oData);
    auto* pWithCpnt = oWorld.Named<oCQ1EntityCpntKFxUpdate>(pEntity, "With");
    auto* pWithoutCpnt = oWorld.Named<oCQ1EntityCpntKFxUpdate>(pEntity, "Without");
    // No legacy effect: not registered for the post-update.
    EXPECT_FALSE(pWithCpnt->IsRegistered());
    // The answer tells whether the component still lives, not whether anything was emitted. With
    // no effect component picked it is therefore true, while the number of firings stays 0.
    EXPECT_TRUE(pWithoutCpnt->FireKFxUpdate());
    EXPECT_EQ(pWithoutCpnt->GetFirings(), 0u);
    EXPECT_FALSE(pWithoutCpnt->IsFiredByLegacy());
    // The effect's activations, heard on its activated output (an Fx
    // without set-ups deactivates again at once).
    struct oSActivations
    {
        int m_iCount = 0;
        // Counts only the changes to true. An effect without set-ups reports true and then false
        // within one activation, so counting every call would give 2 where one activation took
        // place.
        static void On(void* a_p, const oCEntityValueUnion& a_rValue)
        {
            if (a_rValue.AsBool())
                ++static_cast<oSActivations*>(a_p)->m_iCount;
        }
    } oActivations;
    oCEntityCpntValuePicker oActivated;
    oActivated.SetSource(oCHashId(oSStringRef("Effect")), 0xFD2832A);
    oActivated.m_oDefaultValue.SetBool(false);
    oCEntityCpntValueListener oListener;
    oListener.BindWithHandler(pEntity, &oActivations, &oSActivations::On, oActivated);
    pWithCpnt->RequestActivate();
    EXPECT_EQ(oActivations.m_iCount, 1);
    pWithCpnt->RequestDeactivate();
    EXPECT_FALSE(oWorld.Named(pEntity, "Effect")->IsActive());
    EXPECT_TRUE(pWithCpnt->FireKFxUpdate());
    EXPECT_TRUE(pWithCpnt->FireKFxUpdate());
    // After these two firings the component counts as fired by the legacy effect. The activation
    // that follows must not reach the effect component, or the same effect would be started from
    // two sides.
    EXPECT_EQ(pWithCpnt->GetFirings(), 2u);
    // Fired by the legacy effect, its activation leaves the effect alone.
    pWithCpnt->RequestActivate();
    EXPECT_EQ(oActivations.m_iCount, 1);
    // The listener is taken off while the entity and the counter it reports to still exist.
    // Otherwise the despawn when the world ends could still call it.
    oListener.Unbind();
}

// The legacy clock comes from the pages' time manager's time: a firing and
// a deactivation keep its real time; without a time the clock is 0.
TEST(oCQ1EntityCpntKFxUpdate, AFiringKeepsTheRealTimeOfThePagesTimeManager)
{
    // The core objects are shared by the whole test program. They are made only if nobody has made
    // them yet, and destroyed at the end only if they were made here.
    const bool bMadeCore = oGetLegacyYellowPages() == nullptr;
    if (bMadeCore)
        CreateCoreSingletons();
    CKYellowPages* pPages = oGetLegacyYellowPages();
    ASSERT_NE(pPages, nullptr);
    // Kept so that the pages can be given their former manager back. oManager lives on this stack,
    // and the pages must not point to it after the test.
    void* pKept = pPages->GetTimeManager();
    CKTime oTime;
    oTime.Init(nullptr);
    oTime.Start();
    CTimeManager oManager;
    oManager.SetTime(&oTime);
    {
        // The inner block makes the entity world end before the core objects are destroyed, so no
        // component can ask for the clock after it has gone.
        oSQ1EntityWorld oWorld;
        oWorld.Add<oCQ1EntityCpntKFxUpdateSettings>("Update")->m_oFxPicker.m_sSelection =
            oCHashId(oSStringRef("Effect"));
        oWorld.Add<oCEntityCpntFxSettings>("Effect")->m_bActivatedOnStart = false;
        oCQ1EntitySpawnData oData;
        oCQ1Entity* pEntity = oWorld.Spawn(&oData);
        auto* pUpdate = oWorld.Named<oCQ1EntityCpntKFxUpdate>(pEntity, "Update");
        for (const bool bTime : {true, false})
        {
            SCOPED_TRACE(bTime ? "a time" : "no time");
            pPages->SetTimeManager(&oManager);
            oManager.SetTime(bTime ? &oTime : nullptr);
            // The real time is in seconds and the component keeps whole milliseconds: 0.0125 s
            // becomes 12. The time is read before and after the firing with the same conversion,
            // so the kept value must lie between the two whatever the machine's speed.
            const std::int32_t iBefore = std::int32_t(oTime.GetRealTime() * 1000.0f);
            EXPECT_TRUE(pUpdate->FireKFxUpdate());
            const std::int32_t iAfter = std::int32_t(oTime.GetRealTime() * 1000.0f);
            // A missing time does not hold the firing back: it is counted all the same and only
            // its time is 0.
            EXPECT_EQ(pUpdate->GetFirings(), bTime ? 1u : 2u);
            if (bTime)
            {
                EXPECT_GE(pUpdate->GetLastLegacyTime(), iBefore);
                EXPECT_LE(pUpdate->GetLastLegacyTime(), iAfter);
            }
            else
                EXPECT_EQ(pUpdate->GetLastLegacyTime(), 0);
        }
        // A deactivation keeps the clock too.
        oManager.SetTime(&oTime);
        pUpdate->RequestActivate();
        const std::int32_t iBefore = std::int32_t(oTime.GetRealTime() * 1000.0f);
        pUpdate->RequestDeactivate();
        EXPECT_GE(pUpdate->GetLastLegacyTime(), iBefore);
        pPages->SetTimeManager(pKept);
    }
    if (bMadeCore)
        DestroyCoreSingletons();
}

// The two flags apply by position: the first to instance 0, the second to instance 1. A flag
// spares its instance a new emission only while an earlier one is still playing.
TEST(oCQ1EntityCpntKFxUpdate, EachFiringStartsANewEmissionButOfTheInstancesKeptPlaying)
{
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bKeepFirst;
        bool m_bKeepSecond;
        bool m_bFirstEndsBetween; // instance 0's emission ends between the firings
        int m_aiStarts[3];        // emissions of instances 0 to 2 after two firings
    };
    // The first firing starts all three. With the first flag set, the second firing passes over
    // instance 0 and gives {1, 2, 2}. If instance 0 has ended in between there is nothing to keep,
    // so it starts again and the result is {2, 2, 2}.
    const oSCase aCases[] = {
        {"no flag", false, false, false, {2, 2, 2}},
        {"first kept", true, false, false, {1, 2, 2}},
        {"second kept", false, true, false, {2, 1, 2}},
        {"both kept (the third never is)", true, true, false, {1, 1, 2}},
        {"first kept but no longer playing", true, false, true, {2, 2, 2}},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pWhat);
        oSEmittingEntity e;
        e.m_pSettings->m_bKeepPlayingFirst = r.m_bKeepFirst;
        e.m_pSettings->m_bKeepPlayingSecond = r.m_bKeepSecond;
        e.Spawn();
        ASSERT_EQ(&e.Fx(), e.Update().GetFxCpnt());
        ASSERT_EQ(e.Fx().GetSetupRtCount(), 3u);
        EXPECT_TRUE(e.m_pEntity->SetPosition(oCVec3(1, 2, 3)));
        EXPECT_TRUE(e.Update().FireKFxUpdate());
        for (int i = 0; i < 3; ++i)
        {
            ASSERT_EQ(e.Playing(i).Count(), 1u) << i;
            // Started at the instance's locator: the entity's place.
            const oCVec3& v3At = e.Playing(i)[0]->GetNode()->m_v3Translation;
            EXPECT_TRUE(v3At.m_fX == 1 && v3At.m_fY == 2 && v3At.m_fZ == 3) << i;
        }
        // The effect component follows the emissions though it was not
        // activated.
        EXPECT_TRUE(e.Fx().IsRegistered());
        if (r.m_bFirstEndsBetween)
            e.Playing(0)[0]->End();
        // The entity is moved between the firings so that the place of an instance shows which
        // firing started it: x is 1 for the first and 4 for the second.
        EXPECT_TRUE(e.m_pEntity->SetPosition(oCVec3(4, 5, 6)));
        EXPECT_TRUE(e.Update().FireKFxUpdate());
        int iTotal = 0;
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(e.Starts(i), r.m_aiStarts[i]) << i;
            iTotal += r.m_aiStarts[i];
            // An emission that was ended has left the list but stays in the count of starts. In
            // the last case instance 0 has 2 starts and 2 - 1 = 1 live, so index iLive - 1 = 0 is
            // the newest one.
            const int iLive = r.m_aiStarts[i] - (i == 0 && r.m_bFirstEndsBetween ? 1 : 0);
            ASSERT_EQ(int(e.Playing(i).Count()), iLive) << i;
            // A new emission plays where the entity now is; the earlier one
            // plays on where it was.
            const oCVec3& v3At = e.Playing(i)[iLive - 1]->GetNode()->m_v3Translation;
            EXPECT_EQ(v3At.m_fX, r.m_aiStarts[i] == 2 ? 4.0f : 1.0f) << i;
        }
        // Emissions count what was started, not what was asked for: 6 for two firings without
        // flags, 5 with one instance kept and 4 with two. Firings are 2 in each case.
        EXPECT_EQ(e.Update().GetEmissions(), std::uint32_t(iTotal));
        EXPECT_EQ(e.Update().GetFirings(), 2u);
    }
}

// The two firings leave two emissions on each set-up, so a stop that reached only the newest one
// would show. The case without a stop runs through the same wait and differs only in what happens
// when it comes due.
TEST(oCQ1EntityCpntKFxUpdate, ADueStopClearsEveryEmissionAtOnceAndAnEndWithoutStopLeavesThemPlaying)
{
    struct oSCase
    {
        const char* m_pWhat;
        float m_fDelay;
        bool m_bStop;
    };
    const oSCase aCases[] = {
        {"delay 0, stop", 0.0f, true},
        {"delay 0.5, stop", 0.5f, true},
        {"delay 0, no stop", 0.0f, false},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pWhat);
        oSEmittingEntity e;
        e.m_pSettings->m_fStopDelay = r.m_fDelay;
        e.Spawn();
        EXPECT_TRUE(e.Update().FireKFxUpdate());
        EXPECT_TRUE(e.Update().FireKFxUpdate());
        oSScheduler& rPost = e.m_oWorld.m_oContext.m_oPostScheduler;
        EXPECT_TRUE(rPost.Run(oSTime{0.02f, 2.0f}));
        e.Update().QueueKFxStop(r.m_bStop);
        // Not yet due: at the firing time itself, and before the delay.
        EXPECT_TRUE(rPost.Run(oSTime{0.02f, 2.0f}));
        // For delay 0.5 this is the update at 2.5, where the time waited equals the delay and the
        // request must still be pending. For delay 0 it is the time 2.0 once more, with the same
        // result. The run 0.02 later is the first past the delay.
        EXPECT_TRUE(rPost.Run(oSTime{0.02f, 2.0f + r.m_fDelay}));
        EXPECT_TRUE(e.Update().IsPending());
        EXPECT_EQ(e.Playing(1).Count(), 2u);
        EXPECT_TRUE(rPost.Run(oSTime{0.02f, 2.02f + r.m_fDelay}));
        EXPECT_FALSE(e.Update().IsPending());
        for (int i = 0; i < 3; ++i)
        {
            // Stopped at once: the particles they emitted go too.
            EXPECT_EQ(e.m_aoDescriptions[i].m_oCounts.m_iKills, r.m_bStop ? 2 : 0) << i;
            EXPECT_EQ(e.m_aoDescriptions[i].m_oCounts.m_iSoftStops, 0) << i;
            EXPECT_EQ(e.Playing(i).Count(), r.m_bStop ? 0u : 2u) << i;
        }
    }
}

// A due stop whose first kill's end callback despawns and deletes the
// entity (the update component with it): the stop ends there, nothing
// freed is touched, and the emissions not reached play on unowned.
TEST(oCQ1EntityCpntKFxUpdate, ADueStopWhoseKillDestroysTheEntityEndsWithIt)
{
    oSEmittingEntity e;
    e.Spawn();
    EXPECT_TRUE(e.Update().FireKFxUpdate());
    EXPECT_TRUE(e.Update().FireKFxUpdate());
    oSScheduler& rPost = e.m_oWorld.m_oContext.m_oPostScheduler;
    EXPECT_TRUE(rPost.Run(oSTime{0.02f, 2.0f}));
    e.Update().QueueKFxStop(true);
    ASSERT_EQ(e.Playing(0).Count(), 2u);
    // The walk goes from the last instance of the first set-up.
    oCScheduledVfx* pKilled = e.Playing(0)[1];
    // Taken now because Playing goes through the entity, which will be gone after the run. The
    // instance itself comes from an effect that outlives the entity, so this pointer stays good.
    oCScheduledVfx* pWaiting = e.Playing(1)[0];
    // The callback runs in the middle of the stop, while the component is walking over its
    // instances. DespawnAll then deletes the entity, the component and the list being walked.
    pKilled->AddEndCallback(&e.m_oWorld, [](void* a_pWorld, oCScheduledVfx&) {
        static_cast<oSQ1EntityWorld*>(a_pWorld)->m_oContext.GetDefaultSpawner().DespawnAll();
    });
    EXPECT_TRUE(rPost.Run(oSTime{0.02f, 2.02f}));
    // Only the instance with the callback was killed; the other one of the first set-up was not
    // reached either. From here on e.m_pEntity names a deleted entity, so only the descriptions
    // and pWaiting are read.
    EXPECT_EQ(e.m_aoDescriptions[0].m_oCounts.m_iKills, 1);
    EXPECT_EQ(e.m_aoDescriptions[1].m_oCounts.m_iKills, 0);
    EXPECT_EQ(e.m_aoDescriptions[2].m_oCounts.m_iKills, 0);
    EXPECT_TRUE(pWaiting->IsPlaying());
    EXPECT_EQ(pWaiting->GetInstanceOwner(), nullptr);
}

// A firing whose first spawn's runtime (at its start) clears that set-up's
// pool, builds the effect component's set-ups again (one fewer, the same,
// one more), or destroys the components or the entity: the set-ups left go
// on emitting, those built meanwhile wait for the next firing, the firing
// ends when the set-ups went, and it answers false when this component went
// (AddressSanitizer: nothing freed is touched).
TEST(oCQ1EntityCpntKFxUpdate, AFiringWhoseSpawnChangesTheSetupsOrEndsTheEntityGoesOnOrStops)
{
    enum class oEAct
    {
        Nothing,
        ClearPool,
        Rebuild,
        DestroyCpnts,
        DestroyEntity,
    };
    // The starts are read from the descriptions and can be checked in every case. The set-ups and
    // emissions are read from the components, so their expected values count only where m_bAlive
    // is true.
    struct oSCase
    {
        const char* m_pWhat;
        oEAct m_eAct;
        int m_iSetupsChange; // Rebuild: the second set-up taken out (-1) or one added (1)
        bool m_bAlive;       // the firing's answer
        std::vector<int> m_viStarts;
        // After, while alive: the set-ups and the instances each tracks,
        // the emissions counted.
        std::vector<std::uint32_t> m_vuPlaying;
        std::uint32_t m_uEmissions;
    };
    // Clearing the first pool ends the emission that has just started: it has its start, but it is
    // neither tracked nor counted, so 2 emissions remain. After a rebuild the firing goes no
    // further, and the new set-ups, 2, 3 or 4 of them, have nothing playing.
    const oSCase aCases[] = {
        {"nothing", oEAct::Nothing, 0, true, {1, 1, 1}, {1, 1, 1}, 3},
        {"the first set-up's pool cleared and let go", oEAct::ClearPool, 0, true, {1, 1, 1}, {0, 1, 1}, 2},
        {"the next set-up removed", oEAct::Rebuild, -1, true, {1, 0, 0}, {0, 0}, 0},
        {"the set-ups rebuilt in place", oEAct::Rebuild, 0, true, {1, 0, 0}, {0, 0, 0}, 0},
        {"a set-up added", oEAct::Rebuild, 1, true, {1, 0, 0}, {0, 0, 0, 0}, 0},
        {"the components destroyed", oEAct::DestroyCpnts, 0, false, {1, 0, 0}, {}, 0},
        {"the entity destroyed", oEAct::DestroyEntity, 0, false, {1, 0, 0}, {}, 0},
    };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        oSEmittingEntity e;
        e.Spawn();
        ASSERT_EQ(e.Fx().GetSetupRtCount(), 3u);
        // Set only on the first description, so it runs inside the first spawn of the firing,
        // before the other set-ups had their turn. It captures the entity and the case by
        // reference, as both outlive the call.
        e.m_aoDescriptions[0].m_oCounts.m_fnOnStart = [&e, &c] {
            switch (c.m_eAct)
            {
            case oEAct::Nothing:
                break;
            case oEAct::ClearPool:
                e.m_aoEffects[0].GameUnregister();
                break;
            case oEAct::Rebuild:
            {
                // The set-up taken out is kept until the runtime set-ups have been built again.
                // Those in use may still refer to it, so destroying it before UnresolveLinks would
                // leave them with a freed object.
                oCEntityCpntFxSetup* pTaken = nullptr;
                if (c.m_iSetupsChange < 0)
                {
                    pTaken = e.m_pFxSettings->m_vpSetups[1];
                    e.m_pFxSettings->m_vpSetups.RemoveAt(1);
                }
                else if (c.m_iSetupsChange > 0)
                {
                    auto* pAdded = oMetaNew<oCEntityCpntFxSetup>();
                    pAdded->m_oEffect.SetPath(oSStringRef("Fx1"));
                    e.m_pFxSettings->AddSetup(pAdded);
                    // The other set-ups were attached and had their paths looked up when the
                    // template was registered. This one comes later and needs both steps by hand,
                    // before the links are resolved, or it would have no effect.
                    pAdded->Attach(e.m_pFxSettings);
                    pAdded->ResolvePointers();
                }
                e.Fx().UnresolveLinks();
                e.Fx().ResolveLinks(e.m_pEntity);
                if (pTaken)
                    oDestroySerializable(pTaken);
                break;
            }
            case oEAct::DestroyCpnts:
                // Only the components go here; the entity itself stays. The firing must still
                // answer false, because the component it runs in is one of those destroyed.
                EXPECT_TRUE(e.m_oWorld.m_pGo->GetSettings().SetResolved(false));
                break;
            case oEAct::DestroyEntity:
                e.m_oWorld.m_oContext.GetDefaultSpawner().DespawnAll();
                e.m_pEntity = nullptr;
                break;
            }
        };
        // Taken before the firing, since Update() cannot look it up once the entity is gone. When
        // the firing answers false this pointer names a freed object, so the loop goes on to the
        // next case before reading from it.
        oCQ1EntityCpntKFxUpdate* pUpdate = &e.Update();
        EXPECT_EQ(pUpdate->FireKFxUpdate(), c.m_bAlive);
        // An empty function tests as false, so this shows that the first spawn really ran it.
        // Otherwise a case could pass without its change ever having happened.
        EXPECT_FALSE(e.m_aoDescriptions[0].m_oCounts.m_fnOnStart) << "the first spawn acted";
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(e.Starts(i), c.m_viStarts[i]) << i;
        if (!c.m_bAlive)
            continue;
        EXPECT_EQ(pUpdate->GetEmissions(), c.m_uEmissions);
        ASSERT_EQ(e.Fx().GetSetupRtCount(), std::uint32_t(c.m_vuPlaying.size()));
        for (std::uint32_t u = 0; u < c.m_vuPlaying.size(); ++u)
            EXPECT_EQ(e.Playing(int(u)).Count(), c.m_vuPlaying[u]) << u;
    }
}

TEST(oCQ1EntityCpntKFxUpdate, TwoPointsPlaceTheEntityBetweenThemTurnedTowardTheEnd)
{
    struct oSCase
    {
        const char* m_pWhat;
        oCVec3 m_v3Start;
        oCVec3 m_v3End;
        oCVec3 m_v3Position; // expected
        oCVec3 m_v3Up;       // where the up axis turns
    };
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // The entity goes to the midpoint, (0 + 4) / 2 = 2 along x, and its up axis turns to the
    // direction from start to end. "Straight down" is the hard one: the direction is opposite to
    // the up axis, so the shortest turn has no single axis.
    const oSCase aCases[] = {
        {"along x", {0, 0, 0}, {4, 0, 0}, {2, 0, 0}, {1, 0, 0}},
        {"straight down", {1, 3, 1}, {1, 1, 1}, {1, 2, 1}, {0, -1, 0}},
        {"along the up axis", {0, 0, 0}, {0, 2, 0}, {0, 1, 0}, {0, 1, 0}},
        // |E - S|^2 of 1e-6 is within 3e-6: the default orientation.
        {"points too close", {5, 5, 5}, {5.001f, 5, 5}, {5.0005f, 5, 5}, {0, 1, 0}},
        // Not a number: the entity stays as it was.
        {"not a number", {fNaN, 0, 0}, {1, 0, 0}, {7, 8, 9}, {0, 0, 1}},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pWhat);
        oSQ1EntityWorld oWorld;
        oCQ1EntitySpawnData oData;
        oCQ1Entity* pEntity = oWorld.Spawn(&oData);
        EXPECT_TRUE(pEntity->SetPosition(oCVec3(7, 8, 9)));
        // The entity starts off turned, its up axis along z. This way the default orientation,
        // with up along y, can be told from an orientation that was not touched, with up along z.
        oCQuaternion qTurned;
        qTurned.SetShortestArc(oCVec3(0, 1, 0), oCVec3(0, 0, 1), oCVec3(1, 0, 0));
        EXPECT_TRUE(pEntity->SetOrientation(qTurned));
        // The answer is true even for points that are not numbers: it says that the entity still
        // exists, not that it was moved.
        EXPECT_TRUE(oCQ1EntityCpntKFxUpdate::PlaceBetween(*pEntity, r.m_v3Start, r.m_v3End));
        const oCVec3& v3At = pEntity->GetPosition();
        EXPECT_NEAR(v3At.m_fX, r.m_v3Position.m_fX, 1e-5f);
        EXPECT_NEAR(v3At.m_fY, r.m_v3Position.m_fY, 1e-5f);
        EXPECT_NEAR(v3At.m_fZ, r.m_v3Position.m_fZ, 1e-5f);
        const oCVec3 v3Up = pEntity->GetOrientation().Rotate(oCVec3(0, 1, 0));
        EXPECT_NEAR(v3Up.m_fX, r.m_v3Up.m_fX, 1e-5f);
        EXPECT_NEAR(v3Up.m_fY, r.m_v3Up.m_fY, 1e-5f);
        EXPECT_NEAR(v3Up.m_fZ, r.m_v3Up.m_fZ, 1e-5f);
    }
}

// A position listener told by the two-point placement moves the entity
// again, disconnects itself or destroys the entity: the placement answers
// false then and does not turn what was freed.
TEST(oCQ1EntityCpntKFxUpdate, APlacementWhosePositionListenerDestroysTheEntityAnswersFalse)
{
    enum class oEAct
    {
        Nothing,
        MovesAgain,
        Disconnects,
        DestroysTheEntity
    };
    struct oSHandler
    {
        oEAct m_eAct;
        oSQ1EntityWorld* m_pWorld;
        oCQ1Entity* m_pEntity;
        int m_iCalls = 0;
        static void OnMoved(void* a_pThis, const oCVec3&)
        {
            auto* pThis = static_cast<oSHandler*>(a_pThis);
            // Only the first call acts. Moving the entity again tells this same listener again,
            // and without the count the two would call each other without end.
            if (pThis->m_iCalls++ > 0)
                return;
            switch (pThis->m_eAct)
            {
            case oEAct::Nothing:
                break;
            case oEAct::MovesAgain:
                EXPECT_TRUE(pThis->m_pEntity->SetPosition(oCVec3(5, 5, 5)));
                break;
            case oEAct::Disconnects:
                pThis->m_pEntity->m_oPositionListeners.Disconnect(pThis, &OnMoved);
                break;
            case oEAct::DestroysTheEntity:
                pThis->m_pWorld->m_oContext.GetDefaultSpawner().DespawnAll();
                // Cleared so that the test knows the entity has gone; its own pEntity still holds
                // the old address and must not be used after that.
                pThis->m_pEntity = nullptr;
                break;
            }
        }
    };
    struct oSCase
    {
        const char* m_pWhat;
        oEAct m_eAct;
        bool m_bAnswer;
        oCVec3 m_v3Position; // expected, while the entity lives
    };
    // A move made by the listener wins: the placement does not set the midpoint a second time, so
    // (5, 5, 5) stays. The turn comes after the listeners have been told, and so it takes place
    // there too.
    const oSCase aCases[] = {
        {"nothing", oEAct::Nothing, true, {2, 0, 0}},
        {"moves it again", oEAct::MovesAgain, true, {5, 5, 5}},
        {"disconnects itself", oEAct::Disconnects, true, {2, 0, 0}},
        {"destroys the entity", oEAct::DestroysTheEntity, false, {}},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pWhat);
        oSQ1EntityWorld oWorld;
        oCQ1EntitySpawnData oData;
        oCQ1Entity* pEntity = oWorld.Spawn(&oData);
        ASSERT_NE(pEntity, nullptr);
        oSHandler oHandler{r.m_eAct, &oWorld, pEntity};
        pEntity->m_oPositionListeners.Connect(&oHandler, &oSHandler::OnMoved);
        EXPECT_EQ(oCQ1EntityCpntKFxUpdate::PlaceBetween(*pEntity, oCVec3(0, 0, 0), oCVec3(4, 0, 0)), r.m_bAnswer);
        if (!oHandler.m_pEntity)
            continue;
        const oCVec3& v3At = pEntity->GetPosition();
        EXPECT_NEAR(v3At.m_fX, r.m_v3Position.m_fX, 1e-5f);
        EXPECT_NEAR(v3At.m_fY, r.m_v3Position.m_fY, 1e-5f);
        EXPECT_NEAR(v3At.m_fZ, r.m_v3Position.m_fZ, 1e-5f);
        const oCVec3 v3Up = pEntity->GetOrientation().Rotate(oCVec3(0, 1, 0));
        EXPECT_NEAR(v3Up.m_fX, 1.0f, 1e-5f) << "turned toward the end";
        // The handler is declared after the world and goes before it, so it has to be disconnected
        // while the entity lives. In the excepted case the listener has already removed itself.
        if (r.m_eAct != oEAct::Disconnects)
            pEntity->m_oPositionListeners.Disconnect(&oHandler, &oSHandler::OnMoved);
    }
}

// The entity is made through the same create and spawn calls the legacy side uses, not through
// Spawn, because the effect functions take a handle and not an entity. The effects are again
// registered before the world.
TEST(oQ1FxBridge, TheLegacyEffectsRestartAndClearTheEmissionsOfTheirEntity)
{
    oSEmittingEntity e;
    for (oCVFxSettingsGo& r : e.m_aoEffects)
        r.GameRegister();
    e.m_oWorld.RegisterAll();
    auto* pHandle = static_cast<KFxEntity*>(oQ1EntityCreateIn(&e.m_oWorld.m_oContext, &e.m_oWorld.m_pGo->GetSettings()));
    // Set by hand because Playing, Update and Fx work on m_pEntity, which Spawn would have filled
    // in.
    e.m_pEntity = static_cast<oCQ1Entity*>(oQ1EntityOf(pHandle));
    ASSERT_NE(e.m_pEntity, nullptr);
    oCQ1EntitySpawnData oData;
    oData.m_pLegacyObject = &e.m_oFx;
    ASSERT_TRUE(oQ1EntitySpawnWith(pHandle, oData));
    oInstallQ1FxBridge();
    // Restart now: a new emission of every set-up.
    KFxRestartNow(pHandle);
    KFxRestartNow(pHandle);
    EXPECT_EQ(e.Playing(0).Count(), 2u);
    // Clearing the particles stops every emission at once.
    KFxClearParticles(pHandle);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(e.Playing(i).Count(), 0u) << i;
        EXPECT_EQ(e.m_aoDescriptions[i].m_oCounts.m_iKills, 2) << i;
    }
    // A restart request of mode 1 is a stop that comes due later.
    KFxRestartNow(pHandle);
    KFxRequestRestart(pHandle, 1);
    EXPECT_TRUE(e.Update().IsPending());
    oRemoveQ1FxBridge();
    // The entity is deleted with its stop still pending, so deleting it must also take the update
    // component out of the post-update. The pointer is cleared afterwards because it names nothing
    // any more.
    oQ1EntityUnlinkAndDelete(pHandle);
    e.m_pEntity = nullptr;
}

TEST(oQ1FxBridge, FillsTheEffectsTableButTheMirrorsColourEntry)
{
    KFxGameLayer& r = KGetFxGameLayer();
    auto pfnColour = [](CNode*) {};
    // The colour entry is filled by another part, not by this bridge. Setting it first shows that
    // neither installing nor removing the bridge overwrites it.
    r.m_pfnSyncNodeMaterialColour = pfnColour;
    oInstallQ1FxBridge();
    EXPECT_NE(r.m_pfnFindSettings, nullptr);
    EXPECT_NE(r.m_pfnDespawnEntity, nullptr);
    // Nothing is found without a game scene, and an unknown entity is left
    // alone.
    EXPECT_EQ(KFxFindSettings("Torch - (1)"), nullptr);
    // The address of a plain integer serves as a handle nobody gave out. The bridge has to compare
    // a handle with the live entities before it reads through it; otherwise these two calls would
    // treat an integer as an entity.
    int iNotAnEntity = 0;
    KFxRequestRestart(reinterpret_cast<KFxEntity*>(&iNotAnEntity), 1);
    KFxDespawnEntity(reinterpret_cast<KFxEntity*>(&iNotAnEntity));
    oRemoveQ1FxBridge();
    EXPECT_EQ(r.m_pfnFindSettings, nullptr);
    EXPECT_EQ(r.m_pfnRestartNow, nullptr);
    EXPECT_NE(r.m_pfnSyncNodeMaterialColour, nullptr);
    // The table is shared by the whole program, so the entry set by this test is cleared again for
    // the tests after it.
    r.m_pfnSyncNodeMaterialColour = nullptr;
}

// An effect entity whose spawn is refused never spawns: it is freed, so the
// handle the legacy side keeps names nothing; a refused second spawn of a
// spawned entity leaves it spawned.
TEST(oQ1FxBridge, AnEffectEntityWhoseSpawnIsRefusedIsFreed)
{
    oInstallQ1FxBridge();
    oSQ1EntityWorld oWorld;
    oWorld.RegisterAll();
    // Live entities are counted for the whole program, so the test compares with the number at its
    // start and does not expect 0.
    const std::uint32_t uLiveBefore = oQ1EntityLiveCount();
    KSFxSpawnData oData;
    auto* pRefused = static_cast<KFxEntity*>(oQ1EntityCreateIn(&oWorld.m_oContext, &oWorld.m_pGo->GetSettings()));
    ASSERT_NE(oQ1EntityOf(pRefused), nullptr);
    // Without a scene context the spawn is refused. The entity exists at this point but has never
    // been spawned, which is the state in which the bridge must free it.
    oQ1EntityOf(pRefused)->m_pSceneContext = nullptr;
    KFxSpawnEntity(pRefused, oData);
    EXPECT_FALSE(oQ1EntityIsLive(pRefused));
    EXPECT_EQ(oQ1EntityLiveCount(), uLiveBefore);
    // The legacy side may still despawn a handle whose entity was freed by the refusal. The call
    // must find nothing and change nothing.
    KFxDespawnEntity(pRefused);

    auto* pSpawned = static_cast<KFxEntity*>(oQ1EntityCreateIn(&oWorld.m_oContext, &oWorld.m_pGo->GetSettings()));
    KFxSpawnEntity(pSpawned, oData);
    oCEntity* pEntity = oQ1EntityOf(pSpawned);
    ASSERT_NE(pEntity, nullptr);
    EXPECT_EQ(pEntity->GetSpawner(), &oWorld.m_oContext.GetDefaultSpawner());
    // The same call is refused for another reason here: the entity is already spawned. It must not
    // be freed this time, and the spawner still holds one entity, not two.
    KFxSpawnEntity(pSpawned, oData);
    EXPECT_EQ(oQ1EntityOf(pSpawned), pEntity);
    EXPECT_EQ(oWorld.m_oContext.GetDefaultSpawner().GetCount(), 1u);
    KFxDespawnEntity(pSpawned);
    EXPECT_EQ(oQ1EntityLiveCount(), uLiveBefore);
    oRemoveQ1FxBridge();
}

// Installed without root settings, the bridge has no shadow template to offer, but its calls on
// entities work all the same.
TEST(oQ1ShadowBridge, PlacesAndShowsLiveEntitiesOnlyAndHasNoTemplateWithoutRootSettings)
{
    oInstallQ1ShadowBridge(nullptr);
    EXPECT_EQ(KShadowSpotTemplate(), nullptr);
    oSQ1EntityWorld oWorld;
    oWorld.RegisterAll();
    auto* pHandle = static_cast<KFxEntity*>(oQ1EntityCreateIn(&oWorld.m_oContext, &oWorld.m_pGo->GetSettings()));
    oCEntity* pEntity = oQ1EntityOf(pHandle);
    ASSERT_TRUE(oQ1EntitySpawn(pHandle, nullptr));
    EXPECT_EQ(KShadowFindComponent(pHandle, EKShadowComponent::GraphicObject), nullptr);
    std::vector<bool> vShown;
    // The listener writes to a vector on this stack. It is never disconnected, so the entity has
    // to be deleted before the test ends, as it is below.
    pEntity->m_oVisibilityListeners.Connect(&vShown, [](void* a_pUser, bool a_bShown) {
        static_cast<std::vector<bool>*>(a_pUser)->push_back(a_bShown);
    });
    KShadowShowEntity(pHandle, false);
    KShadowPlaceEntity(pHandle, oCVec3(1.0f, 2.0f, 3.0f), oCQuaternion(0.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(vShown, (std::vector<bool>{false}));
    EXPECT_EQ(pEntity->GetPosition(), oCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(pEntity->GetOrientation().m_fY, 1.0f);
    oQ1EntityUnlinkAndDelete(pHandle);
    // The entity is gone: the calls leave it alone.
    KShadowPlaceEntity(pHandle, oCVec3(), oCQuaternion());
    KShadowShowEntity(pHandle, true);
    oRemoveQ1ShadowBridge();
    EXPECT_EQ(KGetShadowGameLayer().m_pfnPlaceEntity, nullptr);
}

TEST(oQ1ShadowBridge, TheSpotsReachTheirEntitysGraphicObjectScaleAndShaderColour)
{
    oInstallQ1ShadowBridge(nullptr);
    oSQ1EntityWorld oWorld;
    oWorld.Add<oCEntityCpnt3dGraphicObjectSettings>("Graphic");
    auto* pShade = oWorld.Add<oCEntityCpntShaderParamSettings>("Shade");
    // The colour component works on the graphic object it picks by name. Without this choice it
    // would have no object whose shader parameter it could set.
    pShade->m_oGraphicObjectPicker.m_sSelection = oCHashId(oSStringRef("Graphic"));
    oWorld.RegisterAll();
    auto* pHandle = static_cast<KFxEntity*>(oQ1EntityCreateIn(&oWorld.m_oContext, &oWorld.m_pGo->GetSettings()));
    oCEntity* pEntity = oQ1EntityOf(pHandle);
    ASSERT_TRUE(oQ1EntitySpawn(pHandle, nullptr));
    auto* pGraphicCpnt = oWorld.Named<oCEntityCpnt3dGraphicObject>(pEntity, "Graphic");
    auto* pShadeCpnt = oWorld.Named<oCEntityCpntShaderParam>(pEntity, "Shade");
    KShadowComponent* pGraphic = KShadowFindComponent(pHandle, EKShadowComponent::GraphicObject);
    KShadowComponent* pParams = KShadowFindComponent(pHandle, EKShadowComponent::ShaderParams);
    ASSERT_NE(pGraphic, nullptr);
    ASSERT_NE(pParams, nullptr);
    // The scale is the graphic object's node's own.
    EXPECT_EQ(KShadowGetGraphicScale(pGraphic), oCVec3(1.0f, 1.0f, 1.0f));
    KShadowSetGraphicScale(pGraphic, oCVec3(2.0f, 1.0f, 3.0f));
    EXPECT_EQ(pGraphicCpnt->GetNode().GetScale(), oCVec3(2.0f, 1.0f, 3.0f));
    EXPECT_EQ(KShadowGetGraphicScale(pGraphic), oCVec3(2.0f, 1.0f, 3.0f));
    KShadowMarkGraphicDirty(pGraphic);
    EXPECT_TRUE(pGraphicCpnt->GetNode().IsDirty());
    // The colour goes into the shader parameter component's colour.
    ASSERT_NE(pShadeCpnt->GetColorParam(), nullptr);
    // The parts checked below differ from each other, so a swapped order would show.
    const float afColour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    KShadowSetShaderColour(pParams, afColour);
    EXPECT_EQ(pShadeCpnt->GetColorParam()->GetValue().m_fY, 0.5f);
    EXPECT_EQ(pShadeCpnt->GetColorParam()->GetValue().m_fZ, 0.75f);
    // No such component, or no handle: nothing, and the scale reads 1.
    oQ1EntityUnlinkAndDelete(pHandle);
    EXPECT_EQ(KShadowFindComponent(pHandle, EKShadowComponent::GraphicObject), nullptr);
    // A null component reads as scale 1 and not 0, so a caller that multiplies by it keeps its
    // size. pGraphic is not used here, as its component went with the entity.
    EXPECT_EQ(KShadowGetGraphicScale(nullptr), oCVec3(1.0f, 1.0f, 1.0f));
    KShadowSetShaderColour(nullptr, afColour);
    oRemoveQ1ShadowBridge();
}

// The levels are written to text and read into others, and every check is made on those read back.
// A value that is not stored, or a name that does not resolve, therefore fails here even if the
// building code set it properly.
TEST(oSampleRemasterEntities, TheEffectLevelsReadBackWithTheirTemplatesAndRecordsUnderTheirKeys)
{
    oCGameLevel oWritten;
    oSampleBuildFxCommonLevel(oWritten);
    oCString sText;
    ASSERT_TRUE(SaveToText(&oWritten, sText));
    oSFxLevels oLevels;
    oSLoadedLevel* pCommon = oLevels.Level("Levels/FxCommon.level.ot");
    ASSERT_TRUE(LoadFromText(sText, &pCommon->m_oLevel));
    oCGameLevel oWritten01;
    oSampleBuildFxLevel01(oWritten01);
    ASSERT_TRUE(SaveToText(&oWritten01, sText));
    oSLoadedLevel* pLevel01 = oLevels.Level("Levels/FxLvl01.level.ot");
    ASSERT_TRUE(LoadFromText(sText, &pLevel01->m_oLevel));
    const oSLevelManager& rLevels = oLevels.m_oScene.GetLevelManager();

    // Each key is asked for in level 1, which covers the common level as well. Both a template and
    // a data record must answer to it, and the template needs an update component; passing 0 as
    // the name asks for the type alone.
    for (const char* pKey : {"Lamp - (1)", "Glow - (2)", "FogBox - (3)", "CoinPick - (4)"})
    {
        SCOPED_TRACE(pKey);
        oCEntitySettings* pTemplate = oFindQ1FxSettings(rLevels, 1, pKey);
        ASSERT_NE(pTemplate, nullptr);
        EXPECT_NE(pTemplate->FindCpntSettings<oCQ1EntityCpntKFxUpdateSettings>(0), nullptr);
        EXPECT_NE(oFindQ1KFxData(rLevels, 1, pKey), nullptr);
    }
    // The coin's pickup: the update component's Fx component, and the burst
    // it plays beside it in the level.
    oCEntitySettings* pPick = oFindQ1FxSettings(rLevels, 1, "CoinPick - (4)");
    ASSERT_NE(pPick, nullptr);
    EXPECT_NE(pPick->FindCpntSettings<oCEntityCpntFxSettings>(oCHashId(oSStringRef("Effect")).GetHash()), nullptr);
    EXPECT_NE(dynamic_cast<oCVFxSettingsGo*>(pLevel01->m_oLevel.FindGoByName(oCString("CoinPickFx"))), nullptr);
    // The level's own effects are not another level's.
    EXPECT_EQ(oFindQ1FxSettings(rLevels, 2, "Glow - (2)"), nullptr);
    auto* pHero = static_cast<oCEntitySettingsGo*>(pCommon->m_oLevel.FindGoByName(oCString("HeroTemplate")));
    ASSERT_NE(pHero, nullptr);
    auto* pHeroCpnt = pHero->GetSettings().FindCpntSettings<oCQ1EntityCpntHeroSettings>(0);
    ASSERT_NE(pHeroCpnt, nullptr);
    EXPECT_STREQ(pHeroCpnt->m_pHeroMarker.GetPath().GetText(), "HeroMarker");
    auto* pCheckpoint = static_cast<oCEntitySettingsGo*>(pCommon->m_oLevel.FindGoByName(oCString("CheckpointTemplate")));
    ASSERT_NE(pCheckpoint, nullptr);
    auto* pArea = pCheckpoint->GetSettings().FindCpntSettings<oCQ1EntityCpntCheckPointAreaSettings>(0);
    ASSERT_NE(pArea, nullptr);
    EXPECT_EQ(pArea->m_oBox.m_v3Max.m_fY, 2.0f);

    // The sky: its pointers name the level's two disabled render settings,
    // and its template holds the three domes the data check asks for.
    auto* pSkyGo = static_cast<oCEntitySettingsGo*>(pLevel01->m_oLevel.FindGoByName(oCString("SkyTemplate")));
    ASSERT_NE(pSkyGo, nullptr);
    auto* pSky = pSkyGo->GetSettings().FindCpntSettings<oCQ1EntityCpntSkySettings>(0);
    ASSERT_NE(pSky, nullptr);
    EXPECT_TRUE(pSky->m_bActivatedOnStart);
    EXPECT_FALSE(pSky->m_bOriginalLook);
    // Both pointers are brought to their common base so that they fit in one list; only the name
    // and the path are needed here.
    for (const oIGoPtr* pPointer : {static_cast<const oIGoPtr*>(&pSky->m_pPotionRenderSettings),
                                    static_cast<const oIGoPtr*>(&pSky->m_pTwisterRenderSettings)})
    {
        auto* pTarget = dynamic_cast<oCRenderSettingsGo*>(pLevel01->m_oLevel.FindGoByName(pPointer->GetName()));
        ASSERT_NE(pTarget, nullptr) << pPointer->GetPath().GetText();
        EXPECT_FALSE(pTarget->m_bEnabled);
        EXPECT_EQ(pTarget->GetSettingsList().Count(), 1u);
    }
    oSCheckReport oReport;
    pSky->CollectEditionNotes(0, oReport, pSkyGo);
    EXPECT_EQ(oReport.GetCount(2), 0u);
    for (const char* pDome : oCQ1EntityCpntSkySettings::DomeNames)
    {
        auto* pGraphic = pSkyGo->GetSettings().FindCpntSettings<oCEntityCpnt3dGraphicObjectSettings>(
            oCHashId(oSStringRef(pDome)).GetHash());
        ASSERT_NE(pGraphic, nullptr) << pDome;
        EXPECT_STREQ(pGraphic->m_rGeometry.GetPath().GetText(), "Remaster\\decors\\ciel\\sky.fbx");
        // This compares addresses, not text. It holds because pDome is a copy of the array's own
        // element. Only the first dome is active at the start.
        EXPECT_EQ(pGraphic->m_bActivatedOnStart, pDome == oCQ1EntityCpntSkySettings::DomeNames[0]) << pDome;
    }
}

// The template is built, written and read back, then checked along the chain the lamp depends on:
// the ampoule picks the bulb, and the bulb takes its place from the node. Each link is a hashed
// name, so renaming one component alone breaks it.
TEST(oSampleRemasterEntities, TheRootLampTemplateReadsBackWithAnAmpouleSwitchingItsBulb)
{
    oCGameLevel oWritten;
    oSampleAddRootLampTemplate(oWritten);
    oCString sText;
    ASSERT_TRUE(SaveToText(&oWritten, sText));
    oCGameLevel oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead));
    // The light bridge takes the template from the object the root settings
    // name.
    auto* pTemplate = const_cast<oCEntitySettings*>(
        oQ1LightTemplateOf(oRead.FindGoByName(oCString(oSampleRootLampTemplate))));
    ASSERT_NE(pTemplate, nullptr);
    auto* pAmpoule = pTemplate->FindCpntSettings<oCQ1EntityCpntAmpouleSettings>(0);
    ASSERT_NE(pAmpoule, nullptr);
    EXPECT_TRUE(pAmpoule->m_bActivatedOnStart);
    EXPECT_EQ(pAmpoule->m_oLitCpntPicker.m_sSelection, oCHashId(oSStringRef("Bulb")));
    // Only the ampoule switches the bulb on, after the legacy light's state.
    auto* pBulb = pTemplate->FindCpntSettings<oCEntityCpntOmniLightSettings>(0);
    ASSERT_NE(pBulb, nullptr);
    EXPECT_FALSE(pBulb->m_bActivatedOnStart);
    EXPECT_EQ(pBulb->m_oNodeCpntLocator.m_oCpnt.m_sSelection, oCHashId(oSStringRef("Node")));
    EXPECT_EQ(pBulb->m_oRangePicker.m_oDefaultValue.AsFloat(), 2.0f);
    // The three parts of the bulb's own offset are 0, so the bulb sits exactly at its node and
    // only the node's offset decides where the light is.
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(pBulb->m_oTransformPicker.Part(i).m_oDefaultValue.AsFloat(), 0.0f) << i;
    // The node stands off the entity in world axes.
    auto* pNode = pTemplate->FindCpntSettings<oCEntityCpnt3dNodeSettings>(oCHashId(oSStringRef("Node")).GetHash());
    ASSERT_NE(pNode, nullptr);
    EXPECT_EQ(pNode->m_oLocator.m_ePositionMode, oSEntityLocatorPositionOverride::WorldDecalValue);
    EXPECT_EQ(pNode->m_oLocator.m_eOrientationMode, oSEntityLocatorOrientationOverride::WorldAtValue);
    const oCVec3 v3At = pNode->m_oLocator.m_oPositionValue.m_oDefaultValue.AsVec3();
    // The comparison is exact, so the text form has to give back the very same floats.
    EXPECT_EQ(v3At.m_fX, oSampleRootLampAt[0]);
    EXPECT_EQ(v3At.m_fY, oSampleRootLampAt[1]);
    EXPECT_EQ(v3At.m_fZ, oSampleRootLampAt[2]);
}
