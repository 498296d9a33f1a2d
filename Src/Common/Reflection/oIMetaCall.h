#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Common/Reflection/oCMetaArgument.h"
#include "Common/Reflection/oIMetaMember.h"

class oCVariant;

// Base of methods and free functions. The signature is data: the arguments
// in call order and the result argument named "return" (typed with the
// "oCNullClass" meta class when the call returns nothing). Besides its name
// a call keeps a short name: the name without its editor or script prefix
// ("Sc_Show" gives "Show"), from which its label is derived.
class oIMetaCall : public oIMetaMember
{
public:
    oIMetaCall();
    ~oIMetaCall() override;

    // The member reset; every argument is reset and deleted, the result
    // argument reset and the short name emptied.
    void Reset() override;
    // Stores the name and the short name.
    void SetName(const oSStringRef& a_rName) override;

    const oCTString<char>& GetShortName() const { return m_sShortName; }

    std::uint32_t GetArgumentCount() const { return m_uArgumentCount; }
    oCMetaArgument& GetArgument(std::uint32_t a_uIndex) { return m_pArguments[a_uIndex]; }
    const oCMetaArgument& GetArgument(std::uint32_t a_uIndex) const { return m_pArguments[a_uIndex]; }
    oCMetaArgument& GetReturn() { return m_oReturn; }
    const oCMetaArgument& GetReturn() const { return m_oReturn; }

protected:
    // Exact-size resize: the storage holds exactly a_uCount arguments
    // afterwards (none for 0). Kept arguments keep their name, label,
    // identifier, flags, type and units; new ones are freshly built.
    void ResizeArguments(std::uint32_t a_uCount);

    oCMetaArgument* m_pArguments = nullptr;
    std::uint32_t m_uArgumentCount = 0;
    oCMetaArgument m_oReturn;
    oCTString<char> m_sShortName;
};

// A call member bound to an object of the owning class.
class oIMetaMethod : public oIMetaCall
{
public:
    oEMetaItemKind GetKind() const override { return oEMetaItemKind::Method; }
    // True when the method does not change its object.
    virtual bool IsConst() const = 0;
    // Calls the method on a_pObject with the values of a_pArguments (entry i
    // for argument i; neither count nor types are checked; not read without
    // arguments). The result, when a_pResult is not null and the method
    // returns one, replaces what *a_pResult held, as an owned value.
    virtual void Invoke(void* a_pObject, const oCTVector<oCVariant>* a_pArguments, oCVariant* a_pResult) = 0;
};

// A call member that needs no object. No concrete kind exists yet; its
// Invoke does nothing.
class oIMetaFunction : public oIMetaCall
{
public:
    oEMetaItemKind GetKind() const override { return oEMetaItemKind::Function; }
    virtual void Invoke(const oCTVector<oCVariant>* a_pArguments, oCVariant* a_pResult);
};
