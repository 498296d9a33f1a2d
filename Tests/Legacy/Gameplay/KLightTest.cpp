/*
 * Checks the lights and their group by sending messages, running starts and updates, and loading
 * and saving records, with the engine replaced by recording functions. A switch takes two steps:
 * OnMessage puts a light in a switching state and marks its group, then the group's Update
 * completes the state, writes the light's texel and tells the bulb. States 0 and 1 are lit and
 * dark, 2 and 3 are on their way to lit and to dark. The fixture wires lights, group, texture and
 * mechanism group by hand, so most tests start from flags they write directly.
 */
#include "KMecaTestHelpers.h"
#include "KSwitchTestHelpers.h"

#include "Legacy/Core/KLegacyTestObjects.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/CKHkLight.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Graphics/Textures/GfxDevice.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Tools/LegacyRecords/oLegacySwitchRecords.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>

namespace
{
// The engine side of the tests: an entity is its own bulb; what the lights
// ask of it is recorded as "<entity>.On", "<entity>.Off", and the values it
// takes are kept.
struct KLightEngine
{
    // These records are static because the functions put into the game layer capture nothing and
    // can reach only static data.
    static inline std::vector<std::string> s_vCalls;
    static inline std::map<void*, std::array<float, 3>> s_mValues;
    static inline int s_iNames = 0;
    static inline std::map<void*, int> s_mNames;
    // The lookup inserts 0 for an unknown pointer, so an unregistered entity also reads as "E0".
    // Register an entity before comparing names.
    static std::string Name(void* a_p) { return "E" + std::to_string(s_mNames[a_p]); }
    // Also forgets the names, so entities must be registered after this call, as SetUp does.
    static void Install()
    {
        s_vCalls.clear();
        s_mValues.clear();
        s_mNames.clear();
        KSceneGameLayer& r = KGetSceneGameLayer();
        r.m_pfnLightBulb = [](void* a_pEntity) { return a_pEntity; };
        r.m_pfnLightBulbSwitch = [](void* a_pBulb, bool a_bOn) { s_vCalls.push_back(Name(a_pBulb) + (a_bOn ? ".On" : ".Off")); };
        r.m_pfnEntitySetValue = [](void* a_pEntity, const float* a_pafValue) {
            // Copies the three floats, so the record does not depend on how long the caller's
            // array lives.
            s_mValues[a_pEntity] = {a_pafValue[0], a_pafValue[1], a_pafValue[2]};
        };
    }
    // Hands over the calls and leaves the list empty, so each check sees only what happened since
    // the last Take.
    static std::vector<std::string> Take() { return std::exchange(s_vCalls, {}); }
};

using KTexel = std::array<float, 4>;
// A texel is four floats, 16 bytes or four pixels of the raster; the entity is handed only the
// first three.
const KTexel LightLit = {0.0f, 0.0f, 0.5f, 1.0f};
const KTexel LightDark = {0.5f, 0.0f, 1.0f, 1.0f};
} // namespace

