#pragma once
// One pending load of the image loader: its memory key, the views waiting for it (each once, in
// the order they came) and the operation now running for it (the disk read, then the download).
// Main thread only. The views are held weakly: a view that goes away stops waiting.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/gfx/Image.h"
#include "platform/net/Operation.h"
#include "platform/ui/View.h"

class CacheImage : public core::Object {
public:
    explicit CacheImage(std::string key) : key_(std::move(key)) {}

    const std::string& key() const { return key_; }
    const net::OperationPtr& loadOperation() const { return loadOperation_; }
    void setLoadOperation(net::OperationPtr operation) { loadOperation_ = std::move(operation); }

    // Adds the view unless it already waits.
    void addImageView(const std::shared_ptr<ui::View>& view);
    // Removes the view, and any view that has gone away.
    void removeImageView(const ui::View* view);
    bool containsImageView(const ui::View* view) const;
    // Views still alive and waiting.
    std::size_t imageViewCount() const;

    // Hands the image (null when the load gave none) to every waiting view in order, then
    // forgets the views and the operation.
    void callAndClear(const gfx::Image& image);
    // Cancels the running operation and forgets the views and the operation.
    void cancelAndClear();

private:
    static void deliver(ui::View& view, const gfx::Image& image, const std::string& key);

    std::string key_;
    std::vector<std::weak_ptr<ui::View>> imageViewArray_;
    net::OperationPtr loadOperation_;
};
