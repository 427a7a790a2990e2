#include "SDK/model/TamorPhotoMosaic.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

using Frame = TamorAttachment::Frame;

bool isPhoto(const TamorAttachment& a) { return a.photo || a.posted_photo; }

// Converted toward zero and kept as a float; a float-only operation, so it is defined for any
// input (the layout never converts to an integer type).
float trunc(float x) { return std::trunc(x); }

float min3(float a, float b, float c) { return std::min(std::min(a, b), c); }

// Real attachment lists hold ten photos at most; this leaves room far above that. Beyond it the
// layout keeps to work linear in the number of photos.
constexpr int kMaxThreeRowPhotos = 100;

// Rows of a candidate split of five or more photos: one, two or three counts.
struct Split {
    int counts[3] = {0, 0, 0};
    int rows = 0;
    float heights[3] = {0, 0, 0};
    float cost = 0;
};

// The split's key text ("2,3", "1,1,3", "7"), for ordering candidates the way they are visited.
std::string keyText(const Split& s) {
    std::string key;
    char buf[16];
    for (int r = 0; r < s.rows; ++r) {
        if (r) key += ',';
        auto res = std::to_chars(buf, buf + sizeof buf, s.counts[r]);
        key.append(buf, res.ptr);
    }
    return key;
}

float costOf(const Split& s, float boxHeight) {
    float total = TamorPhotoMosaic::sum(std::span<const float>(s.heights, static_cast<std::size_t>(s.rows)));
    float cost = std::fabs(total + TamorPhotoMosaic::kGap * static_cast<float>(s.rows - 1) - boxHeight);
    // Rows that shrink towards the bottom look unbalanced: a split whose second row is shorter
    // than its first, or whose third is shorter than its second, pays once.
    if (s.rows >= 2) {
        if (s.counts[1] < s.counts[0]) cost *= 1.1f;
        else if (s.rows == 3 && s.counts[2] < s.counts[1]) cost *= 1.1f;
    }
    return cost;
}

// Candidates are visited in the byte order of their keys and only a strictly lower cost
// replaces the best so far: so the best is the lowest cost, ties going to the smaller key.
bool better(const Split& candidate, const Split& best) {
    if (candidate.cost != best.cost) return candidate.cost < best.cost;
    return keyText(candidate) < keyText(best);
}

void layoutMany(std::span<TamorAttachment* const> photos, std::span<const float> ratios, float avg, float W, float H) {
    const std::size_t n = photos.size();
    std::vector<float> c(ratios.begin(), ratios.end());
    for (float& r : c) r = avg > 1.1f ? std::max(r, 1.0f) : std::min(r, 1.0f);

    // Row heights of runs. A run's ratio sum is a left fold in list order, so extending a run by
    // one photo gives exactly the sum a fresh fold would: prefixes, middles and suffixes are
    // built incrementally in O(n^2) time and O(n) memory.
    auto heightFor = [&](float ratioSum, std::size_t k) {
        return (W - TamorPhotoMosaic::kGap * static_cast<float>(k - 1)) / ratioSum;
    };
    std::vector<float> prefix(n + 1, 0), suffix(n + 1, 0);  // heights by length / by start
    {
        float s = 0;
        for (std::size_t k = 1; k <= n; ++k) {
            s += c[k - 1];
            prefix[k] = heightFor(s, k);
        }
        if (n <= static_cast<std::size_t>(kMaxThreeRowPhotos)) {
            for (std::size_t start = 0; start < n; ++start) {
                float t = 0;
                for (std::size_t j = start; j < n; ++j) t += c[j];
                suffix[start] = heightFor(t, n - start);
            }
        } else {
            // Too many photos for the exact folds (see kMaxThreeRowPhotos): summed from the end,
            // which may round the last digit differently.
            float t = 0;
            for (std::size_t start = n; start-- > 0;) {
                t += c[start];
                suffix[start] = heightFor(t, n - start);
            }
        }
    }

    Split best;
    bool haveBest = false;
    auto consider = [&](Split s) {
        s.cost = costOf(s, H);
        if (!haveBest || better(s, best)) {
            best = s;
            haveBest = true;
        }
    };
    const int count = static_cast<int>(n);
    {
        Split one;
        one.rows = 1;
        one.counts[0] = count;
        one.heights[0] = prefix[n];
        consider(one);
    }
    for (int p = 1; p < count; ++p) {
        Split two;
        two.rows = 2;
        two.counts[0] = p;
        two.counts[1] = count - p;
        two.heights[0] = prefix[static_cast<std::size_t>(p)];
        two.heights[1] = suffix[static_cast<std::size_t>(p)];
        consider(two);
    }
    // Three rows are searched only for a number of photos a post or message can hold: the
    // search grows with the square of the count, and a damaged or hostile answer with thousands
    // of photos would hold the thread that builds the object for seconds. Beyond that, the
    // best of one or two rows.
    for (int i = 1; count <= kMaxThreeRowPhotos && i <= count - 2; ++i) {
        float middle = 0;
        for (int p = 1; p <= count - i - 1; ++p) {
            middle += c[static_cast<std::size_t>(i + p - 1)];
            Split three;
            three.rows = 3;
            three.counts[0] = i;
            three.counts[1] = p;
            three.counts[2] = count - i - p;
            three.heights[0] = prefix[static_cast<std::size_t>(i)];
            three.heights[1] = heightFor(middle, static_cast<std::size_t>(p));
            three.heights[2] = suffix[static_cast<std::size_t>(i + p)];
            consider(three);
        }
    }

    std::size_t next = 0;
    for (int r = 0; r < best.rows; ++r) {
        float hr = best.heights[r];
        for (int j = 0; j < best.counts[r]; ++j, ++next) {
            TamorPhotoMosaic::positionAttachInArrayAtIndexWithSizeBreakAfterFloating(
                photos, next, {trunc(c[next] * hr), trunc(hr)}, r > 0 && j == 0, false);
        }
    }
}

}  // namespace

