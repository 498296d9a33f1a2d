/*
 * Copies reflected member values from a source object to the objects that follow it, as a mode for
 * each member directs. The field list comes from the class's reflection or from Serialize, which
 * rebuilds it after reading. AttachToSource links an object, pulls its values and passes them on;
 * SyncDescendants and PropagateMember share one walk over the descendants. Writes can run setters
 * that change the tree, so the walks hold life guards. One list node serves both the source's
 * children and the process-wide list, so an object is in at most one of them.
 */
#include "Engine/World/GameObjects/oISynchronizable.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTMetaItemUserData.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oMetaUserDataKinds.h"

#include <deque>
#include <optional>

oMETA_CLASS_DEFINE_ABSTRACT(oISynchronizable, oISynchronizable::ClassId, oISerializable, oEMetaRoute::Virtual)

namespace oSynchronizableDetail
{
// Ids count up from 0x0D06F164 with the value, so Sync (1) gets 0x0D06F165. Unset is not
// registered as a value.
void RegisterModeValues(oIMetaClass* a_pClass)
{
    oCEnumMetaClass* pEnum = static_cast<oCEnumMetaClass*>(a_pClass);
    pEnum->SetLabel("Synchronization mode");
    static const char* const s_aszNames[] = {"Desync", "Sync", "Disabled"};
    for (std::int32_t i = 0; i < 3; ++i)
        pEnum->AddValue(0x0D06F164 + static_cast<std::uint32_t>(i), i, s_aszNames[i], s_aszNames[i]);
}
} // namespace oSynchronizableDetail

oMETA_ENUM_DEFINE(oISynchronizable::oEMode, 0x0D06F17B, &oSynchronizableDetail::RegisterModeValues)

namespace oSynchronizableDetail
{
// The mode a member's record gives: the member's own, else the class's or a
// base's; Unset without a record.
oISynchronizable::oEMode RecordedMode(const oIMetaField* a_pMember, oIMetaClass* a_pClass)
{
    if (const unsigned int* puMode = oFindMetaUserData<unsigned int>(a_pMember, oMetaUserDataKinds::SyncMode))
        return static_cast<oISynchronizable::oEMode>(*puMode);
    // oMetaClassNotCreated() is a second way of having no class besides null, so both are ruled
    // out before the look-up.
    if (a_pClass && a_pClass != oMetaClassNotCreated())
        if (oIMetaItemUserData* pData = a_pClass->FindUserData(oMetaUserDataKinds::SyncMode))
            return static_cast<oISynchronizable::oEMode>(
                static_cast<oCTMetaItemUserData<unsigned int>*>(pData)->m_Value);
    // Unset lets the member pass IsSyncEligible and makes BuildSyncFieldList fall back on the
    // object's default mode.
    return oISynchronizable::oEMode::Unset;
}

// Modes read from a file are kept only when they are one of the four values.
oISynchronizable::oEMode ModeFromWord(std::uint32_t a_uWord)
{
    // Unset is the highest value, so one comparison covers the range: 2 stays Disabled, 7 becomes
    // Unset.
    return a_uWord <= static_cast<std::uint32_t>(oISynchronizable::oEMode::Unset)
               ? static_cast<oISynchronizable::oEMode>(a_uWord)
               : oISynchronizable::oEMode::Unset;
}
} // namespace oSynchronizableDetail

namespace oSynchronizableDetail
{
oCTNodeList<oISynchronizable>* s_pProcessList = nullptr;
} // namespace oSynchronizableDetail

bool oISynchronizable::AddToProcessList(oISynchronizable* a_pObject)
{
    // IsLinked also catches an object that sits among a source's children, since both lists use
    // the same node.
    if (!a_pObject || a_pObject->IsLinked() || a_pObject->m_pSource)
        return false;
    oCTNodeList<oISynchronizable>*& rpList = oSynchronizableDetail::s_pProcessList;
    if (!rpList)
        rpList = new oCTNodeList<oISynchronizable>;
    oPushListNodeFront(*rpList, a_pObject);
    return true;
}

void oISynchronizable::RemoveFromProcessList(oISynchronizable* a_pObject)
{
    oCTNodeList<oISynchronizable>*& rpList = oSynchronizableDetail::s_pProcessList;
    // A linked object may be in its source's children instead, so its list is compared before it
    // is unlinked from this one.
    if (!a_pObject || !rpList || a_pObject->GetList() != rpList)
        return;
    oUnlinkListNode(*rpList, a_pObject);
    if (rpList->IsEmpty())
    {
        delete rpList;
        rpList = nullptr;
    }
}

