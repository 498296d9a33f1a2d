#include "Engine/Entities/oCEntitySettings.h"

#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Kernel/Text/oFormat.h"
#include "Kernel/Memory/oLifeGuardedWalk.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntitySettingsGo.h"
#include "Engine/Entities/oCEntitySpawnData.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oCEntitySettings, oCEntitySettings::ClassId, oCSpawnableSettings, oEMetaRoute::Virtual)

void oCEntitySettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Entity Settings"));
    a_pClass->SetVersion(1, VersionMinor);
}

namespace
{
// The bound and registered model template a reference leads to, or null.
namespace
{
// A component settings' place among its template's components.
const oCLifeAnchor& oCpntPlace(oIEntityCpntSettings& a_rSettings) { return a_rSettings.GetPlace(); }
} // namespace

oCEntitySettings* oRegisteredModel(const oCEntitySettingsGoPtr* a_pModel)
{
    oCEntitySettingsGo* pGo = a_pModel != nullptr ? a_pModel->GetSettingsGo() : nullptr;
    return pGo != nullptr && pGo->IsRegistered() ? &pGo->GetSettings() : nullptr;
}

// Resolved-changed propagation between templates runs as a work list, so a
// long chain of models does not nest one call per template.
struct oSPropagation
{
    oCEntitySettings* m_pTemplate;
    bool m_bResolved;
};
oCTVector<oSPropagation>* s_pPropagations = nullptr;

// Drops the elements of a vector just read that are null (an element of
// another class, or one that could not be taken).
template <class T> void oDropNulls(oCTVector<T*>& a_rv)
{
    for (std::uint32_t i = a_rv.Count(); i-- > 0;)
        if (a_rv[i] == nullptr)
            a_rv.RemoveAt(i);
}
} // namespace

oCEntitySettings::~oCEntitySettings()
{
    LeaveModels();
    // Templates that include this one forget it.
    // Through a copy: a walk running on the list (a listener destroys this
    // template) would not visit listeners added meanwhile, and those
    // followers too must forget it. Nothing is called out here.
    oCTReentrantList<oSResolvedListener> lAll(m_vResolvedListeners);
    (void)lAll.ForEach([this](const oSResolvedListener& r) {
        if (r.m_pfn == &OnModelResolvedChanged)
            static_cast<oCEntitySettings*>(r.m_pUser)->m_vpFollowed.Remove(this);
    });
    if (s_pPropagations != nullptr)
        for (oSPropagation& r : *s_pPropagations)
            if (r.m_pTemplate == this)
                r.m_pTemplate = nullptr;
    DestroyContents();
}

void oCEntitySettings::DestroyContents()
{
    for (oCEntitySettingsGoPtr* p : m_vpModels)
        oDestroySerializable(p);
    m_vpModels.Clear();
    for (oIEntityCpntSettings* p : m_vpCpnts)
        oDestroySerializable(p);
    m_vpCpnts.Clear();
    m_vpInherited.Clear();
    m_vpFlattened.Clear();
    m_vpWithPersistentData.Clear();
}

bool oCEntitySettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!bWriting)
    {
        LeaveModels();
        DestroyContents();
        m_bDirty = true;
    }
    const bool bModels = oTSerializeOwnedVector(a_rSerializer, m_vpModels, nullptr);
    if (!bWriting)
    {
        oDropNulls(m_vpModels);
        for (oCEntitySettingsGoPtr* p : m_vpModels)
            p->SetRelayTarget(m_pRelayOwner);
    }
    if (!bModels)
        return false;
    const bool bCpnts = oTSerializeOwnedVector(a_rSerializer, m_vpCpnts, nullptr);
    if (!bWriting)
    {
        oDropNulls(m_vpCpnts);
        // A component's SetOwner may destroy it or this template, or rebuild
        // or add components: one that went is passed over, added ones wait.
        if (!oWalkLifeGuarded(m_vpCpnts.Data(), m_vpCpnts.Count(), m_oTemplateLife, oCpntPlace,
                              [this](oIEntityCpntSettings& r) { r.SetOwner(this); }))
            return false; // the template went: nothing of it is touched
    }
    if (!bCpnts)
        return false;
    if ((bWriting || uMinor >= 1) && !a_rSerializer.SerializeBool(&m_bReserved, nullptr))
        return false;
    return true;
}

