// The eleven elements of the in-game display, each a small state machine in
// its field of the screen flags, run in UpdateScreen's order.

#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceInGame.h"
#include "Legacy/Gameplay/Interface/KInGameDisplayNodes.h"
#include "Legacy/Gameplay/Interface/KInterfaceHelpers.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Effects/INodeFx.h"
#include "Legacy/Scene/Ui2d/IKText2d.h"

#include <cmath>
#include <cstdlib>

namespace
{
using Display = CKHkInterfaceInGame;
using Manager = CKTorvikGameManager;

// Brings health, energy, money, quest count, timer, selection, held power, hint, level items and
// power gauge on and off the screen as the game's values change. The usual round is 0 hidden, 1
// sliding in, 2 resting, 3 sliding out, and a call does one frame's share of it. Changes are found
// by comparing the manager's or player's value with a remembered one, so the remembered value must
// be overwritten after the comparison. The elements also touch each other: money pulses the timer
// icon, the quest dims the money text, and the power gauge waits for the spinner it started.
const GfxVector3 s_vElementAxisX{1.0f, 0.0f, 0.0f};
// Most icons spin or sway about Y; the X axis serves the health shake, one half of the health
// wobble and the quest icon once its target is reached.
const GfxVector3 s_vElementAxisY{0.0f, 1.0f, 0.0f};
constexpr float ElementPi = 3.14159265358979f;
// Added to the text's width when a box is sized, so the box stays wider than its text by the same
// amount for short and long values.
constexpr float ElementBoxMargin = 0.075f;
// The spinner swings between these two angles. At 25 per second the 50 between them take two
// seconds one way.
constexpr float ElementSpinnerLow = 155.0f;
constexpr float ElementSpinnerHigh = 205.0f;
constexpr float ElementSpinnerSpeed = 25.0f;
// Shared by the dimmed life icons and by the money text while a coin quest runs; 255 restores full
// strength.
constexpr std::uint8_t ElementDimAlpha = 80;
// Depth given to the dimmed life icons; the bright ones are placed at 0, so the two kinds do not
// share a depth where they overlap.
constexpr float ElementDimZ = 0.008f;

// The displayed value one step nearer to the real one: a tenth of the
// difference (at least 1), never past it.
std::uint32_t ElementCountStep(std::uint32_t a_uShown, std::uint32_t a_uReal)
{
    if (a_uShown == a_uReal)
        return a_uShown;
    const std::uint32_t uDiff = a_uShown < a_uReal ? a_uReal - a_uShown : a_uShown - a_uReal;
    // The product is taken in 64 bits because ten times a large 32-bit difference would wrap.
    std::uint32_t uStep = std::uint32_t(std::uint64_t(uDiff) * 10u / 100u);
    // Differences below 10 round down to a step of 0, which would leave the shown value stuck
    // short of the real one.
    if (uStep == 0)
        uStep = 1;
    return a_uShown < a_uReal ? a_uShown + uStep : a_uShown - uStep;
}

// Whether value * 100 lies below percent * of (as floats).
bool ElementBelowPercent(float a_fValue, float a_fPercent, float a_fOf)
{
    return a_fValue * 100.0f < a_fPercent * a_fOf;
}

float ElementTextHeight(CText2d* a_pText)
{
    return KDisplayHeight2d(a_pText);
}
} // namespace

// ------------------------------------------------------------- helpers

void CKHkInterfaceInGame::PlaceTextAndBox(EText a_eText, float a_fX, float a_fY, float a_fBoxX, float a_fBoxY)
{
    KDisplayPlace2d(m_apTexts[a_eText], a_fX, a_fY);
    KDisplayPlace2d(m_apBoxes[a_eText], a_fX + a_fBoxX, a_fY + a_fBoxY);
}

// Call this after the text's variable has been set, since the width is measured from the text as
// it now stands.
void CKHkInterfaceInGame::SizeBox(EText a_eText)
{
    KDisplayWidenBox(m_apBoxes[a_eText], KDisplayWidth2d(m_apTexts[a_eText]) + ElementBoxMargin);
}

void CKHkInterfaceInGame::PulseStep(CSGLeaf* a_pIcon, SApproach& a_rPulse, std::uint32_t a_uBit, float a_fBase,
                                    float a_fDt)
{
    if (!(m_u32Pulses & a_uBit))
        return;
    if (a_rPulse.Step(a_fDt))
    {
        if (a_rPulse.m_fTarget == a_fBase)
            m_u32Pulses &= ~a_uBit;
        else
            a_rPulse.m_fTarget = a_fBase;
    }
    // Also runs on the frame that clears the bit, so the icon is left at the base scale and not
    // slightly above it.
    KDisplayIconScale(a_pIcon, a_rPulse.m_fCurrent);
}

// Starts again from the base even when a pulse is already running, so quick changes restart the
// swell and do not add up. The owning element has to call PulseStep for it to move.
void CKHkInterfaceInGame::StartPulse(SApproach& a_rPulse, std::uint32_t a_uBit, float a_fBase)
{
    a_rPulse = {a_fBase, a_fBase * m_afCounters[CountPulseScale], m_afCounters[CountPulseSpeed]};
    m_u32Pulses |= a_uBit;
}

// --------------------------------------------------------------- health

void CKHkInterfaceInGame::LayoutHealth()
{
    const CKTorvikPlayer* pPlayer = Player();
    const int iHealth = pPlayer ? pPlayer->m_u8Health : 0;
    const int iRow = iHealth / LifeIconsPerRow;
    const int iColumn = iHealth % LifeIconsPerRow;
    // Health that ends exactly on a row boundary belongs to the row just completed: two full rows
    // give iRow 2 but iCurrent 1. At zero health this is -1, which the loop below guards against.
    const int iCurrent = iColumn == 0 ? iRow - 1 : iRow;
    const float fY = m_oHealthY.m_fCurrent;
    auto Place = [&](int a_iIcon, float a_fZ, std::uint8_t a_uAlpha) {
        // Lets the loops below ask for rows that the icon array may not hold.
        if (a_iIcon < 0 || a_iIcon >= LifeIconCount)
            return;
        CSGLeaf* pIcon = m_apLifeIcons[a_iIcon];
        KDisplayShow(pIcon, true);
        KDisplayPlace(pIcon, KDisplayPosition(pIcon).x, fY, a_fZ);
        KDisplaySetSubAlpha(pIcon, a_uAlpha);
    };
    HideLifeIcons();
    // The hidden icons are moved too, so an icon shown later in the slide is already at the right
    // height.
    for (CSGLeaf* pIcon : m_apLifeIcons)
        KDisplaySetY(pIcon, fY);
    // Dimmed full-row icons go down first, from row 2 to the current row, as the empty places
    // still to be filled. The bright icons that follow must come after them, because a row that is
    // complete uses the same icon and has to overwrite its dimmed setting.
    if (iHealth <= 14)
        for (int r = 2; r >= iCurrent && r >= 0; --r)
            Place(r * LifeIconsPerRow, ElementDimZ, ElementDimAlpha);
    else
        for (int r = 0; r <= 2; ++r)
            Place(r * LifeIconsPerRow, 0.0f, 255);
    for (int r = 0; r < iRow && r * LifeIconsPerRow < LifeIconCount; ++r)
        Place(r * LifeIconsPerRow, 0.0f, 255);
    if (iColumn != 0)
        Place(iRow * LifeIconsPerRow + iColumn, 0.0f, 255);
}

void CKHkInterfaceInGame::ScaleLifeIcons()
{
    for (CSGLeaf* pIcon : m_apLifeIcons)
        KDisplayIconScale(pIcon, m_afGeneral[GenHealthIconScale]);
}

// Compares the new health with m_i32ShownHealth to choose the direction, so it must run before
// that field is updated. A loss shakes with sign -1 and a gain, or no change, with +1.
void CKHkInterfaceInGame::StartShake(std::int32_t a_iHealth)
{
    m_fShakeTimer = m_afHealth[HealthShakeDuration];
    if (a_iHealth < m_i32ShownHealth)
    {
        m_fShakeDirection = -1.0f;
        // The icon at the new health's index marks where the loss shows. Zero health has no
        // partial icon, so no effect is placed for it.
        if (a_iHealth > 0 && a_iHealth < LifeIconCount && m_apLifeIcons[a_iHealth])
        {
            const GfxVector3 v = KDisplayPosition(m_apLifeIcons[a_iHealth]);
            KDisplayPlace(m_pLifeLossFx, v.x, v.y, v.z);
            KDisplayFxActive(m_pLifeLossFx, true);
        }
    }
    else
        m_fShakeDirection = 1.0f;
}

