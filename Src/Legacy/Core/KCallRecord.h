#pragma once

#include <string>
#include <vector>

// One ordered record of the calls that the legacy engine's recording
// stand-ins receive (the graphics module, renderer, 2D manager, services,
// sound module and the game layer's notifications, until the real ones
// exist), so that the order in which the legacy core drives its neighbours
// can be read back. Off until switched on; any thread may record (the sector
// loader tells the game layer about new sectors).
void KSetCallRecording(bool a_bOn);
bool KIsCallRecording();
// Appends the call's name when recording is on.
void KRecordCall(const std::string& a_rName);
// The calls recorded since the last take, which empties the record.
std::vector<std::string> KTakeRecordedCalls();
