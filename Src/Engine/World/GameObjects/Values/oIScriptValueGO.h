#pragma once

#include "Engine/World/GameObjects/oIImmaterialGo.h"

// The base of the script value game objects: a value that scripts read and
// change, and whether a restored game save overwrites it. Only what its
// derived classes store is here: the save flag.
class oIScriptValueGO : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oIScriptValueGO);

public:
    static constexpr std::uint32_t ClassId = 44127313;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The game object's part, then the save flag: always written, read only
    // from files whose stored minor version of this class is 1 or more
    // (older files keep the default, true).
    bool Serialize(oISerializer& a_rSerializer) override;

    bool m_bSavable = true;
};
