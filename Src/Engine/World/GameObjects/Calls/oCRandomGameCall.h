#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oContainerElements.h"
#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"
#include "Engine/World/GameObjects/Calls/oIGameCall.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtrOwnerRelay.h"

class oCRandomGameCall;

// One outcome of a random call: a signal fired when the entry is drawn, and
// its relative weight. The back pointer to its call is set when the call
// takes the entry (AddEntry, a load) and is not stored. The calls of its
// signal resolve pointers where the random call's own signal does.
class oCRandomGameCallEntry : public oISerializable, public oIGoPtrOwnerRelay
{
    oMETA_CLASS_DECLARE(oCRandomGameCallEntry);

public:
    static constexpr std::uint32_t ClassId = 8036;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCRandomGameCallEntry() : m_oSignal(this) {}
    oCRandomGameCallEntry(const oCRandomGameCallEntry&) = delete;
    ~oCRandomGameCallEntry() override;

    // The signal (calls attached after a read), then the weight.
    bool Serialize(oISerializer& a_rSerializer) override;
    // "Signal <index> (<share>%)" inside a call; the display name outside.
    void AppendLabel(oCString& a_rsOut) const override;

    // Scope queries go to the random call (which answers where its own
    // signal's holder stands); none outside a call.
    oIGoPtrOwner* GetRelayTarget() const override;

    oCRandomGameCall* GetCall() const { return m_pCall; }
    void SetCall(oCRandomGameCall* a_pCall) { m_pCall = a_pCall; }

    oCGameCallSignal m_oSignal;
    float m_fProbability = 1.0f; // relative weight, >= 0

private:
    oCRandomGameCall* m_pCall = nullptr;
};

oCONTAINER_OBJECT_POINTER(oCRandomGameCallEntry);

// Fires one of its entries' signals, drawn by weight, with the context of
// the firing it serves. Owns its entries; keeps their signals registered
// with the scene of its own signal while that one is registered. Not copied
// through reflection.
//
// The draw (DrawEntry): one entry is entry 0. When the weights sum to no
// more than 1e-7 the entry is r mod n. Otherwise x = (r mod 1000) * 0.001 *
// total; the weights are taken off x in order and the first entry that
// brings x to 0 or below wins; the last wins when none does, but an entry
// of weight 0 is never drawn while the total is positive (x = 0 would pick
// it). r is the engine's generator (oRand).
class oCRandomGameCall : public oIGameCall
{
    oMETA_CLASS_DECLARE(oCRandomGameCall);

public:
    static constexpr std::uint32_t ClassId = 8035;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCRandomGameCall() = default;
    oCRandomGameCall(const oCRandomGameCall&) = delete;
    ~oCRandomGameCall() override;

    // The base, then the entries as owned references ("Vector.Length",
    // "Vector[i]"); every entry read gets its back pointer.
    bool Serialize(oISerializer& a_rSerializer) override;
    void Invoke() override;
    void OnSignalRegister() override;
    void OnSignalUnregister() override;
    void OnSignalPostRegister() override;
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject) override;

    // A default entry, appended; its signal is registered when the call's
    // own signal is.
    oCRandomGameCallEntry* AddEntry();
    // Cancels the entry's signal, destroys the entry, closes the gap.
    void RemoveEntry(std::uint32_t a_uIndex);
    // A duplicate of the entry (through its stored form) at a_uIndex + 1;
    // null when the copy fails.
    oCRandomGameCallEntry* InsertEntry(std::uint32_t a_uIndex);
    // The entry's index; false when it is not one of this call's.
    bool FindEntry(const oCRandomGameCallEntry* a_pEntry, std::uint32_t& a_ruIndex) const;
    const oCTVector<oCRandomGameCallEntry*>& GetEntries() const { return m_vpEntries; }

    // The sum of the weights.
    float GetTotalProbability() const;
    // The entry drawn for the random value a_iRandom (>= 0); the count when
    // there is no entry.
    std::uint32_t DrawEntry(std::int32_t a_iRandom) const;

private:
    void TakeEntry(oCRandomGameCallEntry* a_pEntry);
    void DestroyEntries();

    oCTVector<oCRandomGameCallEntry*> m_vpEntries;
};
