#pragma once

#include "Engine/World/GameObjects/oCGameObject.h"

// A game object without a transform or body of its own: logic, settings and
// state objects. It starts hidden, draws no debug shapes and has empty
// bounds.
class oIImmaterialGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oIImmaterialGo);

public:
    static constexpr std::uint32_t ClassId = 5488623;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Visible, debug-display and auxiliary flags cleared.
    oIImmaterialGo();

    // Stored files named this class "oCGameObject" or "oIImmaterialGO".
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    // Empty: minimum at the largest float, maximum at its negative.
    void GetBounds(oCBox3& a_rOut) const override;
};