// Turns the current row's icons by an angle that dies away as the timer runs out. Called while the
// display slides in and while it rests; the timer is shared by both, so a shake begun during the
// slide continues without a jump.
void CKHkInterfaceInGame::ShakeStep(float a_fDt)
{
    if (m_fShakeTimer <= 0.0f)
        return;
    m_fShakeTimer = m_fShakeTimer > a_fDt ? m_fShakeTimer - a_fDt : 0.0f;
    const CKTorvikPlayer* pPlayer = Player();
    const int iHealth = pPlayer ? pPlayer->m_u8Health : 0;
    // At full health nothing is turned, but the timer has already been counted down above, so the
    // resting state still gets its pulsing back in time.
    if (!pPlayer || iHealth >= 5 * pPlayer->m_u8Hearts)
        return;
    const float fDuration = m_afHealth[HealthShakeDuration];
    const float fRatio = fDuration > 0.0f ? m_fShakeTimer / fDuration : 0.0f;
    // The cube makes the swing fade quickly: with half the time left an eighth of the angle
    // remains. HealthShakeAngle is in whole turns, so a setting of 1 gives 45 degrees at that
    // moment once converted below.
    const float fRadians = m_afHealth[HealthShakeAngle] * 2.0f * ElementPi * fRatio * fRatio * fRatio * m_fShakeDirection;
    const int iColumn = iHealth % LifeIconsPerRow;
    // Same rule as in LayoutHealth: on an exact boundary the row just completed is shaken. Zero
    // health gives row -1, whose icons the index test skips.
    const int iRow = iColumn == 0 ? iHealth / LifeIconsPerRow - 1 : iHealth / LifeIconsPerRow;
    const float fScale = m_afGeneral[GenHealthIconScale];
    for (int i = 0; i < LifeIconsPerRow; ++i)
    {
        const int iIcon = iRow * LifeIconsPerRow + i;
        if (iIcon < 0 || iIcon >= LifeIconCount)
            continue;
        KDisplayIconScale(m_apLifeIcons[iIcon], fScale);
        KDisplayTurn(m_apLifeIcons[iIcon], fRadians * 180.0f / ElementPi, s_vElementAxisX);
    }
}

// Runs the health display. FlagRestarted is the request to show a change, and states 0 and 2
// consume it; one that arrives while sliding stays set until one of those states is reached.
void CKHkInterfaceInGame::UpdateHealth(float a_fDt)
{
    CKTorvikGameManager* pManager = GetGameManager();
    const CKTorvikPlayer* pPlayer = Player();
    if (!pManager || !pPlayer)
        return;
    std::uint32_t& rFlags = pManager->m_u32GameFlags;
    const bool bAlways = (rFlags & Manager::FlagAction15) != 0;
    const std::int32_t iHealth = pPlayer->m_u8Health;
    const std::int32_t iMax = 5 * pPlayer->m_u8Hearts;
    // Height plus 1.0 is the off-screen position, used as the start of the slide in and the end of
    // the slide out.
    const float fHidden = KDisplayHeight(m_apLifeIcons[0]) + 1.0f;
    auto SetY = [&] {
        for (CSGLeaf* pIcon : m_apLifeIcons)
            KDisplaySetY(pIcon, m_oHealthY.m_fCurrent);
    };
    switch (GetState(ElementHealth))
    {
    case 0:
        if (!(rFlags & (Manager::FlagBit6 | Manager::FlagRestarted | Manager::FlagAction15)))
            return;
        rFlags &= ~Manager::FlagRestarted;
        m_oHealthY = {fHidden, m_afHealth[HealthShownY], m_afHealth[HealthSlideSpeed]};
        ScaleLifeIcons();
        LayoutHealth();
        // With FlagBit6 set the icons come in without a shake unless health has fallen since it
        // was last shown and is not at its maximum.
        if (!(rFlags & Manager::FlagBit6) || (iHealth < m_i32ShownHealth && iHealth != iMax))
            StartShake(iHealth);
        // Stored after StartShake, which needs the old value to tell a loss from a gain.
        m_i32ShownHealth = iHealth;
        SetState(ElementHealth, 1);
        return;
    case 1:
    {
        const bool bArrived = m_oHealthY.Step(a_fDt);
        SetY();
        ShakeStep(a_fDt);
        if (!bArrived)
            return;
        m_fHealthCountdown = m_afHealth[HealthDisplayTime];
        m_oHealthPop = {1.0f, m_afHealth[HealthPopScale], m_afHealth[HealthPopSpeed]};
        m_oHealthWobbleX.Reset();
        m_oHealthWobbleY.Reset();
        // Health may have changed during the slide, so the icons are laid out again before the
        // resting state begins.
        LayoutHealth();
        SetState(ElementHealth, 2);
        return;
    }
    case 2:
    {
        // Zero both now and when last shown ends the display at once, without the slide out.
        if (iHealth <= 0 && m_i32ShownHealth <= 0)
        {
            SetState(ElementHealth, 0);
            return;
        }
        // FlagBit6 freezes the countdown, so the icons stay up as long as it is set.
        if (!(rFlags & Manager::FlagBit6))
            m_fHealthCountdown -= a_fDt;
        // Must follow the subtraction: refilling each frame keeps the countdown from expiring
        // while the display is forced on or health is 5 or less.
        if (bAlways || iHealth <= 5)
            m_fHealthCountdown = m_afHealth[HealthDisplayTime];
        const float fScale = m_afGeneral[GenHealthIconScale];
        // The limits are not symmetric: an amplitude of 2 gives a range from -2 to 6.
        m_oHealthWobbleX.Step(m_afHealth[HealthWobbleSpeedX], a_fDt, -m_afHealth[HealthWobbleAmpX],
                              3.0f * m_afHealth[HealthWobbleAmpX]);
        m_oHealthWobbleY.Step(m_afHealth[HealthWobbleSpeedY], a_fDt, -m_afHealth[HealthWobbleAmpY],
                              3.0f * m_afHealth[HealthWobbleAmpY]);
        for (CSGLeaf* pIcon : m_apLifeIcons)
        {
            KDisplayIconScale(pIcon, fScale);
            KDisplayTurn(pIcon, m_oHealthWobbleX.m_fPhase, s_vElementAxisX);
            KDisplayTurn(pIcon, m_oHealthWobbleY.m_fPhase, s_vElementAxisY);
        }
        // The pop and the shake both set icon scales, so the pop waits until the shake timer has
        // run out.
        if (m_fShakeTimer <= 0.0f)
        {
            // Reaching one end swaps the target, so the scale keeps beating between 1 and
            // HealthPopScale.
            if (m_oHealthPop.Step(a_fDt))
                m_oHealthPop.m_fTarget = m_oHealthPop.m_fTarget == 1.0f ? m_afHealth[HealthPopScale] : 1.0f;
            const int iColumn = iHealth % LifeIconsPerRow;
            const int iRow = iColumn == 0 ? iHealth / LifeIconsPerRow - 1 : iHealth / LifeIconsPerRow;
            // In a partly filled row both the partial icon and the dimmed full-row icon behind the
            // count beat together. On an exact boundary the first index belongs to the next, empty
            // row, and the last condition drops it, leaving the icon of the completed row.
            for (int iIcon : {iHealth / LifeIconsPerRow * LifeIconsPerRow + iColumn, iRow * LifeIconsPerRow})
                if (iIcon >= 0 && iIcon < LifeIconCount && (iColumn != 0 || iIcon == iRow * LifeIconsPerRow))
                    KDisplayIconScale(m_apLifeIcons[iIcon], fScale * m_oHealthPop.m_fCurrent);
        }
        else
            ShakeStep(a_fDt);
        if (rFlags & Manager::FlagRestarted)
        {
            rFlags &= ~Manager::FlagRestarted;
            // Read before m_i32ShownHealth is overwritten three lines on; afterwards the two would
            // always be equal.
            const bool bFell = iHealth < m_i32ShownHealth;
            if (iHealth != iMax)
                StartShake(iHealth);
            m_i32ShownHealth = iHealth;
            m_fHealthCountdown = m_afHealth[HealthDisplayTime];
            LayoutHealth();
            const int iColumn = iHealth % LifeIconsPerRow;
            const int iPrevious = (iHealth / LifeIconsPerRow - 1) * LifeIconsPerRow;
            // Column 1 means a new row has just been started. The icon of the row before was the
            // one beating, so it is put back to its normal size and does not stay enlarged.
            if (iColumn == 1 && iPrevious >= 0 && iPrevious < LifeIconCount)
                KDisplayIconScale(m_apLifeIcons[iPrevious], fScale);
            // A loss that lands on a complete row cancels the shake that StartShake has just
            // begun.
            if (iColumn == 0 && bFell)
                m_fShakeTimer = 0.0f;
        }
        if (m_fHealthCountdown > 0.0f)
            return;
        // The beat may stop at any size, so the scale is reset before the icons slide away.
        for (CSGLeaf* pIcon : m_apLifeIcons)
            KDisplayIconScale(pIcon, fScale);
        m_oHealthY.m_fTarget = fHidden;
        m_oHealthY.m_fCurrent = m_afHealth[HealthShownY];
        SetState(ElementHealth, 3);
        return;
    }
    default:
        // Turns the slide round by changing the target alone. The current height is kept, so the
        // icons come back from where they are.
        if (bAlways)
        {
            m_oHealthY.m_fTarget = m_afHealth[HealthShownY];
            SetState(ElementHealth, 1);
            return;
        }
        m_oHealthY.m_fTarget = fHidden;
        const bool bArrived = m_oHealthY.Step(a_fDt);
        SetY();
        if (!bArrived)
            return;
        HideLifeIcons();
        SetState(ElementHealth, 0);
        return;
    }
}

