/*
 * Reads pad mappings from ini files into model tables, and uses such tables to turn raw HID
 * reports or winmm joystick positions into a pad state. Both decoders take the same path: stick
 * components from raw data, then axes, then components that are the difference of two axes, then
 * the direction, and last the shared step that fills in the buttons, sticks and axes. A file's
 * minimum report length has to be known before its mappings are read, since each byte index is
 * checked against it. Loaded models go into one process-wide pair of lists that owns them, and
 * lookups hand out pointers into those lists.
 */
#include "Engine/Input/oSInputPadModel.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oIniLines.h"
#include "Common/Files/oSIniFile.h"
#include "Common/Files/oWholeFile.h"
#include "Kernel/Diagnostics/oRunFault.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int s_iPadModelValueSize = 1025;

// Only the beginning is compared, so the text behind the keyword is left for the caller to parse,
// and a value that goes on after the keyword still matches.
bool PadModelStartsWith(const char* a_pText, const char* a_pKeyword)
{
    return std::strncmp(a_pText, a_pKeyword, std::strlen(a_pKeyword)) == 0;
}

// Says a pad model file that is not read as it stands, as a fault of the
// run: the run goes on without what it would map.
void PadModelSay(const char* a_pWhy, const oCString& a_rsPath)
{
    // A very long path is cut to fit; snprintf still ends the text with a zero.
    char acLine[1536];
    std::snprintf(acLine, sizeof(acLine), "Warning: the pad model \"%s\" %s", a_rsPath.GetText(), a_pWhy);
    oReportRunFault(acLine);
}

float PadModelClamp(float a_fValue, float a_fMin, float a_fMax)
{
    return a_fValue < a_fMin ? a_fMin : a_fValue > a_fMax ? a_fMax : a_fValue;
}

// The byte is taken as two's complement: 0x7F gives 127 / 127.5, about 0.996, and 0x80 gives -128
// / 127.5, about -1.004, which the clamp brings back to -1. A zero byte gives exactly 0.
float PadModelSignedByte(uint8_t a_uByte)
{
    return PadModelClamp(float(int8_t(a_uByte)) / 127.5f, -1.0f, 1.0f);
}

// Here the middle lies between two bytes: 0 gives -1, 255 gives 1, 127 gives about -0.004 and 128
// about 0.004. No byte gives exactly 0, so a stick at rest relies on the dead zone applied later.
float PadModelCentredByte(uint8_t a_uByte)
{
    return PadModelClamp(float(a_uByte) / 127.5f - 1.0f, -1.0f, 1.0f);
}

float PadModelUnsignedByte(uint8_t a_uByte)
{
    return PadModelClamp(float(a_uByte) / 255.0f, 0.0f, 1.0f);
}

// Same scheme as the centred byte over 16 bits: 0 gives -1, 65535 gives 1 and 32768 lands just
// above 0. The callers pass at most 65535.
float PadModelCentredWord(uint32_t a_uWord)
{
    return PadModelClamp(float(a_uWord) * 2.0f / 65535.0f - 1.0f, -1.0f, 1.0f);
}

float PadModelUnsignedWord(uint32_t a_uWord)
{
    return PadModelClamp(float(a_uWord) / 65535.0f, 0.0f, 1.0f);
}

// Splits a two-way component into two one-way values. A component of -0.4 gives 0.4 for its
// negative half and 0 for its positive half, so the two opposite axes are never above 0 together.
float PadModelHalf(float a_fComponent, bool a_bPositive)
{
    const float fValue = a_bPositive ? a_fComponent : -a_fComponent;
    return fValue > 0.0f ? fValue : 0.0f;
}

