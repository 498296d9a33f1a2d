#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Common/Reflection/oCVariant.h"

class oIMetaAspect;
class oIMetaClass;

// A reflected value under edit: the value (a variant that refers to it or
// owns a copy), the aspect through which it is seen, and a context word
// handed to member reads and writes. Subjects are the currency between
// members, aspects and access interfaces: a subject finds the access
// interface that applies to its value.
//
// The list node links the subject into a list its user keeps (editors); the
// subject only carries the link. Copies are unlinked.
class oCSubject : public oCTNodeListNode<oCSubject>
{
public:
    oCSubject() = default;
    // The value assigned as variants assign (an owned value is copied, a
    // referenced one shared); a null aspect stands for the default aspect of
    // the value's type (none for an empty value).
    oCSubject(const oCVariant& a_rValue, oIMetaAspect* a_pAspect, std::int32_t a_iContext);
    oCSubject(const oCSubject& a_rOther);
    oCSubject& operator=(const oCSubject& a_rOther);
    // Releases the value (an owned one is destroyed and freed).
    virtual ~oCSubject() = default;

    // The access object of the interface under the subject's aspect: the
    // adapter the value's type finds (FindAdapter, through the bases when
    // a_bWithBases); null without value or adapter. Cast the answer to the
    // interface.
    virtual void* GetAccess(oIMetaClass* a_pInterface, bool a_bWithBases);

    oCVariant m_oValue;
    oIMetaAspect* m_pAspect = nullptr;
    std::int32_t m_iContext = 0;
};

// The access object of interface I for the subject, or null.
template<class I>
I* oGetSubjectAccess(oCSubject& a_rSubject, bool a_bWithBases = true)
{
    return static_cast<I*>(a_rSubject.GetAccess(I::GetStaticMetaClass(), a_bWithBases));
}
