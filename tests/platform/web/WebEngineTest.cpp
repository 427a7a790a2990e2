#include <arpa/inet.h>
#include <cairo.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <signal.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/RunLoop.h"
#include "platform/core/SystemOpener.h"
#include "platform/ui/AlertView.h"
#include "platform/net/Connection.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "platform/web/Engine.h"
#include "sim/Simulator.h"
#include "tests/support/Fingers.h"

namespace {

struct Recorder : ui::WebViewDelegate {
    std::vector<std::pair<std::string, ui::WebViewNavigationType>> asked;
    std::string refuse;  // a URL containing this is turned down
    int finished = 0, failed = 0;
    core::Error lastError;
    bool webViewShouldStartLoadWithRequest(ui::WebView&, const std::string& url, ui::WebViewNavigationType t) override {
        asked.emplace_back(url, t);
        return refuse.empty() || url.find(refuse) == std::string::npos;
    }
    void webViewDidFinishLoad(ui::WebView&) override { ++finished; }
    void webViewDidFailLoadWithError(ui::WebView&, const core::Error& e) override {
        ++failed;
        lastError = e;
    }
};

// The colour of the frame's pixel under a point of the view, as 0xRRGGBB.
unsigned pixelAt(const gfx::Image& frame, double x, double y) {
    cairo_surface_t* s = frame.surface();
    const double scale = frame.scale();
    const int px = static_cast<int>(x * scale), py = static_cast<int>(y * scale);
    if (px < 0 || py < 0 || px >= cairo_image_surface_get_width(s) || py >= cairo_image_surface_get_height(s)) return 0xffffffffu;
    auto* row = cairo_image_surface_get_data(s) + py * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const std::uint32_t*>(row)[px] & 0xffffff;
}

bool near(unsigned a, unsigned b) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 24) return false;
    return true;
}

class WebEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        web::Engine::enable();
        sim_ = new sim::Simulator();
        std::string error;
        ASSERT_TRUE(sim_->start(error)) << error;
    }
    static void TearDownTestSuite() {
        delete sim_;
        sim_ = nullptr;
    }
    void SetUp() override {
        if (!web::Engine::available()) GTEST_SKIP() << "no web engine here: " << web::Engine::unavailableReason();
        view_ = std::make_shared<ui::WebView>(ui::Rect{0, 0, 320, 480});
        view_->setDelegate(recorder_);
        view_->layoutSubviews();
    }
    void TearDown() override {
        // The engine's page process ending on its own fails the test that met it, whatever it
        // waited for; the process's own last words are in the output before this line.
        if (view_) {
            EXPECT_NE(view_->failureText(), "This page stopped unexpectedly.") << "the page's process ended during the test";
        }
        view_.reset();
    }

    bool waitFor(const std::function<bool()>& pred, double seconds = 20) {
        return core::RunLoop::main().runUntil(pred, seconds);
    }
    // The engine may tell a page's title a moment after the load has finished.
    ::testing::AssertionResult titleBecomes(const std::string& title) {
        if (waitFor([&] { return view_->pageTitle() == title; }, 5)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the title is \"" << view_->pageTitle() << "\"";
    }
    // Loads a simulator page and waits for it and for a frame drawn after it.
    bool loadAndDraw(const std::string& path) {
        const int before = recorder_->finished;
        view_->loadRequest(sim_->baseUrl() + path);
        if (!waitFor([&] { return recorder_->finished > before || recorder_->failed > 0; })) return false;
        const auto frames = view_->enginePage()->frameCount();
        return waitFor([&] { return view_->enginePage()->frameCount() > frames + 1; }, 5) || true;
    }
    // Asks the page for a value of a script.
    std::string evaluate(const std::string& script) {
        std::string answer;
        bool done = false;
        view_->enginePage()->runScript(script, [&](std::string a) {
            answer = std::move(a);
            done = true;
        });
        waitFor([&] { return done; }, 10);
        return answer;
    }

    // Taps the field until it has the focus (a page just loaded may not take taps at once).
    bool focusField(const std::string& id) {
        return waitFor([&] {
            tapElement(id);
            return evaluate("document.activeElement ? document.activeElement.id : ''") == id;
        }, 10);
    }
    // Taps the middle of the page's element with this id, as a finger would.
    void tapElement(const std::string& id) {
        const std::string at = evaluate("(function(r){return r.left+r.width/2+','+(r.top+r.height/2);})(document.getElementById('" + id +
                                        "').getBoundingClientRect())");
        ASSERT_NE(at.find(','), std::string::npos) << at;
        view_->enginePage()->click(std::stod(at.substr(0, at.find(','))), std::stod(at.substr(at.find(',') + 1)));
    }

    // A finger's tap on the middle of the page's element with this id, through the screen.
    void fingerOn(const std::string& id) {
        const std::string at = evaluate("(function(r){return r.left+r.width/2+','+(r.top+r.height/2);})(document.getElementById('" + id +
                                        "').getBoundingClientRect())");
        ASSERT_NE(at.find(','), std::string::npos) << at;
        fingers::tapAt(fingers::onScreen(*view_, {std::stod(at.substr(0, at.find(','))), std::stod(at.substr(at.find(',') + 1))}));
    }
    bool asked(const std::string& part) const {
        for (const auto& [url, type] : recorder_->asked)
            if (url.find(part) != std::string::npos) return true;
        return false;
    }

    static sim::Simulator* sim_;
    std::shared_ptr<Recorder> recorder_ = std::make_shared<Recorder>();
    std::shared_ptr<ui::WebView> view_;
};

