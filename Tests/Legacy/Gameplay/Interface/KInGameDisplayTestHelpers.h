/*
 * Builds a complete in-game display for tests and drives it by hand-stepped time. SetUp starts the
 * graphics engine, loads a localisation table from memory, wires nodes, texts, gauges and sounds
 * into the display, then makes it the current screen and prepares it. The fixture's containers own
 * the scene objects while the display holds raw pointers to them, so both must live until
 * TearDown. Tests then advance frames, poll element states and read the shared call record to see
 * which sounds were played.
 */
#pragma once

#include "KInterfaceTestHelpers.h"
#include "../KMecaTestHelpers.h"

#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceInGame.h"
#include "Legacy/Gameplay/Interface/KInGameDisplayNodes.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"
#include "Legacy/Scene/CLocManager.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Effects/INodeFx.h"
#include "Legacy/Scene/KNodeHelpers.h"
#include "Legacy/Scene/Ui2d/CBillboard2d.h"
#include "Tools/LegacyRecords/oLegacyLocRecords.h"

#include <memory>
#include <vector>

// A running legacy time advanced by hand, one frame of dt at a time.
using KDisplayTestTime = KMecaTestTime;

// The in-game display with every node it names: scene nodes of scale 0.05
// (so their height is 0.05) on a started graphics library, node effects,
// two gauges whose animations last 3 s, texts and picture boxes, nine screen
// sounds, forty localisation variables (the text variables are 0 to 6, the
// level totals 20 to 25), the heroes' group, level 1 in progress and the
// display as the manager's current screen.
class KInGameDisplayTest : public KInterfaceTest
{
protected:
    template<std::size_t N>
    static void Fill(float (&a_rWords)[N], std::initializer_list<float> a_oValues)
    {
        // Values go in by position. A list shorter than the array leaves the remaining slots as
        // they were, and values beyond N are dropped.
        std::size_t i = 0;
        for (float f : a_oValues)
            if (i < N)
                a_rWords[i++] = f;
    }

    static constexpr float NodeScale = 0.05f;
    // At this step 50 frames make one second, so a gauge animation of 3 s spans 150 frames.
    static constexpr float Dt = 0.02f;

