#pragma once

#include "Common/Reflection/oCMetaFieldsTextSerializationAccess.h"
#include "Common/Reflection/oCSubject.h"
#include "Engine/Scene/oC3dLights.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/Scene/oCGameScene.h"

// A game object that carries an omni light the way light objects do: the
// light is stored field by field after the object's own data, joins the
// scene graph of the object's scene at registration (so the scene's frames
// step it with the graph) and leaves it at unregistration. Seeds are
// written with the same class.
class oCLevelFuzzLightHolderGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCLevelFuzzLightHolderGo);

public:
    static constexpr std::uint32_t ClassId = 0x7E57B0A8;
    oMETA_CLASS_VIRTUALS()

    oCLevelFuzzLightHolderGo() = default;
    oCLevelFuzzLightHolderGo(const oCLevelFuzzLightHolderGo&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override
    {
        if (!oCGameObject::Serialize(a_rSerializer))
            return false;
        oCSubject oSubject(oCVariant(&m_oLight, oC3dOmniLight::GetStaticMetaClass()), nullptr, 0);
        oITextSerializationAccess* pAccess = oGetSubjectAccess<oITextSerializationAccess>(oSubject);
        return pAccess && pAccess->Process(a_rSerializer, oSubject, "Light");
    }
    void GameRegister() override
    {
        oCGameObject::GameRegister();
        if (GetScene() && !m_oLight.GetParent())
            (void)GetScene()->GetSceneGraph().AddNode(&m_oLight); // the last step: nothing follows
    }
    void GameUnregister() override
    {
        (void)m_oLight.RemoveFromParent(); // a teardown goes on
        oCGameObject::GameUnregister();
    }

    oC3dOmniLight m_oLight;
};
