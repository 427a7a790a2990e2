// Drawing a frame of the screen: the phone root at scale 2 with a table of 200 rows scrolling
// under it, each frame moving the table by 3 points and drawing every window, against a bare
// Cairo paint of the same pixels (the same bars, texts and pictures drawn straight, without
// views, each text an engine layout of its own); and the same frames with our text laid out
// and drawn by the engine alone. Counters: mean frame times, their ratio, and the 99th percentile of our frames, in
// real time and in the thread's own CPU time (on a shared machine the real times also hold the
// time the thread spent waiting for a core).
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "SDK/api/TamorAPIController.h"
#include "messaging/MessagesController.h"
#include "platform/core/Device.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/FontSystem.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "shell/MainViewController.h"
#include "shell/MyUITabBarController.h"

namespace {

constexpr int kRows = 200;
constexpr double kRowHeight = 56;

std::string title(int row) { return "Member number " + std::to_string(row); }
std::string detail(int row) { return "The last message of dialog " + std::to_string(row) + ", cut to one line"; }

class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return kRows; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override {
        auto cell = t.dequeueReusableCellWithIdentifier("row");
        if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, "row");
        cell->textLabel()->setText(title(ip.row));
        cell->detailTextLabel()->setText(detail(ip.row));
        cell->imageView()->setImage(avatar);
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    gfx::Image avatar = gfx::Image::placeholder({44, 44}, 2);
};

struct Scene {
    Scene() {
        core::Paths::configure(dir);
        core::UserDefaults::setStandard(core::UserDefaults::open(dir + "/settings.json"));
        core::Device::configure(core::DeviceProfile::phone());
        MessagesController::sharedController()->setRequestSender([](const std::shared_ptr<TamorRequest>&) {});
        TamorAPIController::Instance()->user_id = 1;
        root = MainViewController::initWithRootViewController(std::make_shared<MyUITabBarController>());
        window = std::make_shared<ui::Window>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        // The selected tab's screen shows the table.
        auto tabView = root->tabBar()->selectedViewController()->view();
        table = std::make_shared<ui::TableView>(tabView->bounds());
        table->setDataSource(rows);
        table->setDelegate(rows);
        tabView->addSubview(table);
        window->layoutIfNeeded();
        tableInScreen = table->convertRectToView(table->bounds(), nullptr);
    }
    std::string dir = "/tmp/tamor-frame-bench";
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<MainViewController> root;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::TableView> table;
    ui::Rect tableInScreen;
};