// Three lights (events A-D = 0x10 i + 1..4) in a light group under the
// test mechanism group; the group's texture has a raster of two texels
// (8 x 1 pixels of 4 bytes), so the third light has none. Each light's
// entity is its bulb (ids E0-E2).
class KLightTest : public KMecaTest
{
protected:
    void SetUp() override
    {
        KMecaTest::SetUp();
        // Comes before the raster is made, because the fixture writes and reads the raster's
        // pixels directly.
        GfxDeviceSetPixelMemory(true);
        m_pEvents = std::make_unique<KSwitchEvents>();
        KLightEngine::Install();
        GfxRaster* pRaster = GfxRasterCreate(8, 1, 32, GfxRasterTypeTexture | GfxRasterFormat8888);
        ASSERT_NE(nullptr, pRaster);
        ASSERT_NE(nullptr, pRaster->m_pPixels);
        GfxTexture* pTexture = GfxTextureCreate(pRaster);
        ASSERT_NE(nullptr, pTexture);
        m_oGroup.m_pTexture = pTexture; // the group holds the one count
        // Fills both texels with a value found in neither LightLit nor LightDark, so a texel that
        // matches one of them must have been written by the group.
        std::fill_n(reinterpret_cast<float*>(pRaster->m_pPixels), 8, -1.0f);
        // Added from last to first because the group walks the newest hook first: the walk then
        // meets light 0, 1, 2, the order in which the tests expect the calls.
        for (int i = 2; i >= 0; --i)
        {
            CKHkLight& r = m_aoLight[i];
            r.m_pLightGroup = &m_oGroup;
            r.m_u16EventA = std::uint16_t(0x10 * i + 1);
            r.m_u16EventB = std::uint16_t(0x10 * i + 2);
            r.m_u16EventC = std::uint16_t(0x10 * i + 3);
            r.m_u16EventD = std::uint16_t(0x10 * i + 4);
            r.m_pEntity = &m_aiEntity[i];
            // The same pointer as the entity, matching the installed bulb function, which returns
            // the entity it is given.
            r.m_pEngineLight = &m_aiEntity[i];
            KLightEngine::s_mNames[&m_aiEntity[i]] = i;
            m_oGroup.AddHook(&r);
        }
        m_oGroup.m_pParent = &Group();
        // This link is how the mechanism group's OnLifeStart and UpdateGroup reach the light
        // group.
        Group().m_pFirstChild = &m_oGroup;
        KTakeRecordedCalls();
    }
    // Undoes SetUp in reverse order. Clear may meet a group that a test has already cleared, so it
    // has to work on an empty one too.
    void TearDown() override
    {
        m_oGroup.Clear();
        m_pEvents.reset();
        GfxDeviceSetPixelMemory(false);
        KMecaTest::TearDown();
    }
    CKHkLight& Light(int i) { return m_aoLight[i]; }
    // Reads the raster directly instead of asking the group. Only 0 and 1 are valid: index 2 would
    // start at byte 32, just past the memory.
    KTexel Texel(int i)
    {
        GfxRaster* pRaster = m_oGroup.m_pTexture->m_pRaster;
        const float* p = reinterpret_cast<const float*>(pRaster->m_pPixels) + 4 * i;
        return {p[0], p[1], p[2], p[3]};
    }
    bool Raised(std::uint16_t a_uId) const { return m_pEvents->Raised(a_uId); }
    // Event flags stay up until cleared. Ids 0 to 0x3F cover all three lights, whose highest id is
    // 0x24.
    void ClearEvents()
    {
        for (std::uint16_t u = 0; u < 0x40; ++u)
            KClearEventFlag(u);
    }

    std::unique_ptr<KSwitchEvents> m_pEvents;
    CKGrpLight m_oGroup;
    CKHkLight m_aoLight[3];
    // Only the addresses matter; they serve as entity, bulb and map key, and the values are not
    // read.
    int m_aiEntity[3] = {};
};