    void SetUp() override
    {
        KInterfaceTest::SetUp();
        // The calls short-circuit, so a failing step skips the later ones and ends this SetUp.
        // GoogleTest still runs TearDown then, which is why the engine's state is checked there.
        ASSERT_TRUE(GfxEngineInit(nullptr) && GfxWorldLibraryAttach() && GfxParticleTankAttach()
                    && GfxEngineOpen(&m_iWindow) && GfxEngineStart());
        oSLegacyLocGame oLoc;
        oLoc.m_vLanguages = {{1, 1}};
        for (int i = 0; i < 40; ++i)
            oLoc.m_vVariables.push_back({0, "var" + std::to_string(i)});
        KMemBytes oBytes(oLegacyLocGameData(oLoc));
        ASSERT_EQ(1, m_oLoc.Load(&oBytes.m_oFile, KSaveGame));
        oGetLegacyYellowPages()->SetLocManager(&m_oLoc);

        CKHkInterfaceInGame& r = m_oDisplay;
        // The menu list is still empty here, so this menu gets index 0, the value stored in the
        // display next.
        Menu();
        r.m_i32MenuIndex = 0;
        for (CSGLeaf*& rp : r.m_apLifeIcons)
            rp = Node();
        r.m_pLifeLossFx = Fx();
        r.m_pMoneyIcon = Node();
        r.m_pEnergyBar = Node();
        r.m_pLevelItemIcon = Node();
        r.m_pSpinner = Node();
        r.m_pSpinnerFx = Fx();
        r.m_pPowerFrame = Node();
        r.m_pPowerFrameFx = Fx();
        for (CSGLeaf*& rp : r.m_apSelectIcons)
            rp = Node();
        r.m_pSelectHalo = Node();
        r.m_pSelectFx = Fx();
        r.m_pHeroPowerPanel = Node();
        for (INodeFx*& rp : r.m_apHeroPowerFx)
            rp = Fx();
        for (CText2d*& rp : r.m_apTexts)
            rp = Text();
        for (IKNode2d*& rp : r.m_apBoxes)
        {
            // The vector may move its unique_ptrs as it grows, but the boxes stay where they are
            // on the heap, so the raw pointers given to the display remain valid.
            m_vBoxes.push_back(std::make_unique<CBillboard2d>());
            rp = m_vBoxes.back().get();
        }
        for (int i = 0; i < 2; ++i)
        {
            m_aAnimations[i].m_fDuration = 3.0f;
            m_apGauges[i] = std::make_unique<CAnimatedNode>();
            m_apGauges[i]->m_pCurrent = &m_aAnimations[i];
            SetNodeScale(m_apGauges[i].get(), NodeScale, NodeScale, NodeScale);
        }
        r.m_pPowerGauge = m_apGauges[0].get();
        r.m_pPowerGauge2 = m_apGauges[1].get();
        r.m_pCollectIcon = Node();
        r.m_pTimerIcon = Node();
        for (int i = 0; i < 7; ++i)
            r.m_ai32TextVars[i] = i;
        // Slots 7 to 12 receive variables 20 to 25, so slot 9 names variable 22.
        for (int i = 0; i < 6; ++i)
            r.m_ai32TextVars[7 + i] = 20 + i;
        // Hint values run from 100 to 112, outside the variable indices 0 to 39, so the two can't
        // be confused in a test.
        for (int i = 0; i < 13; ++i)
            r.m_ai32HintValues[i] = 100 + i;
        r.m_afGeneral[CKHkInterfaceInGame::GenMoneyIconScale] = 0.04f;
        r.m_afGeneral[CKHkInterfaceInGame::GenHealthIconScale] = 0.03f;
        r.m_afGeneral[CKHkInterfaceInGame::GenPowerFrameScale] = 0.1f;
        r.m_afGeneral[CKHkInterfaceInGame::GenSpinnerScale] = 0.06f;
        r.m_afGeneral[CKHkInterfaceInGame::GenSmallIconScale] = 0.02f;
        Fill(r.m_afHealth, {1.0f, 2.0f, 0.1f, 0.9f, 1.0f, 1.2f, 0.5f, 5.0f, 5.0f, 50.0f, 50.0f});
        Fill(r.m_afEnergy, {1.0f, 90.0f, 0.1f, 0.25f, 20.0f});
        Fill(r.m_afPower, {1.0f, 2.0f, 1.0f, 0.02f, 1.0f, 0.2f});
        r.m_u8PowerShakeCount = 2;
        Fill(r.m_afSpinner, {0.0f, 1.0f});
        Fill(r.m_afCounters, {1.0f, 2.0f, 0.925f, 0.915f, 0.85f, 0.86f, 90.0f, 0.25f, 25.0f, 2.0f, 1.5f});
        Fill(r.m_afHint, {1.0f, 0.96f});
        Fill(r.m_afSelect, {1.0f, 1.0f, 20.0f, 10.0f, 0.879f});
        Fill(r.m_afHeroPowers, {1.0f, 0.879f});
        Fill(r.m_afLevelItem, {1.0f, 1.0f, 0.1f, 0.1f, 90.0f});
        r.m_fCollectBoxX = 0.93f;
        r.m_fTimerBoxX = 0.94f;
        r.m_pFrontEnd = nullptr;

        m_oSoundDictionary.Resize(9);
        m_oManager.m_vDictionaries = {&m_oSoundDictionary};
        m_oSoundList.Resize(9);
        // Each sound's reference equals its index in the list, so a recorded number identifies the
        // slot directly.
        for (std::uint32_t i = 0; i < 9; ++i)
            m_oSoundList.GetObject(i)->m_uSoundRef = i;
        r.m_pScreenSounds = &m_oSoundList;
        KSoundRecordingRouting::Take();

        // The level number and current screen are set before Prepare runs.
        m_oGame.m_i32NumLevel = 1;
        m_oGame.SetCurrentScreen(&m_oDisplay);
        ASSERT_EQ(1, r.Prepare(KSaveLevel));
        // Drops what the setup itself recorded, so the first DisplaySounds of a test reports only
        // that test's sounds.
        KTakeRecordedCalls();
    }
    void TearDown() override
    {
        // The game manager and the yellow pages outlive this class's members, so their pointers to
        // the display and the localisation manager are cleared first. Scene objects go next, while
        // the engine is still up, and the base TearDown comes last because it shuts the game
        // manager down.
        m_oGame.SetCurrentScreen(nullptr);
        oGetLegacyYellowPages()->SetLocManager(nullptr);
        m_vNodes.clear();
        m_vEffects.clear();
        for (auto& rp : m_apGauges)
            rp.reset();
        m_vBoxes.clear();
        if (GfxEngineGetState() == GfxEngineStateStarted)
            GfxEngineStop();
        // The state is read afresh after the stop, so an engine that was opened but never started
        // is closed too.
        if (GfxEngineGetState() == GfxEngineStateOpened)
            GfxEngineClose();
        GfxEngineTerm();
        KInterfaceTest::TearDown();
    }

