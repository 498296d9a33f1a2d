#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Common/Reflection/oIMetaAdapter.h"
#include "Common/Reflection/oIMetaField.h"
#include "Common/Reflection/oIMetaType.h"

class oCKindMetaClass;
class oIDocWriter;
class oIMetaAspect;
class oIMetaAttribute;
class oIMetaField;
class oIMetaFunction;
class oIMetaMember;
class oIMetaMethod;
class oIMetaProperty;

using oCMetaClassList = oCTNodeList<oCKindMetaClass>;

// The description of a reflected class: the interface with empty defaults.
// oCKindMetaClass adds the class-tree links, oCMetaClass the members and the
// value callbacks. Searches "with bases" repeat on each class of the GetBase
// chain in turn. All searches are linear.
class oIMetaClass : public oIMetaType
{
public:
    // Const clear, DefaultAspectReady and Abstract clear, Native from the bool.
    oIMetaClass(std::uint32_t a_uId, bool a_bNative);

    oEMetaItemKind GetKind() const override { return oEMetaItemKind::Class; }
    // Walks to the root class and asks it.
    oIMetaAspect* GetDefaultAspect() override;

    // Sets DefaultAspectReady (oCMetaClass also gives a root its aspect).
    virtual void SetupDefaultAspect();
    virtual void SetSizeAlign(std::uint32_t a_uSize, std::uint32_t a_uAlign);
    // One row per byte of an instance: which class and attribute covers it.
    virtual void WriteLayoutDoc(oIDocWriter& a_rWriter);
    // Head of the own field chain (newest first), null when empty.
    virtual oIMetaField* GetFields();
    // Appends the fields, root class first, each class's in the order added.
    virtual void CollectFields(oCTVector<oIMetaField*>& a_rFields, bool a_bWithBases);
    virtual const oCTVector<oIMetaAttribute*>& GetAttributes();
    virtual const oCTVector<oIMetaProperty*>& GetProperties();
    virtual const oCTVector<oIMetaMethod*>& GetMethods();
    // Appends the methods, the base's first.
    virtual void CollectMethods(oCTVector<oIMetaMethod*>& a_rMethods, bool a_bWithBases);
    virtual const oCTVector<oIMetaFunction*>& GetFunctions();
    virtual const oCTVector<oIMetaAspect*>& GetAspects();
    virtual oCMetaAdapterList& GetAdapters();
    // This class, then recursively every derived class in list order.
    virtual void VisitClassTree();
    virtual oCMetaClassList& GetDerivedClasses();
    virtual oIMetaClass* GetBase();
    // Major version in the low half, minor in the high half; 0 here.
    virtual std::uint32_t GetVersion();

    // The first user-data record of the kind on this class, then on each base.
    oIMetaItemUserData* FindUserData(std::uint32_t a_uKindId);
    oIMetaItemUserData* GetIconUserData() override;

    oIMetaAttribute* FindAttributeById(std::uint32_t a_uId, bool a_bWithBases);
    oIMetaProperty* FindPropertyById(std::uint32_t a_uId, bool a_bWithBases);
    oIMetaMethod* FindMethodById(std::uint32_t a_uId, bool a_bWithBases);
    // Functions are always searched through the bases.
    oIMetaFunction* FindFunctionById(std::uint32_t a_uId);
    // Attributes first, then properties.
    oIMetaField* FindFieldById(std::uint32_t a_uId, bool a_bWithBases);
    oIMetaAdapter* FindAdapterById(std::uint32_t a_uId, bool a_bWithBases);
    oIMetaAspect* FindAspectById(std::uint32_t a_uId, bool a_bWithBases);
    // Attributes, properties, methods, adapters, aspects; each kind through
    // the whole base chain before the next kind.
    oIMetaMember* FindMemberById(std::uint32_t a_uId, bool a_bWithBases);
    // Through the bases.
    oIMetaAttribute* FindAttributeByOffset(std::uint32_t a_uOffset);
    // Own properties only, exact name.
    oIMetaProperty* FindPropertyByName(const char* a_szName);
    // Own fields newest first, then each base's.
    template<class F>
    void ForEachField(F&& a_Delegate, bool a_bWithBases);
    void ForEachMethod(void (*a_pfnCallback)(void* a_pUser, oIMetaMethod* a_pMethod), void* a_pUser, bool a_bWithBases);
    // Every aspect of the class, then of each base.
    void CollectAspects(oCTVector<oIMetaAspect*>& a_rAspects);
    // The distinct aspects of the adapters of the class and its bases, in
    // order of first appearance; returns how many were appended.
    std::uint32_t CollectAdapterAspects(oCTVector<oIMetaAspect*>& a_rAspects);

    // A default instance on the aligned heap (Allocate, then Construct);
    // null when no storage could be had. Only for classes without the
    // Abstract flag.
    void* CreateInstance();
};

// True when a_pOther is a strict ancestor of a_pClass.
bool oIsBaseMetaClassOf(oIMetaClass* a_pClass, oIMetaClass* a_pOther);
// The last class of the base chain (the class itself without a base).
oIMetaClass* oGetRootMetaClass(oIMetaClass* a_pClass);
// b when a is a kind of b, a when b is a kind of a, else the common base of
// the bases; null when there is none.
oIMetaClass* oCommonBaseMetaClass(oIMetaClass* a_pA, oIMetaClass* a_pB);

template<class F>
void oIMetaClass::ForEachField(F&& a_Delegate, bool a_bWithBases)
{
    for (oIMetaClass* pClass = this; pClass; pClass = a_bWithBases ? pClass->GetBase() : nullptr)
        for (oIMetaField* pField = pClass->GetFields(); pField; pField = pField->GetNextField())
            a_Delegate(pField);
}
