#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Input/oSInputPadState.h"

#include <cstdint>

struct oSIniFile;

// Pad models: where the raw data of a pad that is no game controller holds
// each stick component, axis, button and the directional pad of the pad
// state, and how raw values are scaled. HID pads are read through HID models
// loaded from the "PadHid*.ini" files of the resource root's "Input" folder
// (oLoadHidPadModel gives the syntax); joysticks through joystick models, of
// which two are built in (the Dual Shock 4). Models are loaded at start on
// the main thread and only read afterwards.

// The raw axes the sticks are built from: left y, left x, right y, right x,
// and the trigger stick's x (the names of the "PadStickComponents" keys).
enum oEInputPadStickComponent : uint32_t
{
    oEInputPadStickComponent_LeftUpDown = 0,
    oEInputPadStickComponent_LeftLeftRight,
    oEInputPadStickComponent_RightUpDown,
    oEInputPadStickComponent_RightLeftRight,
    oEInputPadStickComponent_LtRt,
    oEInputPadStickComponent_Count,
};
// "LeftUpDown" ... "LtRt"; "" outside 0-4.
const char* oGetInputPadStickComponentName(uint32_t a_uComponent);

// Directions of the directional pad as both decoders give them: 0 up, then
// clockwise in eighths to 7 up-left; 8 centred.
constexpr uint32_t oInputPadDirectionCentred = 8;

struct oSInputPadHidModel
{
    // Every byte a mapping reads lies below the report's minimum length and
    // below 256; HID reports are read into a buffer of this size.
    static constexpr uint32_t ReportBufferSize = 512;

    enum EComponentKind : uint32_t
    {
        ComponentBufferInt8 = 0,
        ComponentBufferUInt8,
        ComponentBufferBits,
        ComponentAxis,
        ComponentNone,
    };
    enum EAxisKind : uint32_t
    {
        AxisBufferUInt16Signed = 0,
        AxisBufferInt8Signed,
        AxisBufferUInt8Signed,
        AxisBufferUInt8Unsigned,
        AxisBufferBit,
        AxisStickComponent,
        AxisNone,
    };
    enum EButtonKind : uint32_t
    {
        ButtonBufferBit = 0,
        ButtonAxis,
        ButtonDirectional,
        ButtonNone,
    };
    enum EDirectionalMode : uint32_t
    {
        DirectionalBufferUInt8ClockwiseStartUp = 0,
        DirectionalNone,
    };

    struct oSComponent
    {
        uint32_t m_uKind = ComponentNone;
        uint8_t m_uByteA = 255;
        uint8_t m_uBitA = 255;
        uint8_t m_uByteB = 255;
        uint8_t m_uBitB = 255;
        uint8_t m_uAxisA = 255;
        uint8_t m_uAxisB = 255;
    };
    struct oSAxis
    {
        uint32_t m_uKind = AxisNone;
        uint8_t m_uByte = 255;
        uint8_t m_uBit = 255;
        uint8_t m_uComponent = 255;
        uint8_t m_uPositive = 1;
        float m_fScale = 1.0f;
    };
    struct oSButton
    {
        uint32_t m_uKind = ButtonNone;
        uint8_t m_uByte = 255;
        uint8_t m_uBit = 255;
        uint8_t m_uAxis = 255;
    };
    struct oSDirectional
    {
        uint32_t m_uMode = DirectionalNone;
        uint8_t m_uByte = 255;
        uint8_t m_uMask = 255;
        uint8_t m_uShift = 255;
        uint8_t m_uOffset = 255;
    };

    uint16_t m_uVendorId = 0;
    uint16_t m_uProductId = 0;
    oCString m_sModelId;
    oCString m_sModelLabel;
    uint32_t m_uReportLengthMin = 0;
    oSComponent m_aComponents[oEInputPadStickComponent_Count];
    oSAxis m_aAxes[oEInputPadAxis_Count];
    oSButton m_aButtons[oEInputPadButton_Count];
    oSDirectional m_oDirectional;
    oCString m_asButtonLabels[oEInputPadButton_Count];
};

// Reads a HID pad model file into a_rModel (which should be fresh).
//
// Section "General", every key required, else the file is refused (false):
// "API" exactly "HID"; "VPID" vendor and product as two hexadecimal numbers;
// "ModelId" and "ModelLabel" texts; "ReportLengthMin" a decimal count of
// bytes (a negative one is refused), the shortest report decoded.
// Section "PadStickComponents", keys "LeftUpDown" ... "LtRt": "BufferInt8 b"
// (signed byte), "BufferUInt8 b" (centred unsigned byte), "BufferBits bA
// bitA bB bitB" (-1 with bit A alone, +1 with bit B alone), "Axis a b"
// (axis a less axis b, axes 0-15).
// Section "PadAxises", one key per axis name ("LeftUp" ... "AngularSpeedZ"):
// "BufferUInt16Signed b" (big-endian, centred), "BufferInt8Signed b",
// "BufferUInt8Signed b", "BufferUInt8Unsigned b", "BufferBit b bit",
// "StickComponent" (the half of the component the axis names); the key of
// the name followed by "Scale" gives a finite factor (default 1).
// Section "PadButtons", one key per button key name: "BufferBit b bit",
// "Axis <axis name>" (down above 0.5 in the previous decode), "Directional"
// (the four directional buttons only).
// Section "PadDirectional", key "Mode": "BufferUInt8ClockwiseStartUp b mask
// shift offset" (mask 0-255, shift 0-8, offset 0-7).
// Section "PadButtonLabels": the label of each button.
// Keywords are recognised by their leading characters; a mapping that reads
// a byte at or past ReportLengthMin (or past 255), a bit past 7 or a value
// that does not parse leaves its entry none (a button keeps what it had).
bool oLoadHidPadModel(const oSIniFile& a_rFile, oSInputPadHidModel& a_rModel);