sim::Simulator* WebEngineTest::sim_ = nullptr;

TEST_F(WebEngineTest, StyledPageDrawsItsStyleAndPhoto) {
    ASSERT_TRUE(loadAndDraw("/pages/styled.html"));
    ASSERT_TRUE(view_->usesEngine());
    EXPECT_TRUE(titleBecomes("Lake Orvin in autumn"));
    ASSERT_TRUE(waitFor([&] { return evaluate("document.getElementById('photo').complete && document.getElementById('photo').naturalWidth") == "480"; }));
    waitFor([] { return false; }, 0.5);  // the frame after the photo arrived
    const gfx::Image& frame = view_->enginePage()->frame();
    ASSERT_FALSE(frame.isNull());
    // The banner's colour from the style sheet, the page's background, and the photo's border.
    EXPECT_TRUE(near(pixelAt(frame, 4, 4), 0x2f6b8f)) << std::hex << pixelAt(frame, 4, 4);
    const double top = std::stod(evaluate("document.getElementById('photo').getBoundingClientRect().top"));
    EXPECT_TRUE(near(pixelAt(frame, 18, top + 1), 0xd9822b)) << std::hex << pixelAt(frame, 18, top + 1);
    EXPECT_TRUE(near(pixelAt(frame, 300, top + 40), 0xf4efe4)) << std::hex << pixelAt(frame, 300, top + 40);
}

TEST_F(WebEngineTest, TappedLinkIsAskedAboutFirstAndARefusalKeepsThePage) {
    ASSERT_TRUE(loadAndDraw("/pages/styled.html"));
    recorder_->refuse = "trail";
    recorder_->asked.clear();
    tapElement("trail");
    ASSERT_TRUE(waitFor([&] { return !recorder_->asked.empty(); }));
    EXPECT_NE(recorder_->asked.back().first.find("/pages/trail.html"), std::string::npos);
    EXPECT_EQ(recorder_->asked.back().second, ui::WebViewNavigationType::LinkClicked);
    waitFor([] { return false; }, 0.5);
    EXPECT_EQ(view_->pageTitle(), "Lake Orvin in autumn");

    recorder_->refuse.clear();
    const int finished = recorder_->finished;
    tapElement("trail");
    ASSERT_TRUE(waitFor([&] { return recorder_->finished > finished; }));
    EXPECT_TRUE(titleBecomes("The trail round the lake"));
    EXPECT_TRUE(view_->canGoBack());
}

