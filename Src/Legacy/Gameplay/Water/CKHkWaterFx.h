#pragma once

#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Gameplay/Framework/IKHookLife.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <array>
#include <cstdint>
#include <vector>

class CNode;
class CParticlesNodeFx;
struct GfxTexture;

// A ring of a splash, spreading flat on the water.
struct KSWaterRing
{
    GfxVector3 m_vPosition{};
    float m_fScale = 0.0f;
    float m_fFadeStart = 0.0f;
    float m_fGrowth = 0.0f;
    float m_fFadeRate = 0.0f;
    float m_fAlpha = 0.0f;
};

// A splash: the water column rising and sinking at its point, and its rings.
struct KSWaterSplash
{
    IKBaseClass* m_pOwner = nullptr;
    GfxVector3 m_vPosition{};
    float m_fStrength = 0.0f;
    // -1: free.
    float m_fAge = -1.0f;
    float m_fDuration = 0.0f;
    CNode* m_pColumnNode = nullptr;
    GfxVector3 m_vColumnScale{};
    // The age at which the column stops rising; -1 once the column is gone.
    float m_fColumnEnd = -1.0f;
    float m_fRiseRate = 0.0f;
    float m_fSinkRate = 0.0f;
    float m_fFadeRate = 0.0f;
    bool m_bLinked = false;
    std::uint8_t m_u8Kind = 2;
    bool m_bDone = false;
    bool m_bFinishedAtStart = false;
    float m_fColumnAlpha = 0.0f;
    float m_fNextRingTime = -1.0f;
    std::vector<KSWaterRing> m_vRings;
};

// A particle of a wake: a flat quad laid along the wake's direction.
struct KSWaterParticle
{
    GfxVector3 m_vPosition{};
    GfxVector3 m_vRight{};
    GfxVector3 m_vForward{};
    float m_fScale = 0.0f;
    float m_fStretch = 0.0f;
    float m_fShiftX = 0.0f;
    float m_fShiftZ = 0.0f;
    float m_fFadeStart = 0.0f;
    float m_fGrowth = 0.0f;
    float m_fFadeRate = 0.0f;
    std::uint8_t m_u8Rect = 0;
    float m_fAlpha = 0.0f;
    // 0 trail, 8 and 9 the extra particles of those wake kinds.
    std::uint8_t m_u8Kind = 0;
};

// A wake lent to a moving object: it emits trail particles behind it while
// the borrower updates it and fades once given back.
struct KSWaterWake
{
    static constexpr float FreeEndTime = 1000000.0f;

    IKBaseClass* m_pOwner = nullptr;
    GfxVector3 m_vPosition{};
    GfxVector3 m_vDirection{};
    GfxVector3 m_vUp{};
    float m_fSpeed = 0.0f;
    float m_fStrength = 0.0f;
    std::uint8_t m_u8Kind = 0;
    float m_fEmission = 0.0625f;
    float m_fLifetime = 0.0f;
    // -1: free or waiting for its first update.
    float m_fAge = -1.0f;
    float m_fEndTime = FreeEndTime;
    bool m_bLinked = false;
    float m_fIntervalScale = 0.0f;
    float m_fLastEmission = -1.0f;
    std::uint8_t m_u8Rect = 1;
    KSWaterWake** m_ppSlot = nullptr;
    // Set when the borrower gives the wake back.
    bool m_bDone = false;
    std::vector<KSWaterParticle> m_vParticles;
};

// One particle instance drawn this frame: its matrix (axes and position),
// atlas rectangle and colour.
struct KSWaterInstance
{
    GfxMatrix m_oMatrix{};
    std::array<float, 4> m_afRect{};
    std::uint32_t m_u32Colour = 0;
};

// Parameters of one particle kind of the wakes.
struct KSWaterParticleKind
{
    float m_fLifetime = 0.0f;
    float m_fJitter = 0.0f;
    float m_fStartScale = 0.0f;
    float m_fEndScale = 0.0f;
    float m_fFadeStart = 0.0f;
    float m_fPosJitter = 0.0f;
    float m_fStretch = 0.0f;
    float m_fShift = 0.0f;
};