const oCTNodeList<oISynchronizable>* oISynchronizable::GetProcessList()
{
    return oSynchronizableDetail::s_pProcessList;
}

oISynchronizable::~oISynchronizable()
{
    RemoveFromProcessList(this);
    DetachFromSource();
    while (!m_lChildren.IsEmpty())
    {
        oISynchronizable* pChild = m_lChildren.GetFirst();
        oUnlinkListNode(m_lChildren, pChild);
        pChild->m_pSource = nullptr;
        // Ends the guard a running walk may hold on this child, so the walk passes it over.
        pChild->m_oSourcePlace.Invalidate();
    }
}

void oISynchronizable::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Synchronized"));
    a_pClass->SetVersion(1, 1);
}

bool oISynchronizable::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    if (!bWriting && a_rSerializer.GetClassVersion(ClassId).m_uMinor == 0)
        return true;
    if (!a_rSerializer.SerializeBool(&m_bSynchronized, nullptr))
        return false;
    // An unsynchronised object stores the flag alone; no default mode or list follows.
    if (!m_bSynchronized)
        return true;
    std::uint32_t uDefault = static_cast<std::uint32_t>(m_eDefaultMode);
    if (!a_rSerializer.SerializeUInt32(&uDefault, nullptr))
        return false;
    m_eDefaultMode = oSynchronizableDetail::ModeFromWord(uDefault);
    if (bWriting)
    {
        std::uint32_t uCount = m_vFields.Count();
        if (!a_rSerializer.SerializeUInt32(&uCount, nullptr))
            return false;
        for (oSField& rField : m_vFields)
        {
            std::uint32_t uId = rField.m_pMember->GetId();
            std::uint32_t uMode = static_cast<std::uint32_t>(rField.m_eMode);
            if (!a_rSerializer.SerializeUInt32(&uId, nullptr) || !a_rSerializer.SerializeUInt32(&uMode, nullptr))
                return false;
        }
        return true;
    }
    std::uint32_t uCount = 0;
    // With 20 bytes left after this word, a count of 2 is accepted and 3 is refused, as 20 / 8
    // rounds down.
    if (!a_rSerializer.SerializeUInt32(&uCount, nullptr))
        return false;
    // Each entry takes at least two words of the input: a count larger than
    // what is left cannot be real.
    if (uCount > a_rSerializer.GetBytesLeft() / 8)
        return false;
    m_vFields.Clear();
    // BuildSyncFieldList returns at once while this mark is set, so it is cleared for the rebuild
    // below.
    m_bBuilt = false;
    oIMetaClass* pClass = GetMetaClass();
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        std::uint32_t uId = ~0u;
        std::uint32_t uMode = ~0u;
        if (!a_rSerializer.SerializeUInt32(&uId, nullptr) || !a_rSerializer.SerializeUInt32(&uMode, nullptr))
            return false;
        // Both words are already consumed here, so dropping an unknown member does not shift the
        // entries after it.
        oIMetaField* pMember = pClass && pClass != oMetaClassNotCreated() ? pClass->FindFieldById(uId, true) : nullptr;
        if (pMember)
            m_vFields.Add({pMember, oSynchronizableDetail::ModeFromWord(uMode)});
    }
    BuildSyncFieldList();
    return true;
}

bool oISynchronizable::IsSyncEligible(const oIMetaField* a_pMember) const
{
    if (!a_pMember)
        return false;
    oIMetaType* pType = a_pMember->GetValueType();
    if (!pType || !pType->HasFlag(oEMetaItemFlag::UiVisible))
        return false;
    if (a_pMember->IsArray() || a_pMember->HasFlag(oEMetaItemFlag::ReadOnlyForEditing) || !a_pMember->IsWritable())
        return false;
    // Unset passes. The member's own record wins over the class's, so a member marked Sync stays
    // eligible in a class marked Disabled.
    return oSynchronizableDetail::RecordedMode(a_pMember, GetMetaClass()) != oEMode::Disabled;
}

