#include "app/SessionStart.h"

#include "SDK/api/TamorAPIController.h"
#include "platform/core/Log.h"
#include "shell/LoginAction.h"
#include "storage/APIStorage.h"

namespace app {
namespace {

void signIn(const std::string& login, const std::string& password, std::function<void(bool)> done) {
    LoginAction::signIn(login, password, [done](const LoginAction::Result& r) {
        if (r.success) {
            core::logInfo("signed in as member " + TamorAPIController::Instance()->user_id.dump());
        } else if (r.needValidation) {
            core::logError("sign-in needs a further check at " + core::redactUrl(r.redirectUri));
        } else {
            core::logError("sign-in refused: " + r.errorMessage);
        }
        done(r.success);
    });
}

}  // namespace

void startSession(const Options& options, const ServiceSetup& service, std::function<void(bool)> done) {
    auto api = TamorAPIController::Instance();
    if (options.logout) {
        LoginAction::restoreSession();
        api->logout();
        // As the in-app logout does: the member's messages and members leave the cache too.
        APIStorage::sharedStorage()->cleanUp();
        core::logInfo("signed out; the stored session and the cache are removed");
        done(true);
        return;
    }
    if (!options.username.empty()) {
        signIn(options.username, options.password, done);
        return;
    }
    // The built-in simulator is new at every start and knows no earlier session, so a stored
    // one would only be refused: sign in as the demo member instead.
    if (service.embedded && !service.demoLogin.empty()) {
        signIn(service.demoLogin, service.demoPassword, done);
        return;
    }
    if (LoginAction::restoreSession()) {
        core::logInfo("session restored for member " + api->user_id.dump());
        done(true);
        return;
    }
    core::logInfo("not signed in: run with --username and --password");
    done(true);
}

}  // namespace app
