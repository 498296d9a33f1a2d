#pragma once

#include "Legacy/Graphics/Core/GfxValueTypes.h"
#include "Legacy/Scene/Effects/IKNodeFx.h"

#include <cstddef>
#include <cstdint>

class CParticleGeometry;
struct GfxAtomic;
struct GfxTexture;

// What the owner of a quad gives it (read every frame while it plays): the
// texture (may be none), the base size, the position it follows, the turn
// speed (radians a second) and direction (-1, 0 or 1), the size jitter with
// its switch, and the colour.
struct CSQuadFxParams
{
    GfxTexture* m_pTexture = nullptr;
    float m_fSizeX = 1.0f;
    float m_fSizeY = 1.0f;
    const float* m_pPosition = nullptr; // three floats
    float m_fRotationSpeed = 0.0f;
    float m_fSizeJitter = 0.0f;
    GfxRGBA m_oColour{255, 255, 255, 255};
    std::uint8_t m_uRandomSize = 0;
    std::int8_t m_iRotationDirection = 0;
};

// A camera-facing quad (12, 94; class word 6028): one particle of its node's
// particle geometry, placed, sized, turned and coloured from the owner's
// parameters every frame. Without parameters it keeps its particle as it
// is; without a particle geometry it draws nothing.
class CKQuadNodeFx : public IKNodeFx
{
public:
    static constexpr int ClassId = 94;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKNodeFx::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // Registers with the saving manager. 1.
    int DeclareSave(int a_iKind) override;
    // The sprite set-up of the node's particle geometry. 1.
    int Prepare(int a_iKind) override;
    // Playing, the engine effect activated, the owner's texture installed,
    // one particle, angle 0, shown.
    void Start() override;
    void Update(IKTime* a_pTime) override;
    // Idle, the engine effect restarted, hidden.
    void Stop() override;

    const CSQuadFxParams* GetQuadParams() const { return static_cast<const CSQuadFxParams*>(m_pParams); }
    float GetAngle() const { return m_fAngle; }

private:
    float m_fAngle = 0.0f;
};

// The node's first geometry when it is a particle geometry with a block.
CParticleGeometry* KFxSpriteGeometry(const CNode* a_pNode);
// Makes the node's particle geometry a never-culled additive sprite block:
// sphere at the origin with the largest radius, blend mode 2, white constant
// and material colours, draw list updated.
void KFxPrepareSpriteGeometry(const CNode* a_pNode);
// A channel of a particle tank locked for writing, with its stride; no
// data without an atomic, when not wanted or when the tank lacks it.
struct KFxTankChannel
{
    unsigned char* m_pData = nullptr;
    std::int32_t m_iStride = 0;

    KFxTankChannel(GfxAtomic* a_pAtomic, std::uint32_t a_uChannel, bool a_bWanted = true);
    template<class T>
    T* At(std::size_t a_uIndex) const
    {
        return m_pData ? reinterpret_cast<T*>(m_pData + a_uIndex * std::size_t(m_iStride)) : nullptr;
    }
};

// Brings an atomic's keyed sphere up to date when it waits, then gives it
// this sphere as its bounding and world sphere, both marked up to date.
void KFxFixAtomicSphere(GfxAtomic* a_pAtomic, const GfxSphere& a_rSphere);
// Registers the object with the registry's saving manager (when there is
// one).
void KFxRegisterForSave(IKBaseClass* a_pObject);
// The frame's step of a legacy time (0 for another time).
float KFxTimeStep(IKTime* a_pTime);
// A fraction of the effects' own sequence (KFxRandom.h): r / 32767.
float KFxRandomFraction();
// A per-particle channel of the atomic's tank, locked for writing (null
// when the tank lacks it).
void* KFxLockTankChannel(GfxAtomic* a_pAtomic, std::uint32_t a_uChannel);
