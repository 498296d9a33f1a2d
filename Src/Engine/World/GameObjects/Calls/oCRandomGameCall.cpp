/*
 * Picks one of several owned signals by weight and triggers it with the context of the firing
 * being served. The call passes its own signal's registration, post-registration, cancellation and
 * data checks on to the entries, so their signals follow the same life. Each entry points back to
 * its call, which it needs to relay scope queries and to work out its share for the label; that
 * link must be set before the entry's signal is registered. The label and the draw use the same
 * total and the same weight filter, so they agree on the odds.
 */
#include "Engine/World/GameObjects/Calls/oCRandomGameCall.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Math/oRandom.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"

#include <cstdio>

oMETA_CLASS_DEFINE_CONCRETE(oCRandomGameCallEntry, oCRandomGameCallEntry::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCRandomGameCall, oCRandomGameCall::ClassId, oIGameCall, oEMetaRoute::Virtual)

namespace
{
// Weights at or below this sum count as none: the draw is uniform.
constexpr float oRandomCallNoWeight = 0.0000001f;

// A weight that takes part in the draw: NaN, negative and zero weights
// never win and add nothing to the total.
bool oRandomCallCounts(float a_fProbability)
{
    // Written as a greater-than test because a comparison with NaN is false, which excludes NaN
    // without a separate check.
    return a_fProbability > 0.0f;
}
} // namespace

void oCRandomGameCallEntry::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCRandomGameCallEntry;
    a_pClass->SetLabel(oSStringRef("Entry"));
    oCreateMetaAttribute<oCGameCallSignal, C>(18036, "m_oSignal", oMETA_OFFSETOF(C, m_oSignal));
    auto* pProbability = oCreateMetaAttribute<float, C>(18037, "m_fProbability", oMETA_OFFSETOF(C, m_fProbability));
    // The minimum belongs to the reflected attribute. Serialize reads the weight without it, so
    // the draw filters weights itself.
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pProbability, 0.0f);
}

oCRandomGameCallEntry::~oCRandomGameCallEntry()
{
    if (m_oSignal.IsRegistered())
        (void)m_oSignal.CancelPending(); // a teardown goes on
}

bool oCRandomGameCallEntry::Serialize(oISerializer& a_rSerializer)
{
    return m_oSignal.SerializeMember(a_rSerializer) && a_rSerializer.SerializeFloat(&m_fProbability, nullptr);
}

void oCRandomGameCallEntry::AppendLabel(oCString& a_rsOut) const
{
    std::uint32_t uIndex = 0;
    // Success also proves that the call has at least one entry, so the division by the count below
    // cannot be by zero.
    if (!m_pCall || !m_pCall->FindEntry(this, uIndex))
    {
        oISerializable::AppendLabel(a_rsOut);
        return;
    }
    const float fTotal = m_pCall->GetTotalProbability();
    const std::uint32_t uCount = m_pCall->GetEntries().Count();
    // Weights 1 and 3 give shares of 25 and 75. If four entries all have weight 0, each shows 25,
    // matching the uniform draw.
    const float fShare = fTotal > oRandomCallNoWeight
                             ? (oRandomCallCounts(m_fProbability) ? m_fProbability : 0.0f) / fTotal * 100.0f
                             : 100.0f / float(uCount);
    a_rsOut.AppendFormat("Signal %d (% 3.00f%%)", int(uIndex), double(fShare));
}

oIGoPtrOwner* oCRandomGameCallEntry::GetRelayTarget() const
{
    return m_pCall;
}

void oCRandomGameCall::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Random signals"));
}

oCRandomGameCall::~oCRandomGameCall()
{
    DestroyEntries();
}

void oCRandomGameCall::DestroyEntries()
{
    for (oCRandomGameCallEntry* pEntry : m_vpEntries)
        oDestroySerializable(pEntry);
    m_vpEntries.Clear();
}

void oCRandomGameCall::TakeEntry(oCRandomGameCallEntry* a_pEntry)
{
    // The back pointer comes first, because pointers resolved during registration reach their
    // scope through GetRelayTarget, which answers null until the call is set.
    a_pEntry->SetCall(this);
    if (GetSignal() && GetSignal()->IsRegistered())
        if (!a_pEntry->m_oSignal.Register(GetScene()))
            return; // the signal went, and its holder with it
}

bool oCRandomGameCall::Serialize(oISerializer& a_rSerializer)
{
    if (!oIGameCall::Serialize(a_rSerializer))
        return false;
    // The entries are owned, so the present ones are destroyed before the read fills the vector.
    if (!a_rSerializer.IsWriting())
        DestroyEntries();
    const bool bResult = oTSerializeOwnedVector(a_rSerializer, m_vpEntries, nullptr);
    // Back pointers are restored before the result is returned, so entries that did arrive in a
    // failed read have theirs too. Their signals are not registered here; OnSignalRegister does
    // that.
    if (!a_rSerializer.IsWriting())
        for (oCRandomGameCallEntry* pEntry : m_vpEntries)
            if (pEntry)
                pEntry->SetCall(this);
    return bResult;
}

