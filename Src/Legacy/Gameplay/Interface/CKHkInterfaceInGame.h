#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceBase.h"

#include <cstdint>

class CAnimatedNode;
class CAnimationDictionary;
class CKSoundDictionaryID;
class CKTorvikPlayer;
class CSGLeaf;
class CText2d;
class INodeFx;

// The in-game display (2, 132; screen 9): what the heroes see over the level
// while they play. Eleven elements (health, energy, money, collectibles,
// timer, power gauge, spinner, selection icon, hero powers, hint, level item
// counter) each watch one value of the game manager or of the current player
// record, slide in when it changes or an event bit is raised, stay for a
// while and slide out. Each element's state lives in a bit field of
// m_u32ScreenFlags; while the display is hidden for the pause the states
// are kept in m_u32SavedStates.
//
// The game manager drives it: UpdateScreen each frame while it is the
// current screen, ResetDisplay after a level restart, and the four hide and
// show operations for the pause (manager flag bit 20) and for cinematics
// (bit 28). Icons, gauges and the effects are scene nodes placed in the
// unit square of the 2D layer (x, y of their position row); texts and the
// boxes behind them are 2D nodes.
//
// Level record (kind 0), after the base's: the thirty health icons and the
// loss effect; money icon, energy bar, level item icon; spinner and its
// effect; power frame and its effect; fifteen selection icons, halo and
// effect; hero powers panel and its four effects; the seven texts; the
// sound list; the thirteen text variables; the thirteen hint values; a kept
// word; the tuning blocks (general 9 floats, health 11, energy 5, power 6,
// the shake count byte, spinner 2, counters 11, hint 2, selection 5, hero
// powers 2, level item 5); the two gauges with their animations; the seven
// boxes; collectible and timer icons; the collectible wobble amplitude and
// speed; a kept word; the collectible and timer box x. Every Load sets the
// screen id to 9.
class CKHkInterfaceInGame : public CKHkInterfaceBase
{
public:
    static constexpr int ClassId = 132;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    static constexpr int LifeIconCount = 30;
    static constexpr int LifeIconsPerRow = 5;
    static constexpr int SelectIconCount = 15;
    static constexpr int NoSelectIcon = 15;
    static constexpr int HeroPowerCount = 4;
    static constexpr int TextCount = 7;
    static constexpr int HintValueCount = 13;
    static constexpr int NoHint = 14;
    static constexpr int LevelWithItems = 6;

    // The texts and the boxes behind them (the record's order; the seventh
    // box stands behind the hero powers, the seventh text is the message).
    enum EText : int
    {
        TextMoney = 0,
        TextCollect,
        TextTimer,
        TextHint,
        TextSelect,
        TextLevelItem,
        TextMessage,
        BoxPower = TextMessage
    };
    // The localisation variables m_ai32TextVars names (words 7 to 12: the
    // level item total variable of levels 1 to 6).
    enum EVariable : int
    {
        VarMoney = 0,
        VarTimer,
        VarCollect,
        VarSelect,
        VarCollectTarget,
        VarLevelItems,
        VarLevelItemTotal,
        VarFirstLevelTotal
    };
    // The element fields of m_u32ScreenFlags: shift and width.
    enum EElement : int
    {
        ElementHealth = 0,
        ElementMoney,
        ElementCollect,
        ElementTimer,
        ElementPower,
        ElementEnergy,
        ElementSelect,
        ElementHeroPowers,
        ElementHint,
        ElementSpinner,
        ElementLevelItem,
        ElementShake,
        ElementCount
    };
    // The power gauge's states (three bits).
    enum EPowerState : std::uint32_t
    {
        PowerHidden = 0,
        PowerSlidingIn,
        PowerFilling,
        PowerSlidingOut,
        PowerMode
    };
    // Bits of m_u32Pulses.
    static constexpr std::uint32_t PulseSelectShown = 1u << 0;
    static constexpr std::uint32_t PulseMoneyIcon = 1u << 2;
    static constexpr std::uint32_t PulseTimerIcon = 1u << 3;
    static constexpr std::uint32_t PulseCollectSettled = 1u << 29;
    // The flag the display puts on its effect nodes.
    static constexpr std::uint16_t EffectNodeFlag = 0x200;
    static constexpr std::uint32_t MoneyTextColour = 0xFFFFFCECu;
    static constexpr std::uint32_t CollectTextColour = 0xFF93DCFFu;