// The component and sign an axis given "StickComponent" reads.
struct oSPadModelAxisSource
{
    uint8_t m_uComponent;
    uint8_t m_uPositive;
};
// Indexed by axis. In the first ten entries axis 2k + s reads component k, the negative half for s
// = 0 and the positive half for s = 1: axis 3 reads the positive half of component 1. The order
// must follow the axis and component enumerations.
constexpr oSPadModelAxisSource s_aPadModelAxisSources[oEInputPadAxis_Count] = {
    {0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}, {4, 0}, {4, 1},
    {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};

// The buttons a direction 0-7 presses: up, down, left, right.
bool PadModelDirectionPresses(uint32_t a_uButton, uint32_t a_uDirection)
{
    // Directions count clockwise from up in steps of 45 degrees, so odd ones are diagonals and
    // press two buttons: 1 presses up and right, 5 presses down and left. Up needs three separate
    // tests because its range wraps around from 7 to 0. A value above 7 presses nothing.
    switch (a_uButton)
    {
    case oEInputPadButton_DirectionalUp:
        return a_uDirection == 0 || a_uDirection == 1 || a_uDirection == 7;
    case oEInputPadButton_DirectionalDown:
        return a_uDirection >= 3 && a_uDirection <= 5;
    case oEInputPadButton_DirectionalLeft:
        return a_uDirection >= 5 && a_uDirection <= 7;
    case oEInputPadButton_DirectionalRight:
        return a_uDirection >= 1 && a_uDirection <= 3;
    default:
        return false;
    }
}

bool PadModelIsDirectionalButton(uint32_t a_uButton)
{
    // Relies on the four directional buttons being consecutive in the enumeration, from up to
    // right.
    return a_uButton >= oEInputPadButton_DirectionalUp && a_uButton <= oEInputPadButton_DirectionalRight;
}

// The steps both decoders share once components, axes and the direction
// are known: kind-Axis components, buttons, sticks, axes.
template <class TButton>
void PadModelFinish(const TButton* a_pButtons, float* a_pfComponents, const float* a_pfAxes, uint32_t a_uDirection,
                    const bool* a_pbBitButtons, oSInputPadState& a_rState)
{
    // Built from nothing on each decode, so a button that is no longer down drops out without
    // being cleared.
    uint32_t uButtons = 0;
    for (uint32_t b = 0; b < oEInputPadButton_Count; ++b)
    {
        const TButton& rButton = a_pButtons[b];
        bool bDown = false;
        // The kinds are the HID model's constants for both sorts of model; a winmm model's buttons
        // must use them too.
        switch (rButton.m_uKind)
        {
        case oSInputPadHidModel::ButtonBufferBit:
            bDown = a_pbBitButtons[b];
            break;
        // The state's axes are written only after this loop, so an axis that crosses 0.5 in this
        // report changes its button at the next decode. Moving the axis loop up would change that
        // timing. Exactly 0.5 does not count as down.
        case oSInputPadHidModel::ButtonAxis:
            // The axis as the previous decode left it (after its dead zone).
            bDown = rButton.m_uAxis < oEInputPadAxis_Count && a_rState.m_aAxes[rButton.m_uAxis].m_fValue > 0.5f;
            break;
        case oSInputPadHidModel::ButtonDirectional:
            bDown = PadModelDirectionPresses(b, a_uDirection);
            break;
        default:
            break;
        }
        if (bDown)
            uButtons |= 1u << b;
    }
    // Components are stored vertical first (0 up/down, 1 left/right), while the sticks take the
    // horizontal value first, hence the swapped indices. The trigger stick has a single component,
    // so its second value is 0.
    oApplyInputPadDeadZone(a_rState.m_oLeftStick, a_pfComponents[1], a_pfComponents[0]);
    oApplyInputPadDeadZone(a_rState.m_oRightStick, a_pfComponents[3], a_pfComponents[2]);
    oApplyInputPadDeadZone(a_rState.m_oTriggerStick, a_pfComponents[4], 0.0f);
    for (uint32_t a = 0; a < oEInputPadAxis_Count; ++a)
        a_rState.SetAxis(a, a_pfAxes[a]);
    // Replaces the low 24 bits and keeps the top eight as they were: a state of 0xA1000001 with
    // only button 1 down becomes 0xA1000002.
    a_rState.m_uButtons = (a_rState.m_uButtons & 0xFF000000u) | uButtons;
}

// --- HID model file ---------------------------------------------------------------

// A byte index a mapping may read: below the report's minimum and below 256.
bool PadModelByteOk(const oSInputPadHidModel& a_rModel, unsigned a_uByte)
{
    // The decoder refuses reports shorter than the minimum, so an index accepted here exists in
    // every report it decodes. With a minimum of 10, bytes 0 to 9 pass. The limit of 256 is there
    // because the index is stored in eight bits.
    return a_uByte < 256 && a_uByte < a_rModel.m_uReportLengthMin;
}

// Reads one stick component. Without its key the entry stays as it was; with the key the entry is
// first reset, so a value that does not parse leaves a fresh entry and not half of a mapping.
void ReadHidComponent(const oSIniFile& a_rFile, oSInputPadHidModel& a_rModel, uint32_t a_uIndex)
{
    char acValue[s_iPadModelValueSize];
    if (!a_rFile.GetValue("PadStickComponents", oGetInputPadStickComponentName(a_uIndex), acValue,
                          sizeof(acValue)))
        return;
    oSInputPadHidModel::oSComponent& rEntry = a_rModel.m_aComponents[a_uIndex];
    rEntry = oSInputPadHidModel::oSComponent();
    unsigned auValues[4] = {};
    if (PadModelStartsWith(acValue, "BufferInt8") || PadModelStartsWith(acValue, "BufferUInt8"))
    {
        const bool bSigned = PadModelStartsWith(acValue, "BufferInt8");
        const char* pNumbers = acValue + std::strlen(bSigned ? "BufferInt8" : "BufferUInt8");
        // A negative number read with %u wraps to a huge value, which the byte check then refuses.
        // Text after the number is ignored.
        if (std::sscanf(pNumbers, " %u", &auValues[0]) != 1 || !PadModelByteOk(a_rModel, auValues[0]))
            return;
        rEntry.m_uKind = bSigned ? oSInputPadHidModel::ComponentBufferInt8 : oSInputPadHidModel::ComponentBufferUInt8;
        rEntry.m_uByteA = uint8_t(auValues[0]);
    }
    else if (PadModelStartsWith(acValue, "BufferBits"))
    {
        // Two byte and bit pairs, for a component made from two opposite buttons: the first pair
        // pulls towards -1, the second towards 1. All four numbers must be present and in range.
        if (std::sscanf(acValue + std::strlen("BufferBits"), " %u %u %u %u", &auValues[0], &auValues[1],
                        &auValues[2], &auValues[3]) != 4 ||
            !PadModelByteOk(a_rModel, auValues[0]) || auValues[1] > 7 || !PadModelByteOk(a_rModel, auValues[2]) ||
            auValues[3] > 7)
            return;
        rEntry.m_uKind = oSInputPadHidModel::ComponentBufferBits;
        rEntry.m_uByteA = uint8_t(auValues[0]);
        rEntry.m_uBitA = uint8_t(auValues[1]);
        rEntry.m_uByteB = uint8_t(auValues[2]);
        rEntry.m_uBitB = uint8_t(auValues[3]);
    }
    else if (PadModelStartsWith(acValue, "Axis"))
    {
        // Two axis indices, whose difference (first minus second) becomes the component. They are
        // checked against the axis count here because they index the axis array when decoding.
        if (std::sscanf(acValue + std::strlen("Axis"), " %u %u", &auValues[0], &auValues[1]) != 2 ||
            auValues[0] >= oEInputPadAxis_Count || auValues[1] >= oEInputPadAxis_Count)
            return;
        rEntry.m_uKind = oSInputPadHidModel::ComponentAxis;
        rEntry.m_uAxisA = uint8_t(auValues[0]);
        rEntry.m_uAxisB = uint8_t(auValues[1]);
    }
}

// Reads one axis and its optional scale. As with components, a missing key leaves the entry alone,
// and a present one resets it before parsing.
void ReadHidAxis(const oSIniFile& a_rFile, oSInputPadHidModel& a_rModel, uint32_t a_uIndex)
{
    char acValue[s_iPadModelValueSize];
    const char* pName = oGetInputPadAxisName(a_uIndex);
    if (!a_rFile.GetValue("PadAxises", pName, acValue, sizeof(acValue)))
        return;
    oSInputPadHidModel::oSAxis& rEntry = a_rModel.m_aAxes[a_uIndex];
    rEntry = oSInputPadHidModel::oSAxis();
    struct oSKeyword
    {
        const char* m_pText;
        uint32_t m_uKind;
    };
    // The first keyword that begins the value wins. No keyword here is the beginning of another,
    // so their order does not matter; a new one that is a prefix of another would have to come
    // after it.
    static const oSKeyword s_aKeywords[] = {
        {"BufferUInt16Signed", oSInputPadHidModel::AxisBufferUInt16Signed},
        {"BufferInt8Signed", oSInputPadHidModel::AxisBufferInt8Signed},
        {"BufferUInt8Signed", oSInputPadHidModel::AxisBufferUInt8Signed},
        {"BufferUInt8Unsigned", oSInputPadHidModel::AxisBufferUInt8Unsigned},
        {"BufferBit", oSInputPadHidModel::AxisBufferBit},
        {"StickComponent", oSInputPadHidModel::AxisStickComponent},
    };
    const oSKeyword* pKeyword = nullptr;
    for (const oSKeyword& rKeyword : s_aKeywords)
        if (PadModelStartsWith(acValue, rKeyword.m_pText))
        {
            pKeyword = &rKeyword;
            break;
        }
    if (pKeyword == nullptr)
        return;
    const char* pNumbers = acValue + std::strlen(pKeyword->m_pText);
    unsigned uByte = 0, uBit = 0;
    switch (pKeyword->m_uKind)
    {
    // With a minimum report length of 10 the highest first byte is 8, as byte 9 is then the second
    // half.
    case oSInputPadHidModel::AxisBufferUInt16Signed:
        // Two bytes: the next one must be readable too.
        if (std::sscanf(pNumbers, " %u", &uByte) != 1 || !PadModelByteOk(a_rModel, uByte) ||
            !PadModelByteOk(a_rModel, uByte + 1))
            return;
        rEntry.m_uByte = uint8_t(uByte);
        break;
    case oSInputPadHidModel::AxisBufferBit:
        if (std::sscanf(pNumbers, " %u %u", &uByte, &uBit) != 2 || !PadModelByteOk(a_rModel, uByte) || uBit > 7)
            return;
        rEntry.m_uByte = uint8_t(uByte);
        rEntry.m_uBit = uint8_t(uBit);
        break;
    // Takes no numbers from the file: which component and which half are read follows from the
    // axis being mapped, through the table above.
    case oSInputPadHidModel::AxisStickComponent:
        rEntry.m_uComponent = s_aPadModelAxisSources[a_uIndex].m_uComponent;
        rEntry.m_uPositive = s_aPadModelAxisSources[a_uIndex].m_uPositive;
        break;
    // The three one-byte kinds differ only in how the decoder converts the byte, so they are
    // parsed alike.
    default:
        if (std::sscanf(pNumbers, " %u", &uByte) != 1 || !PadModelByteOk(a_rModel, uByte))
            return;
        rEntry.m_uByte = uint8_t(uByte);
        break;
    }
    // Set only once the numbers have passed; the early returns above leave a fresh entry without a
    // kind from the file and without reading a scale.
    rEntry.m_uKind = pKeyword->m_uKind;
    char acScaleKey[32];
    std::snprintf(acScaleKey, sizeof(acScaleKey), "%sScale", pName);
    float fScale = 1.0f;
    // A factor that is not finite would make every value of the axis one.
    if (a_rFile.GetFloat("PadAxises", acScaleKey, &fScale) && std::isfinite(fScale))
        rEntry.m_fScale = fScale;
}

// Reads one button. Unlike components and axes, the entry is reset only after the value has been
// accepted, so a value that does not parse leaves the entry as it was.
void ReadHidButton(const oSIniFile& a_rFile, oSInputPadHidModel& a_rModel, uint32_t a_uIndex)
{
    char acValue[s_iPadModelValueSize];
    if (!a_rFile.GetValue("PadButtons", oGetInputPadButtonKeyName(a_uIndex), acValue, sizeof(acValue)))
        return;
    oSInputPadHidModel::oSButton& rEntry = a_rModel.m_aButtons[a_uIndex];
    if (PadModelStartsWith(acValue, "BufferBit"))
    {
        unsigned uByte = 0, uBit = 0;
        if (std::sscanf(acValue + std::strlen("BufferBit"), " %u %u", &uByte, &uBit) != 2 ||
            !PadModelByteOk(a_rModel, uByte) || uBit > 7)
            return;
        rEntry = oSInputPadHidModel::oSButton();
        rEntry.m_uKind = oSInputPadHidModel::ButtonBufferBit;
        rEntry.m_uByte = uint8_t(uByte);
        rEntry.m_uBit = uint8_t(uBit);
    }
    else if (PadModelStartsWith(acValue, "Axis "))
    {
        // The 5 skips "Axis " including its space. The rest must equal an axis name exactly, so
        // trailing text makes the line match no axis and the button is left alone.
        for (uint32_t a = 0; a < oEInputPadAxis_Count; ++a)
            if (std::strcmp(acValue + 5, oGetInputPadAxisName(a)) == 0)
            {
                rEntry = oSInputPadHidModel::oSButton();
                rEntry.m_uKind = oSInputPadHidModel::ButtonAxis;
                rEntry.m_uAxis = uint8_t(a);
                return;
            }
    }
    else if (std::strcmp(acValue, "Directional") == 0 && PadModelIsDirectionalButton(a_uIndex))
    {
        rEntry = oSInputPadHidModel::oSButton();
        rEntry.m_uKind = oSInputPadHidModel::ButtonDirectional;
    }
}

// Reads how a direction is packed in a report byte: byte index, mask, right shift and the value
// that stands for up. The entry is written only when all four numbers are valid.
void ReadHidDirectional(const oSIniFile& a_rFile, oSInputPadHidModel& a_rModel)
{
    char acValue[s_iPadModelValueSize];
    if (!a_rFile.GetValue("PadDirectional", "Mode", acValue, sizeof(acValue)) ||
        !PadModelStartsWith(acValue, "BufferUInt8ClockwiseStartUp"))
        return;
    unsigned auValues[4] = {};
    if (std::sscanf(acValue + std::strlen("BufferUInt8ClockwiseStartUp"), " %u %u %u %u", &auValues[0],
                    &auValues[1], &auValues[2], &auValues[3]) != 4 ||
        !PadModelByteOk(a_rModel, auValues[0]) || auValues[1] > 255 || auValues[2] > 8 || auValues[3] > 7)
        return;
    oSInputPadHidModel::oSDirectional& rEntry = a_rModel.m_oDirectional;
    rEntry.m_uMode = oSInputPadHidModel::DirectionalBufferUInt8ClockwiseStartUp;
    rEntry.m_uByte = uint8_t(auValues[0]);
    rEntry.m_uMask = uint8_t(auValues[1]);
    rEntry.m_uShift = uint8_t(auValues[2]);
    rEntry.m_uOffset = uint8_t(auValues[3]);
}

// The lists own their models; what a run that never stopped its hooks left
// is freed at exit.
struct oSPadModelLists
{
    oCTVector<oSInputPadHidModel*> m_vpHid;
    oCTVector<oSInputPadWinmmModel*> m_vpWinmm;

    ~oSPadModelLists() { Free(); }
    // Clearing after deleting makes a second call harmless: the destructor still runs at exit
    // after an explicit free, and then finds empty lists.
    void Free()
    {
        for (uint32_t i = 0; i < m_vpHid.Count(); ++i)
            delete m_vpHid[i];
        for (uint32_t i = 0; i < m_vpWinmm.Count(); ++i)
            delete m_vpWinmm[i];
        m_vpHid.Clear();
        m_vpWinmm.Clear();
    }
};

oSPadModelLists& PadModelLists()
{
    // Built on first use, so a model can be added from any start-up code without depending on the
    // order in which globals are built.
    static oSPadModelLists s_oLists;
    return s_oLists;
}
} // namespace

