#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Math/oContainerElements.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtrOwnerRelay.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

class oCBasicSequenceGo;

// One recognised sequence of a basic sequence object: its elements as the
// characters "1" to "4" and the signal fired when it is recognised. Its
// calls' pointers resolve through the sequence object that holds it.
class oCBasicSequenceElement : public oISerializable, public oCGoPtrOwnerRelay
{
    oMETA_CLASS_DECLARE(oCBasicSequenceElement);

public:
    static constexpr std::uint32_t ClassId = 454668711;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCBasicSequenceElement() : m_oSequenceValid(this) {}
    oCBasicSequenceElement(const oCBasicSequenceElement&) = delete;
    oCBasicSequenceElement& operator=(const oCBasicSequenceElement&) = delete;

    // The sequence, then the signal.
    bool Serialize(oISerializer& a_rSerializer) override;
    // The sequence.
    void AppendLabel(oCString& a_rsOut) const override { a_rsOut.Append(m_sSequence); }
    // Ends with the element: the sequence owns its elements, so one that
    // leaves it is destroyed.
    const oCLifeAnchor& GetLife() const { return m_oLife; }

    oCString m_sSequence;
    oCGameCallSignal m_oSequenceValid;

private:
    oCLifeAnchor m_oLife;
};

oCONTAINER_OBJECT_POINTER(oCBasicSequenceElement);

// The basic sequence object: scripts add elements 1 to 4; while a sequence
// runs (time left above 0) they are collected as characters and compared
// with the listed sequences, whose signals fire on a match; a wrong sequence
// or the end of the time aborts. The object is in the scene's array step
// 454668710 (priority 0, serial) from GameStart to GameStop, running or
// not. A running sequence is not saved.
class oCBasicSequenceGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCBasicSequenceGo);

public:
    static constexpr std::uint32_t ClassId = 454668710;
    static constexpr std::int32_t UpdatePriority = 0;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCBasicSequenceGo();
    oCBasicSequenceGo(const oCBasicSequenceGo&) = delete;
    // Destroys the elements.
    ~oCBasicSequenceGo() override;

    // The game object's part; the start and the sequence valid signals; the
    // element 1 to 4 and the abort signals; the options (start on element,
    // check every element, restart timeout on element, timeout, sequence
    // length); the elements, which then relay to this object.
    bool Serialize(oISerializer& a_rSerializer) override;
    void OnPostLoad(oISerializerPostLoad& a_rSerializer) override;

    // The base, then the elements' signals in order, then the sequence
    // valid, start, element 1 to 4 and abort signals.
    void GameRegister() override;
    void OnPostGameRegister() override;
    // The same signals cancelled, then the base.
    void GameUnregister() override;
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;
    // The base, idle, into the update step.
    void GameStart() override;
    // The base, the collected string emptied, out of the update step.
    void GameStop() override;

    // The update step's member: counts the time down; at its end the
    // collected string must match unless every element is checked.
    void GameUpdateSignal(const oSTime& a_rTime);

    // --- Script methods ---------------------------------------------------------------
    void Sc_AddElement1() { AddElement('1'); }
    void Sc_AddElement2() { AddElement('2'); }
    void Sc_AddElement3() { AddElement('3'); }
    void Sc_AddElement4() { AddElement('4'); }
    // Fires the start signal and restarts the time; the collected string is
    // kept.
    void Sc_StartSequence();
    // Fires the abort signal, empties the string, idle.
    void Sc_AbortSequence();
    bool Sc_IsSequenceStarted() { return m_fTimeLeft > 0.0f; }
    static void RegisterMethods(oCMetaClass* a_pClass);

    // Stored, by position.
    oCGameCallSignal m_oSequenceValidSignal;
    oCGameCallSignal m_oStartSignal;
    oCGameCallSignal m_aoElementSignals[4];
    oCGameCallSignal m_oAbortSignal;
    bool m_bStartOnElement = true;
    bool m_bCheckEveryElement = false;
    bool m_bRestartTimeoutOnElement = true;
    float m_fTimeout = 1.0f;
    std::uint32_t m_uSequenceLength = 4;
    oCTVector<oCBasicSequenceElement*> m_vpElements;

    // Run time.
    oCString m_sCollected;
    float m_fTimeLeft = 0.0f;
    bool IsUpdating() const { return m_bUpdating; }

private:
    void AddElement(char a_cElement);
    // The first element whose sequence equals the collected string fires;
    // false, nothing changed, when none does. Its signals only queue their
    // calls, which run in the game-call step after this returned (where they
    // may change the elements or destroy this object).
    bool Match();
    void Fire(oCGameCallSignal& a_rSignal);
    void AdoptElements();
    // Destroys the elements, whose destructors call out (an element's signal
    // destroys its calls, which run their hooks): the elements are taken out
    // of the array before the first goes, and walked on their lives, so one
    // destroyed or rebuilt meanwhile is passed over and one added is
    // destroyed in a next round. False when this object went (the taken
    // elements are still destroyed).
    [[nodiscard]] bool DestroyElements();
    // Every signal in registration order: the elements', then the object's.
    // Its calls may take elements out (destroying them), add some or destroy
    // this object: the elements are walked on their lives, so one destroyed
    // meanwhile is passed over (also when another was built in its storage),
    // one added waits for the next walk, and an element's signal that went
    // with its element does not stop the walk. Answers false, touching
    // nothing more, when this object went (a visit of one of its own
    // signals answering false says so).
    template <class F>
    [[nodiscard]] bool ForEachSignal(F&& a_Visit);

    bool m_bUpdating = false;
};
