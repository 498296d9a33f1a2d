#pragma once

// What a change of reflected data made through an editor's member (a key
// added to a track, say) tells the editor in front, so that its inspector
// shows the new data. The editor's toolkit installs the notice while one of
// its controls is current and removes it when none is; without one the
// notice does nothing. Main thread only.
using oFnEditedDataChanged = void (*)();
void oSetEditedDataNotice(oFnEditedDataChanged a_pfnNotice);
void oNotifyEditedDataChanged();
