#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oIEntityCpntSettings.h"
#include "Engine/Entities/oCEntitySettingsGoPtr.h"
#include "Engine/World/GameObjects/Periphery/oCSpawnableSettings.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <cstdint>

class oCEntity;

// An entity template (class 0xC3B9DAA, "Entity Settings", version 1.1): the
// settings of the components its entities get, and models, other templates
// whose components are included. Entities spawn from it; it must outlive
// them.
//
// Stored form: the models, then the components (each a container of
// references), then a reserved flag (Bool, from version 1.1 on; no reader).
// A stored element of another class fails the read.
//
// Flattening (GetFlattened rebuilds the lists when the template is dirty):
// the template's own components, then each bound and registered model in
// model order, depth first. A component with a manual name is left out when
// a component already taken has the same name; two components of one level
// with the same name both stay. Each template is taken once: a diamond adds
// its shared model once, and a model that leads back to this template adds
// nothing again (CheckData reports such a cycle).
//
// Resolution: resolved when every bound model's template is resolved, no
// model names a target it cannot find, and every own component settings is
// resolved. The template follows its models' resolved-changed signals.
//
// Main thread only. Callbacks may add or remove entries of the list that is
// calling them.
class oCEntitySettings : public oCSpawnableSettings
{
    oMETA_CLASS_DECLARE(oCEntitySettings);

public:
    static constexpr std::uint32_t ClassId = 0xC3B9DAA;
    static constexpr std::uint16_t VersionMinor = 1;
    // Severity of the naming and cycle notes.
    static constexpr std::uint32_t CheckSeverity = 2;

    // Asked before a component is created for an entity; clearing the flag
    // refuses it.
    using oFnCreationFilter = void (*)(void* a_pUser, const oIEntityCpntSettings& a_rSettings, oCEntity& a_rEntity,
                                       bool& a_rbCreate);
    using oFnResolvedChanged = void (*)(void* a_pUser, oCEntitySettings& a_rSettings, bool a_bResolved);
    // Called during Register: component settings adjust the template there.
    using oFnRegistered = void (*)(void* a_pUser, oCEntitySettings& a_rSettings);
    template <class F> struct oTCallback
    {
        void* m_pUser = nullptr;
        F m_pfn = nullptr;
        bool operator==(const oTCallback&) const = default;
    };
    using oSCreationFilter = oTCallback<oFnCreationFilter>;
    using oSResolvedListener = oTCallback<oFnResolvedChanged>;
    using oSRegisteredCallback = oTCallback<oFnRegistered>;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntitySettings() = default;
    oCEntitySettings(const oCEntitySettings&) = delete;
    oCEntitySettings& operator=(const oCEntitySettings&) = delete;
    // Leaves the models' signals, tells the templates following this one to
    // forget it, and destroys the models and the component settings.
    ~oCEntitySettings() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    // "NoModel", or the first model's label followed by "&<n-1>M" for n > 1
    // models; then "+<n>Cpnt" when there are n > 0 components.
    void AppendLabel(oCTString<char>& a_rOut) const override;

