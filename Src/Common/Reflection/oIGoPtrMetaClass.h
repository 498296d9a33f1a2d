#pragma once

#include "Common/Reflection/oIMetaClass.h"

// The part of every game-object pointer meta class that does not depend on
// the target class: the target's class id and meta class, the generated
// names, and the routing of kind checks, aspects and adapters to the meta
// class of the game-object pointer base (oIGoPtr), so that every pointer
// type behaves like that base. It is an oIMetaClass without member lists:
// size, alignment and value operations are virtual operations of the
// template (oCTGoPtrMetaClass).
//
// All instances have the class id 17615506 and are told apart by their
// keys: 17615506, then the target class id.
class oIGoPtrMetaClass : public oIMetaClass
{
public:
    static constexpr std::uint32_t ClassId = 17615506;
    using oFnGetMetaClass = oIMetaClass* (*)();

    // Name "oCTGoPtrMetaClass", label "Pointer to game object" until the
    // init step; no target meta class yet. a_pfnGoPtrBase answers the
    // pointer base's meta class.
    oIGoPtrMetaClass(std::uint32_t a_uTargetClassId, oFnGetMetaClass a_pfnGoPtrBase);

    // This class, or whatever the pointer base is a kind of.
    bool IsKindOf(oIMetaType* a_pOther) override;
    bool IsSame(oIMetaType* a_pOther) override;
    oIMetaAspect* GetDefaultAspect() override;
    oIMetaAdapter* FindAdapter(oIMetaClass* a_pInterface, oIMetaAspect* a_pAspect, bool a_bWithBases) override;
    oIMetaClass* GetBase() override;
    // Pushes 17615506 and the target class id; returns the last index.
    std::uint8_t PushTypeKey(oSMetaTypeKey& a_rKey) override;

    std::uint32_t GetTargetClassId() const { return m_uTargetClassId; }
    oIMetaClass* GetTargetMetaClass() const { return m_pTargetMetaClass; }

    // The member-registration step of every instance: finds the first
    // registered class with the target id and names this class
    // "oCTGoPtr<" target name ">", labelled "Pointer to " target label (its
    // name when the label is empty). Without such a class nothing changes.
    static void InitStep(oIMetaClass* a_pClass);

protected:
    oIMetaClass* m_pTargetMetaClass = nullptr;
    std::uint32_t m_uTargetClassId;
    oFnGetMetaClass m_pfnGoPtrBase;
};