// The table follows one rule. Ending in 0 or 3 tells the bulb on, ending in 1 or 2 tells it off,
// so a switching light keeps its old look. Heading for lit (0 or 2) raises A, heading for dark (1
// or 3) raises B.
TEST_F(KLightTest, SwitchMessagesMoveTheStatesRaiseTheirEventsAndAskTheBulb)
{
    struct SCase
    {
        int m_iFrom, m_iMessage, m_iTo;
        // Expected exactly when the light ends in 2 or 3, since only then is there something for
        // the group's update to complete.
        bool m_bGroupFlag;
        std::vector<std::string> m_vBulb;
        bool m_bA, m_bB;
    };
    // Messages 0x0996, 0x0997 and 0x0998 switch on, switch off and toggle. A switch reversed
    // before its update ends at once: state 3 told to switch on goes straight to 0, with no mark
    // on the group.
    const SCase aCases[] = {
        {0, 0x0996, 0, false, {"E0.On"}, true, false},
        {1, 0x0996, 2, true, {"E0.Off"}, true, false},
        {2, 0x0996, 0, false, {"E0.On"}, true, false},
        {3, 0x0996, 0, false, {"E0.On"}, true, false},
        {0, 0x0997, 3, true, {"E0.On"}, false, true},
        {1, 0x0997, 1, false, {"E0.Off"}, false, true},
        {2, 0x0997, 1, false, {"E0.Off"}, false, true},
        {3, 0x0997, 1, false, {"E0.Off"}, false, true},
        {0, 0x0998, 3, true, {"E0.On"}, false, true},
        {1, 0x0998, 2, true, {"E0.Off"}, true, false},
        {2, 0x0998, 1, false, {"E0.Off"}, false, true},
        {3, 0x0998, 0, false, {"E0.On"}, true, false},
    };
    for (const SCase& c : aCases)
    {
        ClearEvents();
        // Cleared so that a mark seen below comes from this message and not from the case before.
        m_oGroup.m_u32Flags = 0;
        // The state sits in the low bits of the flags, so this also turns the event options off.
        Light(0).m_u32Flags = std::uint32_t(c.m_iFrom);
        // OnMessage answers 0 for a message it handles and 1 for one it does not know.
        EXPECT_EQ(0, Light(0).OnMessage(c.m_iMessage, nullptr));
        const std::string sCase = std::to_string(c.m_iFrom) + " " + std::to_string(c.m_iMessage - 0x0990);
        EXPECT_EQ(c.m_iTo, Light(0).GetState()) << sCase;
        EXPECT_EQ(c.m_bGroupFlag, (m_oGroup.m_u32Flags & CKGrpLight::FlagSwitching) != 0) << sCase;
        EXPECT_EQ(c.m_vBulb, KLightEngine::Take()) << sCase;
        EXPECT_EQ(c.m_bA, Raised(0x01)) << sCase;
        EXPECT_EQ(c.m_bB, Raised(0x02)) << sCase;
    }
    // Two toggles from on: 0 -> 3 -> 0, B then A.
    ClearEvents();
    Light(0).m_u32Flags = 0;
    Light(0).OnMessage(0x0998, nullptr);
    EXPECT_EQ(3, Light(0).GetState());
    EXPECT_TRUE(Raised(0x02) && !Raised(0x01));
    Light(0).OnMessage(0x0998, nullptr);
    EXPECT_EQ(0, Light(0).GetState());
    // B is still up from the first toggle, so only A is checked here.
    EXPECT_TRUE(Raised(0x01));
}

TEST_F(KLightTest, OptionAndClearMessagesTouchOnlyTheirBitOrEvent)
{
    struct SCase
    {
        int m_iMessage;
        std::uint32_t m_uSet, m_uCleared;
    };
    const SCase aCases[] = {
        {0x0999, CKHkLight::FlagEventWhileLit, 0},
        {0x099A, 0, CKHkLight::FlagEventWhileLit},
        {0x099B, CKHkLight::FlagEventWhileDark, 0},
        {0x099C, 0, CKHkLight::FlagEventWhileDark},
    };
    for (const SCase& c : aCases)
    {
        // Starts in state 2, with the option bit already up only in the cases that clear it. For
        // 0x099A the word goes from 0x2 plus the while-lit bit to 0x2: the state must survive.
        Light(1).m_u32Flags = 0x2 | (c.m_uCleared ? c.m_uCleared : 0u);
        EXPECT_EQ(0, Light(1).OnMessage(c.m_iMessage, nullptr));
        EXPECT_EQ(0x2u | c.m_uSet, Light(1).m_u32Flags) << std::hex << c.m_iMessage;
    }
    for (std::uint16_t u = 0x11; u <= 0x14; ++u)
        KSetEventFlag(u);
    // Messages 0x099D to 0x09A0 clear events A to D in turn. After pass i only the later ones
    // remain: with i = 1, 0x11 and 0x12 are down while 0x13 and 0x14 are still up.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(0, Light(1).OnMessage(0x099D + i, nullptr));
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(j > i, Raised(std::uint16_t(0x11 + j))) << i << " " << j;
    }
    // The first two ids lie just outside the handled range 0x0996 to 0x09A0. The last shares its
    // low byte with switch-on, so the whole id must count.
    for (int iMessage : {0x0995, 0x09A1, 0x090D, 0x0A96})
        EXPECT_EQ(1, Light(1).OnMessage(iMessage, nullptr)) << std::hex << iMessage;
    EXPECT_TRUE(KLightEngine::Take().empty());
}