float oCRandomGameCall::GetTotalProbability() const
{
    float fTotal = 0.0f;
    // Skipping weights that do not count keeps a negative one from lowering the total: 2, -1 and 3
    // sum to 5. DrawEntry must skip the same entries, or its subtraction would not match this sum.
    for (const oCRandomGameCallEntry* pEntry : m_vpEntries)
        if (pEntry && oRandomCallCounts(pEntry->m_fProbability))
            fTotal += pEntry->m_fProbability;
    return fTotal;
}

std::uint32_t oCRandomGameCall::DrawEntry(std::int32_t a_iRandom) const
{
    const std::uint32_t uCount = m_vpEntries.Count();
    // A single entry is drawn whatever its weight, even 0.
    if (uCount <= 1)
        return 0;
    // Unsigned, so the remainders below cannot be negative.
    const std::uint32_t uRandom = static_cast<std::uint32_t>(a_iRandom);
    const float fTotal = GetTotalProbability();
    if (!(fTotal > oRandomCallNoWeight))
        return uRandom % uCount;
    // With weights 1, 0 and 3 and a random value of 500, the start is 0.5 * 4 = 2. Entry 0 leaves
    // 1, entry 1 is skipped, and entry 2 brings it to -2 and wins.
    float fValue = float(uRandom % 1000u) * 0.001f * fTotal;
    std::uint32_t uLastCounting = uCount - 1;
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        const oCRandomGameCallEntry* pEntry = m_vpEntries[i];
        if (!pEntry || !oRandomCallCounts(pEntry->m_fProbability))
            continue;
        uLastCounting = i;
        fValue -= pEntry->m_fProbability;
        if (fValue <= 0.0f)
            return i;
    }
    // Reached only when rounding leaves a small positive rest. A total above the threshold means
    // some entry counted, so this index is one with a positive weight.
    return uLastCounting;
}

void oCRandomGameCall::Invoke()
{
    const oSGameCallContext* pContext = GetContext();
    if (m_vpEntries.IsEmpty() || !pContext)
        return;
    // The uniform draw counts null slots too; landing on one fires nothing.
    if (oCRandomGameCallEntry* pEntry = m_vpEntries[DrawEntry(oRand())])
        pEntry->m_oSignal.Trigger(*pContext);
}

void oCRandomGameCall::OnSignalRegister()
{
    for (oCRandomGameCallEntry* pEntry : m_vpEntries)
        if (pEntry)
        {
            pEntry->SetCall(this);
            // A false answer means this call may be destroyed as well, so the loop must end
            // without touching the vector again.
            if (!pEntry->m_oSignal.Register(GetScene()))
                return; // the signal went, and its holder with it
        }
}

void oCRandomGameCall::OnSignalUnregister()
{
    for (oCRandomGameCallEntry* pEntry : m_vpEntries)
        if (pEntry)
            (void)pEntry->m_oSignal.CancelPending(); // a teardown goes on
}

void oCRandomGameCall::OnSignalPostRegister()
{
    for (oCRandomGameCallEntry* pEntry : m_vpEntries)
        if (pEntry)
            if (!pEntry->m_oSignal.OnSignalPostRegister())
                return; // the signal went, and its holder with it
}

void oCRandomGameCall::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject)
{
    for (oCRandomGameCallEntry* pEntry : m_vpEntries)
        if (pEntry)
            if (!pEntry->m_oSignal.CheckData(a_uLevel, a_rReport, a_pObject))
                return; // the signal went, and its holder with it
}

oCRandomGameCallEntry* oCRandomGameCall::AddEntry()
{
    auto* pEntry = static_cast<oCRandomGameCallEntry*>(oCreateSerializable(oCRandomGameCallEntry::GetStaticMetaClass()));
    if (!pEntry)
        return nullptr;
    m_vpEntries.Add(pEntry);
    TakeEntry(pEntry);
    return pEntry;
}

void oCRandomGameCall::RemoveEntry(std::uint32_t a_uIndex)
{
    if (a_uIndex >= m_vpEntries.Count())
        return;
    oCRandomGameCallEntry* pEntry = m_vpEntries[a_uIndex];
    // The slot goes before the object, so the vector holds no dangling pointer while the entry's
    // destructor cancels its signal.
    m_vpEntries.RemoveAt(a_uIndex);
    // The entry's destructor cancels its signal when it is registered.
    oDestroySerializable(pEntry);
}

oCRandomGameCallEntry* oCRandomGameCall::InsertEntry(std::uint32_t a_uIndex)
{
    if (a_uIndex >= m_vpEntries.Count() || !m_vpEntries[a_uIndex])
        return nullptr;
    // Entries have no copy constructor, so the duplicate goes through serialization. The back
    // pointer is not stored, which is why TakeEntry must follow.
    auto* pCopy = static_cast<oCRandomGameCallEntry*>(DuplicateObject(m_vpEntries[a_uIndex]));
    if (!pCopy)
        return nullptr;
    m_vpEntries.Insert(a_uIndex + 1, pCopy);
    TakeEntry(pCopy);
    return pCopy;
}

bool oCRandomGameCall::FindEntry(const oCRandomGameCallEntry* a_pEntry, std::uint32_t& a_ruIndex) const
{
    // Compares addresses, not contents; a_ruIndex is left untouched when nothing matches.
    for (std::uint32_t i = 0; i < m_vpEntries.Count(); ++i)
        if (m_vpEntries[i] == a_pEntry)
        {
            a_ruIndex = i;
            return true;
        }
    return false;
}