// --------------------------------------------------------------- energy

void CKHkInterfaceInGame::UpdateEnergy(float a_fDt)
{
    const CKTorvikGameManager* pManager = GetGameManager();
    const CKTorvikPlayer* pPlayer = Player();
    if (!pManager || !pPlayer)
        return;
    const float fEnergy = float(pPlayer->m_u32Energy);
    const float fMax = float(pManager->m_oDisplay.m_u32EnergyMax);
    const float fFactor = m_afEnergy[EnergyTurnFactor];
    // Turn speed in proportion to the fill: 50 of 100 with a factor of 90 gives 45 per second. A
    // maximum of 0 would divide by zero, so the speed is then 0.
    const float fRate = fMax > 0.0f ? fEnergy * fFactor / fMax : 0.0f;
    const float fBelow = -2.0f * KDisplayHeight(m_pEnergyBar);
    switch (GetState(ElementEnergy))
    {
    case 0:
        if (fEnergy <= 0.0f)
            return;
        m_oEnergyY = {fBelow, m_afEnergy[EnergyShownY], m_afEnergy[EnergySlideSpeed]};
        KDisplaySetY(m_pEnergyBar, m_oEnergyY.m_fCurrent);
        KDisplayShow(m_pEnergyBar, true);
        SetState(ElementEnergy, 1);
        return;
    case 1:
    {
        const bool bArrived = m_oEnergyY.Step(a_fDt);
        KDisplaySetY(m_pEnergyBar, m_oEnergyY.m_fCurrent);
        KDisplayTurn(m_pEnergyBar, fRate * a_fDt, s_vElementAxisY);
        if (!bArrived)
            return;
        m_fEnergyBlink = m_afEnergy[EnergyBlinkPeriod];
        SetState(ElementEnergy, 2);
        return;
    }
    case 2:
        // Energy above the maximum would push the rate past the factor; the smaller of the two
        // caps it.
        KDisplayTurn(m_pEnergyBar, (fFactor < fRate ? fFactor : fRate) * a_fDt, s_vElementAxisY);
        if (ElementBelowPercent(fEnergy, m_afEnergy[EnergyLowPercent], fMax))
        {
            PlayScreenSound(SoundLowEnergy, true);
            m_fEnergyBlink -= a_fDt;
            if (m_fEnergyBlink <= 0.0f)
            {
                m_fEnergyBlink = m_afEnergy[EnergyBlinkPeriod];
                KDisplayToggle(m_pEnergyBar);
            }
        }
        else
        {
            // The blink may have left the bar hidden when energy climbs back over the limit, so it
            // is shown again here.
            KDisplayShow(m_pEnergyBar, true);
            StopScreenSound();
        }
        // Stands after the low-energy branch on purpose: with a positive limit and maximum, zero
        // energy also passes that test, which can start the sound and hide the bar. Both are
        // undone here before the slide out.
        if (fEnergy <= 0.0f)
        {
            m_oEnergyY.m_fTarget = fBelow;
            m_oEnergyY.m_fCurrent = m_afEnergy[EnergyShownY];
            KDisplayShow(m_pEnergyBar, true);
            StopScreenSound();
            SetState(ElementEnergy, 3);
        }
        return;
    default:
        if (m_oEnergyY.Step(a_fDt))
        {
            KDisplayShow(m_pEnergyBar, false);
            SetState(ElementEnergy, 0);
        }
        KDisplaySetY(m_pEnergyBar, m_oEnergyY.m_fCurrent);
        return;
    }
}

// ---------------------------------------------------------------- money

void CKHkInterfaceInGame::UpdateMoney(float a_fDt)
{
    CKTorvikGameManager* pManager = GetGameManager();
    const CKTorvikPlayer* pPlayer = Player();
    if (!pManager || !pPlayer)
        return;
    const std::uint32_t uFlags = pManager->m_u32GameFlags;
    const bool bAlways = (uFlags & Manager::FlagAction15) != 0;
    const bool bCollect = (uFlags & Manager::FlagCoinQuest) != 0;
    const bool bTimer = pPlayer->m_fTimerLeft > 0.0f;
    const std::uint32_t uMoney = pPlayer->m_uMoney;
    CText2d* pText = m_apTexts[TextMoney];
    const float fTextX = pText ? pText->GetX() : 0.88f;
    const float fBoxDx = 0.96f - 0.88f;
    const float fTextOut = ElementTextHeight(pText) + 1.0f;
    const float fIconOut = KDisplayHeight(m_pMoneyIcon) + 1.0f;
    const float fSlide = m_afCounters[CountSlideSpeed];
    const std::uint32_t uState = GetState(ElementMoney);
    auto Place = [&] {
        PlaceTextAndBox(TextMoney, fTextX, m_oMoneyTextY.m_fCurrent, fBoxDx, 0.0f);
        KDisplaySetY(m_pMoneyIcon, m_oMoneyIconY.m_fCurrent);
    };
    auto ShowAll = [&](bool a_bShown) {
        ShowTextAndBox(TextMoney, a_bShown);
        KDisplayShow(m_pMoneyIcon, a_bShown);
    };
    // The icon turns through the slides as well as at rest, so this stands before the switch.
    if (uState != 0)
        KDisplayTurn(m_pMoneyIcon, m_afCounters[CountIconTurnSpeed] * a_fDt, s_vElementAxisY);
    switch (uState)
    {
    case 0:
    {
        // An unchanged amount keeps the counter hidden unless a flag forces it, a coin quest runs
        // or the timer is running.
        if (uMoney == m_u32ShownMoney && !(uFlags & (Manager::FlagAction15 | Manager::FlagCoinQuest | Manager::FlagBit6))
            && !bTimer)
            return;
        // With the quest or timer texts in use the money text starts further out by their heights:
        // 1.1 for its own becomes 1.3 if the two others are 0.1 each.
        float fStart = fTextOut;
        if (bTimer)
            fStart += ElementTextHeight(m_apTexts[TextCollect]) + ElementTextHeight(m_apTexts[TextTimer]);
        else if (bCollect)
            fStart += ElementTextHeight(m_apTexts[TextCollect]);
        m_oMoneyTextY = {fStart, m_afCounters[CountMoneyBoxY], fSlide};
        // The icon comes in from the text's height (it leaves by its own).
        m_oMoneyIconY = {fTextOut, m_afCounters[CountMoneyIconY], fSlide};
        Place();
        ShowAll(true);
        m_u32LastMoney = uMoney;
        SetState(ElementMoney, 1);
        return;
    }
    case 1:
    {
        const bool bText = m_oMoneyTextY.Step(a_fDt);
        const bool bIcon = m_oMoneyIconY.Step(a_fDt);
        Place();
        // Text and icon travel different distances, so both must have arrived before the state
        // changes.
        if (!bText || !bIcon)
            return;
        m_u32Pulses &= ~PulseMoneyIcon;
        // The number jumps to the real amount at the end of the slide. Counting up step by step is
        // for changes that come while the counter rests.
        m_u32ShownMoney = m_u32LastMoney = uMoney;
        SetVariable(VarMoney, std::int32_t(m_u32ShownMoney));
        m_fMoneyCountdown = m_afCounters[CountDisplayTime];
        SetState(ElementMoney, 2);
        return;
    }
    case 2:
    {
        const float fBase = m_afGeneral[GenMoneyIconScale];
        PulseStep(m_pMoneyIcon, m_oMoneyPulse, PulseMoneyIcon, fBase, a_fDt);
        for (EText e : {TextMoney, TextCollect, TextTimer})
            if (m_apTexts[e])
                m_apTexts[e]->Layout();
        if (bAlways)
            m_fMoneyCountdown = m_afHealth[HealthDisplayTime];
        else if (!bCollect && !bTimer && !(uFlags & Manager::FlagBit6))
            m_fMoneyCountdown -= a_fDt;
        // Compares with the last seen amount and not the shown one; otherwise the pulse would
        // restart on every frame of the count.
        if (uMoney != m_u32LastMoney)
        {
            // UpdateTimer plays this pulse when its own element is at rest; here it is just
            // requested.
            if (bTimer)
                StartPulse(m_oTimerPulse, PulseTimerIcon, m_afGeneral[GenSmallIconScale]);
            StartPulse(m_oMoneyPulse, PulseMoneyIcon, fBase);
            m_u32LastMoney = uMoney;
        }
        if (m_u32ShownMoney != uMoney)
        {
            // From 100 to 130 the number goes 103, 105, 107 and so on. The countdown restarts with
            // each step, so the full display time begins once the count has ended.
            m_u32ShownMoney = ElementCountStep(m_u32ShownMoney, uMoney);
            m_fMoneyCountdown = m_afCounters[CountDisplayTime];
        }
        SetVariable(VarMoney, std::int32_t(m_u32ShownMoney));
        SizeBox(TextMoney);
        if (m_fMoneyCountdown > 0.0f)
            return;
        m_u32ShownMoney = uMoney;
        // The way out uses the text's and the icon's own heights, without the extra distance the
        // text may have started with.
        m_oMoneyTextY.m_fTarget = fTextOut;
        m_oMoneyIconY.m_fTarget = fIconOut;
        SetState(ElementMoney, 3);
        return;
    }
    default:
        // Forced on during the slide out: the targets are set back and state 1 finishes the move
        // from the current position.
        if (bAlways)
        {
            m_oMoneyTextY.m_fTarget = m_afCounters[CountMoneyBoxY];
            m_oMoneyIconY.m_fTarget = m_afCounters[CountMoneyIconY];
            ShowAll(true);
            SetState(ElementMoney, 1);
            return;
        }
        {
            const bool bText = m_oMoneyTextY.Step(a_fDt);
            const bool bIcon = m_oMoneyIconY.Step(a_fDt);
            Place();
            if (!bText || !bIcon)
                return;
        }
        ShowAll(false);
        SetState(ElementMoney, 0);
        return;
    }
}