TEST_F(KLightTest, TheGroupStartsTheStatesAndCompletesSwitchesInTheTexels)
{
    // States 1, 2 and 3 at the start: off, on, off; the third light has no
    // texel.
    Light(0).m_u32Flags = 1;
    Light(1).m_u32Flags = 2;
    Light(2).m_u32Flags = 3;
    // Set beforehand to show that InitStates clears it: a start settles the switching states
    // itself and leaves nothing for the next update.
    m_oGroup.m_u32Flags = CKGrpLight::FlagSwitching;
    m_oGroup.InitStates();
    EXPECT_EQ(1, Light(0).GetState());
    EXPECT_EQ(0, Light(1).GetState());
    EXPECT_EQ(1, Light(2).GetState());
    // The third light has no texel but is still given its state and its bulb call.
    EXPECT_EQ((std::vector<std::string>{"E0.Off", "E1.On", "E2.Off"}), KLightEngine::Take());
    EXPECT_EQ(LightDark, Texel(0));
    EXPECT_EQ(LightLit, Texel(1));
    EXPECT_EQ(0u, m_oGroup.m_u32Flags & CKGrpLight::FlagSwitching);
    // The raster's memory past its two texels was not written.
    const GfxRaster* pRaster = m_oGroup.m_pTexture->m_pRaster;
    EXPECT_EQ(32, pRaster->m_iStride * pRaster->m_iHeight);
    // Texel answers null past the end: 32 bytes hold two texels of 16, so index 2 has no room.
    EXPECT_EQ(nullptr, m_oGroup.Texel(pRaster->m_pPixels, 2));

    // A switch-on shows its lit texel only after the group's next update.
    Light(0).OnMessage(0x0996, nullptr);
    EXPECT_EQ(2, Light(0).GetState());
    EXPECT_EQ(LightDark, Texel(0));
    // Drops the "E0.Off" of the message itself, so the list checked after the update holds only
    // the call made on completion.
    KLightEngine::Take();
    KMecaTestTime oTime;
    m_oGroup.Update(&oTime.Step(0.02f));
    EXPECT_EQ(0, Light(0).GetState());
    EXPECT_EQ(LightLit, Texel(0));
    EXPECT_EQ((std::vector<std::string>{"E0.On"}), KLightEngine::Take());
    EXPECT_EQ(0u, m_oGroup.m_u32Flags & CKGrpLight::FlagSwitching);
    // The entities take their texel's first three floats; the third none.
    EXPECT_EQ((std::array<float, 3>{0.0f, 0.0f, 0.5f}), KLightEngine::s_mValues[&m_aiEntity[0]]);
    EXPECT_EQ((std::array<float, 3>{0.0f, 0.0f, 0.5f}), KLightEngine::s_mValues[&m_aiEntity[1]]);
    // Uses count because indexing the map would insert an entry for the entity.
    EXPECT_EQ(0u, KLightEngine::s_mValues.count(&m_aiEntity[2]));
    // A switch-off the same way; lights in states 0 and 1 keep their texels.
    Light(1).OnMessage(0x0997, nullptr);
    EXPECT_EQ(3, Light(1).GetState());
    m_oGroup.Update(&oTime);
    EXPECT_EQ(1, Light(1).GetState());
    EXPECT_EQ(LightDark, Texel(1));
    EXPECT_EQ(LightLit, Texel(0));
    // Without the group's bit nothing is completed.
    Light(1).m_u32Flags = 2;
    m_oGroup.Update(&oTime);
    EXPECT_EQ(2, Light(1).GetState());
}

