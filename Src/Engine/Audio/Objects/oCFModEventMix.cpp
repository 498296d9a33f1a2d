/*
 * Hands the entries of a mix to the category objects they name and takes them back, governed by a
 * count of applications. The first application links each entry's pointer and adds the entry to
 * the category found; the last release removes the entry and unlinks the pointer. Categories list
 * entries that the mix owns, so an entry has to leave its category before it is destroyed or its
 * pointer moves on. Rereading, stopping, editing and destroying the mix all keep to that order,
 * and an entry's own destructor and unlink callback cover the remaining cases.
 */
#include "Engine/Audio/Objects/oCFModEventMix.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oCTClampMetaConstraint.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <cstdio>

oMETA_CLASS_DEFINE_CONCRETE(oCFModEventMixSetup, oCFModEventMixSetup::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCFModEventMixGo, oCFModEventMixGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)

namespace
{
// The category the entry points at: the pointer finds any object by its
// path, so one of another class counts as none.
oCFModEventCategoryGo* oMixCategoryOf(const oCFModEventMixSetup* a_pEntry)
{
    // The cast passes null through, so an unlinked pointer gives null too.
    return dynamic_cast<oCFModEventCategoryGo*>(a_pEntry->m_pCategory.GetTarget());
}
} // namespace

// --- Entry -----------------------------------------------------------------------------------

void oCFModEventMixSetup::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("FMod mix category"));
    a_pClass->SetVersion(1, 0);
}

// The pointer is built on the copy itself, not on the source, so its callbacks reach the right
// entry. m_pAppliedIn is left null, which keeps the copy's destructor from removing an entry that
// no category holds.
oCFModEventMixSetup::oCFModEventMixSetup(const oCFModEventMixSetup& a_rOther)
    : oISerializable(a_rOther), oCGoPtrOwnerRelay(a_rOther), m_pCategory(this), m_oSetup(a_rOther.m_oSetup),
      m_pMix(a_rOther.m_pMix)
{
    m_pCategory.SetPath(a_rOther.m_pCategory.GetPath());
}

oCFModEventMixSetup::~oCFModEventMixSetup()
{
    if (m_pAppliedIn != nullptr)
        m_pAppliedIn->RemoveApplied(this);
}

void oCFModEventMixSetup::SetMix(oCFModEventMixGo* a_pMix)
{
    m_pMix = a_pMix;
    // The relay must follow the mix, since the pointer's scopes come from there.
    SetRelayTarget(a_pMix);
}

void oCFModEventMixSetup::OnGoPtrUnlinked(oEGoPtrLinkReason, oIGoPtr*)
{
    // Uses the recorded category and not the pointer's target. During ReleaseApplication the count
    // is already 0, so this does nothing there and the removal is left to that method.
    if (m_pMix != nullptr && m_pMix->GetApplicationCount() != 0 && m_pAppliedIn != nullptr)
        m_pAppliedIn->RemoveApplied(this);
}

bool oCFModEventMixSetup::Serialize(oISerializer& a_rSerializer)
{
    return m_pCategory.Serialize(a_rSerializer) && m_oSetup.Serialize(a_rSerializer);
}

bool oCFModEventMixSetup::FixupClassName(oSClassRenameContext& a_rContext)
{
    if (a_rContext.m_sStoredName.EqualsCStr("oCFModMixCategory"))
    {
        // Name and id are replaced together so that both lead to the same class.
        a_rContext.m_sStoredName.AssignCStr("oCFModEventMixSetup");
        a_rContext.m_uStoredId = StaticClassId;
        return true;
    }
    return oISerializable::FixupClassName(a_rContext);
}

void oCFModEventMixSetup::AppendLabel(oCString& a_rsOut) const
{
    const oCString& rsPath = m_pCategory.GetPath();
    if (rsPath.IsEmpty() || rsPath.GetText()[rsPath.Length() - 1] == ':')
        return;
    a_rsOut.Append(rsPath);
    // Pause wins: a paused entry shows no volume.
    if (m_oSetup.m_bPause)
    {
        a_rsOut.AppendCStr(" pause");
        return;
    }
    char acVolume[64];
    // At least two digits and no decimals: 0.05 gives " 05%", 0.5 gives " 50%" and 1.0 gives "
    // 100%".
    std::snprintf(acVolume, sizeof(acVolume), " %02.f%%", static_cast<double>(m_oSetup.m_fVolume) * 100.0);
    a_rsOut.AppendCStr(acVolume);
}

// --- Mix -------------------------------------------------------------------------------------

void oCFModEventMixGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCFModEventMixGo;
    a_pClass->SetLabel(oSStringRef("FMod event mix"));
    a_pClass->SetVersion(1, 0);
    a_pClass->SetFlag(oEMetaItemFlag::ScriptExposed, true);
    auto* pPriority = oCreateMetaAttribute<std::uint32_t, C>(125829721, "m_uPriority", oMETA_OFFSETOF(C, m_uPriority));
    oAddMetaConstraint<oCTClampMetaConstraint<std::uint32_t>>(pPriority, 1u, 4294967294u);
    oCreateMetaMethod<C, void>(125829719, "Sc_Apply", &C::Sc_Apply);
    oCreateMetaMethod<C, void>(125829720, "Sc_Unapply", &C::Sc_Unapply);
}

oCFModEventMixGo::~oCFModEventMixGo()
{
    // No category may keep an entry that is about to go.
    if (m_uApplications != 0)
    {
        // Forcing the count to 1 makes a single release the last one, whatever it was: 3 becomes
        // 1, then 0, and the entries leave their categories.
        m_uApplications = 1;
        ReleaseApplication();
    }
    DestroyEntries();
}