const char* oGetInputPadStickComponentName(uint32_t a_uComponent)
{
    // These names are the keys looked up in the file's component section, and their order is the
    // component index that the decoders and the stick step use. Renaming one changes the file
    // format.
    static const char* const s_apNames[oEInputPadStickComponent_Count] = {"LeftUpDown", "LeftLeftRight",
                                                                          "RightUpDown", "RightLeftRight", "LtRt"};
    return a_uComponent < oEInputPadStickComponent_Count ? s_apNames[a_uComponent] : "";
}

// Loads a model from an ini file. Everything required is read into locals first, so a false answer
// leaves a_rModel untouched. After that nothing can fail: a mapping that is missing or malformed
// is simply not taken, and the answer is still true.
bool oLoadHidPadModel(const oSIniFile& a_rFile, oSInputPadHidModel& a_rModel)
{
    char acValue[s_iPadModelValueSize];
    if (!a_rFile.GetValue("General", "API", acValue, sizeof(acValue)) || std::strcmp(acValue, "HID") != 0)
        return false;
    uint16_t uVendor = 0, uProduct = 0;
    if (!a_rFile.GetVendorProductIds(&uVendor, &uProduct))
        return false;
    oCString sModelId, sModelLabel;
    if (!a_rFile.GetString("General", "ModelId", sModelId) || !a_rFile.GetString("General", "ModelLabel", sModelLabel))
        return false;
    // Read as a signed number so that a negative length can be refused. Zero is accepted, but then
    // every byte index in the file fails its check.
    int iLengthMin = 0;
    if (!a_rFile.GetValue("General", "ReportLengthMin", acValue, sizeof(acValue)) ||
        std::sscanf(acValue, "%d", &iLengthMin) != 1 || iLengthMin < 0)
        return false;
    a_rModel.m_uVendorId = uVendor;
    a_rModel.m_uProductId = uProduct;
    a_rModel.m_sModelId = sModelId;
    a_rModel.m_sModelLabel = sModelLabel;
    // Has to be set before the readers below run, as they check their byte indices against it.
    a_rModel.m_uReportLengthMin = uint32_t(iLengthMin);
    for (uint32_t c = 0; c < oEInputPadStickComponent_Count; ++c)
        ReadHidComponent(a_rFile, a_rModel, c);
    for (uint32_t a = 0; a < oEInputPadAxis_Count; ++a)
        ReadHidAxis(a_rFile, a_rModel, a);
    for (uint32_t b = 0; b < oEInputPadButton_Count; ++b)
        ReadHidButton(a_rFile, a_rModel, b);
    ReadHidDirectional(a_rFile, a_rModel);
    // Labels are optional, so the result of each lookup is not looked at.
    for (uint32_t b = 0; b < oEInputPadButton_Count; ++b)
        a_rFile.GetString("PadButtonLabels", oGetInputPadButtonKeyName(b), a_rModel.m_asButtonLabels[b]);
    return true;
}

