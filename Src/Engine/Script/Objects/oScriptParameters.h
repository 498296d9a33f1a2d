#pragma once

#include "Engine/Script/Objects/oIScriptParameter.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

#include <cstdint>

class oCGameObject;

// The four kinds of script parameter. Each stores after the name and the
// override flag its value: a signed 32-bit integer, a float, an engine
// string, or a game-object pointer's path (the pointer's own form).

class oCScriptParameterInt : public oIScriptParameter
{
    oMETA_CLASS_DECLARE(oCScriptParameterInt);

public:
    static constexpr std::uint32_t ClassId = 67898246;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    std::int32_t m_iValue = 0;
};

class oCScriptParameterFloat : public oIScriptParameter
{
    oMETA_CLASS_DECLARE(oCScriptParameterFloat);

public:
    static constexpr std::uint32_t ClassId = 67898263;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    float m_fValue = 0.0f;
};

class oCScriptParameterString : public oIScriptParameter
{
    oMETA_CLASS_DECLARE(oCScriptParameterString);

public:
    static constexpr std::uint32_t ClassId = 67899993;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    oCString m_sValue;
};

// A game-object pointer parameter. The pointer is bound to the parameter as
// its owner, and the parameter answers the scope queries by forwarding them
// to its owner game object (the game object of the script component, set by
// the component, not saved): the path resolves in that object's scope.
// Without an owner game object nothing resolves. Linked and unlinked notices
// are ignored.
class oCScriptParameterGoPtr : public oIScriptParameter, public oIGoPtrOwner
{
    oMETA_CLASS_DECLARE(oCScriptParameterGoPtr);

public:
    static constexpr std::uint32_t ClassId = 67902416;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCScriptParameterGoPtr() : m_pValue(this) {}
    // The name, the flag and the path; the copy's pointer is bound to the
    // copy, unlinked, and it has no owner game object.
    oCScriptParameterGoPtr(const oCScriptParameterGoPtr& a_rOther);
    oCScriptParameterGoPtr& operator=(const oCScriptParameterGoPtr&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;

    const oCTVector<oCGameObject*>& GetScopeRoot(const oSStringRef& a_rScope) override;
    oCGameObject* FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope) override;
    void ListContexts(oIGoPtrOwnerContextLister& a_rLister) override;

    oCGameObject* GetOwnerObject() const { return m_pOwnerObject; }
    void SetOwnerObject(oCGameObject* a_pOwner) { m_pOwnerObject = a_pOwner; }

    oCTGoPtrImpl<oCGameObject> m_pValue;

private:
    oCGameObject* m_pOwnerObject = nullptr;
};
