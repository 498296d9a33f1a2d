#pragma once

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCVec2.h"
#include "Engine/Scene/oCRenderOccluder.h"
#include "Engine/World/GameObjects/Periphery/oCMatrixGo.h"

class oCOcclusionSceneContext;

// A flat rectangle (a wall, a large rock) placed by its matrix that hides
// what lies behind it from the views, or, reversed, a window outside which
// nothing behind it is seen. It is listed in its scene's occlusion context
// while it is started, or, active in edition, while it is registered; a
// scene without such a context leaves it unlisted. The context refreshes
// its record from the object each time occluders are collected.
//
// Stored (after the matrix part): the half sizes, then by the stored class
// version: active in edition (versions up to 2, read only), reversed (2 and
// later), camera culling and a fourth flag (3 and later). Writing writes
// version 3: half sizes, reversed, camera culling, fourth flag.
class oCQuadOccluderGo : public oCMatrixGo
{
    oMETA_CLASS_DECLARE(oCQuadOccluderGo);

public:
    static constexpr std::uint32_t ClassId = 0xBE73868;
    static constexpr std::uint16_t VersionMinor = 3;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCQuadOccluderGo();
    oCQuadOccluderGo(const oCQuadOccluderGo&) = delete;
    // Leaves its context.
    ~oCQuadOccluderGo() override;

    bool Serialize(oISerializer& a_rSerializer) override;

    // --- life cycle: the world box computed at registration; listed as
    // the editor switch says (above).
    void GameRegister() override;
    void GameStart() override;
    void GameStop() override;
    void GameUnregister() override;

    // The stored transform, then the world box again.
    void SetPosition(const oCVec3& a_rv3Position) override;
    void SetRotation(const oCQuaternion& a_rqRotation) override;

    // The world box of the quad grown to 0.51 on either side of its plane.
    void GetBounds(oCBox3& a_rOut) const override;
    // The quad drawn twice; the first time green when reversed.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    bool _UiGetActiveInEdition() const { return m_bActiveInEdition; }
    // A change is stored, then the object is listed (on) or unlisted (off).
    void _UiSetActiveInEdition(bool a_bActive);
    bool _UiGetReverse() const { return m_bReversed; }
    void _UiSetReverse(bool a_bReversed) { m_bReversed = a_bReversed; }

    // Finds its scene's occlusion context (exactly that class) and joins it;
    // false, unlisted, when there is none. Nothing more when already listed.
    bool Register();
    // Leaves the context it joined (its first entry) and forgets it.
    void Unregister();
    oCOcclusionSceneContext* GetContext() const { return m_pContext; }
    // Called by a context that goes while the occluder is still listed.
    void ForgetContext() { m_pContext = nullptr; }

    // The record refreshed from the object: world box, half sizes, matrix,
    // reversed, camera culling, second use off.
    oCRenderOccluder* GetOccluder();
    // The local box (-hx, -hy, -0.01) to (hx, hy, 0.01) through the matrix.
    void UpdateWorldBox();
    const oCBox3& GetWorldBox() const { return m_b3World; }

    oCVec2 m_v2HalfSize{4.0f, 2.0f};
    bool m_bCameraCulling = true;
    // Stored, read and written; no other use.
    bool m_bFourthFlag = false;

private:
    bool m_bActiveInEdition = false;
    bool m_bReversed = false;
    oCBox3 m_b3World;
    oCOcclusionSceneContext* m_pContext = nullptr;
    oCRenderOccluder m_oRecord;
};
