#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/Values/oCExternalValueSet.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

class oCExternalValuesGo;

// Parent pointers are stored through their own Serialize (version, path).
oCONTAINER_SELF(oCTGoPtrImpl<oCExternalValuesGo>);

// Holds overrides of reflected fields for one target object and writes them
// into it on the editor's request (_Ui_Apply); at run time it only links its
// pointers. Its value set can inherit values from the sets of other
// external-values objects, its parents: the nested sets of m_oValueSet are
// the sets of the parents whose target class is the object's own target
// class or one of its bases, rebuilt by _Ui_SetParents only (not at load or
// registration). Own values win over the parents', an earlier parent over a
// later one.
//
// Every pointer (target and parents) has this object as owner; the parents
// declare oCExternalValuesGo. No two parents share a path after
// _Ui_SetParents. Address-bound: the nested sets of other objects point at
// m_oValueSet.
//
// Stored form, after the game object: m_oValueSet as an embedded object,
// the target pointer, then the parents as a vector of pointers (read only
// from files that record version 1.1 or later of this class).
class oCExternalValuesGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCExternalValuesGo);

public:
    static constexpr std::uint32_t ClassId = 140872333;
    static constexpr std::uint32_t TargetMemberId = 140872334;
    static constexpr std::uint32_t TargetClassNameMemberId = 140872335;
    static constexpr std::uint32_t TargetClassLabelMemberId = 140872336;
    static constexpr std::uint32_t ValueSetMemberId = 140872337;
    static constexpr std::uint32_t ApplyMemberId = 140872338;
    static constexpr std::uint32_t ParentsMemberId = 140872339;

    using oCParentPtr = oCTGoPtrImpl<oCExternalValuesGo>;
    using oCParents = oCTVector<oCParentPtr>;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Empty set and parents; the target pointer owned by the object.
    oCExternalValuesGo();
    oCExternalValuesGo(const oCExternalValuesGo&) = delete;
    oCExternalValuesGo& operator=(const oCExternalValuesGo&) = delete;
    ~oCExternalValuesGo() override;

    bool Serialize(oISerializer& a_rSerializer) override;

    // The game object's step first, then the target pointer, then each
    // parent in order: linked, resolved again, unlinked.
    void GameRegister() override;
    void OnPostGameRegister() override;
    void GameUnregister() override;

    // --- Editor accessors -----------------------------------------------------
    const oCTGoPtrImpl<oCGameObject>& GetTargetPtr() const { return m_pTarget; }
    // Adopts the pointer's path; when the target pointer then has a target,
    // its class identifier becomes the value set's target class.
    void _Ui_SetTargetPtr(const oCTGoPtrImpl<oCGameObject>& a_rPointer);
    // The name (label, or name without one) of the target's class; of the
    // null class without a target.
    oCString GetTargetClassName() const;
    oCString GetTargetClassLabel() const;
    const oCParents& _Ui_GetParents() const { return m_vParents; }
    // Replaces the parents (each common element adopts the new path, extra
    // ones are appended as unlinked copies, surplus ones destroyed), drops
    // later duplicates of a path, binds every parent to this object and
    // rebuilds the nested sets.
    void _Ui_SetParents(oCParents a_vParents);
    // Empties the nested sets and refills them from the parents that have a
    // target whose set's target class is known and is the object's target
    // class or one of its bases. Nothing while the object's target class is
    // 0 or unknown.
    void RebuildParentSets();
    // Applies the value set to the target; nothing without a target.
    void _Ui_Apply();
    // Publishes _Ui_Apply as an editor method (from RegisterMembers).
    static void RegisterMethods(oCMetaClass* a_pClass);

    oCExternalValueSet& GetValueSet() { return m_oValueSet; }
    const oCExternalValueSet& GetValueSet() const { return m_oValueSet; }

private:
    oCExternalValueSet m_oValueSet;
    oCTGoPtrImpl<oCGameObject> m_pTarget;
    oCParents m_vParents;
};