// While-lit covers states 0 and 3, while-dark covers 1 and 2: a switching light counts as what it
// still shows. Light 2 is used, so C is 0x23 and D is 0x24, and having no texel does not stop its
// events.
TEST_F(KLightTest, TheGroupRaisesTheWhileLitAndWhileDarkEventsEveryFrame)
{
    struct SCase
    {
        int m_iState;
        std::uint32_t m_uOptions;
        bool m_bC, m_bD;
    };
    const SCase aCases[] = {
        {0, CKHkLight::FlagEventWhileLit, true, false},
        {3, CKHkLight::FlagEventWhileLit, true, false},
        {1, CKHkLight::FlagEventWhileLit, false, false},
        {1, CKHkLight::FlagEventWhileDark, false, true},
        {2, CKHkLight::FlagEventWhileDark, false, true},
        {0, CKHkLight::FlagEventWhileDark, false, false},
        {0, 0, false, false},
    };
    KMecaTestTime oTime;
    for (const SCase& c : aCases)
    {
        // Without this an event raised by an earlier case would still be up and hide a missing or
        // unwanted one.
        ClearEvents();
        Light(2).m_u32Flags = std::uint32_t(c.m_iState) | c.m_uOptions;
        m_oGroup.Update(&oTime);
        EXPECT_EQ(c.m_bC, Raised(0x23)) << c.m_iState << " " << c.m_uOptions;
        EXPECT_EQ(c.m_bD, Raised(0x24)) << c.m_iState << " " << c.m_uOptions;
    }
}

// Each call out to the game may clear or delete the group, so the walk must not touch the group or
// go on to the next light unless the group is still there.
TEST_F(KLightTest, AGameCallThatLetsTheGroupGoEndsTheGroupsWalkOfItsLights)
{
    // The three lights in a group of their own with a two-texel raster;
    // the game's answer to the first light (its bulb switch at the start or
    // at a switch's end, or the value its entity takes) releases or
    // destroys the group. The calls seen are recorded.
    enum class ECall { Start, Switch, Value };
    struct SCase
    {
        const char* m_pName;
        ECall m_eCall;
        bool m_bDestroy;
    };
    const SCase aCases[] = {
        {"start, release", ECall::Start, false},   {"start, destroy", ECall::Start, true},
        {"switch, release", ECall::Switch, false}, {"switch, destroy", ECall::Switch, true},
        {"value, release", ECall::Value, false},   {"value, destroy", ECall::Value, true},
    };
    // Static because the functions below capture nothing. It is given a lambda that refers to the
    // local group of one case.
    static std::function<void(void*)> s_fnOnCall;
    static std::vector<std::string> s_vSeen;
    KSceneGameLayer& rLayer = KGetSceneGameLayer();
    rLayer.m_pfnLightBulbSwitch = [](void* a_pBulb, bool) {
        s_vSeen.push_back(KLightEngine::Name(a_pBulb));
        // Emptied before it is called, so the answer runs once; a further call would only be
        // recorded and make the list longer than expected.
        if (s_fnOnCall)
            std::exchange(s_fnOnCall, nullptr)(a_pBulb);
    };
    rLayer.m_pfnEntitySetValue = [](void* a_pEntity, const float*) {
        s_vSeen.push_back(KLightEngine::Name(a_pEntity));
        if (s_fnOnCall)
            std::exchange(s_fnOnCall, nullptr)(a_pEntity);
    };
    // Each case adds the same lights to its own group, so they leave the fixture's group here and
    // return at the end.
    for (CKHkLight& r : m_aoLight)
        ASSERT_TRUE(m_oGroup.RemoveHook(&r));
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        auto pGroup = std::make_unique<CKGrpLight>();
        GfxRaster* pRaster = GfxRasterCreate(8, 1, 32, GfxRasterTypeTexture | GfxRasterFormat8888);
        ASSERT_NE(nullptr, pRaster);
        pGroup->m_pTexture = GfxTextureCreate(pRaster);
        ASSERT_NE(nullptr, pGroup->m_pTexture);
        for (int i = 2; i >= 0; --i)
        {
            // Chooses which call comes first. A light switching on in a marked group gets its bulb
            // call from Update; a lit light in an unmarked group gets only its entity's value.
            Light(i).m_u32Flags = rCase.m_eCall == ECall::Switch ? CKHkLight::StateSwitchingOn : CKHkLight::StateOn;
            pGroup->AddHook(&Light(i));
        }
        pGroup->m_u32Flags = rCase.m_eCall == ECall::Switch ? CKGrpLight::FlagSwitching : 0;
        s_vSeen.clear();
        // Runs in the middle of InitStates or Update, with the group's own function still on the
        // stack.
        s_fnOnCall = [&](void*) {
            if (rCase.m_bDestroy)
                pGroup.reset();
            else
                pGroup->Clear();
        };
        KMecaTestTime oTime;
        if (rCase.m_eCall == ECall::Start)
            pGroup->InitStates();
        else
            pGroup->Update(&oTime.Step(0.02f));
        // One name means that the walk stopped after the first light; going on would add "E1".
        EXPECT_EQ((std::vector<std::string>{"E0"}), s_vSeen);
        EXPECT_EQ(rCase.m_bDestroy, pGroup == nullptr);
        // Dropped before the group and the case it refers to go out of scope, even if the call
        // never came.
        s_fnOnCall = nullptr;
        pGroup.reset();
    }
    // Puts the recording functions back in place of this test's own.
    KLightEngine::Install();
    for (int i = 2; i >= 0; --i)
        m_oGroup.AddHook(&Light(i));
}

