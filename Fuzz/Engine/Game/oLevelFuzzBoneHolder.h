#pragma once

#include "Engine/Camera/oCFogSettings.h"
#include "Engine/World/GameObjects/Periphery/oCGoBoneAttach.h"
#include "Engine/World/GameObjects/oCGameObject.h"

// A game object that embeds a bone attach the way attaching objects do
// (initialised with itself as owner, linked at registration, resolved after
// it, applied each update while ready, unlinked at unregistration), so level
// files can hold bone attach records for the level fuzz target. Seeds are
// written with the same class.
class oCLevelFuzzBoneHolderGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCLevelFuzzBoneHolderGo);

public:
    static constexpr std::uint32_t ClassId = 0x7E57B0A7;
    oMETA_CLASS_VIRTUALS()

    oCLevelFuzzBoneHolderGo()
    {
        m_oAttach.Init(this);
        SetWantsGameUpdate(true);
    }
    oCLevelFuzzBoneHolderGo(const oCLevelFuzzBoneHolderGo&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override
    {
        return oCGameObject::Serialize(a_rSerializer) && m_oAttach.Serialize(a_rSerializer);
    }
    void GameRegister() override
    {
        oCGameObject::GameRegister();
        m_oAttach.Link();
    }
    void OnPostGameRegister() override
    {
        oCGameObject::OnPostGameRegister();
        m_oAttach.Resolve();
    }
    void GameUpdate(const oSTime& a_rTime) override
    {
        oCGameObject::GameUpdate(a_rTime);
        if (m_oAttach.IsReady())
            m_oAttach.Apply();
    }
    void GameUnregister() override
    {
        m_oAttach.Unlink();
        oCGameObject::GameUnregister();
    }

    oCGoBoneAttach m_oAttach;
};
