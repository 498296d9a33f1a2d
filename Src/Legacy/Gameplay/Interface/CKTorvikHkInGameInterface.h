#pragma once

#include "Legacy/Gameplay/Interface/CKTorvikHkInterface.h"

#include <cstdint>

class CBillboardList2d;
class CKTorvikGameManager;
class CText2d;
class IKNode2d;

// This game's simpler in-game display hook (2, 99; class word 6338).
class CKTorvikHkInGameInterface : public KTTorvikInterfaceHook<99>
{
};

// Its group (4, 46; class word 2948).
class CKTorvikGrpInGameInterface : public KTTorvikInterfaceGroup<46>
{
};

// Its life (3, 100; class word 6403): each frame the heroes' health as a
// row of billboards that slides in on a change and out after a while (not
// at 5 or less), the money counted in accelerating steps and printed as
// "X%d", and an energy marker that bounces while energy is left. The
// counter text shows "X%d" with the player's timer value while the timer
// runs.
//
// Record: for kind 0 the hook life's first; then, for every kind, the
// members from m_pSpareRef to m_u32ShownMoney in their order (references
// 4 bytes, positions 2 floats, the flag bytes 1 byte each), so that the
// counters are kept in the save image. A step index past the six step
// sizes is read as the last one.
class CKTorvikHkInGameInterfaceLife : public IKHookLife
{
public:
    static constexpr int ClassId = 100;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int StepSizeCount = 6;
    static constexpr std::uint8_t BouncePlus = 1;
    static constexpr std::uint8_t BounceMinus = 255;

    struct SPosition
    {
        float m_fX = 0.0f;
        float m_fY = 0.0f;
    };

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHookLife::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int GetGroupClassId() const override { return CKTorvikGrpInGameInterface::ClassId; }
    // Registers the life; Reset with the same kind on the hook, the health
    // list, the money icon, the energy marker and both texts. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The counter text prints the player's timer value.
    void Start() override;
    void Restart() override {}
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime* a_pTime) override;

    CKTorvikGameManager* m_pGameManager = nullptr;
    IKBaseClass* m_pSpareRef = nullptr;
    CBillboardList2d* m_pHealthIcons = nullptr;
    SPosition m_v2HealthPos;
    IKNode2d* m_pMoneyIcon = nullptr;
    SPosition m_v2MoneyIconPos;
    IKNode2d* m_pEnergyMarker = nullptr;
    SPosition m_v2EnergyPos;
    CText2d* m_pMoneyText = nullptr;
    SPosition m_v2MoneyTextPos;
    CText2d* m_pCounterText = nullptr;
    SPosition m_v2CounterPos;
    float m_fHealthHideDelay = 0.0f;
    float m_fHealthCountdown = 0.0f;
    float m_fSlideInSpeed = 0.0f;
    float m_fHealthSlideOutSpeed = 0.0f;
    std::uint8_t m_bHealthShown = 0;
    std::uint8_t m_bHealthDirty = 0;
    float m_fMoneyHideDelay = 0.0f;
    float m_fMoneyCountdown = 0.0f;
    float m_fMoneySlideInFactor = 0.0f;
    float m_fMoneySlideOutSpeed = 0.0f;
    std::uint8_t m_bMoneyShown = 0;
    std::uint8_t m_bMoneyDirty = 0;
    float m_fStepInterval = 0.0f;
    float m_fStepCountdown = 0.0f;
    std::uint32_t m_au32StepSizes[StepSizeCount] = {};
    std::uint32_t m_u32TicksPerSpeed = 0;
    std::uint32_t m_u32StepIndex = 0;
    std::uint32_t m_u32Ticks = 0;
    std::uint8_t m_u8Kept = 0;
    std::uint32_t m_u32MoneyMax = 0;
    float m_fBounceSpeed = 0.0f;
    float m_fBounceAmplitude = 0.0f;
    std::uint8_t m_u8BounceDir = BouncePlus;
    std::uint32_t m_u32LastHealth = 0;
    std::uint32_t m_u32ShownMoney = 0;

private:
    void UpdateHealth(float a_fDt);
    void UpdateMoney(float a_fDt);
    void UpdateEnergy(float a_fDt);
    void HealthSlideIn(float a_fDt);
    void HealthHide(float a_fDt);
    void MoneySlideIn(float a_fDt);
    void MoneyHide(float a_fDt);
    void StepMoney(std::uint32_t a_uMoney);
    void PrintMoney();
};

static_assert(CKTorvikHkInGameInterface::ClassWord == 6338u && CKTorvikGrpInGameInterface::ClassWord == 2948u
              && CKTorvikHkInGameInterfaceLife::ClassWord == 6403u);
