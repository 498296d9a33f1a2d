#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Common/Reflection/oIMetaClass.h"

// Function from an instance to the meta class of its run-time class.
using oFnMetaDynamicType = oIMetaClass* (*)(const void* a_pObject);

// How the meta class finds the dynamic meta class of an instance.
enum class oEMetaRoute : std::uint8_t
{
    None,    // no callback: the meta class itself
    Static,  // C's own meta class, whatever the instance
    Virtual, // the instance's GetMetaClass
};

// A meta class with its place in the class tree: base class, derived
// classes (newest first) and the dynamic-type callback. Used alone for
// abstract family bases that have no members; oCMetaClass builds on it.
// Instances cannot be constructed or copied through a kind meta class.
class oCKindMetaClass : public oIMetaClass, public oCTNodeListNode<oCKindMetaClass>
{
public:
    oCKindMetaClass();
    // Unlinks the derived classes and leaves the base's list.
    ~oCKindMetaClass() override;

    // The item reset, then every derived class is unlinked.
    void Reset() override;
    // True when a class on the base chain from this one is a_pOther.
    bool IsKindOf(oIMetaType* a_pOther) override;
    // Identity.
    bool IsSame(oIMetaType* a_pOther) override;
    // The callback's answer when set, else this class.
    oIMetaType* GetDynamicType(const void* a_pObject) override;
    // Size 0: kind meta classes describe no storage of their own.
    const oSMetaSizeAlign* GetSizeAlign() override;
    // Never run: instances are not built through a kind meta class.
    void* Construct(void* a_pStorage) override;
    void CopyConstruct(void* a_pDestination, const void* a_pSource) override;
    oCMetaClassList& GetDerivedClasses() override;
    oIMetaClass* GetBase() override;

    // Stores the base and links this class (not linked yet) at the front of
    // the base's derived-class list.
    void SetBase(oCKindMetaClass* a_pBase);
    // Links this class under a_pBase when this class has no base yet and
    // a_pBase is a created class of the kind family (not null, not the
    // not-created marker); otherwise changes nothing. True when linked.
    bool LinkUnderIfCreated(oIMetaClass* a_pBase);
    // The callback and the route it takes (kept so that the class tables
    // can be checked: the two callbacks are per-class template instances).
    // A null callback is the route None whatever a_eRoute says.
    void SetDynamicTypeCallback(oFnMetaDynamicType a_pfnCallback, oEMetaRoute a_eRoute)
    {
        m_pfnDynamicType = a_pfnCallback;
        m_eRoute = a_pfnCallback ? a_eRoute : oEMetaRoute::None;
    }
    oFnMetaDynamicType GetDynamicTypeCallback() const { return m_pfnDynamicType; }
    oEMetaRoute GetDynamicTypeRoute() const { return m_eRoute; }

protected:
    void UnlinkClassTree();

    oCKindMetaClass* m_pBase = nullptr;
    oCMetaClassList m_oDerived;
    oFnMetaDynamicType m_pfnDynamicType = nullptr;
    oEMetaRoute m_eRoute = oEMetaRoute::None;

private:
    oSMetaSizeAlign m_oKindSizeAlign = {0, 0};
};
