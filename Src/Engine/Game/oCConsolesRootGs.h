#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Game/oIGameState.h"
#include "Engine/Game/oSWindowDescGsSettings.h"

#include <cstdint>

class oCModalSystemMessageGs;
struct oSDeviceChange;

// What the root state asks of the input module: device watching, whether a
// device is current, a search for devices, whether a lost device (the value
// of a device-change notice) is the player's, and re-applying the current
// input map. By default the input layer's devices (oInputDevices.h): the
// player's device is the current one, and nothing re-applies an input map.
// Without a road the root asks nothing and treats no lost device as the
// player's.
struct oSRootInputRoad
{
    void (*m_pfnSetDeviceWatching)(bool a_bOn) = nullptr;
    bool (*m_pfnHasCurrentDevice)() = nullptr;
    void (*m_pfnLookForDevices)() = nullptr;
    bool (*m_pfnIsPlayersDevice)(std::uintptr_t a_uValue) = nullptr;
    void (*m_pfnReapplyInputMap)() = nullptr;
};
// Answers the road it replaces, so that a caller can put it back.
const oSRootInputRoad* oSetRootInputRoad(const oSRootInputRoad* a_pRoad);

// The save system's per-frame step, run by the root state's update with the
// frame time. By default oSSaveSystem::Get().Update, which counts down a
// delayed write or delete; null runs nothing. Answers the step it replaces.
typedef void (*oFnRootSaveStep)(float a_fDeltaSeconds);
oFnRootSaveStep oSetRootSaveStep(oFnRootSaveStep a_pfnStep);
// The save system's own step (the default above).
void oRunSaveSystemStep(float a_fDeltaSeconds);

// The engine's root state: the bottom of the stack for the whole run. The
// game layer derives its root from it (OnEngagementClosed is the derived
// class's). It drives the start-up flow, runs the save system's step, puts
// the game's language slot on its best available language, and shows one
// modal message at a time when the player's pad is lost.
//
// Phases: 6 constructed -> 0 entered -> 1 pushing the start-up queue
// (StartQueue) -> 2 pushing the pending state -> 3 waiting to create the
// engagement state (created in PostUpdate once ready) -> 4 engagement state
// shown -> 5 engagement state closed: the next child that leaves ends the
// root, and with it the game. RestartToEngagement returns to 3 from
// anywhere. The states queued or pending belong to the root until pushed.
// A pushed state's hooks may change the start-up queue, pop the root or,
// when the stack's walk does not hold it, destroy it: the pushes stop once
// the root went or left its stack, and the states still queued go with it.
class oCConsolesRootGs : public oIGameState
{
    oMETA_CLASS_DECLARE(oCConsolesRootGs);

public:
    oGAME_STATE_VIRTUALS()

    oCConsolesRootGs();
    ~oCConsolesRootGs() override;

    void Enter(const oSTime& a_rTime) override;
    void Leave(const oSTime& a_rTime) override;
    void OnChildPopping(const oSTime& a_rTime) override;
    void Update(const oSTime& a_rTime) override;
    void PostUpdate(const oSTime& a_rTime) override;

    // Adjusts the texts of a pad-loss message (empty here).
    virtual void CustomiseDisconnectionTexts(std::uintptr_t a_uValue, oCString& a_rsTitle, oCString& a_rsMessage);
    // Closes every state above the root and waits for a new engagement state.
    virtual void RestartToEngagement();
    // Phase 3 was reached: by the normal flow (true) or by a restart (false).
    virtual void OnEngagementPhase(bool a_bNormalFlow);
    virtual void OnEngagementClosed() = 0;
    // Sees each state CreateChainedState made (empty here).
    virtual void OnChainedStateCreated(oIGameState* a_pState);
    // The language slot the root keeps on its best language ("GAM").
    virtual const char* GetLanguageSettingName() const;
    // Pushes a kind-2 message with the pad texts and remembers it.
    virtual void ShowPadDisconnection(std::uintptr_t a_uValue);
    // The message state ShowPadDisconnection fills and pushes (the engine's
    // system message here; a game gives its own look).
    virtual oCModalSystemMessageGs* NewDisconnectionMessage();
    // The message closed: forget it and re-apply the input map.
    virtual void OnDisconnectionClosed();

    // Set-up, by the derived class.
    void QueueStartupState(oIGameState* a_pState) { m_vpStartupQueue.Add(a_pState); }
    // Frees the queued states that were not pushed yet.
    void ClearStartupQueue();
    void SetPendingState(oIGameState* a_pState);
    // The class of the engagement state; oCEngagementGs or a class derived
    // from it.
    void SetEngagementClass(oIMetaClass* a_pClass) { m_pEngagementClass = a_pClass; }
    void SetPadDisconnectionTexts(oSStringRef a_Title, oSStringRef a_Message);
    void SetProfileDisconnectionTexts(oSStringRef a_Title, oSStringRef a_Message);
    void SetEngagementSettings(const oSWindowDescGsSettings& a_rSettings) { m_oEngagementSettings = a_rSettings; }
    void SetSecondSettings(const oSWindowDescGsSettings& a_rSettings) { m_oSecondSettings = a_rSettings; }
    void StartQueue() { m_iPhase = 1; }
    void SetReady(bool a_bReady) { m_bReady = a_bReady; }
    void SetPreEngaged(bool a_bPreEngaged) { m_bPreEngaged = a_bPreEngaged; }
    void SetApplyLanguage(bool a_bApply) { m_bApplyLanguage = a_bApply; }
    // An instance of the engagement class with the second settings, made the
    // pending child of the current top state; null without a game or class.
    oIGameState* CreateChainedState();
    bool IsQueueEmpty() const { return m_vpStartupQueue.IsEmpty(); }

    int32_t GetPhase() const { return m_iPhase; }
    oIGameState* GetEngagementState() const { return m_pEngagementState; }
    oCModalSystemMessageGs* GetMessageState() const { return m_pMessageState; }

    // Seconds of game time between two searches for devices.
    static constexpr float DeviceSearchInterval = 2.0f;

private:
    static intptr_t OnDeviceChange(void* a_pObject, void* a_pChange);
    static void OnMessageResult(void* a_pUser, oCModalSystemMessageGs* a_pState, bool a_bAccepted);
    oIGameState* CreateEngagementInstance(const oSWindowDescGsSettings& a_rSettings);

    oSWindowDescGsSettings m_oEngagementSettings;
    oSWindowDescGsSettings m_oSecondSettings;
    oCString m_sProfileTitle;
    oCString m_sProfileMessage;
    oCString m_sPadTitle;
    oCString m_sPadMessage;
    oCTVector<oIGameState*> m_vpStartupQueue;
    oIGameState* m_pPendingState = nullptr;
    oIMetaClass* m_pEngagementClass = nullptr;
    oIGameState* m_pEngagementState = nullptr;
    oCModalSystemMessageGs* m_pMessageState = nullptr;
    int32_t m_iPhase = 6;
    bool m_bReady = false;
    bool m_bPreEngaged = false;
    bool m_bApplyLanguage = true;
    bool m_bListening = false;
    float m_fLastDeviceSearch = -1.0e30f;
    oCLifeAnchor m_oLife;
};