// --------------------------------------------------------- collectibles

void CKHkInterfaceInGame::UpdateCollect(float a_fDt)
{
    CKTorvikGameManager* pManager = GetGameManager();
    if (!pManager)
        return;
    const bool bOn = pManager->GetGameFlag(Manager::FlagCoinQuest);
    const std::uint32_t uCount = pManager->m_oDisplay.m_u32Collected;
    const std::uint32_t uTarget = pManager->m_oDisplay.m_u32CollectTarget;
    CText2d* pText = m_apTexts[TextCollect];
    const float fTextX = m_afCounters[CountCollectTextX];
    const float fBoxDx = m_fCollectBoxX - fTextX;
    const float fTextY = pText ? pText->GetY() : 0.789f;
    const float fScale = m_afGeneral[GenSmallIconScale];
    auto Place = [&] {
        PlaceTextAndBox(TextCollect, m_oCollectTextX.m_fCurrent, fTextY, fBoxDx, 0.0f);
        KDisplaySetX(m_pCollectIcon, m_oCollectIconX.m_fCurrent + fBoxDx - 0.1f);
    };
    // Replaces the top byte, the alpha, and keeps the three colour bytes, so the money text can be
    // dimmed without knowing its colour.
    auto MoneyAlpha = [&](std::uint32_t a_uAlpha) {
        CText2d* pMoney = m_apTexts[TextMoney];
        SetTextColour(pMoney, (GetTextColour(pMoney) & 0x00FFFFFFu) | (a_uAlpha << 24));
    };
    switch (GetState(ElementCollect))
    {
    case 0:
        if (!bOn)
            return;
        // An earlier quest may have ended in the middle of the flash, so the normal colour is
        // restored first.
        SetTextColour(pText, CollectTextColour);
        m_oCollectTextX = {KDisplayWidth2d(pText) + 1.0f, fTextX, m_afCounters[CountSlideSpeed]};
        KDisplayIconScale(m_pCollectIcon, fScale);
        m_oCollectIconX = {KDisplayWidth(m_pCollectIcon) + 1.0f, 0.9f, m_afCounters[CountSlideSpeed]};
        Place();
        ShowTextAndBox(TextCollect, true);
        KDisplayShow(m_pCollectIcon, true);
        SetVariable(VarCollect, std::int32_t(m_u32ShownCollect));
        SetVariable(VarCollectTarget, std::int32_t(uTarget));
        MoneyAlpha(ElementDimAlpha);
        SetState(ElementCollect, 1);
        return;
    case 1:
    {
        const bool bText = m_oCollectTextX.Step(a_fDt);
        const bool bIcon = m_oCollectIconX.Step(a_fDt);
        Place();
        if (!bText || !bIcon)
            return;
        const float fPeriod = 10.0f * m_afCounters[CountBlinkPeriod];
        m_oCollectFlash.m_uCurrent = CollectTextColour;
        m_oCollectFlash.m_uTarget = MoneyTextColour;
        // A whole colour change takes ten blink periods: a period of 0.1 gives a speed of 1. A
        // period of 0 gives no movement in place of a division by zero.
        m_oCollectFlash.m_fSpeed = fPeriod > 0.0f ? 1.0f / fPeriod : 0.0f;
        m_oCollectFlash.m_fRemainder = 0.0f;
        m_bCollectFlash = false;
        m_oCollectWobble.Reset();
        m_u32Pulses &= ~PulseCollectSettled;
        SetState(ElementCollect, 2);
        return;
    }
    case 2:
        if (bOn)
        {
            if (m_u32ShownCollect != uCount)
            {
                m_u32ShownCollect = ElementCountStep(m_u32ShownCollect, uCount);
                m_fCollectCountdown = m_afCounters[CountDisplayTime];
                SetVariable(VarCollect, std::int32_t(m_u32ShownCollect));
                // Sits inside the block for a changed number, so the sound plays on the step that
                // reaches the target and not again on the frames that follow.
                if (m_u32ShownCollect == uTarget)
                {
                    PlayScreenSound(SoundCollectTarget, false);
                    m_bCollectFlash = true;
                }
            }
            const bool bAtTarget = m_u32ShownCollect == uTarget;
            if (bAtTarget && m_bCollectFlash)
            {
                SetTextColour(pText, MoveColorTowards(m_oCollectFlash, a_fDt));
                // Reaching one colour makes the other the target, so the text keeps fading between
                // the two.
                if (m_oCollectFlash.m_uCurrent == m_oCollectFlash.m_uTarget)
                    m_oCollectFlash.m_uTarget =
                        m_oCollectFlash.m_uTarget == MoneyTextColour ? CollectTextColour : MoneyTextColour;
            }
            m_oCollectWobble.Step(m_fCollectWobbleSpeed, a_fDt, -m_fCollectWobbleAmplitude, m_fCollectWobbleAmplitude);
            // The wobble supplies the direction and the icon is turned by this frame's share, not
            // set to the phase.
            const float fStep = m_oCollectWobble.m_fDirection * m_fCollectWobbleSpeed * a_fDt;
            // The icon changes from swaying about Y to swaying about X once the target is reached.
            // Waiting until the phase is within 0.01 of zero makes the change near the rest
            // position; the bit then remembers it as the phase swings out again.
            if (bAtTarget && std::fabs(m_oCollectWobble.m_fPhase) <= 0.01f)
                m_u32Pulses |= PulseCollectSettled;
            if (bAtTarget && (m_u32Pulses & PulseCollectSettled))
                KDisplayTurn(m_pCollectIcon, fStep, s_vElementAxisX);
            else
                KDisplayTurn(m_pCollectIcon, fStep, s_vElementAxisY);
            return;
        }
        // The quest is over. This part runs once a frame until the number is drained, so resetting
        // the scale and the money text's alpha here is repeated harmlessly.
        KDisplayIconScale(m_pCollectIcon, fScale);
        MoneyAlpha(255);
        if (m_u32ShownCollect > 0)
        {
            // Takes off a tenth each frame, at least 1: 50, 45, 41, 37. The drop cannot exceed the
            // number, so the unsigned value ends at exactly 0.
            std::uint32_t uDrop = m_u32ShownCollect / 10u;
            if (uDrop == 0)
                uDrop = 1;
            m_u32ShownCollect -= uDrop;
            SetVariable(VarCollect, std::int32_t(m_u32ShownCollect));
            PlayScreenSound(SoundCollectDrain, false);
            return;
        }
        m_oCollectTextX.m_fTarget = KDisplayWidth2d(pText) + 1.0f;
        m_oCollectIconX.m_fTarget = KDisplayWidth(m_pCollectIcon) + 1.0f;
        SetState(ElementCollect, 3);
        return;
    default:
    {
        const bool bText = m_oCollectTextX.Step(a_fDt);
        const bool bIcon = m_oCollectIconX.Step(a_fDt);
        Place();
        if (!bText || !bIcon)
            return;
        ShowTextAndBox(TextCollect, false);
        KDisplayShow(m_pCollectIcon, false);
        SetState(ElementCollect, 0);
        return;
    }
    }
}

