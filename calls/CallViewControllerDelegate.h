#pragma once
// Told when the call screen goes: the profile page for an outgoing call, the engine for an
// incoming one.
class CallViewControllerDelegate {
public:
    virtual ~CallViewControllerDelegate() = default;
    virtual void callViewWillDismiss() = 0;
};
