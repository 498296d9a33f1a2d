#pragma once

#include "Common/Reflection/oCKindMetaClass.h"

// Value callbacks a class hands to its meta class (raw storage, the class's
// size and alignment).
using oFnMetaConstruct = void* (*)(void* a_pStorage);
using oFnMetaCopyConstruct = void (*)(void* a_pDestination, const void* a_pSource);
using oFnMetaDestroy = void (*)(void* a_pValue);
using oFnMetaEquals = bool (*)(const void* a_pA, const void* a_pB);

// The meta class of nearly every reflected class: the class-tree links of
// oCKindMetaClass plus the member lists, the value callbacks and the
// version. It owns its members except those flagged Static.
class oCMetaClass : public oCKindMetaClass
{
public:
    oCMetaClass();
    // Destroys the members (a Static member is reset and left alive), in the
    // order attributes, properties, methods, functions, adapters, aspects.
    ~oCMetaClass() override;

    void Reset() override;
    // Sets DefaultAspectReady; a root class also creates its default aspect
    // ("Default aspect", an automatic id, default marker set).
    void SetupDefaultAspect() override;
    void SetSizeAlign(std::uint32_t a_uSize, std::uint32_t a_uAlign) override;
    const oSMetaSizeAlign* GetSizeAlign() override;
    // The first own aspect of a root class, else the root class's answer.
    oIMetaAspect* GetDefaultAspect() override;
    // The newest adapter whose aspect and interface class match; then the
    // base's when a_bWithBases; else null.
    oIMetaAdapter* FindAdapter(oIMetaClass* a_pInterface, oIMetaAspect* a_pAspect, bool a_bWithBases) override;
    oIMetaField* GetFields() override;
    void CollectFields(oCTVector<oIMetaField*>& a_rFields, bool a_bWithBases) override;
    const oCTVector<oIMetaAttribute*>& GetAttributes() override;
    const oCTVector<oIMetaProperty*>& GetProperties() override;
    const oCTVector<oIMetaMethod*>& GetMethods() override;
    void CollectMethods(oCTVector<oIMetaMethod*>& a_rMethods, bool a_bWithBases) override;
    const oCTVector<oIMetaFunction*>& GetFunctions() override;
    const oCTVector<oIMetaAspect*>& GetAspects() override;
    oCMetaAdapterList& GetAdapters() override;
    std::uint32_t GetVersion() override;
    // Through the callbacks. Construct, copy and destroy need their callback;
    // Equals falls back to byte equality when no equality callback is set
    // (no class registration sets one).
    void* Construct(void* a_pStorage) override;
    void CopyConstruct(void* a_pDestination, const void* a_pSource) override;
    void Destruct(void* a_pValue) override;
    bool Equals(const void* a_pA, const void* a_pB) override;

    // Major version in the low half (1 for a new class), minor in the high.
    void SetVersion(std::uint16_t a_u16Major, std::uint16_t a_u16Minor)
    {
        m_uVersion = static_cast<std::uint32_t>(a_u16Major) | (static_cast<std::uint32_t>(a_u16Minor) << 16);
    }
    void SetValueCallbacks(oFnMetaConstruct a_pfnConstruct, oFnMetaCopyConstruct a_pfnCopy, oFnMetaDestroy a_pfnDestroy)
    {
        m_pfnConstruct = a_pfnConstruct;
        m_pfnCopyConstruct = a_pfnCopy;
        m_pfnDestroy = a_pfnDestroy;
    }
    void SetEqualsCallback(oFnMetaEquals a_pfnEquals) { m_pfnEquals = a_pfnEquals; }
    oFnMetaConstruct GetConstructCallback() const { return m_pfnConstruct; }
    oFnMetaCopyConstruct GetCopyConstructCallback() const { return m_pfnCopyConstruct; }
    oFnMetaDestroy GetDestroyCallback() const { return m_pfnDestroy; }

    // Member registration. The class takes ownership of each member.
    // Owner set; a non-zero a_uId is taken, else a member whose id is 0
    // takes the next automatic id; a non-empty a_rName is set, else an
    // unnamed member is named "<unnamed meta member>".
    void RegisterMember(oIMetaMember* a_pMember, std::uint32_t a_uId, const oSStringRef& a_rName);
    // RegisterMember without id and name, then front of the field chain, and
    // the class's default aspect stored in the field.
    // Attributes and properties are linked this way too, then listed.
    void AddField(oIMetaField* a_pField);
    void AddAttribute(oIMetaAttribute* a_pAttribute, const oSStringRef& a_rName = oSStringRef());
    void AddProperty(oIMetaProperty* a_pProperty);
    void AddMethod(oIMetaMethod* a_pMethod);
    void AddFunction(oIMetaFunction* a_pFunction);
    // A null aspect stands for the default aspect; an empty name gives
    // "<unnamed meta adapter>". The adapter added last is found first.
    void AddAdapter(oIMetaAdapter* a_pAdapter, oIMetaAspect* a_pAspect, std::uint32_t a_uId, const oSStringRef& a_rName);
    // An empty name keeps the aspect's own name, or gives "<unnamed aspect>"
    // when it has none.
    void AddAspect(oIMetaAspect* a_pAspect, std::uint32_t a_uId, const oSStringRef& a_rName);

protected:
    // AddField with a name for the member (see RegisterMember).
    void LinkField(oIMetaField* a_pField, const oSStringRef& a_rName);
    // Empties the field list and gives up every member (see Reset and the
    // destructor for what each member goes through).
    void DestroyMembers(bool a_bResetEach);

    std::uint32_t m_uVersion = 1;
    oCTVector<oIMetaAttribute*> m_vpAttributes;
    oCTVector<oIMetaProperty*> m_vpProperties;
    oIMetaField* m_pFields = nullptr;
    oCTVector<oIMetaMethod*> m_vpMethods;
    oCTVector<oIMetaFunction*> m_vpFunctions;
    oCTVector<oIMetaAspect*> m_vpAspects;
    oCMetaAdapterList m_oAdapters;
    oFnMetaConstruct m_pfnConstruct = nullptr;
    oFnMetaCopyConstruct m_pfnCopyConstruct = nullptr;
    oFnMetaDestroy m_pfnDestroy = nullptr;
    oFnMetaEquals m_pfnEquals = nullptr;
    oSMetaSizeAlign m_oSizeAlign = {0, 0};
};
