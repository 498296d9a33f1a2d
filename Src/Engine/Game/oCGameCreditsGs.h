#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Game/oCTStateObject.h"
#include "Engine/Game/oIGameState.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Ui/oC2dWindowDescHolder.h"

#include <cfloat>
#include <cstdint>

class oCGameCredits;
class oCGameCreditsLine;
class oCUILabel;
class oCGameScene;
class oCGameUiDesktop;
class oCUIGameButton;
class oCUIWindow;

// The credits screen. It loads its window description under a layer of the
// game's UI desktop, builds one line window per credits line under
// "LINE_FRAME" (from the template of the line's type), fades in, scrolls
// "MOVING_FRAME" up until the last line has passed, then fades out and
// finishes. The player holds the fast or the slow input to change the speed
// and presses back (or the "BACK_BUTTON") to end at once.
//
// The creator sets everything before it pushes the state: Setup, SetInputs,
// the description with its layer, the templates and the excluded words.
class oCGameCreditsGs : public oIGameState, public oCTStateObject<oCGameCreditsGs, const oSTime&, 0>
{
    oMETA_CLASS_DECLARE(oCGameCreditsGs);

public:
    oGAME_STATE_VIRTUALS()

    // The window description of the lines of one type.
    struct oSLineTemplate
    {
        oCString m_sType;
        oCResourceRef m_oDescription;
    };

    static constexpr float DefaultNormalSpeed = 50.0f;
    static constexpr float DefaultFastSpeed = 300.0f;
    static constexpr float DefaultSlowSpeed = 10.0f;

    ~oCGameCreditsGs() override;

    void Setup(oCGameUiDesktop* a_pDesktop, oCGameScene* a_pScene, oCGameCredits* a_pCredits);
    void SetInputs(oSInputAction* a_pBack, oSInputAction* a_pFast, oSInputAction* a_pSlow);
    // A fast or slow speed given as the lowest float takes 3 x normal and
    // -2 x normal (scrolling back) respectively.
    void SetScrollSpeeds(float a_fNormal, float a_fFast = -FLT_MAX, float a_fSlow = -FLT_MAX);
    // The screen's description and the desktop layer it is built under (the
    // desktop's content window when it has no such layer).
    void SetDescription(const oCResourceRef& a_rDescription, int32_t a_iLayer);

    void Enter(const oSTime& a_rTime) override;
    void Leave(const oSTime& a_rTime) override;
    // Runs the current scroll or ending step while the state is the top.
    void Update(const oSTime& a_rTime) override;

    // A derived screen may build and unbuild more (its own windows, its own
    // handlers) around these.
    virtual void CreateWindows();
    virtual void DestroyWindows();

    // The two steps of the state machine; a derived screen may replace
    // either (the state pointer calls the override).
    virtual void Scrolling(int32_t a_iEvent, const oSTime& a_rTime);
    virtual void Ending(int32_t a_iEvent, const oSTime& a_rTime);

    oCTVector<oSLineTemplate> m_vTemplates;
    oCTVector<oCString> m_vExcludedWords;

    float GetNormalSpeed() const { return m_fNormalSpeed; }
    float GetFastSpeed() const { return m_fFastSpeed; }
    float GetSlowSpeed() const { return m_fSlowSpeed; }
    float GetTimer() const { return m_fTimer; }
    float GetScrollPosition() const { return m_fScrollPosition; }
    oCUIWindow* GetMovingFrame() const { return m_pMovingFrame; }
    oCUIWindow* GetLineFrame() const { return m_pLineFrame; }
    uint32_t GetLineHolderCount() const { return m_vpLineHolders.Count(); }
    oC2dWindowDescHolder* GetLineHolder(uint32_t a_uIndex) const { return m_vpLineHolders[a_uIndex]; }
    oC2dWindowDescHolder& GetHolder() { return m_oHolder; }

    oCUIGameButton* GetBackButton() const { return m_pBackButton; }

protected:
    // Once the main window is loaded: the start delay (the timer) becomes
    // its fade time, and it is hidden at once and shown with its fade.
    virtual void StartShowing();
    // After the line's label took the line's text: the line grows (or
    // shrinks) with its label; never below 0.
    virtual void FitLine(const oCGameCreditsLine& a_rLine, oCUIWindow* a_pLineWindow, oCUILabel* a_pLabel);
    void SetTimer(float a_fSeconds) { m_fTimer = a_fSeconds; }

private:
    void OnBackClicked(oCUIGameButton* a_pButton);
    const oSLineTemplate* ChooseTemplate(oSStringRef a_Id) const;
    oCUIWindow* GetParentWindow() const;

    oCGameUiDesktop* m_pDesktop = nullptr;
    oCGameScene* m_pScene = nullptr;
    oCGameCredits* m_pCredits = nullptr;
    oCResourceRef m_oDescription;
    int32_t m_iLayer = 0;
    oC2dWindowDescHolder m_oHolder;
    oCUIWindow* m_pMovingFrame = nullptr;
    oCUIWindow* m_pLineFrame = nullptr;
    oCTVector<oC2dWindowDescHolder*> m_vpLineHolders;
    oCUIGameButton* m_pBackButton = nullptr;
    oSInputAction* m_pBackInput = nullptr;
    oSInputAction* m_pFastInput = nullptr;
    oSInputAction* m_pSlowInput = nullptr;
    float m_fNormalSpeed = DefaultNormalSpeed;
    float m_fFastSpeed = DefaultFastSpeed;
    float m_fSlowSpeed = DefaultSlowSpeed;
    float m_fTimer = 0.0f;
    int32_t m_iFrameTop = 0;
    float m_fScrollPosition = 0.0f;
    oSTime m_oLastTime;
};