// ---------------------------------------------------------------- timer

void CKHkInterfaceInGame::UpdateTimer(float a_fDt)
{
    const CKTorvikGameManager* pManager = GetGameManager();
    const CKTorvikPlayer* pPlayer = Player();
    if (!pManager || !pPlayer)
        return;
    const float fLeft = pPlayer->m_fTimerLeft;
    const std::uint32_t uValue = pPlayer->m_u32TimerValue;
    // A running quest moves the timer to the other height. As Place runs each frame at rest, the
    // timer changes height if the quest begins or ends in between.
    const float fY = pManager->GetGameFlag(Manager::FlagCoinQuest) ? 0.635f : 0.789f;
    const float fTextX = m_afCounters[CountTimerTextX];
    const float fBoxDx = m_fTimerBoxX - fTextX;
    CText2d* pText = m_apTexts[TextTimer];
    auto Place = [&] {
        PlaceTextAndBox(TextTimer, m_oTimerTextX.m_fCurrent, fY, fBoxDx, 0.0f);
        KDisplayPlace(m_pTimerIcon, m_oTimerTextX.m_fCurrent + fBoxDx - 0.05f, fY + 0.01f);
    };
    switch (GetState(ElementTimer))
    {
    case 0:
        if (!(fLeft > 0.0f) || uValue == 0)
            return;
        m_u32ShownTimer = uValue;
        SetVariable(VarTimer, std::int32_t(uValue));
        m_oTimerTextX = {1.01f, fTextX, m_afCounters[CountSlideSpeed]};
        Place();
        ShowTextAndBox(TextTimer, true);
        KDisplayShow(m_pTimerIcon, true);
        // The box is measured after the value was set above, so it fits the first number at once.
        SizeBox(TextTimer);
        SetState(ElementTimer, 1);
        return;
    case 1:
    {
        const bool bArrived = m_oTimerTextX.Step(a_fDt);
        Place();
        if (!bArrived)
            return;
        // UpdateMoney may have requested a pulse during the slide. Dropping it here keeps an old
        // request from playing with out-of-date values.
        m_u32Pulses &= ~PulseTimerIcon;
        m_fTimerBlink = m_afCounters[CountBlinkPeriod];
        SetState(ElementTimer, 2);
        return;
    }
    case 2:
    {
        const float fBase = m_afGeneral[GenSmallIconScale];
        // Also plays pulses that UpdateMoney started through the shared bit.
        PulseStep(m_pTimerIcon, m_oTimerPulse, PulseTimerIcon, fBase, a_fDt);
        if (fLeft > 0.0f)
        {
            Place();
            if (uValue != m_u32ShownTimer)
            {
                m_u32ShownTimer = uValue;
                SetVariable(VarTimer, std::int32_t(uValue));
                // A new value is shown even if the blink had just hidden the text.
                KDisplayShow2d(pText, true);
                StartPulse(m_oTimerPulse, PulseTimerIcon, fBase);
            }
            // The limit is a share of the whole time: with 20 percent of 60 seconds the text
            // blinks below 12 seconds left.
            if (ElementBelowPercent(fLeft, m_afCounters[CountTimerLowPercent], pManager->m_oDisplay.m_fTimerTotal))
            {
                m_fTimerBlink -= a_fDt;
                if (m_fTimerBlink <= 0.0f)
                {
                    m_fTimerBlink = m_afCounters[CountBlinkPeriod];
                    KDisplayShow2d(pText, !(pText && pText->IsVisible()));
                }
            }
            else
                KDisplayShow2d(pText, true);
        }
        else
        {
            m_oTimerTextX.m_fTarget = KDisplayWidth2d(pText) + 1.0f;
            SetState(ElementTimer, 3);
        }
        KDisplayTurn(m_pTimerIcon, m_afCounters[CountIconTurnSpeed] * a_fDt, s_vElementAxisY);
        SizeBox(TextTimer);
        return;
    }
    default:
    {
        const bool bArrived = m_oTimerTextX.Step(a_fDt);
        Place();
        if (!bArrived)
            return;
        // The icon goes with its text (else it would stay on screen alone).
        ShowTextAndBox(TextTimer, false);
        KDisplayShow(m_pTimerIcon, false);
        m_fTimerBlink = m_afCounters[CountBlinkPeriod];
        SetState(ElementTimer, 0);
        return;
    }
    }
}

// ------------------------------------------------------------ selection

void CKHkInterfaceInGame::UpdateSelect(float a_fDt)
{
    CKTorvikGameManager* pManager = GetGameManager();
    if (!pManager)
        return;
    const bool bHeld = pManager->GetGameFlag(Manager::FlagLevelStart);
    CSGLeaf* pIcon = m_i32SelectIcon >= 0 && m_i32SelectIcon < SelectIconCount ? m_apSelectIcons[m_i32SelectIcon] : nullptr;
    auto TakeCount = [&] {
        SetVariable(VarSelect, std::int32_t(pManager->m_oDisplay.m_u32SelectionCount));
        pManager->m_oDisplay.m_u32SelectionCount = 0;
    };
    auto Place = [&] {
        const float fX = m_oSelectX.m_fCurrent;
        KDisplaySetX(pIcon, fX);
        KDisplaySetX(m_pSelectHalo, fX);
        for (EText e : {TextSelect})
        {
            if (m_apTexts[e])
                KDisplayPlace2d(m_apTexts[e], fX, m_apTexts[e]->GetY());
            if (m_apBoxes[e])
                KDisplayPlace2d(m_apBoxes[e], fX, m_apBoxes[e]->GetY());
        }
    };
    switch (GetState(ElementSelect))
    {
    case 0:
    {
        // The bit keeps a selection that is still marked as shown from being started a second
        // time.
        if (!bHeld || (m_u32Pulses & PulseSelectShown))
            return;
        const int iIcon = pManager->m_u8SelectedIcon;
        // The range test must come first, since the index is used on the array right after it.
        if (iIcon >= NoSelectIcon || !m_apSelectIcons[iIcon])
            return;
        m_i32SelectIcon = iIcon;
        // The lambdas hold pIcon by reference, so it has to be set before Place is called or the
        // previous icon would be moved.
        pIcon = m_apSelectIcons[iIcon];
        m_oSelectX = {KDisplayWidth(pIcon) + 1.0f, m_afSelect[SelectX], m_afSelect[SelectSlideSpeed]};
        Place();
        KDisplayShow(pIcon, true);
        KDisplayShow(m_pSelectHalo, true);
        ShowTextAndBox(TextSelect, true);
        TakeCount();
        m_u32Pulses |= PulseSelectShown;
        m_bSelectReleased = false;
        PlayScreenSound(SoundSelectShown, false);
        SetState(ElementSelect, 1);
        return;
    }
    case 1:
    {
        const bool bArrived = m_oSelectX.Step(a_fDt);
        Place();
        TakeCount();
        if (!bArrived)
            return;
        m_fSelectCountdown = m_afSelect[SelectDisplayTime];
        m_oSelectWobble.Reset();
        SetState(ElementSelect, 2);
        return;
    }
    case 2:
    {
        TakeCount();
        if (bHeld && !m_bSelectReleased)
        {
            const float fAmplitude = m_afSelect[SelectWobbleAmplitude];
            m_oSelectWobble.Step(m_afSelect[SelectWobbleSpeed], a_fDt, -fAmplitude, fAmplitude);
            const float fStep = m_oSelectWobble.m_fDirection * m_afSelect[SelectWobbleSpeed] * a_fDt;
            KDisplayTurn(pIcon, fStep, s_vElementAxisY);
            KDisplayTurn(m_pSelectHalo, fStep, s_vElementAxisY);
        }
        // Clearing the bit makes this run once per release. The countdown is refilled at the same
        // moment, so the icon stays for the full time after the effect starts.
        if (!bHeld && (m_u32Pulses & PulseSelectShown))
        {
            KDisplayFxActive(m_pSelectFx, true);
            m_fSelectCountdown = m_afSelect[SelectDisplayTime];
            PlayScreenSound(SoundSelectUsed, false);
            m_u32Pulses &= ~PulseSelectShown;
            m_bSelectReleased = true;
        }
        // Time runs after the release and not while the flag is held. If the flag returns
        // meanwhile, the icon still leaves, and state 0 can then show a new selection.
        if (m_bSelectReleased)
            m_fSelectCountdown -= a_fDt;
        if (m_fSelectCountdown > 0.0f)
            return;
        m_oSelectX.m_fTarget = KDisplayWidth(pIcon) + 1.0f;
        SetState(ElementSelect, 3);
        return;
    }
    default:
    {
        const bool bArrived = m_oSelectX.Step(a_fDt);
        Place();
        if (!bArrived)
            return;
        const float fScale = m_afGeneral[GenSmallIconScale];
        for (CSGLeaf* pNode : {pIcon, m_pSelectHalo})
        {
            // The wobble is stopped wherever it happened to be; hiding comes first and the scale
            // is set for the next showing.
            KDisplayShow(pNode, false);
            KDisplayIconScale(pNode, fScale);
        }
        ShowTextAndBox(TextSelect, false);
        m_u32Pulses &= ~PulseSelectShown;
        SetState(ElementSelect, 0);
        return;
    }
    }
}

