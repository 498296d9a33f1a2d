#pragma once

#include "Common/Reflection/oITargetMetaClass.h"

// The part of every game-object pointer meta class that does not depend on
// the target class (see oITargetMetaClass): kind checks, aspects and
// adapters are those of the meta class of the game-object pointer base
// (oIGoPtr), so that every pointer type behaves like that base. Size,
// alignment and value operations are virtual operations of the template
// (oCTGoPtrMetaClass).
//
// All instances have the class id 17615506 and are told apart by their
// keys: 17615506, then the target class id. Name "oCTGoPtrMetaClass", label
// "Pointer to game object" until the init step, which names an instance
// "oCTGoPtr<" target name ">", labelled "Pointer to " target label.
class oIGoPtrMetaClass : public oITargetMetaClass
{
public:
    static constexpr std::uint32_t ClassId = 17615506;

    // a_pfnGoPtrBase answers the pointer base's meta class.
    oIGoPtrMetaClass(std::uint32_t a_uTargetClassId, oFnGetMetaClass a_pfnGoPtrBase)
        : oITargetMetaClass(s_oFamily, a_uTargetClassId, a_pfnGoPtrBase)
    {
    }

private:
    static constexpr oSFamily s_oFamily = {ClassId, "oCTGoPtrMetaClass", "Pointer to game object", "oCTGoPtr<",
                                           "Pointer to "};
};
