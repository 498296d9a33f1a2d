#pragma once

#include "Legacy/Graphics/Core/GfxValueTypes.h"
#include "Legacy/Scene/Effects/CKLightningObjectNodeFx.h"
#include "Legacy/Scene/Effects/CKQuadNodeFx.h"
#include "Legacy/Scene/Ui2d/KNode2dFxParams.h"

#include <cstdint>

class IKBaseClass;
class IKFx;
class IKTime;
class CKSrvFx;

// The heroes' group as the storm asks it. The game manager's group of
// heroes answers these once it exists; until then the manager hands the
// storm an object of its own.
class IKStormHeroGroup
{
public:
    virtual ~IKStormHeroGroup() = default;
    // Whether the group consents to the storm's full form.
    virtual bool Consents() = 0;
    virtual GfxVector3 GetPosition() = 0;
    // The object the group handed out is forgotten.
    virtual void ForgetHandedOut() = 0;
    // At the storm's end: the group hands its object out, the object's
    // holder (if any) releases it, the group's container takes it again and
    // the word beside it is cleared.
    virtual void TakeBackHandedOut() = 0;
    virtual void Notify(int a_iCode, int a_iParameter) = 0;
    virtual void SwitchLives(int a_iMode) = 0;
};

// A 2D screen effect of the game manager: two colours.
struct KStormScreenEffect
{
    std::uint32_t m_auColours[2] = {};
};

// What the storm reaches of the game manager beyond its own fields; every
// entry may be null.
struct KStormLinks
{
    IKStormHeroGroup* m_pHeroGroup = nullptr;
    // Receives message 0x4911 (parameter 0) at a full storm's start.
    IKBaseClass* m_pSoundHook = nullptr;
    KStormScreenEffect* m_pScreenEffect = nullptr;
    // At the end without a screen effect: the graphics module's renderer
    // flag that is set moves to the flag next to it.
    void (*m_pfnMoveRendererFlag)(void* a_pContext) = nullptr;
    // At the end: the camera service takes the two camera values and sets
    // its flag next to them.
    void (*m_pfnGiveCameraValues)(void* a_pContext, const float* a_pfValues) = nullptr;
    void* m_pContext = nullptr;
};

// The game manager's lightning storm: strikes around the heroes, each with a
// lightning bolt, a flash on the ground (a quad), a screen flash and a
// colour filter taken from the effect service's pools, and a flash to black
// at its end. The game manager embeds one and runs StormEntry from its
// in-game state every frame.
//
// A strike's point is where the line from the heroes along a direction
// drawn between the camera's up and right axes meets the camera's top
// frustum plane; a drawn direction parallel to that plane has no such point
// and is drawn again (at most MaxStrikeDraws times; then the point is the
// heroes' position).
class CKGameStorm
{
public:
    static constexpr std::uint32_t LightningClassWord = CKLightningObjectNodeFx::ClassWord;
    static constexpr std::uint32_t FlashClassWord = KMakeClassWord(12, 87);
    static constexpr std::uint32_t FilterClassWord = KMakeClassWord(12, 103);
    static constexpr std::uint32_t QuadClassWord = KMakeClassWord(12, 94);
    static constexpr int MessageStormSound = 0x4911;
    static constexpr int MaxStrikeDraws = 16;

    // The first call starts the storm and raises the storm event; the later
    // ones run a storm step.
    void StormEntry(IKTime* a_pTime);
    void StormStep(IKTime* a_pTime);
    void StormStart();
    void PrepareStrike();
    void StormEnd();
    void StartFlash();
    void StartQuad();
    void StartFilter();

    // The strike point of a target along a direction for the top plane
    // (n . p + d = 0); false, the point untouched, when the direction is
    // parallel to the plane or the point is not finite.
    static bool StrikePoint(const GfxVector3& a_rTarget, const GfxVector3& a_rDirection, const GfxVector3& a_rNormal,
                            float a_fD, GfxVector3& a_rPoint);

    KStormLinks m_oLinks;

    std::uint8_t m_uStarted = 0;
    float m_fTime = 0.0f;
    float m_fNextStrike = 0.0f;
    float m_fStrikePeriod = 0.0f;
    float m_fEndTime = 0.0f;
    std::uint8_t m_uEnding = 0;
    std::uint32_t m_uEndingWord = 0;
    GfxVector3 m_vTarget{0.0f, 0.0f, 0.0f};
    GfxVector3 m_vDirection{0.0f, 0.0f, 0.0f};
    GfxVector3 m_vPoint{0.0f, 0.0f, 0.0f};
    CKSrvFx* m_pFxService = nullptr;
    IKFx* m_pLightning = nullptr;
    IKFx* m_pFlash = nullptr;
    IKFx* m_pQuad = nullptr;
    IKFx* m_pFilter = nullptr;
    // The owner records; the game manager fills the lightning's, the flash's
    // and the filter's; the quad's position is the strike point.
    CKLightningRecord m_oLightningOwner;
    CSFlashFxParams m_oFlashOwner;
    CSQuadFxParams m_oQuadOwner;
    CSFilterFxParams m_oFilterOwner;
    std::uint16_t m_uEventId = 0xFFFF;
    float m_afCameraValues[2] = {};

private:
    // The effect service of the registry (kept in m_pFxService).
    CKSrvFx* FindFxService();
    // An instance of the pool with the owner record, started; null when the
    // pool has none free.
    IKFx* StartFromPool(std::uint32_t a_uClassWord, void* a_pOwner);
    float DrawNextStrike() const;
};

// The 15-bit random draw of the C library as the storm takes it (the
// engine's generator).
int KStormRand();