// A text straight from an engine layout of its own, as the floor draws it whichever way our
// text is laid out.
void bareText(gfx::Context& c, const std::string& text, const gfx::Rect& r, const gfx::Font& font,
              const gfx::Color& color) {
    cairo_t* cr = c.cairo();
    PangoLayout* layout = pango_layout_new(gfx::fonts::threadContext());
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    pango_layout_set_font_description(layout, font.description());
    pango_layout_set_width(layout, static_cast<int>(r.width() * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    cairo_save(cr);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_move_to(cr, r.x(), r.y());
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
}

// The same pixels straight: bars, the visible rows' pictures, texts and separators.
void barePaint(const Scene& s, double offset) {
    gfx::Context c(ui::screenSize(), 2);
    const gfx::Size size = ui::screenSize();
    c.setFillColor(gfx::Color::white());
    c.fillRect({0, 0, size.width, size.height});
    c.setFillColor(gfx::Color::rgb255(70, 100, 140));
    c.fillRect({0, 0, size.width, s.tableInScreen.y()});
    bareText(c, "News", {120, 30, 80, 24}, gfx::Font::boldSystemFont(18), gfx::Color::white());
    c.saveState();
    c.clipToRect(s.tableInScreen);
    const gfx::Font titleFont = gfx::Font::boldSystemFont(17), detailFont = gfx::Font::systemFont(14);
    for (int row = static_cast<int>(offset / kRowHeight); row < kRows; ++row) {
        const double y = s.tableInScreen.y() + row * kRowHeight - offset;
        if (y > s.tableInScreen.maxY()) break;
        c.drawImage(s.rows->avatar, {6, y + 6, 44, 44});
        bareText(c, title(row), {60, y + 8, 250, 22}, titleFont, gfx::Color::black());
        bareText(c, detail(row), {60, y + 30, 250, 18}, detailFont, gfx::Color::rgb255(128, 128, 128));
        c.setFillColor(gfx::Color::rgb255(224, 224, 224));
        c.fillRect({0, y + kRowHeight - 1, size.width, 1});
    }
    c.restoreState();
    c.setFillColor(gfx::Color::rgb255(30, 30, 30));
    c.fillRect({0, size.height - ui::TabBar::kHeight, size.width, ui::TabBar::kHeight});
    for (int i = 0; i < 5; ++i) {
        const double x = i * size.width / 5;
        c.drawImage(s.rows->avatar, {x + 20, size.height - 46, 24, 24});
        bareText(c, "Tab", {x + 4, size.height - 16, size.width / 5 - 8, 14}, gfx::Font::boldSystemFont(10),
                   gfx::Color::white());
    }
    benchmark::DoNotOptimize(c.cairo());
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double percentile99(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, v.size() * 99 / 100)];
}

// One frame's times: ours and the bare paint's, real and CPU.
struct Times {
    std::vector<double> ours, bare, oursCpu, bareCpu;
    double mean(const std::vector<double>& v) const {
        double sum = 0;
        for (double x : v) sum += x;
        return v.empty() ? 0 : sum / static_cast<double>(v.size());
    }
    double ratio() const { return mean(bare) > 0 ? mean(ours) / mean(bare) : 0; }
    double cpuRatio() const { return mean(bareCpu) > 0 ? mean(oursCpu) / mean(bareCpu) : 0; }
};

void frame(Scene& scene, double offset, Times& t) {
    using Clock = std::chrono::steady_clock;
    const double c0 = threadCpuMs();
    auto t0 = Clock::now();
    scene.table->setContentOffset({0, offset});
    {
        // Let go within our time, as the bare paint lets its bitmap go within its own.
        gfx::Image image = ui::screenImage(2);
        benchmark::DoNotOptimize(image);
    }
    auto t1 = Clock::now();
    const double c1 = threadCpuMs();
    barePaint(scene, offset);
    auto t2 = Clock::now();
    const double c2 = threadCpuMs();
    t.ours.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    t.bare.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    t.oursCpu.push_back(c1 - c0);
    t.bareCpu.push_back(c2 - c1);
}

// Every iteration draws a frame with the text laid out and drawn as now, and one with every
// text laid out and drawn by an engine layout alone, as before the text was shaped once, in
// alternating order: "ratio" and "engine_ratio" are each frame's time to its own bare paint
// (the same work either way: its texts are engine layouts of their own), and
// "ratio_to_engine" compares the two.
void BM_PhoneRootFrameWhileTableScrolls(benchmark::State& state) {
    core::RunLoop::bindMainToCurrentThread();
    static Scene* scene = new Scene;
    Times now, engine;
    double offset = 0;
    bool engineFirst = false;
    const double maxOffset = kRows * kRowHeight - scene->table->bounds().size.height;
    auto next = [&] { return offset = offset + 3 > maxOffset ? 0 : offset + 3; };
    for (auto _ : state) {
        for (bool useEngine : {engineFirst, !engineFirst}) {
            gfx::TextLayout::setEngineOnly(useEngine);
            frame(*scene, next(), useEngine ? engine : now);
        }
        engineFirst = !engineFirst;
    }
    gfx::TextLayout::setEngineOnly(false);
    state.counters["ours_ms"] = now.mean(now.ours);
    state.counters["bare_ms"] = now.mean(now.bare);
    state.counters["ratio"] = now.ratio();
    state.counters["p99_ms"] = percentile99(now.ours);
    state.counters["ours_cpu_ms"] = now.mean(now.oursCpu);
    state.counters["bare_cpu_ms"] = now.mean(now.bareCpu);
    state.counters["cpu_ratio"] = now.cpuRatio();
    state.counters["p99_cpu_ms"] = percentile99(now.oursCpu);
    state.counters["engine_ours_ms"] = engine.mean(engine.ours);
    state.counters["engine_bare_ms"] = engine.mean(engine.bare);
    state.counters["engine_ratio"] = engine.ratio();
    state.counters["engine_cpu_ratio"] = engine.cpuRatio();
    state.counters["ratio_to_engine"] = engine.ratio() > 0 ? now.ratio() / engine.ratio() : 0;
    state.counters["cpu_ratio_to_engine"] = engine.cpuRatio() > 0 ? now.cpuRatio() / engine.cpuRatio() : 0;
    state.counters["frame_cpu_to_engine"] =
        engine.mean(engine.oursCpu) > 0 ? now.mean(now.oursCpu) / engine.mean(engine.oursCpu) : 0;
}
BENCHMARK(BM_PhoneRootFrameWhileTableScrolls)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
