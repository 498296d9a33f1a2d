#pragma once

#include "Common/Reflection/oIMetaType.h"

class oIMetaClass;

// A class used by value, optionally const. The value operations, aspects and
// adapters are those of the wrapped class; the key is the class id with the
// plain type's const bit. One per (class, const) pair, built on first use.
class oCPlainMetaType : public oIMetaType
{
public:
    static constexpr std::uint32_t ClassId = oMetaTypeKeyIds::PlainType;

    oCPlainMetaType(oIMetaClass* a_pClass, bool a_bConst);

    oEMetaItemKind GetKind() const override { return oEMetaItemKind::PlainType; }
    std::uint8_t PushTypeKey(oSMetaTypeKey& a_rKey) override;
    // Class name, then " const" when const.
    void AppendName(oCTString<char>& a_rOut) override;
    // Class display name, then " const" when const.
    void AppendLabel(oCTString<char>& a_rOut) override;
    using oIMetaType::AppendLabel;
    using oIMetaType::AppendName;
    // Only another plain type qualifies; then the wrapped classes decide.
    bool IsKindOf(oIMetaType* a_pOther) override;
    // Another plain type that wraps the same class object.
    bool IsSame(oIMetaType* a_pOther) override;
    const oSMetaSizeAlign* GetSizeAlign() override;
    oIMetaAspect* GetDefaultAspect() override;
    oIMetaAdapter* FindAdapter(oIMetaClass* a_pInterface, oIMetaAspect* a_pAspect, bool a_bWithBases) override;
    oIMetaType* GetDynamicType(const void* a_pObject) override;
    void* Allocate() override;
    void Free(void* a_pValue) override;
    void* Construct(void* a_pStorage) override;
    void CopyConstruct(void* a_pDestination, const void* a_pSource) override;
    void Destruct(void* a_pValue) override;
    std::uint32_t GetTypeVersion() override;

    oIMetaClass* GetClass() const { return m_pClass; }

private:
    oIMetaClass* m_pClass;
};
