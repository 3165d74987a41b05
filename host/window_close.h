#pragma once
// Closing the application window without losing the page's unsaved work. The page reports whether
// it holds unsaved changes and waits for the window's close requests; a close over unsaved changes
// is put to the page, which asks the user (save, discard or cancel) and answers.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace orv {

class WindowClose {
 public:
  enum class Decision { closeNow, pageAsked };

  // `patience`: how long a close put to the page may stay unanswered before another press closes.
  explicit WindowClose(std::chrono::milliseconds patience);

  // The window's close button: closes at once when the page holds nothing unsaved (or went away),
  // else puts the close to the page, at once or when its next wait comes. Another press while the
  // page has not answered keeps the question (a double click loses nothing), unless the page has had
  // its patience: then it closes, so a page that hangs cannot keep the window open.
  Decision requestClose();

  // What closes the window once the page agreed; empty while there is no window.
  void setCloser(std::function<void()> close);

  void setUnsaved(bool unsaved);
  // Holds a page's wait until a close is put to it (true), or until a newer wait takes its place or
  // the program ends (false). When `gone` finds the page gone, its unsaved changes went with it.
  bool waitForClose(const std::function<bool()>& gone);
  // The page's answer to the close put to it: true closes the window, false keeps it open.
  void answer(bool close);
  // Whether a page waits for close requests now.
  bool pageListening();
  // The program ends: waiting pages are let go, and later waits end at once.
  void end();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool unsaved_ = false;
  bool asked_ = false;        // a close was put to the page and is not answered yet
  bool undelivered_ = false;  // ... and no wait of the page has taken it yet
  bool ended_ = false;
  const std::chrono::milliseconds patience_;
  std::chrono::steady_clock::time_point askedAt_;
  std::uint64_t lastWait_ = 0;  // the newest wait; older ones give way to it
  int waiting_ = 0;
  std::function<void()> close_;
};

}  // namespace orv
