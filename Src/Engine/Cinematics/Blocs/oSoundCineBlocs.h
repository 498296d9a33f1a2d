#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Audio/oCFModDataDrivenEvent.h"
#include "Engine/Audio/oCSoundDesc.h"
#include "Engine/Audio/oSFModEventInstance.h"
#include "Engine/Audio/oSSoundInstance.h"
#include "Engine/Cinematics/oICineBloc.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

#include <cstdint>

class oCGameObject;

// Plays an audio event for its span (class 0x6A2AFB2, version 1.5, "Play
// FMod event"; files naming "oCCineBlocFModEvent" load as this class). Each
// start makes a new instance of the event in 2D, or in 3D at the play
// position: the resolved play-position object's world position, else the
// translation of the cinematic's placement. The new instance replaces the
// holder's previous one, which stops at once; when no instance can be made,
// the previous one starts again. With "Update 3D" the 3D instance follows
// the play position at every update; with "stop on bloc exit" the stop fades
// both instances out (they stay in their holders until replaced). A skip
// over the bloc does not start it. Stop-event blocs find it by its instance
// identifier.
//
// The event is loaded and the pointer linked while registered;
// unregistration stops both instances at once and releases them (their
// holders' listeners hear it and may destroy the bloc: it then stops there).
//
// Stored form (keyless): the bloc's; the duration; the event (embedded);
// from 1.1 the instance identifier; from 1.2 the play-position pointer; from
// 1.3 the 3D flag; from 1.4 the stop-on-exit flag; from 1.5 the update-3D
// flag. Main thread only.
class oCPlayFModEventCineBloc : public oICineBloc
{
    oMETA_CLASS_DECLARE(oCPlayFModEventCineBloc);

public:
    static constexpr std::uint32_t ClassId = 0x6A2AFB2;
    static constexpr std::uint16_t VersionMinor = 5;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCPlayFModEventCineBloc();
    // The settings and the path; the copy plays nothing and is unlinked.
    oCPlayFModEventCineBloc(const oCPlayFModEventCineBloc& a_rOther);

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    bool HasDuration() const override { return true; }
    float GetDuration() const override { return m_fDuration; }
    void SetDuration(float a_fDuration) override { m_fDuration = a_fDuration; }
    bool IsIgnoredOnSkip() const override { return true; }
    void Register() override;
    void OnPostGameRegister() override;
    void Unregister() override;
    void Start(const oSCineBlocTime& a_rTime) override;
    void Update(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;
    // The event's label, then " (2D)", " (3D at 'context position')",
    // " (3D at <object>)" or " (3D at ?)" for a path that does not resolve.
    void AppendLabel(oCTString<char>& a_rOut) const override;

    // The event's length in seconds; 0 without a description.
    float GetInformativeDuration() const { return m_oEvent.GetLength(); }
    void SetInformativeDuration(float) {}
    // Stops every held instance: at once and released when forced, else
    // with fade-out (kept). Releasing tells the holders' listeners, which
    // may destroy the bloc: false then, and the caller touches it no more.
    [[nodiscard]] bool StopInstances(bool a_bForce);
    oCVec3 PlayPosition() const;

    oSFModEventInstance& Get2dHolder() { return m_o2dHolder; }
    oSFModEventInstance& Get3dHolder() { return m_o3dHolder; }

    float m_fDuration = 2.0f;
    oCFModDataDrivenEvent m_oEvent;
    oCString m_sInstanceIdentifier;
    bool m_b3d = false;
    bool m_bUpdate3d = false;
    bool m_bStopOnBlocExit = false;
    oCTGoPtrImpl<oCGameObject> m_pPlayPosition;

private:
    // A path that names an object: not empty, not ending with ':'.
    bool NamesObject() const;
    void Play(oSFModEventInstance& a_rHolder, bool a_b3d);

    oSFModEventInstance m_o3dHolder;
    oSFModEventInstance m_o2dHolder;
    oCLifeAnchor m_oLife;
};

// Stops, when it starts, the instances of the play-event blocs of exactly
// that class whose instance identifier equals its own (byte for byte; an
// empty one matches empty ones): forced, at once and released, else with
// fade-out (class 0x6DCE958, version 1.0, "Stop FMod event"; files naming
// "oCCineBlocStopFModEvent" load as this class). It looks through its
// cinematic's siblings (the timelines of the animatics set that plays it),
// in order, or through its own cinematic when it has none.
//
// Releasing an instance tells its holder's listeners, which may remove,
// add or destroy blocs, cinematics and this bloc: the walk takes the
// sibling list as it was, passes over cinematics destroyed meanwhile
// (WalkBlocs passes over blocs taken out), and ends when this bloc goes.
//
// Stored form (keyless): the bloc's; the identifier; the force flag.
class oCStopFModEventCineBloc : public oICineBloc
{
    oMETA_CLASS_DECLARE(oCStopFModEventCineBloc);

public:
    static constexpr std::uint32_t ClassId = 0x6DCE958;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCStopFModEventCineBloc() = default;
    oCStopFModEventCineBloc(const oCStopFModEventCineBloc& a_rOther) = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    float GetDuration() const override { return 1.0f; }
    void Start(const oSCineBlocTime& a_rTime) override;

    oCString m_sInstanceIdentifier;
    bool m_bForceStop = false;

private:
    oCLifeAnchor m_oLife;
};

// Plays a plain sound description for its span (class 0x1391EF2, version
// 1.2, "Sound cinematic bloc"): in 2D, or in 3D at the translation of the
// cinematic's placement, at the scene's time (the description's throttle
// applies), once or endlessly as the description loops; the stop ends both
// plays and clears the throttle. Without a scene nothing plays. The sound
// is loaded at registration and kept until the bloc goes.
//
// Stored form (keyless): the bloc's; files of 1.0 and 1.1 then hold a
// resource reference that becomes the description's sound (the other
// settings keep their defaults); the duration; from 1.2 the description
// (embedded).
class oCCineBlocSound : public oICineBloc
{
    oMETA_CLASS_DECLARE(oCCineBlocSound);

public:
    static constexpr std::uint32_t ClassId = 0x1391EF2;
    static constexpr std::uint16_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCCineBlocSound() = default;
    // The settings; the copy plays nothing.
    oCCineBlocSound(const oCCineBlocSound& a_rOther) : oICineBloc(a_rOther), m_oDesc(a_rOther.m_oDesc), m_fDuration(a_rOther.m_fDuration) {}

    bool Serialize(oISerializer& a_rSerializer) override;
    float GetDuration() const override { return m_fDuration; }
    void AppendLabel(oCTString<char>& a_rOut) const override { m_oDesc.AppendLabel(a_rOut); }
    void Register() override;
    void Start(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;

    const oSSoundInstance& Get2dInstance() const { return m_o2d; }
    const oSSound3dInstance& Get3dInstance() const { return m_o3d; }

    oCSoundDesc m_oDesc;
    float m_fDuration = 5.0f;

private:
    oSSoundInstance m_o2d;
    oSSound3dInstance m_o3d;
};
