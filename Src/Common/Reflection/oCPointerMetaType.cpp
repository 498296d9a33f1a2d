/*
 * Describes pointer types by combining a pointee type with the behaviour of the native void*
 * class. Keys, names and comparisons recurse into the pointee, so pointers to pointers work level
 * by level. Value operations treat the pointer as a plain address and never touch the object
 * behind it.
 */
#include "Common/Reflection/oCPointerMetaType.h"

#include "Common/Reflection/oCTNativeMetaClass.h"
#include "Common/Reflection/oMetaRegistry.h"

namespace
{
const oSMetaSizeAlign s_oPointerSizeAlign = {sizeof(void*), alignof(void*)};
}

oCPointerMetaType::oCPointerMetaType(oIMetaType* a_pPointee)
    : oIMetaType(ClassId, false)
    , m_pPointee(a_pPointee)
{
    SetName("oCPointerMetaType");
    SetLabel("Pointer meta type");
}

std::uint8_t oCPointerMetaType::PushTypeKey(oSMetaTypeKey& a_rKey)
{
    // The pointer's component goes first, so a key reads from the outside in: a pointer to a
    // pointer pushes two pointer components, then the innermost type.
    a_rKey.Push(oMetaTypeKeyIds::NativePointer, IsConst());
    return m_pPointee->PushTypeKey(a_rKey);
}

void oCPointerMetaType::AppendName(oCTString<char>& a_rOut)
{
    m_pPointee->AppendName(a_rOut);
    if (IsConst())
        a_rOut.Append(" const");
    a_rOut.Append("*");
}

void oCPointerMetaType::AppendLabel(oCTString<char>& a_rOut)
{
    m_pPointee->AppendLabel(a_rOut);
    if (IsConst())
        a_rOut.Append(" const");
    a_rOut.Append("*");
}

void oCPointerMetaType::BuildNames()
{
    // Generated names are owned texts; a shared one (the construction
    // literal, or the empty text after ClearNames) is not built yet.
    if (!m_sName.IsShared())
        return;
    // The pointee's display name is read below, so its names have to be built first.
    m_pPointee->BuildNames();
    oCTString<char> sName;
    m_pPointee->AppendName(sName);
    if (IsConst())
        sName.Append(" const");
    sName.Append("*");
    oCTString<char> sLabel;
    sLabel.Append("Pointer to ");
    if (IsConst())
        sLabel.Append("constant ");
    sLabel.Append(m_pPointee->GetDisplayName());
    // Storing an owned text ends the shared state tested at the top, so later calls return early.
    // For a const pointer to "X", the name becomes "X const*" and the label "Pointer to constant
    // X" if X is also the display name.
    SetName(sName);
    SetLabel(sLabel);
}

bool oCPointerMetaType::IsKindOf(oIMetaType* a_pOther)
{
    if (!a_pOther)
        return false;
    // The kind is tested along with the identifier because other kinds of item may use the same
    // number.
    if (a_pOther->GetKind() == oEMetaItemKind::Class && a_pOther->GetId() == oMetaTypeKeyIds::NativePointer)
        return true;
    if (a_pOther->GetId() != ClassId || a_pOther->GetKind() != oEMetaItemKind::PointerType)
        return false;
    oIMetaType* pOtherPointee = static_cast<oCPointerMetaType*>(a_pOther)->m_pPointee;
    // Any pointer qualifies as a pointer to void; the reverse does not hold through this test.
    if (pOtherPointee == oFindVoidMetaClass())
        return true;
    // A pointer to a derived class thus qualifies as a pointer to its base. Const is not
    // considered here, unlike in IsSame.
    return m_pPointee->IsKindOf(pOtherPointee);
}

bool oCPointerMetaType::IsSame(oIMetaType* a_pOther)
{
    if (!a_pOther || a_pOther->GetKind() != oEMetaItemKind::PointerType || a_pOther->IsConst() != IsConst())
        return false;
    return m_pPointee->IsSame(static_cast<oCPointerMetaType*>(a_pOther)->m_pPointee);
}

const oSMetaSizeAlign* oCPointerMetaType::GetSizeAlign()
{
    return &s_oPointerSizeAlign;
}

oIMetaAspect* oCPointerMetaType::GetDefaultAspect()
{
    return oTMetaClassOf<void*>::Get()->GetDefaultAspect();
}

oIMetaAdapter* oCPointerMetaType::FindAdapter(oIMetaClass* a_pInterface, oIMetaAspect* a_pAspect, bool a_bWithBases)
{
    return oTMetaClassOf<void*>::Get()->FindAdapter(a_pInterface, a_pAspect, a_bWithBases);
}

void* oCPointerMetaType::Construct(void* a_pStorage)
{
    // New pointers start as null rather than undefined. Null storage is accepted and returned as
    // it is.
    if (a_pStorage)
        *static_cast<void**>(a_pStorage) = nullptr;
    return a_pStorage;
}

void oCPointerMetaType::CopyConstruct(void* a_pDestination, const void* a_pSource)
{
    // Copies the address only, so both pointers then refer to the same object. The source must be
    // valid whenever the destination is not null.
    if (a_pDestination)
        *static_cast<void**>(a_pDestination) = *static_cast<void* const*>(a_pSource);
}