void oISynchronizable::BuildSyncFieldList()
{
    if (!m_bSynchronized || m_bBuilt)
        return;
    // Set before the class is looked up, so an object without a class counts as built too.
    m_bBuilt = true;
    oIMetaClass* pClass = GetMetaClass();
    if (!pClass || pClass == oMetaClassNotCreated())
        return;
    oCTVector<oIMetaField*> vpMembers;
    pClass->CollectFields(vpMembers, true);
    for (oIMetaField* pMember : vpMembers)
    {
        const bool bEligible = IsSyncEligible(pMember);
        std::uint32_t uIndex = 0;
        // An eligible member that already has an entry keeps its mode, so modes read from a file
        // survive the rebuild; the default goes to new entries only.
        if (FindSyncField(pMember, uIndex))
        {
            if (!bEligible)
                m_vFields.RemoveAt(uIndex);
            continue;
        }
        if (!bEligible)
            continue;
        oEMode eMode = oSynchronizableDetail::RecordedMode(pMember, pClass);
        if (eMode == oEMode::Unset)
            eMode = m_eDefaultMode;
        m_vFields.Add({pMember, eMode});
    }
    // Entries whose member is no longer among the class's members.
    for (std::uint32_t i = m_vFields.Count(); i-- > 0;)
        if (!vpMembers.Find(m_vFields[i].m_pMember))
            m_vFields.RemoveAt(i);
}

void oISynchronizable::SetSynchronized(bool a_bOn)
{
    m_bSynchronized = a_bOn;
    if (a_bOn)
    {
        // Builds the list but copies no values; those arrive with the next sync.
        BuildSyncFieldList();
        return;
    }
    m_pSource = nullptr;
    m_vFields.Clear();
    m_bBuilt = false;
}

bool oISynchronizable::FindSyncField(const oIMetaField* a_pMember, std::uint32_t& a_ruIndex) const
{
    for (std::uint32_t i = 0; i < m_vFields.Count(); ++i)
        if (m_vFields[i].m_pMember == a_pMember)
        {
            a_ruIndex = i;
            return true;
        }
    return false;
}

oISynchronizable::oEMode oISynchronizable::GetMode(const oIMetaField* a_pMember) const
{
    if (!m_bSynchronized)
        return oEMode::Unset;
    std::uint32_t uIndex = 0;
    return FindSyncField(a_pMember, uIndex) ? m_vFields[uIndex].m_eMode : oEMode::Disabled;
}

// Gives the same answers as the overload above but matches by id, which is what FindValueHolder
// has at hand.
oISynchronizable::oEMode oISynchronizable::GetMode(std::uint32_t a_uMemberId) const
{
    if (!m_bSynchronized)
        return oEMode::Unset;
    for (const oSField& rField : m_vFields)
        if (rField.m_pMember->GetId() == a_uMemberId)
            return rField.m_eMode;
    return oEMode::Disabled;
}

// Changes the entry alone: a member switched to Sync keeps its present value until the next sync
// or propagation.
void oISynchronizable::SetMode(const oIMetaField* a_pMember, oEMode a_eMode)
{
    std::uint32_t uIndex = 0;
    if (FindSyncField(a_pMember, uIndex))
        m_vFields[uIndex].m_eMode = a_eMode;
}

// The walk begins at a_pStart itself, so an object cannot become its own source. With C following
// B and B following A, A is on the chain of C, and attaching A to C is refused.
bool oISynchronizable::IsOnSourceChainOf(const oISynchronizable* a_pStart) const
{
    // The chain above an attached object never returns to itself (attaching
    // refuses that), so the walk ends.
    for (const oISynchronizable* pAt = a_pStart; pAt; pAt = pAt->m_pSource)
        if (pAt == this)
            return true;
    return false;
}

bool oISynchronizable::AttachToSource(oISynchronizable* a_pSource)
{
    if (!a_pSource || m_pSource || IsLinked() || IsOnSourceChainOf(a_pSource))
        return false;
    m_pSource = a_pSource;
    // The newest child goes to the front, so walks visit it before its older siblings.
    oPushListNodeFront(a_pSource->m_lChildren, this);
    if (SyncFromSource())
        (void)SyncDescendants(); // its last use of this object
    return true;
}

void oISynchronizable::DetachFromSource()
{
    if (!m_pSource)
        return;
    if (IsLinked())
        oUnlinkListNode(m_pSource->m_lChildren, this);
    m_pSource = nullptr;
    // A walk that has this object on its stack sees the guard end and skips it.
    m_oSourcePlace.Invalidate();
}

void oISynchronizable::CopyMemberFromSource(oIMetaField* a_pMember)
{
    // m_pSource is used without a test, so callers check it first.
    oIMetaClass* pSourceClass = m_pSource->GetMetaClass();
    oIMetaClass* pOwner = a_pMember->GetOwner();
    // The two classes may differ: a member declared in a shared base is copied between sibling
    // classes, one declared in a sibling is not.
    if (!pSourceClass || !pOwner || !pSourceClass->IsKindOf(pOwner))
        return;
    oCVariant oValue;
    a_pMember->GetValue(m_pSource, oValue, -1, 0);
    if (oValue.HasValue())
        a_pMember->SetValueConstrained(this, oValue, -1, 0);
}

