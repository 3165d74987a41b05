/*
 * Carries one close question at a time from the window to a page's held wait and back:
 * requestClose() raises it, waitForClose() takes it and answer() settles it. One mutex guards the
 * shared state, and the condition variable wakes waits for a new question, a newer wait or the
 * end.
 */
#include "window_close.h"

#include "common/constants.h"

namespace orv {

WindowClose::WindowClose(std::chrono::milliseconds patience) : patience_(patience) {}

WindowClose::Decision WindowClose::requestClose() {
  std::lock_guard lock(mutex_);
  const auto now = std::chrono::steady_clock::now();
  // With a patience of 5 s, a press 2 s after the first changes nothing and one at 6 s closes.
  // Repeated presses leave askedAt_ alone, so they cannot prolong the wait.
  if (asked_ && unsaved_ && now - askedAt_ < patience_) return Decision::pageAsked;
  if (asked_ || !unsaved_) {
    asked_ = undelivered_ = false;
    return Decision::closeNow;
  }
  asked_ = undelivered_ = true;
  askedAt_ = now;
  changed_.notify_all();
  return Decision::pageAsked;
}

void WindowClose::setCloser(std::function<void()> close) {
  std::lock_guard lock(mutex_);
  close_ = std::move(close);
}

void WindowClose::setUnsaved(bool unsaved) {
  std::lock_guard lock(mutex_);
  unsaved_ = unsaved;
}

bool WindowClose::waitForClose(const std::function<bool()>& gone) {
  std::unique_lock lock(mutex_);
  if (ended_) return false;
  const std::uint64_t wait = ++lastWait_;
  ++waiting_;
  changed_.notify_all();  // an older wait gives way
  bool asked = false;
  for (;;) {
    if (ended_ || lastWait_ != wait) break;
    if (undelivered_) {
      undelivered_ = false;
      asked = true;
      break;
    }
    // A page that went away (closed, reloaded, crashed) leaves nothing to save.
    if (changed_.wait_for(lock, kPageGonePoll) == std::cv_status::timeout && gone()) {
      unsaved_ = false;
      break;
    }
  }
  --waiting_;
  return asked;
}

void WindowClose::answer(bool close) {
  std::function<void()> closer;
  {
    std::lock_guard lock(mutex_);
    if (!asked_) return;
    asked_ = undelivered_ = false;
    if (close) closer = close_;
  }
  // Runs after the mutex is released, so a closer that calls back into this object does not
  // deadlock.
  if (closer) closer();
}

bool WindowClose::pageListening() {
  std::lock_guard lock(mutex_);
  return waiting_ > 0;
}

void WindowClose::end() {
  std::lock_guard lock(mutex_);
  ended_ = true;
  changed_.notify_all();
}

}  // namespace orv
