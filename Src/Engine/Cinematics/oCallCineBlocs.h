#pragma once

#include "Engine/Cinematics/oIDurationCineBloc.h"
#include "Engine/Cinematics/oIInstantCineBloc.h"
#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"
#include "Engine/World/GameObjects/Calls/oCGoDelegate.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

class oCGameObject;

// The blocs through which a cinematic reaches into the game: a reflected
// method of a game object invoked at the bloc's start (or on its duration),
// a game signal whose calls then run from the scene's call queue, and a
// named event sent to a game object. A delegate is resolved before each
// invocation and invokes only when resolved. None is copy-constructed:
// cinematics clone them through their stored form.

// Invokes a game object's method once (class 0x69E1C0A, version 1.2,
// "Invoke GO method"): at its start, or, with invoke on skip (and not
// ignored on skip), only when a skip passes it. Ignored on skip, a skip
// does not start it.
//
// Stored form: the bloc's, the delegate, from 1.1 ignore on skip, from 1.2
// invoke on skip.
class oCCineBlocDelegate : public oIInstantCineBloc
{
    oMETA_CLASS_DECLARE(oCCineBlocDelegate);

public:
    static constexpr std::uint32_t ClassId = 0x69E1C0A;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCCineBlocDelegate();
    oCCineBlocDelegate(const oCCineBlocDelegate&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    void AppendLabel(oCTString<char>& a_rOut) const override;
    void CheckData(std::uint32_t a_uFlag, oSCheckReport& a_rReport, oCGameObject* a_pGame) override;
    bool IsIgnoredOnSkip() const override { return m_bIgnoreOnSkip; }
    void Register() override;
    void OnPostGameRegister() override;
    void Unregister() override;
    void Start(const oSCineBlocTime& a_rTime) override;
    void OnSkipped() override;

    bool m_bIgnoreOnSkip = false;
    bool m_bInvokeOnSkip = false;
    oCGoDelegate m_oDelegate;
};

// Invokes a game object's method at its start and, with invoke on update,
// on every update while it runs (class 0x8643663, version 1.1, "Invoke GO
// method on duration", 1 s).
//
// Stored form: the duration bloc's, the delegate, invoke on update, from
// 1.1 ignore on skip.
class oCCineBlocDelegateDuration : public oIDurationCineBloc
{
    oMETA_CLASS_DECLARE(oCCineBlocDelegateDuration);

public:
    static constexpr std::uint32_t ClassId = 0x8643663;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCCineBlocDelegateDuration();
    oCCineBlocDelegateDuration(const oCCineBlocDelegateDuration&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    void AppendLabel(oCTString<char>& a_rOut) const override;
    void CheckData(std::uint32_t a_uFlag, oSCheckReport& a_rReport, oCGameObject* a_pGame) override;
    bool IsIgnoredOnSkip() const override { return m_bIgnoreOnSkip; }
    void Register() override;
    void OnPostGameRegister() override;
    void Unregister() override;
    void Start(const oSCineBlocTime& a_rTime) override;
    void Update(const oSCineBlocTime& a_rTime) override;

    bool m_bIgnoreOnSkip = false;
    oCGoDelegate m_oDelegate;
    bool m_bInvokeOnUpdate = false;
};

// Triggers a game signal at its start (class 0x71EE29E, version 1.1, "Game
// signal"): each enabled call is queued in the scene's call queue, due at
// the scene's game time plus its delay, with the cinematic's placement as
// the position; the calls run later, from the scene's call step.
// Unregistering takes the calls still queued out.
//
// Stored form: the bloc's, the signal (its calls attached again after a
// read), from 1.1 ignore on skip.
class oCCineBlocGameCall : public oIInstantCineBloc
{
    oMETA_CLASS_DECLARE(oCCineBlocGameCall);

public:
    static constexpr std::uint32_t ClassId = 0x71EE29E;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCCineBlocGameCall() : m_oGameSignal(this) {}
    oCCineBlocGameCall(const oCCineBlocGameCall&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    void CheckData(std::uint32_t a_uFlag, oSCheckReport& a_rReport, oCGameObject* a_pGame) override;
    bool IsIgnoredOnSkip() const override { return m_bIgnoreOnSkip; }
    void Register() override;
    void OnPostGameRegister() override;
    void Unregister() override;
    void Start(const oSCineBlocTime& a_rTime) override;

    bool m_bIgnoreOnSkip = false;
    oCGameCallSignal m_oGameSignal;
};

// Sends a named event to a game object at its start, synchronously (class
// 0x13AA7E7, version 1.0, "Game Object Named Event"). Its pointer links at
// the first start and stays linked until the bloc unregisters (its target
// may go with its level once the cinematic leaves the game); without a
// target nothing is sent. An empty name is sent as it is.
//
// Stored form: the bloc's, the pointer, the event name.
class oCGoNamedEventCineBloc : public oIInstantCineBloc
{
    oMETA_CLASS_DECLARE(oCGoNamedEventCineBloc);

public:
    static constexpr std::uint32_t ClassId = 0x13AA7E7;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGoNamedEventCineBloc() : m_pTarget(this) {}
    oCGoNamedEventCineBloc(const oCGoNamedEventCineBloc&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    void Unregister() override;
    void Start(const oSCineBlocTime& a_rTime) override;

    oCTGoPtrImpl<oCGameObject> m_pTarget;
    oCString m_sEventName;
};
