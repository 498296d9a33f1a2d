#pragma once

#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"

#include <cstdint>

class oCPartHolder3dObject;

// A placed particle holder ("Basic particle holder", class 33607181): the
// stored particles of a holder 3D object on a node of the object's own,
// which hangs below the scene graph's root while the object is registered.
// The node's transform is saved with the object. Moving the object while it
// is not registered only stores the values; registering writes them into
// the node. Not copyable.
//
// Stored form (keyless): the position-rotation object's, the holder's (its
// tank among it), then the node's rotation (four floats), scale (three) and
// translation (three), applied to the node when read; a value that is no
// finite number fails the read.
class oCBasicParticleHolderGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCBasicParticleHolderGo);

public:
    static constexpr std::uint32_t ClassId = 33607181;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCBasicParticleHolderGo();
    oCBasicParticleHolderGo(const oCBasicParticleHolderGo&) = delete;
    oCBasicParticleHolderGo& operator=(const oCBasicParticleHolderGo&) = delete;
    ~oCBasicParticleHolderGo() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void GameUnregister() override;
    void SetVisible(bool a_bVisible) override;
    // Not registered: the empty box; registered: the holder's box.
    void GetBounds(oCBox3& a_rOut) const override;

    // Store the value; while registered also into the node (the position
    // only when it differs).
    void SetPosition(const oCVec3& a_rv3Position) override;
    void SetRotation(const oCQuaternion& a_rqRotation) override;

    oCPartHolder3dObject& GetHolder() { return *m_pHolder; }
    const oCBasic3dGraphNode& GetNode() const { return m_oNode; }

private:
    void WritePlacement();

    oCBasic3dGraphNode m_oNode{oCBasic3dGraphNode::Member};
    // On the heap: a node that goes deletes what hangs on it.
    oCPartHolder3dObject* m_pHolder;
    bool m_bAttached = false;
};
