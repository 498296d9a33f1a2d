#pragma once

class oCEntityCpntGameUi;

// What a game-UI component tells the window-UI components that drive
// windows of its tree: the tree moved (re-apply transforms) or is about to
// be destroyed (forget every window of it).
class oIEntityGameUiWatcher
{
public:
    virtual void OnGameUiMoved(oCEntityCpntGameUi& a_rGameUi) = 0;
    virtual void OnGameUiClosing(oCEntityCpntGameUi& a_rGameUi) = 0;

protected:
    ~oIEntityGameUiWatcher() = default;
};