// Goes through the mechanism group alone: its start settles 2 to 0 and 3 to 1, and its update
// completes the switch that the message began.
TEST_F(KLightTest, TheMechanismGroupStartsAndRunsItsLightGroup)
{
    Light(0).m_u32Flags = 2;
    Light(1).m_u32Flags = 3;
    Light(2).m_u32Flags = 0;
    Group().OnLifeStart();
    EXPECT_EQ(0, Light(0).GetState());
    EXPECT_EQ(1, Light(1).GetState());
    EXPECT_EQ(LightLit, Texel(0));
    EXPECT_EQ(LightDark, Texel(1));
    Light(1).OnMessage(0x0996, nullptr);
    KMecaTestTime oTime;
    Group().UpdateGroup(&oTime.Step(0.02f));
    EXPECT_EQ(0, Light(1).GetState());
    EXPECT_EQ(LightLit, Texel(1));
}

TEST_F(KLightTest, RecordsStartStatesSavedStatesAndTheEntity)
{
    KTestReader oReader;
    oReader.m_vObjects = {&m_oGroup};
    KTestWriter oWriter;
    oWriter.m_vObjects = oReader.m_vObjects;
    struct SCase
    {
        std::uint32_t m_uStored;
        int m_iState;
        std::uint32_t m_uOptions;
    };
    // In the stored flags 0x4 means lit at the start, 0x20 the while-lit event and 0x40 the
    // while-dark event. So 0x44 gives state 0 with the while-dark option, and 0x18 gives a dark
    // light with no option.
    const SCase aCases[] = {
        {0x0, 1, 0},
        {0x4, 0, 0},
        {0x20, 1, CKHkLight::FlagEventWhileLit},
        {0x44, 0, CKHkLight::FlagEventWhileDark},
        {0x7F, 0, CKHkLight::FlagEventWhileLit | CKHkLight::FlagEventWhileDark},
        {0x18, 1, 0},
    };
    for (const SCase& c : aCases)
    {
        oSLegacyHookRecord oHook;
        oHook.m_uFlags = c.m_uStored;
        const std::vector<std::uint8_t> vRecord = oLegacyLightData(oHook, 0x100, {1, 2, 3, 4});
        KMemBytes oIn(vRecord);
        oIn.m_oFile.SetReader(&oReader);
        CKHkLight oLight;
        ASSERT_EQ(1, oLight.Load(&oIn.m_oFile, KSaveLevel));
        EXPECT_EQ(c.m_iState, oLight.GetState()) << c.m_uStored;
        EXPECT_EQ(c.m_uOptions, oLight.m_u32Flags & (CKHkLight::FlagEventWhileLit | CKHkLight::FlagEventWhileDark))
            << c.m_uStored;
        EXPECT_EQ(&m_oGroup, oLight.m_pLightGroup);
        EXPECT_EQ(4, oLight.m_u16EventD);
        KMemBytes oOut({});
        oOut.m_oFile.SetWriter(&oWriter);
        EXPECT_EQ(1, oLight.Save(&oOut.m_oFile, KSaveLevel));
        // Save writes the light's own part only, so the record is compared from byte 16 on.
        EXPECT_EQ(std::vector<std::uint8_t>(vRecord.begin() + 16, vRecord.end()), oOut.Used());
        // Cuts right before the light's own part, inside it and one byte before the end; Load must
        // answer 0 for each.
        for (std::size_t uCut : {std::size_t(16), std::size_t(20), vRecord.size() - 1})
        {
            KMemBytes oCut(std::vector<std::uint8_t>(vRecord.begin(), vRecord.begin() + std::ptrdiff_t(uCut)));
            CKHkLight oBack;
            EXPECT_EQ(0, oBack.Load(&oCut.m_oFile, KSaveLevel)) << uCut;
        }
    }
    // The saved state: 0-3 come back (with the bulb told), others fail the
    // load and leave the light as it was.
    for (int iState = 0; iState < 6; ++iState)
    {
        KMemBytes oIn({std::uint8_t(iState)});
        // State 1 with two further bits up: loading a checkpoint may replace the state but must
        // keep those bits. A stored 4 fails, and the state stays 1.
        Light(0).m_u32Flags = 0x18 | 1;
        KLightEngine::Take();
        EXPECT_EQ(iState < 4 ? 1 : 0, Light(0).Load(&oIn.m_oFile, KSaveCheckpoint)) << iState;
        EXPECT_EQ(iState < 4 ? iState : 1, Light(0).GetState()) << iState;
        EXPECT_EQ(0x18u, Light(0).m_u32Flags & 0x18u);
        EXPECT_EQ(iState < 4 ? 1u : 0u, KLightEngine::Take().size()) << iState;
        KMemBytes oOut({});
        EXPECT_EQ(1, Light(0).Save(&oOut.m_oFile, KSaveCheckpoint));
        EXPECT_EQ(std::vector<std::uint8_t>{std::uint8_t(Light(0).GetState())}, oOut.Used());
    }

    // Prepare spawns the entity from the game layer's settings and takes
    // its bulb; Clear lets it go. Without settings there is none.
    static int s_iSettings = 0;
    static int s_iEntity = 0;
    KSceneGameLayer& rLayer = KGetSceneGameLayer();
    CSGLeaf oNode;
    CKHkLight oLight;
    oLight.m_pNode = &oNode;
    // Having no settings is no error: Prepare still answers 1 and leaves both pointers null.
    EXPECT_EQ(1, oLight.Prepare(KSaveLevel));
    EXPECT_EQ(nullptr, oLight.m_pEntity);
    EXPECT_EQ(nullptr, oLight.m_pEngineLight);
    rLayer.m_pfnLightEntitySettings = []() -> const void* { return &s_iSettings; };
    // Gives an entity only for the very pointer the settings function returned, which proves that
    // Prepare passes it on.
    rLayer.m_pfnEntityCreate = [](const void* a_pSettings) -> void* { return a_pSettings == &s_iSettings ? &s_iEntity : nullptr; };
    // The light gives no place of its own: its entity stands at the origin.
    static float s_afAt[3] = {};
    rLayer.m_pfnEntitySpawn = [](void*, const KSEntitySpawnData* a_pData) {
        std::copy(a_pData->m_afPosition, a_pData->m_afPosition + 3, s_afAt);
        return true;
    };
    KTakeRecordedCalls();
    // Filled with 7 so that the zeros checked below must come from the spawn data.
    std::fill(s_afAt, s_afAt + 3, 7.0f);
    EXPECT_EQ(1, oLight.Prepare(KSaveLevel));
    EXPECT_EQ(0.0f, s_afAt[0]);
    EXPECT_EQ(0.0f, s_afAt[1]);
    EXPECT_EQ(0.0f, s_afAt[2]);
    EXPECT_EQ(&s_iEntity, oLight.m_pEntity);
    EXPECT_EQ(&s_iEntity, oLight.m_pEngineLight);
    oLight.SetLightState(0);
    // Only the number of calls is checked, as this entity was never given a name.
    EXPECT_EQ(1u, KLightEngine::Take().size());
    oLight.Clear();
    EXPECT_EQ(nullptr, oLight.m_pEntity);
    EXPECT_EQ(nullptr, oLight.m_pEngineLight);
    EXPECT_EQ(KStrings({"Entity.Append", "Entity.UnlinkAndDelete"}), KTakeRecordedCalls());
}

