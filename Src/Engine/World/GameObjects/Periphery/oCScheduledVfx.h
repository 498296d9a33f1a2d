#pragma once

#include "Common/Kernel/Containers/oCTNodeList.h"
#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Math/oCQuaternion.h"
#include "Common/Kernel/Math/oCVec3.h"
#include "Common/Reflection/oMetaClassGlue.h"

class oCBasic3dGraphNode;
class oCGameObject;
class oCScheduledVfxSceneContext;
class oIScheduledVfxRuntime;

// The scheduled part of an effect object: the runtimes of its pool, the
// scene node it plays at (null while detached) and its place in the scene's
// scheduled-effect context, which it joins at the front when attached and
// leaves when detached. Address-bound while attached. The runtimes are not
// owned.
class oCScheduledVfx : public oCTNodeListNode<oCScheduledVfx, 0>
{
    oMETA_CLASS_DECLARE(oCScheduledVfx);

public:
    static constexpr std::uint32_t ClassId = 51414162;

    explicit oCScheduledVfx(oCGameObject* a_pOwner = nullptr) : m_pOwner(a_pOwner) {}
    oCScheduledVfx(const oCScheduledVfx&) = delete;
    oCScheduledVfx& operator=(const oCScheduledVfx&) = delete;
    // Leaves its context when still attached.
    virtual ~oCScheduledVfx();

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassHash() const { return StaticClassId; }

    // Stores the node, attaches every runtime to it, copies the node's
    // placement and, when the owner's scene has a scheduled-effect context,
    // goes first in its list. Attaching while attached detaches first.
    void Attach(oCBasic3dGraphNode* a_pNode);
    // Leaves the context's list, stops immediately, detaches every runtime
    // and forgets the node.
    void Detach();
    void Start();
    void Stop(bool a_bImmediate);

    void SetOwner(oCGameObject* a_pOwner) { m_pOwner = a_pOwner; }
    void AddRuntime(oIScheduledVfxRuntime* a_pRuntime) { m_vpRuntimes.Add(a_pRuntime); }
    oCBasic3dGraphNode* GetNode() const { return m_pNode; }
    oCScheduledVfxSceneContext* GetContext() const { return m_pContext; }
    const oCVec3& GetPosition() const { return m_v3Position; }
    // Called by a context that goes while the effect is still listed.
    void ForgetContext() { m_pContext = nullptr; }

private:
    oCGameObject* m_pOwner;
    oCBasic3dGraphNode* m_pNode = nullptr;
    oCScheduledVfxSceneContext* m_pContext = nullptr;
    oCTVector<oIScheduledVfxRuntime*> m_vpRuntimes;
    oCVec3 m_v3Position;
    oCQuaternion m_qRotation;
};
