#pragma once

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Animation/oCGoCptAnimDic.h"
#include "Engine/Game/Texts/oCGoCpt3dText.h"
#include "Engine/World/GameObjects/Standard/oCGoCptDetect.h"
#include "Engine/World/GameObjects/Standard/oCGoCptFollowPath.h"
#include "Engine/World/GameObjects/Standard/oCGoCptVirtualStick.h"
#include "Engine/World/GameObjects/oCGameObject.h"

// A game object that carries an animation-dictionary component and a 3D
// text component the way dressed objects do: both attached at construction
// (not owned), stored as embedded objects after the object's own data, and
// run through the object's registration, start and stop. Seeds are written
// with the same class.
class oCLevelFuzzComponentHolderGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCLevelFuzzComponentHolderGo);

public:
    static constexpr std::uint32_t ClassId = 0x7E57B0A9;
    oMETA_CLASS_VIRTUALS()

    oCLevelFuzzComponentHolderGo()
    {
        AddComponent(&m_oAnims, oCString("Anims"));
        AddComponent(&m_oLabel, oCString("Label"));
    }
    oCLevelFuzzComponentHolderGo(const oCLevelFuzzComponentHolderGo&) = delete;
    ~oCLevelFuzzComponentHolderGo() override
    {
        RemoveComponent(&m_oLabel);
        RemoveComponent(&m_oAnims);
    }

    bool Serialize(oISerializer& a_rSerializer) override
    {
        return oCGameObject::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oAnims, nullptr) &&
               a_rSerializer.SerializeObject(&m_oLabel, nullptr);
    }

    oCGoCptAnimDic m_oAnims;
    oCGoCpt3dText m_oLabel;
};

// A game object that carries a follow-path, a detect and a virtual stick
// component the same way.
class oCLevelFuzzPathHolderGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCLevelFuzzPathHolderGo);

public:
    static constexpr std::uint32_t ClassId = 0x7E57B0AA;
    oMETA_CLASS_VIRTUALS()

    oCLevelFuzzPathHolderGo()
    {
        AddComponent(&m_oFollow, oCString("Follow"));
        AddComponent(&m_oDetect, oCString("Detect"));
        AddComponent(&m_oStick, oCString("Stick"));
    }
    oCLevelFuzzPathHolderGo(const oCLevelFuzzPathHolderGo&) = delete;
    ~oCLevelFuzzPathHolderGo() override
    {
        RemoveComponent(&m_oStick);
        RemoveComponent(&m_oDetect);
        RemoveComponent(&m_oFollow);
    }

    bool Serialize(oISerializer& a_rSerializer) override
    {
        return oCGameObject::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oFollow, nullptr) &&
               a_rSerializer.SerializeObject(&m_oDetect, nullptr) && a_rSerializer.SerializeObject(&m_oStick, nullptr);
    }

    oCGoCptFollowPath m_oFollow;
    oCGoCptDetect m_oDetect;
    oCGoCptVirtualStick m_oStick;
};
