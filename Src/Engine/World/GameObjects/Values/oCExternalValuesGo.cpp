/*
 * Ties a value set to a target object and to parent objects whose sets it inherits from. Choosing
 * a target gives the set its class identifier, choosing parents selects which of their sets are
 * nested, and _Ui_Apply writes the merged values into the target. RebuildParentSets compares
 * target classes, so the class identifier has to be in place before parents are chosen. The
 * registration steps run the target and parent pointers through link, resolve and unlink after the
 * base class has done its own step.
 */
#include "Engine/World/GameObjects/Values/oCExternalValuesGo.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/World/GameObjects/Pointers/oGoPtrBuffer.h"

oMETA_CLASS_DEFINE_CONCRETE(oCExternalValuesGo, oCExternalValuesGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)
oMETA_COLLECTION_DEFINE(oCTGoPtrImpl<oCExternalValuesGo>)

namespace
{
// The registered class of a stored class identifier; null for 0 and for
// identifiers no class has.
oIMetaClass* oExternalValuesClassOf(std::uint32_t a_uClassId)
{
    return a_uClassId ? oFindMetaClassById(a_uClassId) : nullptr;
}
} // namespace

void oCExternalValuesGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCExternalValuesGo;
    a_pClass->SetLabel(oSStringRef("External values"));
    // Serialize tests the minor number: files recorded with minor 0 hold no parent list.
    a_pClass->SetVersion(1, 1);
    a_pClass->SetFlag(oEMetaItemFlag::ScriptExposed, true);
    oCreateMetaProperty<C>(TargetMemberId, "GetTargetPtr/_Ui_SetTargetPtr", &C::GetTargetPtr, &C::_Ui_SetTargetPtr);
    oCreateMetaProperty<C>(TargetClassNameMemberId, "GetTargetClassName", &C::GetTargetClassName);
    oCreateMetaProperty<C>(TargetClassLabelMemberId, "GetTargetClassLabel", &C::GetTargetClassLabel);
    oCreateMetaAttribute<oCExternalValueSet, C>(ValueSetMemberId, "m_oValueSet", oMETA_OFFSETOF(C, m_oValueSet));
    oCreateMetaProperty<C>(ParentsMemberId, "_Ui_GetParents/_Ui_SetParents", &C::_Ui_GetParents, &C::_Ui_SetParents);
    RegisterMethods(a_pClass);
}

oCExternalValuesGo::oCExternalValuesGo() : m_pTarget(this) {}

oCExternalValuesGo::~oCExternalValuesGo()
{
    // The nested sets of the parents learn that this set no longer uses them;
    // the sets that nest this one drop it when the set goes.
    m_oValueSet.ClearNestedSets();
}

bool oCExternalValuesGo::Serialize(oISerializer& a_rSerializer)
{
    // The short-circuit order is the stored order: base object, value set, target pointer. The
    // first failure stops the rest.
    if (!oIImmaterialGo::Serialize(a_rSerializer) || !a_rSerializer.SerializeObject(&m_oValueSet, nullptr) ||
        !m_pTarget.Serialize(a_rSerializer))
        return false;
    // Succeeds here without touching m_vParents, as the stream has no parents to read.
    if (!a_rSerializer.IsWriting() && a_rSerializer.GetClassVersion(ClassId).m_uMinor == 0)
        return true;
    const bool bRead = oTSerializeVector(a_rSerializer, m_vParents, nullptr);
    // Parents that were just read must be given this object as owner and their declared class.
    // This is done even when the vector read fails, and the failure is reported afterwards.
    if (!a_rSerializer.IsWriting())
        for (oCParentPtr& rParent : m_vParents)
            rParent.Init(this, GetStaticMetaClass());
    return bRead;
}

void oCExternalValuesGo::GameRegister()
{
    oIImmaterialGo::GameRegister();
    m_pTarget.Link(oEGoPtrLinkReason::Link);
    for (oCParentPtr& rParent : m_vParents)
        rParent.Link(oEGoPtrLinkReason::Link);
}

void oCExternalValuesGo::OnPostGameRegister()
{
    oIImmaterialGo::OnPostGameRegister();
    m_pTarget.Resolve();
    for (oCParentPtr& rParent : m_vParents)
        rParent.Resolve();
}

void oCExternalValuesGo::GameUnregister()
{
    oIImmaterialGo::GameUnregister();
    m_pTarget.Unlink();
    for (oCParentPtr& rParent : m_vParents)
        rParent.Unlink();
}

// When the new path has no target, the set keeps its previous class identifier, so its values stay
// tied to a known class.
void oCExternalValuesGo::_Ui_SetTargetPtr(const oCTGoPtrImpl<oCGameObject>& a_rPointer)
{
    m_pTarget.ChangePath(a_rPointer);
    if (oCGameObject* pTarget = m_pTarget.GetTarget())
        m_oValueSet.SetTargetClassId(pTarget->GetClassId());
}

oCString oCExternalValuesGo::GetTargetClassName() const
{
    oCGameObject* pTarget = m_pTarget.GetTarget();
    oIMetaClass* pClass = pTarget ? pTarget->GetMetaClass() : oGetNullMetaClass();
    return pClass ? pClass->GetName() : oCString();
}

oCString oCExternalValuesGo::GetTargetClassLabel() const
{
    oCGameObject* pTarget = m_pTarget.GetTarget();
    oIMetaClass* pClass = pTarget ? pTarget->GetMetaClass() : oGetNullMetaClass();
    if (!pClass)
        return oCString();
    // The label is preferred; a class registered without one answers with its name.
    return pClass->GetLabel().IsEmpty() ? pClass->GetName() : pClass->GetLabel();
}

// The list is taken by value and may therefore come from this object's own parents. Duplicates go
// before the pointers are bound, and the rebuild runs last because it reads the finished list.
void oCExternalValuesGo::_Ui_SetParents(oCParents a_vParents)
{
    m_oValueSet.ClearNestedSets();
    m_vParents.Assign(a_vParents.Data(), a_vParents.Count());
    oRemoveDuplicateGoPtrs(m_vParents);
    for (oCParentPtr& rParent : m_vParents)
        rParent.Init(this, GetStaticMetaClass());
    RebuildParentSets();
}

void oCExternalValuesGo::RebuildParentSets()
{
    // Emptied before the class test, so a set without a known target class ends up inheriting
    // nothing.
    m_oValueSet.ClearNestedSets();
    oIMetaClass* pTargetClass = oExternalValuesClassOf(m_oValueSet.GetTargetClassId());
    if (!pTargetClass)
        return;
    for (const oCParentPtr& rParent : m_vParents)
    {
        // The look-up does not test the class: a path may name any object.
        auto* pParent = dynamic_cast<oCExternalValuesGo*>(rParent.GetTarget());
        if (!pParent)
            continue;
        oIMetaClass* pParentClass = oExternalValuesClassOf(pParent->m_oValueSet.GetTargetClassId());
        // The test runs from the own class up to the parent's: a parent targeting a base of the
        // own target class is accepted, as its fields exist here too, while one targeting a
        // derived class is left out. The set's address is stored, not a copy, so later edits of
        // the parent's values are inherited without a rebuild.
        if (pParentClass && pTargetClass->IsKindOf(pParentClass))
            m_oValueSet.AddNestedSet(&pParent->m_oValueSet);
    }
}

// The target's class is not compared with the set's class identifier here; oCExternalValue::Apply
// decides for each value whether its field fits.
void oCExternalValuesGo::_Ui_Apply()
{
    if (oCGameObject* pTarget = m_pTarget.GetTarget())
        m_oValueSet.ApplyValues(pTarget);
}