// ---------------------------------------------------------- hero powers

void CKHkInterfaceInGame::UpdateHeroPowers(float a_fDt)
{
    const CKTorvikGameManager* pManager = GetGameManager();
    const CKGrpTrio* pTrio = pManager ? dynamic_cast<const CKGrpTrio*>(pManager->GetHeroesGroup()) : nullptr;
    const bool bHolds = pTrio && pTrio->GetFirstHeroHeldObject();
    const std::uint32_t uPower = bHolds ? std::uint32_t(pTrio->GetFirstHeroHeldPower()) : 0u;
    const bool bFirstActive = pTrio && pTrio->IsFirstHeroActive();
    auto Place = [&] {
        // Despite the Y in its name, this approach drives the horizontal position of panel, box
        // and effects.
        KDisplaySetX(m_pHeroPowerPanel, m_oHeroPowersY.m_fCurrent);
        if (IKNode2d* pBox = m_apBoxes[BoxPower])
            KDisplayPlace2d(pBox, m_oHeroPowersY.m_fCurrent, pBox->GetY());
        for (INodeFx* pFx : m_apHeroPowerFx)
            KDisplaySetX(pFx, m_oHeroPowersY.m_fCurrent);
    };
    switch (GetState(ElementHeroPowers))
    {
    case 0:
        if (!bHolds || uPower == 0)
        {
            for (INodeFx* pFx : m_apHeroPowerFx)
            {
                KDisplayFxActive(pFx, false);
                KDisplayShow(pFx, false);
            }
            return;
        }
        // The panel's height, not its width, sets how far out it starts; the slide out uses the
        // same distance.
        m_oHeroPowersY = {KDisplayHeight(m_pHeroPowerPanel) + 1.0f, m_afHeroPowers[HeroPowersX],
                          m_afHeroPowers[HeroPowersSlideSpeed]};
        Place();
        KDisplayShow(m_pHeroPowerPanel, true);
        KDisplayShow2d(m_apBoxes[BoxPower], true);
        SetState(ElementHeroPowers, 1);
        return;
    case 1:
        if (m_oHeroPowersY.Step(a_fDt))
            SetState(ElementHeroPowers, 2);
        Place();
        return;
    case 2:
        if (uPower != m_u32ShownPower)
        {
            for (std::uint32_t i = 0; i < HeroPowerCount; ++i)
            {
                // Powers count from 1 and effects from 0, so power 3 lights effect 2. Power 0
                // matches none and switches all of them off.
                const bool bThis = i + 1 == uPower;
                KDisplayShow(m_apHeroPowerFx[i], bThis);
                KDisplayFxActive(m_apHeroPowerFx[i], bThis);
            }
            m_u32ShownPower = uPower;
        }
        if (uPower == 0 || (!bHolds && bFirstActive))
        {
            m_oHeroPowersY.m_fTarget = KDisplayHeight(m_pHeroPowerPanel) + 1.0f;
            SetState(ElementHeroPowers, 3);
            return;
        }
        // The effect plays at the frame's pace while the first hero leads,
        // else at a twentieth of it.
        if (m_u32ShownPower >= 1 && m_u32ShownPower <= HeroPowerCount)
            if (INodeFx* pFx = m_apHeroPowerFx[m_u32ShownPower - 1])
            {
                // Bit 0 lets the effect run by itself. It is cleared when another hero leads, and
                // the slow step below then moves the effect by hand.
                pFx->m_uFlags = bFirstActive ? std::uint16_t(pFx->m_uFlags | 1u) : std::uint16_t(pFx->m_uFlags & ~1u);
                if (!bFirstActive)
                    KDisplayFxFrameStep(pFx, a_fDt / 20.0f);
            }
        return;
    default:
        if (m_oHeroPowersY.Step(a_fDt))
        {
            KDisplayShow(m_pHeroPowerPanel, false);
            KDisplayShow2d(m_apBoxes[BoxPower], false);
            // Forgetting the power makes the next showing count as a change, so the right effect
            // is switched on even for the same power.
            m_u32ShownPower = 0;
            SetState(ElementHeroPowers, 0);
        }
        Place();
        return;
    }
}

// ----------------------------------------------------------------- hint

void CKHkInterfaceInGame::UpdateHint(float a_fDt)
{
    const CKTorvikGameManager* pManager = GetGameManager();
    if (!pManager)
        return;
    const bool bNone = pManager->GetHintIndex() == NoHint;
    CText2d* pText = m_apTexts[TextHint];
    // Measured again on each call, since the width depends on the text. HintX 0.5 and a width of
    // 0.3 give 1.8.
    const float fOut = 1.0f - m_afHint[HintX] + KDisplayWidth2d(pText) + 1.0f;
    auto Place = [&] { PlaceTextAndBox(TextHint, m_oHintX.m_fCurrent, pText ? pText->GetY() : 0.1f, 0.0f, 0.0f); };
    switch (GetState(ElementHint))
    {
    case 0:
        if (bNone)
            return;
        m_oHintX = {fOut, m_afHint[HintX], m_afHint[HintSlideSpeed]};
        Place();
        ShowTextAndBox(TextHint, true);
        SetState(ElementHint, 1);
        return;
    case 1:
        if (bNone)
        {
            m_oHintX.m_fTarget = fOut;
            SetState(ElementHint, 3);
            return;
        }
        if (m_oHintX.Step(a_fDt))
            SetState(ElementHint, 2);
        Place();
        return;
    case 2:
        if (bNone)
        {
            m_oHintX.m_fTarget = fOut;
            SetState(ElementHint, 3);
        }
        else if (pText)
            pText->Layout();
        return;
    default:
        // A new hint during the slide out brings the text back in from where it is.
        if (!bNone)
        {
            m_oHintX.m_fTarget = m_afHint[HintX];
            SetState(ElementHint, 1);
            return;
        }
        if (m_oHintX.Step(a_fDt))
        {
            ShowTextAndBox(TextHint, false);
            SetState(ElementHint, 0);
        }
        Place();
        return;
    }
}

// ---------------------------------------------------- level item counter