// Extracts the direction, or the centred value when the model has no direction, its byte lies past
// the report or the result is not 0 to 7.
uint32_t oReadHidDirection(const oSInputPadHidModel::oSDirectional& a_rEntry, const uint8_t* a_pReport,
                           uint32_t a_uLength)
{
    if (a_rEntry.m_uMode != oSInputPadHidModel::DirectionalBufferUInt8ClockwiseStartUp || a_rEntry.m_uByte >= a_uLength)
        return oInputPadDirectionCentred;
    // With mask 15, shift 0 and offset 1, a byte of 0x03 gives 2, which is right. A byte of 0
    // gives -1, which the final mask turns into 255 and the next line into centred.
    const uint32_t uDirection = (((a_pReport[a_rEntry.m_uByte] & a_rEntry.m_uMask) >> a_rEntry.m_uShift) -
                                 a_rEntry.m_uOffset) & 0xFFu;
    return uDirection <= 7 ? uDirection : oInputPadDirectionCentred;
}

void oDecodeHidReport(const oSInputPadHidModel& a_rModel, const uint8_t* a_pReport, uint32_t a_uLength,
                      oSInputPadState& a_rState)
{
    // A missing or short report leaves the state exactly as it was, so buttons held before it stay
    // held.
    if (a_pReport == nullptr || a_uLength < a_rModel.m_uReportLengthMin)
        return;
    // Reads a byte of the report; a model built in code may name one past
    // the report (files cannot), which reads 0.
    const auto Byte = [a_pReport, a_uLength](uint32_t a_uIndex) -> uint8_t
    { return a_uIndex < a_uLength ? a_pReport[a_uIndex] : 0; };
    const auto Bit = [&Byte](uint32_t a_uByte, uint32_t a_uBit) -> bool
    { return a_uBit <= 7 && ((Byte(a_uByte) >> a_uBit) & 1u) != 0; };

    // First pass, for components read straight from the report. Those made from two axes stay 0
    // until the axes are known, so an axis that takes half of such a component reads 0.
    float afComponents[oEInputPadStickComponent_Count] = {};
    for (uint32_t c = 0; c < oEInputPadStickComponent_Count; ++c)
    {
        const oSInputPadHidModel::oSComponent& rEntry = a_rModel.m_aComponents[c];
        switch (rEntry.m_uKind)
        {
        case oSInputPadHidModel::ComponentBufferInt8:
            afComponents[c] = PadModelSignedByte(Byte(rEntry.m_uByteA));
            break;
        case oSInputPadHidModel::ComponentBufferUInt8:
            afComponents[c] = PadModelCentredByte(Byte(rEntry.m_uByteA));
            break;
        case oSInputPadHidModel::ComponentBufferBits:
        {
            const bool bA = Bit(rEntry.m_uByteA, rEntry.m_uBitA);
            const bool bB = Bit(rEntry.m_uByteB, rEntry.m_uBitB);
            // Neither or both bits set cancel to 0; only the first gives -1, only the second gives
            // 1.
            afComponents[c] = bA == bB ? 0.0f : bA ? -1.0f : 1.0f;
            break;
        }
        default:
            break;
        }
    }
    float afAxes[oEInputPadAxis_Count] = {};
    for (uint32_t a = 0; a < oEInputPadAxis_Count; ++a)
    {
        const oSInputPadHidModel::oSAxis& rEntry = a_rModel.m_aAxes[a];
        float fValue = 0.0f;
        switch (rEntry.m_uKind)
        {
        case oSInputPadHidModel::AxisBufferUInt16Signed:
            // The first byte is the high one: 0xFF 0xFF gives 1, and 0x80 0x00 gives 32768, just
            // above the middle.
            fValue = PadModelCentredWord((uint32_t(Byte(rEntry.m_uByte)) << 8) | Byte(rEntry.m_uByte + 1u));
            break;
        case oSInputPadHidModel::AxisBufferInt8Signed:
            fValue = PadModelSignedByte(Byte(rEntry.m_uByte));
            break;
        case oSInputPadHidModel::AxisBufferUInt8Signed:
            fValue = PadModelCentredByte(Byte(rEntry.m_uByte));
            break;
        case oSInputPadHidModel::AxisBufferUInt8Unsigned:
            fValue = PadModelUnsignedByte(Byte(rEntry.m_uByte));
            break;
        case oSInputPadHidModel::AxisBufferBit:
            fValue = Bit(rEntry.m_uByte, rEntry.m_uBit) ? 1.0f : 0.0f;
            break;
        case oSInputPadHidModel::AxisStickComponent:
            if (rEntry.m_uComponent < oEInputPadStickComponent_Count)
                fValue = PadModelHalf(afComponents[rEntry.m_uComponent], rEntry.m_uPositive != 0);
            break;
        default:
            break;
        }
        // The scale applies after the conversion, so -1 turns the axis around. Nothing clamps the
        // product here.
        afAxes[a] = fValue * rEntry.m_fScale;
    }
    // Second pass, now that the scaled axes are there: axes of 0.75 and 0.25 give a component of
    // 0.5.
    for (uint32_t c = 0; c < oEInputPadStickComponent_Count; ++c)
    {
        const oSInputPadHidModel::oSComponent& rEntry = a_rModel.m_aComponents[c];
        if (rEntry.m_uKind == oSInputPadHidModel::ComponentAxis && rEntry.m_uAxisA < oEInputPadAxis_Count &&
            rEntry.m_uAxisB < oEInputPadAxis_Count)
            afComponents[c] = afAxes[rEntry.m_uAxisA] - afAxes[rEntry.m_uAxisB];
    }
    const uint32_t uDirection = oReadHidDirection(a_rModel.m_oDirectional, a_pReport, a_uLength);
    bool abBitButtons[oEInputPadButton_Count] = {};
    // Read for every button whatever its kind; the shared step looks at the result only for
    // buttons mapped to a bit.
    for (uint32_t b = 0; b < oEInputPadButton_Count; ++b)
        abBitButtons[b] = Bit(a_rModel.m_aButtons[b].m_uByte, a_rModel.m_aButtons[b].m_uBit);
    PadModelFinish(a_rModel.m_aButtons, afComponents, afAxes, uDirection, abBitButtons, a_rState);
}