TEST_F(KLightTest, TheGroupRecordReadsBackWhatItsSaveWritesAndReleasesItsTexture)
{
    KTestReader oReader;
    oReader.m_vObjects = {&Light(0)};
    KTestWriter oWriter;
    oWriter.m_vObjects = oReader.m_vObjects;
    oSLegacyGroupRecord oGroupRecord;
    oGroupRecord.m_uFlags = 0x30;
    const std::vector<std::uint8_t> vRecord = oLegacyLightGroupData(oGroupRecord, 0x100, "LIGHTS");
    CKGrpLight oGroup;
    {
        KMemBytes oIn(vRecord);
        oIn.m_oFile.SetReader(&oReader);
        ASSERT_EQ(1, oGroup.Load(&oIn.m_oFile, KSaveLevel));
    }
    EXPECT_EQ(&Light(0), oGroup.m_pShared);
    EXPECT_EQ(0x30u, oGroup.m_u32Flags);
    EXPECT_EQ(nullptr, oGroup.m_pTexture); // the test reader reads names as none
    {
        KMemBytes oOut({});
        oOut.m_oFile.SetWriter(&oWriter);
        EXPECT_EQ(1, oGroup.Save(&oOut.m_oFile, KSaveLevel));
        // The group record, the shared object, an empty name: Load reads it.
        std::vector<std::uint8_t> vExpected(vRecord.begin(), vRecord.end() - 6);
        // The six letters of the name are cut off above, so the last two bytes are its length, low
        // byte first; this changes it from 6 to 0.
        vExpected[vExpected.size() - 2] = 0;
        EXPECT_EQ(vExpected, oOut.Used());
        KMemBytes oBack(oOut.Used());
        oBack.m_oFile.SetReader(&oReader);
        CKGrpLight oAgain;
        EXPECT_EQ(1, oAgain.Load(&oBack.m_oFile, KSaveLevel));
        EXPECT_EQ(&Light(0), oAgain.m_pShared);
    }
    for (std::size_t uCut : {std::size_t(27), std::size_t(28), std::size_t(33), vRecord.size() - 1})
    {
        KMemBytes oCut(std::vector<std::uint8_t>(vRecord.begin(), vRecord.begin() + std::ptrdiff_t(uCut)));
        oCut.m_oFile.SetReader(&oReader);
        CKGrpLight oBack;
        EXPECT_EQ(0, oBack.Load(&oCut.m_oFile, KSaveLevel)) << uCut;
    }
    // Clear lets the texture go: one count less.
    GfxTexture* pTexture = m_oGroup.m_pTexture;
    // An extra count keeps the texture alive through Clear so that its count can still be read: 1
    // becomes 2, Clear brings it back to 1, and the release below gives up the last.
    ++pTexture->m_iRefCount;
    m_oGroup.Clear();
    EXPECT_EQ(nullptr, m_oGroup.m_pTexture);
    EXPECT_EQ(nullptr, m_oGroup.GetFirstHook());
    EXPECT_EQ(1, pTexture->m_iRefCount);
    GfxTextureRelease(pTexture);
    EXPECT_EQ(CKGrpLight::ClassWord, m_oGroup.GetClassWord());
    EXPECT_EQ(11, m_oGroup.GetParentClassId());
}