    // The screen sounds, by number.
    enum ESound : int
    {
        SoundLowEnergy = 0,
        SoundCollectTarget,
        SoundPowerModeOn,
        SoundPowerModeOff,
        SoundCollectDrain,
        SoundSelectUsed,
        SoundSelectShown,
        SoundPowerUp,
        SoundPowerDown
    };

    // The tuning words.
    enum EGeneral : int
    {
        GenMoneyIconScale = 0,
        GenHealthIconScale,
        GenPowerFrameScale,
        GenKept3,
        GenSpinnerScale,
        GenKept5,
        GenSmallIconScale,
        GenKept7,
        GenKept8,
        GeneralWords
    };
    enum EHealth : int
    {
        HealthSlideSpeed = 0,
        HealthDisplayTime,
        HealthShakeAngle,
        HealthShownY,
        HealthPopSpeed,
        HealthPopScale,
        HealthShakeDuration,
        HealthWobbleAmpX,
        HealthWobbleAmpY,
        HealthWobbleSpeedX,
        HealthWobbleSpeedY,
        HealthWords
    };
    enum EEnergy : int
    {
        EnergySlideSpeed = 0,
        EnergyTurnFactor,
        EnergyShownY,
        EnergyBlinkPeriod,
        EnergyLowPercent,
        EnergyWords
    };
    enum EPower : int
    {
        PowerSlideSpeed = 0,
        PowerHoldTime,
        PowerFillSpeed,
        PowerShakeAmplitude,
        PowerShakeSpeed,
        PowerRestX,
        PowerWords
    };
    enum ESpinner : int
    {
        SpinnerKept = 0,
        SpinnerDuration,
        SpinnerWords
    };
    enum ECounters : int
    {
        CountSlideSpeed = 0,
        CountDisplayTime,
        CountMoneyIconY,
        CountMoneyBoxY,
        CountCollectTextX,
        CountTimerTextX,
        CountIconTurnSpeed,
        CountBlinkPeriod,
        CountTimerLowPercent,
        CountPulseSpeed,
        CountPulseScale,
        CounterWords
    };
    enum EHint : int
    {
        HintSlideSpeed = 0,
        HintX,
        HintWords
    };
    enum ESelect : int
    {
        SelectSlideSpeed = 0,
        SelectDisplayTime,
        SelectWobbleSpeed,
        SelectWobbleAmplitude,
        SelectX,
        SelectWords
    };
    enum EHeroPowers : int
    {
        HeroPowersSlideSpeed = 0,
        HeroPowersX,
        HeroPowersWords
    };
    enum ELevelItem : int
    {
        LevelItemSlideSpeed = 0,
        LevelItemDisplayTime,
        LevelItemIconY,
        LevelItemTextY,
        LevelItemTurnSpeed,
        LevelItemWords
    };

    // A value moving towards a target (positions, scales, angles, fills).
    struct SApproach
    {
        float m_fCurrent = 0.0f;
        float m_fTarget = 0.0f;
        float m_fSpeed = 0.0f;
        // One step of speed x dt towards the target, taking it exactly when
        // the step reaches or passes it; true when current equals target.
        bool Step(float a_fDt);
        bool Arrived() const { return m_fCurrent == m_fTarget; }
    };
    // A phase that moves by speed x dt in its direction and turns at its
    // bounds.
    struct SWobble
    {
        float m_fPhase = 0.0f;
        float m_fDirection = 1.0f;
        void Reset()
        {
            m_fPhase = 0.0f;
            m_fDirection = 1.0f;
        }
        void Step(float a_fSpeed, float a_fDt, float a_fLow, float a_fHigh);
    };

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKHkInterfaceBase::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // The base's; then, unless the kind is 4, 5 or 6, the texts, the boxes,
    // the two gauge animations and the sound list with the same kind.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Effect nodes flagged, spinner effect and power frame effect placed, the
    // saved states cleared, the collectible wobble at speed 35 and amplitude
    // 20. 1.
    int Prepare(int a_iKind) override;
    void Enter() override;
    void ResetDisplay() override;
    void Leave() override;
    void UpdateScreen(IKTime* a_pTime) override;

    // What the game manager calls directly.
    void HideForCinematic();
    void ShowAfterCinematic();
    void HideForPause();
    void RestoreAfterPause();

