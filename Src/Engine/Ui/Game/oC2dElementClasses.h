#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Threads/oSCallback.h"
#include "Engine/Ui/Game/oC2dElementDesc.h"

#include <cstdint>

class oCUIDesktop;
class oCUIWindow;

// The behaviours a description takes by its class identifier. Each finds
// its parts among the described element's children by their fixed element
// names, puts click handlers on the parts (reaching their descendants that
// have none yet) and calls its change handler (with the class) after a
// change made by the user, never after one made through a setter. They
// store nothing.

// A slider: a click in "SL_MOUSE_ZONE" sets the value from the click's
// place along "SL_CURSORBG", "SL_LESS" (anywhere below) and "SL_MORE" step
// it; the cursor "SL_CURSOR" (a child of the background) stands at the
// value along the background. Values stay in [0, 1].
class oC2dSliderClass : public oI2dElementClass
{
    oMETA_CLASS_DECLARE(oC2dSliderClass);

public:
    static constexpr std::uint32_t ClassId = 0x079FAF07;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Attach(oC2dElementDesc* a_pDesc) override;
    float GetValue() const { return m_fValue; }
    // Stores the value (clamped) and moves the cursor; no change handler.
    void SetValue(float a_fValue);
    void SetChangeHandler(const oSCallback& a_rHandler) { m_oChange = a_rHandler; }

    float m_fStep = 0.1f;

private:
    static void OnZoneClick(void* a_pClass, oC2dElementDesc* a_pDesc, float a_fX, float a_fY);
    static void OnLessClick(void* a_pClass, oC2dElementDesc* a_pDesc, float a_fX, float a_fY);
    static void OnMoreClick(void* a_pClass, oC2dElementDesc* a_pDesc, float a_fX, float a_fY);
    void Place();
    void Changed() { m_oChange.Invoke(this); }

    oC2dElementDesc* m_pZone = nullptr;
    oC2dElementDesc* m_pBackground = nullptr;
    oC2dElementDesc* m_pCursor = nullptr;
    float m_fValue = 0.0f;
    oSCallback m_oChange;
};

// A check box of two elements, "CHECKBOX_ON" and "CHECKBOX_OFF": a click on
// the shown one hides it, shows the other and gives it the focus.
class oC2dCheckboxClass : public oI2dElementClass
{
    oMETA_CLASS_DECLARE(oC2dCheckboxClass);

public:
    static constexpr std::uint32_t ClassId = 0x079FA826;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Attach(oC2dElementDesc* a_pDesc) override;
    void Detach() override { m_pOn = m_pOff = nullptr; }
    // The "CHECKBOX_ON" window is shown.
    bool IsChecked() const;
    // Shows one part and hides the other at once; no change handler.
    void SetChecked(bool a_bChecked);
    void SetChangeHandler(const oSCallback& a_rHandler) { m_oChange = a_rHandler; }

private:
    static void OnOnClick(void* a_pClass, oC2dElementDesc* a_pDesc, float a_fX, float a_fY);
    static void OnOffClick(void* a_pClass, oC2dElementDesc* a_pDesc, float a_fX, float a_fY);
    void Swap(oCUIWindow* a_pHide, oCUIWindow* a_pShow);

    oCUIWindow* m_pOn = nullptr;
    oCUIWindow* m_pOff = nullptr;
    oSCallback m_oChange;
};

// A choice among texts (each with a value): "ENUM_PREV" and "ENUM_NEXT"
// step through them with wrap-around, the label "VALUE" shows the current
// one. Without a current choice (-1) or with fewer than two the arrows do
// nothing.
class oC2dMultiChoiceClass : public oI2dElementClass
{
    oMETA_CLASS_DECLARE(oC2dMultiChoiceClass);

public:
    static constexpr std::uint32_t ClassId = 0x079FB174;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Attach(oC2dElementDesc* a_pDesc) override;
    void Detach() override { m_pValueWindow = nullptr; }
    void AddChoice(const oCString& a_rsText, std::int32_t a_iValue);
    // Empties the choices; the label shows its own text again.
    void ClearChoices();
    void SetChoiceText(std::int32_t a_iIndex, const oCString& a_rsText);
    // The first choice with exactly that text, or -1.
    std::int32_t FindChoice(const oCString& a_rsText) const;
    oCString GetCurrentText() const;
    std::int32_t GetCurrentIndex() const { return m_iIndex; }
    // An index outside the choices (but -1) is refused; no change handler.
    void SetCurrentIndex(std::int32_t a_iIndex);
    std::uint32_t GetChoiceCount() const { return m_vsTexts.Count(); }
    std::int32_t GetChoiceValue(std::uint32_t a_uIndex) const { return m_viValues[a_uIndex]; }
    void SetChangeHandler(const oSCallback& a_rHandler) { m_oChange = a_rHandler; }

private:
    static void OnPrevClick(void* a_pClass, oC2dElementDesc* a_pDesc, float a_fX, float a_fY);
    static void OnNextClick(void* a_pClass, oC2dElementDesc* a_pDesc, float a_fX, float a_fY);
    void Step(std::int32_t a_iBy);
    void ShowCurrent();