// A page's script clicking its own mail and telephone links starts nothing on the desktop; a
// member's tap on such a link hands it on once, a telephone number only after a yes, and a tap
// whose handler clicks a hundred such links hands on one at most.
TEST_F(WebEngineTest, OnlyAMembersTapHandsAnAddressToTheDesktopOncePerTap) {
    std::vector<std::string> launched;
    core::SystemOpener::setLauncher([&](const std::vector<std::string>& argv, core::SystemOpener::Done) {
        launched.push_back(argv.back());
        return true;
    });
    struct RestoreLauncher {
        ~RestoreLauncher() { core::SystemOpener::setLauncher(nullptr); }
    } restore;
    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
    window->makeKeyAndVisible();
    window->addSubview(view_);
    view_->layoutSubviews();

    // The page's own clicks, with no tap at all.
    ASSERT_TRUE(loadAndDraw("/pages/contact.html#everyone"));
    ASSERT_TRUE(waitFor([&] { return evaluate("document.title") == "written 1"; }, 10)) << evaluate("document.title");
    ASSERT_TRUE(waitFor([&] { return asked("+1555000149"); }, 10));
    EXPECT_TRUE(launched.empty()) << launched.size() << " " << launched.front();

    // A tap on the mail link: handed on once. (A page just drawn may not take the first tap.)
    ASSERT_TRUE(waitFor([&] {
        fingerOn("mail");
        return waitFor([&] { return !launched.empty(); }, 1);
    }, 10));
    EXPECT_EQ(launched, std::vector<std::string>{"mailto:office@orvin-lake.example"});

    // The telephone link asks first, and only a yes hands it on.
    launched.clear();
    ASSERT_TRUE(waitFor([&] {
        fingerOn("tel");
        return waitFor([&] { return !ui::AlertView::visibleAlerts().empty(); }, 1);
    }, 10));
    auto prompt = ui::AlertView::visibleAlerts().back();
    EXPECT_NE(prompt->message().find("+15550123"), std::string::npos) << prompt->message();
    EXPECT_TRUE(launched.empty());
    prompt->clickButtonAtIndex(1);
    ASSERT_TRUE(waitFor([&] { return !launched.empty(); }, 5));
    EXPECT_EQ(launched, std::vector<std::string>{"tel:+15550123"});

    // A tap whose handler clicks a hundred links: one at most goes out.
    launched.clear();
    recorder_->asked.clear();
    int taps = 0;
    ASSERT_TRUE(waitFor([&] {
        ++taps;
        fingerOn("all");
        return waitFor([&] { return evaluate("document.title") != "written 1"; }, 1);
    }, 10));
    ASSERT_TRUE(waitFor([&] { return asked("+1555000149"); }, 10));
    waitFor([&] { return !ui::AlertView::visibleAlerts().empty() || !launched.empty(); }, 0.5);
    const std::size_t prompts = ui::AlertView::visibleAlerts().size();
    EXPECT_LE(launched.size() + prompts, static_cast<std::size_t>(taps)) << evaluate("document.title");
    for (const auto& alert : ui::AlertView::visibleAlerts()) alert->clickButtonAtIndex(0);
    view_->removeFromSuperview();
}

// A finger on the screen drags the page by its own distance, and the engine draws where it went.
TEST_F(WebEngineTest, AFingerDraggedUpShowsWhatIsBelowByItsOwnDistance) {
    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
    window->makeKeyAndVisible();
    view_->setFrame(ui::Rect{0, 0, 320, 160});
    window->addSubview(view_);
    view_->layoutSubviews();
    ASSERT_TRUE(loadAndDraw("/pages/styled.html"));
    // The page is laid out as wide as the view, not as its pixels.
    EXPECT_EQ(evaluate("window.innerWidth + 'x' + window.innerHeight"), "320x160");
    ASSERT_TRUE(waitFor([&] { return evaluate("document.getElementById('photo').naturalWidth") == "480"; }));
    const double top = std::stod(evaluate("document.getElementById('photo').getBoundingClientRect().top"));

    ASSERT_TRUE(fingers::drag(fingers::onScreen(*view_, {160, 120}), fingers::onScreen(*view_, {160, 60}), 0.5));
    ASSERT_TRUE(waitFor([&] { return evaluate("window.scrollY") != "0"; }, 5));
    waitFor([] { return false; }, 0.3);
    const double scrolled = std::stod(evaluate("window.scrollY"));
    EXPECT_NEAR(scrolled, 60, 6);
    // The frame shown has the photo's border where the page moved it (once the engine has
    // drawn the page at its new place).
    auto border = [&] { return pixelAt(view_->enginePage()->frame(), 18, top - scrolled + 1); };
    EXPECT_TRUE(waitFor([&] { return near(border(), 0xd9822b); }, 10)) << std::hex << border();
    view_->removeFromSuperview();
}