    CNode* Node()
    {
        // The fixture keeps ownership. The returned pointer is valid until TearDown clears the
        // vector.
        m_vNodes.push_back(std::make_unique<CNode>());
        CNode* p = m_vNodes.back().get();
        SetNodeScale(p, NodeScale, NodeScale, NodeScale);
        return p;
    }
    INodeFx* Fx()
    {
        m_vEffects.push_back(std::make_unique<INodeFx>());
        return m_vEffects.back().get();
    }
    CKTorvikPlayer& Player() { return *m_oGame.GetCurrentPlayer(); }
    // Reads a localisation variable by its index, not by text slot: the total in slot 7 is
    // Var(20).
    std::int32_t Var(int a_iIndex) const { return m_oLoc.GetVariable(std::uint32_t(a_iIndex)); }
    // Runs n frames of the display.
    void Frames(int a_iCount)
    {
        // Each pass steps the clock before the display sees it, so Frames(5) adds 0.1 s. A count
        // of zero or less does nothing.
        for (int i = 0; i < a_iCount; ++i)
            m_oDisplay.UpdateScreen(&m_oTime.Step(Dt));
    }
    // Frames until the element reaches the state (at most a_iLimit); false
    // when it does not.
    bool RunUntil(CKHkInterfaceInGame::EElement a_eElement, std::uint32_t a_uState, int a_iLimit = 2000)
    {
        // The state is tested before each frame, so one already reached costs no frame. The
        // default limit of 2000 frames covers 40 s of display time.
        for (int i = 0; i < a_iLimit; ++i)
        {
            if (m_oDisplay.GetState(a_eElement) == a_uState)
                return true;
            Frames(1);
        }
        // Covers a state reached by the very last frame, which the loop no longer tests.
        return m_oDisplay.GetState(a_eElement) == a_uState;
    }
    // The display's sounds played since the last call ("Display.Sound(n)").
    static std::vector<std::string> DisplaySounds()
    {
        // Taking the record empties it, so entries of other kinds, such as "Game.NewGame", are
        // discarded here and can't be read afterwards.
        std::vector<std::string> v;
        for (const std::string& r : KTakeRecordedCalls())
            if (r.rfind("Display.Sound(", 0) == 0)
                v.push_back(r);
        return v;
    }
    // Every screen sound stops (a sound plays again only once it ended).
    void StopSounds()
    {
        for (std::uint32_t i = 0; i < m_oSoundList.GetCount(); ++i)
            m_oManager.StopSound(m_oSoundList.GetObject(i));
    }
    static bool Shown(const CSGLeaf* a_pNode) { return KDisplayIsShown(a_pNode); }

    // Only its address is used, as the window argument for opening the engine.
    int m_iWindow = 0;
    CLocManager m_oLoc;
    CKHkInterfaceInGame m_oDisplay;
    KDisplayTestTime m_oTime;
    // The gauges point into this array, so it is declared before them and destroyed after them.
    GfxAnimation m_aAnimations[2] = {};
    std::unique_ptr<CAnimatedNode> m_apGauges[2];
    std::vector<std::unique_ptr<CNode>> m_vNodes;
    std::vector<std::unique_ptr<INodeFx>> m_vEffects;
    std::vector<std::unique_ptr<CBillboard2d>> m_vBoxes;
};
