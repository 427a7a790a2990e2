#pragma once
// What the engine needs of the phone's root: the screen on top of its tab navigation told that
// it appears again (after a full-screen player covered it). The root installs itself when it
// is made; with none installed (the tablet, or before login) nothing is told.
#include <memory>

class PhoneRoot {
public:
    virtual ~PhoneRoot() = default;
    virtual void topViewControllerWillAppear(bool animated) = 0;

    static std::shared_ptr<PhoneRoot> shared();
    static void setShared(std::shared_ptr<PhoneRoot> root);
};