    // The value of the current hint index (none: false; the table holds
    // indexes 0 to 12).
    bool GetHintValue(std::int32_t* a_piValue) const;

    // The element fields of m_u32ScreenFlags and m_u32SavedStates.
    std::uint32_t GetState(EElement a_eElement) const;
    void SetState(EElement a_eElement, std::uint32_t a_uState);
    std::uint32_t GetSaved(EElement a_eElement) const;
    void SetSaved(EElement a_eElement, std::uint32_t a_uState);

    // Screen sound n: its play state refreshed; when it is not playing, it
    // is placed at the leader and played with the flag as its loop byte.
    void PlayScreenSound(int a_iSound, bool a_bLoop);
    // Stops sound 0 when it plays.
    void StopScreenSound();

    // ------------------------------------------------------------- record
    CSGLeaf* m_apLifeIcons[LifeIconCount] = {};
    INodeFx* m_pLifeLossFx = nullptr;
    CSGLeaf* m_pMoneyIcon = nullptr;
    CSGLeaf* m_pEnergyBar = nullptr;
    CSGLeaf* m_pLevelItemIcon = nullptr;
    CSGLeaf* m_pSpinner = nullptr;
    INodeFx* m_pSpinnerFx = nullptr;
    CSGLeaf* m_pPowerFrame = nullptr;
    INodeFx* m_pPowerFrameFx = nullptr;
    CSGLeaf* m_apSelectIcons[SelectIconCount] = {};
    CSGLeaf* m_pSelectHalo = nullptr;
    INodeFx* m_pSelectFx = nullptr;
    CSGLeaf* m_pHeroPowerPanel = nullptr;
    INodeFx* m_apHeroPowerFx[HeroPowerCount] = {};
    CText2d* m_apTexts[TextCount] = {};
    CKSoundDictionaryID* m_pScreenSounds = nullptr;
    std::int32_t m_ai32TextVars[13] = {};
    std::int32_t m_ai32HintValues[HintValueCount] = {};
    std::uint32_t m_u32KeptWordA = 0;
    float m_afGeneral[GeneralWords] = {};
    float m_afHealth[HealthWords] = {};
    float m_afEnergy[EnergyWords] = {};
    float m_afPower[PowerWords] = {};
    std::uint8_t m_u8PowerShakeCount = 0;
    float m_afSpinner[SpinnerWords] = {};
    float m_afCounters[CounterWords] = {};
    float m_afHint[HintWords] = {};
    float m_afSelect[SelectWords] = {};
    float m_afHeroPowers[HeroPowersWords] = {};
    float m_afLevelItem[LevelItemWords] = {};
    CAnimatedNode* m_pPowerGauge = nullptr;
    CAnimationDictionary* m_pPowerGaugeAnim = nullptr;
    CAnimatedNode* m_pPowerGauge2 = nullptr;
    CAnimationDictionary* m_pPowerGauge2Anim = nullptr;
    IKNode2d* m_apBoxes[TextCount] = {};
    CSGLeaf* m_pCollectIcon = nullptr;
    CSGLeaf* m_pTimerIcon = nullptr;
    float m_fCollectWobbleAmplitude = 0.0f;
    float m_fCollectWobbleSpeed = 0.0f;
    std::uint32_t m_u32KeptWordB = 0;
    float m_fCollectBoxX = 0.0f;
    float m_fTimerBoxX = 0.0f;

    // ------------------------------------------------------------ run time
    std::uint32_t m_u32SavedStates = 0;
    std::uint32_t m_u32Pulses = 0;