// The level's pool of water effects (2, 180; class words 11522, 2, 12):
// splashes (a water column with rings) started where something falls into
// the water, and wakes (trails of flat particles) lent to moving objects.
// Every particle of the pool is an instance of the one particle geometry
// of its particle node with one atlas texture.
//
// Level record after the hook's: wake count, particles per wake, splash
// count, rings per splash (1 each), a kept node, the particle node, the
// atlas texture (by name), one column node per splash, the two splash
// effects, 15 splash parameters, 10 wake kinds (interval, jitter, speed
// factor), the trail's six floats, stretch and shift, four colour words
// (trail, kept, kind 8, kind 9), kind 8's eight floats, the launch effect,
// kind 9's eight floats. Save (kind 0) writes it back. Rings and particles
// are claimed as the effects emit them (at most the counts of the record).
class CKHkWaterFx : public IKHook
{
public:
    static constexpr int ClassId = 180;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int WakeKinds = 10;
    static constexpr int RectCount = 7;
    // Points are raised this much above the water.
    static constexpr float SurfaceLift = 0.03f;
    static constexpr float LaunchSpeed = 0.8f;

    CKHkWaterFx();
    ~CKHkWaterFx() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHook::IsKindOf(a_uClassWord);
    }
    // Frees the splashes, wakes and their rings and particles, drops the
    // node links and the texture.
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: the hook's check; every column node gets the default colour
    // and is hidden; the particle geometry gets a wide bounding sphere, the
    // default colour and the flat matrix in every slot, and the atlas.
    int Prepare(int a_iKind) override;

    // Starts the next free splash at the point (raised by 0.03) with the
    // strength; false when every splash is in use.
    bool StartSplash(float a_fStrength, const GfxVector3& a_rPosition);
    // Starts that splash record (one of this pool's) at the point.
    void StartSplashAt(KSWaterSplash& a_rSplash, const GfxVector3& a_rPosition, float a_fStrength);
    // Lends a wake into the slot: a free one, or, with every wake in use and
    // a reuse depth of at most 2, the wake borrowed depth places before the
    // latest (0 the latest) is taken over; otherwise the slot is left as it
    // is.
    void BorrowWake(float a_fLifetime, KSWaterWake** a_ppSlot, int a_iReuseDepth);
    // The borrower's frame: where the wake is and how it moves.
    void UpdateWake(KSWaterWake& a_rWake, const GfxVector3& a_rPosition, const GfxVector3& a_rDirection,
                    const GfxVector3& a_rUp, float a_fSpeed, float a_fStrength, std::uint8_t a_u8Kind);
    // The borrower gives the wake back: it fades out and the slot empties.
    static void ReturnWake(KSWaterWake** a_ppSlot);

    // The life's frame (see CKHkWaterFxLife).
    void Step(float a_fStep);
    // Start (a_bStart) and Restart of the life.
    void ResetPool(bool a_bStart);

    const std::vector<KSWaterInstance>& GetInstances() const { return m_vInstances; }
    std::uint16_t GetDrawnCount() const { return m_u16DrawnCount; }
    std::uint8_t GetActiveSplashCount() const { return m_u8ActiveSplashes; }
    std::uint8_t GetActiveWakeCount() const { return m_u8ActiveWakes; }
    KSWaterSplash& GetSplash(int a_iIndex) { return m_vSplashes[std::size_t(a_iIndex)]; }
    KSWaterWake& GetWake(int a_iIndex) { return m_vWakes[std::size_t(a_iIndex)]; }
    KSWaterSplash* GetActiveSplash(int a_iIndex) { return m_vActiveSplashes[std::size_t(a_iIndex)]; }
    KSWaterWake* GetActiveWake(int a_iIndex) { return m_vActiveWakes[std::size_t(a_iIndex)]; }
    const GfxMatrix& GetFlatMatrix() const { return m_oFlatMatrix; }

    std::uint8_t m_u8WakeCount = 0;
    std::uint8_t m_u8WakeParticles = 0;
    std::uint8_t m_u8SplashCount = 0;
    std::uint8_t m_u8SplashRings = 0;
    IKBaseClass* m_pAuxNode = nullptr;
    CNode* m_pParticleNode = nullptr;
    GfxTexture* m_pParticleTexture = nullptr;
    std::array<std::array<float, 4>, RectCount> m_aUvRects{};
    CParticlesNodeFx* m_pSplashFxA = nullptr;
    CParticlesNodeFx* m_pSplashFxB = nullptr;
    CParticlesNodeFx* m_pLaunchFx = nullptr;

    float m_fSplashDuration = 0.0f;
    float m_fRingInterval = 0.0f;
    float m_fRingIntervalJitter = 0.0f;
    float m_fRingLifetime = 0.0f;
    float m_fRingLifetimeJitter = 0.0f;
    float m_fRingStartScale = 0.0f;
    float m_fRingEndScale = 0.0f;
    float m_fRingFadeStart = 0.0f;
    float m_fRingJitter = 0.0f;
    float m_fColumnLifetime = 0.0f;
    float m_fColumnStartHeight = 0.0f;
    float m_fColumnEndHeight = 0.0f;
    float m_fColumnRiseWidening = 0.0f;
    float m_fColumnSinkWidening = 0.0f;
    float m_fColumnRiseFraction = 0.0f;
    std::array<float, WakeKinds> m_afEmitInterval{};
    std::array<float, WakeKinds> m_afEmitJitter{};
    std::array<float, WakeKinds> m_afEmitSpeedFactor{};
    KSWaterParticleKind m_oTrail;
    KSWaterParticleKind m_oKind8;
    KSWaterParticleKind m_oKind9;
    std::uint32_t m_u32TrailColour = 0;
    std::uint32_t m_u32KeptColour = 0;
    std::uint32_t m_u32Kind8Colour = 0;
    std::uint32_t m_u32Kind9Colour = 0;