void oCEntitySettings::AppendLabel(oCTString<char>& a_rOut) const
{
    if (m_vpModels.IsEmpty())
        a_rOut.Append(oSStringRef("NoModel"));
    else
    {
        oCString sModel;
        m_vpModels[0]->AppendLabel(sModel);
        a_rOut.Append(sModel);
        if (m_vpModels.Count() > 1)
            oFormat(a_rOut, "&{}M", m_vpModels.Count() - 1);
    }
    if (!m_vpCpnts.IsEmpty())
        oFormat(a_rOut, "+{}Cpnt", m_vpCpnts.Count());
}

void oCEntitySettings::SetOwner(oCGameObject* a_pOwner)
{
    oCSpawnableSettings::SetOwner(a_pOwner);
    for (oCEntitySettingsGoPtr* p : m_vpModels)
        p->SetRelayTarget(m_pRelayOwner);
    // A component's calls may destroy it or this template, or rebuild or
    // add components: one that went is passed over, added ones wait.
    if (!oWalkLifeGuarded(m_vpCpnts.Data(), m_vpCpnts.Count(), m_oTemplateLife, oCpntPlace,
                          [this, a_pOwner](oIEntityCpntSettings& r) {
                              const oCLifeGuard oCpnt(r.GetPlace());
                              r.SetGo(a_pOwner);
                              if (!oCpnt.IsAlive())
                                  return;
                              r.SetOwner(this);
                              if (a_pOwner != nullptr && oCpnt.IsAlive())
                                  r.ResolveOwnerLinks(this);
                          }))
        return; // the template went
}

oCSpawnable* oCEntitySettings::CreateSpawnable() { return oMetaNew<oCEntity>(this); }

oCSpawnData* oCEntitySettings::CreateSpawnData() { return oMetaNew<oCEntitySpawnData>(); }

void oCEntitySettings::FollowModel(oCEntitySettings* a_pModel)
{
    if (a_pModel == nullptr || m_vpFollowed.Find(a_pModel))
        return;
    m_vpFollowed.Add(a_pModel);
    a_pModel->AddResolvedListener({this, &OnModelResolvedChanged});
}

void oCEntitySettings::LeaveModels()
{
    for (oCEntitySettings* p : m_vpFollowed)
        p->RemoveResolvedListener({this, &OnModelResolvedChanged});
    m_vpFollowed.Clear();
}

void oCEntitySettings::Register()
{
    for (oCEntitySettingsGoPtr* p : m_vpModels)
        if (p->Resolve())
        {
            m_bDirty = true;
            FollowModel(p->GetSettings());
        }
    if (!oWalkLifeGuarded(m_vpCpnts.Data(), m_vpCpnts.Count(), m_oTemplateLife, oCpntPlace,
                          [this](oIEntityCpntSettings& r) { r.SetOwner(this); }))
        return; // a component's call destroyed the template
    // A callback may remove or add callbacks (the added ones wait for the
    // next registration) or destroy this template, which ends the register.
    if (!m_vRegistered.ForEach([this](const oSRegisteredCallback& r) {
            if (r.m_pfn != nullptr)
                r.m_pfn(r.m_pUser, *this);
        }))
        return;
    m_bDirty = true;
    (void)SetResolved(ComputeResolved()); // the last step: nothing to skip
}

void oCEntitySettings::LateRegister()
{
    for (oCEntitySettingsGoPtr* p : m_vpModels)
        if (p->Resolve())
        {
            m_bDirty = true;
            FollowModel(p->GetSettings());
        }
    if (!oWalkLifeGuarded(m_vpCpnts.Data(), m_vpCpnts.Count(), m_oTemplateLife, oCpntPlace,
                          [](oIEntityCpntSettings& r) {
                              if (r.GetOwner() != nullptr)
                                  r.LateResolveLinks();
                          }))
        return; // a component's call destroyed the template
    (void)SetResolved(ComputeResolved()); // the last step: nothing to skip
}

