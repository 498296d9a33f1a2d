#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Scene/Effects/IKNodeFx.h"

#include <cstdint>

class CKDynBSphereProjectile;
class CParticlesNodeFx;
class CSSoundObject;

// What the owner of an explosion gives it (read while it plays).
struct CSExplosionFxParams
{
    // Fading starts once the fireball's scale passes target size - margin.
    float m_fFadeMargin = 0.0f;
    // Growth toward the target size, per second.
    float m_fGrowthRate = 1.0f;
    // Spin in radians per unit of scale.
    float m_fSpinFactor = 0.0f;
    float m_fTargetSize = 1.0f;
    float m_fInitialShockHeight = 0.0f;
    // Alpha units a second.
    float m_fFadeSpeed = 255.0f;
    float m_fBlastRadiusFactor = 1.0f;
    // Played once at the start (may be none).
    CSSoundObject* m_pSound = nullptr;
};

// An explosion (12, 105; class word 6732): a fireball (the effect's node)
// and a shock wave (a second node) that grow toward a target size and
// spin, a burst of debris from a particle node, a sound, and a blast sphere
// from the collision service's projectile pool that grows with the fireball
// and reports its contacts to the blast owner. Once the fireball is nearly
// grown the blast stops hurting and both nodes fade; when the fade is over
// the explosion stops itself and hands the sphere back. Without a free
// sphere it plays without a blast; without its nodes or parameter record it
// stops at once.
//
// The fade carries the fraction of an alpha step from frame to frame, so
// that a slow fade (a step below 1) still ends.
//
// Record: the fireball node, then with level data the shock node and the
// particle node (object references).
class CKExplosionNodeFx : public IKNodeFx
{
public:
    static constexpr int ClassId = 105;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKNodeFx::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // The nodes, the sphere and the owner forgotten, the engine entity
    // released.
    void Clear() override;
    // Registers with the saving manager, then the shock and particle nodes'
    // for the same kind. 1.
    int DeclareSave(int a_iKind) override;
    // 1; 0 when the file ends inside a reference. Every kind forgets the
    // play (elapsed time, record, sphere, owner).
    int Load(IKFile* a_pFile, int a_iKind) override;
    int Prepare(int) override { return 1; }
    void Start() override;
    // Grows, then fades while fading.
    void Update(IKTime* a_pTime) override;
    // Idle, the engine effect restarted, both nodes hidden, the sphere
    // handed back.
    void Stop() override;

    void Grow(float a_fStep);
    void Fade(float a_fStep);
    // The elapsed time, record, sphere and owner forgotten.
    void ForgetPlay();

    // What the owner sets before a start.
    void SetPosition(const GfxVector3& a_rPosition) { m_vPosition = a_rPosition; }
    void SetBlastOwner(IKBaseClass* a_pOwner) { m_pBlastOwner = a_pOwner; }
    const GfxVector3& GetPosition() const { return m_vPosition; }
    IKBaseClass* GetBlastOwner() const { return m_pBlastOwner; }
    void SetBlastKind(std::uint8_t a_uCode, std::uint8_t a_uBits)
    {
        m_uBlastKindCode = a_uCode;
        m_uBlastKindBits = a_uBits;
    }

    const CSExplosionFxParams* GetExplosionParams() const { return static_cast<const CSExplosionFxParams*>(m_pParams); }
    CNode* GetShockNode() const { return m_pShockNode; }
    CParticlesNodeFx* GetParticleNode() const { return m_pParticleNode; }
    CKDynBSphereProjectile* GetBlastSphere() const { return m_pBlastSphere; }
    std::uint8_t GetAlpha() const { return m_uAlpha; }
    float GetElapsed() const { return m_fElapsed; }

private:
    float m_fElapsed = 0.0f;
    CNode* m_pShockNode = nullptr;
    CParticlesNodeFx* m_pParticleNode = nullptr;
    CKDynBSphereProjectile* m_pBlastSphere = nullptr;
    IKBaseClass* m_pBlastOwner = nullptr;
    GfxVector3 m_vPosition{0.0f, 0.0f, 0.0f};
    std::uint8_t m_uAlpha = 255;
    std::uint8_t m_uBlastKindCode = 0;
    std::uint8_t m_uBlastKindBits = 0;
    float m_fFadeCarry = 0.0f;
};