void CKHkInterfaceInGame::UpdateLevelItem(float a_fDt)
{
    CKTorvikGameManager* pManager = GetGameManager();
    std::int32_t iCount = 0;
    std::int32_t iTotal = 0;
    if (!pManager || !LevelItemValues(&iCount, &iTotal))
        return;
    const bool bAlways = pManager->GetGameFlag(Manager::FlagAction15);
    const float fOut = -2.0f * KDisplayHeight(m_pLevelItemIcon);
    // The text keeps this distance from the icon, so one approach moves both.
    const float fTextDy = m_afLevelItem[LevelItemTextY] - m_afLevelItem[LevelItemIconY];
    auto Place = [&] {
        KDisplaySetY(m_pLevelItemIcon, m_oLevelItemY.m_fCurrent);
        if (CText2d* pText = m_apTexts[TextLevelItem])
            PlaceTextAndBox(TextLevelItem, pText->GetX(), m_oLevelItemY.m_fCurrent + fTextDy, 0.0f, 0.0f);
    };
    auto ShowAll = [&](bool a_bShown) {
        KDisplayShow(m_pLevelItemIcon, a_bShown);
        ShowTextAndBox(TextLevelItem, a_bShown);
    };
    switch (GetState(ElementLevelItem))
    {
    case 0:
        if (iCount == m_i32ShownLevelItems && !bAlways)
            return;
        m_oLevelItemY = {fOut, m_afLevelItem[LevelItemIconY], m_afLevelItem[LevelItemSlideSpeed]};
        // A change during the slide in is not looked for there; the resting state finds it by
        // comparing with this value.
        m_i32ShownLevelItems = iCount;
        SetVariable(VarLevelItems, iCount);
        SetVariable(VarLevelItemTotal, iTotal);
        Place();
        ShowAll(true);
        SetState(ElementLevelItem, 1);
        return;
    case 1:
        if (m_oLevelItemY.Step(a_fDt))
        {
            m_fLevelItemCountdown = m_afLevelItem[LevelItemDisplayTime];
            SetState(ElementLevelItem, 2);
        }
        Place();
        return;
    case 2:
        KDisplayTurn(m_pLevelItemIcon, m_afLevelItem[LevelItemTurnSpeed] * a_fDt, s_vElementAxisY);
        m_fLevelItemCountdown = bAlways ? m_afHealth[HealthDisplayTime] : m_fLevelItemCountdown - a_fDt;
        // Comes after the subtraction, so a new item gives the full display time and not a time
        // already shortened by this frame.
        if (iCount != m_i32ShownLevelItems)
        {
            m_i32ShownLevelItems = iCount;
            SetVariable(VarLevelItems, iCount);
            m_fLevelItemCountdown = m_afLevelItem[LevelItemDisplayTime];
        }
        if (pManager->GetGameFlag(Manager::FlagBit6))
            m_fMoneyCountdown = m_afCounters[CountDisplayTime];
        if (m_fLevelItemCountdown > 0.0f)
            return;
        m_oLevelItemY.m_fTarget = fOut;
        SetState(ElementLevelItem, 3);
        return;
    default:
        if (bAlways)
        {
            m_oLevelItemY.m_fTarget = m_afLevelItem[LevelItemIconY];
            ShowAll(true);
            m_fLevelItemCountdown = m_afLevelItem[LevelItemDisplayTime];
            SetState(ElementLevelItem, 1);
            return;
        }
        if (m_oLevelItemY.Step(a_fDt))
        {
            ShowAll(false);
            SetState(ElementLevelItem, 0);
        }
        Place();
        return;
    }
}

// ---------------------------------------------------------- power gauge

void CKHkInterfaceInGame::PlacePowerNodes(float a_fX)
{
    KDisplaySetX(m_pPowerFrame, a_fX);
    KDisplaySetX(m_pPowerGauge, a_fX);
    KDisplaySetX(m_pPowerGauge2, a_fX);
}

// Replaces any shake in progress. Kind 1 swings half as far as the others, and the first leg goes
// from the rest position towards the positive side.
void CKHkInterfaceInGame::StartPowerShake(std::uint32_t a_uShake, std::uint32_t a_uCount, float a_fSpeed)
{
    SetState(ElementShake, a_uShake);
    m_u32ShakeLeft = a_uCount;
    m_iShakeStep = 0;
    m_fShakeSpeed = a_fSpeed;
    const float fRest = m_afPower[PowerRestX];
    const float fAmplitude = a_uShake == 1 ? 0.5f * m_afPower[PowerShakeAmplitude] : m_afPower[PowerShakeAmplitude];
    m_oShakeX = {fRest, fRest + fAmplitude, a_fSpeed};
}

// A shake has three legs: out to one side, across to the other, back to rest. A count of 2
// therefore means six legs.
void CKHkInterfaceInGame::UpdatePowerShake(float a_fDt)
{
    const std::uint32_t uShake = GetState(ElementShake);
    if (uShake == 0)
        return;
    if (m_u32ShakeLeft == 0)
    {
        SetState(ElementShake, 0);
        return;
    }
    if (uShake == 3)
        KDisplaySetAnimTime(m_pPowerGauge2, 0.0f);
    const float fRest = m_afPower[PowerRestX];
    const float fAmplitude = uShake == 1 ? 0.5f * m_afPower[PowerShakeAmplitude] : m_afPower[PowerShakeAmplitude];
    m_oShakeX.m_fSpeed = m_fShakeSpeed;
    if (m_oShakeX.Step(a_fDt))
    {
        m_iShakeStep = (m_iShakeStep + 1) % 3;
        // The count drops when the third leg ends, which is at the rest position. The last shake
        // thus leaves the gauge where it belongs, although the target already names the next leg.
        if (m_iShakeStep == 0)
            --m_u32ShakeLeft;
        m_oShakeX.m_fTarget = m_iShakeStep == 0 ? fRest + fAmplitude : m_iShakeStep == 1 ? fRest - fAmplitude : fRest;
        if (m_u32ShakeLeft == 0)
            SetState(ElementShake, 0);
    }
    PlacePowerNodes(m_oShakeX.m_fCurrent);
}

// Called by UpdatePower when the counter is full. It swaps the first gauge for the second, which
// then runs backwards as the remaining time, and starts the spinner that holds this back for a
// while.
void CKHkInterfaceInGame::EnterPowerMode()
{
    CKTorvikGameManager* pManager = GetGameManager();
    KDisplaySetAnimTime(m_pPowerGauge, 0.0f);
    KDisplayShow(m_pPowerGauge, false);
    // Twice the shakes at twice the speed, so it lasts as long as the ordinary strong shake.
    StartPowerShake(2, 2u * m_u8PowerShakeCount, 2.0f * m_afPower[PowerShakeSpeed]);
    const float fDuration2 = KDisplayAnimDuration(m_pPowerGauge2);
    const float fPowerDuration = pManager ? pManager->m_oDisplay.m_fPowerDuration : 0.0f;
    // Runs from the animation's end to 0 in the power's duration: an animation of 3 seconds and a
    // power of 6 give a speed of 0.5. Without a duration the speed is 0.
    m_oPowerFill = {fDuration2, 0.0f, fPowerDuration > 0.0f ? fDuration2 / fPowerDuration : 0.0f};
    KDisplaySetAnimTime(m_pPowerGauge2, fDuration2);
    m_u32LastPowerCounter = 0;
    PlayScreenSound(SoundPowerModeOn, false);
    const float fSpinner = m_afGeneral[GenSpinnerScale];
    KDisplayScale(m_pSpinner, fSpinner, fSpinner, fSpinner);
    KDisplayTurn(m_pSpinner, 210.0f, s_vElementAxisY);
    KDisplayShow(m_pSpinner, true);
    KDisplayShow(m_pSpinnerFx, true);
    KDisplayFxActive(m_pSpinnerFx, true);
    // UpdateSpinner takes over from state 1, and UpdatePower leaves the gauge alone until the
    // spinner is back at 0.
    SetState(ElementSpinner, 1);
    SetState(ElementPower, PowerMode);
}