void oCFModEventMixGo::DestroyEntries()
{
    for (oCFModEventMixSetup* pEntry : m_vpMixSetups)
        oDestroySerializable(pEntry);
    m_vpMixSetups.Clear();
}

bool oCFModEventMixGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    if (!bWriting)
    {
        // Reading replaces the entries, so the old ones leave their categories before they are
        // destroyed. The mix is unapplied afterwards.
        if (m_uApplications != 0)
        {
            m_uApplications = 1;
            ReleaseApplication();
        }
        DestroyEntries();
    }
    const bool bOk = oIImmaterialGo::Serialize(a_rSerializer) && a_rSerializer.SerializeUInt32(&m_uPriority, nullptr) &&
                     oTSerializeOwnedVector(a_rSerializer, m_vpMixSetups, nullptr);
    if (!bWriting)
    {
        // A read that stopped part way leaves unread (null) slots.
        std::uint32_t uKept = 0;
        for (std::uint32_t i = 0; i < m_vpMixSetups.Count(); ++i)
            if (m_vpMixSetups[i] != nullptr)
            {
                m_vpMixSetups[i]->SetMix(this);
                // Closes the gaps in place: A, null, B becomes A, B and is cut to 2. uKept never
                // passes i, so no entry is overwritten before it has been visited.
                m_vpMixSetups[uKept++] = m_vpMixSetups[i];
            }
        m_vpMixSetups.Truncate(uKept);
    }
    return bOk;
}

void oCFModEventMixGo::HandOver(oCFModEventMixSetup* a_pEntry)
{
    // Linking comes first because the category is found through the pointer's target. A target of
    // another class stays linked, but the entry joins no list.
    a_pEntry->m_pCategory.Link(oEGoPtrLinkReason::Link);
    if (oCFModEventCategoryGo* pCategory = oMixCategoryOf(a_pEntry))
        pCategory->AddApplied(a_pEntry);
}

void oCFModEventMixGo::GameRegister()
{
    oIImmaterialGo::GameRegister();
    // An unapplied mix leaves its pointers alone here; Apply links them later.
    if (m_uApplications == 0)
        return;
    for (oCFModEventMixSetup* pEntry : m_vpMixSetups)
        HandOver(pEntry);
}

void oCFModEventMixGo::OnPostGameRegister()
{
    oIImmaterialGo::OnPostGameRegister();
    if (m_uApplications == 0)
        return;
    for (oCFModEventMixSetup* pEntry : m_vpMixSetups)
    {
        // Taken before Resolve, since afterwards the pointer may lead elsewhere and the old
        // category could not be reached through it. If it goes from none to C, the entry is only
        // added to C; from B to C, it leaves B and joins C.
        oCFModEventCategoryGo* pBefore = oMixCategoryOf(pEntry);
        pEntry->m_pCategory.Resolve();
        oCFModEventCategoryGo* pAfter = oMixCategoryOf(pEntry);
        if (pAfter == pBefore)
            continue;
        if (pBefore != nullptr)
            pBefore->RemoveApplied(pEntry);
        if (pAfter != nullptr)
            pAfter->AddApplied(pEntry);
    }
}

void oCFModEventMixGo::GameStop()
{
    oIImmaterialGo::GameStop();
    if (m_uApplications == 0)
        return;
    m_uApplications = 1;
    ReleaseApplication();
}

void oCFModEventMixGo::Apply()
{
    // Later applications only count: after two calls, one Unapply leaves the entries in place and
    // the second takes them back.
    if (m_uApplications == 0)
        for (oCFModEventMixSetup* pEntry : m_vpMixSetups)
            HandOver(pEntry);
    ++m_uApplications;
}

void oCFModEventMixGo::Unapply()
{
    if (m_uApplications != 0)
        ReleaseApplication();
}

void oCFModEventMixGo::ReleaseApplication()
{
    // At 0 the decrement is not reached, so the count cannot wrap. From 2 it drops to 1 and
    // returns; from 1 it drops to 0 and goes on.
    if (m_uApplications == 0 || --m_uApplications != 0)
        return;
    for (oCFModEventMixSetup* pEntry : m_vpMixSetups)
        if (pEntry->m_pCategory.GetTarget() != nullptr)
        {
            // Removal comes before Unlink, which drops the target needed to find the category. A
            // target of another class is still unlinked.
            if (oCFModEventCategoryGo* pCategory = oMixCategoryOf(pEntry))
                pCategory->RemoveApplied(pEntry);
            pEntry->m_pCategory.Unlink();
        }
}

oCFModEventMixSetup* oCFModEventMixGo::AddEntry()
{
    auto* pEntry = static_cast<oCFModEventMixSetup*>(oCreateSerializable(oCFModEventMixSetup::GetStaticMetaClass()));
    if (pEntry == nullptr)
        return nullptr;
    // The mix is set before HandOver because linking looks the path up in the mix's scopes. The
    // mix owns the entry returned.
    pEntry->SetMix(this);
    m_vpMixSetups.Add(pEntry);
    if (m_uApplications != 0)
        HandOver(pEntry);
    return pEntry;
}

void oCFModEventMixGo::RemoveEntry(std::uint32_t a_uIndex)
{
    // An index past the end is ignored.
    if (a_uIndex >= m_vpMixSetups.Count())
        return;
    oCFModEventMixSetup* pEntry = m_vpMixSetups[a_uIndex];
    m_vpMixSetups.RemoveAt(a_uIndex);
    // The entry leaves its category while it still exists and its pointer is still linked; only
    // then is it destroyed.
    if (m_uApplications != 0)
        if (oCFModEventCategoryGo* pCategory = oMixCategoryOf(pEntry))
            pCategory->RemoveApplied(pEntry);
    oDestroySerializable(pEntry);
}