void oCEntitySettings::Unregister()
{
    if (m_bResolved && !SetResolved(false))
        return;
    LeaveModels();
    for (oCEntitySettingsGoPtr* p : m_vpModels)
        p->Unresolve();
    if (!oWalkLifeGuarded(m_vpCpnts.Data(), m_vpCpnts.Count(), m_oTemplateLife, oCpntPlace,
                          [this](oIEntityCpntSettings& r) { r.ClearOwner(this); }))
        return; // a component's call destroyed the template
    m_bDirty = true;
}

bool oCEntitySettings::SetResolved(bool a_bResolved)
{
    if (a_bResolved == m_bResolved)
        return true;
    m_bResolved = a_bResolved;
    return m_vResolvedListeners.ForEach([this, a_bResolved](const oSResolvedListener& r) {
        if (r.m_pfn != nullptr)
            r.m_pfn(r.m_pUser, *this, a_bResolved);
    });
}

bool oCEntitySettings::ComputeResolved() const
{
    for (const oCEntitySettingsGoPtr* p : m_vpModels)
    {
        const oCEntitySettings* pModel = p->GetSettings();
        if (pModel != nullptr ? !pModel->IsResolved() : p->IsSet())
            return false;
    }
    for (const oIEntityCpntSettings* p : m_vpCpnts)
        if (!p->IsResolved())
            return false;
    return true;
}

void oCEntitySettings::OnModelResolvedChanged(void* a_pThis, oCEntitySettings&, bool a_bResolved)
{
    oCEntitySettings* pThis = static_cast<oCEntitySettings*>(a_pThis);
    pThis->m_bDirty = true;
    if (s_pPropagations != nullptr)
    {
        s_pPropagations->Add({pThis, a_bResolved});
        return;
    }
    oCTVector<oSPropagation> vWork;
    vWork.Add({pThis, a_bResolved});
    s_pPropagations = &vWork;
    for (std::uint32_t i = 0; i < vWork.Count(); ++i)
    {
        const oSPropagation oStep = vWork[i];
        if (oStep.m_pTemplate == nullptr)
            continue;
        // A model that became unresolved makes a resolved template
        // unresolved at once; one that became resolved lets it look again.
        // A template destroyed meanwhile nulls its steps left in the work
        // list (the destructor): its answer needs nothing more here.
        if (oStep.m_bResolved)
            (void)oStep.m_pTemplate->SetResolved(oStep.m_pTemplate->ComputeResolved());
        else if (oStep.m_pTemplate->m_bResolved)
            (void)oStep.m_pTemplate->SetResolved(false);
    }
    s_pPropagations = nullptr;
}

const oCTVector<oIEntityCpntSettings*>& oCEntitySettings::GetFlattened()
{
    if (m_bDirty)
        Rebuild();
    return m_vpFlattened;
}

const oCTVector<oIEntityCpntSettings*>& oCEntitySettings::GetInherited()
{
    if (m_bDirty)
        Rebuild();
    return m_vpInherited;
}

const oCTVector<oIEntityCpntSettings*>& oCEntitySettings::GetWithPersistentData()
{
    if (m_bDirty)
        Rebuild();
    return m_vpWithPersistentData;
}

void oCEntitySettings::AppendLevel(const oCEntitySettings& a_rLevel, bool a_bModel)
{
    // Same-named components of one level both stay: the test looks at what
    // earlier levels gave, so the kept ones are appended after the loop.
    oCTVector<oIEntityCpntSettings*> vpKept;
    for (oIEntityCpntSettings* pCpnt : a_rLevel.m_vpCpnts)
    {
        bool bHidden = false;
        if (pCpnt->GetNameId() != 0)
            for (const oIEntityCpntSettings* pTaken : m_vpFlattened)
                if (pTaken->HasSameName(*pCpnt))
                {
                    bHidden = true;
                    break;
                }
        if (!bHidden)
            vpKept.Add(pCpnt);
    }
    for (oIEntityCpntSettings* pCpnt : vpKept)
    {
        if (a_bModel)
            m_vpInherited.Add(pCpnt);
        m_vpFlattened.Add(pCpnt);
        if (pCpnt->m_bPersistent)
            m_vpWithPersistentData.Add(pCpnt);
    }
}

