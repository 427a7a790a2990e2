// libFuzzer entry: bytes as a long poll answer, given to the messages engine. An array is taken
// as the answer's events. The engine's requests are dropped rather than sent, and it is emptied
// after each answer so that one input does not change what the next one meets.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "messaging/MessagesController.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/UserDefaults.h"

namespace {

// The engine with its settings in a folder of their own, removed at exit.
struct LongPollEngine {
    std::filesystem::path folder;
    std::shared_ptr<MessagesController> engine;
    LongPollEngine() {
        // Every unusable answer is logged: at fuzzing rates that is only noise.
        core::setLogSink([](core::LogLevel, const std::string&) {});
        std::string name = (std::filesystem::temp_directory_path() / "longpoll-fuzz-XXXXXX").string();
        if (!::mkdtemp(name.data())) std::abort();
        folder = name;
        core::UserDefaults::setStandard(core::UserDefaults::open((folder / "settings.json").string()));
        engine = MessagesController::create();
        engine->setRequestSender([](const std::shared_ptr<TamorRequest>&) {});
    }
    ~LongPollEngine() {
        engine.reset();
        core::UserDefaults::setStandard(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static LongPollEngine instance;
    auto& engine = instance.engine;
    auto answer = core::jsonParse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!answer) return 0;
    if (answer->is_array()) answer = core::Json{{"ts", 1}, {"updates", std::move(*answer)}};
    engine->parseLongPollResponce(*answer);
    engine->cleanUp();
    return 0;
}
