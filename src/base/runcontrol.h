// Following a run from outside it: a flag that asks the run to stop, and the
// progress the run reports. The run itself stays on one thread; the flag may
// be set from any other thread (the window's Cancel button) or from a signal
// handler (tavix-cli on Ctrl-C).
#ifndef TAVIX_BASE_RUNCONTROL_H_
#define TAVIX_BASE_RUNCONTROL_H_

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace tavix {

// Where a run stands.
struct RunProgress {
  int32_t filesdone = 0;   // files of the list read to the end
  int32_t filestotal = 0;  // files on the list once it was checked
  std::string file;        // the file being read; empty while the results are written
};

// Thrown at the first check point a run reaches once it was asked to stop.
class RunCancelled final : public std::exception {
 public:
  [[nodiscard]] const char* what() const noexcept override { return "Run cancelled"; }
};

struct RunControl {
  RunControl() = default;
  RunControl(const RunControl&) = delete;
  RunControl& operator=(const RunControl&) = delete;

  // Set to end the run at its next check point; false at start. The front end
  // clears it before a run; the run never does.
  std::atomic<bool> cancel{false};
  // Called on the run's thread at every step reported (each file taken, the
  // results begun); empty for none.
  std::function<void(const RunProgress&)> progress;
  // Called on the run's thread as the file being read is passed over: the
  // bytes of it read so far and its size. Empty for none.
  std::function<void(int64_t done, int64_t size)> fileprogress;
};

// The flag is a lock-free atomic, so a signal handler may set it.
static_assert(std::atomic<bool>::is_always_lock_free);

// Whether the run was asked to stop.
[[nodiscard]] inline bool cancelrequested(const RunControl& control) {
  return control.cancel.load(std::memory_order_relaxed);
}

// Throws RunCancelled when control.cancel is set.
inline void checkcancel(const RunControl& control) {
  if (cancelrequested(control)) throw RunCancelled();
}

// Hands progress to control.progress, when there is one.
inline void reportprogress(const RunControl& control, const RunProgress& progress) {
  if (control.progress) control.progress(progress);
}

// Hands how far the file being read is to control.fileprogress, when there
// is one.
inline void reportfileprogress(const RunControl& control, int64_t done, int64_t size) {
  if (control.fileprogress) control.fileprogress(done, size);
}

}  // namespace tavix

#endif  // TAVIX_BASE_RUNCONTROL_H_