// A view resized while its page loads, or after it is drawn, gets frames of its new size without
// waiting to be laid out (a frame of the old size would be stretched into it).
TEST_F(WebEngineTest, AResizedViewGetsFramesOfItsSize) {
    auto framedAs = [&](double width, double height) {
        return waitFor([&] { return view_->enginePage()->frame().size() == gfx::Size{width, height}; }, 10);
    };
    view_->setFrame(ui::Rect{0, 0, 320, 372});
    view_->layoutSubviews();
    const int before = recorder_->finished;
    view_->loadRequest(sim_->baseUrl() + "/pages/styled.html");
    // As a screen turned on its side before the page came.
    view_->setFrame(ui::Rect{0, 0, 480, 232});
    ASSERT_TRUE(waitFor([&] { return recorder_->finished > before; }));
    EXPECT_TRUE(framedAs(480, 232)) << view_->enginePage()->frame().size().width << "x" << view_->enginePage()->frame().size().height;
    EXPECT_EQ(evaluate("window.innerWidth + 'x' + window.innerHeight"), "480x232");

    view_->setFrame(ui::Rect{0, 0, 320, 372});
    EXPECT_TRUE(framedAs(320, 372)) << view_->enginePage()->frame().size().width << "x" << view_->enginePage()->frame().size().height;
}

TEST_F(WebEngineTest, APageThatCannotLoadSaysSo) {
    // A port nothing listens on (one the engine does not refuse on principle, as it does port 1).
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    view_->loadRequest("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/nowhere");
    ASSERT_TRUE(waitFor([&] { return recorder_->failed > 0; })) << recorder_->asked.size() << " " << view_->isLoading();
    EXPECT_EQ(view_->failureText().rfind("This page could not be loaded.", 0), 0u) << view_->failureText();
}

// The engine's process behind a page dies: the view says the page stopped rather than keep its
// last frame as if it still ran, and the next load starts the page again.
TEST_F(WebEngineTest, APageWhoseProcessDiesSaysItStopped) {
    ASSERT_TRUE(loadAndDraw("/pages/styled.html"));
    ASSERT_TRUE(view_->failureText().empty());
    int killed = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const auto open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        long parent = 0;
        char state = 0;
        // Only this process's own page processes.
        if (line.substr(open + 1, close - open - 1) == "WPEWebProcess" &&
            std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &parent) == 2 && parent == ::getpid())
            killed += ::kill(std::stoi(pid), SIGKILL) == 0;
    }
    ASSERT_GT(killed, 0);
    EXPECT_TRUE(waitFor([&] { return view_->failureText() == "This page stopped unexpectedly."; }, 10)) << view_->failureText();
    ASSERT_TRUE(loadAndDraw("/pages/trail.html"));
    EXPECT_TRUE(view_->failureText().empty());
    EXPECT_EQ(view_->pageTitle(), "The trail round the lake");
}

// The engine trusts a certificate only when it chains to the transport's own authorities; once
// it does, the address turned down before loads, whether asked for again or reloaded.
TEST_F(WebEngineTest, SecurePageLoadsOnlyWithTheTransportsAuthority) {
    struct RestoreAuthorities {
        std::string saved = net::Connection::caFile();
        ~RestoreAuthorities() { net::Connection::setCAFile(saved); }
    } restore;
    // The engine keeps a certificate it was told to trust for its host: each case has a host of
    // its own.
    std::string localhost = sim_->httpsBaseUrl();
    localhost.replace(localhost.find("127.0.0.1"), 9, "localhost");
    for (const auto& [reload, base] : {std::pair{false, sim_->httpsBaseUrl()}, std::pair{true, localhost}}) {
        SCOPED_TRACE(reload ? "reloaded" : "asked for again");
        view_ = std::make_shared<ui::WebView>(ui::Rect{0, 0, 320, 480});
        auto first = std::make_shared<Recorder>();
        view_->setDelegate(first);
        view_->layoutSubviews();
        net::Connection::setCAFile("");
        view_->loadRequest(base + "/pages/trail.html");
        EXPECT_TRUE(waitFor([&] { return first->failed > 0; }));
        EXPECT_EQ(first->finished, 0);

        net::Connection::setCAFile(sim_->caPath());
        auto second = std::make_shared<Recorder>();
        view_->setDelegate(second);
        if (reload) view_->reload();
        else view_->loadRequest(base + "/pages/trail.html");
        EXPECT_TRUE(waitFor([&] { return second->finished > 0; })) << second->failed << " " << second->lastError.localizedDescription() << " " << second->asked.size();
        EXPECT_EQ(second->failed, 0) << second->lastError.localizedDescription();
        EXPECT_TRUE(titleBecomes("The trail round the lake"));
    }
}