float TamorPhotoMosaic::sum(std::span<const float> values) {
    float s = 0;
    for (float v : values) s += v;
    return s;
}

int TamorPhotoMosaic::oi(char letter) {
    if (letter == 'q') return 2;
    if (letter == 'n') return 1;
    return 0;
}

float TamorPhotoMosaic::calculateMultiThumbsHeightWidthMargin(std::span<const float> ratios, float width,
                                                              float margin) {
    return (width - margin * static_cast<float>(ratios.size() - 1)) / sum(ratios);
}

float TamorPhotoMosaic::ratioOf(const TamorAttachment& attachment) {
    const TamorPhoto* p = attachment.photo.get();
    if (!p || p->width.empty() || p->height.empty()) return 1.0f;
    float r = static_cast<float>(p->width.toDouble()) / static_cast<float>(p->height.toDouble());
    // A zero or nonsensical reported size would make the ratio infinite or undefined and poison
    // every frame of the mosaic; such a photo is shown as a square, like one without a size.
    if (!std::isfinite(r) || r <= 0) return 1.0f;
    return r;
}

char TamorPhotoMosaic::orientationLetter(float ratio) {
    if (ratio > 1.2f) return 'w';
    if (ratio < 0.8f) return 'n';
    return 'q';
}

void TamorPhotoMosaic::positionAttachInArrayAtIndexWithSizeBreakAfterFloating(std::span<TamorAttachment* const> photos,
                                                                              std::size_t index, Size size,
                                                                              bool breakAfter, bool floating) {
    if (index >= photos.size()) return;
    float w = std::floor(size.width), h = std::floor(size.height);
    Frame& f = photos[index]->frame;
    if (index == 0) {
        f = {0, 0, w, h};
        return;
    }
    const Frame& p = photos[index - 1]->frame;
    if (!breakAfter && !floating) f = {p.x + p.width + kGap, p.y, w, h};
    else if (breakAfter && !floating) f = {0, p.y + p.height + kGap, w, h};
    else if (!breakAfter && floating) f = {p.x, p.y + p.height + kGap, w, h};
}

