#pragma once
// How the operating system starts and ends this program: its arguments, and the signals or
// console events that end it.
#include <functional>
#include <string>
#include <vector>

namespace orv {

// The program's arguments after its name, as UTF-8.
std::vector<std::string> programArguments(int argc, char** argv);

// Ending requests from the system (signals, console events) run `beforeEnd` once on a thread of
// their own, then end the program as they would have. Call before any other thread starts.
void endOnRequest(std::function<void()> beforeEnd);

// Blocks until an ending request ends the program.
[[noreturn]] void waitForEnd();

}  // namespace orv
