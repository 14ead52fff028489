#include "runtime/core/application.h"

#include <signal.h>

#include <initializer_list>

namespace rt {

void Application::QuitOnTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = [](int) { s_terminated = 1; };
    sigemptyset(&action.sa_mask);
    // One signal asks the loop to end; a second one, while it ends, kills as usual.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
}

}  // namespace rt
