#include "platform/signals.h"

#include <pthread.h>
#include <signal.h>

#include <initializer_list>

namespace platform {

namespace {

volatile sig_atomic_t pendingSignal = 0;

void OnSignal(int signal) {
  if (pendingSignal == 0) pendingSignal = signal;
}

}  // namespace

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(signal, &action, nullptr);
  // A log reader that went away must not end the run half-way: the lines are lost, not the work.
  ::signal(SIGPIPE, SIG_IGN);
  // Past a file-size limit a write fails ("Disk full") and the post is rolled back.
  ::signal(SIGXFSZ, SIG_IGN);
}

void BlockSignalsInThisThread() {
  sigset_t mask;
  sigemptyset(&mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&mask, signal);
  pthread_sigmask(SIG_BLOCK, &mask, nullptr);
}

void CheckSignal() {
  if (pendingSignal != 0) throw Interrupted{pendingSignal};
}

int PendingSignal() {
  return pendingSignal;
}

void ClearSignal() {
  pendingSignal = 0;
}

}  // namespace platform
