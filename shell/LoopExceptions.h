#pragma once
// What the window program does with an exception that reached its event
// loop: it says what it was on the diagnostic stream and keeps running, so a
// fault in one handler does not throw the user's unsaved work away.
#include <string>

// Text of the exception being handled ("unknown exception" for one that is
// not a std::exception). Call only inside a catch block.
std::string DescribeCurrentException();

// Logs the exception being handled, naming `where`, and returns true: the
// loop goes on. Call only inside a catch block.
bool ReportLoopException(const char* where);