// Drives the gauge from the power counter: it fills in thirds up to the three levels, changes to
// power mode when full, and empties with time. Once the counter has been 0 for the hold time, the
// gauge slides out.
void CKHkInterfaceInGame::UpdatePower(float a_fDt)
{
    CKTorvikGameManager* pManager = GetGameManager();
    if (!pManager)
        return;
    KTorvikDisplayValues& rValues = pManager->m_oDisplay;
    const std::uint32_t uCounter = rValues.m_u32PowerCounter;
    const std::uint32_t uFirst = rValues.m_au8PowerLevels[0];
    const std::uint32_t uSecond = rValues.m_au8PowerLevels[1];
    const std::uint32_t uFull = rValues.m_au8PowerLevels[2];
    const float fDuration = KDisplayAnimDuration(m_pPowerGauge);
    const float fThird = fDuration / 3.0f;
    const float fOut = -KDisplayHeight(m_pPowerFrame);
    switch (GetState(ElementPower))
    {
    case PowerHidden:
        if (uCounter == m_u32LastPowerCounter)
            return;
        m_u32LastPowerCounter = uCounter;
        m_oPowerX = {fOut, m_afPower[PowerRestX], m_afPower[PowerSlideSpeed]};
        PlacePowerNodes(m_oPowerX.m_fCurrent);
        KDisplayStartAnim(m_pPowerGauge, m_pPowerGaugeAnim);
        KDisplayStartAnim(m_pPowerGauge2, m_pPowerGauge2Anim);
        ShowPowerNodes(true);
        SetState(ElementPower, PowerSlidingIn);
        return;
    case PowerSlidingIn:
    {
        const bool bArrived = m_oPowerX.Step(a_fDt);
        PlacePowerNodes(m_oPowerX.m_fCurrent);
        if (!bArrived)
            return;
        // A plain share of the full level as first target; the filling state replaces it on the
        // next frame with the value worked out by thirds.
        m_oPowerFill = {0.0f, uFull > 0 ? float(uCounter) * fDuration / float(uFull) : 0.0f, m_afPower[PowerFillSpeed]};
        SetState(ElementShake, 0);
        SetState(ElementPower, PowerFilling);
        return;
    }
    case PowerFilling:
    {
        m_oPowerFill.Step(a_fDt);
        KDisplaySetAnimTime(m_pPowerGauge, m_oPowerFill.m_fCurrent);
        UpdatePowerShake(a_fDt);
        // The hold time runs down while the counter is 0 and is refilled below on any other value,
        // so a brief zero does not hide the gauge.
        if (uCounter == 0)
        {
            m_u32LastPowerCounter = 0;
            m_fPowerHold -= a_fDt;
            if (m_fPowerHold > 0.0f)
                return;
            m_oPowerX = {m_oPowerX.m_fCurrent, fOut, m_afPower[PowerSlideSpeed]};
            SetState(ElementPower, PowerSlidingOut);
            return;
        }
        m_fPowerHold = m_afPower[PowerHoldTime];
        // Keeps the previous frame's counter for the crossing tests below, which would never
        // succeed after the overwrite.
        const std::uint32_t uLast = m_u32LastPowerCounter;
        m_u32LastPowerCounter = uCounter;
        // Leaves before the crossing tests, because EnterPowerMode starts its own shake and sound.
        if (uCounter >= uFull)
        {
            EnterPowerMode();
            return;
        }
        // Each level owns a third of the animation whatever its size. With levels 10, 30 and 60
        // and an animation of 3, counters 5, 20 and 45 give 0.5, 1.5 and 2.5. The branch taken
        // proves its divisor is above 0 and its subtraction does not wrap, so equal levels are
        // harmless.
        if (uCounter < uFirst)
            m_oPowerFill.m_fTarget = fThird * float(uCounter) / float(uFirst);
        else if (uCounter < uSecond)
            m_oPowerFill.m_fTarget = fThird + float(uCounter - uFirst) * fThird / float(uSecond - uFirst);
        else
            m_oPowerFill.m_fTarget = 2.0f * fThird + float(uCounter - uSecond) * fThird / float(uFull - uSecond);
        // The higher level is tested first: a jump from below the first level to above the second
        // gives one strong shake and not the weak one.
        if (uLast < uSecond && uCounter >= uSecond)
        {
            PlayScreenSound(SoundPowerUp, false);
            StartPowerShake(2, m_u8PowerShakeCount, m_afPower[PowerShakeSpeed]);
            KDisplaySetAnimTime(m_pPowerGauge2, 2.0f * fThird);
        }
        else if (uLast < uFirst && uCounter >= uFirst)
        {
            PlayScreenSound(SoundPowerUp, false);
            StartPowerShake(1, m_u8PowerShakeCount, m_afPower[PowerShakeSpeed]);
            KDisplaySetAnimTime(m_pPowerGauge2, fThird);
        }
        else if (uLast >= uSecond && uCounter < uSecond && uCounter >= uFirst)
        {
            PlayScreenSound(SoundPowerDown, false);
            KDisplaySetAnimTime(m_pPowerGauge2, fThird);
            pManager->SetModeBits9And10(1);
        }
        else if (uLast >= uFirst && uCounter < uFirst)
        {
            PlayScreenSound(SoundPowerDown, false);
            KDisplaySetAnimTime(m_pPowerGauge2, 0.0f);
            pManager->SetModeBits9And10(0);
        }
        return;
    }
    case PowerSlidingOut:
    {
        const bool bArrived = m_oPowerX.Step(a_fDt);
        PlacePowerNodes(m_oPowerX.m_fCurrent);
        if (!bArrived)
            return;
        ShowPowerNodes(false);
        // Clears the remaining time once the gauge is out of sight, before the hidden state waits
        // for the next counter change.
        rValues.m_fPowerTimeLeft = 0.0f;
        SetState(ElementPower, PowerHidden);
        return;
    }
    default:
    {
        // Before the spinner test, so the shake started by EnterPowerMode plays while the gauge is
        // waiting.
        UpdatePowerShake(a_fDt);
        // While the spinner turns the gauge only follows the counter.
        if (GetState(ElementSpinner) != 0)
        {
            m_u32LastPowerCounter = uCounter;
            return;
        }
        const float fDuration2 = KDisplayAnimDuration(m_pPowerGauge2);
        const float fPowerDuration = rValues.m_fPowerDuration;
        // Stands before the test for empty, so a refill that arrives on the last frame still saves
        // the power. With 3 of 6 seconds left and an animation of 4, the gauge goes to 2. While
        // the spinner turns, the flag stays set and is handled afterwards.
        if (pManager->m_u8StateFlags & Manager::StatePowerRefill)
        {
            pManager->m_u8StateFlags &= std::uint8_t(~Manager::StatePowerRefill);
            m_oPowerFill.m_fCurrent = fPowerDuration > 0.0f ? rValues.m_fPowerTimeLeft / fPowerDuration * fDuration2 : 0.0f;
        }
        // The exact comparison relies on the approach landing on its target. The target is tested
        // as well, so a fill at 0 that is meant to rise does not end the mode.
        if (m_oPowerFill.m_fCurrent == 0.0f && m_oPowerFill.m_fTarget == 0.0f)
        {
            m_fPowerHold = m_afPower[PowerHoldTime];
            // Both counters go to 0 together, so the filling state sees neither a change nor a
            // crossing and simply runs down the hold time.
            rValues.m_u32PowerCounter = 0;
            m_u32LastPowerCounter = 0;
            KDisplaySetAnimTime(m_pPowerGauge2, 0.0f);
            m_u32ShakeLeft = 0;
            SetState(ElementShake, 0);
            PlayScreenSound(SoundPowerModeOff, false);
            KDisplayShow(m_pPowerGauge, true);
            SetState(ElementPower, PowerFilling);
            return;
        }
        if (pManager->m_u8StateFlags & Manager::StatePowerRetime)
        {
            pManager->m_u8StateFlags &= std::uint8_t(~Manager::StatePowerRetime);
            m_oPowerFill.m_fCurrent = fPowerDuration > 0.0f ? rValues.m_fPowerTimeLeft / fPowerDuration * fDuration2 : 0.0f;
            // The duration may have changed, so the speed is worked out again along with the
            // position; the gauge then reaches 0 when the new time does. No step is taken on this
            // frame.
            m_oPowerFill.m_fSpeed = fPowerDuration > 0.0f ? fDuration2 / fPowerDuration : 0.0f;
            const GfxVector3 v = KDisplayPosition(m_pPowerFrame);
            KDisplayPlace(m_pPowerFrameFx, v.x, v.y, v.z);
        }
        else
            m_oPowerFill.Step(a_fDt);
        KDisplaySetAnimTime(m_pPowerGauge2, m_oPowerFill.m_fCurrent);
        return;
    }
    }
}

// -------------------------------------------------------------- spinner

void CKHkInterfaceInGame::UpdateSpinner(float a_fDt)
{
    switch (GetState(ElementSpinner))
    {
    case 0:
        return;
    case 1:
        m_fSpinnerCountdown = m_afSpinner[SpinnerDuration];
        m_oSpinnerAngle = {ElementSpinnerHigh, ElementSpinnerLow, ElementSpinnerSpeed};
        SetState(ElementSpinner, 2);
        return;
    case 2:
    {
        m_fSpinnerCountdown -= a_fDt;
        // The effect is stopped one call before the spinner itself is hidden, which the last state
        // does.
        if (m_fSpinnerCountdown < 0.0f)
        {
            KDisplayFxActive(m_pSpinnerFx, false);
            SetState(ElementSpinner, 3);
            return;
        }
        // The angle swings back and forth between the two limits; arriving at one makes the other
        // the target.
        if (m_oSpinnerAngle.Step(a_fDt))
            m_oSpinnerAngle.m_fTarget =
                m_oSpinnerAngle.m_fTarget == ElementSpinnerHigh ? ElementSpinnerLow : ElementSpinnerHigh;
        const float fScale = m_afGeneral[GenSpinnerScale];
        KDisplayScale(m_pSpinner, fScale, fScale, fScale);
        KDisplayTurn(m_pSpinner, m_oSpinnerAngle.m_fCurrent, s_vElementAxisY);
        return;
    }
    default:
        KDisplayShow(m_pSpinner, false);
        SetState(ElementSpinner, 0);
        // Puts the gauge back to full as the spinner ends, so the power's time is counted from
        // here and not from when the mode was entered.
        m_oPowerFill.m_fCurrent = KDisplayAnimDuration(m_pPowerGauge2);
        return;
    }
}