    oC2dElementDesc* m_pValue = nullptr;
    oCUIWindow* m_pValueWindow = nullptr;
    oCTVector<oCString> m_vsTexts;
    oCTVector<std::int32_t> m_viValues;
    std::int32_t m_iIndex = -1;
    oSCallback m_oChange;
};

// One frame's input of a scrollable.
struct oSScrollFrameInput
{
    std::int32_t m_iWheel = 0;      // 1 up, -1 down
    bool m_bDragging = false;       // the left button held on the pointer
    std::int32_t m_iPointerDy = 0;  // the pointer's vertical move in pixels
};

// A scrolled area: "CONTENT" moves up and down inside the described
// element (which clips it) by the mouse wheel, a drag, the pad's scroll
// input and the arrows "UP" and "DOWN", which show only where a scroll that
// way exists ("IF_SCROLL" shows while there is anything to scroll). The
// shown offset follows the target smoothly.
class oC2dScrollableClass : public oI2dElementClass
{
    oMETA_CLASS_DECLARE(oC2dScrollableClass);

public:
    static constexpr std::uint32_t ClassId = 0x085A4E23;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oC2dScrollableClass() = default;
    oC2dScrollableClass(const oC2dScrollableClass&) = delete;
    oC2dScrollableClass& operator=(const oC2dScrollableClass&) = delete;
    ~oC2dScrollableClass() override;

    bool Attach(oC2dElementDesc* a_pDesc) override;
    void Detach() override;
    // Offsets to 0, the maximum from the content height, the arrows.
    void Refresh() override;
    // The pad's scroll input (x, y): the first pad's right stick.
    virtual void GetScrollInput(float& a_rfX, float& a_rfY) const;
    virtual float GetContentHeight(const oCUIWindow& a_rContent) const;

    // Clamped to [0, maximum]; without keeping the smoothing the shown
    // offset jumps there.
    void SetOffset(float a_fOffset, bool a_bKeepSmoothing);
    // One frame: a_rInput and the pad move the target, the shown offset
    // follows it, the content moves, the arrows update. Nothing while the
    // maximum is 0.
    void Step(float a_fDelta, const oSScrollFrameInput& a_rInput);
    float GetOffset() const { return m_fOffset; }
    float GetSmoothedOffset() const { return m_fSmoothed; }
    float GetMaximum() const { return m_fMaximum; }

    // The mouse input of a frame for every scrollable: by default the
    // input's own (the wheel keys' reports this frame, the left button held
    // since an earlier frame, the pointer's vertical move); null: none.
    static void SetFrameInputSource(void (*a_pfnSource)(oSScrollFrameInput& a_rOut));
    static void (*GetDefaultFrameInputSource())(oSScrollFrameInput& a_rOut);

private:
    static void OnUpClick(void* a_pClass, oC2dElementDesc* a_pDesc, float a_fX, float a_fY);
    static void OnDownClick(void* a_pClass, oC2dElementDesc* a_pDesc, float a_fX, float a_fY);
    static intptr_t FrameUpdate(void* a_pClass, void* a_pTime);
    void UpdateArrows();
    void Unregister();

    oCUIWindow* m_pContainer = nullptr;
    oCUIWindow* m_pContent = nullptr;
    oCUIWindow* m_pUp = nullptr;
    oCUIWindow* m_pDown = nullptr;
    oCUIWindow* m_pIndicator = nullptr;
    oCUIDesktop* m_pDesktop = nullptr;
    float m_fOffset = 0.0f;
    float m_fSmoothed = 0.0f;
    float m_fMaximum = 0.0f;
    std::int32_t m_iPresses = 0;
};