void TamorPhotoMosaic::processThumbsForWidthHeight(const std::vector<std::shared_ptr<TamorAttachment>>& attachments,
                                                   float W, float H) {
    // Inline storage for the usual handful of photos keeps a page of messages free of heap work.
    constexpr std::size_t kInline = 10;
    TamorAttachment* inlinePhotos[kInline];
    float inlineRatios[kInline];
    std::vector<TamorAttachment*> heapPhotos;
    std::vector<float> heapRatios;
    std::size_t n = 0;
    for (const auto& a : attachments)
        if (a && isPhoto(*a)) ++n;
    if (n == 0) return;
    TamorAttachment** photoData = inlinePhotos;
    float* ratioData = inlineRatios;
    if (n > kInline) {
        heapPhotos.resize(n);
        heapRatios.resize(n);
        photoData = heapPhotos.data();
        ratioData = heapRatios.data();
    }
    std::string_view text;
    char inlineText[kInline];
    std::string heapText;
    char* textData = inlineText;
    if (n > kInline) {
        heapText.resize(n);
        textData = heapText.data();
    }
    std::size_t k = 0;
    for (const auto& a : attachments) {
        if (!a || !isPhoto(*a)) continue;
        photoData[k] = a.get();
        ratioData[k] = ratioOf(*a);
        textData[k] = orientationLetter(ratioData[k]);
        ++k;
    }
    std::span<TamorAttachment* const> photos(photoData, n);
    std::span<const float> r(ratioData, n);
    text = std::string_view(textData, n);
    const float avg = sum(r) / static_cast<float>(n);
    auto place = [&](std::size_t i, float w, float h, bool breakAfter = false, bool floating = false) {
        positionAttachInArrayAtIndexWithSizeBreakAfterFloating(photos, i, {w, h}, breakAfter, floating);
    };

    if (n == 1) {
        // Tall photos show at twice the width rather than at their own ratio.
        float h = r[0] > 0.5f ? W / r[0] : 2 * W;
        float s = h > H ? H / h : 1.0f;
        place(0, s * W, s * h);
    } else if (n == 2) {
        if (text == "ww" && avg > 1.4f * W / H && r[1] - r[0] < 0.2f) {
            float h = min3((H - 2) / 2, W / r[1], W / r[0]);
            place(0, W, h);
            place(1, W, h, true);
        } else if (text == "ww" || text == "qq") {
            float half = (W - 2) / 2;
            float h = min3(H, half / r[1], half / r[0]);
            place(0, half, h);
            place(1, half, h);
        } else {
            float w0 = (W - 2) / r[1] / (1 / r[0] + 1 / r[1]);
            float w1 = W - w0 - 2;
            float h = std::min(std::min(w0 / r[0], w1 / r[1]), H);
            place(0, w0, h);
            place(1, w1, h);
        }
    } else if (n == 3) {
        if (text == "www") {
            float h0 = std::min((H - 2) * 0.66f, W / r[0]);
            place(0, W, h0);
            float half = (W - 2) / 2;
            float h1 = min3(half / r[1], half / r[2], H - h0 - 2);
            place(1, half, h1, true);
            place(2, half, h1);
        } else {
            // One tall photo on the left, two stacked on the right at a common width.
            float Ht = trunc(H);
            float w0 = trunc(std::min((W - 2) * 0.75f, Ht * r[0]));
            place(0, w0, Ht);
            float h2 = (H - 2) * r[1] / (r[1] + r[2]);
            float h1 = H - h2 - 2;
            float cw = min3(r[1] * h1, r[2] * h2, W - w0 - 2);
            place(1, cw, h1);
            place(2, cw, h2, false, true);
        }
    } else if (n == 4) {
        if (text == "wwww") {
            float Wt = trunc(W);
            float h0 = trunc(std::min(Wt / r[0], (H - 2) * 0.66f));
            place(0, Wt, h0);
            float rh = trunc((W - 4) / (r[1] + r[2] + r[3]));
            float h1 = trunc(std::min(rh, H - h0 - 2));
            place(1, trunc(r[1] * rh), h1, true);
            place(2, trunc(r[2] * rh), h1);
            place(3, trunc(r[3] * rh), h1);
        } else {
            float Ht = trunc(H);
            float w0 = trunc(std::min((W - 2) * 0.66f, Ht * r[0]));
            place(0, w0, Ht);
            float cr = trunc((H - 4) / (1 / r[1] + 1 / r[2] + 1 / r[3]));
            float cw = trunc(std::min(cr, W - w0 - 2));
            place(1, cw, trunc(cr / r[1]));
            place(2, cw, trunc(cr / r[2]), false, true);
            // The last photo is two points taller than its neighbours, as the cells have always shown it.
            place(3, cw, trunc(cr / r[3] + 2), false, true);
        }
    } else {
        layoutMany(photos, r, avg, W, H);
    }
}