private:
    void FreeSplash(KSWaterSplash& a_rSplash);
    void StartColumn(KSWaterSplash& a_rSplash);
    void UpdateColumn(KSWaterSplash& a_rSplash, float a_fStep);
    void UpdateRings(KSWaterSplash& a_rSplash, float a_fStep);
    void EmitWake(KSWaterWake& a_rWake);
    void EmitParticle(KSWaterWake& a_rWake, std::uint8_t a_u8Kind, float a_fEmission);
    void UpdateParticles(KSWaterWake& a_rWake, float a_fStep);
    void AddInstance(const GfxVector3& a_rRight, const GfxVector3& a_rForward, const GfxVector3& a_rPosition,
                     std::uint8_t a_u8Rect, std::uint32_t a_u32Colour, float a_fAlpha);
    // The instances into the particle geometry; the node hidden when none.
    void CommitInstances();
    const KSWaterParticleKind& KindParameters(std::uint8_t a_u8Kind) const;
    std::uint32_t KindColour(std::uint8_t a_u8Kind) const;

    GfxMatrix m_oFlatMatrix{};
    std::vector<KSWaterSplash> m_vSplashes;
    std::vector<KSWaterSplash*> m_vActiveSplashes;
    std::vector<KSWaterWake> m_vWakes;
    std::vector<KSWaterWake*> m_vActiveWakes;
    std::vector<KSWaterInstance> m_vInstances;
    std::uint16_t m_u16DrawnCount = 0;
    std::uint8_t m_u8ActiveSplashes = 0;
    std::uint8_t m_u8ActiveWakes = 0;
};

// The water effects' life (3, 120; class words 7683, 3, 766, 1022, 12; group
// class 59): Start and Restart reset the pool, Update runs its frame.
class CKHkWaterFxLife : public IKHookLife
{
public:
    static constexpr int ClassId = 120;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHookLife::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int GetGroupClassId() const override { return 59; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override { return IKHookLife::Load(a_pFile, a_iKind); }
    // Kind 0: the base check, and the hook must be a water-effects pool.
    int Prepare(int a_iKind) override;
    void Start() override;
    void Restart() override;
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime* a_pTime) override;
    // The same frame with the time step given.
    void Step(float a_fStep);
};
