#include "app/WallComposerInstall.h"

#include <memory>

#include "news/NewsViewController.h"
#include "walls/NewWallPostViewController.h"

namespace app {
namespace {

// The news screen told of its composer's post and closing (the composer holds it weakly).
class NewsComposerDelegate : public NewWallPostViewControllerDelegate {
public:
    explicit NewsComposerDelegate(std::weak_ptr<NewsViewController> news) : news_(std::move(news)) {}
    void postDidSended(const std::shared_ptr<TamorPost>& post) override {
        if (auto news = news_.lock()) news->postDidSended(post);
    }
    void wallPostWillDismiss() override {
        if (auto news = news_.lock()) news->wallPostWillDismiss();
    }

private:
    std::weak_ptr<NewsViewController> news_;
};

}  // namespace

void installWallComposer() {
    NewsViewController::setComposerFactory([](const std::shared_ptr<TamorUser>& owner,
                                              const std::shared_ptr<NewsViewController>& news,
                                              const ui::ImagePickerMediaInfo* picked) -> ui::ViewControllerPtr {
        // One composer at a time is open from the news tab; its delegate lives until the next.
        static std::shared_ptr<NewsComposerDelegate> current;
        auto composer = NewWallPostViewController::init();
        if (picked) {
            auto picker = std::make_shared<ui::ImagePickerController>();
            composer->imagePickerControllerDidFinishPickingMediaWithInfo(*picker, *picked);
        }
        composer->setOwnerUser(owner);
        current = std::make_shared<NewsComposerDelegate>(news);
        composer->delegate = current;
        return composer;
    });
}

}  // namespace app
