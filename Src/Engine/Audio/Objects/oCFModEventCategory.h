#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

#include <cstdint>

class oCAudioBus;
class oCFModEventMixGo;
class oCFModEventMixSetup;
class oCFModEventProject;
class oISerializer;
struct oSTime;

// What to do to a bus (class 8951, version 1.0): stop its events, mute,
// pause, pitch (never applied: buses have none) and volume, each with its
// own apply flag. Stored as a word written 0 and ignored, the seven flags
// in declaration order, the pitch, the volume.
class oCFModEventCategorySetup
{
    oMETA_CLASS_DECLARE(oCFModEventCategorySetup);

public:
    static constexpr std::uint32_t ClassId = 8951;
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The setup categories and mix entries start with: pause applied (off)
    // and volume applied (1.0), nothing else.
    static oCFModEventCategorySetup PauseAndVolume();

    bool Serialize(oISerializer& a_rSerializer);

    bool m_bStopAllEvents = false;
    bool m_bApplyMute = false;
    bool m_bApplyPause = false;
    bool m_bApplyPitch = false;
    bool m_bApplyVolume = true;
    bool m_bMute = true;
    bool m_bPause = true;
    float m_fPitch = 1.0f;
    float m_fVolume = 1.0f; // [0, 1]
};

// A bus named by its path below "bus:/" (class 8960, version 1.0, "FMod
// event category"), with the bus once found. Between ResolveBus and
// ReleaseBus it listens to the bank sets: a load finds a missing bus, the
// start of an unload or reload looks a held one up again.
//
// A name is looked up only when acceptable: not empty, not ending with "/"
// and not below "master/" ("master" itself is). Stored as a word written 0
// and ignored, then the name. Main thread only.
class oCFModEventCategory
{
    oMETA_CLASS_DECLARE(oCFModEventCategory);

public:
    static constexpr std::uint32_t ClassId = 8960;
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCFModEventCategory() = default;
    explicit oCFModEventCategory(const char* a_pName) : m_sName(a_pName) {}
    // The name only: the copy is not registered and holds no bus.
    oCFModEventCategory(const oCFModEventCategory& a_rOther) : m_sName(a_rOther.m_sName) {}
    oCFModEventCategory& operator=(const oCFModEventCategory& a_rOther);
    // A registered category stops listening first.
    ~oCFModEventCategory();

    bool Serialize(oISerializer& a_rSerializer);

    static bool IsAcceptableName(const oCString& a_rsName);
    // Registered, listening; the bus looked up. Whether one was found.
    bool ResolveBus();
    // Not listening, no bus, not registered.
    void ReleaseBus();
    // With a bus: stop all (immediately), mute, pause, volume, as the apply
    // flags say; the pitch never.
    void ApplySetup(const oCFModEventCategorySetup& a_rSetup) const;
    void StopAllEvents(bool a_bImmediate) const;
    // The bus of the name (null when not acceptable or not found); nothing kept.
    oCAudioBus* LookUp() const;
    bool IsBusPaused() const;
    bool IsBusMuted() const;
    void SetBusPaused(bool a_bPaused) const;
    void SetBusMuted(bool a_bMuted) const;
    void SetBusVolume(float a_fVolume) const;
    // False (outputs untouched) without a bus.
    bool GetBusState(bool& a_rbMuted, bool& a_rbPaused, float& a_rfVolume) const;
    // 1.0 without a bus or when the layer fails.
    float GetBusVolume() const;
    // The name "master"; registered: its bus looked up.
    void ResetToMaster();
    // The editor's colour of the name: blue for "master", red when not
    // acceptable, dark green when found, orange when not.
    oCColor GetNameColor() const;

    oCAudioBus* GetBus() const { return m_pBus; }
    bool IsRegistered() const { return m_bRegistered; }

    oCString m_sName;

private:
    static void OnBankSetLoaded(void* a_pObject, oCFModEventProject* a_pProject);
    static void OnBankSetUnload(void* a_pObject, oCFModEventProject* a_pProject);

    oCAudioBus* m_pBus = nullptr;
    bool m_bRegistered = false;
};

// The game object of a category (class 196782684, version 1.3, "FMod event
// category"): started, its bus follows the pause and the volume of the
// applied mix entry of the highest priority (the first applied among
// equals; unpaused at 1.0 when none), once a frame in the category step of
// the frame scheduler (priority -180), the volume ramping at its up and
// down speeds, the pause switching at once.
//
// Stored form: the game object's; the category; from minor 1 the editor
// flag; from minor 2 the up then the down speed; from minor 3 the initial
// volume. The ramp is not saved: a start begins from the initial volume.
// Main thread only.
class oCFModEventCategoryGo : public oIImmaterialGo, public oCTNodeListNode<oCFModEventCategoryGo, 0>
{
    oMETA_CLASS_DECLARE(oCFModEventCategoryGo);

public:
    static constexpr std::uint32_t ClassId = 196782684;
    static constexpr std::int32_t kiUpdatePriority = -180;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCFModEventCategoryGo();
    oCFModEventCategoryGo(const oCFModEventCategoryGo&) = delete;
    // A started category leaves the step and the list first; its entries
    // forget it.
    ~oCFModEventCategoryGo() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    // The base, the current volume from the initial one, the bus looked up.
    void GameRegister() override;
    // The base, the bus looked up again once every object is registered.
    void OnPostGameRegister() override;
    // Every mix with an entry here unapplied, the bus released, the base.
    void GameUnregister() override;
    // The base, the current volume from the initial one and applied, the
    // category step and the list of started categories joined.
    void GameStart() override;
    void GameStop() override;

    // The frame's ramp towards the top entry (a_rTime.m_fDelta seconds).
    void _GameUpdate(const oSTime& a_rTime);

    // Entries of applied mixes (owned by their mixes). Remove takes the first
    // equal entry; nothing when absent.
    // An entry is in the list of one category at most: joining this one
    // takes it out of another; an entry destroyed leaves by itself.
    void AddApplied(oCFModEventMixSetup* a_pEntry);
    void RemoveApplied(oCFModEventMixSetup* a_pEntry);
    const oCTVector<oCFModEventMixSetup*>& GetApplied() const { return m_vpApplied; }
    // The entry whose mix has the highest priority, the first among equals.
    // The list must not be empty.
    std::uint32_t TopMixIndex() const;

    void Sc_StopAllEventsNow() { m_oCategory.StopAllEvents(true); }
    void Sc_StopAllEventsFade() { m_oCategory.StopAllEvents(false); }

    const oCFModEventCategorySetup& GetCurrentSetup() const { return m_oCurrent; }
    // The started categories, the last started first.
    static oCTNodeList<oCFModEventCategoryGo, 0>& GetStarted();

    oCFModEventCategory m_oCategory{"master"};
    float m_fVolumeUpSpeed = 0.5f;   // per second, >= 0.001
    float m_fVolumeDownSpeed = 1.0f; // per second, >= 0.001
    float m_fInitialVolume = 1.0f;
    bool m_bApplyInEditor = false;

private:
    // Takes the entry at a_uIndex out of the list.
    void RemoveAppliedAt(std::uint32_t a_uIndex);

    oCFModEventCategorySetup m_oCurrent = oCFModEventCategorySetup::PauseAndVolume();
    oCTVector<oCFModEventMixSetup*> m_vpApplied;
    bool m_bScheduled = false;
};