void oCEntitySettings::Rebuild()
{
    m_vpInherited.Clear();
    m_vpFlattened.Clear();
    m_vpWithPersistentData.Clear();
    // This template counts as met: a model chain that leads back here must
    // not add its components a second time.
    oCTVector<const oCEntitySettings*> vpVisited;
    vpVisited.Add(this);
    AppendLevel(*this, false);
    // Depth first in model order, without recursion: the chain of models
    // comes from data.
    struct oSLevel
    {
        const oCEntitySettings* m_pTemplate;
        std::uint32_t m_uNextModel;
    };
    oCTVector<oSLevel> vStack;
    vStack.Add({this, 0});
    while (!vStack.IsEmpty())
    {
        oSLevel& rTop = vStack.Last();
        if (rTop.m_uNextModel >= rTop.m_pTemplate->m_vpModels.Count())
        {
            vStack.RemoveAt(vStack.Count() - 1);
            continue;
        }
        const oCEntitySettings* pModel = oRegisteredModel(rTop.m_pTemplate->m_vpModels[rTop.m_uNextModel++]);
        if (pModel == nullptr || vpVisited.Find(pModel))
            continue;
        vpVisited.Add(pModel);
        AppendLevel(*pModel, true);
        vStack.Add({pModel, 0});
    }
    m_bDirty = false;
}

oCTVector<oCEntitySettings::oSCreationFilter> oCEntitySettings::GetCreationFilters() const
{
    oCTVector<oSCreationFilter> vFilters;
    (void)m_vFilters.ForEach([&vFilters](const oSCreationFilter& r) { vFilters.Add(r); });
    return vFilters;
}

bool oCEntitySettings::AcceptsCpnt(const oIEntityCpntSettings& a_rSettings, oCEntity& a_rEntity) const
{
    oCTVector<const oCEntitySettings*> vpPending;
    oCTVector<const oCEntitySettings*> vpVisited;
    vpPending.Add(this);
    vpVisited.Add(this);
    // Each template once: a cycle of models is asked once, not forever.
    for (std::uint32_t i = 0; i < vpPending.Count(); ++i)
    {
        const oCEntitySettings* pTemplate = vpPending[i];
        bool bCreate = true;
        // A filter may remove or add filters (an added one is asked from the
        // next component on).
        (void)pTemplate->m_vFilters.ForEach([&](const oSCreationFilter& r) {
            if (r.m_pfn != nullptr)
                r.m_pfn(r.m_pUser, a_rSettings, a_rEntity, bCreate);
        });
        if (!bCreate)
            return false;
        for (const oCEntitySettingsGoPtr* p : pTemplate->m_vpModels)
        {
            const oCEntitySettings* pModel = p->GetSettings();
            if (pModel != nullptr && !vpVisited.Find(pModel))
            {
                vpVisited.Add(pModel);
                vpPending.Add(pModel);
            }
        }
    }
    return true;
}

bool oCEntitySettings::LeadsBack(const oCEntitySettings& a_rStart) const
{
    oCTVector<const oCEntitySettings*> vpPending;
    vpPending.Add(&a_rStart);
    for (std::uint32_t i = 0; i < vpPending.Count(); ++i)
    {
        if (vpPending[i] == this)
            return true;
        for (const oCEntitySettingsGoPtr* p : vpPending[i]->m_vpModels)
        {
            const oCEntitySettings* pModel = p->GetSettings();
            if (pModel != nullptr && !vpPending.Find(pModel))
                vpPending.Add(pModel);
        }
    }
    return false;
}

void oCEntitySettings::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    if (m_bDirty)
        Rebuild();
    if (a_uLevel == 0)
    {
        for (const oIEntityCpntSettings* pCpnt : m_vpCpnts)
            for (const oIEntityCpntSettings* pOther : m_vpCpnts)
                if (pOther != pCpnt && pOther->HasSameName(*pCpnt))
                    a_rReport.AddEntry(CheckSeverity,
                                       oCString(oSStringRef("Another component found with the same name : "),
                                                pCpnt->GetName()),
                                       0, m_pOwnerGo);
        for (const oCEntitySettingsGoPtr* p : m_vpModels)
        {
            const oCEntitySettings* pModel = p->GetSettings();
            if (pModel != nullptr && LeadsBack(*pModel))
                a_rReport.AddEntry(CheckSeverity,
                                   oCString(oSStringRef("A model leads back to this template : "),
                                            p->GetPointer().GetPath()),
                                   0, m_pOwnerGo);
        }
    }
    for (const oCEntitySettingsGoPtr* p : m_vpModels)
        p->CheckData(a_uLevel, a_rReport, oSStringRef("Model"), m_pOwnerGo);
    for (const oIEntityCpntSettings* p : m_vpFlattened)
        p->CollectEditionNotes(a_uLevel, a_rReport, m_pOwnerGo);
}

