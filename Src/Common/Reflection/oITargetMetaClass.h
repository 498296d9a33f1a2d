#pragma once

#include "Common/Reflection/oIMetaClass.h"

// The part of a handle meta type (a pointer or reference to objects of one
// target class) that does not depend on the target class: the target's class
// id and meta class, the generated names, and the routing of kind checks,
// aspects and adapters to the meta class of the handles' common base, so that
// every handle type behaves like that base. It is an oIMetaClass without
// member lists: size, alignment and value operations are virtual operations
// of the derived template.
//
// All instances of one family share the family's class id and are told apart
// by their keys: the family id, then the target class id.
class oITargetMetaClass : public oIMetaClass
{
public:
    using oFnGetMetaClass = oIMetaClass* (*)();

    // What a family fixes: its class id, the name and label before the init
    // step, and the prefixes
    // of the generated name ("<prefix><target name>>") and label
    // ("<prefix><target label>"). The texts are literals.
    struct oSFamily
    {
        std::uint32_t m_uClassId;
        const char* m_pszName;
        const char* m_pszLabel;
        const char* m_pszNamePrefix;
        const char* m_pszLabelPrefix;
    };

    // a_pfnBase answers the meta class of the handles' common base.
    oITargetMetaClass(const oSFamily& a_rFamily, std::uint32_t a_uTargetClassId, oFnGetMetaClass a_pfnBase);

    // This class, or whatever the base is a kind of.
    bool IsKindOf(oIMetaType* a_pOther) override;
    bool IsSame(oIMetaType* a_pOther) override;
    oIMetaAspect* GetDefaultAspect() override;
    oIMetaAdapter* FindAdapter(oIMetaClass* a_pInterface, oIMetaAspect* a_pAspect, bool a_bWithBases) override;
    oIMetaClass* GetBase() override;
    // Pushes the family id and the target class id; returns the last index.
    std::uint8_t PushTypeKey(oSMetaTypeKey& a_rKey) override;

    std::uint32_t GetTargetClassId() const { return m_uTargetClassId; }
    oIMetaClass* GetTargetMetaClass() const { return m_pTargetMetaClass; }

    // The member-registration step of every instance: finds the first
    // registered class with the target id and names this class after it,
    // labelled with the target's label (its name when the label is empty).
    // Without such a class nothing changes.
    static void InitStep(oIMetaClass* a_pClass);

protected:
    oIMetaClass* m_pTargetMetaClass = nullptr;
    std::uint32_t m_uTargetClassId;
    const oSFamily& m_rFamily;
    oFnGetMetaClass m_pfnBase;
};
