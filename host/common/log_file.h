#pragma once
// The platform's part of the log: the file it appends to, and the local time of its lines.
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace orv {

// Opens the file for appending (created when missing), not inherited by programs the host starts;
// nullptr when it cannot be opened.
std::FILE* openLogFile(const std::filesystem::path& path);

// The local time of `when`, safe to call from any thread.
void localTime(std::time_t when, std::tm& local);

}  // namespace orv
