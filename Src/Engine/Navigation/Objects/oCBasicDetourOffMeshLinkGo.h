#pragma once

#include "Engine/Navigation/Objects/oCDetourOffMeshLinkGoCpt.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"

#include <cstdint>

// A placed off-mesh link: a position-rotation object carrying one link
// component, open or closed at start, opened and closed by scripts (the
// built tiles' connection flags change at once).
class oCBasicDetourOffMeshLinkGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCBasicDetourOffMeshLinkGo);

public:
    static constexpr std::uint32_t ClassId = 3701;
    // The script methods' member identifiers.
    static constexpr std::uint32_t OpenMethodId = 0xAF29;
    static constexpr std::uint32_t CloseMethodId = 0xAF28;

    oMETA_CLASS_VIRTUALS()
    // "Basic detour offMesh Link", category "Detour", version 0; the
    // open-at-start switch and the two script methods.
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCBasicDetourOffMeshLinkGo();
    oCBasicDetourOffMeshLinkGo(const oCBasicDetourOffMeshLinkGo&) = delete;
    oCBasicDetourOffMeshLinkGo& operator=(const oCBasicDetourOffMeshLinkGo&) = delete;
    ~oCBasicDetourOffMeshLinkGo() override;

    // The placed object's part, the component embedded, the switch.
    bool Serialize(oISerializer& a_rSerializer) override;
    // The base; the link open as the switch says, its built connections
    // told.
    void GameStart() override;

    void Sc_Open();
    void Sc_Close();

    oCDetourOffMeshLinkGoCpt& GetLinkComponent() { return m_oLinkCpt; }

    bool m_bOpenAtStart = true;

private:
    void SetOpen(bool a_bOpen);

    oCDetourOffMeshLinkGoCpt m_oLinkCpt;
};
