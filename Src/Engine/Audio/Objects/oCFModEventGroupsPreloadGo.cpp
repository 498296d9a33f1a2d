/*
 * Counts the requests for a list of audio event groups and turns the count's moves between zero
 * and non-zero into Load and Unload on that list. Script calls, game start, game stop and a
 * restored save all work on this one counter. The list only keeps flags: Load judges the bank set
 * as it stands at that moment, so registration, which resolves the reference through Activate, has
 * to come before the first request if the list is to be marked loaded. Groups point back at their
 * list, and Adopt renews those pointers after a copy or a read.
 */
#include "Engine/Audio/Objects/oCFModEventGroupsPreloadGo.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <cstdint>

oMETA_CLASS_DEFINE_CONCRETE(oCFModEventGroupsListGroup, oCFModEventGroupsListGroup::ClassId, oCNullClass,
                            oEMetaRoute::Static)
oMETA_CLASS_DEFINE_CONCRETE(oCFModEventGroupsList, oCFModEventGroupsList::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCFModEventPreloadGoState, oCFModEventPreloadGoState::ClassId, oIGoState,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCFModEventGroupsPreloadGo, oCFModEventGroupsPreloadGo::ClassId, oIImmaterialGo,
                            oEMetaRoute::Virtual)

// --- Group -----------------------------------------------------------------------------------

void oCFModEventGroupsListGroup::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Group"));
    a_pClass->SetVersion(1, 0);
}

bool oCFModEventGroupsListGroup::Serialize(oISerializer& a_rSerializer)
{
    std::uint32_t uVersion = 0;
    // The stored word is read into a local and dropped, so its value is not tested; the name is
    // not touched when the word fails.
    return a_rSerializer.SerializeUInt32(&uVersion, nullptr) && a_rSerializer.SerializeString(&m_sName, nullptr);
}

// --- List ------------------------------------------------------------------------------------

void oCFModEventGroupsList::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("FMod event groups list"));
    a_pClass->SetVersion(1, 0);
}

// The flags keep their false initialisers, so the copy must be activated and loaded on its own
// account.
oCFModEventGroupsList::oCFModEventGroupsList(const oCFModEventGroupsList& a_rOther)
    : oISerializable(a_rOther), m_vGroups(a_rOther.m_vGroups)
{
    m_rProject = static_cast<const oCResourceRef&>(a_rOther.m_rProject);
    // Copied groups arrive with a null owner, so they are claimed here.
    Adopt();
}

oCFModEventGroupsList& oCFModEventGroupsList::operator=(const oCFModEventGroupsList& a_rOther)
{
    if (this == &a_rOther)
        return *this;
    m_bActive = a_rOther.m_bActive;
    m_bLoadRequested = a_rOther.m_bLoadRequested;
    m_bLoaded = a_rOther.m_bLoaded;
    m_rProject = static_cast<const oCResourceRef&>(a_rOther.m_rProject);
    // The flags copied above can already say active and loaded, so the bank set itself is taken
    // over as well as the reference that names it.
    m_rProject.HoldResource(a_rOther.m_rProject.GetResource());
    m_vGroups = a_rOther.m_vGroups;
    // Assigning a group leaves its owner pointer alone and copying one leaves it null, so the
    // owners are set anew after the vector is replaced.
    Adopt();
    return *this;
}

// The owner is a plain address of this list, which is why copying the groups without this step
// would leave them without their new list.
void oCFModEventGroupsList::Adopt()
{
    for (oCFModEventGroupsListGroup& rGroup : m_vGroups)
        rGroup.m_pOwner = this;
}

bool oCFModEventGroupsList::Serialize(oISerializer& a_rSerializer)
{
    std::uint32_t uVersion = 1;
    const bool bOk = a_rSerializer.SerializeUInt32(&uVersion, nullptr) && m_rProject.Serialize(a_rSerializer) &&
                     oTSerializeVector(a_rSerializer, m_vGroups, nullptr);
    // Runs even when the read failed, so that groups read before the failure still have an owner.
    if (!a_rSerializer.IsWriting())
        Adopt();
    return bOk;
}

void oCFModEventGroupsList::Activate()
{
    m_bActive = true;
    if (!m_rProject.IsEmpty())
        m_rProject.Resolve();
}

void oCFModEventGroupsList::Deactivate()
{
    // Only the bank set and the active flag are given up; the requested and loaded flags stay as
    // they are.
    if (m_rProject.GetResource() != nullptr)
        m_rProject.ReleaseResource();
    m_bActive = false;
}

std::uint32_t oCFModEventGroupsList::CountNames() const
{
    std::uint32_t uCount = 0;
    // Empty names do not count: "a", "" and "b" give 2.
    for (const oCFModEventGroupsListGroup& rGroup : m_vGroups)
        uCount += rGroup.m_sName.IsEmpty() ? 0 : 1;
    return uCount;
}