bool oISynchronizable::SyncFromSource()
{
    if (!m_bSynchronized || !m_pSource)
        return true;
    // Guards the object's life, not its place under the source, because a mere detach must not be
    // reported as destruction.
    oCLifeGuard oAlive(m_oLife);
    // Copy of the list: a write may run code that rebuilds it.
    const oCTVector<oSField> vFields(m_vFields);
    // The modes come from the copy too, so a SetMode made by a setter during the loop counts only
    // from the next sync.
    for (const oSField& rField : vFields)
    {
        if (!m_pSource)
            break;
        if (rField.m_eMode == oEMode::Sync && IsSyncEligible(rField.m_pMember))
        {
            CopyMemberFromSource(rField.m_pMember);
            // Tested before the next pass, which would read m_pSource of a destroyed object.
            if (!oAlive.IsAlive())
                return false;
        }
    }
    return true;
}

// A descendant waiting for its turn, with a guard on its place among its
// source's children.
struct oISynchronizable::oSStacked
{
    explicit oSStacked(oISynchronizable* a_pObject) : m_pObject(a_pObject), m_oPlace(a_pObject->m_oSourcePlace) {}
    oISynchronizable* m_pObject;
    oCLifeGuard m_oPlace;
};

// Depth first, children in list order, without recursion: a chain of
// sources may be as long as a level has objects. a_fnVisit(child) answers
// whether to go on below the child; false from the walk when this object
// went.
template <class F> bool oISynchronizable::WalkDescendants(F&& a_fnVisit)
{
    oCLifeGuard oAlive(m_oLife);
    // A deque: its elements never move, and a guard cannot.
    std::deque<oSStacked> aStack;
    const auto PushChildren = [&aStack](oISynchronizable* a_pParent)
    {
        // Last child first, so that popping visits them in list order.
        for (oISynchronizable* pChild = a_pParent->m_lChildren.GetLast(); pChild; pChild = pChild->m_pPrevious)
            aStack.emplace_back(pChild);
    };
    PushChildren(this);
    // With children A and B, and C below A, the stack starts as B, A. A is popped and visited, C
    // is pushed, and the order is A, C, B.
    while (!aStack.empty())
    {
        oISynchronizable* pChild = aStack.back().m_pObject;
        // Read before the pop, which destroys the guard, and before pChild is used, since the
        // object may be gone.
        const bool bInPlace = aStack.back().m_oPlace.IsAlive();
        aStack.pop_back();
        if (!bInPlace)
            continue;
        // Taken before the visit, so a child that the visit detaches or destroys is not descended
        // into.
        oCLifeGuard oChildAlive(pChild->m_oSourcePlace);
        const bool bGoOn = a_fnVisit(*pChild);
        if (!oAlive.IsAlive())
            return false;
        if (bGoOn && oChildAlive.IsAlive())
            PushChildren(pChild);
    }
    return true;
}

bool oISynchronizable::SyncDescendants()
{
    // SyncFromSource answers true for an unsynchronised child, so the walk goes on below it,
    // unlike in PropagateMember.
    return WalkDescendants([](oISynchronizable& a_rChild) { return a_rChild.SyncFromSource(); });
}

bool oISynchronizable::PropagateMember(const oIMetaField* a_pMember)
{
    return WalkDescendants(
        [a_pMember](oISynchronizable& a_rChild)
        {
            // False cuts off the whole branch: with B following A and C following B, a Desync B
            // keeps A's value from C even when C has the member in Sync.
            if (!a_rChild.m_bSynchronized || !a_rChild.m_pSource || a_rChild.GetMode(a_pMember) != oEMode::Sync)
                return false;
            a_rChild.CopyMemberFromSource(const_cast<oIMetaField*>(a_pMember));
            // True holds even when the setter destroyed the child, because the walk tests its own
            // guard before going below.
            return true;
        });
}

oISynchronizable* oISynchronizable::FindValueHolder(std::uint32_t a_uMemberId)
{
    oISynchronizable* pAt = this;
    // An unsynchronised object gives Unset and ends the climb. With C following B and B following
    // A, C reaches A when both have the member in Sync, but stops at B when B is Desync.
    while (pAt->m_pSource && pAt->GetMode(a_uMemberId) == oEMode::Sync)
        pAt = pAt->m_pSource;
    return pAt;
}
