#pragma once
// The phone's Media tab as far as it is built: its photo segment, the signed-in member's photo
// albums, embedded as the tab's content. The tab's own title bar shows the list's title and its
// create button.
#include <memory>

#include "media/PhotosAlbumsViewController.h"
#include "shell/ContainerViewController.h"

class MediaAlbumsTab : public ContainerViewController {
public:
    static std::shared_ptr<MediaAlbumsTab> create();

    std::shared_ptr<PhotosAlbumsViewController> albums;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    unsigned supportedInterfaceOrientations() override { return ui::InterfaceOrientationMaskAllButUpsideDown; }

private:
    MediaAlbumsTab() = default;
};
