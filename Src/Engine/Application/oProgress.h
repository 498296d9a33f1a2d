#pragma once

#include <cstdint>

class oIEngine;

// Loading progress. One process-wide callback receives the reports of long
// operations (loading levels and resources): kind 0 begins with a total,
// kind 1 is a step, kind 2 ends. The callback answers an int; the answer 2
// (oProgressAnswerStop) asks the reporting operation to stop. Long
// operations elsewhere may call the installed callback directly with reports
// of their own. Main thread only.
struct oSProgressReport
{
    float m_fTotal;
    float m_fAmount;
    float m_fPosition;
};

enum : int32_t
{
    oEProgress_Begin = 0,
    oEProgress_Step = 1,
    oEProgress_End = 2,
};
constexpr int32_t oProgressAnswerStop = 2;

typedef int32_t (*oFnProgressCallback)(int32_t a_iKind, const oSProgressReport& a_rReport);

// Installs the callback (null: the default one, which answers 0).
void oProgressSetCallback(oFnProgressCallback a_pfnCallback);
oFnProgressCallback oProgressGetCallback();
// Sets the total, puts the position back to 0 and reports kind 0 with
// {total, 0, 0}.
int32_t oProgressBegin(float a_fTotal);
// Moves the position by the amount, modulo the total when the total is above
// 1e-7, and reports kind 1 with {total, amount, new position}.
int32_t oProgressStep(float a_fAmount);
// Reports kind 2 with {total, 0, position}.
int32_t oProgressEnd();
float oProgressGetTotal();
float oProgressGetPosition();
// Installs the engine's callback: it answers 2 while the engine's quit with
// loading abort is requested, and otherwise hands the report to the engine's
// main window. Null puts the default callback back.
void oProgressUseEngine(oIEngine* a_pEngine);
