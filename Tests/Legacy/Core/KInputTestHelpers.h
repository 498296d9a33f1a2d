#pragma once

#include "KFileTestHelpers.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKGameLoop.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Tools/LegacyRecords/oLegacyInputRecords.h"

#include <map>
#include <utility>
#include <vector>

// The legacy input module under test: a scripted input bridge, the engine
// pad's motors, and a legacy time driven in steps of 1/16 s (exact in
// binary) through a game loop in the registry.

class KTestInputBridge : public IKInputBridge
{
public:
    int GetContext(int a_iDictionary) override { return a_iDictionary < 8 ? a_iDictionary : -1; }
    bool IsUnavailable(int a_iContext, int a_iPosition) override { return m_oUnavailable.count({a_iContext, a_iPosition}) > 0; }
    int GetValue(int a_iContext, int a_iPosition) override
    {
        ++m_iValueCalls;
        const auto it = m_oValues.find({a_iContext, a_iPosition});
        return it == m_oValues.end() ? 0 : it->second;
    }
    int IsPressed(int a_iContext, int a_iPosition) override { return m_oPressed.count({a_iContext, a_iPosition}) ? 255 : 0; }
    float GetTimeSincePress(int a_iContext, int a_iPosition) override
    {
        const auto it = m_oSincePress.find({a_iContext, a_iPosition});
        return it == m_oSincePress.end() ? 0.0f : it->second;
    }
    void QueueVibration(int a_iMotor, float a_fDuration, float a_fStrength) override
    {
        m_vQueued.push_back({a_iMotor, a_fDuration, a_fStrength});
    }
    void DropVibration() override
    {
        m_vQueued.clear();
        ++m_iDrops;
    }
    // The scripted stick, when one is.
    bool GetPadStick(KPadStick& a_rStick) override
    {
        if (m_bStick)
            a_rStick = m_oStick;
        return m_bStick;
    }

    struct KQueued
    {
        int m_iMotor;
        float m_fDuration;
        float m_fStrength;
    };
    std::map<std::pair<int, int>, int> m_oValues;
    std::map<std::pair<int, int>, bool> m_oPressed;
    std::map<std::pair<int, int>, bool> m_oUnavailable;
    std::map<std::pair<int, int>, float> m_oSincePress;
    std::vector<KQueued> m_vQueued;
    bool m_bStick = false;
    KPadStick m_oStick;
    int m_iDrops = 0;
    int m_iValueCalls = 0;
};

class KTestTimeLoop : public IKGameLoop
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 1; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    void Start() override {}
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime*) override {}
    void SetGameManager(IKBaseClass*) override {}
    IKBaseClass* GetGameManager() const override { return nullptr; }
    void RunIdleFrameStep() override {}
    void RequestHold(float) override {}
    CTimeManager* GetTimeManager() const override { return nullptr; }
    CKTrcManager* GetTrcManager() const override { return nullptr; }
    CKTime* GetTime() const override { return const_cast<CKTime*>(&m_oTime); }

    CKTime m_oTime;
};

struct KInputFixture
{
    static constexpr float Step = 0.0625f;

    KInputFixture()
    {
        oRestoreLegacyCore();
        oGetLegacyYellowPages()->SetGameLoop(&m_oLoop);
        KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
        rLayer.m_pInputBridge = &m_oBridge;
        rLayer.m_pfnSetPadMotor = [](int a_iMotor, float a_fValue) {
            if (a_iMotor == 0 || a_iMotor == 1)
                s_afMotors[a_iMotor] = a_fValue;
        };
        rLayer.m_pfnFrameTime = [] { return Step; };
        s_afMotors[0] = s_afMotors[1] = -1.0f;
        m_oLoop.m_oTime.Start();
        m_oInput.Init(nullptr);
    }
    ~KInputFixture()
    {
        m_oInput.Shutdown();
        KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
        rLayer.m_pInputBridge = nullptr;
        rLayer.m_pfnSetPadMotor = nullptr;
        rLayer.m_pfnFrameTime = nullptr;
        oGetLegacyYellowPages()->SetGameLoop(nullptr);
    }
    int Load(const oSLegacyInputConfig& a_rConfig)
    {
        KMemBytes oBytes(oLegacyInputConfigData(a_rConfig));
        return m_oInput.LoadConfiguration(&oBytes.m_oFile);
    }
    float Now() const { return m_oLoop.m_oTime.GetTotal(); }
    // Advances the legacy time by whole steps, without frame updates.
    void AdvanceTo(float a_fTime)
    {
        while (m_oLoop.m_oTime.GetTotal() < a_fTime)
            m_oLoop.m_oTime.Update();
    }
    // One step of time, then one frame update of the module.
    void Frame()
    {
        m_oLoop.m_oTime.Update();
        m_oInput.BeginFrame(&m_oLoop.m_oTime);
    }

    static inline float s_afMotors[2] = {};
    KTestTimeLoop m_oLoop;
    KTestInputBridge m_oBridge;
    CKInput m_oInput;
};

// One dictionary of the given name with one cell of a_iCount actions, each
// following its bridge value (context 0, positions 0 to a_iCount - 1).
inline oSLegacyInputConfig KOneMapInputConfig(const char* a_pName, int a_iCount)
{
    oSLegacyInputConfig oConfig;
    oConfig.m_vDictionaries = {a_pName};
    oConfig.m_uGroups = 1;
    oConfig.m_vCells = {{{std::uint8_t(a_iCount), 0}}};
    oConfig.m_vGroupActions = {{}};
    oConfig.m_vGroupCombos = {{}};
    for (int i = 0; i < a_iCount; ++i)
    {
        oSLegacyInputAction oAction;
        oAction.m_aBindings[0] = {1, std::uint8_t(i), 0};
        oAction.m_uContinuous = 1;
        oAction.m_uFilterKind = 2;
        oAction.m_vParameters = {0};
        oConfig.m_vActions.push_back(oAction);
        oConfig.m_vGroupActions[0].push_back(std::uint8_t(i));
    }
    return oConfig;
}

// The input the front end's screens are tested with: dictionaries "Torvik
// Trio Interface" (a cell of group 1: actions 0-19, the screens' map 1) and
// "Torvik Trio" (a cell of group 0: actions 20-38, the heroes' map 0);
// every action follows its bridge value (context = dictionary, position =
// entry).
inline oSLegacyInputConfig KTrioInterfaceInputConfig()
{
    constexpr int InterfaceEntries = 20;
    constexpr int HeroEntries = 19;
    oSLegacyInputConfig oConfig;
    oConfig.m_vDictionaries = {"Torvik Trio Interface", "Torvik Trio"};
    oConfig.m_uGroups = 2;
    oConfig.m_vCells = {{{0, 0}, {std::uint8_t(InterfaceEntries), 0}}, {{std::uint8_t(HeroEntries), 0}, {0, 0}}};
    oConfig.m_vGroupActions.resize(2);
    oConfig.m_vGroupCombos.resize(2);
    for (int i = 0; i < InterfaceEntries + HeroEntries; ++i)
    {
        oSLegacyInputAction oAction;
        oAction.m_aBindings[0] = {1, std::uint8_t(i), 0};
        oAction.m_uContinuous = 1;
        oAction.m_uFilterKind = 2;
        oAction.m_vParameters = {0};
        oConfig.m_vActions.push_back(oAction);
        oConfig.m_vGroupActions[i < InterfaceEntries ? 1 : 0].push_back(std::uint8_t(i));
    }
    return oConfig;
}
