// Programs on Windows: started by CreateProcessW with a command line quoted as the C runtime reads
// it. A program that leads a group of its own runs in a job object, so that ending the group ends
// every process it started, whatever became of their parents, and so that the group ends with this
// process however that ends.
#include "common/process.h"

#include <windows.h>

#include <map>
#include <mutex>

#include "common/win32/wide_text.h"

namespace orv {

namespace {

struct Started {
  HANDLE process = nullptr;
  HANDLE job = nullptr;  // only for a group of its own
};

struct StartedPrograms {
  std::mutex mutex;
  std::map<pid_t, Started> byPid;
};

StartedPrograms& started() {
  static StartedPrograms programs;
  return programs;
}

Started forget(pid_t pid) {
  auto& programs = started();
  std::lock_guard lock(programs.mutex);
  auto it = programs.byPid.find(pid);
  if (it == programs.byPid.end()) return {};
  Started found = it->second;
  programs.byPid.erase(it);
  return found;
}

// One argument as CommandLineToArgvW and the C runtime read it back.
std::wstring quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');  // before the closing quote
  return out + L"\"";
}

// A job whose processes end when its last handle closes: ours, which Windows closes when this process
// ends, crashed or killed too; else the group would run on without it.
HANDLE newGroupJob() {
  HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (job && !::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
    DWORD err = ::GetLastError();
    ::CloseHandle(job);
    ::SetLastError(err);
    return nullptr;
  }
  return job;
}

}  // namespace

// The file dialogs run inside the process on Windows: runProgram starts nothing there to end.
void endRunningPrograms(std::chrono::milliseconds) {}

Result<pid_t> spawnProgram(const std::vector<std::string>& argv, bool ownProcessGroup) {
  if (argv.empty()) return fail("no program given");
  std::wstring line;
  for (const auto& arg : argv) line += (line.empty() ? L"" : L" ") + quoted(toWide(arg));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  HANDLE job = nullptr;
  if (ownProcessGroup && !(job = newGroupJob()))
    return fail(argv[0] + ": " + windowsReason(::GetLastError()));
  // No handle of ours is inherited; a group starts suspended until it is in its job.
  DWORD flags = CREATE_UNICODE_ENVIRONMENT | (job ? CREATE_SUSPENDED : 0);
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr, &startup, &info)) {
    DWORD err = ::GetLastError();
    if (job) ::CloseHandle(job);
    return fail(argv[0] + ": " + windowsReason(err));
  }
  if (job) {
    ::AssignProcessToJobObject(job, info.hProcess);
    ::ResumeThread(info.hThread);
  }
  ::CloseHandle(info.hThread);
  auto pid = static_cast<pid_t>(info.dwProcessId);
  auto& programs = started();
  std::lock_guard lock(programs.mutex);
  programs.byPid[pid] = Started{info.hProcess, job};
  return pid;
}

// Windows asks no program to end: the group is ended at once, and `grace` bounds the wait for it.
void endProcessGroup(pid_t leader, std::chrono::milliseconds grace) {
  Started program = forget(leader);
  if (!program.process) return;
  if (program.job) {
    ::TerminateJobObject(program.job, 1);
    ::CloseHandle(program.job);
  }
  ::TerminateProcess(program.process, 1);
  ::WaitForSingleObject(program.process, static_cast<DWORD>(grace.count()));
  ::CloseHandle(program.process);
}

void reapInBackground(pid_t pid) {
  Started program = forget(pid);
  // A group's job stays open: closing it would end the group now instead of with this process.
  if (program.process) ::CloseHandle(program.process);
}

}  // namespace orv