oCEntitySettingsGoPtr* oCEntitySettings::AddModel(oCGameObject* a_pObject)
{
    oCEntitySettingsGoPtr* pModel = oTCreateSerializable<oCEntitySettingsGoPtr>();
    if (pModel == nullptr)
        return nullptr;
    pModel->SetRelayTarget(m_pRelayOwner);
    pModel->SetFromGo(a_pObject);
    if (pModel->Resolve())
        FollowModel(pModel->GetSettings());
    m_vpModels.Add(pModel);
    m_bDirty = true;
    return pModel;
}

oIEntityCpntSettings* oCEntitySettings::AddCpntSettings(oIEntityCpntSettings* a_pSettings)
{
    if (a_pSettings == nullptr)
        return nullptr;
    // The new settings' calls may destroy this template or the settings
    // themselves; they are not in the template yet, so the template's end
    // leaves them to be destroyed here. Each later call is made only while
    // both stand.
    const oCLifeGuard oTemplate(m_oTemplateLife);
    const oCLifeGuard oSettings(a_pSettings->GetPlace());
    const auto BothStand = [&oTemplate, &oSettings] { return oTemplate.IsAlive() && oSettings.IsAlive(); };
    if (m_pOwnerGo != nullptr)
        a_pSettings->SetGo(m_pOwnerGo);
    if (BothStand())
        a_pSettings->SetOwner(this);
    if (BothStand() && m_pOwnerGo != nullptr)
        a_pSettings->ResolveOwnerLinks(this);
    if (!oSettings.IsAlive())
        return nullptr; // the settings went (and perhaps the template too)
    if (!oTemplate.IsAlive())
    {
        oDestroySerializable(a_pSettings);
        return nullptr; // the template went
    }
    // A copy: the name is cleared before the search.
    const oCString sRequested = a_pSettings->GetName();
    a_pSettings->SetUniqueName(sRequested);
    m_vpCpnts.Add(a_pSettings);
    SortCpntSettings();
    m_bDirty = true;
    return a_pSettings;
}

oIEntityCpntSettings* oCEntitySettings::CreateCpntSettings(oIMetaClass* a_pClass)
{
    if (a_pClass == nullptr || !oIsKindOfMetaClass(a_pClass, oIEntityCpntSettings::GetStaticMetaClass()))
        return nullptr;
    oIEntityCpntSettings* pSettings = static_cast<oIEntityCpntSettings*>(oCreateSerializable(a_pClass));
    if (pSettings == nullptr)
        return nullptr;
    pSettings->TakeClassDefaults();
    return AddCpntSettings(pSettings);
}

oIEntityCpntSettings* oCEntitySettings::AddCpntSettingsCopy(const oIEntityCpntSettings& a_rSource)
{
    for (const oIEntityCpntSettings* p : m_vpCpnts)
        if (p->GetNameId() == a_rSource.GetNameId())
            return nullptr;
    // A deep copy through the binary form: what the settings own (pickers,
    // bindings, sub-objects) is copied the way a file would carry it.
    oCMemoryBinaryStream oStream;
    oCBinarySaver oSaver;
    if (!oSaver.WriteHeader(oStream) || !oSaver.Process(const_cast<oIEntityCpntSettings*>(&a_rSource), "Object"))
        return nullptr;
    oStream.Rewind();
    oIEntityCpntSettings* pCopy = static_cast<oIEntityCpntSettings*>(oCreateSerializable(a_rSource.GetMetaClass()));
    if (pCopy == nullptr)
        return nullptr;
    oCBinaryLoader oLoader;
    // The copy's read may destroy it (the load fails then): it is not
    // destroyed again.
    const oCLifeGuard oCopy(oISerializer::LoadLife(*pCopy));
    if (!oLoader.ReadHeader(oStream) || !oLoader.Process(pCopy, "Object"))
    {
        if (oCopy.IsAlive())
            oDestroySerializable(pCopy);
        return nullptr;
    }
    return AddCpntSettings(pCopy);
}

