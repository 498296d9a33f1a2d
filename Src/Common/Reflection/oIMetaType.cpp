/*
 * Supplies the behaviour a concrete meta type falls back on: names come from the stored texts,
 * allocation and equality from GetSizeAlign, and operations without a usable default trap. Clone
 * chains the copy check, Allocate and CopyConstruct, so a type that is to be cloned must override
 * the size and copy operations. A free function at the end maps type names to script names.
 */
#include "Common/Reflection/oIMetaType.h"

#include "Kernel/Memory/oMemoryManager.h"
#include "Common/Reflection/oMetaCopyRefusal.h"
#include "Common/Reflection/oMetaTrap.h"

#include <cstring>

oIMetaType::oIMetaType(std::uint32_t a_uId, bool a_bConst)
    : oIMetaItem(true, false, a_uId)
{
    SetFlag(oEMetaItemFlag::Const, a_bConst);
}

oIMetaType::~oIMetaType() = default;

std::uint8_t oIMetaType::PushTypeKey(oSMetaTypeKey& a_rKey)
{
    return a_rKey.Push(m_uId, false);
}

void oIMetaType::AppendName(oCTString<char16_t>& a_rOut)
{
    a_rOut.AppendWidened(m_sName);
}

void oIMetaType::AppendName(oCTString<char>& a_rOut)
{
    a_rOut.Append(m_sName);
}

void oIMetaType::AppendLabel(oCTString<char16_t>& a_rOut)
{
    a_rOut.AppendWidened(GetDisplayName());
}

void oIMetaType::AppendLabel(oCTString<char>& a_rOut)
{
    a_rOut.Append(GetDisplayName());
}

void oIMetaType::BuildNames()
{
}

// Unlike Reset, this leaves the user-data records attached.
void oIMetaType::ClearNames()
{
    m_sName.Reset();
    m_sLabel.Reset();
}

const oSMetaSizeAlign* oIMetaType::GetSizeAlign()
{
    oMetaNotImplemented("oIMetaType::GetSizeAlign");
}

oIMetaAspect* oIMetaType::GetDefaultAspect()
{
    oMetaNotImplemented("oIMetaType::GetDefaultAspect");
}

oIMetaAdapter* oIMetaType::FindAdapter(oIMetaClass*, oIMetaAspect*, bool)
{
    return nullptr;
}

oIMetaType* oIMetaType::GetDynamicType(const void*)
{
    return this;
}

void* oIMetaType::Allocate()
{
    const oSMetaSizeAlign* pSizeAlign = GetSizeAlign();
    // "void" has size and alignment 0; a block is still a valid block.
    const std::uint32_t uAlign = pSizeAlign->m_uAlign ? pSizeAlign->m_uAlign : 1;
    return oAlignedMalloc(pSizeAlign->m_uSize, uAlign);
}

void oIMetaType::Free(void* a_pValue)
{
    // Pairs with oAlignedMalloc in Allocate; a type that overrides one with another allocator must
    // override both.
    oAlignedFree(a_pValue);
}

void* oIMetaType::Construct(void*)
{
    oMetaNotImplemented("oIMetaType::Construct");
}

void oIMetaType::CopyConstruct(void*, const void*)
{
    oMetaNotImplemented("oIMetaType::CopyConstruct");
}

void oIMetaType::Destruct(void*)
{
}

bool oIMetaType::CopiesAsBytes()
{
    return false;
}

bool oIMetaType::Equals(const void* a_pA, const void* a_pB)
{
    const std::uint32_t uSize = GetSizeAlign()->m_uSize;
    // Values of size 0 are equal without reading either pointer. A type whose equal values can
    // differ in bytes, as 0.0f and -0.0f do, needs its own override.
    return uSize == 0 || std::memcmp(a_pA, a_pB, uSize) == 0;
}

std::uint32_t oIMetaType::GetTypeVersion()
{
    return 0;
}

oIMetaItemUserData* oIMetaType::GetIconUserData()
{
    return FindUserData(oMetaIconUserDataKind);
}

void* oIMetaType::Clone(const void* a_pValue)
{
    // Checked before allocating, so a refusal leaves no block behind; callers must expect null.
    if (!oMetaCheckCopy(this))
        return nullptr;
    // The caller owns the result and gives it back with Destruct, then Free.
    void* pValue = Allocate();
    CopyConstruct(pValue, a_pValue);
    return pValue;
}

void oScriptTypeName(oCTString<char>& a_rName)
{
    // Collected apart because a_rName is still being read. "oSz*" is stripped to "oSz" and becomes
    // "string"; "const oSz&" becomes "const oSz", which matches no entry and keeps that text.
    oCTString<char> sStripped;
    for (const char* p = a_rName.c_str(); *p; ++p)
        if (*p != '&' && *p != '*')
            sStripped.AppendChar(*p);
    const char* szText = sStripped.c_str();
    if (std::strcmp(szText, "oSz") == 0)
        a_rName.Assign("string");
    else if (std::strcmp(szText, "oInt") == 0 || std::strcmp(szText, "oUInt") == 0)
        a_rName.Assign("int");
    else if (std::strcmp(szText, "oFloat") == 0)
        a_rName.Assign("float");
    else if (std::strcmp(szText, "oBool") == 0)
        a_rName.Assign("bool");
    else
        a_rName.Assign(sStripped);
}
