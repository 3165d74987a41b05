#include "host_process.h"

#include <unistd.h>

#include <csignal>
#include <thread>

namespace orv {

std::vector<std::string> programArguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

// Signals that end the program are taken by one thread, which runs `beforeEnd`, then lets the
// signal end the program as it would have.
void endOnRequest(std::function<void()> beforeEnd) {
  sigset_t ending;
  sigemptyset(&ending);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&ending, sig);
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);
  std::thread([ending, beforeEnd = std::move(beforeEnd)] {
    int sig = 0;
    while (sigwait(&ending, &sig) != 0) {
    }
    beforeEnd();
    std::signal(sig, SIG_DFL);
    pthread_sigmask(SIG_UNBLOCK, &ending, nullptr);
    std::raise(sig);
  }).detach();
}

void waitForEnd() {
  for (;;) ::pause();
}

}  // namespace orv