// Fills in a fixed winmm model in code, with no file involved. Whatever a_rModel held is discarded
// first, and only the product id varies between calls.
void oMakeDualShock4WinmmModel(uint16_t a_uProductId, oSInputPadWinmmModel& a_rModel)
{
    a_rModel = oSInputPadWinmmModel();
    a_rModel.m_uManufacturerId = 0x054C;
    a_rModel.m_uProductId = a_uProductId;
    a_rModel.m_sModelId.AssignCStr("PAD_DS4");
    a_rModel.m_sModelLabel.AssignCStr("Dual Shock 4");
    // In component order: left up/down, left left/right, right up/down, right left/right.
    static const uint32_t s_auEntryAxes[4] = {oSInputPadWinmmModel::JoyY, oSInputPadWinmmModel::JoyX,
                                              oSInputPadWinmmModel::JoyR, oSInputPadWinmmModel::JoyZ};
    for (uint32_t k = 0; k < 4; ++k)
    {
        a_rModel.m_aComponents[k].m_uKind = oSInputPadWinmmModel::ComponentEntry;
        a_rModel.m_aComponents[k].m_uJoystickAxis = s_auEntryAxes[k];
        a_rModel.m_aComponents[k].m_uPositive = 1;
        // Gives each component its pair of half axes, numbered as in the axis source table: k = 2
        // and s = 1 make axis 5 the positive half of component 2.
        for (uint32_t s = 0; s < 2; ++s)
        {
            oSInputPadWinmmModel::oSAxis& rAxis = a_rModel.m_aAxes[2 * k + s];
            rAxis.m_uKind = oSInputPadWinmmModel::AxisStickComponent;
            rAxis.m_uComponent = uint8_t(k);
            rAxis.m_uPositive = uint8_t(s);
        }
    }
    // The trigger component is right minus left: only the right trigger fully down gives 1, only
    // the left gives -1, and both together cancel to 0.
    oSInputPadWinmmModel::oSComponent& rTriggers = a_rModel.m_aComponents[oEInputPadStickComponent_LtRt];
    rTriggers.m_uKind = oSInputPadWinmmModel::ComponentAxis;
    rTriggers.m_uAxisA = oEInputPadAxis_Rt;
    rTriggers.m_uAxisB = oEInputPadAxis_Lt;
    a_rModel.m_aAxes[oEInputPadAxis_Lt].m_uKind = oSInputPadWinmmModel::AxisEntryUnsigned;
    a_rModel.m_aAxes[oEInputPadAxis_Lt].m_uJoystickAxis = oSInputPadWinmmModel::JoyV;
    a_rModel.m_aAxes[oEInputPadAxis_Rt].m_uKind = oSInputPadWinmmModel::AxisEntryUnsigned;
    a_rModel.m_aAxes[oEInputPadAxis_Rt].m_uJoystickAxis = oSInputPadWinmmModel::JoyU;
    // Maps button index to bit number in the joystick's button word: button 0 reads bit 1 and
    // button 2 reads bit 0.
    static const uint8_t s_auBits[12] = {1, 2, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    for (uint32_t b = 0; b < 12; ++b)
    {
        a_rModel.m_aButtons[b].m_uKind = oSInputPadHidModel::ButtonBufferBit;
        a_rModel.m_aButtons[b].m_uBit = s_auBits[b];
    }
    for (uint32_t b = 12; b < 16; ++b)
        a_rModel.m_aButtons[b].m_uKind = oSInputPadHidModel::ButtonDirectional;
    // Buttons 16 to 23 follow axes 0 to 7, the stick halves set above: button 21 is down while
    // axis 5 is past one half.
    for (uint32_t b = 16; b < 24; ++b)
    {
        a_rModel.m_aButtons[b].m_uKind = oSInputPadHidModel::ButtonAxis;
        a_rModel.m_aButtons[b].m_uAxis = uint8_t(b - 16);
    }
    a_rModel.m_uDirectionalMode = oSInputPadWinmmModel::DirectionalPov;
}

void oDecodeWinmmState(const oSInputPadWinmmModel& a_rModel, const oSInputJoystickPosition& a_rPosition,
                       oSInputPadState& a_rState)
{
    // Values over 0xFFFF are capped so that the conversions stay within their ranges, and an index
    // outside the six axes reads 0 and not past the array.
    const auto JoystickAxis = [&a_rPosition](uint32_t a_uAxis) -> uint32_t
    { return a_uAxis < 6 ? (a_rPosition.m_auAxes[a_uAxis] > 0xFFFFu ? 0xFFFFu : a_rPosition.m_auAxes[a_uAxis]) : 0; };
    float afComponents[oEInputPadStickComponent_Count] = {};
    for (uint32_t c = 0; c < oEInputPadStickComponent_Count; ++c)
    {
        const oSInputPadWinmmModel::oSComponent& rEntry = a_rModel.m_aComponents[c];
        if (rEntry.m_uKind == oSInputPadWinmmModel::ComponentEntry)
        {
            const float fValue = PadModelCentredWord(JoystickAxis(rEntry.m_uJoystickAxis));
            afComponents[c] = rEntry.m_uPositive ? fValue : -fValue;
        }
    }
    float afAxes[oEInputPadAxis_Count] = {};
    for (uint32_t a = 0; a < oEInputPadAxis_Count; ++a)
    {
        const oSInputPadWinmmModel::oSAxis& rEntry = a_rModel.m_aAxes[a];
        float fValue = 0.0f;
        if (rEntry.m_uKind == oSInputPadWinmmModel::AxisEntrySigned)
            fValue = PadModelCentredWord(JoystickAxis(rEntry.m_uJoystickAxis));
        else if (rEntry.m_uKind == oSInputPadWinmmModel::AxisEntryUnsigned)
            fValue = PadModelUnsignedWord(JoystickAxis(rEntry.m_uJoystickAxis));
        // The sign flag has two uses: for an axis taken from a component it picks the half, for
        // the other kinds a cleared flag negates the value.
        if (rEntry.m_uKind == oSInputPadWinmmModel::AxisStickComponent)
        {
            if (rEntry.m_uComponent < oEInputPadStickComponent_Count)
                fValue = PadModelHalf(afComponents[rEntry.m_uComponent], rEntry.m_uPositive != 0);
        }
        else if (!rEntry.m_uPositive)
            fValue = -fValue;
        afAxes[a] = fValue;
    }
    for (uint32_t c = 0; c < oEInputPadStickComponent_Count; ++c)
    {
        const oSInputPadWinmmModel::oSComponent& rEntry = a_rModel.m_aComponents[c];
        if (rEntry.m_uKind == oSInputPadWinmmModel::ComponentAxis && rEntry.m_uAxisA < oEInputPadAxis_Count &&
            rEntry.m_uAxisB < oEInputPadAxis_Count)
            afComponents[c] = afAxes[rEntry.m_uAxisA] - afAxes[rEntry.m_uAxisB];
    }
    // winmm gives the hat angle in hundredths of a degree, clockwise from up, so 13500 / 4500 = 3
    // is down and right. Its centred value, 65535, is no multiple of 4500 and stays centred, as
    // does an angle between the eight directions. The upper limit keeps the result at 7 or below.
    uint32_t uDirection = oInputPadDirectionCentred;
    if (a_rModel.m_uDirectionalMode == oSInputPadWinmmModel::DirectionalPov && a_rPosition.m_uPov % 4500 == 0 &&
        a_rPosition.m_uPov <= 31500)
        uDirection = a_rPosition.m_uPov / 4500;
    bool abBitButtons[oEInputPadButton_Count] = {};
    for (uint32_t b = 0; b < oEInputPadButton_Count; ++b)
    {
        // The button word has 32 bits; shifting by 32 or more would be undefined, so such a bit
        // counts as up.
        const uint32_t uBit = a_rModel.m_aButtons[b].m_uBit;
        abBitButtons[b] = uBit < 32 && ((a_rPosition.m_uButtons >> uBit) & 1u) != 0;
    }
    PadModelFinish(a_rModel.m_aButtons, afComponents, afAxes, uDirection, abBitButtons, a_rState);
}

// Hands out the owning list itself. A pointer added directly is deleted with the list, so it must
// come from new, and it skips the duplicate check of oAddHidPadModel.
oCTVector<oSInputPadHidModel*>& oGetHidPadModels()
{
    return PadModelLists().m_vpHid;
}

oCTVector<oSInputPadWinmmModel*>& oGetWinmmPadModels()
{
    return PadModelLists().m_vpWinmm;
}

// Takes ownership whatever the answer: a model whose vendor and product ids are already listed is
// deleted here. After false the caller must not use the pointer again. The model added first wins.
bool oAddHidPadModel(oSInputPadHidModel* a_pModel)
{
    if (a_pModel == nullptr)
        return false;
    if (oFindHidPadModel(a_pModel->m_uVendorId, a_pModel->m_uProductId) != nullptr)
    {
        delete a_pModel;
        return false;
    }
    PadModelLists().m_vpHid.Add(a_pModel);
    return true;
}

// Returns the first match in list order, or null. The list keeps ownership, so the pointer is good
// only until the models are freed.
const oSInputPadHidModel* oFindHidPadModel(uint16_t a_uVendorId, uint16_t a_uProductId)
{
    const oCTVector<oSInputPadHidModel*>& rvpModels = PadModelLists().m_vpHid;
    for (uint32_t i = 0; i < rvpModels.Count(); ++i)
        if (rvpModels[i]->m_uVendorId == a_uVendorId && rvpModels[i]->m_uProductId == a_uProductId)
            return rvpModels[i];
    return nullptr;
}

const oSInputPadWinmmModel* oFindWinmmPadModel(uint16_t a_uManufacturerId, uint16_t a_uProductId)
{
    const oCTVector<oSInputPadWinmmModel*>& rvpModels = PadModelLists().m_vpWinmm;
    for (uint32_t i = 0; i < rvpModels.Count(); ++i)
        if (rvpModels[i]->m_uManufacturerId == a_uManufacturerId && rvpModels[i]->m_uProductId == a_uProductId)
            return rvpModels[i];
    return nullptr;
}

// Loads every model file of a folder into the HID list. One that cannot be used is reported and
// skipped, and the others still load. Models already listed are kept, so a second load adds only
// new id pairs.
void oLoadHidPadModels(const char* a_pInputFolder)
{
    if (a_pInputFolder == nullptr || *a_pInputFolder == '\0')
        return;
    // A folder (or another entry that is not a file) under a model's name is
    // no model: said, and left.
    oCTVector<oSFileEntry> vOthers;
    oListFolderFiles(oSStringRef(a_pInputFolder), vOthers, "PadHid*.ini", true, true);
    for (uint32_t i = 0; i < vOthers.Count(); ++i)
    {
        // A folder's listed path ends with its separator.
        oCString sPath = vOthers[i].Path;
        // Strips every trailing separator, so that the message shows the plain name. The emptiness
        // test comes first because the index is the length minus 1.
        while (!sPath.IsEmpty() && (sPath.GetText()[sPath.Length() - 1] == '\\' || sPath.GetText()[sPath.Length() - 1] == '/'))
            sPath = oCString(oSStringRef(sPath.GetText(), sPath.Length() - 1, false, true));
        PadModelSay("is a folder, not a pad model; no pad is read through it", sPath);
    }
    oCTVector<oSFileEntry> vEntries;
    oListFiles(a_pInputFolder, vEntries, "PadHid*.ini", true);
    for (uint32_t i = 0; i < vEntries.Count(); ++i)
    {
        if (const char* pKind = oNotAFileKind(oSStringRef(vEntries[i].Path)))
        {
            char acWhy[128];
            std::snprintf(acWhy, sizeof(acWhy), "is %s, not a pad model; no pad is read through it", pKind);
            PadModelSay(acWhy, vEntries[i].Path);
            continue;
        }
        oSIniFile oFile;
        oFile.Path = vEntries[i].Path;
        oSInputPadHidModel* pModel = new oSInputPadHidModel;
        // The model is not in the list yet, so it has to be deleted here when loading fails.
        if (!oLoadHidPadModel(oFile, *pModel))
        {
            delete pModel;
            PadModelSay("cannot be read (its [General] section is missing or incomplete); no pad is read through it",
                        vEntries[i].Path);
            continue;
        }
        // A model whose lines do not all read is taken without what they
        // would map: the pad may lack buttons or sticks, which is said.
        oCTVector<uint8_t> vBytes;
        oCTVector<oSUnreadableSettingsLine> vLines;
        if (oReadFileBytes(vEntries[i].Path.GetText(), vBytes))
            oFindUnreadableSettingsLines(vBytes.Data(), vBytes.Count(), vLines);
        if (!vLines.IsEmpty())
        {
            // Only the first unreadable line is named, however many there are; the model is still
            // added below.
            char acWhy[256];
            std::snprintf(acWhy, sizeof(acWhy), "is damaged (line %u: %s); what its unreadable lines map is not read",
                          vLines[0].m_uLine, vLines[0].m_pWhy);
            PadModelSay(acWhy, vEntries[i].Path);
        }
        // The answer is not needed: either way the model now belongs to the list code, and one
        // that repeats an earlier file's ids is dropped without a message.
        oAddHidPadModel(pModel);
    }
}

// Deletes all models of both lists. Pointers got from the find functions or from the lists must no
// longer be used; the lists themselves stay usable and can be filled again.
void oFreePadModels()
{
    PadModelLists().Free();
}