    // The owner and its pointer part; every model asks that owner, every
    // component settings gets this template.
    void SetOwner(oCGameObject* a_pOwner) override;
    // A new oCEntity on this template (the caller links and spawns it).
    oCSpawnable* CreateSpawnable() override;
    // A new default oCEntitySpawnData.
    oCSpawnData* CreateSpawnData() override;
    // Resolves the models and follows the bound ones, gives the components
    // this template, calls the registered callbacks, marks the template
    // dirty and recomputes the resolved flag.
    void Register() override;
    // Models that resolve now are followed, the components held resolve
    // their late links; the flag is recomputed.
    void LateRegister() override;
    // Unresolved (signalled), the models' signals left and their pointers
    // unlinked, the components without template.
    void Unregister() override;
    // At level 0: a note for every own component that another own component
    // shares its name with, and one for every model through which the
    // models lead back to this template; then the models' notes (label
    // "Model") and every flattened component's notes.
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport);

    // The lists, rebuilt first when dirty. Flattened: own components then
    // inherited ones; inherited: those taken from models; with persistent
    // data: flattened ones that declare it.
    const oCTVector<oIEntityCpntSettings*>& GetFlattened();
    const oCTVector<oIEntityCpntSettings*>& GetInherited();
    const oCTVector<oIEntityCpntSettings*>& GetWithPersistentData();
    void MarkDirty() { m_bDirty = true; }
    bool IsDirty() const { return m_bDirty; }

    // A model naming the object (default scope), asking this template's
    // owner, resolved at once and appended; owned by the template.
    oCEntitySettingsGoPtr* AddModel(oCGameObject* a_pObject);
    // Takes the settings (freed with the template): gives them the owner's
    // game object and this template, names them uniquely from their manual
    // name (oIEntityCpntSettings::SetUniqueName), sorts the own settings
    // (oIEntityCpntSettings::SortsBefore) and marks the template dirty.
    // Null for null settings, or when their SetGo, SetOwner or
    // ResolveOwnerLinks destroyed this template (they are destroyed then)
    // or the settings themselves; no later call is made after either went.
    // After null the settings are gone: the caller touches them no more.
    [[nodiscard]] oIEntityCpntSettings* AddCpntSettings(oIEntityCpntSettings* a_pSettings);
    // A new settings of the class (null for a class that is not a creatable
    // component settings) with its class defaults, named from the class
    // label and added; null too when AddCpntSettings answers null.
    [[nodiscard]] oIEntityCpntSettings* CreateCpntSettings(oIMetaClass* a_pClass);
    // A deep copy of the settings (through the binary saver and loader),
    // added; null when an own settings of any kind has the source's name
    // id, the copy fails or AddCpntSettings answers null.
    [[nodiscard]] oIEntityCpntSettings* AddCpntSettingsCopy(const oIEntityCpntSettings& a_rSource);
    // The first own settings of the class (or derived; any class for null)
    // with the name id (any name for 0), in sorted order; then, when asked,
    // the first such inherited one (the lists rebuilt first when dirty).
    oIEntityCpntSettings* FindCpntSettings(std::uint32_t a_uNameId, oIMetaClass* a_pClass, bool a_bInherited);
    // The same for a settings kind T, inherited ones included.
    template <class T> T* FindCpntSettings(std::uint32_t a_uNameId)
    {
        return static_cast<T*>(FindCpntSettings(a_uNameId, T::GetStaticMetaClass(), true));
    }
    // Appends every match of FindCpntSettings, own settings first.
    void CollectCpntSettings(oCTVector<oIEntityCpntSettings*>& a_rvOut, std::uint32_t a_uNameId, oIMetaClass* a_pClass,
                             bool a_bInherited);
    // Another own settings has the same name id.
    bool HasNameConflict(const oIEntityCpntSettings& a_rSettings) const;
    // The same over this template and every bound model's template (each
    // once; templates whose flattened list is empty are skipped).
    bool HasNameConflictDeep(const oIEntityCpntSettings& a_rSettings);
    // Appends every other settings of those templates with the same name id.
    void CollectNameConflicts(const oIEntityCpntSettings& a_rSettings, oCTVector<oIEntityCpntSettings*>& a_rvOut);
    const oCTVector<oCEntitySettingsGoPtr*>& GetModels() const { return m_vpModels; }
    const oCTVector<oIEntityCpntSettings*>& GetCpntSettings() const { return m_vpCpnts; }

    bool IsResolved() const { return m_bResolved; }
    // Stores the flag and signals it when it changes.
    // False when a listener destroyed this template.
    [[nodiscard]] bool SetResolved(bool a_bResolved);
    bool ComputeResolved() const;

    // Every filter of this template, then of each bound model's template
    // (each template once), accepts the component for the entity.
    bool AcceptsCpnt(const oIEntityCpntSettings& a_rSettings, oCEntity& a_rEntity) const;

    void AddCreationFilter(const oSCreationFilter& a_rFilter) { m_vFilters.Add(a_rFilter); }
    void RemoveCreationFilter(const oSCreationFilter& a_rFilter) { m_vFilters.Remove(a_rFilter); }
    bool HasCreationFilter(const oSCreationFilter& a_rFilter) const { return m_vFilters.Contains(a_rFilter); }
    // The filters as they stand, in order of addition (a copy).
    oCTVector<oSCreationFilter> GetCreationFilters() const;
    void AddResolvedListener(const oSResolvedListener& a_rListener) { m_vResolvedListeners.Add(a_rListener); }
    void RemoveResolvedListener(const oSResolvedListener& a_rListener) { m_vResolvedListeners.Remove(a_rListener); }
    void AddRegisteredCallback(const oSRegisteredCallback& a_rCallback) { m_vRegistered.Add(a_rCallback); }
    void RemoveRegisteredCallback(const oSRegisteredCallback& a_rCallback) { m_vRegistered.Remove(a_rCallback); }

    bool m_bReserved = false;

private:
    static void OnModelResolvedChanged(void* a_pThis, oCEntitySettings& a_rModel, bool a_bResolved);
    void Rebuild();
    void SortCpntSettings();
    void AppendLevel(const oCEntitySettings& a_rLevel, bool a_bModel);
    void FollowModel(oCEntitySettings* a_pModel);
    void LeaveModels();
    // Whether the models reachable from a_rStart include this template.
    bool LeadsBack(const oCEntitySettings& a_rStart) const;
    void DestroyContents();
    // Null out: stops at the first conflict.
    void CollectNameConflictsIn(const oIEntityCpntSettings& a_rSettings, oCTVector<oIEntityCpntSettings*>* a_pvOut,
                                bool& a_rbFound);

    // Asked from const code (AcceptsCpnt) while the filters may change it.
    mutable oCTReentrantList<oSCreationFilter> m_vFilters;
    // Called while the callbacks may change them: removed ones are passed
    // over, added ones wait for the next call.
    oCTReentrantList<oSResolvedListener> m_vResolvedListeners;
    oCTReentrantList<oSRegisteredCallback> m_vRegistered;
    oCTVector<oCEntitySettingsGoPtr*> m_vpModels;
    oCTVector<oIEntityCpntSettings*> m_vpCpnts;
    oCTVector<oIEntityCpntSettings*> m_vpInherited;
    oCTVector<oIEntityCpntSettings*> m_vpFlattened;
    oCTVector<oIEntityCpntSettings*> m_vpWithPersistentData;
    // The model templates whose resolved-changed signal this one follows.
    oCTVector<oCEntitySettings*> m_vpFollowed;
    bool m_bResolved = false;
    bool m_bDirty = false;
    // A component's owner calls (SetOwner, ClearOwner, ResolveOwnerLinks)
    // may destroy this template, or rebuild or add components.
    oCLifeAnchor m_oTemplateLife;
};