TEST_F(WebEngineTest, ValidationFormPostedThroughTheEngineConfirmsTheMember) {
    const std::int64_t uid = sim_->withState([](sim::SimState& st) {
        const std::int64_t id = st.world.demoUid();
        (*st.world.mutableMember(id))["needs_validation"] = true;
        return id;
    });
    ASSERT_TRUE(loadAndDraw("/validate?uid=" + std::to_string(uid)));
    // A wrong code first: the page says so and nothing is confirmed.
    ASSERT_TRUE(focusField("code"));
    view_->enginePage()->typeText("99");
    ASSERT_TRUE(waitFor([&] { return evaluate("document.getElementById('code').value") == "99"; }, 5));
    int finished = recorder_->finished;
    view_->enginePage()->pressKey("Return");
    ASSERT_TRUE(waitFor([&] { return recorder_->finished > finished; }));
    EXPECT_EQ(evaluate("document.getElementById('error') != null"), "true");

    ASSERT_TRUE(focusField("code"));
    view_->enginePage()->typeText("1234");
    ASSERT_TRUE(waitFor([&] { return evaluate("document.getElementById('code').value") == "1234"; }, 5));
    recorder_->asked.clear();
    view_->enginePage()->pressKey("Return");
    ASSERT_TRUE(waitFor([&] {
        for (const auto& [url, type] : recorder_->asked)
            if (url.find("/blank.html?success=1") != std::string::npos) return true;
        return false;
    }));
    ASSERT_FALSE(recorder_->asked.empty());
    EXPECT_NE(recorder_->asked.front().first.find("/validate/confirm"), std::string::npos);
    EXPECT_EQ(recorder_->asked.front().second, ui::WebViewNavigationType::FormSubmitted);
    EXPECT_FALSE(sim_->withState([&](sim::SimState& st) { return st.world.member(uid)->value("needs_validation", true); }));
}

// The outside player waits under a cover with its play control; a tap there plays the movie,
// a tap on the movie pauses it, and played again it runs to its end, where the cover returns.
// The engine's page process lives through the whole movie (a faulty video sink kills it on the
// way more often than not).
TEST_F(WebEngineTest, OutsidePlayerPlaysFromItsControl) {
    ASSERT_TRUE(loadAndDraw("/player/1_165105"));
    auto time = [&] {
        const std::string t = evaluate("document.getElementById('movie').currentTime");
        return t.empty() ? -1.0 : std::stod(t);
    };
    EXPECT_EQ(time(), 0);
    // The control may not take taps until the page has settled.
    ASSERT_TRUE(waitFor([&] {
        tapElement("play");
        return waitFor([&] { return evaluate("document.title") == "playing"; }, 1);
    }, 10)) << evaluate("document.title");
    // Time advances only while the movie really plays (its file fetched and decoded).
    EXPECT_TRUE(waitFor([&] { return time() > 0.3; }, 20))
        << evaluate("String(document.getElementById('movie').error && document.getElementById('movie').error.message)");
    view_->enginePage()->click(160, 60);
    ASSERT_TRUE(waitFor([&] { return evaluate("document.title") == "paused"; }, 5)) << evaluate("document.title");
    ASSERT_TRUE(waitFor([&] {
        tapElement("play");
        return waitFor([&] { return evaluate("document.title") != "paused"; }, 1);
    }, 10)) << evaluate("document.title");
    // The movie runs in real time, slower on a busy machine: it is waited for while it moves on.
    bool ended = false;
    for (double at = time(); !ended;) {
        if (!waitFor([&] { return (ended = evaluate("document.title") == "ended") || time() > at; }, 10)) break;
        at = time();
    }
    EXPECT_TRUE(ended) << evaluate("document.title") << " at " << time() << " s";
    EXPECT_EQ(evaluate("document.getElementById('cover').className"), "");
    EXPECT_TRUE(view_->failureText().empty()) << view_->failureText();
}

}  // namespace
