#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Engine/Audio/Objects/oCFModEventCategory.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtrOwnerRelay.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

#include <cstdint>

class oCFModEventMixGo;

// One entry of a mix (class 196783973, version 1.0, "FMod mix category"):
// a category object by path and the setup handed to it; only the pause and
// the volume reach the category. The pointer's scopes are the mix's.
//
// Stored form: the pointer's path form, then the setup's. Files that name
// the class "oCFModMixCategory" load as this class.
class oCFModEventMixSetup : public oISerializable, public oCGoPtrOwnerRelay
{
    oMETA_CLASS_DECLARE(oCFModEventMixSetup);

public:
    static constexpr std::uint32_t ClassId = 196783973;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCFModEventMixSetup() : m_pCategory(this) {}
    // The mix, the path and the setup; the copy's pointer is unlinked and it
    // is in no category.
    oCFModEventMixSetup(const oCFModEventMixSetup& a_rOther);
    // Out of the category that holds it.
    ~oCFModEventMixSetup() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    // Nothing for an empty path or one ending with ":"; else the path, then
    // " pause" or the volume as " NN%".
    void AppendLabel(oCString& a_rsOut) const override;

    // The pointer is about to drop its target: while the mix is applied, the
    // entry leaves that category, so no category keeps an entry that points
    // elsewhere.
    void OnGoPtrUnlinked(oEGoPtrLinkReason a_eReason, oIGoPtr* a_pPointer) override;

    // The mix the entry belongs to (also the pointer's scope owner).
    oCFModEventMixGo* GetMix() const { return m_pMix; }
    void SetMix(oCFModEventMixGo* a_pMix);

    oCTGoPtrImpl<oCFModEventCategoryGo> m_pCategory;
    oCFModEventCategorySetup m_oSetup = oCFModEventCategorySetup::PauseAndVolume();

private:
    friend class oCFModEventCategoryGo;

    oCFModEventMixGo* m_pMix = nullptr;
    oCFModEventCategoryGo* m_pAppliedIn = nullptr; // the category whose list holds the entry
};

oCONTAINER_OBJECT_POINTER(oCFModEventMixSetup);

// A mix (class 196783985, version 1.0, "FMod event mix"): a list of entries
// that Apply hands to their categories and Unapply takes back. Applications
// are counted: only the first hands the entries over and only the last
// unapplication takes them back. A category follows the entry of the
// highest-priority applied mix (m_uPriority, 1 to 4294967294). Stopping the
// mix unapplies it fully; nothing of the application is saved.
//
// Stored form: the game object's, the priority, the entries (owned). Main
// thread only.
class oCFModEventMixGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCFModEventMixGo);

public:
    static constexpr std::uint32_t ClassId = 196783985;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCFModEventMixGo() = default;
    oCFModEventMixGo(const oCFModEventMixGo&) = delete;
    // An applied mix takes its entries back first; then they are destroyed.
    ~oCFModEventMixGo() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    // The base; when applied, every entry handed to its category again.
    void GameRegister() override;
    // The base; when applied, every entry's category looked up again.
    void OnPostGameRegister() override;
    // The base, then fully unapplied when applied.
    void GameStop() override;

    void Apply();
    // Nothing when not applied.
    void Unapply();
    // One application less; at none, the entries leave their categories.
    void ReleaseApplication();

    // Editing: a new default entry (handed to its category at once when the
    // mix is applied), or one taken back and destroyed.
    oCFModEventMixSetup* AddEntry();
    void RemoveEntry(std::uint32_t a_uIndex);

    void Sc_Apply() { Apply(); }
    void Sc_Unapply() { Unapply(); }

    std::uint32_t GetApplicationCount() const { return m_uApplications; }
    const oCTVector<oCFModEventMixSetup*>& GetEntries() const { return m_vpMixSetups; }

    std::uint32_t m_uPriority = 1;

private:
    void HandOver(oCFModEventMixSetup* a_pEntry);
    void DestroyEntries();

    std::uint32_t m_uApplications = 0;
    oCTVector<oCFModEventMixSetup*> m_vpMixSetups;
};