void oCEntitySettings::CollectCpntSettings(oCTVector<oIEntityCpntSettings*>& a_rvOut, std::uint32_t a_uNameId,
                                           oIMetaClass* a_pClass, bool a_bInherited)
{
    const auto Matches = [a_uNameId, a_pClass](const oIEntityCpntSettings* a_p) {
        return (a_pClass == nullptr || oIsKindOfMetaClass(a_p->GetMetaClass(), a_pClass)) &&
               (a_uNameId == 0 || a_p->GetNameId() == a_uNameId);
    };
    for (oIEntityCpntSettings* p : m_vpCpnts)
        if (Matches(p))
            a_rvOut.Add(p);
    if (a_bInherited)
        for (oIEntityCpntSettings* p : GetInherited())
            if (Matches(p))
                a_rvOut.Add(p);
}

void oCEntitySettings::CollectNameConflictsIn(const oIEntityCpntSettings& a_rSettings,
                                              oCTVector<oIEntityCpntSettings*>* a_pvOut, bool& a_rbFound)
{
    // This template, then every bound model's template, each once; the
    // chain comes from data, so it is walked as a list, not by recursion.
    oCTVector<oCEntitySettings*> vpPending;
    vpPending.Add(this);
    for (std::uint32_t i = 0; i < vpPending.Count(); ++i)
    {
        oCEntitySettings* pTemplate = vpPending[i];
        if (!pTemplate->GetFlattened().IsEmpty())
            for (oIEntityCpntSettings* p : pTemplate->m_vpCpnts)
                if (p != &a_rSettings && p->GetNameId() == a_rSettings.GetNameId())
                {
                    a_rbFound = true;
                    if (a_pvOut == nullptr)
                        return;
                    a_pvOut->Add(p);
                }
        for (const oCEntitySettingsGoPtr* pModel : pTemplate->m_vpModels)
        {
            oCEntitySettings* pNext = pModel->GetSettings();
            if (pNext != nullptr && !vpPending.Find(pNext))
                vpPending.Add(pNext);
        }
    }
}

bool oCEntitySettings::HasNameConflictDeep(const oIEntityCpntSettings& a_rSettings)
{
    bool bFound = false;
    CollectNameConflictsIn(a_rSettings, nullptr, bFound);
    return bFound;
}

void oCEntitySettings::CollectNameConflicts(const oIEntityCpntSettings& a_rSettings,
                                            oCTVector<oIEntityCpntSettings*>& a_rvOut)
{
    bool bFound = false;
    CollectNameConflictsIn(a_rSettings, &a_rvOut, bFound);
}

void oCEntitySettings::SortCpntSettings()
{
    std::sort(m_vpCpnts.begin(), m_vpCpnts.end(), [](const oIEntityCpntSettings* a_pA, const oIEntityCpntSettings* a_pB) {
        return oIEntityCpntSettings::SortsBefore(*a_pA, *a_pB);
    });
}

oIEntityCpntSettings* oCEntitySettings::FindCpntSettings(std::uint32_t a_uNameId, oIMetaClass* a_pClass,
                                                         bool a_bInherited)
{
    const auto Matches = [a_uNameId, a_pClass](const oIEntityCpntSettings* a_p) {
        return (a_pClass == nullptr || oIsKindOfMetaClass(a_p->GetMetaClass(), a_pClass)) &&
               (a_uNameId == 0 || a_p->GetNameId() == a_uNameId);
    };
    for (oIEntityCpntSettings* p : m_vpCpnts)
        if (Matches(p))
            return p;
    if (a_bInherited)
        for (oIEntityCpntSettings* p : GetInherited())
            if (Matches(p))
                return p;
    return nullptr;
}

bool oCEntitySettings::HasNameConflict(const oIEntityCpntSettings& a_rSettings) const
{
    for (const oIEntityCpntSettings* p : m_vpCpnts)
        if (p != &a_rSettings && p->GetNameId() == a_rSettings.GetNameId())
            return true;
    return false;
}