    // Health.
    SApproach m_oHealthY;
    SApproach m_oHealthPop;
    SWobble m_oHealthWobbleX;
    SWobble m_oHealthWobbleY;
    float m_fHealthCountdown = 0.0f;
    float m_fShakeTimer = 0.0f;
    float m_fShakeDirection = 1.0f;
    std::int32_t m_i32ShownHealth = 0;
    // Energy.
    SApproach m_oEnergyY;
    float m_fEnergyBlink = 0.0f;
    // Money (the text's y, the icon's y, the icon's pulse).
    SApproach m_oMoneyTextY;
    SApproach m_oMoneyIconY;
    SApproach m_oMoneyPulse;
    float m_fMoneyCountdown = 0.0f;
    std::uint32_t m_u32ShownMoney = 0;
    std::uint32_t m_u32LastMoney = 0;
    // Collectibles.
    SApproach m_oCollectTextX;
    SApproach m_oCollectIconX;
    SWobble m_oCollectWobble;
    CKColourFader m_oCollectFlash;
    float m_fCollectCountdown = 0.0f;
    std::uint32_t m_u32ShownCollect = 0;
    bool m_bCollectFlash = false;
    // Timer.
    SApproach m_oTimerTextX;
    SApproach m_oTimerPulse;
    float m_fTimerBlink = 0.0f;
    std::uint32_t m_u32ShownTimer = 0;
    // Selection.
    SApproach m_oSelectX;
    SWobble m_oSelectWobble;
    float m_fSelectCountdown = 0.0f;
    std::int32_t m_i32SelectIcon = NoSelectIcon;
    bool m_bSelectReleased = false;
    // Hero powers.
    SApproach m_oHeroPowersY;
    std::uint32_t m_u32ShownPower = 0;
    // Hint.
    SApproach m_oHintX;
    // Level item counter.
    SApproach m_oLevelItemY;
    float m_fLevelItemCountdown = 0.0f;
    std::int32_t m_i32ShownLevelItems = -1;
    // Power gauge and its shake.
    SApproach m_oPowerX;
    SApproach m_oPowerFill;
    SApproach m_oShakeX;
    float m_fPowerHold = 0.0f;
    std::uint32_t m_u32LastPowerCounter = 0;
    std::uint32_t m_u32ShakeLeft = 0;
    int m_iShakeStep = 0;
    float m_fShakeSpeed = 0.0f;
    // Spinner.
    SApproach m_oSpinnerAngle;
    float m_fSpinnerCountdown = 0.0f;

private:
    // The current player record and this game's manager (null without).
    CKTorvikPlayer* Player() const;
    // Every element hidden (nodes, texts, boxes, effects) and its state 0.
    void HideAll();
    // The layout of Enter.
    void PlaceAll();
    // The level item count of the current level and the total variable of
    // that level (levels 1 to 6 only; none otherwise).
    bool LevelItemValues(std::int32_t* a_piCount, std::int32_t* a_piTotal) const;
    void SetVariable(EVariable a_eVariable, std::int32_t a_iValue) const;
    // The shown parts of each element, for the hide and show operations.
    void ShowPowerNodes(bool a_bShown);
    void ShowSelectNodes(bool a_bShown, bool a_bAllIcons);
    void ShowHeroPowerNodes(bool a_bShown);
    void ShowTextAndBox(EText a_eText, bool a_bShown);
    void HideLifeIcons();
    void ShowAfter(bool a_bFromPause);

    // The elements (CKHkInterfaceInGameElements.cpp).
public:
    // The health icons laid out for the current health.
    void LayoutHealth();
private:
    void UpdateHealth(float a_fDt);
    void StartShake(std::int32_t a_iHealth);
    void ShakeStep(float a_fDt);
    void ScaleLifeIcons();
    void UpdateEnergy(float a_fDt);
    void UpdateMoney(float a_fDt);
    void UpdateCollect(float a_fDt);
    void UpdateTimer(float a_fDt);
    void UpdateSelect(float a_fDt);
    void UpdateHeroPowers(float a_fDt);
    void UpdateHint(float a_fDt);
    void UpdateLevelItem(float a_fDt);
    void UpdatePower(float a_fDt);
    void UpdatePowerShake(float a_fDt);
    void StartPowerShake(std::uint32_t a_uShake, std::uint32_t a_uCount, float a_fSpeed);
    void EnterPowerMode();
    void UpdateSpinner(float a_fDt);
    void PlacePowerNodes(float a_fX);
    void PulseStep(CSGLeaf* a_pIcon, SApproach& a_rPulse, std::uint32_t a_uBit, float a_fBase, float a_fDt);
    // An icon pulse from its base scale to base x the pulse factor and back.
    void StartPulse(SApproach& a_rPulse, std::uint32_t a_uBit, float a_fBase);
    void SizeBox(EText a_eText);
    void PlaceTextAndBox(EText a_eText, float a_fX, float a_fY, float a_fBoxX, float a_fBoxY);
};

static_assert(CKHkInterfaceInGame::ClassWord == 8450u);
