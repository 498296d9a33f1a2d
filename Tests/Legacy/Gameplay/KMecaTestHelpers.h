#pragma once

#include "KFrameworkTestHelpers.h"

#include "Kernel/Math/oRandom.h"

#include "Legacy/Core/Game/CDefaultGameManager.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Mechanisms/CKGrpMeca.h"
#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <functional>
#include <memory>
#include <string>

using KStrings = std::vector<std::string>;

// The sound calls among the calls recorded since the last look (the
// sounds played, looped and stopped).
inline KStrings KTakeSoundCalls()
{
    KStrings v;
    for (const std::string& s : KTakeRecordedCalls())
        if (s.find("Sound") != std::string::npos || s.find("Loop") == 0)
            v.push_back(s);
    return v;
}

// How many draws of the engine generator a_fnRun takes after oSRand(a_uSeed):
// the place of the next three draws in the seed's sequence (-1 past 2000).
// A draw of the C library's generator instead takes none.
inline int KEngineDrawsTaken(std::uint32_t a_uSeed, const std::function<void()>& a_fnRun)
{
    oSRand(a_uSeed);
    a_fnRun();
    const std::int32_t aiNext[3] = {oRand(), oRand(), oRand()};
    oSRand(a_uSeed);
    std::vector<std::int32_t> vSequence;
    for (int i = 0; i < 2003; ++i)
        vSequence.push_back(oRand());
    for (int i = 0; i < 2000; ++i)
        if (vSequence[i] == aiNext[0] && vSequence[i + 1] == aiNext[1] && vSequence[i + 2] == aiNext[2])
            return i;
    return -1;
}

// A mechanism of the tests (2, 232) that records its calls as
// "Meca<value>.<operation>"; selectable and selectable-now as set.
class KTestMeca : public IKHkMeca
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(2, 232);

    bool IsKindOf(std::uint32_t a_uWord) const override { return a_uWord == ClassWord || IKHkMeca::IsKindOf(a_uWord); }
    void Clear() override {}
    int GetClassId() const override { return 232; }
    void Update(IKTime*) override { Note("Update"); }
    void OnStart() override { Note("OnStart"); }
    void OnPause() override { Note("OnPause"); }
    void OnResume() override { Note("OnResume"); }
    void OnStop() override { Note("OnStop"); }
    void OnRestart() override { Note("OnRestart"); }
    void OnSelected() override { Note("OnSelected"); }
    void OnDeselected() override { Note("OnDeselected"); }
    bool IsSelectable() override { return m_bSelectable; }
    bool CanBeSelectedNow() override { return m_bNow; }
    void Activate() override { Note("Activate"); }
    void Deactivate() override { Note("Deactivate"); }
    void Note(const std::string& a_rWhat) const { KRecordCall("Meca" + std::to_string(m_iValue) + "." + a_rWhat); }

    int m_iValue = 0;
    bool m_bSelectable = false;
    bool m_bNow = true;
};

// The game manager of the tests: its level objects set by hand.
class KMecaTestManager : public CDefaultGameManager
{
public:
    void SetLevelObject(int a_iIndex, IKBaseClass* a_pObject) { m_apLevelObjects[a_iIndex] = a_pObject; }
};

// A running legacy time advanced by hand.
class KMecaTestTime : public CKTime
{
public:
    KMecaTestTime() { Init(nullptr); }
    // One frame of a_fDt seconds (at most the time's 0.1).
    KMecaTestTime& Step(float a_fDt)
    {
        s_fDt = a_fDt;
        auto& rLayer = KGetLegacyGameLayer();
        auto* pPrevious = rLayer.m_pfnFrameTime;
        rLayer.m_pfnFrameTime = [] { return s_fDt; };
        Update();
        rLayer.m_pfnFrameTime = pPrevious;
        return *this;
    }
    static inline float s_fDt = 0.0f;
};

// Mechanisms, their lives and a mechanism group (with a marker branch and
// node, two icons and a sound list of three entries) held by a test game
// manager, with the graphics library started.
struct KMecaScene
{
    KMecaTestManager m_oManager;
    CKGrpMeca m_oGroup;
    CSGBranch m_oBranch;
    CSGLeaf m_oMarker;
    CSGLeaf m_aoIcons[2];
    CKSoundDictionaryID m_oSounds;
    KTestMeca m_aoMecas[2];
    CKHkMecaLife m_aoLives[2];
};

class KMecaTest : public KSceneTest
{
protected:
    void SetUp() override
    {
        KSceneTest::SetUp();
        m_pScene = std::make_unique<KMecaScene>();
        KMecaScene& r = *m_pScene;
        r.m_oManager.SetLevelObject(2, &r.m_oGroup);
        oGetLegacyYellowPages()->SetGameManager(&r.m_oManager);
        r.m_oGroup.m_pMarkerBranch = &r.m_oBranch;
        r.m_oGroup.m_pMarkerNode = &r.m_oMarker;
        r.m_oGroup.m_apMarkerIcon[0] = &r.m_aoIcons[0];
        r.m_oGroup.m_apMarkerIcon[14] = &r.m_aoIcons[1];
        r.m_oSounds.Resize(3);
        r.m_oGroup.m_pSounds = &r.m_oSounds;
        for (int i = 0; i < 2; ++i)
        {
            r.m_aoMecas[i].m_iValue = i;
            r.m_aoLives[i].m_pHook = &r.m_aoMecas[i];
            r.m_aoMecas[i].m_pLife = &r.m_aoLives[i];
        }
        KTakeRecordedCalls();
    }
    void TearDown() override
    {
        m_pScene->m_oBranch.DetachAllChildren();
        oGetLegacyYellowPages()->SetGameManager(nullptr);
        m_pScene.reset();
        KSceneTest::TearDown();
    }
    static void SetSector(CKHkMecaLife& a_rLife, int a_iSector)
    {
        a_rLife.m_u32Flags = (a_rLife.m_u32Flags & ~CKHkMecaLife::SectorMask) | std::uint32_t(a_iSector) << 2;
    }
    CKGrpMeca& Group() { return m_pScene->m_oGroup; }
    KTestMeca& Meca(int i) { return m_pScene->m_aoMecas[i]; }
    CKHkMecaLife& Life(int i) { return m_pScene->m_aoLives[i]; }

    std::unique_ptr<KMecaScene> m_pScene;
};