// 0-7 from the directional entry's byte ((byte AND mask) >> shift, less the
// offset, modulo 256); anything else, or a byte past the report, is 8.
uint32_t oReadHidDirection(const oSInputPadHidModel::oSDirectional& a_rEntry, const uint8_t* a_pReport,
                           uint32_t a_uLength);

// Decodes one report into the pad state. Reports shorter than the model's
// ReportLengthMin (or than a mapping's byte) change nothing.
void oDecodeHidReport(const oSInputPadHidModel& a_rModel, const uint8_t* a_pReport, uint32_t a_uLength,
                      oSInputPadState& a_rState);

// A joystick's position as the joystick models read it: axes X, Y, Z, R, U,
// V from 0 to 65535, up to 32 buttons as bits and the point of view in
// hundredths of degrees clockwise from up (65535 centred).
struct oSInputJoystickPosition
{
    uint32_t m_auAxes[6] = {32768, 32768, 32768, 32768, 32768, 32768};
    uint32_t m_uButtons = 0;
    uint32_t m_uPov = 0xFFFF;
};

struct oSInputPadWinmmModel
{
    enum EComponentKind : uint32_t
    {
        ComponentEntry = 0,
        ComponentAxis,
        ComponentNone,
    };
    enum EAxisKind : uint32_t
    {
        AxisEntrySigned = 0,
        AxisEntryUnsigned,
        AxisStickComponent,
        AxisNone,
    };
    enum EJoystickAxis : uint32_t
    {
        JoyX = 0,
        JoyY,
        JoyZ,
        JoyR,
        JoyU,
        JoyV,
        JoyNone,
    };
    enum EDirectionalMode : uint32_t
    {
        DirectionalPov = 0,
        DirectionalNone,
    };

    struct oSComponent
    {
        uint32_t m_uKind = ComponentNone;
        uint32_t m_uJoystickAxis = JoyNone;
        uint8_t m_uPositive = 1;
        uint8_t m_uAxisA = 255;
        uint8_t m_uAxisB = 255;
    };
    struct oSAxis
    {
        uint32_t m_uKind = AxisNone;
        uint32_t m_uJoystickAxis = JoyNone;
        uint8_t m_uComponent = 255;
        uint8_t m_uPositive = 1;
    };
    struct oSButton
    {
        uint32_t m_uKind = oSInputPadHidModel::ButtonNone; // the HID model's button kinds
        uint8_t m_uBit = 255;
        uint8_t m_uAxis = 255;
    };

    uint16_t m_uManufacturerId = 0;
    uint16_t m_uProductId = 0;
    oCString m_sModelId;
    oCString m_sModelLabel;
    oSComponent m_aComponents[oEInputPadStickComponent_Count];
    oSAxis m_aAxes[oEInputPadAxis_Count];
    oSButton m_aButtons[oEInputPadButton_Count];
    uint32_t m_uDirectionalMode = DirectionalNone;
};

// The Dual Shock 4 as a joystick (manufacturer 0x054C, product 0x05C4 or
// 0x09CC).
void oMakeDualShock4WinmmModel(uint16_t a_uProductId, oSInputPadWinmmModel& a_rModel);

void oDecodeWinmmState(const oSInputPadWinmmModel& a_rModel, const oSInputJoystickPosition& a_rPosition,
                       oSInputPadState& a_rState);

// The process-wide model lists (models never move while listed).
oCTVector<oSInputPadHidModel*>& oGetHidPadModels();
oCTVector<oSInputPadWinmmModel*>& oGetWinmmPadModels();
// Appends a HID model unless one of the same vendor and product is listed;
// the list takes the model (deleted when refused).
bool oAddHidPadModel(oSInputPadHidModel* a_pModel);
// The first listed model of the pair; null when none.
const oSInputPadHidModel* oFindHidPadModel(uint16_t a_uVendorId, uint16_t a_uProductId);
const oSInputPadWinmmModel* oFindWinmmPadModel(uint16_t a_uManufacturerId, uint16_t a_uProductId);
// Reads every "PadHid*.ini" of the folder a_pInputFolder (ends with a
// separator), in listing order. "PadWinmm*.ini" files are not read and add
// no model: joysticks use the built-in models only.
void oLoadHidPadModels(const char* a_pInputFolder);
// Frees every model of both lists.
void oFreePadModels();
