#pragma once

#include "Kernel/Math/oCExtentUnion.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/oCGoComponent.h"

// The detect component: the data of a detector as a component, a target and
// a volume placed by a matrix of its own. It checks its data and draws its
// volume; it fires nothing.
class oCGoCptDetect : public oCGoComponent
{
    oMETA_CLASS_DECLARE(oCGoCptDetect);

public:
    static constexpr std::uint32_t ClassId = 18320;

    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    oCGoCptDetect();
    oCGoCptDetect(const oCGoCptDetect&) = delete;

    // The component's part, the target, the extent, then the sixteen floats
    // of the matrix.
    bool Serialize(oISerializer& a_rSerializer) override;
    // At level 0: the target's pointer check, then "Transform is not
    // orthonormal" when rows 0-2 of the matrix are not (each squared length
    // within 0.001 of 1, each pairwise dot below 0.001).
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;
    // Links the target.
    void GameStart() override;
    // Unlinks it.
    void GameStop() override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    // Whether rows 0-2 of the matrix are orthonormal by the rule above.
    static bool IsOrthonormal(const oCMatrix4& a_rm4Matrix);

    oCTGoPtrImpl<oCGameObject> m_pTarget;
    oCExtentUnion m_oExtent;
    oCMatrix4 m_m4Matrix;
};
