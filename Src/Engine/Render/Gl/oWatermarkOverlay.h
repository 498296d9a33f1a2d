#pragma once

// The watermarks' overlay: true adds their drawing to the immediate render
// module's draw callbacks (run by the main desktop's UI pass after its
// tree, on the desktop's area), false removes it. Adding twice adds once.
// The engine adds it while rendering runs.
void oRegisterWatermarkOverlay(bool a_bRegister);