bool oCFModEventGroupsList::Load()
{
    // The request is recorded before the bank set is looked at, so a list without a usable one
    // ends up requested but not loaded.
    m_bLoadRequested = true;
    const oCFModEventProject* pProject = m_rProject.GetResource();
    if (pProject != nullptr && pProject->IsUsable() && CountNames() != 0)
        m_bLoaded = true;
    return true;
}

void oCFModEventGroupsList::Unload()
{
    if (m_bLoaded && CountNames() != 0)
        m_bLoaded = false;
    m_bLoadRequested = false;
}

// --- State -----------------------------------------------------------------------------------

void oCFModEventPreloadGoState::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCFModEventPreloadGoState;
    a_pClass->SetLabel(oSStringRef("FMod event preload state"));
    a_pClass->SetVersion(1, 0);
    oCreateMetaAttribute<std::uint32_t, C>(149104808, "m_uLoadRequestsCount", oMETA_OFFSETOF(C, m_uLoadRequestsCount));
}

bool oCFModEventPreloadGoState::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeUInt32(&m_uLoadRequestsCount, nullptr);
}

// --- Preload object --------------------------------------------------------------------------

void oCFModEventGroupsPreloadGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCFModEventGroupsPreloadGo;
    oSetMetaClassCategory(a_pClass, oGetAudioMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("FMod event preload"));
    a_pClass->SetVersion(1, 0);
    oCreateMetaAttribute<bool, C>(8841, "m_bLoadOnStart", oMETA_OFFSETOF(C, m_bLoadOnStart))->SetLabel("Load data on start");
    oCreateMetaAttribute<oCFModEventGroupsList, C>(8844, "m_oGroups", oMETA_OFFSETOF(C, m_oGroups));
    // Script calls go through the same counter as game start, so they must be paired: two loads
    // and one release leave the count at 1 and the list is not unloaded.
    oCreateMetaMethod<C, void>(8842, "Sc_RequestSyncLoadData", &C::Sc_RequestSyncLoadData)->SetLabel("Load");
    oCreateMetaMethod<C, void>(8843, "Sc_RequestSyncUnloadData", &C::Sc_RequestSyncUnloadData)->SetLabel("Release");
}

bool oCFModEventGroupsPreloadGo::Serialize(oISerializer& a_rSerializer)
{
    // The list comes before the flag in the stored form, and a failed step skips the rest;
    // changing the order would break existing data.
    return oIImmaterialGo::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oGroups, nullptr) &&
           a_rSerializer.SerializeBool(&m_bLoadOnStart, nullptr);
}

void oCFModEventGroupsPreloadGo::GameRegister()
{
    oIImmaterialGo::GameRegister();
    // The bank set is resolved here so that a request made at game start can find it.
    m_oGroups.Activate();
}

void oCFModEventGroupsPreloadGo::GameUnregister()
{
    m_oGroups.Deactivate();
    oIImmaterialGo::GameUnregister();
}

void oCFModEventGroupsPreloadGo::GameStart()
{
    oIImmaterialGo::GameStart();
    if (m_bLoadOnStart)
        AddRequest();
}

void oCFModEventGroupsPreloadGo::GameStop()
{
    oIImmaterialGo::GameStop();
    // However many requests are held, one Unload answers for them: a count of 3 goes straight to
    // 0.
    if (m_uRequests == 0)
        return;
    m_oGroups.Unload();
    m_uRequests = 0;
}

oIMetaClass* oCFModEventGroupsPreloadGo::GetSaveStateClass() const { return oCFModEventPreloadGoState::GetStaticMetaClass(); }

void oCFModEventGroupsPreloadGo::SaveState(oIGoState* a_pState)
{
    // The cast is unchecked, so the state must be of the class that GetSaveStateClass returns.
    static_cast<oCFModEventPreloadGoState*>(a_pState)->m_uLoadRequestsCount = m_uRequests;
}

void oCFModEventGroupsPreloadGo::LoadState(oIGoState* a_pState)
{
    const std::uint32_t uSaved = static_cast<const oCFModEventPreloadGoState*>(a_pState)->m_uLoadRequestsCount;
    // Saved 3 with none held loads once; saved 0 with 2 held unloads once; saved 5 with 1 held
    // makes no call and only the number changes.
    if (uSaved != 0 && m_uRequests == 0)
        m_oGroups.Load();
    else if (uSaved == 0 && m_uRequests != 0)
        m_oGroups.Unload();
    m_uRequests = uSaved;
}

void oCFModEventGroupsPreloadGo::AddRequest()
{
    // A count restored from a saved state may stand at the top already.
    if (m_uRequests == UINT32_MAX)
        return;
    // The test sees the count before the increment, so only the step from 0 to 1 loads. One more
    // step at the top would wrap to 0 and make a held list look unrequested.
    if (m_uRequests++ == 0)
        m_oGroups.Load();
}

void oCFModEventGroupsPreloadGo::ReleaseRequest()
{
    // A surplus release is ignored; without this the count would wrap from 0 to 4294967295.
    if (m_uRequests == 0)
        return;
    if (m_uRequests == 1)
        m_oGroups.Unload();
    --m_uRequests;
}
